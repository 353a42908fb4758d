/*******************************************************************************************
 *
 *   Halvora web build - what the page's wrappers share (taps.c, turned.c)
 *
 ********************************************************************************************/

#ifndef HALVORA_WEB_PAGE_H
#define HALVORA_WEB_PAGE_H

#include <stdbool.h>

// True when the game is paused and the phone held upright: the frames wait until
// it is turned back
bool HoldGame(void);

// Called once a frame, after the browser's turn: a tap on the picture and the
// game's pause move on to the next frame
void TapsFrameEnded(void);
void TurnFrameEnded(void);

#endif
