// Test controls of the squad-joining stand-in.
#pragma once
#include "data/squads/squad_join.h"

#include <cstdint>
#include <span>

namespace standin {

// The squads ListJoinCandidates lists (none after Clear, the default), the join mode of every pair (0), the robots'
// capability (none), the cells around a squad (none) and the cell ChooseJoinCell takes (the first listed).
void SetJoinCandidates(std::span<rask::mt::TagDun* const> squads);
void SetJoinMode(int32_t mode);
void SetPartnerCapable(bool capable);
void SetJoinCells(std::span<const rask::mt::JoinCell> cells);
void ClearSquadJoin();

}  // namespace standin
