// The action records of the last calculation, the form in which the simplified battle display shows it: one record a
// side of each exchange, and the summary of the shown pair.
#include <algorithm>

#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep.h"
#include "battle/display/easy_battle_state.h"
#include "data/squads/tag_dun.h"
#include "map/geometry/squad_marks.h"
#include "rules/weapons/weapon_values.h"

namespace {

using rask::mt::TagDun;

constexpr int32_t kRecordKind2Weapon = 5;
constexpr int32_t kRecordActor = 8;
constexpr int32_t kRecordTarget = 9;
// Shares the number 999 with kSpecialNoAttack, but this one is written to actor blocks and the
// other to target blocks.
constexpr int16_t kSpecialCannotAct = 999;
constexpr int16_t kSpecialMainAttack = 7;
constexpr int16_t kSpecialKind2Weapon = 5;
constexpr int16_t kSpecialPlain = 100;
constexpr int16_t kSpecialNoAttack = 999;
constexpr int16_t kSpecialDamage = 777;
constexpr int16_t kSpecialNoDamage = 888;
// The barrier bits, the guard bits and 0x40, which has no defence kind of its own in
// FillTargetBlock.
constexpr uint32_t kReducedBits = 0x10 | 0x20 | 0x40 | 0x80 | 0x100;
constexpr uint32_t kBarrierBits = 0x10 | 0x20;
constexpr uint32_t kGuardBits = 0x80 | 0x100;
// The display code of ailment kinds 0..9.
constexpr int32_t kAilmentDisplayCodes[10] = {0, 4, 6, 3, 8, 1, 5, 7, 2, 3};
constexpr uint8_t kLeftSideFrom = 4;  // a map-weapon target of side byte 4 and above is shown on the left

bool IsDefenderSideRole(int32_t role) {
    return role == kRoleDefender || role == kRoleSupportDefenderOwn || role == kRoleSupportDefenderOther;
}

// The header of a record and its first participant block as cleared for the display.
BattleActionRecord BlankRecord(TagDun* squad) {
    // Block 0 starts with the squad's own unit. When the acting member is 1, the caller fills
    // block 1 and this unit stays in block 0.
    BattleActionRecord record;
    record.squad = squad;
    record.participantCount = squad != nullptr && squad->Unit() != nullptr ? 1 : 0;
    record.participants[0].unit = squad != nullptr ? squad->Unit() : nullptr;
    return record;
}

ActionParticipant& BlockAt(BattleActionRecord& record, int32_t member) {
    // Any member number other than 1, negative ones included, falls to the first block.
    return record.participants[member == 1 ? 1 : 0];
}

}  // namespace

namespace {

// Turns one result word and one target into the display codes of a block. The caller sets the
// block's unit; the exchange index is used to ask for the robot's earlier damage and EN use.
void FillTargetBlock(const BattleCalc& calc, ActionParticipant& block, const BattleTarget& t, uint32_t word,
                     int32_t exchange, bool mapWeapon) {
    // A negative member is raised to 0 first, since -1 would become 255 in the byte.
    block.member = mapWeapon ? 0 : static_cast<uint8_t>(std::max<int16_t>(t.member, 0));
    // The first match wins, so the order is the ranking: a hit weakened by a barrier carries both
    // bits and is shown as 9, not 6.
    if ((word & kResultMissed) != 0) {
        block.resultKind = 7;
    } else if ((word & (kDamageBitDefensiveSkill | kDamageBitNegated)) != 0) {
        block.resultKind = 10;
    } else if ((word & kReducedBits) != 0) {
        block.resultKind = 9;
    } else if ((word & kResultHit) != 0) {
        block.resultKind = 6;
    } else {
        block.resultKind = 13;
    }
    // Neither hit nor missed means that no attack was resolved against this target.
    if ((word & (kResultHit | kResultMissed)) == 0) {
        block.specialKind = kSpecialNoAttack;
    } else {
        block.specialKind = t.damage != 0 ? kSpecialDamage : kSpecialNoDamage;
    }
    block.value = (t.outcome & kOutcomeWithdrawn) != 0 ? t.damageBeforeWithdrawal : t.damage;
    block.enChange = TargetEnLost(t);
    block.hpLostBefore = calc.GetDamageBefore(t.robot, exchange);
    block.enUsedBefore = calc.GetEnUsedBefore(t.robot, exchange);
    block.critical = (word & kDamageBitCritical) != 0 ? 1 : 0;
    const bool barrier = (word & kBarrierBits) != 0;
    const bool guard = (word & kGuardBits) != 0;
    // Negation outranks a defensive skill, and both outrank barrier and guard. A word with 0x10
    // and 0x80 alone gives 5, for barrier and guard together.
    if ((word & kDamageBitNegated) != 0) {
        block.defenceKind = 1;
    } else if ((word & kDamageBitDefensiveSkill) != 0) {
        block.defenceKind = 2;
    } else if (barrier && guard) {
        block.defenceKind = 5;
    } else if (barrier) {
        block.defenceKind = 3;
    } else if (guard) {
        block.defenceKind = 4;
    } else {
        block.defenceKind = 0;
    }
    block.gainKind = 0;
    // Kind 4 is shown as 8; a kind outside 0..9 is shown as 0.
    block.ailmentKind = t.ailment >= 0 && t.ailment <= 9 ? kAilmentDisplayCodes[t.ailment] : 0;
    block.outcomeSet = t.outcome != 0 ? 1 : 0;
    // Other outcomes raise outcomeSet only; the flags themselves are passed on just for a
    // withdrawal.
    if ((t.outcome & kOutcomeWithdrawn) != 0) block.outcomeFlags = static_cast<int16_t>(t.outcome);
}

}  // namespace

