// The battle scene's set-up: the playback input the main sequence hands the battle animation is filled from the live
// preparation state and the calculated result record. The squads are the preparation tests' fighters (one attack's
// raw damage is 1000); an enemy of side 4 attacks player squads of side 0, so the pair is drawn swapped (sides 4..7
// come after side 0).
#include <gtest/gtest.h>

#include "battle/calc/battle_calc.h"
#include "battle/prep/battle_prep_fixture.h"
#include "battleanim/playback/battle_animation.h"
#include "battle/providers/playback_input.h"
#include "data/window_queries.h"

namespace {

using rask::mt::TagDun;

constexpr uint32_t kStateInWeaponArea = 0x20;
constexpr uint16_t kEnemyModel = 77;
constexpr uint16_t kPlayerModel = 12;

class SceneSetupTest : public preptest::PrepWorld {
protected:
    void SetUp() override {
        PrepWorld::SetUp();
        enemy_ = Fighter(4, 5, 5);
        player_ = Fighter(0, 6, 5);
        Fill(enemy_, 5000, 4000, 100, 90);
        Fill(player_, 3000, 2500, 120, 60);
        enemy_->Unit()->robot->definition->robotNumber = kEnemyModel;
        player_->Unit()->robot->definition->robotNumber = kPlayerModel;
        ResetBattleOverrides(overrides_);
        for (BattleScriptOverride& row : overrides_.rows) {
            row.words[0] = 1;  // hit
            row.words[5] = 3;  // no critical
        }
    }

    static void Fill(TagDun* tag, int32_t maxHp, int32_t hp, int16_t maxEn, int16_t en) {
        RobotData& robot = *tag->Unit()->robot->data;
        robot.maxHp = maxHp;
        robot.hp = hp;
        robot.maxEn = maxEn;
        robot.en = en;
    }
    static BattleCalc& Calc() { return GetBattleCalc(); }

    // The enemy attacks the player, which answers with `action` (a counter uses slot 0); the battle is calculated.
    void Prepare(int32_t action) {
        Prep().SetAttacker(enemy_, 0, 0);
        Prep().SelectWeapon(0);
        Prep().SetDefender(player_);
        Prep().SetSelectedIndex(0);
        Prep().SetDefenderResponse(0, action, action == kActionAttack ? 0 : -1);
    }
    void Fight(int32_t action) {
        Prepare(action);
        Calc().ResolveExchange(&overrides_, 0, 1);
    }
    // The unit entry showing the squad's robot.
    static const BattleUnitEntry* EntryOf(const BattlePlaybackInput& input, const TagDun* tag) {
        for (uint32_t i = 0; i < input.unitCount; ++i) {
            if (input.units[i].hp == tag->Unit()->robot->data->hp) return &input.units[i];
        }
        return nullptr;
    }

    // The enemy's map weapon (slot 1, EN 40) against the squads marked in its area.
    void PrepareMapWeapon() {
        WeaponRecord& weapon = Arm(enemy_->Unit(), 1, {.power = 1000, .maxRange = 3, .enCost = 40, .mapKind = 1});
        for (uint8_t& rank : weapon.terrainRanks) rank = 1;
        Prep().SetAttacker(enemy_, 0, 0);
        Prep().SelectWeapon(1);
        Prep().BuildMapWeaponTargets();
    }

