/*******************************************************************************************
 *
 *   Halvora web build - fullscreen in a page (display.c)
 *
 ********************************************************************************************/

#ifndef HALVORA_WEB_DISPLAY_H
#define HALVORA_WEB_DISPLAY_H

// Gives the game the window mode back when the browser has refused or left
// fullscreen by itself; called once a frame, after the browser's turn
void FollowPageFullscreen(void);

#endif
