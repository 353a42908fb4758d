// The music and sound effects: additive synthesis into float buffers, written
// as 16-bit mono WAV and, where the game wants MP3, encoded with lame.
//
// The two themes are rendered into a ring buffer: a note that rings past the
// end continues at the start, so the last sample flows into the first and
// raylib's loop has no click. lame stores its delay and padding in the file's
// header and raylib's MP3 decoder trims both, so the loop has no gap either.
#include "assetgen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

constexpr int SAMPLE_RATE = 44100;
constexpr float TWO_PI = 6.28318531f;

// Levels in dBFS, set by the average (RMS) level, as that is what the ear
// compares: every effect 6 dB above the music, clear over it without startling.
// At these levels every file peaks below the -1 dBFS ceiling, with room for the
// small overshoot of MP3 decoding.
constexpr float MUSIC_RMS_DB = -24.0f;
constexpr float EFFECT_RMS_DB = MUSIC_RMS_DB + 6.0f;

constexpr const char *LAME_OPTIONS = "--quiet --noreplaygain -m m -b 96 -q 2";

struct Note {
    float beat;   // start, in beats from the start of the tune
    float length; // in beats
    int midi;     // MIDI note number, 69 = A4
};

struct Chord {
    int root; // MIDI note of the bass root
    int third;
    int fifth;
};

