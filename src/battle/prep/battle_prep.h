// The battle preparation state: everything decided before one attack is calculated (attacker with weapon and
// battle kind, defender with its response, support attackers and defenders, combination partners, map-weapon
// targets and the event battle's words). Every change goes through a setter that recomputes the kind, the flags,
// the combination partners and the forecast hit values at once. Two states exist for the whole run: the live one
// (windows, map, computer attacks, event battles) and the simulation one (the unit rules' support-defence trials).
#pragma once
#include <array>
#include <cstdint>

#include "rules/providers/battle_side.h"
#include "rules/weapons/weapon_usability.h"

namespace rask::mt {
class TagDun;
}
namespace vela::mt {
class Coordinator;
}

// Reset masks.
inline constexpr uint32_t kBattlePrepAttackerPart = 1;
inline constexpr uint32_t kBattlePrepDefenderPart = 2;
inline constexpr uint32_t kBattlePrepMapTargetPart = 4;
inline constexpr uint32_t kBattlePrepEventPart = 8;
inline constexpr uint32_t kBattlePrepAllButEvent = 247;
inline constexpr uint32_t kBattlePrepAllParts = 0xFFFFFFFFu;

// Battle kinds (the kind word's low byte) and the flags above it.
inline constexpr uint32_t kBattleKindNormal = 0;
inline constexpr uint32_t kBattleKindFormation = 1;
inline constexpr uint32_t kBattleKindSpecial = 2;
inline constexpr uint32_t kBattleKindMapWeapon = 3;
inline constexpr uint32_t kBattleKindUnset = 4;
inline constexpr uint32_t kBattleFlagSupportOther = 0x400;
inline constexpr uint32_t kBattleFlagSupportOwn = 0x800;
inline constexpr uint32_t kBattleFlagComboWeapon = 0x1000;

inline constexpr int32_t kBattleSupportSlots = 5;
inline constexpr int32_t kMapWeaponTargetMax = 243;
inline constexpr int32_t kAttackerWordCount = 5;
inline constexpr int32_t kDefenderWordCount = 3;

// The combination partners of one side: up to two records of role 6 and the member index whose weapon each uses.
struct ComboPartnerPair {
    BattleSide records[2];
    int32_t count = 0;
    int32_t memberIndex[2] = {-1, -1};
};

struct MapWeaponTarget {
    rask::mt::TagDun* tag = nullptr;
    int32_t forecastHit = kForecastNone;
    int32_t forecastRawHit = kForecastNone;
};

// One data block of the state, field by field.
struct BattlePrepData {
    uint32_t kindWord = kBattleKindUnset;
    int32_t valueA = 0;  // handed on to the rules' support-attacker listing
    int32_t valueB = 0;  // non-zero selects a Special battle
    int32_t formationFlag = 0;
    BattleSide attacker;
    int32_t targetMember = -1;
    int32_t attackerWords[kAttackerWordCount] = {};
    BattleSide supportAttackers[kBattleSupportSlots];
    int32_t supportAttackerSlots = 0;
    int32_t supportAttackerCount = 0;
    int32_t selectedSupportAttacker = -1;
    ComboPartnerPair attackerCombo;
    int32_t attackerCounters[2] = {};
    BattleSide defender;
    int32_t defenderWords[kDefenderWordCount] = {};
    BattleSide supportDefenders[kBattleSupportSlots];
    int32_t supportDefenderMembers[kBattleSupportSlots] = {};
    int32_t supportDefenderSlots = 0;
    int32_t supportDefenderCount = 0;
    int32_t selectedSupportDefender = -1;
    ComboPartnerPair defenderCombo;
    int32_t defenderCounters[2] = {};
    int32_t mapTargetCount = 0;
    MapWeaponTarget mapTargets[kMapWeaponTargetMax];
    int32_t mapCounters[2] = {};
    int32_t eventBattle = 0;  // 1 while an event battle fixed this state
    int16_t eventWord1 = -1;  // the event battle's scenario group
    int16_t eventWord2 = -1;  // the event battle's scene number
};

// The kind byte of a kind word.
inline uint32_t BattleKindOf(uint32_t kindWord) { return kindWord & 0xFFu; }

