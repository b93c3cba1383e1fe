// Stand-in: the event layer's services around the map sequence (the event manager itself is built). No motion
// starts, watched effects end at once, and every call is recorded.
#include "script/map_event_services.h"
#include "script/map_event_services_standin.h"

#include "data/lists/unit_list_mng.h"

namespace {

standin::MapEventControl& MapEventState() { return standin::MapEvents(); }

// The record keeps the first calls only, so that a long game on the stand-in does not grow it without end.
constexpr size_t kRecordedCallLimit = 256;

void RecordMapEventCall(const char* name, int32_t a = -1, int32_t b = -1) {
    if (MapEventState().calls.size() >= kRecordedCallLimit) return;
    std::string text = name;
    if (a >= 0) text += " " + std::to_string(a);
    if (b >= 0) text += " " + std::to_string(b);
    MapEventState().calls.push_back(std::move(text));
}

}  // namespace

standin::MapEventControl& standin::MapEvents() {
    static MapEventControl control;
    return control;
}
void standin::ResetMapEvents() {
    MapEvents() = MapEventControl{};
}

int32_t StartAvailableMotions(int32_t kind) {
    RecordMapEventCall("StartAvailableMotions", kind);
    int32_t started = 0;
    if (!MapEventState().motionScans.empty()) {
        started = MapEventState().motionScans.front();
        MapEventState().motionScans.erase(MapEventState().motionScans.begin());
    }
    MapEventState().lastScanStarted = started > 0;
    MapEventState().motionRunLeft = started > 0 ? MapEventState().motionRunFrames : 0;
    return started;
}

bool UpdateMotionRun() {
    if (MapEventState().motionRunLeft <= 0) return false;
    --MapEventState().motionRunLeft;
    return true;
}

bool DidMotionStart() { return MapEventState().lastScanStarted; }
int32_t ListUnitsWithMotion(CoordinatorListMng* list) {
    if (list == nullptr) return 0;
    for (vela::mt::Coordinator* unit : MapEventState().unitsWithMotion) list->Append(unit);
    return static_cast<int32_t>(MapEventState().unitsWithMotion.size());
}

void FindScriptUnitCell(int32_t kind, uint32_t, int32_t& x, int32_t& y, int32_t& found, int32_t& flag) {
    RecordMapEventCall("FindScriptUnitCell", kind);
    x = MapEventState().focusX;
    y = MapEventState().focusY;
    found = MapEventState().focusFound;
    flag = 0;
}


