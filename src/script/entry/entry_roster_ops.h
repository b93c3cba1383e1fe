// Roster operations that the unit entry needs from the data model and the unit rules and that they do not offer
// yet (entry_roster_ops_standin.cpp).
#pragma once
#include <cstdint>

#include "script/entry/unit_entry_model.h"

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// The version-up marks of the robot and pilot records.
void SetEntryVersionUpMark(bool robot, int32_t id, bool on);
bool IsEntryVersionUpMarkSet(bool robot, int32_t id);
void ResolveEntryFormVariant(int32_t& robotId, int32_t& secondRobotId);
void RefreshVersionUpWeapons();
bool IsFixedEntryPilotRobotPair(int32_t robotId, int32_t pilotId);
void RecordEntryRobotChange(int32_t fromId, int32_t toId);
void RecordEntryPilotChange(int32_t fromId, int32_t toId);
bool IsLinkedEntryRobotId(int32_t robotId);
void CollectLinkedRobotUnits(vela::mt::Coordinator* unit, EntryUnitList& out);
bool IsLinkPairExcluded(vela::mt::Coordinator* unit, vela::mt::Coordinator* other);
void UpdateCombinationState(vela::mt::Coordinator* unit);
void ClearEntryRecordMarks(uint32_t flags);
void MarkLinkedUnitsHandled(vela::mt::Coordinator* unit);
bool UpdateAddedUnitLayers(const EntryUnitList& added, bool animate);
void ApplySpecialEntryPairing();
bool ResetPilotTraining(int32_t pilotId);
// Whether the unit's robot definition has its sub-unit byte set.
bool HasRobotSubUnitByte(vela::mt::Coordinator* unit);
void SetTagEntryMark(rask::mt::TagDun* tag, uint8_t mark);
