// What the battle-event checks ask of the current fight. The queries read, and never change, the battle layer's
// preparation state (who fights with what) and result record (each exchange's actor, targets, damage and outcome);
// the destroyed unit of the BomBefore check is the one the map-phase sequence records before it arms that check.
#pragma once
#include <cstdint>
#include <span>

struct BattlePrepData;
struct BattleResultRecord;
struct ScriptKey;
namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// The battle the queries read: the live preparation state and result record unless a caller selected others.
struct BattleEventSource {
    const BattlePrepData* prep = nullptr;
    const BattleResultRecord* result = nullptr;
};
BattleEventSource CurrentBattleEventSource();
// Selects the records the queries read; two nulls return to the live ones.
void SelectBattleEventSource(const BattlePrepData* prep, const BattleResultRecord* result);

// Participant flag bits of CollectBattleTags.
inline constexpr uint32_t kJoinAttacker = 1;
inline constexpr uint32_t kJoinDefender = 2;  // in a map-weapon battle every target squad
inline constexpr uint32_t kJoinSupportAttacker = 4;
inline constexpr uint32_t kJoinSupportDefender = 8;
inline constexpr uint32_t kJoinNoMapTargets = 16;  // with kJoinDefender: no map-weapon target squad
inline constexpr uint32_t kJoinAll = 15;
inline constexpr uint32_t kJoinMainPair = 19;  // attacker and defender, no map-weapon targets
inline constexpr int32_t kBattleTagCapacity = 248;

// Appends the participant squads the flags name (attacker, defender or map-weapon targets, the selected support
// attacker from another squad, the selected support defender from another squad) to `out`; how many.
int32_t CollectBattleTags(const BattleEventSource& source, uint32_t flags, std::span<rask::mt::TagDun*> out);
bool IsMapWeaponBattle(const BattleEventSource& source);
// The result record's max-break mark; false without a result record.
bool IsMaxBreakBattle(const BattleEventSource& source);
// The squad on the other side of the participant: the defender (the first map-weapon target) for the attacker or its
// support, the attacker for everyone else; null when the squad does not take part.
rask::mt::TagDun* GetBattleOpponentTag(const BattleEventSource& source, const rask::mt::TagDun* tag);

// True when both ids are -1; otherwise whether a participant squad (flags 19 with slot0Only, else 15) holds a unit
// with the pilot id and robot id (-1 matches any), looking at slot 0 only when asked.
bool IsBattleJoinId(const BattleEventSource& source, int32_t pilotId, int32_t robotId, bool slot0Only);
// The acting unit of the first exchange that shot the unit down; with credit, outside map-weapon battles, the first
// combination partner of that action instead. Null when nobody shot it down.
vela::mt::Coordinator* FindShotDownBy(const BattleEventSource& source, const vela::mt::Coordinator* destroyed,
                                      bool credit);
// The squad of that action's actor; null when nobody shot it down.
rask::mt::TagDun* FindShotDownSquad(const BattleEventSource& source, const vela::mt::Coordinator* destroyed);
bool WasUnitShotDownInBattle(const BattleEventSource& source, const vela::mt::Coordinator* unit);
// Whether the unit is a target of the battle with one of the outcome bits.
bool HasTargetOutcome(const BattleEventSource& source, const vela::mt::Coordinator* unit, uint16_t bits);
// Whether the current battle's results mark the unit for take-over by a linked unit (outcome bit 2) or to survive
// (outcome bit 4); false without results.
bool HasBattleTakeOverFlag(const vela::mt::Coordinator* unit);
bool HasBattleSurviveFlag(const vela::mt::Coordinator* unit);

// Before the fight: whether a unit the key selects fights with the weapon slot (-1 any) as the attacker (flag 1),
// the defender (2), an entry of the support-attacker slots (4) or the selected support attacker (8).
bool UsesWeaponBeforeBattle(const BattleEventSource& source, const ScriptKey& key, int32_t weaponSlot, uint32_t flags);
// After it: whether a unit the key selects, of the attacker, defender or support-attacker squads, acted without
// being stopped, in a role the flags allow (1 the attacker, 8 the support attackers, 2 the defender), with the
// weapon slot (-1 any).
bool UsedWeaponInBattle(const BattleEventSource& source, const ScriptKey& key, int32_t weaponSlot, uint32_t flags);
// The damage units of key A dealt to units of key B with clean hits; -1 when none landed.
int32_t TotalHitDamage(const BattleEventSource& source, const ScriptKey& keyA, const ScriptKey& keyB);
// The first participant squad (flags 15) the key keeps; null when none.
rask::mt::TagDun* FindBattleTagByKey(const BattleEventSource& source, const ScriptKey& key);
// 10 when four opponents surround the squad, 5 for two or three, 0 otherwise or when its leading unit's parts
// cancel the surround; -1 without a squad.
int32_t GetBattlePlacementValue(const BattleEventSource& source, rask::mt::TagDun* tag);

// The BomBefore check's destroyed unit and its squad (both null after a reset).
void SetBomBeforeUnits(rask::mt::TagDun* squad, vela::mt::Coordinator* unit);
vela::mt::Coordinator* GetBomBeforeUnit();
rask::mt::TagDun* GetBomBeforeSquad();
// Whether every unit of the squad was shot down in the battle (false for an empty or missing squad).
bool IsSquadDefeatedInBattle(const BattleEventSource& source, const rask::mt::TagDun* squad);
