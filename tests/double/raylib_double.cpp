// The test double's raylib functions and its recording (see raylib_double.h).

#include "raylib_double.h"

#include "resources/resources.h"
#include "tiny_font.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace fake {
namespace {

// One buffer that LoadFileData handed out. The array pointer does not know its own length, so size
// is kept beside it for the range check in FileHolding and the whole-file check in
// LoadFontFromMemory; id is the buffer's entry in state.resources.
struct FileBuffer {
    int id;
    int size;
    std::unique_ptr<unsigned char[]> bytes;
};

// The whole world of the double. The raylib functions below read and change it, the functions in
// namespace fake let a test look at it, and Reset replaces it in one go, so nothing carries over
// from one test to the next.
struct State {
    Setup setup;
    Script script;
    std::vector<Call> calls;
    // Entries stay here after they are released, with their count of releases; Unreleased and
    // ReleasedTwice depend on that.
    std::map<int, Resource> resources;
    // Ids only go up and start well above 0, because 0 is what an empty texture, image or sound
    // gives for its id. The order of ids is therefore also the order of loading.
    int nextId = 100;
    // The frame in progress, counted from 0 and moved on by EndDrawing. Whatever is called before
    // the first EndDrawing, loads included, is recorded as frame 0.
    int frame = 0;
    bool drawingOpen = false;
    bool windowOpen = false;
    bool fullscreen = false;
    bool audioReady = false;
    int width = 1280;
    int height = 720;
    // The window's size while fullscreen
    int windowWidth = 1280;
    // Written when ToggleFullscreen enters fullscreen and read when it leaves. SetWindowSize does
    // not touch this pair, so a size set while fullscreen is replaced by the saved one on leaving.
    int windowHeight = 720;
    // Last frame's input beside this frame's: a press is a key held in current but not in
    // previous, a release the reverse. EndDrawing alone shifts one into the other, so the answers
    // stay the same all through a frame.
    FrameInput previous;
    FrameInput current;
    bool shouldClose = false;
    std::map<int, MusicState> music;
    // Buffers handed out by LoadFileData, by address
    std::map<const unsigned char *, FileBuffer> fileData;
    int callsThisFrame = 0;
    TraceLogCallback logCallback = nullptr;
};

// A plain global with no lock, so the code under test has to make its raylib calls from one
// thread.
State state;

// Every call of the double counts towards its frame's limit
void Tick()
{
    // This ends a loop that never reaches EndDrawing, which would otherwise hang the test. With a
    // limit of 500, the 500th call of a frame passes and the 501st throws; EndDrawing sets the
    // count back to 0.
    if (++state.callsThisFrame > state.setup.maxCallsPerFrame)
        throw Runaway("frame " + std::to_string(state.frame) + " made more than " +
                      std::to_string(state.setup.maxCallsPerFrame) + " raylib calls without EndDrawing");
}

// Adds one call to the recording, stamped with the frame and with whether drawing was open. The
// reference returned points into a vector, so it holds only until the next Record; the loaders use
// it at once to append the id they made, and must not record anything in between.
Call &Record(const char *name, std::string text = {}, std::vector<double> args = {}, std::vector<Color> colors = {})
{
    // Counted first, so a call that goes over the limit throws and is not in the recording.
    Tick();
    state.calls.push_back(
        Call{name, state.frame, state.drawingOpen, std::move(text), std::move(args), std::move(colors)});
    return state.calls.back();
}

bool Missing(const char *path)
{
    return state.setup.missingFiles.count(path) > 0;
}

std::pair<int, int> FileSize(const char *path)
{
    auto found = state.setup.imageSizes.find(path);
    return found == state.setup.imageSizes.end() ? std::pair{64, 64} : found->second;
}

// Enters a new resource with no releases yet and gives its id. The path is what Unreleased and
// ReleasedTwice name it by, so things made from other things pass their source's path on.
int NewResource(Kind kind, const char *path)
{
    int id = state.nextId++;
    state.resources[id] = Resource{kind, path, 0};
    return id;
}

// Counts a release and keeps the entry, so that a second release shows up as a count of 2. Ids
// that were not given out, such as the 0 of an empty resource, are passed over.
void Release(int id)
{
    auto found = state.resources.find(id);
    if (found != state.resources.end()) found->second.releases++;
}

const char *KindName(Kind kind)
{
    switch (kind) {
    case Kind::Texture: return "texture";
    case Kind::Image: return "image";
    case Kind::Font: return "font";
    case Kind::Sound: return "sound";
    case Kind::Music: return "music";
    case Kind::FileData: return "file data";
    case Kind::Wave: return "wave";
    }
    return "?";
}

// Carries an id in a pointer field of a raylib struct, where the real library would keep its data.
// The pointer leads nowhere and must not be followed; TokenId turns it back. Id 0 and nullptr
// stand for each other, so the usual null checks still tell an empty resource.
void *Token(int id)
{
    return reinterpret_cast<void *>(static_cast<std::uintptr_t>(id));
}

int TokenId(const void *token)
{
    return static_cast<int>(reinterpret_cast<std::uintptr_t>(token));
}

bool Silent(const std::string &path)
{
    return state.setup.silentFiles.count(path) > 0;
}

// The path of the LoadFileData buffer that holds these bytes, or "" for none
std::string FileHolding(const unsigned char *bytes)
{
    // The address may lie anywhere inside a buffer, not just at its start. The end is exclusive:
    // for a buffer of 64 bytes, begin + 63 is found and begin + 64 is not.
    for (const auto &[begin, buffer] : state.fileData)
        if (bytes >= begin && bytes < begin + buffer.size) return state.resources[buffer.id].path;
    return "";
}

// Appends the lowest length bytes of the value, least significant first, as WAVE files store
// numbers. 44100 is 0xAC44, so with a length of 4 it becomes 44 AC 00 00.
void PutLE(std::vector<unsigned char> &bytes, uint32_t value, int length)
{
    for (int i = 0; i < length; i++) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

bool Held(const FrameInput &input, int key)
{
    return input.keys.count(key) > 0;
}

// The script has a single gamepad, number 0; a button on another number is not held.
bool PadHeld(const FrameInput &input, int gamepad, int button)
{
    return gamepad == 0 && input.pad.count(button) > 0;
}

std::vector<double> RecArgs(Rectangle rec)
{
    return {rec.x, rec.y, rec.width, rec.height};
}

} // namespace

// The input of one frame, for changing. The list grows to reach it, and frames skipped on the way
// get empty input. Growing can move the list, so the reference is good only until the next Slot.
FrameInput &Script::Slot(int frame)
{
    if (static_cast<int>(frames.size()) <= frame) frames.resize(frame + 1);
    return frames[frame];
}

// Both ends are included. HoldKey(3, 5, key) makes IsKeyDown true in frames 3, 4 and 5, but
// IsKeyPressed only in 3. Holds that touch run together: 1 to 3 and then 4 to 6 is one press in
// frame 1, so a second press needs a free frame between them.
Script &Script::HoldKey(int first, int last, int key)
{
    for (int f = first; f <= last; f++) Slot(f).keys.insert(key);
    return *this;
}

Script &Script::HoldPad(int first, int last, int button)
{
    for (int f = first; f <= last; f++) Slot(f).pad.insert(button);
    return *this;
}

// Moves the mouse and holds the left button for that one frame. The button comes up in the next
// frame, but the mouse stays where it was put until a later Move.
Script &Script::Click(int frame, float x, float y)
{
    Move(frame, x, y);
    return MouseDown(frame, frame);
}

Script &Script::MouseDown(int first, int last)
{
    for (int f = first; f <= last; f++) Slot(f).mouseLeft = true;
    return *this;
}

// Kept by frame apart from the other input, since a position lasts until the next move while a key
// counts only in the frames it was given for. A second move in the same frame replaces the first.
Script &Script::Move(int frame, float x, float y)
{
    moves[frame] = Vector2{x, y};
    return *this;
}

Script &Script::Close(int frame)
{
    Slot(frame).close = true;
    return *this;
}

// Sets the length of the frames first to last, both included. GetFrameTime reports it during each
// of them, and Time puts it in place of the setup's usual frame time.
Script &Script::FrameTime(int first, int last, float seconds)
{
    for (int f = first; f <= last; f++) frameTimes[f] = seconds;
    return *this;
}

// The complete input of a frame. Past the end of the script nothing is held, but the mouse keeps
// its last place.
FrameInput Script::At(int frame) const
{
    FrameInput input = frame < static_cast<int>(frames.size()) ? frames[frame] : FrameInput{};
    // upper_bound finds the first move after this frame, so the one before it is the move in
    // force. With moves at frames 2 and 10, frame 5 gets the move of 2, frame 10 its own, and
    // frame 1 none, because the search then stops at begin().
    auto move = moves.upper_bound(frame);
    if (move != moves.begin()) input.mouse = std::prev(move)->second;
    return input;
}

// Starts a test afresh; it has to run before the code under test makes its first raylib call. The
// old recording, resources, file buffers and log callback go, so pointers from LoadFileData do not
// outlive it.
void Reset(const Setup &setup, const Script &script)
{
    state = State{};
    state.setup = setup;
    state.script = script;
    state.width = setup.screenWidth;
    state.height = setup.screenHeight;
    // Frame 0 has no EndDrawing before it to fetch its input, so it is fetched here. The previous
    // input is left empty, which makes a key held from frame 0 count as pressed in that frame.
    state.current = script.At(0);
    state.shouldClose = state.current.close || Held(state.current, KEY_ESCAPE);
}

// The live recording, which grows with further calls; iterators and references to its elements do
// not survive that. The version that takes a name returns copies.
const std::vector<Call> &Calls()
{
    return state.calls;
}

std::vector<Call> Calls(const std::string &name)
{
    std::vector<Call> found;
    for (const Call &call : state.calls)
        if (call.name == name) found.push_back(call);
    return found;
}

std::vector<std::string> CallNames()
{
    std::vector<std::string> names;
    for (const Call &call : state.calls) names.push_back(call.name);
    return names;
}

int Frame()
{
    return state.frame;
}

// The clock at the current frame: the lengths of frames 1 up to this one, added up. Between two
// frames it therefore moves by exactly what GetFrameTime gives in the later one, apart from
// rounding.
double Time()
{
    // Without scripted frame times the clock is the exact product, as before
    double time = state.frame * static_cast<double>(state.setup.frameTime);
    // Each scripted frame replaces its usual time by adding the difference. With a usual 0.02 s
    // and frame 2 scripted as 0.5 s, the clock at frame 3 is 0.06 + 0.48 = 0.54 s. Frame 0 starts
    // the clock and adds nothing, so its scripted time is left out.
    for (const auto &[frame, seconds] : state.script.FrameTimes())
        if (frame >= 1 && frame <= state.frame) time += static_cast<double>(seconds) - state.setup.frameTime;
    return time;
}

const Setup &CurrentSetup()
{
    return state.setup;
}

const std::map<int, Resource> &Resources()
{
    return state.resources;
}

// What was loaded and not released so far, in the order of loading, as kind and path: "texture
// pilt/taust.png". Called after the program has ended, it gives the leaks.
std::vector<std::string> Unreleased()
{
    std::vector<std::string> found;
    for (const auto &[id, resource] : state.resources)
        if (resource.releases == 0) found.push_back(std::string(KindName(resource.kind)) + " " + resource.path);
    return found;
}

std::vector<std::string> ReleasedTwice()
{
    std::vector<std::string> found;
    for (const auto &[id, resource] : state.resources)
        if (resource.releases > 1) found.push_back(std::string(KindName(resource.kind)) + " " + resource.path);
    return found;
}

// Builds a silent WAVE file of 16-bit mono sound in memory: a 44-byte header and then two zero
// bytes for each frame.
std::vector<unsigned char> TinyWave(int frames)
{
    std::vector<unsigned char> wave = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out the 8 bytes up to and including itself, so it is the 44-byte header
    // less 8, plus the samples. For 100 frames that is 236, in a file of 244 bytes.
    PutLE(wave, static_cast<uint32_t>(36 + 2 * frames), 4);
    for (char c : std::string("WAVEfmt ")) wave.push_back(static_cast<unsigned char>(c));
    PutLE(wave, 16, 4);
    PutLE(wave, 1, 2); // PCM
    PutLE(wave, 1, 2); // mono
    PutLE(wave, 44100, 4);
    // Bytes per second, then below it bytes per frame and bits per sample. All three follow from
    // one channel of 16 bits and must change together with the format.
    PutLE(wave, 44100 * 2, 4);
    PutLE(wave, 2, 2);
    PutLE(wave, 16, 2);
    for (char c : std::string("data")) wave.push_back(static_cast<unsigned char>(c));
    PutLE(wave, static_cast<uint32_t>(2 * frames), 4);
    wave.resize(wave.size() + 2 * static_cast<size_t>(frames), 0);
    return wave;
}

// The start of a PNG file as far as the end of its IHDR chunk, with no picture data behind it. The
// first 16 bytes are the same for every size, and the width and height follow at offsets 16 and
// 20; KeptPart relies on both.
std::vector<unsigned char> PngHeader(int width, int height)
{
    std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (uint32_t side : {static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<unsigned char>(side >> shift));
    // The rest of IHDR: 8 bits a channel, colour type 6 (RGBA), three method bytes, and zeros in
    // the place of the checksum. KeptPart looks at none of these.
    png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return png;
}

// Makes every character half the font size wide, so that layouts can be worked out by hand:
// "Halvora" at size 72 is 7 * 72 / 2 = 252. UTF-8 continuation bytes (10xxxxxx) are not counted,
// so a two-byte letter such as õ is one character. Odd products round down.
int TextWidth(const char *text, int fontSize)
{
    int codepoints = 0;
    for (const char *c = text; *c != '\0'; c++)
        if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) codepoints++;
    return codepoints * fontSize / 2;
}

TraceLogCallback LogCallback()
{
    return state.logCallback;
}

// Looking up an id with no entry yet adds a fresh one, so a stream that was never played can be
// asked about too.
const MusicState &MusicStream(int id)
{
    return state.music[id];
}

int IdOf(Sound sound)
{
    return TokenId(sound.stream.buffer);
}

int IdOf(Music music)
{
    return TokenId(music.stream.buffer);
}

} // namespace fake

