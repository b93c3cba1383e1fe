#include <gtest/gtest.h>

#include "battle/prep/battle_prep_fixture.h"

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

class BattlePrepWindowTest : public preptest::PrepWorld {
protected:
    static void ComputerControlled(TagDun* tag) { tag->State().aiBits |= 1; }
    static void StartAttack(TagDun* attacker) {
        SetAttackerGlobal(attacker, 0, 0);
        SelectWeaponGlobal(0);
    }
};

TEST_F(BattlePrepWindowTest, TheDefenderNeedsAnArmedAttacker) {
    TagDun* attacker = Fighter(4, 5, 5);
    TagDun* defender = Fighter(0, 6, 5);
    EXPECT_EQ(SetDefenderGlobal(defender), -1);
    SetAttackerGlobal(attacker, 0, 0);
    EXPECT_EQ(SetDefenderGlobal(defender), -1);  // no weapon chosen
    SelectWeaponGlobal(0);
    EXPECT_EQ(SetDefenderGlobal(defender), 0);
    EXPECT_EQ(Data().defender.tag, defender);
    EXPECT_EQ(GetTargetMember(), 0);
}

TEST_F(BattlePrepWindowTest, APlayerDefenderWithoutWeaponEvadesOrDefendsByForecastAndHp) {
    // The attacker's forecast against the evading defender at distance 1: (surplus x 10 / 100 for robot class 0,
    // plus (5 - 1) x 3) / 2, the surplus being the weapon's hit: 470 gives (47 + 12) / 2 = 29, 480 gives 30. The forecast damage while defending is 1000 x 60 / 100 = 600.
    struct Case {
        const char* name;
        int32_t weaponHit, hp, action;
    };
    const Case cases[] = {
        {"forecast 29", 470, 5000, kActionEvade},
        {"forecast 30, HP below the damage", 480, 599, kActionEvade},
        {"forecast 30, HP equal to the damage", 480, 600, kActionDefend},
    };
    int16_t y = 2;
    for (const Case& c : cases) {
        TagDun* attacker = Fighter(4, 5, y);
        TagDun* defender = Fighter(0, 6, y, false);
        y = static_cast<int16_t>(y + 3);
        attacker->Unit()->robot->weapons->weapons[0]->baseHit = static_cast<uint16_t>(c.weaponHit);
        defender->Unit()->robot->data->maxHp = 5000;
        defender->Unit()->robot->data->hp = c.hp;
        StartAttack(attacker);
        ASSERT_EQ(SetDefenderGlobal(defender), 0) << c.name;
        EXPECT_EQ(Data().defender.action, c.action) << c.name;
        EXPECT_EQ(Data().defender.weaponIndex[0], -1) << c.name;
    }
}

TEST_F(BattlePrepWindowTest, APlayerDefenderCountersWithItsRememberedWeapon) {
    TagDun* attacker = Fighter(4, 5, 5);
    TagDun* defender = Fighter(0, 6, 5);
    StartAttack(attacker);
    ASSERT_EQ(SetDefenderGlobal(defender), 0);
    EXPECT_EQ(GetBattlePrepWindowState().remembered.slot, 0);
    EXPECT_EQ(Data().defender.action, kActionAttack);
    EXPECT_EQ(Data().defender.weaponIndex[0], 0);
    EXPECT_GE(Data().defender.forecastHit, 0);  // its counter has a forecast now
    // The window's choices: defend, then an attack without slot takes the remembered one.
    EXPECT_EQ(SetDefenderResponseGlobal(defender->Unit(), kActionDefend, -1), 0);
    EXPECT_EQ(Data().defender.action, kActionDefend);
    EXPECT_EQ(Data().defender.weapons[0], nullptr);
    EXPECT_EQ(SetDefenderResponseGlobal(defender->Unit(), kActionAttack, -1), 0);
    EXPECT_EQ(Data().defender.action, kActionAttack);
    EXPECT_EQ(Data().defender.weaponIndex[0], 0);
    EXPECT_EQ(SetDefenderResponseGlobal(attacker->Unit(), kActionDefend, -1), -1);  // not the defender's unit
    // Without a remembered slot an attack response becomes defend.
    GetBattlePrepWindowState().remembered.slot = -1;
    EXPECT_EQ(SetDefenderResponseGlobal(defender->Unit(), kActionAttack, -1), 0);
    EXPECT_EQ(Data().defender.action, kActionDefend);
    // The member row falls back to the same path.
    EXPECT_EQ(SetDefenderMemberResponse(0, kActionEvade), 0);
    EXPECT_EQ(Data().defender.action, kActionEvade);
    EXPECT_EQ(SetDefenderMemberResponse(1, kActionEvade), -1);
}

