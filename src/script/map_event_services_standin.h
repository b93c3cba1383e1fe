// Test controls of the map-event stand-in: what the event layer answers the map sequence and what it was asked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct MapEventControl {
    // The focus lookup's answer.
    int32_t focusX = 0;
    int32_t focusY = 0;
    int32_t focusFound = 1;
    // Recorded calls, in order ("FindScriptUnitCell 2", ...).
    std::vector<std::string> calls;
};
MapEventControl& MapEvents();
void ResetMapEvents();

}  // namespace standin
