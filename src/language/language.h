/*******************************************************************************************
 *
 *   Halvora - language selection screen
 *
 ********************************************************************************************/

#pragma once

// Opens the audio device and lets the player choose Estonian or English.
void RunLanguageSelect();