using fake::Call;
using fake::Record;
using fake::state;

//----------------------------------------------------------------------------------
// Window and frame
//----------------------------------------------------------------------------------
void SetWindowIcon(Image image)
{
    Record("SetWindowIcon", {}, {double(image.width), double(image.height), double(image.format)});
}

int SetGamepadMappings(const char *mappings)
{
    Record("SetGamepadMappings", mappings);
    return 1;
}

void SetTraceLogLevel(int logLevel)
{
    Record("SetTraceLogLevel", {}, {double(logLevel)});
}

void SetTraceLogCallback(TraceLogCallback callback)
{
    Record("SetTraceLogCallback");
    state.logCallback = callback;
}

void InitWindow(int width, int height, const char *title)
{
    Record("InitWindow", title, {double(width), double(height)});
    // With noDisplay set the window does not open, and IsWindowReady then says so. The size is
    // taken over either way.
    state.windowOpen = !state.setup.noDisplay;
    state.width = width;
    state.height = height;
}

bool IsWindowReady(void)
{
    Record("IsWindowReady");
    return state.windowOpen;
}

void CloseWindow(void)
{
    Record("CloseWindow");
    state.windowOpen = false;
}

bool WindowShouldClose(void)
{
    Record("WindowShouldClose");
    // Worked out once a frame by EndDrawing, or by Reset for frame 0, so asking several times in
    // one frame gives the same answer. The request does not last: it is gone in the next frame
    // unless the script repeats it.
    return state.shouldClose;
}

