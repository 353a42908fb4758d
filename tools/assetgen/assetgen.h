// The asset generator: every picture, tune and sound effect of the game, made
// from code so that a rebuild gives the same bytes.
#pragma once

#include <string>

// The desktop icon's sizes, in pixels: outDir/icons/halvora-SIZE.png.
inline constexpr int ICON_SIZES[] = {48, 64, 128, 256};

// Writes the PNG files into outDir/pilt/ and the icons into outDir/icons/. Returns false when a file fails.
bool MakePictures(const std::string &outDir);

// Writes the music and effects into outDir/muusika/ and outDir/sfx/, encoding
// MP3 with the lame program at lamePath. Returns false when a file fails.
bool MakeSounds(const std::string &outDir, const std::string &lamePath);
