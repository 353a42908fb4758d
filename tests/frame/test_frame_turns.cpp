// Every screen loop asks WindowShouldClose() once a frame: no frame goes by
// without the close request being tested, and none tests it twice (raylib's web
// platform pauses for the browser in each call).

#include "program.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Visit {
    const char *name;
    fake::Script script;
};

// The WindowShouldClose calls of each frame (from one EndDrawing to the next).
// A screen opened from the menu's input step makes its first check inside the
// menu's open frame, before its own first frame: that check belongs to the new
// loop's first iteration and is left out here. (Escape on the language screen
// ends that loop on its check and the menu's loop checks again before any frame
// is drawn: two loops, one check each, so that way out is not among the visits.)
std::vector<int> ChecksPerFrame()
{
    std::vector<int> counts(1, 0);
    for (const fake::Call &call : fake::Calls()) {
        if (call.name == "WindowShouldClose" && !call.drawingOpen) counts.back()++;
        if (call.name == "EndDrawing") counts.push_back(0);
    }
    return counts;
}

TEST(FrameTurnsTest, EveryScreenLoopAsksForTheCloseRequestOncePerFrame)
{
    const int menu = program::FIRST_MENU_FRAME;
    const std::vector<Visit> visits = {
        {"language moved, confirmation answered E then J", fake::Script()
                                                               .Key(1, KEY_DOWN)
                                                               .Key(3, KEY_ENTER)
                                                               .Key(6, KEY_ESCAPE)
                                                               .Key(8, KEY_E)
                                                               .Key(10, KEY_ESCAPE)
                                                               .Key(11, KEY_J)},
        {"game walked, paused and left with Escape", program::StartInEstonian()
                                                         .Click(menu, 650.0f, 200.0f)
                                                         .HoldKey(menu + 2, menu + 40, KEY_D)
                                                         .Key(menu + 50, KEY_P)
                                                         .Key(menu + 60, KEY_P)
                                                         .Key(menu + 70, KEY_ESCAPE)
                                                         .Key(menu + 72, KEY_ESCAPE)
                                                         .Key(menu + 73, KEY_J)},
        {"levels left with Back, help with Escape, credits with the close control",
         program::StartInEstonian()
             .Click(menu, 360.0f, 310.0f)
             .Click(menu + 3, 75.0f, 45.0f)
             .Click(menu + 5, 10.0f, 10.0f)
             .Key(menu + 8, KEY_ESCAPE)
             .Click(menu + 10, 1040.0f, 650.0f)
             .Close(menu + 13)
             .Key(menu + 15, KEY_ESCAPE)
             .Key(menu + 16, KEY_J)},
        {"fullscreen and back", program::StartInEstonian()
                                    .Key(menu + 1, KEY_SPACE)
                                    .Key(menu + 3, KEY_SPACE)
                                    .Key(menu + 5, KEY_ESCAPE)
                                    .Key(menu + 6, KEY_J)},
    };
    for (const Visit &visit : visits) {
        SCOPED_TRACE(visit.name);
        ASSERT_EQ(program::Run(visit.script), 0);
        const std::vector<int> counts = ChecksPerFrame();
        ASSERT_GE(counts.size(), 3u);
        for (size_t frame = 0; frame < counts.size(); frame++) {
            ASSERT_EQ(counts[frame], 1) << "in frame " << frame << " of " << counts.size() - 1;
        }
    }
}

// A loop that never presents fails at once instead of recording calls until the
// memory runs out: the double refuses a frame of too many calls.
TEST(FrameTurnsTest, ALoopThatNeverPresentsFailsFast)
{
    fake::Setup setup;
    setup.maxCallsPerFrame = 1000;
    fake::Reset(setup);
    BeginDrawing();
    auto drawForever = [] {
        while (true) DrawRectangle(0, 0, 1, 1, WHITE);
    };
    EXPECT_THROW(drawForever(), fake::Runaway);
    EXPECT_LE(fake::Calls().size(), 1001u);

    // Queries that record nothing count too
    fake::Reset(setup);
    auto waitForever = [] {
        while (!IsKeyPressed(KEY_ENTER)) {
        }
    };
    EXPECT_THROW(waitForever(), fake::Runaway);

    // The limit is per frame: presenting starts the count afresh
    fake::Reset(setup);
    for (int frame = 0; frame < 5; frame++) {
        BeginDrawing();
        for (int i = 0; i < 900; i++) DrawRectangle(0, 0, 1, 1, WHITE);
        EndDrawing();
    }
    EXPECT_EQ(fake::Frame(), 5);
}

} // namespace
