/*
 * Checks which weapons a squad may use, on whom, and which weapon, supporter or defender the rules
 * then pick. CanUseWeapon judges cost, use kind, ailments and formation; the reach functions add
 * distance, side and layer; the list and choice functions build on such states and on damage
 * forecasts. Tests arm units by slot, place their squads on the map and compare answers and reason
 * bits. The weapon choice table, range marks, surround levels and random generator are shared
 * state, so a check on them has to follow the call that filled them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "battle/prep/battle_prep.h"
#include "data/squads/tag_dun.h"
#include "rules/ranges/range_cells.h"
#include "rules/squads/squad_fixture.h"
#include "rules/status/ailments.h"
#include "rules/tables/skill_tables.h"
#include "rules/weapons/weapon_usability.h"
#include "data/records/pilot_stat_order.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

using ruletest::WeaponShape;

// Fixture with a blank part table and helpers that make a damage forecast come out at a chosen
// number.
class WeaponUsabilityTest : public ruletest::SquadWorld {
protected:
    void SetUp() override {
        // The base goes first: the setup of ValuesWorld destroys the runtime database, and part
        // rows loaded before that would be lost.
        SquadWorld::SetUp();
        SetBlankParts();
    }

    // Forecasts from a pilot with stat 1 at 100 and Will 100 against a defender in the open without armour: a
    // weapon of rank 1 on every terrain forecasts (100 + 100) x power / 200 = its power, half of it in the support
    // form (kinds 0 and 1).
    static void ForecastFrom(Coordinator* unit) {
        unit->pilot->data->stats[0] = 100;
        unit->pilot->data->will = 100;
    }
    // Inverts the forecast so a test can name the damage it wants. Kinds 0 and 1 are halved later,
    // so their power is doubled here: 1500 for kind 0 stores 3000. The power has 16 bits, so with
    // those kinds the damage must stay at or below 32767.
    static void SetForecast(WeaponRecord& weapon, int32_t damage, int32_t kind) {
        weapon.basePower = static_cast<uint16_t>(kind < 2 ? 2 * damage : damage);
        for (uint8_t& rank : weapon.terrainRanks) rank = 1;
    }

    // Answers the reason bits alone, where 0 means the weapon may be used. A first slot of -1 says
    // that no attack came before; any other value names the slot whose cost is to be counted
    // first.
    static uint32_t Reasons(TagDun* tag, int slot, int useKind, int firstSlot = -1, int moved = 0) {
        uint32_t reasons = 0;
        CanUseWeapon(tag, tag->Unit(), slot, moved, useKind, firstSlot, &reasons);
        return reasons;
    }
};

TEST_F(WeaponUsabilityTest, ReasonBitsByUseKind) {
    Coordinator* unit = Make();
    // 60 EN pays for 30 + 30 exactly but not for 30 + 40 = 70, so the follow-up cases below lie on
    // both sides of the limit.
    unit->robot->data->en = 60;
    TagDun* tag = Place(unit, 0, 5, 5);
    Arm(unit, 0, {.ammo = 6}, 1);                                   // one shot left
    Arm(unit, 1, {.enCost = 30});
    Arm(unit, 2, {.enCost = 40});
    // Same cost as slot 2 and a different weapon kind: after the 30 of slot 1 this one is still
    // allowed, so the added cost is not held against kind 2.
    Arm(unit, 3, {.enCost = 40, .weaponKind = 2});
    Arm(unit, 4, {.mapKind = 1});
    Arm(unit, 5, {.attributes = 0});                                // not after moving
    // More than the unit's whole EN, so it is refused even as a first attack.
    Arm(unit, 6, {.enCost = 80});
    struct Case {
        const char* name;
        int slot, useKind, firstSlot, moved;
        uint32_t reasons;
    };
    // Each row names the slot, the use kind, the slot fired before and whether the unit has moved.
    // The whole mask is compared, so an extra reason fails a case just as a missing one does.
    const Case cases[] = {
        {"one shot, own attack", 0, kUseOwnAttack, -1, 0, 0},
        {"one shot, again from the same slot", 0, kUseFollowUp, 0, 0, kWeaponNoAmmo},
        {"30 then 40 EN of 60", 2, kUseFollowUp, 1, 0, kWeaponNoEn},
        {"30 then 40 EN, weapon kind 2", 3, kUseFollowUp, 1, 0, 0},
        {"30 then 30 EN of 60", 1, kUseFollowUp, 1, 0, 0},
        {"map weapon as a counter", 4, kUseCounter, -1, 0, kWeaponNotForCounter},
        {"map weapon in support", 4, kUseSupport, -1, 0, kWeaponNotForSupport},
        {"map weapon as a follow-up", 4, kUseFollowUp, -1, 0, kWeaponNotForFollowUp},
        {"moved", 5, kUseOwnAttack, -1, 1, kWeaponMoved},
        {"too expensive", 6, kUseOwnAttack, -1, 0, kWeaponNoEn},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Reasons(tag, c.slot, c.useKind, c.firstSlot, c.moved), c.reasons) << c.name;
    }
    // Three answers have to be told apart: 1 usable, 0 refused and -1 for an empty slot. Treating
    // the result as a plain truth value would take an empty slot for a usable one. The reason
    // pointer may be null.
    EXPECT_EQ(CanUseWeapon(tag, unit, 0, 0, kUseOwnAttack, -1, nullptr), 1);
    EXPECT_EQ(CanUseWeapon(tag, unit, 6, 0, kUseOwnAttack, -1, nullptr), 0);
    EXPECT_EQ(CanUseWeapon(tag, unit, 7, 0, kUseOwnAttack, -1, nullptr), -1);  // empty slot
    // Slot 1 was usable as a first attack above; the pilot's ailment of kind 8 is the only change.
    SetPilotAilmentLevel(unit->pilot, 8, 1);
    EXPECT_EQ(Reasons(tag, 1, kUseOwnAttack), kWeaponStunned);
}

TEST_F(WeaponUsabilityTest, ReachByDistanceAndTerrain) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 5, 5);
    WeaponRecord& weapon = Arm(unit, 0, {.minRange = 1, .maxRange = 2});
    weapon.terrainRanks[0] = 4;  // useless against the air
    // Three cells away, one more than the maximum range. The next squad is adjacent, and the third
    // is adjacent too but on the attacker's own side.
    TagDun* far = Place(Make(), 4, 5, 8);
    TagDun* near = Place(Make(), 4, 6, 5);
    TagDun* friendly = Place(Make(), 0, 4, 5);
    struct Case {
        const char* name;
        TagDun* target;
        uint8_t layer;
        int32_t reach;
        uint32_t reason;
    };
    // Layer 0 is the air, 1 the ground and 3 under it. Distance and side answer with
    // kWeaponNoTarget, a useless terrain rank with its own bit, so a caller can tell a bad layer
    // from no target.
    for (const Case& c : {Case{"distance 3", far, 1, 0, kWeaponNoTarget}, Case{"on the ground", near, 1, 1, 0},
                          Case{"in the air", near, 0, 0, kWeaponTerrain}, Case{"under", near, 3, 1, 0},
                          Case{"friendly", friendly, 1, 0, kWeaponNoTarget}}) {
        // The layer stays on the squad after the loop, which leaves `near` under the ground for
        // the check that follows.
        c.target->State().layer = c.layer;
        uint32_t reason = 0;
        EXPECT_EQ(IsTargetInReach(tag, unit, 0, c.target, &reason), c.reach) << c.name;
        EXPECT_EQ(reason, c.reason) << c.name;
    }
    // Against the marks the under layer is out of reach.
    BuildWeaponRangeCells(tag, unit, 0, nullptr, false);
    uint32_t reason = 0;
    // The direct check above let the same squad in the same layer through; the marked range does
    // not. It reads the cells marked just before, so the marks have to be built for this weapon
    // first.
    EXPECT_EQ(IsTargetInMarkedRange(tag, unit, 0, near, &reason), 0);
    EXPECT_EQ(reason, kWeaponTerrain);
    near->State().layer = 1;
    EXPECT_EQ(IsTargetInMarkedRange(tag, unit, 0, near, nullptr), 1);
    // The attack list: only the target in the air would remain, so the reason is the terrain.
    near->State().layer = 0;
    WeaponStates states{};
    WeaponReasons reasons{};
    // The far squad is out of range and the friendly one does not count, so `near` alone decides.
    // Slot 0 is refused with a reason, state 0, while the empty slot 1 has state -1.
    EXPECT_EQ(ListAttackWeapons(tag, unit, 0, states, reasons), 0);
    EXPECT_EQ(states[0], 0);
    EXPECT_EQ(reasons[0], kWeaponTerrain);
    EXPECT_EQ(states[1], -1);
    near->State().layer = 1;
    EXPECT_EQ(ListAttackWeapons(tag, unit, 0, states, reasons), 1);
}

TEST_F(WeaponUsabilityTest, CombinationWeaponNeedsItsFormationUnlessAnywhere) {
    // Row {robot 0x13100000 slot 3, robot 0x13300001 slot 4}: the members must stand together.
    Coordinator* user = Make(static_cast<int32_t>(0x80010000u), 0x13100000);
    // Robot ids and weapon slots have to match the combination row, so neither the 3 nor the 4
    // below can be changed freely.
    Coordinator* partner = Make(static_cast<int32_t>(0x80020000u), 0x13300001);
    Arm(user, 3, {.attributes = 0x30});
    Arm(partner, 4, {.attributes = 0x30});
    TagDun* tag = Place(user, 0, 5, 5);
    // Two cells apart, so the formation is incomplete.
    TagDun* other = Place(partner, 0, 7, 5);
    // A plain weapon for contrast: it is listed as ready while the combination weapon is not, and
    // the empty slot 1 answers 0 like one that is not ready.
    Arm(user, 0, {});
    uint32_t reasons = 0;
    std::array<uint8_t, kWeaponSlotCount> ready{};
    // A missing formation has its own answer, -2.
    EXPECT_EQ(CanUseWeapon(tag, user, 3, 0, kUseOwnAttack, -1, &reasons), -2);
    EXPECT_EQ(reasons, kWeaponComboNotReady);
    ListComboReadiness(tag, user, ready);
    EXPECT_EQ(ready[0], 1);
    EXPECT_EQ(ready[1], 0);
    EXPECT_EQ(ready[3], 0);
    other->SetMapXY(6, 6);  // a diagonal neighbour
    EXPECT_EQ(CanUseWeapon(tag, user, 3, 0, kUseOwnAttack, -1, &reasons), 1);
    ListComboReadiness(tag, user, ready);
    EXPECT_EQ(ready[3], 1);
    // The formation is complete now, so the answer is 0 and no longer -2, with the same reason
    // bit. Will 50 is below the 120 that the partner's own weapon asks for, though the user's
    // weapon could be paid.
    partner->pilot->data->will = 50;  // the partner cannot pay its part
    partner->robot->weapons->weapons[4]->requiredWill = 120;
    EXPECT_EQ(CanUseWeapon(tag, user, 3, 0, kUseOwnAttack, -1, &reasons), 0);
    EXPECT_EQ(reasons, kWeaponComboNotReady);

    // Row {robot 0x04F00009 slot 9, robot 0x25A00009 slot 3}: anywhere on the map.
    Coordinator* far = Make(static_cast<int32_t>(0x80030000u), 0x04F00009);
    Coordinator* farPartner = Make(static_cast<int32_t>(0x80040000u), 0x25A00009);
    Arm(far, 9, {.attributes = 0x30});
    Arm(farPartner, 3, {.attributes = 0x30});
    TagDun* farTag = Place(far, 0, 15, 15);
    // Thirteen cells apart, which does not matter for this row.
    Place(farPartner, 0, 2, 15);
    EXPECT_EQ(CanUseWeapon(farTag, far, 9, 0, kUseOwnAttack, -1, &reasons), 1);
    // The combination is ready, yet it is refused for support, and the reason names the use kind
    // rather than the formation.
    EXPECT_EQ(CanUseWeapon(farTag, far, 9, 0, kUseSupport, -1, &reasons), 0);
    EXPECT_EQ(reasons, kWeaponNotForSupport);
}

// The choice weighs kills, expected damage and a class for the uses left, and the use kind decides
// how they are ranked.
TEST_F(WeaponUsabilityTest, ChooseBestWeapon) {
    Coordinator* unit = Make();
    unit->robot->data->en = 100;
    ForecastFrom(unit);
    TagDun* tag = Place(unit, 0, 5, 5);
    Coordinator* enemy = Make();
    // Damage of 1000 or more counts as a kill; the numbers in the cases are set around this.
    enemy->robot->data->hp = 1000;
    TagDun* target = Place(enemy, 4, 6, 5);
    // Ten shots put this slot in class 3.
    WeaponRecord& weak = Arm(unit, 0, {.ammo = 10, .attributes = 0x1000});  // a counter weapon
    WeaponRecord& strong = Arm(unit, 1, {});                                // no cost: class 4
    WeaponRecord& strongest = Arm(unit, 2, {.ammo = 2});                      // two shots: class 1
    // Twenty-one slots: the first three are usable, and -1 marks the others as empty.
    const WeaponStates states = {1, 1, 1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    struct Case {
        const char* name;
        int32_t weak, strong, strongest, kind, slot;
    };
    // In the second case slot 2 would do 2000, but its two shots put it in a low class, and slot 1
    // kills without using anything up. In the third, 900 is passed over for the same reason and
    // 500 beats 300 among the slots with enough uses.
    const Case cases[] = {
        {"counter: the weak counter weapon that kills", 1000, 1500, 2000, 2, 0},
        {"support: a kill of class 4 before weaker kills", 1000, 1500, 2000, 0, 1},
        {"nothing kills: the strongest with more than 4 uses", 300, 500, 900, 2, 1},
        {"equal damage: the lower slot", 500, 500, 500, 0, 0},
    };
    for (const Case& c : cases) {
        // Power is set anew with the use kind of the case, because the kind decides whether the
        // forecast is halved. Without that the same numbers would not hold for kinds 0 and 2.
        SetForecast(weak, c.weak, c.kind);
        SetForecast(strong, c.strong, c.kind);
        SetForecast(strongest, c.strongest, c.kind);
        int32_t damage = 0;
        EXPECT_EQ(ChooseBestWeapon(tag, unit, target, enemy, c.kind, states, &damage, nullptr, -1), c.slot) << c.name;
        EXPECT_EQ(damage, c.slot == 0 ? c.weak : c.slot == 1 ? c.strong : c.strongest) << c.name;
    }
    // The table keeps what the latest choice worked out, here that of the last case. A slot that
    // was not usable has an expected damage of -1.
    const auto& table = GetWeaponChoiceTable();
    EXPECT_EQ(table[0].usesClass, 3);
    EXPECT_EQ(table[1].usesClass, 4);
    EXPECT_EQ(table[2].usesClass, 1);
    EXPECT_EQ(table[3].expectedDamage, -1);
    // Without a class-4 kill the weakest kill of class 3 comes first.
    unit->robot->weapons->weapons[1]->baseEnCost = 10;
    SetForecast(weak, 1000, 0);
    SetForecast(strong, 1500, 0);
    EXPECT_EQ(ChooseBestWeapon(tag, unit, target, enemy, 0, states, nullptr, nullptr, -1), 0);
    // A follow-up from the same two-shot slot has one use left there.
    SetForecast(strongest, 2000, 1);
    // The last argument names the slot fired first. One of its two shots is taken off before the
    // class is worked out, which lowers it from 1 to 0.
    ChooseBestWeapon(tag, unit, target, enemy, 1, states, nullptr, nullptr, 2);
    EXPECT_EQ(GetWeaponChoiceTable()[2].usesClass, 0);
}

// A helper is judged on its own first, then found by the search over squads, and last the choice
// between finished records is checked.
TEST_F(WeaponUsabilityTest, SupportAttackersAndTheFollowUpPick) {
    Coordinator* unit = Make();
    TagDun* tag = Place(unit, 0, 5, 5);
    Arm(unit, 0, {});
    TagDun* target = Place(Make(), 4, 6, 5);
    Coordinator* helper = Make();
    Arm(helper, 0, {.minRange = 1, .maxRange = 2});
    // Diagonal to the target: 1 + 1 = 2 cells, just within the weapon's range of 2.
    TagDun* helperTag = Place(helper, 0, 5, 6);
    helperTag->State().stateFlags |= 0x8;  // an action left
    FollowUpRecord record{};
    EXPECT_EQ(EvaluateSupportAttacker(tag, 0, target, helperTag, record), 0);  // no support-attack skill
    // The skill and a support attack left are added together; with both, the same call accepts the
    // helper.
    GiveSkill(helper, 0, 32);
    helper->pilot->data->supportAttackCount = 1;
    EXPECT_EQ(EvaluateSupportAttacker(tag, 0, target, helperTag, record), 1);
    EXPECT_EQ(record.chosenSlot, 0);
    // 0 marks an attack by another squad; a second attack of the attacker's own has 1 here.
    EXPECT_EQ(record.ownFollowUp, 0);
    // Bit 17 locks the squad and outweighs the action it has left. It is cleared again so that the
    // search below can find the helper.
    helperTag->State().stateFlags |= 1u << 17;
    EXPECT_EQ(EvaluateSupportAttacker(tag, 0, target, helperTag, record), 0);
    helperTag->State().stateFlags &= ~(1u << 17);

    std::array<FollowUpRecord, kFollowUpRecords> records{};
    // Answers the number of records filled, which start at element 0.
    EXPECT_EQ(EvaluateSupportAttacks(tag, 0, target, 0, records), 1);
    EXPECT_EQ(records[0].tag, helperTag);

    // Records made by hand, so the order of preference can be checked without forecasts: an own
    // follow-up first, then the pilot with the most support attacks left, then the expected
    // damage.
    std::array<FollowUpRecord, 3> picks{};
    for (FollowUpRecord& r : picks) r.unit = helper;
    picks[1].expectedDamage = 900;
    EXPECT_EQ(PickFollowUpAttack(picks), 1);  // equal uses left: the most damage
    Coordinator* keen = Make();
    keen->pilot->data->supportAttackCount = 3;
    picks[2].unit = keen;
    // Three uses left beat one, even against the 900 expected damage of record 1.
    EXPECT_EQ(PickFollowUpAttack(picks), 2);  // one pilot with most uses left
    picks[0].ownFollowUp = 1;
    EXPECT_EQ(PickFollowUpAttack(picks), 0);
}

TEST_F(WeaponUsabilityTest, SecondAttackWhenTheEffectsGrantOne) {
    Coordinator* unit = Make();
    unit->robot->data->en = 100;
    TagDun* tag = Place(unit, 0, 5, 5);
    // Fired twice this costs 60 of 100 EN, so the same slot can serve for the second attack.
    WeaponRecord& first = Arm(unit, 0, {.enCost = 30});
    first.ailmentKind = 3;
    Arm(unit, 1, {.enCost = 80});  // 30 + 80 is more than 100
    Arm(unit, 2, {.mapKind = 1});
    TagDun* target = Place(Make(), 4, 6, 5);
    FollowUpRecord record{};
    EXPECT_EQ(EvaluateSecondAttack(tag, 0, target, record), 0);  // no effect grants it
    const std::vector<EffectCondition> always;
    const std::vector<EffectRecord> extraAttack = {ruletest::Effect(112, 1)};
    const std::vector<EffectClause> clauses = {ruletest::ClauseOf(always, extraAttack)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(unit, entry);
    // The evaluation above already ran without any ability. The caches are dropped so that its
    // result is not used again now that the effect exists.
    ClearEffectCaches();
    EXPECT_EQ(EvaluateSecondAttack(tag, 0, target, record), 1);
    EXPECT_EQ(record.ownFollowUp, 1);
    EXPECT_EQ(record.chosenSlot, 0);
    EXPECT_EQ(record.firstSlot, 0);
    // The ailment is taken over from the weapon into the record.
    EXPECT_EQ(record.ailmentKind, 3);
    // The other slots keep their state and reason in the record: slot 1 fails on 30 + 80 = 110 EN,
    // slot 2 on being a map weapon.
    EXPECT_EQ(record.states[1], 0);
    EXPECT_EQ(record.reasons[1], kWeaponNoEn);
    EXPECT_EQ(record.reasons[2], kWeaponNotForFollowUp);
    EXPECT_EQ(EvaluateSecondAttack(tag, 2, target, record), 0);  // never after a map weapon
}

// With squads on all four sides the level is 2, with three it is 1, and with a single one left it
// is 0.
TEST_F(WeaponUsabilityTest, SurroundLevels) {
    TagDun* target = Place(Make(), 4, 10, 10);
    // Four cells away, so the attacker is no neighbour itself and does not count toward the level.
    TagDun* attacker = Place(Make(), 0, 10, 14);
    std::vector<TagDun*> around;
    for (auto [x, y] : {std::pair{9, 10}, std::pair{11, 10}, std::pair{10, 9}, std::pair{10, 11}}) {
        around.push_back(Place(Make(), 0, static_cast<int16_t>(x), static_cast<int16_t>(y)));
    }
    UpdateSurroundLevels(attacker, target);
    EXPECT_EQ(GetTagSurroundLevel(target), 2);
    EXPECT_EQ(GetTagSurroundLevel(attacker), 0);
    // Levels are worked out by the update call and stored; moving a squad changes nothing until
    // the next update.
    around.back()->SetMapXY(12, 12);
    UpdateSurroundLevels(attacker, target);
    EXPECT_EQ(GetTagSurroundLevel(target), 1);
    around[2]->SetMapXY(13, 12);
    around[1]->SetMapXY(14, 12);
    UpdateSurroundLevels(attacker, target);
    EXPECT_EQ(GetTagSurroundLevel(target), 0);
    // Three squads go back and the first never left, so all four sides are taken again. The level
    // of 0 below is due to the part alone.
    around[1]->SetMapXY(11, 10);
    around[2]->SetMapXY(10, 9);
    around[3]->SetMapXY(10, 11);
    Part(5).special107 = 6;  // surround immunity
    Equip(target->Unit(), 0, 5);
    UpdateSurroundLevels(attacker, target);
    EXPECT_EQ(GetTagSurroundLevel(target), 0);
}

TEST_F(WeaponUsabilityTest, SurroundLevelsForASideOnALargeMap) {
    // The grid is enlarged before any squad is placed, as the positions below need its full size.
    // With 64 cells to a row, (40, 40) is cell 40 x 64 + 40 = 2600.
    ResetMapCellGrid(64, 64);
    TagDun* own = Place(Make(), 0, 0, 0);
    TagDun* enemy = Place(Make(), 4, 40, 40);  // cell 2600: beyond a grid of 1024
    // Gets a squad on two opposite sides only, which is enough for level 1.
    TagDun* other = Place(Make(), 4, 50, 50);
    for (auto [x, y] : {std::pair{39, 40}, std::pair{41, 40}, std::pair{40, 39}, std::pair{40, 41}, std::pair{49, 50},
                        std::pair{51, 50}}) {
        Place(Make(), 0, static_cast<int16_t>(x), static_cast<int16_t>(y));
    }
    // One call covers every squad opposed to `own`, which stands far from them and only tells the
    // side.
    UpdateSurroundLevelsForSide(own, 64, 64);
    EXPECT_EQ(GetTagSurroundLevel(enemy), 2);
    EXPECT_EQ(GetTagSurroundLevel(other), 1);
}

TEST_F(WeaponUsabilityTest, SideAuraHitBonus) {
    std::vector<TagDun*> squads;
    // Sides 0 and 2 alternate, and all nine squads count together as one group, the carrier on
    // side 2 included.
    for (int i = 0; i < 9; ++i) squads.push_back(Place(Make(), i % 2 == 0 ? 0 : 2, static_cast<int16_t>(i), 0));
    EXPECT_EQ(GetSideAuraHitBonus(squads[0]), 0);
    squads[1]->Unit()->robot->data->abilityBits.Set(52, true);
    squads[4]->Unit()->robot->data->abilityBits.Set(52, true);
    // The division is done first and in whole numbers: 9 / 5 is 1, times two carriers is 2.
    // Multiplying first would give 3.
    EXPECT_EQ(GetSideAuraHitBonus(squads[0]), 2);  // 2 x (9 / 5)
    // Removes five squads, among them the carrier at index 4. Four squads are less than one full
    // group of five, so the remaining carrier gives nothing.
    for (int i = 4; i < 9; ++i) rask::mt::RemoveTagFromPlay(squads[static_cast<size_t>(i)]);
    EXPECT_EQ(GetSideAuraHitBonus(squads[0]), 0);  // 1 x (4 / 5)
}

TEST_F(WeaponUsabilityTest, StandingOnAnotherSquadsLayer) {
    Coordinator* walker = Make();
    // Caps are a bit mask; 0b010 stands for ground movement.
    SetMoveCaps(walker, 0b010);
    TagDun* tag = Place(walker, 0, 5, 5);
    tag->State().layer = 1;
    TagDun* other = Place(Make(), 0, 6, 5);
    struct Case {
        uint8_t otherLayer;
        uint64_t flags;
        uint8_t caps;
        bool stands;
    };
    // Ground movement can share layers 1 and 2 but not the air or the layer under the ground. The
    // air needs cap bit 0. With flags 0x11 and only that bit, layer 2 is closed and layer 0 open.
    const Case cases[] = {{1, 0b010, 0b010, true}, {2, 0b010, 0b010, true}, {0, 0b010, 0b010, false},
                          {0, 0b011, 0b011, true}, {3, 0b010, 0b010, false}, {2, 0x11, 0b001, false},
                          {0, 0x11, 0b001, true}};
    for (const Case& c : cases) {
        other->State().layer = c.otherLayer;
        // Takes the caps before the flags, the reverse of the order in the case rows.
        SetMoveCaps(walker, c.caps, c.flags);
        EXPECT_EQ(CanStandOnLayerOf(tag, other), c.stands) << int{c.otherLayer} << " " << c.flags;
    }
    SetTerrain(6, 5, ruletest::kTerrainSpace);
    // The walker still has the caps and flags of the last case, 0b001 and 0x11.
    other->State().layer = 0;
    EXPECT_TRUE(CanStandOnLayerOf(tag, other));
}

TEST_F(WeaponUsabilityTest, SupportDefenderChoiceOverTwoForecasts) {
    // Every pilot has stats 1..3 at 100, 4..6 at 0 and Will 100, no robot has armour, and the attacker's weapon of
    // power 1000 has rank 1 on every terrain: its raw damage is 1000. A support defender defends (60 percent):
    // 600 in the trial without criticals, 1250 x 60 / 100 = 750 in the trial with them.
    auto ready = [](Coordinator* unit) {
        // Stats are numbered in stat order but stored in another, so PilotStatSlot has to
        // translate each number.
        for (int32_t n = 1; n <= 6; ++n) unit->pilot->data->stats[PilotStatSlot(n)] = n <= 3 ? 100 : 0;
        unit->pilot->data->will = 100;
    };
    Coordinator* striker = Make();
    TagDun* attacker = Place(striker, 4, 10, 13);
    // The attacker stands three cells from the defended squad, well within a range of 9.
    WeaponRecord& weapon = Arm(striker, 0, {.power = 1000, .maxRange = 9});
    for (uint8_t& rank : weapon.terrainRanks) rank = 1;
    ready(striker);
    TagDun* defended = Place(Make(), 0, 10, 10);
    ready(defended->Unit());
    std::vector<TagDun*> helpers;
    // The defended squad is at x 10, so 9 and 11 are adjacent and 13 is not.
    for (int16_t x : {9, 11, 13}) {
        Coordinator* helper = Make();
        // The skill id is looked up through its group, so the test does not depend on the number
        // itself.
        GiveSkill(helper, 0, SkillLevelTable[static_cast<size_t>(FindFirstSkillRowOfGroup(4))].id);
        helper->pilot->data->supportDefenceCount = 1;
        helpers.push_back(Place(helper, 0, x, 10));
        ready(helper);
        // Set above the HP values used below, so that none of them exceeds the maximum.
        helper->robot->data->maxHp = 9000;
    }
    auto hp = [&](size_t i, int32_t value) { helpers[i]->Unit()->robot->data->hp = value; };
    std::array<SupportDefenderEntry, kSupportDefenders> candidates{};
    std::array<SupportDefenderOutcome, kSupportDefenders> forecasts{};
    int32_t choice = 0;

    // Untouched beats hit: the second helper's defensive skill (kind 7 at Will 130, chance 50) negates both trials,
    // whose draws all come out below 50. The third helper is not adjacent.
    hp(0, 5000);
    hp(1, 5000);
    Coordinator* skilled = helpers[1]->Unit();
    // The kind is stored above the three lowest bits of the summary, hence the shift.
    skilled->robot->data->subKindSummary = 7 << 3;
    skilled->pilot->data->will = 130;
    // The trials draw from the shared generator. It is seeded right before the call, so that no
    // other draw comes in between and each one falls below the skill's chance of 50.
    plat::os::GameRandom().Seed(ruletest::kDrawsBelow50);
    EXPECT_EQ(ChooseSupportDefender(attacker, 0, 0, 0, defended, 0, candidates, forecasts, choice), 2);
    EXPECT_EQ(choice, 1);
    // Outcome 0 is untouched, 1 hit and 2 destroyed. The forecast adds up both trials: 600 + 750 =
    // 1350, which leaves 3650 of 5000 HP.
    EXPECT_EQ(forecasts[0].outcome, 1);
    EXPECT_EQ(forecasts[0].damage, 1350);
    EXPECT_EQ(forecasts[0].hpAfter, 3650);
    EXPECT_EQ(forecasts[1].outcome, 0);
    EXPECT_EQ(forecasts[1].damage, 0);
    EXPECT_EQ(forecasts[1].enAfter, 100);
    // The trials leave the simulation state empty.
    EXPECT_EQ(GetSimulationBattlePrepState().Data().attacker.tag, nullptr);

    // Both destroyed in the first trial (600 of 500 HP): none.
    skilled->robot->data->subKindSummary = 0;
    hp(0, 500);
    hp(1, 500);
    ChooseSupportDefender(attacker, 0, 0, 0, defended, 0, candidates, forecasts, choice);
    EXPECT_EQ(forecasts[0].outcome, 2);
    EXPECT_EQ(forecasts[1].outcome, 2);
    // Both are still candidates with a forecast, but a helper that would be destroyed is not
    // chosen; -1 means nobody steps in.
    EXPECT_EQ(choice, -1);

    // Outside the player's side group both hits count: the one left with more HP.
    for (TagDun* tag : {defended, helpers[0], helpers[1], helpers[2]}) tag->State().side = 5;
    attacker->State().side = 0;
    hp(0, 3000);
    hp(1, 5000);
    EXPECT_EQ(ChooseSupportDefender(attacker, 0, 0, 0, defended, 0, candidates, forecasts, choice), 2);
    // 3000 - 1350 = 1650 against 5000 - 1350 = 3650 for the second helper, which is therefore
    // chosen.
    EXPECT_EQ(forecasts[0].hpAfter, 1650);
    EXPECT_EQ(choice, 1);
    // Back to the first arrangement, because the candidate checks below depend on the sides again.
    for (TagDun* tag : {defended, helpers[0], helpers[1], helpers[2]}) tag->State().side = 0;
    attacker->State().side = 4;

    // A locked helper is no candidate, and EX action 1 of the attacker leaves none.
    helpers[0]->State().stateFlags |= 1u << 17;
    EXPECT_EQ(ListSupportDefenders(attacker, 0, defended, candidates), 1);
    EXPECT_EQ(candidates[0].tag, helpers[1]);
    TagDun* player = Place(Make(), 0, 20, 20);  // EX actions are the player squads' own
    // The flag is not set yet: the same attacker finds the one free helper, although it stands far
    // away. Only the flag differs in the next call.
    EXPECT_EQ(ListSupportDefenders(player, 0, defended, candidates), 1);
    // Action 1 is bit 1 of the flags, so the value is 2.
    player->State().exActionFlags = 2;
    EXPECT_EQ(ListSupportDefenders(player, 0, defended, candidates), 0);
}

}  // namespace
