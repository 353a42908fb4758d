#include "fuzz_common.h"

#include <raylib.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

extern "C" {
void FuzzStopAudioDevice(void);
unsigned int FuzzAudioSampleRate(void);
void FuzzMix(float *out, unsigned int frames);
}

static std::string directory;

void FuzzInit()
{
    if (!directory.empty()) return;
    SetTraceLogLevel(LOG_NONE);
    InitWindow(64, 64, "fuzz");
    InitAudioDevice();
    FuzzStopAudioDevice();
    char name[] = "/tmp/halvora-fuzz.XXXXXX";
    if (mkdtemp(name) == nullptr) std::abort();
    directory = name;
    std::atexit([] { std::system(("rm -rf '" + directory + "'").c_str()); });
}

const char *FuzzFile(const uint8_t *data, size_t size, const char *extension)
{
    static std::string path;
    path = directory + "/input" + extension;
    FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
    return path.c_str();
}

void FuzzMixFrame()
{
    static std::vector<float> out;
    const unsigned int frames = FuzzAudioSampleRate() / 60;
    out.assign(2 * static_cast<size_t>(frames), 0.0f);
    FuzzMix(out.data(), frames);
}
