// Test controls of the map-event stand-in: what the event layer answers the map sequence and what it was asked.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vela::mt {
class Coordinator;
}

namespace standin {

struct MapEventControl {
    // Motions each scan starts, taken from the front (none once empty), and how long a started run lasts.
    std::vector<int32_t> motionScans;
    int32_t motionRunFrames = 0;
    // The units ListUnitsWithMotion lists.
    std::vector<vela::mt::Coordinator*> unitsWithMotion;
    // The focus lookup's answer.
    int32_t focusX = 0;
    int32_t focusY = 0;
    int32_t focusFound = 1;
    // Recorded calls, in order ("StartAvailableMotions 0", "SetAllUnitsActionEnded 1", ...).
    std::vector<std::string> calls;

    // Internal counters.
    int32_t motionRunLeft = 0;
    bool lastScanStarted = false;
};
MapEventControl& MapEvents();
void ResetMapEvents();

}  // namespace standin
