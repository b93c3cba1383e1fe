// Stand-in: the event layer keeps no side id table yet; the table answers -1 unless a test enters a robot id.
#include <array>
#include <cstddef>

#include "map/pieces/event_pieces.h"
#include "map/pieces/event_pieces_standin.h"

namespace {

std::array<int32_t, kSideIdTableSize> g_sideIdTable = [] {
    std::array<int32_t, kSideIdTableSize> table{};
    table.fill(-1);
    return table;
}();

}  // namespace

int32_t GetSideIdTableEntry(int32_t index) {
    return index >= 0 && index < kSideIdTableSize ? g_sideIdTable[static_cast<size_t>(index)] : -1;
}

void standin::SetSideIdTableEntry(int32_t index, int32_t robotId) {
    if (index >= 0 && index < kSideIdTableSize) g_sideIdTable[static_cast<size_t>(index)] = robotId;
}

void standin::ResetSideIdTable() { g_sideIdTable.fill(-1); }