void SetWindowState(unsigned int flags)
{
    Record("SetWindowState", {}, {double(flags)});
}

void SetTargetFPS(int fps)
{
    Record("SetTargetFPS", {}, {double(fps)});
}

float GetFrameTime(void)
{
    fake::Tick();
    const auto scripted = state.script.FrameTimes().find(state.frame);
    return scripted == state.script.FrameTimes().end() ? state.setup.frameTime : scripted->second;
}

double GetTime(void)
{
    fake::Tick();
    return fake::Time();
}

int GetScreenWidth(void)
{
    fake::Tick();
    return state.width;
}

int GetScreenHeight(void)
{
    fake::Tick();
    return state.height;
}

bool IsWindowFullscreen(void)
{
    fake::Tick();
    return state.fullscreen;
}

void ToggleFullscreen(void)
{
    Record("ToggleFullscreen");
    // As raylib's: the screen takes the size of the monitor the window is on, and
    // leaving gives the window's size back
    if (!state.fullscreen) {
        state.windowWidth = state.width;
        state.windowHeight = state.height;
        state.width = state.setup.monitorWidth;
        state.height = state.setup.monitorHeight;
    } else {
        state.width = state.windowWidth;
        state.height = state.windowHeight;
    }
    state.fullscreen = !state.fullscreen;
}

