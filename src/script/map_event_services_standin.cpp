// Stand-in: the event layer's services around the map sequence (the event manager itself is built): the focus-cell
// lookup answers what a test sets, and every call is recorded.
#include "script/map_event_services.h"
#include "script/map_event_services_standin.h"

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

void FindScriptUnitCell(int32_t kind, uint32_t, int32_t& x, int32_t& y, int32_t& found, int32_t& flag) {
    RecordMapEventCall("FindScriptUnitCell", kind);
    x = MapEventState().focusX;
    y = MapEventState().focusY;
    found = MapEventState().focusFound;
    flag = 0;
}


