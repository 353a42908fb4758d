// What every fuzz target shares: raylib opened once without a display, the input
// written to a file of the right name (the game loads by file name), and the mixer.

#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Opens raylib's memory platform and the null audio device, once.
void FuzzInit();

// Writes the input to a private file named "input" + extension and returns its path.
const char *FuzzFile(const uint8_t *data, size_t size, const char *extension);

// Mixes one frame's worth (1/60 s) of audio through raudio's callback.
void FuzzMixFrame();
