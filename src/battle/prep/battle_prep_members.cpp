// The participation words of the two sides: per-member flags and values that the member rows of the windows and the
// event battles set, each by member index and by unit. A squad fields one unit, so only member 0 answers.
#include "battle/prep/battle_prep.h"

#include "data/squads/tag_dun.h"
#include "rules/squads/squad_phases.h"

using vela::mt::Coordinator;

namespace {
// Changes one value of a side at a time and brings the preparation state up to date after each
// accepted change. The overloads that take a unit turn it into a member index and then share the
// path of the index versions. Most setters end in SetWord or SetMemberWeapon, which check the
// participant, write, adjust the side's action where needed, call Recompute and return 0; a
// refused request returns -1 and writes nothing. The words and the action exist once per side, so
// the member index decides whether a write is allowed, not where it goes.
constexpr int32_t kWordActionA = 0;  // attacker word 1
constexpr int32_t kWordMarkA = 1;    // attacker word 2
constexpr int32_t kWordValue = 2;    // attacker word 3
constexpr int32_t kWordActionB = 3;  // attacker word 4
constexpr int32_t kWordMarkB = 4;    // attacker word 5
constexpr int32_t kDefenderWordAction = 0;
constexpr int32_t kDefenderWordMark = 1;

int32_t MemberOfUnit(const BattleSide& side, const Coordinator* unit) { return IndexOfUnit(side.tag, unit); }
}  // namespace

// The caller passes a word that belongs to the same side. With joinFlag the side's action follows
// the value: 1 gives kActionAttack, 0 gives kActionNone. Without it only the word changes.
int32_t BattlePrepState::SetWord(BattleSide& side, int32_t member, int32_t* word, int32_t value, bool joinFlag) {
    if (side.tag == nullptr || side.Participant(member) == nullptr) return -1;
    *word = value;
    if (joinFlag) side.action = value != 0 ? kActionAttack : kActionNone;
    // Runs after both the word and the action are written, so the recomputation sees them in
    // agreement.
    Recompute();
    return 0;
}

int32_t BattlePrepState::SetMemberWeapon(BattleSide& side, int32_t member, int32_t slot) {
    if (side.tag == nullptr || side.Participant(member) == nullptr) return -1;
    SetSideWeapon(side, member, slot);
    // The slot is read back from the record instead of using the argument, so the action follows
    // what SetSideWeapon stored, not what was asked for.
    side.action = side.weaponIndex[member] >= 0 ? kActionAttack : kActionNone;
    Recompute();
    return 0;
}

int32_t BattlePrepState::SetAttackerUnitActionA(int32_t member, int32_t on) {
    return SetWord(data_->attacker, member, &data_->attackerWords[kWordActionA], on, true);
}
int32_t BattlePrepState::SetAttackerUnitActionA(const Coordinator* unit, int32_t on) {
    return SetAttackerUnitActionA(MemberOfUnit(data_->attacker, unit), on);
}
int32_t BattlePrepState::SetAttackerUnitMarkA(int32_t member, int32_t on) {
    return SetWord(data_->attacker, member, &data_->attackerWords[kWordMarkA], on, false);
}
int32_t BattlePrepState::SetAttackerUnitMarkA(const Coordinator* unit, int32_t on) {
    return SetAttackerUnitMarkA(MemberOfUnit(data_->attacker, unit), on);
}
// The value is stored as given and leaves the side's action alone.
int32_t BattlePrepState::SetAttackerUnitValue(const Coordinator* unit, int32_t value) {
    return SetWord(data_->attacker, MemberOfUnit(data_->attacker, unit), &data_->attackerWords[kWordValue], value,
                   false);
}
// Words A and B drive the same side action, so the last write decides: A set to 1 and then B set
// to 0 leaves word A at 1 but the action at kActionNone.
int32_t BattlePrepState::SetAttackerUnitActionB(int32_t member, int32_t on) {
    return SetWord(data_->attacker, member, &data_->attackerWords[kWordActionB], on, true);
}
int32_t BattlePrepState::SetAttackerUnitActionB(const Coordinator* unit, int32_t on) {
    return SetAttackerUnitActionB(MemberOfUnit(data_->attacker, unit), on);
}
int32_t BattlePrepState::SetAttackerUnitMarkB(int32_t member, int32_t on) {
    return SetWord(data_->attacker, member, &data_->attackerWords[kWordMarkB], on, false);
}
int32_t BattlePrepState::SetAttackerUnitMarkB(const Coordinator* unit, int32_t on) {
    return SetAttackerUnitMarkB(MemberOfUnit(data_->attacker, unit), on);
}
int32_t BattlePrepState::SetAttackerUnitWeapon(int32_t member, int32_t slot) {
    return SetMemberWeapon(data_->attacker, member, slot);
}
int32_t BattlePrepState::SetAttackerUnitWeapon(const Coordinator* unit, int32_t slot) {
    return SetAttackerUnitWeapon(MemberOfUnit(data_->attacker, unit), slot);
}
// Writes the same weapon entry as SetAttackerUnitWeapon, so a later call to either replaces the
// earlier choice.
int32_t BattlePrepState::SetAttackerUnitWeaponB(int32_t member, int32_t slot) {
    return SetMemberWeapon(data_->attacker, member, slot);
}
int32_t BattlePrepState::SetAttackerUnitWeaponB(const Coordinator* unit, int32_t slot) {
    return SetAttackerUnitWeaponB(MemberOfUnit(data_->attacker, unit), slot);
}

int32_t BattlePrepState::SetAttackerUnitAction(const Coordinator* unit, int32_t action) {
    const int32_t member = MemberOfUnit(data_->attacker, unit);
    // Member 0 is the attacker itself, whose action only the weapon choice sets.
    if (member <= 0) return -1;
    // A request of 0 is stored as kActionNone and other values go in unchanged; the participation
    // words are not touched.
    data_->attacker.action = action == 0 ? kActionNone : action;
    Recompute();
    return 0;
}

// In a formation battle SetDefenderResponseGlobal reads this word too: while it is 0, a new
// response does not pick the support defender again.
int32_t BattlePrepState::SetDefenderUnitAction(int32_t member, int32_t on) {
    return SetWord(data_->defender, member, &data_->defenderWords[kDefenderWordAction], on, true);
}
int32_t BattlePrepState::SetDefenderUnitAction(const Coordinator* unit, int32_t on) {
    return SetDefenderUnitAction(MemberOfUnit(data_->defender, unit), on);
}
int32_t BattlePrepState::SetDefenderUnitMark(int32_t member, int32_t on) {
    return SetWord(data_->defender, member, &data_->defenderWords[kDefenderWordMark], on, false);
}
int32_t BattlePrepState::SetDefenderUnitMark(const Coordinator* unit, int32_t on) {
    return SetDefenderUnitMark(MemberOfUnit(data_->defender, unit), on);
}
// Also overwrites the defender's action, so a response such as Defend or Evade has to be set after
// this call, not before it.
int32_t BattlePrepState::SetDefenderUnitWeapon(int32_t member, int32_t slot) {
    return SetMemberWeapon(data_->defender, member, slot);
}
int32_t BattlePrepState::SetDefenderUnitWeapon(const Coordinator* unit, int32_t slot) {
    return SetDefenderUnitWeapon(MemberOfUnit(data_->defender, unit), slot);
}
