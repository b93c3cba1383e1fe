// Stand-in for the unit display records: the few fields of a pilot's display record that the skill-program scene
// reads, built straight from the unit's pilot records. The display-record builders replace it.
#pragma once
#include <array>
#include <cstdint>

struct PilotObject;
namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

struct DisplayItem {
    std::array<uint8_t, 6> flags{};
    uint16_t value16 = 0;
    int32_t valueA = 0;
    int32_t valueB = 0;
    char name[32] = {};
};

struct PilotDisplayRecord {
    const PilotObject* pilot = nullptr;
    int32_t level = 0;
    char displayName[64] = {};
    std::array<int16_t, 12> pilotStats{};
    int32_t maxSp = 0;
    std::array<DisplayItem, 30> skills{};
    std::array<uint8_t, 4> pilotTerrainRanks{5, 5, 5, 5};

    void Clear() { *this = PilotDisplayRecord{}; }
};

void BuildPilotDisplayRecord(PilotDisplayRecord& record, const vela::mt::Coordinator* unit,
                             const rask::mt::TagDun* squad);
