// Stand-in: the event layer keeps no enemy pieces nor side id table yet; the pieces are kept here for whoever places
// them (sixteen), and the table answers -1 unless a test enters a robot id.
#include <array>

#include "map/pieces/event_pieces.h"
#include "map/pieces/event_pieces_standin.h"

namespace {

std::array<EnemyPiece, 16> g_enemyPieces{};
std::array<int32_t, kSideIdTableSize> g_sideIdTable = [] {
    std::array<int32_t, kSideIdTableSize> table{};
    table.fill(-1);
    return table;
}();

}  // namespace

std::span<EnemyPiece> GetEnemyPieces() { return g_enemyPieces; }

int32_t GetSideIdTableEntry(int32_t index) {
    return index >= 0 && index < kSideIdTableSize ? g_sideIdTable[static_cast<size_t>(index)] : -1;
}

void standin::SetSideIdTableEntry(int32_t index, int32_t robotId) {
    if (index >= 0 && index < kSideIdTableSize) g_sideIdTable[static_cast<size_t>(index)] = robotId;
}

void standin::ResetEventPieces() {
    g_enemyPieces.fill(EnemyPiece{});
    g_sideIdTable.fill(-1);
}