    TagDun* enemy_ = nullptr;
    TagDun* player_ = nullptr;
    BattleOverrides overrides_;
};

TEST_F(SceneSetupTest, AnAttackAndItsCounterFillTheUnitsAndThreeActions) {
    // The counter is a critical hit: only the counter's row forces it.
    overrides_.rows[kStepCounter].words[5] = 1;
    Fight(kActionAttack);
    ASSERT_EQ(Calc().Result().exchangeCount, 2);

    BattlePlaybackInput* input = BuildBattleScene();
    Calc().SetupFromPrep(input);

    // The attacker first, then the participants not yet shown: the defender.
    ASSERT_EQ(input->unitCount, 2u);
    const BattleUnitEntry& attacker = input->units[0];
    const BattleUnitEntry& defender = input->units[1];
    EXPECT_EQ(attacker.maxHp, 5000);
    EXPECT_EQ(attacker.hp, 4000);
    EXPECT_EQ(attacker.maxEn, 100);
    EXPECT_EQ(attacker.en, 90);
    EXPECT_EQ(attacker.robotNumber, kEnemyModel);
    EXPECT_EQ(defender.robotNumber, kPlayerModel);
    EXPECT_EQ(defender.maxHp, 3000);
    EXPECT_EQ(defender.hp, 2500);
    EXPECT_EQ(defender.maxEn, 120);
    EXPECT_EQ(defender.en, 60);
    EXPECT_EQ(input->units[2].robotNumber, -1);  // the rest stay empty

    // The player's side 0 is drawn first: the pair is swapped. Side group codes: side 0 is 0, side 4 is 2.
    EXPECT_EQ(input->sides[0].panelKind, 0);
    EXPECT_EQ(input->sides[1].panelKind, 2);

    ASSERT_EQ(input->options[kOptActionCount], 3);
    EXPECT_EQ(input->options[kOptQuote], 0);  // the defender counters
    EXPECT_EQ(input->options[kOptFacesShown], 1);

    // The opening record: the attacker faces the defender.
    const PlaybackAction& opening = input->actions[0];
    ASSERT_EQ(opening.actorCount, 1);
    ASSERT_EQ(opening.targetCount, 1);
    EXPECT_EQ(opening.actors[0].unit, &attacker);
    EXPECT_EQ(opening.targets[0].unit, &defender);
    EXPECT_EQ(opening.side, 1);
    EXPECT_EQ(opening.bannerCode, -1);

    // The attack (role 0) and the counter (role 3), each a clean hit; the counter is critical (1000 x 1.25).
    struct Row {
        const BattleUnitEntry* actor;
        const BattleUnitEntry* target;
        uint8_t side;
        int32_t kindCode;
        int32_t damage;
        uint8_t critical;
    };
    const Row rows[] = {{&attacker, &defender, 1, 0, 1000, 0}, {&defender, &attacker, 0, 1, 1250, 1}};
    for (int n = 0; n < 2; ++n) {
        const PlaybackAction& action = input->actions[static_cast<size_t>(n + 1)];
        SCOPED_TRACE(n);
        ASSERT_EQ(action.actorCount, 1);
        ASSERT_EQ(action.targetCount, 1);
        EXPECT_EQ(action.actors[0].unit, rows[n].actor);
        EXPECT_EQ(action.actors[0].value, 0);  // weapon slot 0
        EXPECT_EQ(action.targets[0].unit, rows[n].target);
        EXPECT_EQ(action.side, rows[n].side);
        EXPECT_EQ(action.bannerCode, rows[n].kindCode);
        EXPECT_EQ(action.bannerFlag, 0);
        EXPECT_EQ(action.targets[0].resultKind, kResultDamaged);
        EXPECT_EQ(action.targets[0].damage, rows[n].damage);
        EXPECT_EQ(action.targets[0].byte2, rows[n].critical);
        EXPECT_EQ(action.targets[0].barrierShown, 0);
    }
    EXPECT_EQ(input->actions[3].actorCount, 0);
}

TEST_F(SceneSetupTest, AMissAndADefenderThatEvadesShowTheEvasion) {
    for (BattleScriptOverride& row : overrides_.rows) row.words[0] = 3;  // never hits
    Fight(kActionEvade);

    BattlePlaybackInput* input = BuildBattleScene();
    Calc().SetupFromPrep(input);
    EXPECT_EQ(input->options[kOptQuote], 2);  // the defender evades
    const BattleTargetResult& result = input->actions[1].targets[0];
    EXPECT_EQ(result.resultKind, kResultEvaded);
    EXPECT_EQ(result.damage, 0);
}

TEST_F(SceneSetupTest, EachAttackTakesItsWeaponsAnimationAndCutIn) {
    // The attacker's weapon names animation 7 and weapon cut-in 2 (byte 4); the counter's weapon animation 3 and the
    // pilot's cut-in (byte 1); a weapon without a cut-in byte has none (-2).
    struct Case {
        uint8_t counterCutInByte;
        int16_t counterCutIn;
    };
    for (const Case c : {Case{1, -1}, Case{0, -2}}) {
        SCOPED_TRACE(c.counterCutInByte);
        WeaponRecord& attack = *enemy_->Unit()->robot->weapons->weapons[0];
        WeaponRecord& counter = *player_->Unit()->robot->weapons->weapons[0];
        attack.battleAnimation = 7;
        attack.battleCutIn = 4;
        counter.battleAnimation = 3;
        counter.battleCutIn = c.counterCutInByte;
        Fight(kActionAttack);
        ASSERT_EQ(Calc().Result().exchangeCount, 2);

        BattlePlaybackInput* input = BuildBattleScene();
        Calc().SetupFromPrep(input);
        EXPECT_EQ(input->actions[0].actors[0].weaponAnimation, -1);  // the opening plays no weapon
        EXPECT_EQ(input->actions[0].actors[0].cutIn, -2);
        EXPECT_EQ(input->actions[1].actors[0].weaponAnimation, 7);
        EXPECT_EQ(input->actions[1].actors[0].cutIn, 2);
        EXPECT_EQ(input->actions[2].actors[0].weaponAnimation, 3);
        EXPECT_EQ(input->actions[2].actors[0].cutIn, c.counterCutIn);
    }
}

TEST_F(SceneSetupTest, UnitsCarryTheirCrewsNamesAndTheirPilotsQuoteSetAndCutIn) {
    // The enemy's pilot speaks quote set 2 (its byte 3) and has cut-in 4 (byte 5); the player's names neither (0).
    enemy_->Unit()->pilot->definition->battleQuoteSet = 3;
    enemy_->Unit()->pilot->definition->battleCutIn = 5;
    player_->Unit()->pilot->definition->battleQuoteSet = 0;
    player_->Unit()->pilot->definition->battleCutIn = 0;
    Fight(kActionAttack);
    BattlePlaybackInput* input = BuildBattleScene();
    Calc().SetupFromPrep(input);
    const BattleUnitEntry* enemy = EntryOf(*input, enemy_);
    const BattleUnitEntry* player = EntryOf(*input, player_);
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(enemy->quoteSet, 2);
    EXPECT_EQ(player->quoteSet, -1);
    EXPECT_EQ(enemy->pilotCutIn, 4);
    EXPECT_EQ(player->pilotCutIn, -1);
    ASSERT_EQ(enemy->crewCount, 1);
    EXPECT_EQ(enemy->crewNames[0], GetPilotName(enemy_->Unit()->pilot));
    EXPECT_NE(enemy->crewNames[0], nullptr);
}

TEST_F(SceneSetupTest, ASupportDefenderStandingInIsShownWithTheDefenderItCovers) {
    TagDun* guard = Guard(0, 7, 5);
    Fill(guard, 5000, 4500, 100, 100);
    Prepare(kActionAttack);
    Prep().SetDefenderSupportSlotCount(1);
    Prep().AddSupportDefender(guard, 0);
    Prep().SelectDefenderSupport(0);
    Calc().ResolveExchange(&overrides_, 0, 1);
    ASSERT_EQ(Calc().Result().infos[0].substituted, 1);

    BattlePlaybackInput* input = BuildBattleScene();
    Calc().SetupFromPrep(input);
    const BattleUnitEntry* guardEntry = EntryOf(*input, guard);
    const BattleUnitEntry* playerEntry = EntryOf(*input, player_);
    ASSERT_NE(guardEntry, nullptr);
    ASSERT_NE(playerEntry, nullptr);
    const PlaybackAction& attack = input->actions[1];
    EXPECT_EQ(attack.secondary.leader, playerEntry);
    ASSERT_EQ(attack.secondary.count, 1);
    EXPECT_EQ(attack.secondary.units[0], guardEntry);
    // The guard defends without a shield: the defence is shown, the shield is not; it takes 600.
    ASSERT_EQ(attack.targetCount, 1);
    EXPECT_EQ(attack.targets[0].unit, guardEntry);
    EXPECT_EQ(attack.targets[0].markB, 1);
    EXPECT_EQ(attack.targets[0].markC, 0);
    EXPECT_EQ(attack.targets[0].damage, 600);
    // Shown once a scene.
    for (size_t n = 2; n < kPlaybackActions; ++n) EXPECT_EQ(input->actions[n].secondary.count, 0) << n;
}

TEST_F(SceneSetupTest, AnEventBattleTakesItsPresentationAndTheTargetsHpStates) {
    overrides_.rows[kStepAttack].words[10] = 2;
    overrides_.rows[kStepCounter].words[10] = 9;  // outside 0..2: 3
    Prep().SetEventBattle(7, 0x0105);
    Fight(kActionAttack);

    BattlePlaybackInput* input = BuildBattleScene();
    Calc().SetupFromPrep(input);
    EXPECT_EQ(input->options[kOptPresentationValue19], 1);
    EXPECT_EQ(input->options[kOptPresentationValue20] | input->options[kOptPresentationValue20 + 1] << 8, 7);
    EXPECT_EQ(input->options[kOptTitleKind], 5);  // the low byte of the scene number
    EXPECT_EQ(input->options[kOptKeepStates], 1);
    EXPECT_EQ(input->actions[1].targets[0].hpState, 2);
    EXPECT_EQ(input->actions[2].targets[0].hpState, 3);

    // Outside an event battle the states are left as they are and the defaults are taken.
    Prep().Reset(kBattlePrepAllParts);
    Fight(kActionAttack);
    input = BuildBattleScene();
    Calc().SetupFromPrep(input);
    EXPECT_EQ(input->options[kOptPresentationValue19], 0);
    EXPECT_EQ(input->options[kOptKeepStates], 0);
    EXPECT_EQ(input->actions[1].targets[0].hpState, 0);
}

TEST_F(SceneSetupTest, AMapWeaponShowsItsFirstExchangeOnly) {
    TagDun* second = Fighter(0, 7, 5);
    for (TagDun* tag : {player_, second}) tag->State().stateFlags |= kStateInWeaponArea;
    PrepareMapWeapon();
    ASSERT_EQ(Prep().Data().mapTargetCount, 2);
    TagDun* first = Prep().Data().mapTargets[0].tag;
    Calc().CalculateMapWeaponBattle(&overrides_, 1);
    ASSERT_EQ(Calc().Result().exchangeCount, 2);

    BattlePlaybackInput* input = BuildBattleScene();
    Calc().SetupFromPrep(input);

    // The attacker and the first listed target only, real (not a placeholder): a hostile squad.
    ASSERT_EQ(input->unitCount, 2u);
    EXPECT_EQ(input->units[1].hp, first->Unit()->robot->data->hp);
    EXPECT_EQ(input->options[kOptActionCount], 2);
    EXPECT_EQ(input->options[kOptQuote], 3);  // no defender response in a map-weapon battle
    const PlaybackAction& opening = input->actions[0];
    EXPECT_EQ(opening.actors[0].unit, &input->units[0]);
    EXPECT_EQ(opening.targets[0].unit, &input->units[1]);
    const PlaybackAction& shown = input->actions[1];
    ASSERT_EQ(shown.actorCount, 1);
    EXPECT_EQ(shown.actors[0].unit, &input->units[0]);
    EXPECT_EQ(shown.actors[0].enCost, 40);
    EXPECT_EQ(shown.actors[0].value, 1);
    ASSERT_EQ(shown.targetCount, 1);
    EXPECT_EQ(shown.targets[0].unit, &input->units[1]);
    EXPECT_EQ(shown.targets[0].damage, 1000);
    EXPECT_EQ(input->actions[2].actorCount, 0);  // the second exchange is not shown
}

TEST_F(SceneSetupTest, AMapWeaponWithoutTargetsShowsAPlaceholderOfTheAttacker) {
    PrepareMapWeapon();
    ASSERT_EQ(Prep().Data().mapTargetCount, 0);
    Calc().CalculateMapWeaponBattle(&overrides_, 1);

    BattlePlaybackInput* input = BuildBattleScene();
    Calc().SetupFromPrep(input);

    // The attacker's own robot twice: itself, then a placeholder with no model (0) but the same values.
    ASSERT_EQ(input->unitCount, 2u);
    EXPECT_EQ(input->units[0].robotNumber, kEnemyModel);
    EXPECT_EQ(input->units[1].robotNumber, 0);
    EXPECT_EQ(input->units[1].hp, 4000);
    EXPECT_EQ(input->units[1].maxEn, 100);
    // The opening record's target is found from the last entry: the placeholder.
    EXPECT_EQ(input->actions[0].actors[0].unit, &input->units[0]);
    EXPECT_EQ(input->actions[0].targets[0].unit, &input->units[1]);
    // The attacker's side 4 is drawn against itself: not swapped.
    EXPECT_EQ(input->actions[0].side, 0);
}

}  // namespace
