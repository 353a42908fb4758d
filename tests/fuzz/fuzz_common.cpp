#include "fuzz_common.h"

#include <raylib.h>
#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    out.resize(2 * static_cast<size_t>(frames));
    // memset rather than a loop of ours, which the fuzzer would trace sample by sample
    std::memset(out.data(), 0, out.size() * sizeof(float));
    FuzzMix(out.data(), frames);
}

// The game hands its textures to the graphics driver, which reads every pixel of every
// mipmap level; here the driver is a check that all those bytes are the image's own.
// (raylib's software renderer would also copy and convert them, which only costs time.)
extern "C" unsigned int __wrap_rlLoadTexture(const void *data, int width, int height, int format, int mipmapCount)
{
    static unsigned int lastId = 0;
    if (data != nullptr) {
        size_t size = 0;
        for (int level = 0; level < mipmapCount; level++) {
            size += static_cast<size_t>(
                GetPixelDataSize(std::max(width >> level, 1), std::max(height >> level, 1), format));
        }
        const void *outside = __asan_region_is_poisoned(const_cast<void *>(data), size);
        if (outside != nullptr) {
            std::fprintf(stderr, "texture of %d x %d (format %d, %d levels) reads %zu bytes from %p, past its image\n",
                         width, height, format, mipmapCount, size, data);
            __asan_describe_address(const_cast<void *>(outside));
            std::abort();
        }
    }
    return ++lastId;
}

// A texture filled a few rows at a time: the rows handed over are the caller's own bytes
extern "C" void __wrap_rlUpdateTexture(unsigned int, int, int, int width, int height, int format, const void *data)
{
    const size_t size = static_cast<size_t>(GetPixelDataSize(width, height, format));
    const void *outside = __asan_region_is_poisoned(const_cast<void *>(data), size);
    if (outside != nullptr) {
        std::fprintf(stderr, "texture rows of %d x %d (format %d) read %zu bytes from %p, past their buffer\n", width,
                     height, format, size, data);
        __asan_describe_address(const_cast<void *>(outside));
        std::abort();
    }
}

extern "C" void __wrap_rlUnloadTexture(unsigned int) {}
