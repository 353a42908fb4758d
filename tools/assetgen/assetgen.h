// The asset generator: every picture, tune and sound effect of the game, made
// from code so that a rebuild gives the same bytes.
#pragma once

#include <string>

// Writes the PNG files into outDir/pilt/. Returns false when a file fails.
bool MakePictures(const std::string &outDir);

// Writes the music and effects into outDir/muusika/ and outDir/sfx/, encoding
// MP3 with the lame program at lamePath. Returns false when a file fails.
bool MakeSounds(const std::string &outDir, const std::string &lamePath);
