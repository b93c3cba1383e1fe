/*
 * Runs two waiting tasks and the wake-up that follows a layer change. The end-wait starts effects
 * through a replaceable function table, watches one slot and goes on to the next unit or to its
 * callback when that slot is over. The tag-animation wait takes over an array, starts its plates
 * on the first update that is not suspended and polls them until they end. Both tasks run their
 * callback first and then notify the parent. The layer-change helpers lead from the change
 * window's step to a wait on its parent, which relinks the command menus.
 */
#include "map/windows/map_anim_waits.h"

#include "data/squads/carriers.h"
#include "data/squads/tag_registry.h"
#include "data/tag_crew.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "map/plates/map_plates.h"
#include "map/sequence/map_effect_layer.h"
#include "ui/menus/command_menu.h"

#include <algorithm>
#include <utility>

namespace {

// Through the map sequence's and the plates' effect layers (the effect player by default).
int StartWaitedMapEffect(int id, int, float x, float height, float z) {
    return GetMapEffectLayer().start(id, x, height, z, true);
}
int WaitedEffectState(int slot) { return GetMapEffectLayer().state(slot); }
bool WaitedEffectLoaderBusy() { return GetPlateEffectLayer().loaderBusy(); }

constexpr AnimWaitEffectLayer kAnimWaitPlayerLayer{StartWaitedMapEffect, WaitedEffectState, WaitedEffectLoaderBusy};
const AnimWaitEffectLayer* g_animWaitLayer = &kAnimWaitPlayerLayer;

// A unit whose standing squad has no map cell leaves the camera where it is.
void CentreCameraOnUnit(vela::mt::Coordinator* unit, int32_t exact) {
    int32_t x = 0;
    int32_t y = 0;
    if (GetTagMapCell(rask::mt::GetUnitStandingTag(unit), x, y)) RequestMapCameraMove(x, y, exact, 2);
}

int WakeAfterLayerChange(KZT_UITask* waitTask, uint64_t* userWords) {
    // The first word is the window pointer that OpenMenuReopenWait packed into an integer.
    auto* window = reinterpret_cast<KZT_UITask*>(static_cast<uintptr_t>(userWords[0]));
    const int result = ReactivateAfterWait(waitTask, userWords);
    if (result != 0 && window != nullptr) RelinkCommandMenus(window, nullptr, nullptr);
    return result;
}

}  // namespace

const AnimWaitEffectLayer& GetAnimWaitEffectLayer() { return *g_animWaitLayer; }
void SetAnimWaitEffectLayer(const AnimWaitEffectLayer* layer) {
    // Only the pointer is kept, so an installed table must outlive its use here.
    g_animWaitLayer = layer != nullptr ? layer : &kAnimWaitPlayerLayer;
}

// ---- animation end-wait ------------------------------------------------------------------------------------------

void KZT_UIT_AnimExec_EndWait::StartAt(float x, float height, float z) {
    slot = GetAnimWaitEffectLayer().start(params.animation, params.effectMode, x, height, z);
    // A failed start leaves playing at 0, so the next update moves on instead of waiting for a
    // slot that does not exist.
    if (slot >= 0) playing = 1;
}

void KZT_UIT_AnimExec_EndWait::StartOnEveryUnitLeft() {
    const AnimWaitEffectLayer& effects = GetAnimWaitEffectLayer();
    for (vela::mt::Coordinator* unit : units) {
        float x = 0, height = 0, z = 0;
        rask::mt::GetUnitWorldPosition(unit, x, height, z);
        const int started = effects.start(params.animation, params.effectMode, x, height, z);
        // Only the first slot that started is watched. With slot at -1 and starts of -1, 4 and 5,
        // slot becomes 4; a slot held from an earlier start is kept.
        if (slot < 0 && started >= 0) slot = started;
    }
    // Units whose effect failed to start are dropped too, so they are not tried again.
    units.clear();
    if (slot >= 0) playing = 1;
}

void KZT_UIT_AnimExec_EndWait::StartOnNextUnit() {
    // The caller must make sure that the list is not empty; Update tests it first.
    vela::mt::Coordinator* unit = units.front();
    units.erase(units.begin());
    float x = 0, height = 0, z = 0;
    rask::mt::GetUnitWorldPosition(unit, x, height, z);
    CentreCameraOnUnit(unit, 1);
    StartAt(x, height, z);
}

int KZT_UIT_AnimExec_EndWait::Open(void* parameters, const KZT_TagCoordSet* source) {
    OpenExec(source);
    // The parameters are copied, and the unit list is copied into units below, so Update does not
    // go back to the caller's list.
    params = parameters != nullptr ? *static_cast<const AnimEndWaitParams*>(parameters) : AnimEndWaitParams{};
    slot = -1;
    playing = 0;
    units.clear();
    if (parameters == nullptr) return 0;
    float x = 0, height = 0, z = 0;
    // The cursor's cell is the fallback position; the first unit or a fixed position replaces it.
    // A list with units wins over kAnimWaitAtPosition.
    rask::mt::GetCursorCellWorldPosition(x, height, z);
    if (params.units != nullptr && params.units->Count() > 0) {
        params.units->ForEachInPlace([this](vela::mt::Coordinator* unit) {
            units.push_back(unit);
            return false;
        });
        if ((params.modeWord & kAnimWaitAllUnitsAtOnce) != 0) {
            if (GetAnimWaitEffectLayer().loaderBusy()) {
                // Only the first unit now; the rest once the loader is idle again.
                vela::mt::Coordinator* first = units.front();
                units.erase(units.begin());
                rask::mt::GetUnitWorldPosition(first, x, height, z);
                StartAt(x, height, z);
            } else {
                StartOnEveryUnitLeft();
            }
            return 0;
        }
        vela::mt::Coordinator* first = units.front();
        units.erase(units.begin());
        rask::mt::GetUnitWorldPosition(first, x, height, z);
        // The camera is centred when units are played one after another; the all-at-once branch
        // has already returned without moving it.
        CentreCameraOnUnit(first, 1);
    } else if ((params.modeWord & kAnimWaitAtPosition) != 0) {
        x = params.x;
        height = params.y;
        z = params.z;
    }
    StartAt(x, height, z);
    return 0;
}