// Clears a side record: no squad, unit or weapon, slot -1, action 3, forecasts not computed; the role is given.
void ClearSideRecord(BattleSide& side, int32_t role);

// The handle: every setter acts on the data block it points to. Setters that return an int answer 0, or -1 for a
// refused request that changed nothing; every successful one but Reset and the slot counts ends with Recompute.
class BattlePrepState {
public:
    explicit BattlePrepState(BattlePrepData* data) : data_(data) {}

    BattlePrepData& Data() { return *data_; }
    const BattlePrepData& Data() const { return *data_; }

    // Clears the parts named by the mask bits (1 attacker, 2 defender, 4 map-weapon targets, 8 event words); the
    // last two result counters always.
    void Reset(uint32_t parts);
    // Reset with 247, then the attacker record from the squad (action 0) and the two values.
    int32_t SetAttacker(rask::mt::TagDun* attacker, int32_t valueA, int32_t valueB);
    // SetAttacker again with the attacker's squad and values (defender, supports and targets are cleared), then the
    // attacker's weapon slot (negative: none).
    int32_t SelectWeapon(int32_t slot);
    // Reset with 2, then the defender record from the squad; its action stays 3 until a response is set.
    int32_t SetDefender(rask::mt::TagDun* defender);
    // Refused without defender squad, without a unit at the member, or for action 0 with a negative slot.
    int32_t SetDefenderResponse(int32_t member, int32_t action, int32_t slot);
    int32_t SetDefenderResponseOf(const vela::mt::Coordinator* unit, int32_t action, int32_t slot);
    int32_t SetSelectedIndex(int32_t member);
    int32_t SelectTargetUnit(const vela::mt::Coordinator* unit);
    int32_t SetOptionFlag(int32_t flag);

    // Support attackers.
    void SetAttackerSupportSlotCount(int32_t n);
    int32_t AddSupportAttacker(rask::mt::TagDun* squad, int32_t slot);
    int32_t SelectAttackerSupport(const rask::mt::TagDun* squad);
    int32_t SelectSupportWeapon(const rask::mt::TagDun* squad, int32_t slot);
    // Support defenders.
    void SetDefenderSupportSlotCount(int32_t n);
    int32_t AddSupportDefender(rask::mt::TagDun* squad, int32_t memberValue);
    int32_t SelectDefenderSupport(int32_t index);

    // Rebuilds the map-weapon target list (no recompute).
    void BuildMapWeaponTargets();
    // Recomputes twice, then clears the six result counters.
    void ClearForecast();
    // The event battle's flag and its two words.
    void SetEventBattle(int16_t scenarioGroup, int16_t sceneNumber);

    // Participation words of the attacker side, by member index and by unit (-1 without squad or without a unit at
    // that member).
    int32_t SetAttackerUnitActionA(int32_t member, int32_t on);  // word 1, a join flag (action 0 or 3)
    int32_t SetAttackerUnitActionA(const vela::mt::Coordinator* unit, int32_t on);
    int32_t SetAttackerUnitMarkA(int32_t member, int32_t on);  // word 2
    int32_t SetAttackerUnitMarkA(const vela::mt::Coordinator* unit, int32_t on);
    int32_t SetAttackerUnitValue(const vela::mt::Coordinator* unit, int32_t value);  // word 3
    int32_t SetAttackerUnitActionB(int32_t member, int32_t on);  // word 4, the join flag of Special battles
    int32_t SetAttackerUnitActionB(const vela::mt::Coordinator* unit, int32_t on);
    int32_t SetAttackerUnitMarkB(int32_t member, int32_t on);  // word 5
    int32_t SetAttackerUnitMarkB(const vela::mt::Coordinator* unit, int32_t on);
    // A slot: that weapon and action 0; negative: no weapon and action 3. The twin form behaves the same.
    int32_t SetAttackerUnitWeapon(int32_t member, int32_t slot);
    int32_t SetAttackerUnitWeapon(const vela::mt::Coordinator* unit, int32_t slot);
    int32_t SetAttackerUnitWeaponB(int32_t member, int32_t slot);
    int32_t SetAttackerUnitWeaponB(const vela::mt::Coordinator* unit, int32_t slot);
    // The member's action as given (3 for 0); refused for member 0.
    int32_t SetAttackerUnitAction(const vela::mt::Coordinator* unit, int32_t action);
    int32_t SetDefenderUnitAction(int32_t member, int32_t on);  // defender word 1, a join flag
    int32_t SetDefenderUnitAction(const vela::mt::Coordinator* unit, int32_t on);
    int32_t SetDefenderUnitMark(int32_t member, int32_t on);  // defender word 2
    int32_t SetDefenderUnitMark(const vela::mt::Coordinator* unit, int32_t on);
    int32_t SetDefenderUnitWeapon(int32_t member, int32_t slot);
    int32_t SetDefenderUnitWeapon(const vela::mt::Coordinator* unit, int32_t slot);

