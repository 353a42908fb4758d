/*******************************************************************************************
*
*   Halvora - the game screen
*
********************************************************************************************/

#pragma once

// Plays one 180-second game; returns 0 when the time is up or the window asks to close.
int RunGame();

// Releases the time-up sound that the last finished game left playing, if any.
// Shut-down calls it before the audio device closes.
void ReleaseFinishedGameSound();
