/*******************************************************************************************
 *
 *   Halvora - loading helpers shared by every screen
 *
 ********************************************************************************************/

#pragma once

#include <raylib.h>

// A TrueType font with the 250 code points from the space upward. A file that is
// missing or damaged (see FontDataReadable) gives raylib's built-in font, which
// UnloadFont passes over.
Font LoadScreenFont(const char *fileName, int fontSize);

// Whether raylib's TrueType loader can read these bytes for the code points from the
// space upward at this size without reading outside them: every offset it follows
// lies inside the data, every table of the file too, composite glyphs nest at most a
// few levels, glyph bitmaps have sane sizes, and at least one code point is there.
bool FontDataReadable(const unsigned char *data, int dataSize, int fontSize, int codepointCount);

// A picture resized on load, so the texture has exactly the size it is drawn at.
Texture2D LoadResizedTexture(const char *fileName, int width, int height);

// Keeps a music stream sounding from where it is: starts a stopped stream, resumes a
// paused one and leaves a playing one alone. raylib 6's PlayMusicStream rewinds the
// stream's buffers on every call, so calling it each frame would stutter.
void KeepMusicPlaying(Music music);
