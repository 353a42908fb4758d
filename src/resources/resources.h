/*******************************************************************************************
 *
 *   Halvora - loading helpers shared by every screen
 *
 *   resources.cpp reads each file once and hands the bytes on; png.cpp decodes
 *   pictures through libspng; font_check.cpp checks a TrueType font by hand. That
 *   check stays ours: it walks the very reads raylib's bundled stb_truetype makes,
 *   which trusts every offset, and no font library reads a file the way stb does.
 *   The letters a font must hold come from the caller; this room knows no text.
 *
 ********************************************************************************************/

#pragma once

#include <raylib.h>

#include <span>

// A TrueType font with the 250 code points from the space upward, read once and
// checked before raylib loads those very bytes; needed[c] says code point c must be
// in it (the caller's texts). A file that is missing or damaged (see
// FontDataLoadable) gives raylib's built-in font, which UnloadFont passes over.
Font LoadScreenFont(const char *fileName, int fontSize, std::span<const bool> needed);

// Whether raylib's TrueType loader can read these bytes for the code points from the
// space upward at this size without reading outside them: every offset it follows
// lies inside the data, every table of the file too, composite glyphs nest at most a
// few levels, glyph bitmaps have sane sizes and all fit in the atlas raylib packs them
// into, and every code point of that range that needed names is there.
bool FontDataLoadable(const unsigned char *data, int dataSize, int fontSize, int codepointCount,
                      std::span<const bool> needed);

// A sound effect, read once and decoded from those bytes, or an empty Sound, which
// plays as silence, when the file is missing, decodes to no sample frame, or is a WAV
// that WaveDataLoadable refuses. raylib would mix a sound of no frames by dividing by
// its length, and would size a WAV's buffer from whatever frame count its header claims.
Sound LoadCheckedSound(const char *fileName);

// A music stream, or an empty one, which stays silent, when the file is missing or the
// start of its audio decodes to no sample frame: raylib's looping stream would look
// for a first frame for ever, inside UpdateMusicStream.
Music LoadCheckedMusic(const char *fileName);

// Whether a WAV file holds what its header says: integer PCM or float samples (none of
// them NaN), one to eight channels, a sample rate a real sound has, and a data chunk
// of at least one whole frame that ends inside the file and that raylib can convert
// to the device's rate in one buffer. Compressed formats are refused; the game's
// sounds never use them.
bool WaveDataLoadable(const unsigned char *data, int dataSize);

// The top-left part, at most width x height, of the PNG picture in these bytes, decoded
// by libspng a row at a time with only the part kept (src/resources/png.cpp): the
// pixels and the layout raylib's LoadImageFromMemory and ImageCrop would give, a byte
// a pixel for grey, two for grey with transparency, three for colour, four for colour
// with transparency. An empty Image, as for a missing file, for bytes that are no PNG,
// a picture past the limits in limits.h or one damaged anywhere, kept part or not.
Image LoadPicturePartFromMemory(const unsigned char *data, int dataSize, int width, int height);

// The same part of the same pictures as a texture of four bytes a pixel, filled a few
// rows at a time, so the part is never whole in memory outside it; an empty texture
// where LoadPicturePartFromMemory gives no image.
Texture2D LoadTexturePartFromMemory(const unsigned char *data, int dataSize, int width, int height);

// A whole picture read once from its file, as an image and as a texture
// (LoadPicturePartFromMemory, LoadTexturePartFromMemory); the empty Image or Texture2D
// a missing file gives when the file is missing or refused.
Image LoadCheckedImage(const char *fileName);
Texture2D LoadCheckedTexture(const char *fileName);

// The top-left part of a picture's file, at most width x height
// (LoadPicturePartFromMemory).
Image LoadPicturePart(const char *fileName, int width, int height);

// A picture drawn from the window's corner at its own size, kept only as far as the
// largest monitor (or the window, when it is larger) can show it: on a 1920 x 1080
// monitor a quarter of a 3840 x 2160 picture, which nothing ever draws, stays out of
// the texture (LoadTexturePartFromMemory).
Texture2D LoadBackgroundTexture(const char *fileName);

// A picture resized on load, so the texture has exactly the size it is drawn at.
Texture2D LoadResizedTexture(const char *fileName, int width, int height);

// Keeps a music stream sounding from where it is: starts a stopped stream, resumes a
// paused one and leaves a playing one alone. raylib 6's PlayMusicStream rewinds the
// stream's buffers on every call, so calling it each frame would stutter.
void KeepMusicPlaying(Music music);