    // The kind, flags, combination partners and forecasts from the records.
    void Recompute();
    // The rules' support attackers for the attack, added and the one they pick selected.
    void AutoBuildSupportAttackers();
    // The response of the defender from the remembered response (see RememberedResponse).
    void AutoChooseDefenderResponse();
    // The rules' support defenders, tried out on the simulation state; the best selected for a computer-controlled
    // defender or with the automatic support-defence option.
    void AutoSelectSupportDefender();

    // Queries.
    uint32_t Kind() const { return BattleKindOf(data_->kindWord); }
    // Forecast hit of the attacker against the squad's first unit; -1 without attacker, weapon or kind.
    int32_t ForecastHitAgainst(rask::mt::TagDun* squad) const;
    // Forecast damage of one participant against another (0 when a participant or the weapon is missing).
    int32_t ForecastDamage(int32_t side, int32_t member, int32_t kind, int32_t otherSide, int32_t otherMember,
                           int32_t defending) const;
    // True for the defender's unit and the unit of each support defender in use.
    bool IsDefenderOrSupport(const vela::mt::Coordinator* unit) const;
    // Whether the unit takes part in the battle being prepared: the attacker's unit, or IsDefenderOrSupport.
    bool TakesPart(const vela::mt::Coordinator* unit) const;
    // Display side 0 or 1: attacker and defender records in battle order (swapped when the pair is).
    const BattleSide* GetDisplaySide(int32_t side) const;
    // side: 0 the attacker record, 1 the defender record.
    bool CanMemberAct(int32_t side, int32_t member) const;
    int32_t GetMemberStatus(int32_t side, int32_t member, int32_t& code) const;
    int32_t GetComboStatus(int32_t side, int32_t member) const;

    // The side record of a side number (0 attacker, 1 defender); null otherwise.
    BattleSide* SideRecord(int32_t side);
    const BattleSide* SideRecord(int32_t side) const;

private:
    int32_t SetWord(BattleSide& side, int32_t member, int32_t* word, int32_t value, bool joinFlag);
    int32_t SetMemberWeapon(BattleSide& side, int32_t member, int32_t slot);
    void CollectComboPartners(const BattleSide& side, int32_t member, ComboPartnerPair& pair);
    void ComputeForecasts();

    BattlePrepData* data_;
};

// Fills a side record from the squad: its first unit and that unit's robot and pilot (role and weapon untouched).
void FillSideRecord(BattleSide& side, rask::mt::TagDun* squad);
// The weapon slot of a member of a side record: slot, weapon record and companion entry (none for a negative slot
// or a slot outside the table).
void SetSideWeapon(BattleSide& side, int32_t member, int32_t slot);

// Whether the attacker's weapon is of kind 2 and both squads are on the same side (no response, no supports).
bool IsSameSideKind2Attack(const BattlePrepData& d);

// The live and the simulation states (both reset with everything at their creation) and the current one, on which
// the window operations act.
BattlePrepState& GetBattlePrepState();
BattlePrepState& GetSimulationBattlePrepState();
BattlePrepState& GetCurrentBattlePrepState();
void SelectCurrentBattlePrepState(BattlePrepState& state);

