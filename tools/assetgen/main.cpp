// Usage: assetgen OUTPUT_DIR LAME_PATH
// Regenerates pilt/, muusika/, sfx/ and the desktop icons in icons/ under OUTPUT_DIR.
#include "assetgen.h"

#include <filesystem>
#include <iostream>

#include <raylib.h>

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: assetgen OUTPUT_DIR LAME_PATH\n";
        return 2;
    }
    SetTraceLogLevel(LOG_WARNING);
    const std::string outDir = argv[1];
    for (const char *sub : {"pilt", "muusika", "sfx", "icons"}) {
        std::filesystem::create_directories(std::filesystem::path(outDir) / sub);
    }
    const bool picturesOk = MakePictures(outDir);
    const bool soundsOk = MakeSounds(outDir, argv[2]);
    if (!picturesOk || !soundsOk) {
        std::cerr << "assetgen: some files could not be written\n";
        return 1;
    }
    return 0;
}