float Frequency(int midi)
{
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

int Samples(float seconds)
{
    return static_cast<int>(std::lround(seconds * SAMPLE_RATE));
}

// Odd harmonics up to 8 kHz: a square wave without the harshness of aliasing.
float SoftSquare(float phase, float frequency)
{
    float sum = 0.0f;
    for (int k = 1; k * frequency < 8000.0f && k <= 15; k += 2) sum += std::sin(TWO_PI * k * phase) / k;
    return sum * 0.8f;
}

float Triangle(float phase)
{
    const float p = phase - std::floor(phase);
    return 4.0f * std::fabs(p - 0.5f) - 1.0f;
}

// A deterministic white noise source for the drums.
struct Noise {
    uint32_t state = 22222u;
    float Next()
    {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

// Attack, then hold, then release at the end of the note.
float Envelope(float t, float length, float attack, float release)
{
    if (t < attack) return t / attack;
    if (t > length) return std::max(0.0f, 1.0f - (t - length) / release);
    return 1.0f;
}

enum class Voice { BELL, FLUTE, PAD, BASS, LEAD, KICK, SNARE, HAT };

// Adds one note into a ring buffer at a position given in samples.
void AddNote(std::vector<float> &ring, Voice voice, int start, float seconds, float frequency, float gain)
{
    Noise noise;
    float lastNoise = 0.0f;
    float phase = 0.0f;
    const int size = static_cast<int>(ring.size());
    const float tailSeconds = (voice == Voice::PAD) ? 0.8f : (voice == Voice::BELL ? 1.2f : 0.15f);
    const int count = Samples(seconds + tailSeconds);
    for (int i = 0; i < count; i++) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        float value = 0.0f;
        switch (voice) {
        case Voice::BELL:
            value =
                std::min(1.0f, t / 0.005f) * (std::sin(TWO_PI * frequency * t) * std::exp(-t * 3.0f) +
                                              0.35f * std::sin(TWO_PI * 2.0f * frequency * t) * std::exp(-t * 6.0f) +
                                              0.12f * std::sin(TWO_PI * 3.01f * frequency * t) * std::exp(-t * 10.0f));
            break;
        case Voice::FLUTE: {
            const float vibrato = 1.0f + 0.004f * std::sin(TWO_PI * 5.0f * t) * std::min(1.0f, t / 0.3f);
            phase += frequency * vibrato / SAMPLE_RATE;
            value = Envelope(t, seconds, 0.06f, 0.15f) *
                    (std::sin(TWO_PI * phase) + 0.25f * std::sin(TWO_PI * 2.0f * phase));
            break;
        }
        case Voice::PAD:
            value = Envelope(t, seconds, 0.5f, 0.8f) * 0.5f *
                    (std::sin(TWO_PI * frequency * t) + std::sin(TWO_PI * frequency * 1.004f * t) +
                     0.3f * std::sin(TWO_PI * 2.0f * frequency * t));
            break;
        case Voice::BASS:
            value =
                Envelope(t, seconds, 0.01f, 0.08f) * (0.75f + 0.25f * std::exp(-t * 6.0f)) * Triangle(frequency * t);
            break;
        case Voice::LEAD: {
            const float vibrato = 1.0f + 0.006f * std::sin(TWO_PI * 6.0f * t) * std::min(1.0f, t / 0.2f);
            phase += frequency * vibrato / SAMPLE_RATE;
            value = Envelope(t, seconds, 0.008f, 0.06f) * (0.7f + 0.3f * std::exp(-t * 5.0f)) *
                    SoftSquare(phase, frequency);
            break;
        }
        case Voice::KICK:
            phase += (48.0f + 100.0f * std::exp(-t * 28.0f)) / SAMPLE_RATE;
            value = std::sin(TWO_PI * phase) * std::exp(-t * 11.0f) * std::min(1.0f, t / 0.002f);
            break;
        case Voice::SNARE: {
            const float n = noise.Next();
            value = (0.6f * n * std::exp(-t * 18.0f) + 0.5f * std::sin(TWO_PI * 185.0f * t) * std::exp(-t * 25.0f)) *
                    std::min(1.0f, t / 0.002f);
            break;
        }
        case Voice::HAT: {
            // Differencing the noise leaves its high end, the hiss of a cymbal.
            const float n = noise.Next();
            value = (n - lastNoise) * 0.5f * std::exp(-t * 55.0f) * std::min(1.0f, t / 0.001f);
            lastNoise = n;
            break;
        }
        }
        ring[(start + i) % size] += gain * value;
    }
}

void ScaleToRms(std::vector<float> &samples, float rmsDb)
{
    double sum = 0.0;
    for (const float s : samples) sum += static_cast<double>(s) * s;
    if (sum <= 0.0) return;
    const float rms = static_cast<float>(std::sqrt(sum / samples.size()));
    const float gain = std::pow(10.0f, rmsDb / 20.0f) / rms;
    for (float &s : samples) s *= gain;
}

// Fades the last few milliseconds to zero, so an effect never ends on a step.
void FadeOut(std::vector<float> &samples, float seconds)
{
    const int count = std::min(Samples(seconds), static_cast<int>(samples.size()));
    const int size = static_cast<int>(samples.size());
    for (int i = 0; i < count; i++) samples[size - 1 - i] *= static_cast<float>(i) / count;
}

void PutLe(std::ofstream &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; i++) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::string &path, const std::vector<float> &samples)
{
    std::ofstream out(path, std::ios::binary);
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, 1, 2); // mono
    PutLe(out, SAMPLE_RATE, 4);
    PutLe(out, SAMPLE_RATE * 2, 4);
    PutLe(out, 2, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
    for (const float s : samples) {
        const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        PutLe(out, static_cast<uint32_t>(static_cast<int16_t>(value)), 2);
    }
    return static_cast<bool>(out);
}

bool WriteMp3(const std::string &path, const std::vector<float> &samples, const std::string &lamePath)
{
    const std::string wavPath = path + ".tmp.wav";
    if (!WriteWav(wavPath, samples)) return false;
    const std::string command = "\"" + lamePath + "\" " + LAME_OPTIONS + " \"" + wavPath + "\" \"" + path + "\"";
    const bool ok = std::system(command.c_str()) == 0;
    std::remove(wavPath.c_str());
    return ok;
}

// The menu theme: calm, 90 beats a minute, in F major. Three sections of twelve
// bars, 96 s in all: the tune on the flute, a quieter middle turning to D minor
// with its own tune, and the tune again an octave up on bells over a new
// arpeggio.
constexpr float MENU_BPM = 90.0f;
constexpr int MENU_SECTION_BARS = 12;
constexpr Chord MENU_CHORDS[MENU_SECTION_BARS] = {
    {41, 57, 60}, {38, 53, 57}, {46, 50, 53}, {48, 52, 55}, {41, 57, 60}, {45, 52, 57},
    {46, 50, 53}, {48, 52, 55}, {38, 53, 57}, {46, 50, 53}, {43, 50, 55}, {48, 52, 55},
};
constexpr Chord MENU_MIDDLE_CHORDS[MENU_SECTION_BARS] = {
    {38, 53, 57}, {46, 50, 53}, {41, 57, 60}, {48, 52, 55}, {38, 53, 57}, {45, 52, 57},
    {46, 50, 53}, {45, 52, 57}, {38, 53, 57}, {43, 50, 55}, {46, 50, 53}, {48, 52, 55},
};
constexpr Note MENU_MELODY[] = {
    {0, 2, 72},  {2, 1, 69},  {3, 1, 70},  {4, 3, 69},  {7, 1, 65},  {8, 1, 67},  {9, 1, 69},
    {10, 2, 70}, {12, 3, 72}, {16, 2, 77}, {18, 1, 76}, {19, 1, 74}, {20, 3, 72}, {23, 1, 69},
    {24, 1, 70}, {25, 1, 72}, {26, 2, 74}, {28, 4, 72}, {32, 2, 74}, {34, 1, 72}, {35, 1, 69},
    {36, 2, 70}, {38, 2, 74}, {40, 2, 72}, {42, 1, 70}, {43, 1, 67}, {44, 2, 67}, {46, 1.5f, 64},
};
constexpr Note MENU_MIDDLE_MELODY[] = {
    {0, 3, 69},  {3, 1, 65},  {4, 2, 67},  {6, 2, 65},  {8, 3, 65},  {11, 1, 64}, {12, 4, 67},
    {16, 3, 69}, {19, 1, 72}, {20, 2, 69}, {22, 2, 67}, {24, 3, 65}, {27, 1, 64}, {28, 4, 64},
    {32, 3, 62}, {35, 1, 65}, {36, 2, 67}, {38, 2, 70}, {40, 3, 69}, {43, 1, 67}, {44, 4, 67},
};
// Chord tones of the arpeggio for each eighth of a bar: 0 to 2 the triad, 3 the
// root an octave up.
using Arpeggio = int[8];
constexpr Arpeggio MENU_ARPEGGIO = {0, 1, 2, 1, 3, 2, 1, 2};
constexpr Arpeggio MENU_MIDDLE_ARPEGGIO = {0, 2, 1, 2, 0, 2, 1, 2};
constexpr Arpeggio MENU_LAST_ARPEGGIO = {3, 2, 1, 0, 1, 2, 3, 2};

struct MenuSection {
    const Chord *chords;
    const Note *melody;
    int melodyNotes;
    const int *arpeggio;
    Voice melodyVoice;
    int transpose; // semitones added to the melody
    float melodyGain;
    float accompanyGain; // pad, bass and bells
};

void AddMenuSection(std::vector<float> &ring, int firstBar, const MenuSection &section)
{
    const float beat = 60.0f / MENU_BPM;
    const float gain = section.accompanyGain;
    for (int bar = 0; bar < MENU_SECTION_BARS; bar++) {
        const Chord chord = section.chords[bar];
        const int barStart = Samples((firstBar + bar) * 4 * beat);
        for (const int tone : {chord.third, chord.fifth, chord.root + 24}) {
            AddNote(ring, Voice::PAD, barStart, 4 * beat - 0.3f, Frequency(tone), 0.06f * gain);
        }
        AddNote(ring, Voice::BASS, barStart, 2 * beat - 0.1f, Frequency(chord.root), 0.22f * gain);
        AddNote(ring, Voice::BASS, barStart + Samples(2 * beat), 2 * beat - 0.1f, Frequency(chord.root + 7),
                0.18f * gain);
        const int tones[4] = {chord.third + 12, chord.fifth + 12, chord.root + 36, chord.third + 24};
        for (int eighth = 0; eighth < 8; eighth++) {
            AddNote(ring, Voice::BELL, barStart + Samples(eighth * beat / 2), 0.1f,
                    Frequency(tones[section.arpeggio[eighth]]), 0.07f * gain);
        }
    }
    const int firstBeat = firstBar * 4;
    for (int i = 0; i < section.melodyNotes; i++) {
        const Note &note = section.melody[i];
        AddNote(ring, section.melodyVoice, Samples((firstBeat + note.beat) * beat), note.length * beat - 0.05f,
                Frequency(note.midi + section.transpose), section.melodyGain);
    }
}

std::vector<float> MenuTheme()
{
    constexpr int MELODY_NOTES = static_cast<int>(std::size(MENU_MELODY));
    constexpr int MIDDLE_NOTES = static_cast<int>(std::size(MENU_MIDDLE_MELODY));
    const MenuSection sections[] = {
        {MENU_CHORDS, MENU_MELODY, MELODY_NOTES, MENU_ARPEGGIO, Voice::FLUTE, 0, 0.2f, 1.0f},
        {MENU_MIDDLE_CHORDS, MENU_MIDDLE_MELODY, MIDDLE_NOTES, MENU_MIDDLE_ARPEGGIO, Voice::FLUTE, -12, 0.24f, 0.8f},
        {MENU_CHORDS, MENU_MELODY, MELODY_NOTES, MENU_LAST_ARPEGGIO, Voice::BELL, 12, 0.14f, 1.0f},
    };
    const float beat = 60.0f / MENU_BPM;
    const int bars = MENU_SECTION_BARS * static_cast<int>(std::size(sections));
    std::vector<float> ring(static_cast<size_t>(Samples(bars * 4 * beat)), 0.0f);
    for (int i = 0; i < static_cast<int>(std::size(sections)); i++) {
        AddMenuSection(ring, i * MENU_SECTION_BARS, sections[i]);
    }
    ScaleToRms(ring, MUSIC_RMS_DB);
    return ring;
}

// The game theme: upbeat, 120 beats a minute, in C major with drums; the melody
// is written in eighths. Three sections of sixteen bars, 96 s in all: the tune,
// a middle round A minor, the tune again an octave down over a driving groove.
constexpr float GAME_BPM = 120.0f;
constexpr int GAME_BARS = 16;
constexpr int GAME_ROOTS[GAME_BARS] = {36, 43, 45, 41, 36, 43, 41, 43, 45, 41, 36, 43, 36, 43, 45, 41};
constexpr Note GAME_PHRASE_A[] = {
    {0, 1, 76},  {1, 1, 79},  {2, 1, 76},  {3, 1, 72},  {4, 2, 74},  {6, 2, 76},  {8, 1, 74},  {9, 1, 71},  {10, 2, 67},
    {12, 1, 71}, {13, 1, 74}, {14, 2, 79}, {16, 1, 76}, {17, 1, 72}, {18, 2, 69}, {20, 1, 72}, {21, 1, 76}, {22, 2, 81},
};
constexpr Note GAME_ENDINGS[] = {
    // bar 3
    {24, 2, 79},
    {26, 2, 77},
    {28, 2, 76},
    {30, 2, 74},
    // bar 7
    {56, 2, 74},
    {58, 2, 79},
    {60, 2, 74},
    {62, 2, 71},
    // bars 8 to 11
    {64, 2, 69},
    {66, 1, 72},
    {67, 1, 76},
    {68, 3, 81},
    {71, 1, 79},
    {72, 2, 77},
    {74, 1, 76},
    {75, 1, 74},
    {76, 2, 72},
    {78, 2, 69},
    {80, 1, 72},
    {81, 1, 76},
    {82, 1, 79},
    {83, 1, 84},
    {84, 2, 79},
    {86, 2, 76},
    {88, 3, 74},
    {91, 1, 71},
    {92, 2, 67},
    {94, 2, 71},
    // bar 15
    {120, 2, 77},
    {122, 2, 76},
    {124, 2, 74},
    {126, 2, 72},
};
// Where phrase A (three bars) starts, in eighths: bars 0, 4 and 12.
constexpr int GAME_PHRASE_A_STARTS[] = {0, 32, 96};
constexpr int GAME_SECTION_BARS = 16;

// The middle section: sixteen bars round A minor, drums thinned out for the first
// eight, and a riff of roots, fifths and octaves on the lead.
constexpr int GAME_MIDDLE_ROOTS[GAME_BARS] = {45, 41, 43, 36, 45, 41, 43, 43, 41, 43, 45, 45, 41, 43, 36, 43};
constexpr int GAME_RIFF[8] = {0, 7, 12, 7, 0, 7, 12, 19};

// How a section's rhythm section plays: the tune's groove, the middle's (thin
// for its first eight bars), or the last section's driving one, a kick on every
// beat under a bass walking root, fifth, octave, fifth.
enum class Groove { TUNE, MIDDLE, DRIVING };
constexpr int WALKING_BASS[4] = {0, 7, 12, 7};

void AddGameDrums(std::vector<float> &ring, int firstBar, const int *roots, Groove groove)
{
    const float eighth = 60.0f / GAME_BPM / 2;
    for (int bar = 0; bar < GAME_SECTION_BARS; bar++) {
        const int root = roots[bar];
        const bool sparse = groove == Groove::MIDDLE && bar < GAME_SECTION_BARS / 2;
        const bool driving = groove == Groove::DRIVING;
        for (int e = 0; e < 8; e++) {
            const int at = Samples(((firstBar + bar) * 8 + e) * eighth);
            // Bass: root, root, octave, root, and so on.
            const int bassStep = driving ? WALKING_BASS[e % 4] : ((e % 4 == 2) ? 12 : 0);
            AddNote(ring, Voice::BASS, at, eighth * 0.8f, Frequency(root + bassStep), 0.25f);
            AddNote(ring, Voice::HAT, at, 0.05f, 0.0f, (e % 2 == 1) ? 0.22f : 0.14f);
            const bool kick = driving ? (e % 2 == 0) : (e == 0 || (!sparse && (e == 4 || (e == 5 && bar % 2 == 1))));
            if (kick) AddNote(ring, Voice::KICK, at, 0.2f, 0.0f, 0.55f);
            if (!sparse && (e == 2 || e == 6)) AddNote(ring, Voice::SNARE, at, 0.15f, 0.0f, 0.3f);
        }
    }
}

std::vector<float> GameTheme()
{
    const float beat = 60.0f / GAME_BPM;
    const float eighth = beat / 2;
    constexpr int SECTIONS = 3;
    std::vector<float> ring(static_cast<size_t>(Samples(SECTIONS * GAME_SECTION_BARS * 4 * beat)), 0.0f);
    auto addLead = [&](const Note &note, int offsetEighths, float gain) {
        AddNote(ring, Voice::LEAD, Samples((note.beat + offsetEighths) * eighth), note.length * eighth - 0.04f,
                Frequency(note.midi), gain);
    };

    // The first and the last section play the tune, the last one an octave down
    // over the driving groove
    for (const int section : {0, 2}) {
        const int firstBar = section * GAME_SECTION_BARS;
        const int transpose = (section == 2) ? -12 : 0;
        AddGameDrums(ring, firstBar, GAME_ROOTS, (section == 2) ? Groove::DRIVING : Groove::TUNE);
        for (const int start : GAME_PHRASE_A_STARTS) {
            for (const Note &note : GAME_PHRASE_A) {
                addLead(Note{note.beat, note.length, note.midi + transpose}, firstBar * 8 + start, 0.16f);
            }
        }
        for (const Note &note : GAME_ENDINGS) {
            addLead(Note{note.beat, note.length, note.midi + transpose}, firstBar * 8, 0.16f);
        }
    }

    const int middle = GAME_SECTION_BARS;
    AddGameDrums(ring, middle, GAME_MIDDLE_ROOTS, Groove::MIDDLE);
    for (int bar = 0; bar < GAME_SECTION_BARS; bar++) {
        const int root = GAME_MIDDLE_ROOTS[bar] + 24;
        // Every fourth bar holds one long note, to breathe
        if (bar % 4 == 3) {
            addLead(Note{0.0f, 6.0f, root + 12}, (middle + bar) * 8, 0.13f);
            continue;
        }
        for (int e = 0; e < 8; e++)
            addLead(Note{static_cast<float>(e), 1.0f, root + GAME_RIFF[e]}, (middle + bar) * 8, 0.13f);
    }

    ScaleToRms(ring, MUSIC_RMS_DB);
    return ring;
}

// A bright two-partial chime, short enough to restart every frame.
std::vector<float> Ding()
{
    std::vector<float> out(static_cast<size_t>(Samples(0.2f)));
    for (size_t i = 0; i < out.size(); i++) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        out[i] = std::min(1.0f, t / 0.003f) * std::exp(-t * 16.0f) *
                 (std::sin(TWO_PI * 1760.0f * t) + 0.3f * std::sin(TWO_PI * 1760.0f * 2.76f * t));
    }
    FadeOut(out, 0.03f);
    ScaleToRms(out, EFFECT_RMS_DB);
    return out;
}

