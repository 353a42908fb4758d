/*******************************************************************************************
 *
 *   Halvora - loading helpers shared by every screen
 *
 ********************************************************************************************/

#pragma once

#include <raylib.h>

// A TrueType font with the 250 code points from the space upward. A file raylib cannot
// read gives raylib's built-in font, which UnloadFont passes over.
Font LoadScreenFont(const char *fileName, int fontSize);

// A picture resized on load, so the texture has exactly the size it is drawn at.
Texture2D LoadResizedTexture(const char *fileName, int width, int height);

// Keeps a music stream sounding from where it is: starts a stopped stream, resumes a
// paused one and leaves a playing one alone. raylib 6's PlayMusicStream rewinds the
// stream's buffers on every call, so calling it each frame would stutter.
void KeepMusicPlaying(Music music);