void SetWindowSize(int width, int height)
{
    Record("SetWindowSize", {}, {double(width), double(height)});
    state.width = width;
    state.height = height;
}

int GetCurrentMonitor(void)
{
    return state.setup.currentMonitor;
}

int GetMonitorCount(void)
{
    const fake::Setup &setup = state.setup;
    // The larger of two counts, so that the current monitor's number is always a valid one. With
    // currentMonitor 2 and no others listed there are 3 monitors, and MonitorSize gives 0 x 0 for
    // numbers 0 and 1.
    return std::max(setup.currentMonitor + 1, 1 + static_cast<int>(setup.otherMonitors.size()));
}

// A monitor's size, width then height; 0 x 0 for one that is not there
static std::pair<int, int> MonitorSize(int monitor)
{
    const fake::Setup &setup = state.setup;
    if (monitor == setup.currentMonitor) return {setup.monitorWidth, setup.monitorHeight};
    // The list of other monitors leaves out the current one, so numbers above it move down by one.
    // With currentMonitor 1, monitor 0 is entry 0 and monitor 2 is entry 1. A negative number
    // turns into a huge index here, and the monitor >= 0 test below refuses it before the list is
    // read.
    const size_t other = static_cast<size_t>(monitor < setup.currentMonitor ? monitor : monitor - 1);
    return monitor >= 0 && other < setup.otherMonitors.size() ? setup.otherMonitors[other] : std::pair{0, 0};
}

int GetMonitorWidth(int monitor)
{
    return MonitorSize(monitor).first;
}

int GetMonitorHeight(int monitor)
{
    return MonitorSize(monitor).second;
}

void BeginDrawing(void)
{
    Record("BeginDrawing");
    state.drawingOpen = true;
}

void EndDrawing(void)
{
    // The music streams audible as the frame is presented
    std::vector<double> playing;
    for (const auto &[id, music] : state.music)
        if (music.playing && !music.paused) playing.push_back(id);
    // Recorded before anything moves on, so the call still belongs to the frame it ends and counts
    // as made while drawing was open. Its arguments are the ids of the streams heard in that
    // frame.
    Record("EndDrawing", {}, playing);
    state.drawingOpen = false;
    state.callsThisFrame = 0;
    state.frame++;
    // Stops a program that does not end by itself. With maxFrames 10, ten frames can be presented
    // and the 11th EndDrawing throws.
    if (state.frame > state.setup.maxFrames) throw fake::Runaway();
    // The old input has to be saved before the new one is fetched, or no press or release would
    // ever be seen.
    state.previous = state.current;
    state.current = state.script.At(state.frame);
    // Only a fresh press of Escape asks to close. Holding the key on from the frame before does
    // not ask again, while the script's own close counts in every frame that sets it.
    bool escape = fake::Held(state.current, KEY_ESCAPE) && !fake::Held(state.previous, KEY_ESCAPE);
    state.shouldClose = state.current.close || escape;
}