int KZT_UIT_AnimExec_EndWait::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    const AnimWaitEffectLayer& effects = GetAnimWaitEffectLayer();
    if (playing != 0) {
        if (effects.state(slot) == 0) {
            // The slot's end only clears playing; the next unit or the callback has to wait for
            // the following update.
            playing = 0;
        } else if ((params.modeWord & kAnimWaitAllUnitsAtOnce) != 0 && !units.empty() && !effects.loaderBusy()) {
            // These are the units that Open held back while the loader was busy. The watched slot
            // stays the first unit's.
            StartOnEveryUnitLeft();
        }
        return kTaskKeepRunning;
    }
    if (!units.empty()) {
        slot = -1;
        StartOnNextUnit();
        return kTaskKeepRunning;
    }
    // The callback's result becomes the task's result. One that returns kTaskKeepRunning is called
    // again on the next update, as nothing is left to play.
    const int result = params.onEnd != nullptr ? params.onEnd(this) : kTaskFinished;
    if (parent != nullptr) NotifyParent(this, kTaskSuspended);
    return result;
}

void KZT_UIT_AnimExec_EndWait::Close(int) { units.clear(); }

int32_t GetAnimEndWaitCommand(const KZT_UITask* window) {
    // The cast gives null for a null window as well as for another kind of task, so both answer 0.
    const auto* wait = dynamic_cast<const KZT_UIT_AnimExec_EndWait*>(window);
    return wait != nullptr ? wait->params.command : 0;
}

// ---- tag-animation wait ------------------------------------------------------------------------------------------

int KZT_UIT_TagAnimationWait::Open(void* parameters, const KZT_TagCoordSet* source) {
    OpenExec(source);
    const TagAnimationWaitParams open =
        parameters != nullptr ? *static_cast<const TagAnimationWaitParams*>(parameters) : TagAnimationWaitParams{};
    if (open.animations != nullptr) {
        animations = std::move(*open.animations);
    } else {
        // Without an array, squads left from an earlier opening are released.
        animations.Release();
    }
    count = open.count;
    onEnd = open.onEnd;
    argument = open.argument;
    // The plates start in Update, so a task suspended right after opening has not started them
    // yet.
    startPending = 1;
    running = 0;
    return 0;
}

int KZT_UIT_TagAnimationWait::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    if (startPending != 0) {
        startPending = 0;
        const TagMapAnimation* tags = animations.HasBlock() ? animations.data() : nullptr;
        // The count is held to the array: 5 asked of 3 squads plays 3, and a negative count plays
        // none.
        const int32_t shown = std::clamp(count, 0, animations.size());
        // When the plates do not start, running stays 0 and the code below ends the wait in this
        // same update.
        running = StartMapPlates(tags, shown) == 1 ? 1 : 0;
    }
    RequestMapViewHidden(false);
    if (running != 0 && UpdateMapPlates() == 0) return kTaskKeepRunning;
    // Cleared with the release, so that Close does not release the plates a second time.
    running = 0;
    ReleaseMapPlates();
    const int result = onEnd != nullptr ? onEnd(this, argument) : kTaskFinished;
    if (parent != nullptr) NotifyParent(this, kTaskSuspended);
    return result;
}

void KZT_UIT_TagAnimationWait::Close(int) {
    // Still set only when the task is closed in the middle of a run.
    if (running != 0) ReleaseMapPlates();
    running = 0;
    animations.Release();
}

// ---- layer change ---------------------------------------------------------------------------------------------

int ReopenAfterLayerChange(uint64_t* userWord, KZT_UITask* changeWindow) {
    if (MoveLayerChangeStep(userWord, changeWindow) == 0) return 0;
    // The wait is opened on the parent, the window that has to wake, and not on the change window,
    // whose work is done.
    if (changeWindow != nullptr && changeWindow->parent != nullptr) OpenMenuReopenWait(changeWindow->parent);
    return 1;
}

void OpenMenuReopenWait(KZT_UITask* window) {
    if (window == nullptr) return;
    const uint64_t argument = reinterpret_cast<uintptr_t>(window);
    KZT_UITask::OpenWaitExec(window, 2, WakeAfterLayerChange, &argument, 1);
}

bool OpenLayerChangeThenReopenMenu(KZT_UITask* window, vela::mt::Coordinator* unit, const KZT_TagCoordSet* link,
                                   int32_t layer) {
    KZT_UITask* change = KZT_UITask::OpenMoveLayerChange(window, unit, ReopenAfterLayerChange, nullptr, link, layer);
    if (change == nullptr) return false;
    // ReopenAfterLayerChange finds the window to wake through this parent.
    change->parent = window;
    return true;
}