// A rising square-wave sweep.
std::vector<float> Jump()
{
    std::vector<float> out(static_cast<size_t>(Samples(0.28f)));
    float phase = 0.0f;
    for (size_t i = 0; i < out.size(); i++) {
        const float t = static_cast<float>(i) / SAMPLE_RATE;
        const float frequency = 280.0f * std::pow(760.0f / 280.0f, std::min(1.0f, t / 0.16f));
        phase += frequency / SAMPLE_RATE;
        out[i] = std::min(1.0f, t / 0.005f) * std::exp(-t * 7.0f) * SoftSquare(phase, frequency);
    }
    FadeOut(out, 0.04f);
    ScaleToRms(out, EFFECT_RMS_DB);
    return out;
}

// "Time is up": three falling notes and a long, wobbling last one.
std::vector<float> TimeUp()
{
    constexpr Note NOTES[] = {{0.0f, 0.22f, 67}, {0.25f, 0.22f, 66}, {0.5f, 0.22f, 65}, {0.75f, 0.8f, 64}};
    std::vector<float> out(static_cast<size_t>(Samples(1.6f)), 0.0f);
    for (const Note &note : NOTES) {
        const int start = Samples(note.beat);
        const float base = Frequency(note.midi);
        const bool last = note.length > 0.5f;
        float phase = 0.0f;
        for (int i = 0; i < Samples(note.length + 0.04f) && start + i < static_cast<int>(out.size()); i++) {
            const float t = static_cast<float>(i) / SAMPLE_RATE;
            // The last note sags in pitch and wobbles, the sound of giving up.
            const float bend = last ? (1.0f - 0.06f * t + 0.02f * std::sin(TWO_PI * 7.0f * t)) : 1.0f;
            phase += base * bend / SAMPLE_RATE;
            out[start + i] +=
                Envelope(t, note.length, 0.006f, 0.04f) * (last ? std::exp(-t * 1.2f) : 1.0f) * SoftSquare(phase, base);
        }
    }
    FadeOut(out, 0.05f);
    ScaleToRms(out, EFFECT_RMS_DB);
    return out;
}

} // namespace

bool MakeSounds(const std::string &outDir, const std::string &lamePath)
{
    bool ok = true;
    ok &= WriteMp3(outDir + "/muusika/esialgne.mp3", MenuTheme(), lamePath);
    ok &= WriteMp3(outDir + "/muusika/mangu.mp3", GameTheme(), lamePath);
    ok &= WriteMp3(outDir + "/sfx/ding.mp3", Ding(), lamePath);
    ok &= WriteMp3(outDir + "/sfx/362328__kelmo__platform-jump.mp3", Jump(), lamePath);
    ok &= WriteWav(outDir + "/sfx/495541__pundar__retro-death.wav", TimeUp());
    return ok;
}
