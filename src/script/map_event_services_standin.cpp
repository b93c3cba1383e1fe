// Stand-in: no event layer runs. Scripts never hold the map unless a test says so (busy frames, or busy frames that
// arming a check starts), no motion starts, nobody is shot down, scrolls and watched effects end at once, and every
// call is recorded.
#include "script/map_event_services.h"
#include "script/map_event_services_standin.h"

#include "data/lists/unit_list_mng.h"
#include "script/event_manager.h"
#include "script/event_manager_standin.h"

namespace {

standin::MapEventControl& C() { return standin::MapEvents(); }

// The record keeps the first calls only, so that a long game on the stand-in does not grow it without end.
constexpr size_t kRecordedCallLimit = 256;

void Note(const char* name, int32_t a = -1, int32_t b = -1) {
    if (C().calls.size() >= kRecordedCallLimit) return;
    std::string text = name;
    if (a >= 0) text += " " + std::to_string(a);
    if (b >= 0) text += " " + std::to_string(b);
    C().calls.push_back(std::move(text));
}

}  // namespace

standin::MapEventControl& standin::MapEvents() {
    static MapEventControl control;
    return control;
}
void standin::ResetMapEvents() {
    MapEvents() = MapEventControl{};
    ResetArmedEventChecks();
}

bool IsEventLayerBusy() {
    RunEventManagerFrame();
    const std::vector<int32_t>& armed = standin::ArmedEventChecks();
    for (; C().armedSeen < armed.size(); ++C().armedSeen) {
        const int32_t kind = armed[C().armedSeen];
        if (kind >= 0 && kind < static_cast<int32_t>(C().busyAfterCheck.size())) C().busyFrames += C().busyAfterCheck[kind];
    }
    if (C().busyFrames <= 0) return false;
    --C().busyFrames;
    return true;
}

int32_t StartAvailableMotions(int32_t kind) {
    Note("StartAvailableMotions", kind);
    int32_t started = 0;
    if (!C().motionScans.empty()) {
        started = C().motionScans.front();
        C().motionScans.erase(C().motionScans.begin());
    }
    C().lastScanStarted = started > 0;
    C().motionRunLeft = started > 0 ? C().motionRunFrames : 0;
    return started;
}

bool UpdateMotionRun() {
    if (C().motionRunLeft <= 0) return false;
    --C().motionRunLeft;
    return true;
}

bool DidMotionStart() { return C().lastScanStarted; }
int32_t ListUnitsWithMotion(CoordinatorListMng* list) {
    if (list == nullptr) return 0;
    for (vela::mt::Coordinator* unit : C().unitsWithMotion) list->Append(unit);
    return static_cast<int32_t>(C().unitsWithMotion.size());
}

int32_t CountDefeatedUnits(CoordinatorListMng*) { return C().defeatedUnits; }

int32_t StartDefeatSequence() {
    Note("StartDefeatSequence");
    C().defeatLeft = C().defeatFrames;
    return C().defeatLeft;
}

int32_t UpdateDefeatSequence() {
    if (C().defeatLeft <= 0) return 0;
    return --C().defeatLeft > 0 ? 1 : 0;
}

int32_t IsBgmRequestPending() { return C().bgmPending; }

void SetAllUnitsActionEnded(int32_t flag) { Note("SetAllUnitsActionEnded", flag); }

void FindScriptUnitCell(int32_t kind, uint32_t, int32_t& x, int32_t& y, int32_t& found, int32_t& flag) {
    Note("FindScriptUnitCell", kind);
    x = C().focusX;
    y = C().focusY;
    found = C().focusFound;
    flag = 0;
}

void ScrollMapCameraTo(int32_t x, int32_t y, int32_t, int32_t) {
    Note("ScrollMapCameraTo", x, y);
    C().scrollLeft = C().scrollFrames;
}

bool IsMapCameraScrolling() {
    if (C().scrollLeft <= 0) return false;
    --C().scrollLeft;
    return true;
}

int32_t StartMapEffectAtCell(int32_t effect, int32_t x, int32_t y, int32_t) {
    Note("StartMapEffectAtCell", effect);
    (void)x;
    (void)y;
    return -1;
}

void WatchMapEffect(int32_t) { C().watchedLeft = C().watchedEffectFrames; }

bool IsWatchedMapEffectPlaying() {
    if (C().watchedLeft <= 0) return false;
    --C().watchedLeft;
    return true;
}

void FaceEachOther(rask::mt::TagDun*, rask::mt::TagDun*) { Note("FaceEachOther"); }

void StepScriptScreenTransition(int32_t) {}
