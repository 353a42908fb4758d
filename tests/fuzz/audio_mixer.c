// raylib's audio module with miniaudio's null backend, and a way to run its mixing
// callback from the fuzz target's own thread. The null device is stopped right after
// it opens: the target then mixes exactly the frames it asks for, the same way on
// every run, through raudio's own callback.
#define MA_ENABLE_ONLY_SPECIFIC_BACKENDS
#define MA_ENABLE_NULL
#include "raudio.c"

void FuzzStopAudioDevice(void)
{
    ma_device_stop(&AUDIO.System.device);
}

unsigned int FuzzAudioSampleRate(void)
{
    return AUDIO.System.device.sampleRate;
}

void FuzzMix(float *out, unsigned int frames)
{
    OnSendAudioDataToDevice(&AUDIO.System.device, out, NULL, frames);
}