void BattleCalc::WriteSummary(TagDun* right, TagDun* left, int32_t count, bool withUnits) const {
    EasyBattleState* display = GetEasyBattleState();
    if (display == nullptr) return;
    BattleDisplaySummary& s = display->summary;
    // Starts from a cleared summary so that no squad or unit of the previous battle stays in a
    // slot that is not filled this time.
    s = BattleDisplaySummary{};
    s.rightSquad = right;
    s.leftSquad = left;
    s.recordCount = count;
    // The map-weapon caller stops here, leaving the swap, first-strike and unit fields at their
    // defaults.
    if (!withUnits) return;
    const BattlePrepData& d = prep_->Data();
    s.swapped = sideSwap_;
    s.defenderFirst = result_->defenderFirst;
    for (int32_t i = 0; i < 2; ++i) {
        // Index 0 goes with the right squad and 1 with the left, so the attacker's units are at 0
        // unless the pair is swapped.
        const bool attackerSide = (i == 0) == (sideSwap_ == 0);
        // Slot 0 takes the chosen support attacker, slot 1 the chosen support defender and slot 2
        // the first combo partner. The last two slots stay empty here.
        vela::mt::Coordinator* (&slots)[5] = s.units[i];
        if (attackerSide) {
            if (d.selectedSupportAttacker >= 0 && d.selectedSupportAttacker < kBattleSupportSlots) {
                slots[0] = d.supportAttackers[d.selectedSupportAttacker].Participant(0);
            }
            if (d.attackerCombo.count > 0) slots[2] = d.attackerCombo.records[0].Participant(d.attackerCombo.memberIndex[0]);
        } else {
            if (d.selectedSupportDefender >= 0 && d.selectedSupportDefender < kBattleSupportSlots) {
                slots[1] = d.supportDefenders[d.selectedSupportDefender].Participant(
                    d.supportDefenderMembers[d.selectedSupportDefender]);
            }
            if (d.defenderCombo.count > 0) slots[2] = d.defenderCombo.records[0].Participant(d.defenderCombo.memberIndex[0]);
        }
    }
}