void ClearBackground(Color color)
{
    Record("ClearBackground", {}, {}, {color});
}

//----------------------------------------------------------------------------------
// Input
//----------------------------------------------------------------------------------
bool IsKeyPressed(int key)
{
    fake::Tick();
    return fake::Held(state.current, key) && !fake::Held(state.previous, key);
}

bool IsKeyDown(int key)
{
    fake::Tick();
    return fake::Held(state.current, key);
}

bool IsGamepadButtonPressed(int gamepad, int button)
{
    fake::Tick();
    return fake::PadHeld(state.current, gamepad, button) && !fake::PadHeld(state.previous, gamepad, button);
}

bool IsGamepadButtonDown(int gamepad, int button)
{
    fake::Tick();
    return fake::PadHeld(state.current, gamepad, button);
}

bool IsGamepadButtonReleased(int gamepad, int button)
{
    fake::Tick();
    return !fake::PadHeld(state.current, gamepad, button) && fake::PadHeld(state.previous, gamepad, button);
}

bool IsMouseButtonPressed(int button)
{
    fake::Tick();
    return button == MOUSE_BUTTON_LEFT && state.current.mouseLeft && !state.previous.mouseLeft;
}

Vector2 GetMousePosition(void)
{
    fake::Tick();
    return state.current.mouse;
}

//----------------------------------------------------------------------------------
// Shapes and collision
//----------------------------------------------------------------------------------
void DrawRectangle(int posX, int posY, int width, int height, Color color)
{
    Record("DrawRectangle", {}, {double(posX), double(posY), double(width), double(height)}, {color});
}

void DrawRectangleV(Vector2 position, Vector2 size, Color color)
{
    Record("DrawRectangleV", {}, {position.x, position.y, size.x, size.y}, {color});
}

void DrawRectangleGradientH(int posX, int posY, int width, int height, Color left, Color right)
{
    Record("DrawRectangleGradientH", {}, {double(posX), double(posY), double(width), double(height)}, {left, right});
}

void DrawRectangleLinesEx(Rectangle rec, float lineThick, Color color)
{
    std::vector<double> args = fake::RecArgs(rec);
    args.push_back(lineThick);
    Record("DrawRectangleLinesEx", {}, args, {color});
}

void DrawRectangleRounded(Rectangle rec, float roundness, int segments, Color color)
{
    std::vector<double> args = fake::RecArgs(rec);
    args.insert(args.end(), {roundness, double(segments)});
    Record("DrawRectangleRounded", {}, args, {color});
}

void DrawRectangleRoundedLinesEx(Rectangle rec, float roundness, int segments, float lineThick, Color color)
{
    std::vector<double> args = fake::RecArgs(rec);
    args.insert(args.end(), {roundness, double(segments), lineThick});
    Record("DrawRectangleRoundedLinesEx", {}, args, {color});
}

bool CheckCollisionPointRec(Vector2 point, Rectangle rec)
{
    fake::Tick();
    // The left and top edges belong to the rectangle, the right and bottom ones do not. For x 0
    // and width 32, a point at 0 is inside and one at 32 is outside, so rectangles side by side
    // never share a point.
    return point.x >= rec.x && point.x < rec.x + rec.width && point.y >= rec.y && point.y < rec.y + rec.height;
}

bool CheckCollisionRecs(Rectangle rec1, Rectangle rec2)
{
    fake::Tick();
    // Touching edges are no collision: a box from x 0 to 32 and another starting at x 32 stay
    // apart. They must overlap on both axes.
    return rec1.x < rec2.x + rec2.width && rec1.x + rec1.width > rec2.x && rec1.y < rec2.y + rec2.height &&
           rec1.y + rec1.height > rec2.y;
}

//----------------------------------------------------------------------------------
// Text
//----------------------------------------------------------------------------------
Font GetFontDefault(void)
{
    // The built-in font is not entered as a resource, so it cannot appear among the unreleased
    // ones.
    Font font = {};
    font.baseSize = fake::DEFAULT_FONT_SIZE;
    font.glyphCount = 224;
    font.texture.id = fake::DEFAULT_FONT_TEXTURE;
    return font;
}

Font LoadFontEx(const char *fileName, int fontSize, const int *codepoints, int codepointCount)
{
    Call &call =
        Record("LoadFontEx", fileName, {double(fontSize), codepoints == nullptr ? 0.0 : 1.0, double(codepointCount)});
    // raylib 6.0 gives an empty font for a file it cannot read.
    Font font = {};
    if (fake::Missing(fileName)) return font;
    font.baseSize = fontSize;
    font.glyphCount = codepointCount;
    font.texture.id = fake::NewResource(fake::Kind::Font, fileName);
    font.texture.width = 512;
    font.texture.height = 512;
    // The id is added only when the load worked, so a recorded load with three arguments is one
    // that failed. The other loaders mark success in the same way.
    call.args.push_back(font.texture.id);
    return font;
}

