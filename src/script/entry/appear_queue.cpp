/*
 * Runs a queue of squads that appear on the map in turn. StartAppearQueue fills the one shared
 * g_appear and scrolls the camera to the first squad; a poll function must then be called every
 * frame until it returns false. PollAppearQueue empties the queue at the end, while
 * PollAppearQueueKept leaves it for FreeAppearQueue, so IsAppearQueueRunning stays true until
 * then.
 */
#include "script/entry/appear_queue.h"

#include "data/squads/tag_dun.h"
#include "map/map_camera.h"
#include "data/providers/unit_map_effects.h"
#include "script/entry/squad_placement.h"
#include "data/lua/event_skip.h"
#include "script/script_camera.h"

namespace {

using rask::mt::TagDun;

constexpr int32_t kAppearCameraSpeed = 3;

// current runs from 0 to count: below count it is the squad whose turn it is, at count every squad
// has had its turn and only running effects are awaited.
struct AppearQueue {
    int32_t current = -1;  // -1 idle
    int32_t count = 0;
    TagDun* tags[kPlacedTagCapacity] = {};
};
AppearQueue g_appear;

void ScrollTo(TagDun* tag, bool jump) { ScrollCameraToTag(tag, kAppearCameraSpeed, jump ? 1 : 0); }

bool AnyAppearing() {
    for (int32_t i = 0; i < g_appear.count; ++i) {
        if (g_appear.tags[i]->State().pendingAction != 0) return true;
    }
    return false;
}

// The frame's step; true while running.
bool StepAppearQueue() {
    if (g_appear.current < 0) return false;
    const int32_t mode = GetSkipMode();
    if (mode == kSkipModeSkip) {
        for (int32_t i = g_appear.current; i < g_appear.count; ++i) g_appear.tags[i]->State().onMap = 1;
        g_appear.current = g_appear.count;
    }
    // The skip above marks the remaining squads at once, but the end still waits for a moving
    // camera and running effects.
    if (IsCameraBusy()) return true;
    if (mode == kSkipModeSkip) return AnyAppearing();
    if (g_appear.current < g_appear.count) {
        TagMapState& state = g_appear.tags[g_appear.current]->State();
        if (state.onMap == 0) {
            if (state.pendingAction == 0) {
                // The map's appearance step shows the squad; the sequence waits for it to finish.
                state.pendingAction = static_cast<uint8_t>(kMapEffectAppearance);
                state.onMap = 1;
            }
            return true;
        }
        // onMap was set together with the effect, so pendingAction back at 0 means this squad is
        // done and the next may start.
        if (state.pendingAction != 0) return true;
        ++g_appear.current;
        if (g_appear.current < g_appear.count) ScrollTo(g_appear.tags[g_appear.current], mode == kSkipModeFast);
        return true;
    }
    return g_appear.count > 0 && g_appear.tags[g_appear.count - 1]->State().pendingAction != 0;
}

}  // namespace

bool StartAppearQueue(const PlacedTags& placed) {
    g_appear = AppearQueue{};
    for (int i = 0; i < placed.count; ++i) {
        if (placed.tags[i]->State().onMap == 0) g_appear.tags[g_appear.count++] = placed.tags[i];
    }
    if (g_appear.count == 0) return false;
    g_appear.current = 0;
    ScrollTo(g_appear.tags[0], GetSkipMode() == kSkipModeFast);
    SetMapCursorVisible(false);
    return true;
}

bool PollAppearQueue() {
    if (StepAppearQueue()) return true;
    FreeAppearQueue();
    LatchSkipReleaseWait();
    return false;
}

bool PollAppearQueueKept() {
    if (StepAppearQueue()) return true;
    LatchSkipReleaseWait();
    return false;
}

void FreeAppearQueue() { g_appear = AppearQueue{}; }
bool IsAppearQueueRunning() { return g_appear.current >= 0; }
