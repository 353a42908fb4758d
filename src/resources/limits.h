/*******************************************************************************************
 *
 *   Halvora - the limits of the loading checks, in one table
 *
 *   raylib's decoders take what a file's header claims. Each limit below says why a
 *   file past it is refused, and which kept case shows it: a file in
 *   tests/fuzz/regressions/KIND (replayed by fuzz.replay), a damage of the damage table
 *   (tests/CMakeLists.txt), or a row of the frame tests' or the picture tests' tables.
 *
 ********************************************************************************************/

#pragma once

#include <cstddef>
#include <cstdint>

//----------------------------------------------------------------------------------
// Pictures
//----------------------------------------------------------------------------------
// Given to libspng, which refuses a picture past them before it reads its pixels. A
// side: the game's largest pictures are 3840 x 2160, and a header may claim anything up
// to 2^31 - 1. picture/png-30000x30000.png; the picture tests' "4097 wide" and "4097 high".
inline constexpr int PICTURE_MAX_SIDE = 4096;
// libspng keeps the ancillary chunks it reads (texts, colour profiles, Exif), none of
// which the game uses, and inflates the compressed ones: no chunk may be over 1 MiB,
// and all it keeps may hold 4 MiB. It inflates into a buffer it doubles, and stops
// before a doubling would pass the 1 MiB, so a compressed text inflates to at most
// half of it. The picture tests' "a compressed text of over 1 MiB" and "a text of over
// 4 MiB".
inline constexpr size_t PICTURE_MAX_CHUNK_BYTES = 1 << 20;
inline constexpr size_t PICTURE_MAX_CHUNK_CACHE_BYTES = 4 << 20;

//----------------------------------------------------------------------------------
// Music
//----------------------------------------------------------------------------------
// How much of a music file's audio is decoded before it is opened as a stream: a
// second at 128 kbit/s, and at 320 kbit/s eleven frames, more than the ten in a row
// the decoder looks for to lock on to the first. A stream with no frame makes
// UpdateMusicStream look for one for ever: music/info-frame-only.mp3. Each 16 KiB
// more costs about a millisecond on the frame that opens the screen.
inline constexpr int MUSIC_PROBE_BYTES = 16 * 1024;

//----------------------------------------------------------------------------------
// WAV sounds
//----------------------------------------------------------------------------------
// At most 7.1 surround; the game's sounds are mono and stereo. No kept file claims
// more: WaveTable's "nine channels" row shows it.
inline constexpr uint32_t WAVE_MAX_CHANNELS = 8;
// Sample rates real sounds have: from 4 kHz, below the oldest rates in use (5,512 Hz,
// telephones' 8 kHz), up to 384 kHz, the highest studio rate and the highest rate the
// audio library opens a device at. wav/death-sound-at-5-hz.wav (the damage rate-5hz)
// asks raylib to stretch the death sound 8,820 times over; WaveTable's "384001 Hz".
inline constexpr uint32_t WAVE_MIN_SAMPLE_RATE = 4000;
inline constexpr uint32_t WAVE_MAX_SAMPLE_RATE = 384000;
// raylib converts a sound to the device's rate and stereo 32-bit float in one buffer
// whose byte size it works out in 32 bits: the converted sound must fit, at the
// highest rate a device may run at. WaveTable's "24 minutes at 4 kHz";
// wav/death-sound-at-5-hz.wav is refused both here and by the lowest rate.
inline constexpr int64_t WAVE_CONVERTED_FRAME_BYTES = 2 * 4;
inline constexpr int64_t WAVE_MAX_CONVERTED_BYTES = UINT32_MAX;

//----------------------------------------------------------------------------------
// TrueType fonts
//----------------------------------------------------------------------------------
// Composite glyphs nest one or two levels in real fonts; stb's recursion has no limit,
// and a glyph made of itself recurses until the stack runs out. FontCheckTest's
// "composite of itself" and CompositesNestAtMostEightDeep.
inline constexpr int FONT_MAX_COMPONENT_DEPTH = 8;
// Parts of one glyph, counted over every level: eight levels of a hundred parts each,
// a few hundred bytes, would have stb assemble 10^16 of them. No kept case reaches it.
inline constexpr int FONT_MAX_COMPONENTS = 256;
// A glyph bitmap or advance wider or taller than this many times the font size is no
// real glyph: stb allocates the bitmap from the box in the glyph's header, and raylib
// the space glyph's from its advance. FontCheckTest's "glyph box 32767 units tall" and
// "space advance 4001 units".
inline constexpr int FONT_MAX_GLYPH_SIZE_FACTOR = 4;
// How far an outline may reach outside its glyph's box, in the box's own widths and
// heights: stb clips every edge that leaves the bitmap at each pixel of each row it
// spans, so an outline far outside took over 20 s per glyph. FontCheckTest's "a point
// 800 units below the box"; font/outline-far-outside-its-box.ttf is refused both here
// and by the check that its points fit stb's 16 bits.
inline constexpr int FONT_OUTLINE_MAX_BOXES_OUTSIDE = 1;