// Writes an actor record for each complete exchange, followed by a record for each of its targets,
// and returns how many were written. sideSwap_ is set first because both screenSide and
// WriteSummary read it.
int32_t BattleCalc::BuildActionRecords(std::span<BattleActionRecord> table) {
    const BattlePrepData& d = prep_->Data();
    const BattleResultRecord& r = *result_;
    sideSwap_ = OrderBattlePair(d.attacker.tag, d.defender.tag).swapped != 0 ? 1 : 0;
    const bool special = BattleKindOf(d.kindWord) == kBattleKindSpecial;
    const size_t capacity = std::min(table.size(), static_cast<size_t>(kBattleActionRecordCapacity));
    size_t count = 0;
    // Gives 0 for the right and 1 for the left. Unswapped, attacking roles get 0 and defending
    // roles 1; swapped, the two change places.
    auto screenSide = [this](int32_t role) { return IsDefenderSideRole(role) == (sideSwap_ == 0) ? 1 : 0; };
    // Asks for two free records, so an actor is not written without room for at least one target.
    // Further targets are cut off when the table is full.
    for (int32_t i = 0; i < r.exchangeCount && count + 2 <= capacity; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        if (entry.actorCount == 0 || entry.targetCount == 0 || entry.resultCount == 0) continue;
        const BattleActor& a = *entry.actor;
        // The actor's block carries the last result word of the exchange, while each target takes
        // its own.
        const uint32_t last = entry.result[entry.resultCount - 1];
        const bool kind2 = GetWeaponKind(a.unit, a.weapon) == 2;
        const bool mainSpecial = special && a.role == kRoleAttacker;

        BattleActionRecord& actor = table[count++];
        actor = BlankRecord(a.squad);
        // A kind 2 weapon decides first. In a special battle the main attacker is then an actor
        // only in exchange 0 and is recorded as a target kind in later ones.
        actor.kind = kind2 ? kRecordKind2Weapon : (mainSpecial && i != 0 ? kRecordTarget : kRecordActor);
        actor.screenSide = screenSide(a.role);
        actor.comboWeapon = IsComboWeapon(a.weapon) ? 1 : 0;
        actor.specialAttack = mainSpecial ? 1 : 0;
        actor.supportAttacker = a.role == kRoleSupportAttackerOther ? 1 : 0;
        ActionParticipant& ab = BlockAt(actor, a.member);
        ab.unit = a.unit;
        ab.resultFlags = static_cast<int32_t>(last);
        ab.cannotActReason = a.reason;
        // Having chosen to defend is not counted as being unable to act, though any reason at all
        // still gives the result kind 13 below.
        ab.cannotAct = a.reason != kCannotActNone && a.reason != kCannotActChoseDefence ? 1 : 0;
        if (a.reason != kCannotActNone) {
            ab.resultKind = 13;
            ab.specialKind = kSpecialCannotAct;
        } else {
            ab.resultKind = a.role == kRoleSupportAttackerOther ? 3 : a.role == kRoleSupportAttackerOwn ? 2 : 0;
            ab.specialKind = mainSpecial ? kSpecialMainAttack : kind2 ? kSpecialKind2Weapon : kSpecialPlain;
        }
        ab.enChange = a.enCost;
        ab.hpLostBefore = GetDamageBefore(a.robot, i);
        ab.enUsedBefore = GetEnUsedBefore(a.robot, i);
        ab.gainKind = 0;
        ab.ailmentKind = 0;

        for (int32_t k = 0; k < entry.targetCount && count < capacity; ++k) {
            const BattleTarget& t = entry.target[k];
            // When there are fewer words than targets the last word is used again: with three
            // targets and two words the indexes are 0, 1, 1.
            const uint32_t word = entry.result[std::min(k, entry.resultCount - 1)];
            BattleActionRecord& target = table[count++];
            target = BlankRecord(t.squad);
            target.kind = kRecordTarget;
            target.screenSide = screenSide(t.role);
            target.supportDefence = (word & (kResultOwnSupportDefender | kResultOtherSupportDefender)) != 0 ? 1 : 0;
            ActionParticipant& tb = BlockAt(target, t.member);
            // Replaces the squad's own unit from BlankRecord with the one that was actually hit.
            tb.unit = t.unit;
            FillTargetBlock(*this, tb, t, word, i, false);
        }
    }
    TagDun* right = sideSwap_ != 0 ? d.defender.tag : d.attacker.tag;
    TagDun* left = sideSwap_ != 0 ? d.attacker.tag : d.defender.tag;
    WriteSummary(right, left, static_cast<int32_t>(count), true);
    return static_cast<int32_t>(count);
}

// Writes one record for an exchange and none for the actor, so a single free place is enough for
// each. The attacker is always on the right here, hence the cleared sideSwap_.
int32_t BattleCalc::BuildMapWeaponActionRecords(std::span<BattleActionRecord> table) {
    const BattleResultRecord& r = *result_;
    sideSwap_ = 0;
    // Leaves before WriteSummary, so the display keeps its former summary when nothing was
    // calculated.
    if (r.exchangeCount == 0 || r.exchanges[0].actorCount == 0) return 0;
    const size_t capacity = std::min(table.size(), static_cast<size_t>(kBattleActionRecordCapacity));
    size_t count = 0;
    for (int32_t i = 0; i < r.exchangeCount && count < capacity; ++i) {
        const ExchangeEntry& entry = r.exchanges[static_cast<size_t>(i)];
        if (entry.targetCount == 0 || entry.resultCount == 0) continue;
        const BattleTarget& first = entry.target[0];
        BattleActionRecord& record = table[count++];
        record = BlankRecord(first.squad);
        record.kind = kRecordTarget;
        // The side of the first target's squad places the whole record; a missing squad goes to
        // the right.
        record.screenSide = first.squad != nullptr && first.squad->State().side >= kLeftSideFrom ? 1 : 0;
        record.mapWeapon = 1;
        for (int32_t k = 0; k < entry.targetCount; ++k) {
            const BattleTarget& t = entry.target[k];
            ActionParticipant& block = record.participants[0];
            block.unit = t.unit;
            // The map-weapon flag sets the block's member to 0, in keeping with the use of block 0
            // for any target.
            FillTargetBlock(*this, block, t, entry.result[std::min(k, entry.resultCount - 1)], i, true);
        }
    }
    // The squad hit in the first exchange becomes the left one of the summary, or null if that
    // exchange has no target.
    TagDun* second = r.exchanges[0].targetCount > 0 ? r.exchanges[0].target->squad : nullptr;
    WriteSummary(prep_->Data().attacker.tag, second, static_cast<int32_t>(count), false);
    return static_cast<int32_t>(count);
}