TEST_F(BattlePrepWindowTest, SupportRequestsNeedSlotsAndATargetMember) {
    TagDun* attacker = Fighter(0, 5, 5);
    TagDun* defender = Fighter(4, 6, 5);
    TagDun* helper = Fighter(0, 5, 6);
    helper->State().stateFlags |= 0x8;  // an action left
    GiveSkill(helper->Unit(), 0, 32);
    helper->Unit()->pilot->data->supportAttackCount = 1;
    StartAttack(attacker);
    EXPECT_EQ(SelectSupportAttackerGlobal(0), -1);  // no slots yet
    ASSERT_EQ(SetDefenderGlobal(defender), 0);
    // The rules list the helper; it is added from another squad and selected.
    ASSERT_EQ(GetSupportAttackerSlotCount(), 1);
    EXPECT_EQ(GetSupportAttacker(0).squad, helper);
    EXPECT_EQ(GetSupportAttacker(0).slot, 0);
    EXPECT_EQ(GetSupportAttackerOrigin(0), 0);
    EXPECT_EQ(GetSelectedSupportAttacker(), 0);
    EXPECT_EQ(Data().kindWord, kBattleKindNormal | kBattleFlagSupportOther);
    EXPECT_EQ(GetSupportAttackerCandidate(0)->tag, helper);

    struct Case {
        const char* name;
        int32_t index, slot, result;
    };
    const Case weapons[] = {{"index past the slots", 1, 0, -1}, {"negative slot", 0, -1, -1}, {"slot 0", 0, 0, 0}};
    for (const Case& c : weapons) EXPECT_EQ(SelectSupportWeaponGlobal(c.index, c.slot), c.result) << c.name;
    // After spirit commands the supports are rebuilt; the selected helper keeps the weapon the player gave it.
    Arm(helper->Unit(), 1, {.minRange = 1, .maxRange = 3});
    ASSERT_EQ(SelectSupportWeaponGlobal(0, 1), 0);
    TagDun* second = Fighter(0, 4, 5);  // a second helper, listed only by the rebuild
    second->State().stateFlags |= 0x8;
    GiveSkill(second->Unit(), 0, 32);
    second->Unit()->pilot->data->supportAttackCount = 2;  // the rules' pick: most support attacks left
    ReapplySupportAfterSpirits();
    ASSERT_EQ(GetSupportAttackerSlotCount(), 2);
    const int32_t kept = GetSupportAttacker(0).squad == helper ? 0 : 1;
    EXPECT_EQ(GetSupportAttacker(kept).squad, helper);
    EXPECT_EQ(GetSelectedSupportAttacker(), kept);
    EXPECT_EQ(GetSupportAttacker(kept).slot, 1);
    EXPECT_EQ(SelectSupportAttackerGlobal(2), -1);
    EXPECT_EQ(SelectSupportAttackerGlobal(-1), 0);
    EXPECT_EQ(GetSelectedSupportAttacker(), -1);
    EXPECT_EQ(Data().kindWord, kBattleKindNormal);
    EXPECT_EQ(GetSupportAttackerOrigin(2), 2);
    EXPECT_EQ(SelectSupportDefenderGlobal(0), -1);  // no support-defender slots
    Data().targetMember = -1;
    EXPECT_EQ(SelectSupportAttackerGlobal(0), -1);
    EXPECT_EQ(GetTargetMember(), -1);
}

