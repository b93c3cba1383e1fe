// What the tactical situation window reads of the unit rules beside the collectors of rules/roster/unit_lists.h: the
// unit and squad tests it counts, and the two counter tables whose positive differences it shows.
#pragma once
#include <array>
#include <cstdint>

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// The second unit test the situation counts units on the map by (the first is IsSelectablePlayerUnit).
bool IsSituationCountedUnit(vela::mt::Coordinator* unit);
// The two squad tests the situation counts squads by.
bool IsSituationTagA(rask::mt::TagDun* tag);
bool IsSituationTagB(rask::mt::TagDun* tag);

// A row of a counter table: a count (-1: an empty row) and data the situation does not read.
struct TacSituationCounterRow {
    int8_t count = -1;
    uint8_t rest[23] = {};
};
static_assert(sizeof(TacSituationCounterRow) == 24);
inline constexpr int kTacSituationCounterRows = 87;
using TacSituationCounterTable = std::array<TacSituationCounterRow, kTacSituationCounterRows>;
// Table 0 or 1 (anything else reads as 1).
const TacSituationCounterTable& TacSituationCounterTables(int which);
