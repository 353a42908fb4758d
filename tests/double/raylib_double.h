// A test double of the raylib calls the game may make, and of the game's PNG
// decoding on libspng (LoadPicturePartFromMemory and LoadTexturePartFromMemory), which
// it links in place of src/resources/png.cpp (tests/pictures holds that to raylib's
// own pixels).
//
// It plays a per-frame input script on a virtual clock and records every call.
// Like raylib's desktop backend it refreshes key, mouse and gamepad edges and the
// close request only inside EndDrawing: frame n is the time between the n-th
// EndDrawing and the next one, and every query made in frame n answers from the
// script's entries for frame n (and n - 1 for edges). Escape, raylib's exit key,
// raises the close request in the frame it is pressed.

#pragma once

#include <raylib.h>

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fake {

// What the player does during one frame: everything held down, where the mouse is.
struct FrameInput {
    std::set<int> keys;
    std::set<int> pad; // buttons of gamepad 0
    bool mouseLeft = false;
    Vector2 mouse = {-1.0f, -1.0f};
    bool close = false; // the window's close control
};

// A per-frame input script. Frames not mentioned hold nothing; the mouse stays
// where it was last put.
class Script {
  public:
    Script &Key(int frame, int key) { return HoldKey(frame, frame, key); }
    Script &HoldKey(int first, int last, int key);
    Script &Pad(int frame, int button) { return HoldPad(frame, frame, button); }
    Script &HoldPad(int first, int last, int button);
    Script &Click(int frame, float x, float y); // button down in this frame only
    Script &MouseDown(int first, int last);
    Script &Move(int frame, float x, float y);
    Script &Close(int frame);
    // GetFrameTime answers `seconds` in these frames, and the clock takes that long
    // to reach each of them: a slow machine, or one long frame when first == last.
    Script &FrameTime(int first, int last, float seconds);
    FrameInput At(int frame) const;
    const std::map<int, float> &FrameTimes() const { return frameTimes; }

  private:
    FrameInput &Slot(int frame);
    std::vector<FrameInput> frames;
    std::map<int, Vector2> moves;
    std::map<int, float> frameTimes;
};

struct Call {
    std::string name;
    int frame = 0;             // EndDrawing calls made before this call
    bool drawingOpen = false;  // between a BeginDrawing and its EndDrawing
    std::string text;          // a text or file path
    std::vector<double> args;  // numbers in argument order; resources as their ids
    std::vector<Color> colors; // colours in argument order
};

struct Setup {
    int screenWidth = 1280;
    int screenHeight = 720;
    int monitorWidth = 1920;
    int monitorHeight = 1080;
    int currentMonitor = 0;
    // Monitors beside the current one, numbered in order around it
    std::vector<std::pair<int, int>> otherMonitors;
    float frameTime = 1.0f / 60.0f;
    int maxFrames = 40000; // a script that never ends the program fails the test
    // A loop that never presents (never calls EndDrawing) fails the test after this
    // many calls in one frame, long before its recording fills the memory
    int maxCallsPerFrame = 200000;
    // File sizes; a file listed nowhere has 64 x 64 pixels.
    std::map<std::string, std::pair<int, int>> imageSizes = {
        {"pilt/taust.png", {1920, 1080}}, {"pilt/tasetaust.png", {1920, 1080}}, {"pilt/cross1.png", {50, 50}},
        {"pilt/help1.png", {50, 50}},     {"pilt/helijavaikne.png", {64, 64}},
    };
    std::set<std::string> missingFiles;
    // What LoadFileData reads; a file listed nowhere reads as fake::TinyFont().
    // (A .wav file listed nowhere reads as fake::TinyWave(), a .mp3 file as a few bytes,
    // a .png file as fake::PngHeader() of its size in imageSizes, which the double's
    // PNG decoding takes for a picture of that size and any other bytes for a damaged
    // one.)
    std::map<std::string, std::vector<unsigned char>> fileBytes;
    // Sound and music files that decode to no sample frame
    std::set<std::string> silentFiles;
    bool noDisplay = false; // InitWindow fails, as with no X server to talk to
    bool noSound = false;   // InitAudioDevice finds neither a sound server nor a card
};

// The script asked for more frames than Setup::maxFrames, or one frame made more
// calls than Setup::maxCallsPerFrame.
struct Runaway : std::runtime_error {
    Runaway() : std::runtime_error("the program did not stop within Setup::maxFrames frames") {}
    explicit Runaway(const std::string &what) : std::runtime_error(what) {}
};

enum class Kind { Texture, Image, Font, Sound, Music, FileData, Wave };

struct Resource {
    Kind kind;
    std::string path;
    int releases = 0;
};

// A music stream as raylib's mixer sees it. PlayMusicStream on a playing or paused
// stream rewinds its buffers (raylib 6), which a player hears as a stutter or as the
// music starting over.
struct MusicState {
    bool playing = false;
    bool paused = false;
    int rewinds = 0;
};

inline constexpr unsigned int DEFAULT_FONT_TEXTURE = 2;
inline constexpr int DEFAULT_FONT_SIZE = 10;

// Starts a fresh raylib: window closed, no resources, the clock at zero.
void Reset(const Setup &setup = Setup{}, const Script &script = Script{});

const std::vector<Call> &Calls();
std::vector<Call> Calls(const std::string &name);
std::vector<std::string> CallNames(); // every call's name, in order
int Frame();                          // EndDrawing calls so far
double Time();
const Setup &CurrentSetup();

const std::map<int, Resource> &Resources(); // by id
std::vector<std::string> Unreleased();      // "kind path" of each resource never released
std::vector<std::string> ReleasedTwice();

// A valid WAV file: 16-bit mono PCM at 44100 Hz, `frames` frames of silence.
std::vector<unsigned char> TinyWave(int frames = 100);

// The start of a PNG file of this size: its signature and header chunk.
std::vector<unsigned char> PngHeader(int width, int height);

// The width the double's MeasureText gives: half the size per code point.
int TextWidth(const char *text, int fontSize);

// The function the program gave SetTraceLogCallback, or nullptr.
TraceLogCallback LogCallback();

// A music stream's state by id; EndDrawing records the ids audible at each present.
const MusicState &MusicStream(int id);

// Ids of raylib values, as recorded in Call::args.
int IdOf(Sound sound);
int IdOf(Music music);

} // namespace fake
