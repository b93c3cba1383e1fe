// Transfers and resets of runtime data: moving a pilot's or a robot's runtime record from one unit to another,
// rebuilding or resetting records from their master-data definitions, the refresh passes over unit lists, and the
// upgrade refund. Every operation does nothing (or answers false, 0) when a unit, part or record it needs is
// missing. The refresh passes use the records' marks and are not reentrant.
#pragma once
#include <cstdint>

struct PilotObject;
struct RobotObject;
struct RobotGroupRecord;
class CoordinatorListMng;

namespace vela::mt {
class Coordinator;
struct ChangeRecord;
}  // namespace vela::mt

inline constexpr int32_t kCareerCounterMax = 99999;

// Pilot side.
// Experience := min(exp, 49000), the level following it; nothing for null.
void SetPilotExp(PilotObject* pilot, int32_t exp);
// Ailments, locks, spirit flags, second kill counter and the reward count cleared, Will 100, start SP, the values
// refreshed from the definition.
void ResetPilotFully(PilotObject* pilot);
void ResetPilot(vela::mt::Coordinator* unit);
// With flag 0x20 and a group record the pilot's owner-side bits become the unit's owner side.
void ResetPilotWithSide(vela::mt::Coordinator* unit, uint32_t flags);
void GrantLevelsAndKills(vela::mt::Coordinator* unit, int32_t levels, int32_t kills);
// A fresh runtime record from the definition (Will 100, start SP, no skills).
void RebuildPilotRuntime(PilotObject* pilot);
// Nothing when the pilot has joined already; else a fresh record at the level with the kills, joined.
void JoinPilot(vela::mt::Coordinator* unit, int32_t level, int32_t kills);
// Flags: 1 training and skill programs, 2 carried block and counters, 4 keep (no full reset afterwards).
bool MovePilotData(vela::mt::Coordinator* from, vela::mt::Coordinator* to, uint32_t flags, int32_t levels,
                   int32_t careerAdd, int32_t killsAdd);
// The sub pilots of the unit's relation chain take the main pilot's Will and experience.
// The game state's remembered pilot id becomes `to` when it is `from` (never for -1).
void ReplaceRememberedPilotId(int32_t from, int32_t to);
void PropagateChainValues(vela::mt::Coordinator* unit);
// The runtime record's name-record pointer derived anew from its pilot id (one pilot, every slot).
void RelinkPilotRecord(PilotObject* pilot);
void RelinkAllPilotRecords();
void ResetAllPilots(bool keepSecondKills);
// Mode 1 refunds the chips first, mode 2 releases the programs first; every mode then clears them.
void ResetSkillPrograms(PilotObject* pilot, int32_t mode);

// Robot side.
// Flags: 1 part slots move, 2 keep the custom bonus, 4 carried block, 8 keep the target's ability id.
bool MoveRobotData(vela::mt::Coordinator* from, vela::mt::Coordinator* to, uint32_t flags);
// Nothing when not forced and the robot is initialised; else a fresh record at the six levels.
void RebuildRobotRuntime(vela::mt::Coordinator* unit, int32_t weaponLevel, int32_t hpLevel, int32_t enLevel,
                         int32_t sightLevel, int32_t mobilityLevel, int32_t armourLevel, bool force);
// RebuildRobotRuntime with one upgrade level: on all five stat kinds, or with thirdOnly on the third (sight) alone.
void RebuildRobotAtUpgradeLevel(vela::mt::Coordinator* unit, int32_t weaponLevel, int32_t upgradeLevel,
                                bool thirdOnly, bool force);
// Flag 2: ailments, state word, carried block cleared, HP and EN restored; 4: part in-use bytes cleared; 0x20: the
// owner side into the map-side bits.
void ResetRobotState(vela::mt::Coordinator* unit, uint32_t flags);
void ResetAllRobots();
// The money the robot's upgrades cost; unless keep, the levels are then cleared.
int32_t GetUpgradeRefund(RobotObject* robot, bool keep);

// Unit side.
// Needs a group record, robot and pilot data; each pilot and robot is reset once per pass.
bool RefreshPilotAndRobot(vela::mt::Coordinator* unit, uint32_t flags);
// Each pilot and robot of the list refreshed once.
void RefreshUnitDataList(CoordinatorListMng& list);
void RefreshAllUnitsAndPilots(bool keepSecondKills);
// The units of the unit's shape-change group without a group record get one from the template; the count.
int32_t ShareGroupRecordsInShapeChangeGroup(vela::mt::Coordinator* unit, const RobotGroupRecord& templateRecord,
                                            uint32_t flags);
// Unless the request carries a pending value: the BGMs of the unit and its change candidates unlocked, and the
// units sharing its robot marked seen. The pending value is the record's 16-bit field after the kind.
void UnlockUnitData(vela::mt::Coordinator* unit, const vela::mt::ChangeRecord* request = nullptr);
// Bit 23 (hidden) of the lock word of the change candidates' and robot sharers' pilots.
void SetCandidatePilotFlag(vela::mt::Coordinator* unit, bool hidden);
// Whether the refresh passes keep current HP, EN and SP (game-state flag bit 28).
bool IsKeepCurrentMode();
