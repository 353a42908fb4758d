/*******************************************************************************************
 *
 *   Halvora web build - a finger's tap on the picture
 *
 *   The page keeps the picture's touches from raylib and hands over a tap only once
 *   its one finger has lifted with no other finger joining it, so a pinch or any
 *   gesture of more fingers is no click. A fingertip is wide, and the game's icons
 *   are small on a phone: a tap counts for the target it lands on, or else for the
 *   nearest target within the finger's reach (22 CSS px, half a 44 px finger).
 *
 *   The game asks each of its targets in turn in a frame with a press, and acts on
 *   the first hit at once, so the targets are learnt first: in the tap's first
 *   frame every target the screen asks about is noted and none is hit; in the
 *   second the tap hits where it landed, or the nearest target it reaches. Where
 *   the game draws and tests its targets does not change.
 *
 ********************************************************************************************/

#include "main/page_calls.h"
#include "page.h"

#include <emscripten.h>
#include <raylib.h>

bool __real_IsMouseButtonPressed(int button);
bool __real_CheckCollisionPointRec(Vector2 point, Rectangle rec);

// The page's next finished tap, in the game's pixels with the finger's reach, if any
EM_JS(bool, HalvoraTakeTap, (float *x, float *y, float *reach), {
    var tap = Module.takeTap();
    if (!tap) return false;
    HEAPF32[x >> 2] = tap.x;
    HEAPF32[y >> 2] = tap.y;
    HEAPF32[reach >> 2] = tap.reach;
    return true;
});

#define MAX_TARGETS 16

typedef enum { TAP_NONE, TAP_LEARNING, TAP_PRESSING } TapStep;

static TapStep step = TAP_NONE;
static Vector2 tapPoint;
static float tapReach;
static Rectangle targets[MAX_TARGETS];
static int targetCount;
// What the pressing frame hits: where the tap landed, or else this target
static bool landedOnTarget;
static Rectangle nearest;

static float Distance(Vector2 point, Rectangle rec)
{
    const float dx = point.x < rec.x               ? rec.x - point.x
                     : point.x > rec.x + rec.width ? point.x - rec.x - rec.width
                                                   : 0.0f;
    const float dy = point.y < rec.y                ? rec.y - point.y
                     : point.y > rec.y + rec.height ? point.y - rec.y - rec.height
                                                    : 0.0f;
    return dx * dx + dy * dy;
}

static bool SameRectangle(Rectangle a, Rectangle b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

bool __wrap_IsMouseButtonPressed(int button)
{
    if (step != TAP_NONE && button == MOUSE_BUTTON_LEFT) return true;
    return __real_IsMouseButtonPressed(button);
}

bool __wrap_CheckCollisionPointRec(Vector2 point, Rectangle rec)
{
    switch (step) {
    case TAP_LEARNING:
        if (targetCount < MAX_TARGETS) targets[targetCount++] = rec;
        return false;
    case TAP_PRESSING:
        return landedOnTarget ? __real_CheckCollisionPointRec(tapPoint, rec) : SameRectangle(rec, nearest);
    default: return __real_CheckCollisionPointRec(point, rec);
    }
}

void TapsFrameEnded(void)
{
    if (step == TAP_LEARNING) {
        // A tap inside a target hits exactly what a click there would; the first
        // target asked wins a tie, as in the game
        landedOnTarget = false;
        float best = tapReach * tapReach;
        bool found = false;
        for (int i = 0; i < targetCount; i++) {
            const float distance = Distance(tapPoint, targets[i]);
            if (distance == 0.0f) landedOnTarget = true;
            if (distance <= best && (!found || distance < Distance(tapPoint, nearest))) {
                nearest = targets[i];
                found = true;
            }
        }
        step = landedOnTarget || found ? TAP_PRESSING : TAP_NONE;
        return;
    }
    step = TAP_NONE;
    if (HalvoraTakeTap(&tapPoint.x, &tapPoint.y, &tapReach)) {
        step = TAP_LEARNING;
        targetCount = 0;
    }
}
