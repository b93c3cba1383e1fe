// Putting parts into a unit's part slots and taking them out, the stock kept in step: a part put in claims a copy
// of its kind (a normal copy first, else a bonus copy, which sets the slot's bonus flag); a part taken out gives
// the copy back to the pool its bonus flag names. Every change restores the unit (recomputed, HP, EN and
// ammunition full) and passes its slots on to the linked units.
#pragma once
#include <cstdint>

#include "data/coordinator.h"

// Puts kind (1..86) into a usable slot (0 <= slot < GetUnitPartSlotCount): a part already there goes back to its
// pool first; when no copy of the kind can be claimed the slot stays empty. Nothing for another slot or a unit
// without robot data. Callers check the free counts first.
void EquipPartInSlot(vela::mt::Coordinator* unit, int32_t slot, int32_t kind);
// Takes the part out of slot 0..3 (also a slot beyond the slot count); an empty slot is left alone.
void RemovePartFromSlot(vela::mt::Coordinator* unit, int32_t slot);
// Takes out the first slot, from slot 0, holding kind with the bonus flag clear; nothing when there is none.
void RemoveNormalPartOfKind(vela::mt::Coordinator* unit, int32_t kind);
// Takes out the slot FindPartSlot (kind, pool, fromLast) finds; whether one matched.
bool RemovePartOfKind(vela::mt::Coordinator* unit, int32_t kind, int32_t pool, bool fromLast);
// Takes out every part of the usable slots, restoring the unit once when any was taken out.
void RemoveAllParts(vela::mt::Coordinator* unit);
