// Where a sound starts in a recording: the sound's first 10 ms compared with every
// 10 ms stretch of the recording by normalised correlation, which ignores loudness.
// A sound started again while it plays shows as a second start, however a busy
// machine stretches the recording in wall time.
// Both files are raw mono 32-bit float samples at the same rate (sox -t f32 -c 1).
// Prints the start of each match, in samples, one a line. After a match the
// correlation must fall to LOOSE before the next counts, as it does a few samples
// past the start of any sound that is not one tone held.
// Usage: sound_onsets SOUND.f32 RECORDING.f32

#include <math.h>
#include <stdio.h>
#include <stdlib.h>

// 10 ms at 44.1 kHz: shorter than a frame, so a sound restarted every frame still
// shows its starts
#define PATTERN 441
// A match this close is the sound, not music or noise
#define MATCH 0.9
#define LOOSE 0.5

static float *ReadSamples(const char *path, long *count)
{
    FILE *file = fopen(path, "rb");
    if (file == NULL) return NULL;
    fseek(file, 0, SEEK_END);
    *count = ftell(file) / (long)sizeof(float);
    fseek(file, 0, SEEK_SET);
    float *samples = malloc((size_t)(*count + 1) * sizeof(float));
    if (samples != NULL && fread(samples, sizeof(float), (size_t)*count, file) != (size_t)*count) *count = 0;
    fclose(file);
    return samples;
}

int main(int argc, char **argv)
{
    long soundCount = 0;
    long recordingCount = 0;
    float *sound = argc == 3 ? ReadSamples(argv[1], &soundCount) : NULL;
    float *recording = argc == 3 ? ReadSamples(argv[2], &recordingCount) : NULL;
    if (sound == NULL || recording == NULL || soundCount < PATTERN) {
        fprintf(stderr, "usage: %s SOUND.f32 RECORDING.f32\n", argv[0]);
        return 2;
    }

    // The pattern starts where the sound does, past any silence before it
    long first = 0;
    while (first + PATTERN < soundCount && fabsf(sound[first]) < 1e-3f) first++;
    const float *pattern = sound + first;
    double patternEnergy = 0.0;
    for (int i = 0; i < PATTERN; i++) patternEnergy += (double)pattern[i] * pattern[i];
    if (patternEnergy <= 0.0) return 2;

    double energy = 0.0;
    for (long i = 0; i < PATTERN && i < recordingCount; i++) energy += (double)recording[i] * recording[i];
    int armed = 1;
    for (long at = 0; at + PATTERN <= recordingCount; at++) {
        if (at > 0) {
            energy += (double)recording[at + PATTERN - 1] * recording[at + PATTERN - 1];
            energy -= (double)recording[at - 1] * recording[at - 1];
        }
        double correlation = 0.0;
        if (energy >= 1e-6 * PATTERN) {
            double product = 0.0;
            for (int i = 0; i < PATTERN; i++) product += (double)pattern[i] * recording[at + i];
            correlation = product / sqrt(patternEnergy * energy);
        }
        if (correlation < LOOSE) armed = 1;
        if (armed && correlation >= MATCH) {
            printf("%ld\n", at);
            armed = 0;
        }
    }
    free(sound);
    free(recording);
    return 0;
}
