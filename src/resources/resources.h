/*******************************************************************************************
 *
 *   Halvora - loading helpers shared by every screen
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
Sound LoadGameSound(const char *fileName);

// A music stream, or an empty one, which stays silent, when the file is missing or the
// start of its audio decodes to no sample frame: raylib's looping stream would look
// for a first frame for ever, inside UpdateMusicStream.
Music LoadGameMusic(const char *fileName);

// Whether a WAV file holds what its header says: integer PCM or float samples (none of
// them NaN), one to eight channels, a sample rate a real sound has, and a data chunk
// of at least one whole frame that ends inside the file and that raylib can convert
// to the device's rate in one buffer. Compressed formats are refused; the game's
// sounds never use them.
bool WaveDataLoadable(const unsigned char *data, int dataSize);

// Whether the bytes are a PNG picture of at most 4096 x 4096 pixels, by its header.
// raylib's decoder would decode any picture format it knows under a .png name, at
// whatever size the header claims; the game's largest pictures are 3840 x 2160.
bool PictureDataLoadable(const unsigned char *data, int dataSize);

// raylib's LoadImage and LoadTexture, decoded from one read of the file when its
// header passes PictureDataLoadable; otherwise the empty Image or Texture2D a missing
// file gives.
Image LoadGameImage(const char *fileName);
Texture2D LoadGameTexture(const char *fileName);

// The top-left part, at most keptWidth x keptHeight, of a PNG that passes
// PictureDataLoadable and is of the plain palette kind (8-bit indexes, not interlaced),
// decoded without expanding the rest of the picture and inflated a row at a time, so no
// more than the part and a row or two is ever held: the pixels raylib's LoadImage and
// ImageCrop would give. An empty Image for a picture of any other kind, or one raylib's
// decoder would read differently or refuse; such a picture is for raylib to decode.
Image LoadPalettePicturePart(const unsigned char *data, int dataSize, int keptWidth, int keptHeight);

// The same part of the same pictures, as a texture of four bytes a pixel: the kept
// rows expanded a few at a time into a small buffer and from there into the texture,
// so the part is never whole in memory outside it. An empty texture where
// LoadPalettePicturePart gives no image.
Texture2D LoadPaletteTexturePart(const unsigned char *data, int dataSize, int keptWidth, int keptHeight);

// The top-left part of a picture, at most width x height, as LoadGameImage and
// raylib's ImageCrop would give it; a palette picture is decoded only as far as that
// part (LoadPalettePicturePart).
Image LoadPicturePart(const char *fileName, int width, int height);

// A picture drawn from the window's corner at its own size, kept only as far as the
// largest monitor (or the window, when it is larger) can show it: on a 1920 x 1080
// monitor a quarter of a 3840 x 2160 picture, which nothing ever draws, stays out of
// the texture. A palette picture goes through LoadPaletteTexturePart.
Texture2D LoadBackgroundTexture(const char *fileName);

// A picture resized on load, so the texture has exactly the size it is drawn at.
Texture2D LoadResizedTexture(const char *fileName, int width, int height);

// Keeps a music stream sounding from where it is: starts a stopped stream, resumes a
// paused one and leaves a playing one alone. raylib 6's PlayMusicStream rewinds the
// stream's buffers on every call, so calling it each frame would stutter.
void KeepMusicPlaying(Music music);