Font LoadFontFromMemory(const char *fileType, const unsigned char *fileData, int dataSize, int fontSize,
                        const int *codepoints, int codepointCount)
{
    // Recorded under the path the bytes were read from, if they are all of a file
    // still loaded
    auto data = state.fileData.find(fileData);
    // The pointer must be the start of a buffer and the size all of it; a part of a file gives an
    // empty font. dataId then stays 0, which no real buffer has.
    const bool whole = data != state.fileData.end() && data->second.size == dataSize;
    const int dataId = whole ? data->second.id : 0;
    const std::string path = whole ? state.resources[dataId].path : "?";
    Call &call = Record("LoadFontFromMemory", path,
                        {double(fontSize), codepoints == nullptr ? 0.0 : 1.0, double(codepointCount)});
    Font font = {};
    if (std::string(fileType) != ".ttf" || dataId == 0) return font;
    font.baseSize = fontSize;
    font.glyphCount = codepointCount;
    font.texture.id = fake::NewResource(fake::Kind::Font, path.c_str());
    font.texture.width = 512;
    font.texture.height = 512;
    call.args.push_back(font.texture.id);
    return font;
}

void UnloadFont(Font font)
{
    Record("UnloadFont", {}, {double(font.texture.id)});
    // raylib passes over the default font.
    if (font.texture.id != fake::DEFAULT_FONT_TEXTURE) fake::Release(font.texture.id);
}

void DrawTextEx(Font font, const char *text, Vector2 position, float fontSize, float spacing, Color tint)
{
    Record("DrawTextEx", text, {double(font.texture.id), position.x, position.y, fontSize, spacing}, {tint});
}

void DrawText(const char *text, int posX, int posY, int fontSize, Color color)
{
    Record("DrawText", text, {double(posX), double(posY), double(fontSize)}, {color});
}

int MeasureText(const char *text, int fontSize)
{
    fake::Tick();
    return fake::TextWidth(text, fontSize);
}

const char *TextFormat(const char *text, ...)
{
    static char buffers[4][1024];
    static int index = 0;
    char *buffer = buffers[index];
    // Four buffers take turns, as in raylib, so a result stays good for the next three calls and
    // is overwritten by the fourth after it. Text beyond 1023 characters is cut off.
    index = (index + 1) % 4;
    va_list args;
    va_start(args, text);
    std::vsnprintf(buffer, sizeof(buffers[0]), text, args);
    va_end(args);
    return buffer;
}

//----------------------------------------------------------------------------------
// Images and textures
//----------------------------------------------------------------------------------
void ImageResize(Image *image, int newWidth, int newHeight)
{
    // Recorded before the check for an empty image, so a test sees the attempt as well. A resize
    // keeps the image's id: it is still the same resource, to be released once.
    Record("ImageResize", {}, {double(fake::TokenId(image->data)), double(newWidth), double(newHeight)});
    // raylib leaves an empty image as it is.
    if (image->data == nullptr) return;
    image->width = newWidth;
    image->height = newHeight;
}

void UnloadImage(Image image)
{
    Record("UnloadImage", {}, {double(fake::TokenId(image.data))});
    fake::Release(fake::TokenId(image.data));
}

Texture2D LoadTextureFromImage(Image image)
{
    Call &call = Record("LoadTextureFromImage", {}, {double(fake::TokenId(image.data))});
    Texture2D texture = {};
    if (image.data == nullptr) return texture;
    // The texture is named after the image's file but is a resource of its own, so image and
    // texture each need their release. Adding an entry to a std::map leaves the others in place,
    // so the path stays readable while the new one is made.
    texture.id = fake::NewResource(fake::Kind::Texture, state.resources[fake::TokenId(image.data)].path.c_str());
    texture.width = image.width;
    texture.height = image.height;
    texture.mipmaps = 1;
    texture.format = image.format;
    call.args.push_back(texture.id);
    return texture;
}

void UnloadTexture(Texture2D texture)
{
    Record("UnloadTexture", {}, {double(texture.id)});
    fake::Release(static_cast<int>(texture.id));
}

void DrawTexture(Texture2D texture, int posX, int posY, Color tint)
{
    // The size comes from the texture itself, not from the caller; it is recorded so that a test
    // can tell how large the picture appeared.
    Record("DrawTexture", {},
           {double(texture.id), double(posX), double(posY), double(texture.width), double(texture.height)}, {tint});
}

void DrawTextureV(Texture2D texture, Vector2 position, Color tint)
{
    Record("DrawTextureV", {},
           {double(texture.id), position.x, position.y, double(texture.width), double(texture.height)}, {tint});
}

//----------------------------------------------------------------------------------
// Audio
//----------------------------------------------------------------------------------
void InitAudioDevice(void)
{
    Record("InitAudioDevice");
    // With noSound set the device never becomes ready, though the call is still recorded.
    state.audioReady = !state.setup.noSound;
}

bool IsAudioDeviceReady(void)
{
    return state.audioReady;
}

void CloseAudioDevice(void)
{
    Record("CloseAudioDevice");
}