TEST_F(BattlePrepWindowTest, SupportDefendersAreTriedAndSelectedForTheComputerOrWithTheOption) {
    // A computer-controlled defender of the computer's side group: the guard survives both trials (600 and 750 of
    // 5000 HP) and is selected.
    TagDun* attacker = Fighter(0, 5, 5);
    TagDun* defender = Fighter(4, 6, 5);
    ComputerControlled(defender);
    TagDun* guard = Guard(4, 7, 5);
    guard->Unit()->robot->data->maxHp = guard->Unit()->robot->data->hp = 5000;
    StartAttack(attacker);
    Prep().SetDefender(defender);
    Data().targetMember = 0;
    Prep().AutoSelectSupportDefender();
    ASSERT_EQ(GetSupportDefenderCandidateCount(), 1);
    EXPECT_EQ(GetSupportDefenderCandidate(0).squad, guard);
    EXPECT_EQ(GetSupportDefenderCandidate(0).memberValue, 0);
    EXPECT_EQ(GetSupportDefenderCandidate(0).outcome, 1);
    EXPECT_EQ(GetBestSupportDefenderCandidate(), 0);
    EXPECT_EQ(Data().supportDefenders[0].kind, kRoleSupportDefenderOther);
    EXPECT_EQ(GetSelectedSupportDefender(), 0);
    EXPECT_TRUE(Prep().IsDefenderOrSupport(guard->Unit()));
    // The trials ran on the simulation state and left it empty.
    EXPECT_EQ(GetSimulationBattlePrepState().Data().defender.tag, nullptr);

    // A player's defender: a guard whose defensive skill negates (kind 7 at Will 130, chance 50, and draws below 50)
    // is the rules' choice, but the player selects it: the automatic support defence is off.
    TagDun* enemy = Fighter(4, 15, 15);
    TagDun* mine = Fighter(0, 16, 15);
    TagDun* shield = Guard(0, 17, 15);
    shield->Unit()->robot->data->subKindSummary = 7 << 3;
    shield->Unit()->pilot->data->will = 130;
    plat::os::GameRandom().Seed(ruletest::kDrawsBelow50);
    StartAttack(enemy);
    ASSERT_EQ(SetDefenderGlobal(mine), 0);
    ASSERT_EQ(GetSupportDefenderCandidateCount(), 1);
    EXPECT_EQ(GetSupportDefenderCandidate(0).outcome, 0);
    EXPECT_EQ(GetSelectedSupportDefender(), -1);
    EXPECT_EQ(SelectSupportDefenderGlobal(0), 0);
    EXPECT_EQ(GetSelectedSupportDefender(), 0);
}

TEST_F(BattlePrepWindowTest, MemberRowsWithoutRecommendationClearTheMembersWeapon) {
    TagDun* attacker = Fighter(0, 5, 5);
    TagDun* defender = Fighter(4, 6, 5, false);
    StartAttack(attacker);
    ASSERT_EQ(SetDefenderGlobal(defender), 0);
    Data().attackerWords[0] = Data().attackerWords[1] = Data().attackerWords[2] = 5;
    EXPECT_EQ(JoinAttackerMember(1, 1), -1);
    EXPECT_EQ(JoinAttackerMember(0, 1), 0);
    EXPECT_EQ(Data().attacker.weaponIndex[0], -1);
    EXPECT_EQ(Data().attacker.action, kActionNone);
    EXPECT_EQ(Data().attackerWords[0], 0);
    EXPECT_EQ(Data().attackerWords[1], 0);
    EXPECT_EQ(Data().attackerWords[2], 0);
    EXPECT_EQ(Prep().Kind(), kBattleKindUnset);
    EXPECT_EQ(SetAttackerMemberWeapon(0, 0), 0);
    EXPECT_EQ(Data().attacker.weaponIndex[0], 0);
    EXPECT_EQ(Data().attacker.action, kActionAttack);
    EXPECT_EQ(Prep().Kind(), kBattleKindNormal);
    EXPECT_TRUE(Prep().CanMemberAct(0, 0));
    EXPECT_FALSE(Prep().CanMemberAct(0, 1));
    EXPECT_FALSE(Prep().CanMemberAct(1, 0));  // the defender has no weapon
    int32_t code = -1;
    EXPECT_EQ(Prep().GetMemberStatus(0, 0, code), 0);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Prep().GetMemberStatus(1, 0, code), 7);
    attacker->State().stateFlags |= 0x1000;
    EXPECT_EQ(Prep().GetMemberStatus(0, 0, code), 0);
    EXPECT_EQ(code, 3);
}

}  // namespace
