// Target candidates: the squads standing on marked cells that a weapon or a unit command may be aimed at. Each list
// clears the candidate marks (state-flag bit 0x20) of every squad in play first and marks every squad it lists.
#pragma once
#include <cstdint>
#include <span>

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "rules/ranges/range_cells.h"
#include "data/unit_rules.h"

namespace rask::mt {
class TagDun;
}

inline constexpr uint32_t kTargetCandidateMark = 0x20;
inline constexpr int32_t kAdjacentTargetCapacity = 4;

void ClearTargetMarks();
// Hostile searchable squads in marked reach of an ordinary weapon; the count.
int32_t ListWeaponTargets(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot,
                          std::span<rask::mt::TagDun*> out, bool highlight);
// The same for a map weapon's area (every searchable squad when the weapon hits everyone).
int32_t ListMapWeaponTargets(rask::mt::TagDun* tag, vela::mt::Coordinator* unit, int32_t slot,
                             const MapWeaponPoint* point, std::span<rask::mt::TagDun*> out, bool highlight);
// Squads next to the carrier that may board it; at most 4.
int32_t ListCollectableSquads(rask::mt::TagDun* carrier, std::span<rask::mt::TagDun*> out, bool highlight);
// The same, appended to a squad list (not cleared); the count appended.
int32_t AppendCollectableSquads(rask::mt::TagDun* carrier, TagListMng& list, bool highlight);
// The squads of the squad's persuasion list on its four neighbour cells; at most 4.
int32_t ListPersuasionTargets(rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out, bool highlight);
int32_t AppendPersuasionTargets(rask::mt::TagDun* tag, TagListMng& list, bool highlight);
// The squads a tactics area centred on the cell would take: the rule is empty and adds nothing (0).
int32_t AppendTacticsAreaTargets(rask::mt::TagDun* tag, int32_t x, int32_t y, TagListMng& list);
// Friendly squads in supply range that lack EN or ammunition (flag 1), or in repair range that lack HP (flag 0).
int32_t ListSupplyTargets(rask::mt::TagDun* tag, int32_t flag, std::span<rask::mt::TagDun*> out, bool highlight);
int32_t ListRepairTargets(rask::mt::TagDun* tag, int32_t flag, std::span<rask::mt::TagDun*> out, bool highlight);