Sound LoadSoundFromWave(Wave wave)
{
    Call &call = Record("LoadSoundFromWave", {}, {double(fake::TokenId(wave.data))});
    // raylib gives an empty sound for an empty wave; a sound takes its wave's file
    Sound sound = {};
    if (wave.data == nullptr) return sound;
    const std::string path = state.resources[fake::TokenId(wave.data)].path;
    // The id travels in the buffer pointer, where IdOf reads it back. The sound is a separate
    // resource from its wave, and both have to be released.
    sound.stream.buffer = static_cast<rAudioBuffer *>(fake::Token(fake::NewResource(fake::Kind::Sound, path.c_str())));
    sound.frameCount = wave.frameCount;
    call.args.push_back(fake::IdOf(sound));
    return sound;
}

void UnloadSound(Sound sound)
{
    Record("UnloadSound", {}, {double(fake::IdOf(sound))});
    fake::Release(fake::IdOf(sound));
}

void PlaySound(Sound sound)
{
    Record("PlaySound", {}, {double(fake::IdOf(sound))});
}

Music LoadMusicStream(const char *fileName)
{
    Call &call = Record("LoadMusicStream", fileName);
    Music music = {};
    if (fake::Missing(fileName)) return music;
    music.stream.buffer = static_cast<rAudioBuffer *>(fake::Token(fake::NewResource(fake::Kind::Music, fileName)));
    // A silent file still loads and must be released, but has no frames; other files last 30
    // seconds at 44100 frames a second.
    music.frameCount = fake::Silent(fileName) ? 0 : 44100 * 30;
    music.looping = true;
    call.args.push_back(fake::IdOf(music));
    return music;
}

void UnloadMusicStream(Music music)
{
    Record("UnloadMusicStream", {}, {double(fake::IdOf(music))});
    fake::Release(fake::IdOf(music));
}

void PlayMusicStream(Music music)
{
    Record("PlayMusicStream", {}, {double(fake::IdOf(music))});
    if (music.stream.buffer == nullptr) return;
    fake::MusicState &stream = state.music[fake::IdOf(music)];
    // raylib 6 rewinds the stream's buffers on every call, paused or not
    if (stream.playing) stream.rewinds++;
    stream.playing = true;
    stream.paused = false;
}

void PauseMusicStream(Music music)
{
    Record("PauseMusicStream", {}, {double(fake::IdOf(music))});
    if (music.stream.buffer != nullptr) state.music[fake::IdOf(music)].paused = true;
}

void ResumeMusicStream(Music music)
{
    Record("ResumeMusicStream", {}, {double(fake::IdOf(music))});
    if (music.stream.buffer != nullptr) state.music[fake::IdOf(music)].paused = false;
}

bool IsMusicStreamPlaying(Music music)
{
    fake::Tick();
    if (music.stream.buffer == nullptr) return false;
    const fake::MusicState &stream = state.music[fake::IdOf(music)];
    return stream.playing && !stream.paused;
}

void StopMusicStream(Music music)
{
    Record("StopMusicStream", {}, {double(fake::IdOf(music))});
    // Starts the stream's state over, the count of rewinds included, so the next PlayMusicStream
    // is a first play again.
    if (music.stream.buffer != nullptr) state.music[fake::IdOf(music)] = fake::MusicState{};
}

void UpdateMusicStream(Music music)
{
    // Only recorded: the double does not move a stream forward, so music does not end by itself
    // however many frames pass.
    Record("UpdateMusicStream", {}, {double(fake::IdOf(music))});
}

Wave LoadWaveFromMemory(const char *fileType, const unsigned char *fileData, int dataSize)
{
    // Recorded under the path of the file the bytes were read from
    const std::string path = fake::FileHolding(fileData);
    Call &call = Record("LoadWaveFromMemory", path, {double(dataSize)});
    Wave wave = {};
    // The bytes themselves are not decoded. What decides is whether they lie in a loaded file's
    // buffer and whether the setup calls that file silent; a wave that loads always has the same
    // made-up length of one second.
    if (path.empty() || dataSize <= 0 || fake::Silent(path)) return wave;
    wave.frameCount = 44100;
    wave.sampleRate = 44100;
    wave.sampleSize = 16;
    wave.channels = 2;
    wave.data = fake::Token(fake::NewResource(fake::Kind::Wave, path.c_str()));
    // The file type joins the text only when the load worked, giving for example "sfx/ding.mp3
    // .mp3"; a failed load keeps the bare path.
    call.text += std::string(" ") + fileType;
    call.args.push_back(fake::TokenId(wave.data));
    return wave;
}

void UnloadWave(Wave wave)
{
    Record("UnloadWave", {}, {double(fake::TokenId(wave.data))});
    if (wave.data != nullptr) fake::Release(fake::TokenId(wave.data));
}

