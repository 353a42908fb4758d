// Heap allocations in the steady frames of every screen: there are none.
//
// One run of the whole program against the raylib double visits every screen. Every
// malloc, calloc and realloc in the process is counted against the frame it falls in
// (operator new ends in malloc), except those made inside the double, whose recording
// of calls allocates all the time. This executable links a copy of the double built
// with -finstrument-functions: its entry and exit hooks below keep a depth, and an
// allocation made at depth 0 came from the program's own code.

#include "program.h"
#include "raylib_double.h"

#include "text/text.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

//----------------------------------------------------------------------------------
// The allocation counter
//----------------------------------------------------------------------------------
namespace {

constexpr int LAST_FRAME = 1400;

int doubleDepth = 0;
bool counting = false;
std::array<int, LAST_FRAME + 1> allocationsInFrame = {};

void CountAllocation()
{
    if (!counting || doubleDepth > 0) return;
    const int frame = fake::Frame();
    allocationsInFrame[frame <= LAST_FRAME ? frame : LAST_FRAME]++;
}

} // namespace

extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *block, std::size_t size);

__attribute__((no_instrument_function)) void __cyg_profile_func_enter(void *, void *)
{
    doubleDepth++;
}

__attribute__((no_instrument_function)) void __cyg_profile_func_exit(void *, void *)
{
    doubleDepth--;
}

void *malloc(std::size_t size)
{
    CountAllocation();
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size)
{
    CountAllocation();
    return __libc_calloc(count, size);
}

void *realloc(void *block, std::size_t size)
{
    CountAllocation();
    return __libc_realloc(block, size);
}
}

namespace {

//----------------------------------------------------------------------------------
// Telling the screens apart by what they draw
//----------------------------------------------------------------------------------
struct ScreenMark {
    const char *screen;
    const char *call;
    std::string text; // drawn in every frame of that screen and of no other
};

std::string Estonian(int index)
{
    return uiText[index];
}

std::vector<int> FramesShowing(const ScreenMark &mark)
{
    std::vector<int> frames;
    for (const fake::Call &call : fake::Calls(mark.call))
        if (call.text == mark.text && (frames.empty() || frames.back() != call.frame)) frames.push_back(call.frame);
    return frames;
}

// The frames of a screen without the first and last of each visit: those load and
// release its assets, or belong half to the screen before or after it
std::vector<int> SteadyFrames(const std::vector<int> &frames)
{
    std::vector<int> steady;
    for (size_t i = 0; i < frames.size(); i++) {
        const bool first = i == 0 || frames[i - 1] != frames[i] - 1;
        const bool last = i + 1 == frames.size() || frames[i + 1] != frames[i] + 1;
        if (!first && !last) steady.push_back(frames[i]);
    }
    return steady;
}

// Every screen in turn, about a second each: the language screen, the menu, the exit
// confirmation, the three information screens, then a game walked into stage two
fake::Script Tour()
{
    fake::Script script;
    script.Key(60, KEY_ENTER);
    script.Key(121, KEY_ESCAPE).Key(180, KEY_E);
    script.Click(240, 360.0f, 310.0f).Key(300, KEY_ESCAPE);
    script.Click(360, 10.0f, 10.0f).Key(420, KEY_ESCAPE);
    script.Click(480, 1040.0f, 650.0f).Key(540, KEY_ESCAPE);
    script.Click(600, 650.0f, 200.0f).HoldKey(660, 1060, KEY_D).Key(1200, KEY_ESCAPE);
    return program::Quit(script, 1260);
}

TEST(AllocationTest, SteadyFramesOfEveryScreenAllocateNothing)
{
    allocationsInFrame.fill(0);
    counting = true;
    const int result = program::Run(Tour());
    counting = false;
    ASSERT_EQ(result, 0);
    ASSERT_LT(fake::Frame(), LAST_FRAME);

    const std::vector<ScreenMark> marks = {
        {"language", "DrawText", languageNames[1]},
        {"menu", "DrawTextEx", Estonian(TEXT_START_GAME)},
        {"exit confirmation", "DrawText", Estonian(TEXT_EXIT_QUESTION)},
        {"levels", "DrawTextEx", "10"},
        {"how to play", "DrawTextEx", Estonian(TEXT_HOW_TO_PLAY)},
        {"credits", "DrawTextEx", Estonian(TEXT_SFX_CREDIT)},
        {"game, stage one", "DrawText", "1"},
        {"game, stage two", "DrawText", "2"},
    };
    for (const ScreenMark &mark : marks) {
        const std::vector<int> steady = SteadyFrames(FramesShowing(mark));
        ASSERT_GE(steady.size(), 50u) << mark.screen;
        int allocating = 0;
        std::string first;
        for (int frame : steady) {
            if (allocationsInFrame[frame] == 0) continue;
            if (allocating++ == 0)
                first = "frame " + std::to_string(frame) + ": " + std::to_string(allocationsInFrame[frame]);
        }
        EXPECT_EQ(allocating, 0) << mark.screen << ", of " << steady.size() << " steady frames; first " << first;
    }
}

} // namespace
