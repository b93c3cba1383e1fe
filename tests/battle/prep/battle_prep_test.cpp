/*
 * Drives the live preparation state through its setters and reads the outcome from its data
 * record, with no battle run. Most tests follow one path: attacker, weapon, defender, then
 * responses, supports or map targets. That order matters, because choosing a weapon clears the
 * defender side and both support lists, while the kind word, forecasts and combination partners
 * are brought up to date by the setters themselves. Tables of cases often share one state, so a
 * row can depend on what the row before it stored. Squads and state are rebuilt for each test by
 * the fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/prep/battle_prep_fixture.h"
#include "data/squads/tag_registry.h"
#include "rules/ranges/target_lists.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

class BattlePrepTest : public preptest::PrepWorld {};

// The kind is settled by precedence: no weapon leaves it unset, a map weapon beats value B, value
// B beats the formation flag, and the flag counts only when the defending squad holds a unit. A
// combination weapon is no kind of its own but a bit added to the normal kind. The last but one
// row sets all three rivals at once and still expects the map weapon kind.
TEST_F(BattlePrepTest, TheKindFollowsWeaponValueBAndTheFormationFlag) {
    TagDun* attacker = Armed(0, 5, 5);
    Arm(attacker->Unit(), 1, {.mapKind = 1});
    Arm(attacker->Unit(), 2, {.attributes = 0x30});  // a combination weapon
    TagDun* defender = Armed(4, 6, 5);
    // A squad that was allocated but never given a unit, so the target pointer is valid while
    // there is nobody to defend.
    TagDun* empty = rask::mt::TagManagerDun::Instance()->Allocate();
    struct Case {
        const char* name;
        int32_t valueB, slot, formation;
        TagDun* target;
        uint32_t word;
    };
    const Case cases[] = {
        {"no weapon", 0, -1, 0, defender, kBattleKindUnset},
        {"plain", 0, 0, 0, defender, kBattleKindNormal},
        {"formation flag", 0, 0, 1, defender, kBattleKindFormation},
        {"formation flag without a defending unit", 0, 0, 1, empty, kBattleKindNormal},
        {"value B over the formation flag", 1, 0, 1, defender, kBattleKindSpecial},
        {"map weapon over value B and the flag", 1, 1, 1, defender, kBattleKindMapWeapon},
        {"combination weapon", 0, 2, 0, defender, kBattleKindNormal | kBattleFlagComboWeapon},
    };
    // Each row repeats the whole sequence, since SelectWeapon drops the defender the row before
    // had set. The flag is written in every row, also as 0, so that no row inherits it.
    for (const Case& c : cases) {
        Prep().SetAttacker(attacker, 0, c.valueB);
        Prep().SelectWeapon(c.slot);
        Prep().SetDefender(c.target);
        // Comes last and the word is read straight after it, so this setter has to recompute the
        // kind itself: in the formation row the flag goes from 0 to 1 with attacker, weapon and
        // defender already in place.
        Prep().SetOptionFlag(c.formation);
        EXPECT_EQ(Data().kindWord, c.word) << c.name;
    }
}

// Fills every part first, then selects another weapon. The attacker, its new slot and value A must
// survive; the defender, its response, both support lists and the target member must go back to
// their empty values.
TEST_F(BattlePrepTest, SelectWeaponAfterSetDefenderClearsTheDefenderSide) {
    TagDun* attacker = Armed(0, 5, 5);
    Arm(attacker->Unit(), 1, {});
    TagDun* defender = Armed(4, 6, 5);
    TagDun* helper = Armed(4, 7, 5);
    // Value A is 11 rather than 0, so that a value kept across SelectWeapon can be told from one
    // that was reset.
    Prep().SetAttacker(attacker, 11, 0);
    Prep().SelectWeapon(0);
    Prep().SetDefender(defender);
    // Asserted rather than expected: if the response were refused, the checks for cleared fields
    // below would pass without anything having been there to clear.
    ASSERT_EQ(Prep().SetDefenderResponse(0, kActionAttack, 0), 0);
    Prep().SetDefenderSupportSlotCount(1);
    ASSERT_EQ(Prep().AddSupportDefender(helper, 0), 0);
    Prep().SetAttackerSupportSlotCount(1);
    ASSERT_EQ(Prep().AddSupportAttacker(attacker, 1), 0);
    // The second argument is read back as eventWord2. Both words go to -1 on the event reset, so a
    // 7 that is still there proves SelectWeapon left this part alone.
    Prep().SetEventBattle(3, 7);

    Prep().SelectWeapon(1);
    EXPECT_EQ(Data().attacker.tag, attacker);
    EXPECT_EQ(Data().attacker.weaponIndex[0], 1);
    EXPECT_EQ(Data().attacker.action, kActionAttack);
    EXPECT_EQ(Data().valueA, 11);
    EXPECT_EQ(Data().defender.tag, nullptr);
    EXPECT_EQ(Data().defender.action, kActionNone);
    EXPECT_EQ(Data().defender.weaponIndex[0], -1);
    EXPECT_EQ(Data().defender.forecastHit, kForecastNone);
    EXPECT_EQ(Data().supportDefenderCount, 0);
    EXPECT_EQ(Data().supportAttackerCount, 0);
    EXPECT_EQ(Data().targetMember, -1);
    // The event battle's words outlive the attacker's reset; only their own bit clears them.
    EXPECT_EQ(Data().eventBattle, 1);
    EXPECT_EQ(Data().eventWord2, 7);
    Prep().Reset(kBattlePrepEventPart);
    EXPECT_EQ(Data().eventBattle, 0);
    EXPECT_EQ(Data().eventWord1, -1);
    EXPECT_EQ(Data().eventWord2, -1);
}

// Covers the limits of the support lists, how a record gets its role, and how selecting a record
// changes the kind word. A record is "own" when its squad is the main attacker or defender itself,
// and "other" for a different squad.
TEST_F(BattlePrepTest, SupportSlotsAreCappedAtFiveAndRolesFollowTheSquad) {
    TagDun* attacker = Armed(0, 5, 5);
    Arm(attacker->Unit(), 1, {.mapKind = 1});
    TagDun* ally = Armed(0, 5, 6);
    TagDun* defender = Armed(4, 6, 5);
    TagDun* guard = Armed(4, 7, 5);
    Prep().SetAttacker(attacker, 0, 0);
    Prep().SelectWeapon(0);
    Prep().SetDefender(defender);

    // A request above the limit is lowered to five instead of being refused, so the slots can be
    // filled and the sixth addition fails.
    Prep().SetAttackerSupportSlotCount(7);
    EXPECT_EQ(Data().supportAttackerSlots, 5);
    // The ally takes records 0 to 3 and the attacker's own squad takes record 4, which is why the
    // roles are checked at those two indices.
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Prep().AddSupportAttacker(ally, 0), 0);
    ASSERT_EQ(Prep().AddSupportAttacker(attacker, 0), 0);
    EXPECT_EQ(Prep().AddSupportAttacker(ally, 0), -1);
    EXPECT_EQ(Data().supportAttackerCount, 5);
    EXPECT_EQ(Data().supportAttackers[0].kind, kRoleSupportAttackerOther);
    EXPECT_EQ(Data().supportAttackers[4].kind, kRoleSupportAttackerOwn);
    EXPECT_EQ(Data().supportAttackers[4].action, kActionAttack);

    struct Case {
        const char* name;
        TagDun* selected;
        int32_t slot;
        uint32_t word;
    };
    // Support bits are added to the normal kind only; with the map weapon in slot 1 the word stays
    // the bare map weapon kind even though a support is selected. Selecting null succeeds and
    // takes the bit away again.
    const Case cases[] = {
        {"another squad", ally, 0, kBattleKindNormal | kBattleFlagSupportOther},
        {"the attacker's own squad", attacker, 0, kBattleKindNormal | kBattleFlagSupportOwn},
        {"none", nullptr, 0, kBattleKindNormal},
        {"another squad, map weapon", ally, 1, kBattleKindMapWeapon},
        {"own squad, map weapon", attacker, 1, kBattleKindMapWeapon},
    };
    for (const Case& c : cases) {
        // Switching the attacker's weapon in place keeps the supports (SelectWeapon would clear them).
        ASSERT_EQ(Prep().SetAttackerUnitWeapon(0, c.slot), 0);
        ASSERT_EQ(Prep().SelectAttackerSupport(c.selected), 0) << c.name;
        EXPECT_EQ(Data().kindWord, c.word) << c.name;
    }
    EXPECT_EQ(Prep().SelectAttackerSupport(guard), -1);  // not among the records

    Prep().SetDefenderSupportSlotCount(7);
    EXPECT_EQ(Data().supportDefenderSlots, 5);
    ASSERT_EQ(Prep().AddSupportDefender(defender, 0), 0);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(Prep().AddSupportDefender(guard, 0), 0);
    EXPECT_EQ(Prep().AddSupportDefender(guard, 0), -1);
    EXPECT_EQ(Data().supportDefenders[0].kind, kRoleSupportDefenderOwn);
    EXPECT_EQ(Data().supportDefenders[1].kind, kRoleSupportDefenderOther);
    EXPECT_EQ(Data().supportDefenders[1].action, kActionDefend);

    // Setting the slot count also empties the list. It held five records before this line, and the
    // two additions below bring the count to 2, not 7.
    Prep().SetDefenderSupportSlotCount(3);
    ASSERT_EQ(Prep().AddSupportDefender(guard, 0), 0);
    ASSERT_EQ(Prep().AddSupportDefender(guard, 0), 0);
    // Valid indices run from 0 to the count less one, and -1 deselects. A refused index must leave
    // the earlier selection untouched, hence the repeated check for 1.
    EXPECT_EQ(Prep().SelectDefenderSupport(1), 0);
    EXPECT_EQ(Data().selectedSupportDefender, 1);
    EXPECT_EQ(Prep().SelectDefenderSupport(2), -1);  // equal to the count
    EXPECT_EQ(Data().selectedSupportDefender, 1);
    EXPECT_EQ(Prep().SelectDefenderSupport(-1), 0);
    EXPECT_EQ(Data().selectedSupportDefender, -1);
}

// A response is stored only if it is complete: there must be a defender, the member must hold a
// unit, and an attack needs a weapon slot. Anything refused returns -1 and changes nothing.
TEST_F(BattlePrepTest, DefenderResponsesAndTheirRefusals) {
    TagDun* attacker = Armed(0, 5, 5);
    TagDun* defender = Armed(4, 6, 5);
    Arm(defender->Unit(), 3, {});
    Prep().SetAttacker(attacker, 0, 0);
    Prep().SelectWeapon(0);
    EXPECT_EQ(Prep().SetDefenderResponse(0, kActionDefend, -1), -1);  // no defender yet
    Prep().SetDefender(defender);
    EXPECT_EQ(Data().defender.action, kActionNone);
    struct Case {
        const char* name;
        int32_t member, action, slot, result, storedAction, storedSlot;
    };
    // The rows run in order on one defender, and a refused row expects what the last accepted one
    // stored. The attack without slot therefore still shows slot 3 from the counterattack, and the
    // refused evade for member 1 still shows defend.
    const Case cases[] = {
        {"counterattack", 0, kActionAttack, 3, 0, kActionAttack, 3},
        {"attack without slot", 0, kActionAttack, -1, -1, kActionAttack, 3},
        {"defend clears the weapon", 0, kActionDefend, 3, 0, kActionDefend, -1},
        {"member 1 holds no unit", 1, kActionEvade, -1, -1, kActionDefend, -1},
        {"evade", 0, kActionEvade, -1, 0, kActionEvade, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Prep().SetDefenderResponse(c.member, c.action, c.slot), c.result) << c.name;
        EXPECT_EQ(Data().defender.action, c.storedAction) << c.name;
        EXPECT_EQ(Data().defender.weaponIndex[0], c.storedSlot) << c.name;
        // The partner entry and the weapon slot go together: the entry is set exactly while a slot
        // is stored, and defending or evading clears both.
        EXPECT_EQ(Data().defender.partnerEntry != nullptr, c.storedSlot >= 0) << c.name;
    }
    // The attacker's unit does not belong to the defending squad, so looking it up by unit fails
    // for the response as well as for the target selection.
    EXPECT_EQ(Prep().SetDefenderResponseOf(attacker->Unit(), kActionDefend, -1), -1);
    EXPECT_EQ(Prep().SelectTargetUnit(attacker->Unit()), -1);
    EXPECT_EQ(Prep().SelectTargetUnit(defender->Unit()), 0);
    EXPECT_EQ(Data().targetMember, 0);
}

TEST_F(BattlePrepTest, ParticipationWordsAnswerForMemberZeroOnly) {
    TagDun* attacker = Armed(0, 5, 5);
    TagDun* defender = Armed(4, 6, 5);
    Arm(defender->Unit(), 2, {});
    Prep().SetAttacker(attacker, 0, 0);
    Prep().SelectWeapon(0);
    Prep().SetDefender(defender);
    BattlePrepState& p = Prep();
    BattlePrepData& d = Data();
    struct Case {
        const char* name;
        // Some setters are overloaded for a member index and for a unit. The lambdas pick the
        // index form and, capturing nothing, convert to plain function pointers that fit in the
        // table.
        int32_t (*byMember)(BattlePrepState&, int32_t, int32_t);
        int32_t* word;
        int32_t* action;  // the action a join flag sets, else null
    };
    const Case cases[] = {
        {"attacker word 1", [](BattlePrepState& s, int32_t m, int32_t v) { return s.SetAttackerUnitActionA(m, v); },
         &d.attackerWords[0], &d.attacker.action},
        {"attacker word 2", [](BattlePrepState& s, int32_t m, int32_t v) { return s.SetAttackerUnitMarkA(m, v); },
         &d.attackerWords[1], nullptr},
        {"attacker word 4", [](BattlePrepState& s, int32_t m, int32_t v) { return s.SetAttackerUnitActionB(m, v); },
         &d.attackerWords[3], &d.attacker.action},
        {"attacker word 5", [](BattlePrepState& s, int32_t m, int32_t v) { return s.SetAttackerUnitMarkB(m, v); },
         &d.attackerWords[4], nullptr},
        {"defender word 1", [](BattlePrepState& s, int32_t m, int32_t v) { return s.SetDefenderUnitAction(m, v); },
         &d.defenderWords[0], &d.defender.action},
        {"defender word 2", [](BattlePrepState& s, int32_t m, int32_t v) { return s.SetDefenderUnitMark(m, v); },
         &d.defenderWords[1], nullptr},
    };
    // Member 1 is tried first so that the word can be seen still at 0 after the refusal. Then 1
    // joins and 0 leaves; for words with an action, joining sets attack and leaving sets none.
    for (const Case& c : cases) {
        EXPECT_EQ(c.byMember(p, 1, 1), -1) << c.name;
        EXPECT_EQ(*c.word, 0) << c.name;
        EXPECT_EQ(c.byMember(p, 0, 1), 0) << c.name;
        EXPECT_EQ(*c.word, 1) << c.name;
        if (c.action != nullptr) {
            EXPECT_EQ(*c.action, kActionAttack) << c.name;
        }
        EXPECT_EQ(c.byMember(p, 0, 0), 0) << c.name;
        if (c.action != nullptr) {
            EXPECT_EQ(*c.action, kActionNone) << c.name;
        }
    }
    // By unit: the unit must be the side's; word 3 exists by unit only.
    EXPECT_EQ(p.SetAttackerUnitValue(defender->Unit(), 9), -1);
    EXPECT_EQ(p.SetAttackerUnitValue(attacker->Unit(), 9), 0);
    EXPECT_EQ(d.attackerWords[2], 9);
    EXPECT_EQ(p.SetDefenderUnitMark(attacker->Unit(), 1), -1);
    // The member action setter never acts on member 0, and no other member exists.
    EXPECT_EQ(p.SetAttackerUnitAction(attacker->Unit(), 1), -1);
    // The weapon setters: a slot gives action 0, a negative one no weapon and action 3; the twin is the same.
    EXPECT_EQ(p.SetDefenderUnitWeapon(1, 2), -1);
    EXPECT_EQ(p.SetDefenderUnitWeapon(defender->Unit(), 2), 0);
    EXPECT_EQ(d.defender.weaponIndex[0], 2);
    EXPECT_EQ(d.defender.action, kActionAttack);
    EXPECT_EQ(p.SetAttackerUnitWeaponB(0, -1), 0);
    EXPECT_EQ(d.attacker.weapons[0], nullptr);
    EXPECT_EQ(d.attacker.action, kActionNone);
    EXPECT_EQ(p.Kind(), kBattleKindUnset);
    // No squad at all: refused.
    p.Reset(kBattlePrepAllParts);
    // Member 0 was accepted above, so this refusal comes from the missing squad and not from the
    // index.
    EXPECT_EQ(p.SetAttackerUnitActionA(0, 1), -1);
}

// The ally is created before both enemies yet must be listed after them, so the expected order
// cannot come from creation order alone. Marks decide who is listed: a marked ally counts as a
// target, an unmarked enemy does not.
TEST_F(BattlePrepTest, MapWeaponTargetsListRelatedSquadsFirstEachOnceAndOnlyMarked) {
    TagDun* attacker = Armed(0, 5, 5, {.mapKind = 1});
    preptest::PrepWorld::GiveSpirit(attacker, preptest::kSpiritSureHit);
    TagDun* ally = Armed(0, 3, 3);
    TagDun* enemy = Armed(4, 8, 8);
    TagDun* unmarkedEnemy = Armed(4, 9, 9);
    TagDun* secondEnemy = Armed(4, 10, 10);
    TagDun* emptySquad = rask::mt::TagManagerDun::Instance()->Allocate();
    // The squad has no unit to be placed with, so it is put in play by hand. It must still be
    // listed when marked, but without a forecast, as there is no unit to hit.
    rask::mt::RegisterTagInPlay(emptySquad);
    for (TagDun* marked : {ally, enemy, secondEnemy, emptySquad}) marked->State().stateFlags |= kTargetCandidateMark;
    (void)unmarkedEnemy;
    Prep().SetAttacker(attacker, 0, 0);
    Prep().SelectWeapon(0);
    Prep().BuildMapWeaponTargets();
    // Asserted because the loops below read entries by index and mean something only if exactly
    // four were written.
    ASSERT_EQ(Data().mapTargetCount, 4);
    const std::vector<TagDun*> expected = {enemy, secondEnemy, ally, emptySquad};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Data().mapTargets[i].tag, expected[static_cast<size_t>(i)]) << i;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Data().mapTargets[i].forecastHit, 400) << i;
        EXPECT_EQ(Data().mapTargets[i].forecastRawHit, 400) << i;
    }
    EXPECT_EQ(Data().mapTargets[3].forecastHit, kForecastNone);
    EXPECT_EQ(Data().mapTargets[3].forecastRawHit, kForecastNone);
    // Without a weapon the list stays empty; a new attacker clears it.
    Prep().SelectWeapon(-1);
    Prep().BuildMapWeaponTargets();
    EXPECT_EQ(Data().mapTargetCount, 0);
}

// A forecast appears as soon as a side has both a weapon and an opponent: SetDefender fills the
// attacker's, and SetDefenderResponse with a slot fills the defender's. Until then the field holds
// kForecastNone.
TEST_F(BattlePrepTest, ForecastsAreFilledOnlyForSetParticipants) {
    TagDun* attacker = Armed(0, 5, 5);
    preptest::PrepWorld::GiveSpirit(attacker, preptest::kSpiritSureHit);
    TagDun* defender = Armed(4, 6, 5);
    preptest::PrepWorld::GiveSpirit(defender, preptest::kSpiritSureEvade);
    preptest::PrepWorld::GiveSpirit(defender, preptest::kSpiritSureHit);
    Prep().SetAttacker(attacker, 0, 0);
    Prep().SelectWeapon(0);
    EXPECT_EQ(Data().attacker.forecastHit, kForecastNone);  // no defender yet
    // Asks for a forecast against a squad that is not the defender yet. The 0 is a real result, a
    // certain miss through the target's spirit 3, and differs from the -1 returned at the end,
    // when no attacker is set.
    EXPECT_EQ(Prep().ForecastHitAgainst(defender), 0);
    Prep().SetDefender(defender);
    // Spirit 3 on the defender wins over spirit 7 on the attacker; its own spirit 7 makes its counter sure.
    EXPECT_EQ(Data().attacker.forecastHit, 0);
    EXPECT_EQ(Data().defender.forecastHit, kForecastNone);  // it has no weapon chosen
    Prep().SetDefenderResponse(0, kActionAttack, 0);
    EXPECT_EQ(Data().defender.forecastHit, 400);
    EXPECT_EQ(Data().defender.forecastRawHit, 400);
    Prep().Reset(kBattlePrepAllParts);
    EXPECT_EQ(Prep().ForecastHitAgainst(defender), -1);
}

// Taking part depends on being set in the state, not on side or position: the bystander shares the
// defender's side but was never added. IsDefenderOrSupport leaves the attacker out, while
// TakesPart includes it.
TEST_F(BattlePrepTest, WhoTakesPart) {
    TagDun* attacker = Armed(0, 5, 5);
    TagDun* defender = Armed(4, 6, 5);
    TagDun* guard = Armed(4, 7, 5);
    TagDun* bystander = Armed(4, 9, 9);
    Prep().SetAttacker(attacker, 0, 0);
    Prep().SelectWeapon(0);
    Prep().SetDefender(defender);
    Prep().SetDefenderSupportSlotCount(2);
    Prep().AddSupportDefender(guard, 0);
    EXPECT_TRUE(Prep().IsDefenderOrSupport(defender->Unit()));
    EXPECT_TRUE(Prep().IsDefenderOrSupport(guard->Unit()));
    EXPECT_FALSE(Prep().IsDefenderOrSupport(attacker->Unit()));
    EXPECT_FALSE(Prep().IsDefenderOrSupport(bystander->Unit()));
    EXPECT_TRUE(Prep().TakesPart(attacker->Unit()));
    EXPECT_FALSE(Prep().TakesPart(bystander->Unit()));
    EXPECT_FALSE(Prep().TakesPart(nullptr));
}

TEST_F(BattlePrepTest, ACombinationWeaponTakesItsPartnerFromTheMap) {
    // Row {robot 0x13100000 slot 3, robot 0x13300001 slot 4} of the combination table.
    Coordinator* user = Make(static_cast<int32_t>(0x80010000u), 0x13100000);
    Coordinator* partner = Make(static_cast<int32_t>(0x80020000u), 0x13300001);
    Arm(user, 3, {.attributes = 0x30});
    Arm(partner, 4, {.attributes = 0x30});
    TagDun* attacker = Place(user, 0, 5, 5);
    TagDun* partnerSquad = Place(partner, 0, 6, 6);
    Prep().SetAttacker(attacker, 0, 0);
    Prep().SelectWeapon(3);
    Prep().SetDefender(Armed(4, 7, 5));
    EXPECT_EQ(Data().kindWord, kBattleKindNormal | kBattleFlagComboWeapon);
    // Asserted before a reference to the first record is taken, since that record has meaning only
    // when a partner was found.
    ASSERT_EQ(Data().attackerCombo.count, 1);
    const BattleSide& record = Data().attackerCombo.records[0];
    EXPECT_EQ(record.kind, kRoleComboPartner);
    EXPECT_EQ(record.tag, partnerSquad);
    EXPECT_EQ(record.weaponIndex[0], 4);
    EXPECT_EQ(record.action, kActionAttack);
    EXPECT_EQ(Data().attackerCombo.memberIndex[0], 0);
    EXPECT_EQ(Data().defenderCombo.count, 0);
    EXPECT_EQ(Prep().GetComboStatus(0, 0), 1);
    // Another weapon: no partners.
    Prep().SetAttackerUnitWeapon(0, -1);
    EXPECT_EQ(Data().attackerCombo.count, 0);
    EXPECT_EQ(Data().attackerCombo.memberIndex[0], -1);
    EXPECT_EQ(Prep().GetComboStatus(0, 0), 0);
}

TEST_F(BattlePrepTest, AComputerDefenderTakesItsRememberedResponse) {
    TagDun* attacker = Armed(0, 5, 5);
    TagDun* defender = Armed(4, 6, 5);
    defender->State().aiBits |= 1;
    struct Case {
        const char* name;
        RememberedResponse remembered;
        int32_t action, slot;
    };
    const Case cases[] = {
        {"counterattack", {0, 0, kActionAttack}, kActionAttack, 0},
        {"defend", {-1, -1, kActionDefend}, kActionDefend, -1},
        {"evade", {-1, -1, kActionEvade}, kActionEvade, -1},
        {"none", {-1, -1, kActionNone}, kActionNone, -1},
    };
    for (const Case& c : cases) {
        Prep().SetAttacker(attacker, 0, 0);
        Prep().SelectWeapon(0);
        Prep().SetDefender(defender);
        // Set by hand because the automatic choice does nothing while the target member is
        // negative, as the end of this test shows.
        Data().targetMember = 0;
        // The remembered response lives in the window state, outside the preparation data, and is
        // written right before the call so that it replaces whatever the setters or the previous
        // row left there.
        GetBattlePrepWindowState().remembered = c.remembered;
        Prep().AutoChooseDefenderResponse();
        EXPECT_EQ(Data().defender.action, c.action) << c.name;
        EXPECT_EQ(Data().defender.weaponIndex[0], c.slot) << c.name;
    }
    // Without a target member nothing is chosen.
    Prep().SetDefender(defender);
    Data().targetMember = -1;
    // An attack is remembered here on purpose: if the missing target member were ignored, the
    // action would turn to attack instead of staying none.
    GetBattlePrepWindowState().remembered = {0, 0, kActionAttack};
    Prep().AutoChooseDefenderResponse();
    EXPECT_EQ(Data().defender.action, kActionNone);
}

// Display side 0 is the player's squad whichever side attacks, so the two records swap when side 4
// attacks side 0. With a squad missing there is no swap and side 0 is the attacker; an index past
// 1 gives null.
TEST_F(BattlePrepTest, TheDisplaySidesFollowTheBattleOrder) {
    TagDun* enemy = Armed(4, 5, 5);
    TagDun* player = Armed(0, 6, 5);
    // An enemy attacking a player's squad is shown the other way round.
    Prep().SetAttacker(enemy, 0, 0);
    Prep().SelectWeapon(0);
    EXPECT_EQ(Prep().GetDisplaySide(0), &Data().attacker);  // a squad is missing
    Prep().SetDefender(player);
    EXPECT_EQ(Prep().GetDisplaySide(0), &Data().defender);
    EXPECT_EQ(Prep().GetDisplaySide(1), &Data().attacker);
    Prep().SetAttacker(player, 0, 0);
    Prep().SelectWeapon(0);
    Prep().SetDefender(enemy);
    EXPECT_EQ(Prep().GetDisplaySide(0), &Data().attacker);
    EXPECT_EQ(Prep().GetDisplaySide(2), nullptr);
}

}  // namespace