//----------------------------------------------------------------------------------
// Files
//----------------------------------------------------------------------------------
unsigned char *LoadFileData(const char *fileName, int *dataSize)
{
    Call &call = Record("LoadFileData", fileName);
    *dataSize = 0;
    if (fake::Missing(fileName)) return nullptr;
    auto given = state.setup.fileBytes.find(fileName);
    const std::string path = fileName;
    const auto endsWith = [&path](const char *tail) {
        // The length test comes first because size() - 4 would wrap round for a shorter path. The
        // tail given must be four characters long, and capitals matter.
        return path.size() >= 4 && path.compare(path.size() - 4, 4, tail) == 0;
    };
    std::vector<unsigned char> bytes =
        endsWith(".wav")   ? fake::TinyWave()
        : endsWith(".mp3") ? std::vector<unsigned char>(64, 0xff)
        : endsWith(".png") ? fake::PngHeader(fake::FileSize(fileName).first, fake::FileSize(fileName).second)
                           : fake::TinyFont();
    if (given != state.setup.fileBytes.end()) bytes = given->second;
    // raylib reads an empty file as no data
    if (bytes.empty()) return nullptr;
    auto buffer = std::make_unique<unsigned char[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), buffer.get());
    unsigned char *data = buffer.get();
    const int id = fake::NewResource(fake::Kind::FileData, fileName);
    // The map takes over the buffer. Moving the pointer does not move the bytes, so data, taken
    // before the move, is both the key here and the address the caller gets. The bytes live until
    // UnloadFileData or Reset.
    state.fileData[data] = fake::FileBuffer{id, static_cast<int>(bytes.size()), std::move(buffer)};
    *dataSize = static_cast<int>(bytes.size());
    call.args.push_back(id);
    return data;
}

void UnloadFileData(unsigned char *data)
{
    auto found = state.fileData.find(data);
    // The id is read before the entry is erased. An address that is not in the map, nullptr
    // included, is recorded as id 0 and releases nothing.
    const int id = found == state.fileData.end() ? 0 : found->second.id;
    Record("UnloadFileData", {}, {double(id)});
    fake::Release(id);
    if (found != state.fileData.end()) state.fileData.erase(found);
}

//----------------------------------------------------------------------------------
// The game's PNG decoding (src/resources/png.cpp, on libspng), stood in for: bytes
// that start as fake::PngHeader() writes them are a picture of the size they give,
// of which the part asked for is kept; any other bytes are refused, as a damaged file
//----------------------------------------------------------------------------------
namespace {

// The picture's part that is kept, or {0, 0} for bytes that are no PNG header
std::pair<int, int> KeptPart(const unsigned char *data, int dataSize, int width, int height)
{
    const std::vector<unsigned char> start = fake::PngHeader(0, 0);
    // The sizes reach up to byte 23, hence at least 24 bytes. Only the first 16 are compared, as
    // they do not depend on the size given to PngHeader.
    if (data == nullptr || dataSize < 24 || !std::equal(start.begin(), start.begin() + 16, data)) return {0, 0};
    const auto side = [data](int at) {
        // PNG numbers have their highest byte first. The bytes are widened to unsigned before the
        // shift, since a byte of 128 or more shifted by 24 does not fit an int. A side too large
        // for an int comes out negative and is refused below.
        return static_cast<int>(uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 |
                                data[at + 3]);
    };
    if (side(16) <= 0 || side(20) <= 0 || width <= 0 || height <= 0) return {0, 0};
    // The part never exceeds the picture: asking for 32 x 4096 of a 64 x 64 picture keeps 32 x 64.
    // Both sides are above 0 here, so the callers need only test the width to know a refusal.
    return {std::min(width, side(16)), std::min(height, side(20))};
}

} // namespace

Image LoadPicturePartFromMemory(const unsigned char *data, int dataSize, int width, int height)
{
    // Recorded under the path of the file the bytes were read from; the window icon's
    // bytes are compiled in, and recorded with no path
    const std::string path = fake::FileHolding(data);
    Call &call = Record("LoadPicturePartFromMemory", path, {double(dataSize), double(width), double(height)});
    const auto [keptWidth, keptHeight] = KeptPart(data, dataSize, width, height);
    Image image = {};
    if (keptWidth == 0) return image;
    // Bytes from outside any loaded file still need a name in the list of resources, so they are
    // called the window icon there.
    image.data = fake::Token(fake::NewResource(fake::Kind::Image, path.empty() ? "window icon" : path.c_str()));
    image.width = keptWidth;
    image.height = keptHeight;
    image.mipmaps = 1;
    image.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    call.args.push_back(fake::TokenId(image.data));
    return image;
}

Texture2D LoadTexturePartFromMemory(const unsigned char *data, int dataSize, int width, int height)
{
    const std::string path = fake::FileHolding(data);
    Call &call = Record("LoadTexturePartFromMemory", path, {double(dataSize), double(width), double(height)});
    const auto [keptWidth, keptHeight] = KeptPart(data, dataSize, width, height);
    Texture2D texture = {};
    if (keptWidth == 0) return texture;
    // Goes from bytes to texture in one step: no image is entered as a resource, so the caller has
    // only the texture and the file data to release.
    texture.id = fake::NewResource(fake::Kind::Texture, path.c_str());
    texture.width = keptWidth;
    texture.height = keptHeight;
    texture.mipmaps = 1;
    texture.format = PIXELFORMAT_UNCOMPRESSED_R8G8B8A8;
    call.args.push_back(texture.id);
    return texture;
}