// What the window operations remember of the defender's response: the slot chosen when the defender was set, the
// remembered slot that later counter responses update (both -1 for none) and an action (3 for none).
struct RememberedResponse {
    int32_t initialSlot = -1;
    int32_t slot = -1;
    int32_t action = kActionNone;
};
// The window operations' candidate lists, kept beside the states for the current one.
struct SupportDefenderCandidates {
    std::array<SupportDefenderEntry, kSupportDefenders> entries{};
    std::array<SupportDefenderOutcome, kSupportDefenders> outcomes{};
    int32_t count = 0;
    int32_t chosen = -1;
};
struct BattlePrepWindowState {
    std::array<FollowUpRecord, kFollowUpRecords> supportAttackers{};
    int32_t supportAttackerCount = 0;
    SupportDefenderCandidates supportDefenders;
    RememberedResponse remembered;
};
BattlePrepWindowState& GetBattlePrepWindowState();

// Window operations: they act on the current state (0, or -1 for a refused request).
int32_t SetAttackerGlobal(rask::mt::TagDun* squad, int32_t valueA, int32_t valueB);
// SelectWeapon, then formation flag 0 and target member 0.
int32_t SelectWeaponGlobal(int32_t slot);
// Refused without attacker squad, unit or weapon slot; sets the defender with a fresh response, support attackers
// and remembered response, then the automatic choices.
int32_t SetDefenderGlobal(rask::mt::TagDun* squad);
int32_t SetDefenderByMember(int32_t member);
// The defender's response for its unit at member 0: an attack without slot takes the remembered slot, and without
// one becomes defend; then the support defenders again (in Formation battles only for a joined, armed member).
int32_t SetDefenderResponseGlobal(const vela::mt::Coordinator* unit, int32_t action, int32_t slot);
int32_t SelectTargetMemberGlobal(int32_t member);
// Refused without support slots, for an index not below the slot count, or without a target member.
int32_t SelectSupportAttackerGlobal(int32_t index);
int32_t SelectSupportWeaponGlobal(int32_t index, int32_t slot);
int32_t SelectSupportDefenderGlobal(int32_t index);
int32_t SetFormationGlobal(int32_t flag);
// The member rows of the windows. The rules recommend no member weapon, so a join clears the member's weapon and
// words 1 to 3, and a defender member's response falls back to SetDefenderResponseGlobal without slot.
int32_t JoinAttackerMember(int32_t member, int32_t on);
int32_t SetAttackerMemberAction(int32_t member, int32_t action);
int32_t SetAttackerMemberWeapon(int32_t member, int32_t slot);
int32_t SetDefenderMemberResponse(int32_t member, int32_t action);
// After spirit commands: the support attackers rebuilt, the selected one kept with its weapon.
void ReapplySupportAfterSpirits();
// The defender's response, then the support defenders.
void RunAutomaticChoices();

// Getters of the current state.
struct SupportAttackerView {
    rask::mt::TagDun* squad = nullptr;
    vela::mt::Coordinator* unit = nullptr;
    int32_t slot = -1;
    const WeaponRecord* weapon = nullptr;
    int32_t forecastHit = kForecastNone;
};
SupportAttackerView GetSupportAttacker(int32_t index);
// 0 another squad, 1 the attacker's own squad, 2 none.
int32_t GetSupportAttackerOrigin(int32_t index);
int32_t GetSupportAttackerSlotCount();
int32_t GetSelectedSupportAttacker();
// The rules' candidate record; null without support slots.
const FollowUpRecord* GetSupportAttackerCandidate(int32_t index);
struct SupportDefenderCandidateView {
    rask::mt::TagDun* squad = nullptr;
    int32_t memberValue = -1;
    int32_t outcome = 0;
};
SupportDefenderCandidateView GetSupportDefenderCandidate(int32_t index);
int32_t GetSupportDefenderCandidateCount();
int32_t GetSelectedSupportDefender();
// The first candidate with outcome 0, else 1, else 2; -1 for none.
int32_t GetBestSupportDefenderCandidate();
// The target member index, -1 when negative.
int32_t GetTargetMember();
// The weapon slot of a member of side 0 (attacker) or 1 (defender); -1 for none.
int32_t GetMemberWeaponSlot(int32_t side, int32_t member);
// Whether a squad fields more than one unit in battle: never.
inline int32_t HasMoreThanOneBattleUnit() { return 0; }
