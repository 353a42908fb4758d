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
