// The computer side on the demo stage: its squads of the demo roster on the demo cells, a player's attack answered
// by the attacked enemy's response, and the phases played through with the real AI. Unless a test puts the demo's
// AI data set in place, its squads have no think record of their own: under the built-in one an enemy never moves
// and strikes only what it reaches where it stands. Under the demo's default table an enemy waits its first turn,
// then advances over its real movement range on the nearest hostile squad.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/turn/ai_turn.h"
#include "app/progress/game_progress.h"
#include "battle/prep/battle_prep.h"
#include "data/ai/ai_bridge.h"
#include "data/coordinator.h"
#include "data/director/group_records.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/roster/unit_servicer.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/command_targets.h"
#include "draw2d/providers/map_loop.h"
#include "rules/providers/map_phase.h"
#include "map/map_phase_context.h"
#include "map/map_weapon_attack.h"
#include "map/sequence/map_sequence.h"
#include "rules/robots/robot_values.h"
#include "support/demo_stage_fixture.h"

namespace {

using rask::mt::TagDun;

void ResetBattlePrep() {
    GetBattlePrepState().Reset(kBattlePrepAllParts);
    SelectCurrentBattlePrepState(GetBattlePrepState());
    GetBattlePrepWindowState() = BattlePrepWindowState{};
}

// Squads in the order of the content kit's list: two player squads, the computer's friendly squad, three enemies.
class DemoMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        GetGameProgress() = GameProgress{};
        ResetBattlePrep();
        std::string error;
        ASSERT_TRUE(stage.Place(world, error)) << error;
        squads = stage.squads;
        // Deployed as the stage does it: each squad's unit on the map at its squad's cell, and the squads own their
        // units.
        for (TagDun* tag : squads) {
            ASSERT_TRUE(ActivateTagLeaderGroup(tag, ActivationRequest{tag->State().x, tag->State().y, 0}));
        }
        ASSERT_TRUE(rask::mt::RelinkSquadUnits(squads));
        vela::mt::MarkUnitListsDirty();
    }
    void TearDown() override {
        // The AI's objects go as at a phase's end, before the world whose units they point at.
        AiDestroyAll();
        ResetBattlePrep();
        ResetMapPhaseContext();
    }

    // The squad and its unit's own record on the cell, as the stage's deployment and a move leave them.
    static void Place(TagDun* tag, int16_t x, int16_t y) {
        tag->SetMapXY(x, y);
        vela::mt::UnitServicer(tag->Unit()).SetMapCell(x, y);
    }
    static const BattleSide& Defender() { return GetBattlePrepState().Data().defender; }
    // The player's first squad, standing at (x, 5), attacks the enemy at (14, 5) with its sword (slot 0, range 1)
    // or its rifle (slot 2, range 1 to 3).
    void PlayerAttacks(int16_t x, int32_t slot) {
        Place(squads[0], x, 5);
        ResetBattlePrep();
        ASSERT_EQ(SetAttackerGlobal(squads[0], 0, 0), 0);
        ASSERT_EQ(SelectWeaponGlobal(slot), 0);
        ASSERT_EQ(SetDefenderGlobal(squads[3]), 0);
    }

    testsupport::World world;
    testsupport::DemoStage stage;
    std::vector<TagDun*> squads;
};

TEST_F(DemoMapTest, AnAttackedEnemyCountersWithTheWeaponItsResponsePicks) {
    // The enemy carries a weapon of range 1 (slot 0) and one of range 1 to 2 (slot 1), neither with flag bit 0 nor
    // special. Its squad has no think record: the built-in one counter-attacks. No criterion of the response names
    // a weapon, so it takes the first weapon that reaches the attacker, in slot order.
    const struct {
        int16_t attackerX;
        int32_t attackerSlot;
        int32_t counterSlot;
    } cases[] = {{13, 0, 0}, {12, 2, 1}};
    for (const auto& c : cases) {
        PlayerAttacks(c.attackerX, c.attackerSlot);
        EXPECT_EQ(mt::GetAiDecision().responseCode, c.counterSlot) << "from x " << c.attackerX;
        EXPECT_EQ(mt::GetAiDecision().responseTarget, squads[3]) << "from x " << c.attackerX;
        EXPECT_EQ(Defender().action, kActionAttack) << "from x " << c.attackerX;
        EXPECT_EQ(Defender().weaponIndex[0], c.counterSlot) << "from x " << c.attackerX;
    }

    // Out of reach of both enemy weapons (the rifle from 3 cells away): an attack without a weapon, so no counter.
    PlayerAttacks(11, 2);
    EXPECT_EQ(mt::GetAiDecision().responseCode, mt::kAiResponseNoWeapon);
    EXPECT_EQ(Defender().action, kActionNone);
    EXPECT_EQ(Defender().weaponIndex[0], -1);

    // Flag bit 0 on the longer weapon: the response's criteria, which look at flagged weapons only, now name it,
    // although the first weapon reaches too.
    const_cast<WeaponRecord*>(squads[3]->Unit()->GetWeaponTable()->weapons[1])->attributes |= 0x1u;
    PlayerAttacks(13, 0);
    EXPECT_EQ(mt::GetAiDecision().responseCode, 1);
    EXPECT_EQ(Defender().weaponIndex[0], 1);
}

TEST_F(DemoMapTest, EnemiesWithNothingInReachEndTheirTurnsWhereTheyStand) {
    std::vector<std::pair<int16_t, int16_t>> cells;
    for (TagDun* tag : squads) cells.emplace_back(tag->State().x, tag->State().y);
    SetMapSequenceState(kMapSeqStageStart, kMapSeqKeepContinue);
    for (int frame = 0; frame < 2000 && GetGameProgress().stageTurn == 0; ++frame) {
        if (GetMapSequenceState() == kMapSeqPlayerControl) EndPlayerPhase();
        MapLoop(1.0 / 60);
    }
    ASSERT_EQ(GetGameProgress().stageTurn, 1);
    // Every computer squad had its turn and stayed where it stood; no battle was prepared.
    for (size_t i = 0; i < squads.size(); ++i) {
        EXPECT_EQ(squads[i]->State().x, cells[i].first) << "squad " << i;
        EXPECT_EQ(squads[i]->State().y, cells[i].second) << "squad " << i;
    }
    EXPECT_EQ(GetBattlePrepState().Data().attacker.tag, nullptr);
}

TEST_F(DemoMapTest, AnEnemyStrikesThePlayerSquadItReachesFromWhereItStands) {
    // The player's first squad next to the first enemy (14, 5), the second one two cells from it, both out of the
    // other enemies' reach: the enemy keeps the candidates within its reach of 2 and prefers the weaker (lower HP)
    // of the two, which only its second weapon reaches.
    Place(squads[0], 13, 5);
    Place(squads[1], 12, 5);
    squads[0]->Unit()->robot->data->hp = 500;
    squads[1]->Unit()->robot->data->hp = 100;
    // Not aboard a carrier, as the stage's placement leaves a placed squad: the AI's candidates.
    for (int i : {0, 1}) {
        squads[static_cast<size_t>(i)]->State().carrierLink = -1;
        squads[static_cast<size_t>(i)]->Unit()->GetGroupRecord()->carrierLink = -1;
    }
    SetMapSequenceState(kMapSeqStageStart, kMapSeqKeepContinue);
    for (int frame = 0; frame < 3000 && GetBattlePrepState().Data().attacker.tag == nullptr; ++frame) {
        if (GetMapSequenceState() == kMapSeqPlayerControl) EndPlayerPhase();
        MapLoop(1.0 / 60);
    }
    EXPECT_EQ(GetBattlePrepState().Data().attacker.tag, squads[3]);
    EXPECT_EQ(GetBattlePrepState().Data().defender.tag, squads[1]);
    EXPECT_EQ(GetBattlePrepState().Data().attacker.weaponIndex[0], 1);
    EXPECT_EQ(squads[3]->State().x, 14);
    EXPECT_EQ(squads[3]->State().y, 5);
}

TEST_F(DemoMapTest, AnEnemyFiresAMapWeaponWhoseAreaHoldsThreeHostileSquadsAndNoOther) {
    // The first enemy's second weapon becomes a map weapon around its unit, rings 1 to 4: the built-in record fires
    // map weapons at three hostile squads or more with no other squad in the area. The two player squads and the
    // side-8 squad (16, 3) are hostile to it; its fellow enemy moves out of the rings.
    auto* weapon = const_cast<WeaponRecord*>(squads[3]->Unit()->GetWeaponTable()->weapons[1]);
    weapon->mapWeaponKind = 1;
    weapon->areaShape = 0;
    weapon->enemiesOnly = 0;
    weapon->minRange = 1;
    weapon->maxRange = 4;
    Place(squads[0], 13, 5);
    Place(squads[1], 12, 5);
    Place(squads[4], 15, 11);
    for (int i : {0, 1}) {
        squads[static_cast<size_t>(i)]->State().carrierLink = -1;
        squads[static_cast<size_t>(i)]->Unit()->GetGroupRecord()->carrierLink = -1;
    }
    SetMapSequenceState(kMapSeqStageStart, kMapSeqKeepContinue);
    for (int frame = 0; frame < 3000 && GetMapWeaponAttack().kind == 0 && GetGameProgress().stageTurn == 0; ++frame) {
        if (GetMapSequenceState() == kMapSeqPlayerControl) EndPlayerPhase();
        MapLoop(1.0 / 60);
    }
    const MapWeaponAttack& attack = GetMapWeaponAttack();
    EXPECT_EQ(attack.kind, 1);
    EXPECT_EQ(attack.attackerTag, squads[3]);
    EXPECT_EQ(attack.weaponSlot, 1);
    EXPECT_EQ(attack.direction, -1);
    EXPECT_EQ(squads[3]->State().x, 14);
}


// The demo's own AI data set in the stage's data folder: every computer unit thinks with its default table.
void UseDemoThinkData(const std::string& dataPath) {
    const std::filesystem::path source =
        std::filesystem::path(std::getenv("DUN_TEST_SOURCE_DIR")) / "content/demo/lua_pool/rask1_AI_RuntimeDataSet.lua";
    const std::filesystem::path pool = std::filesystem::path(dataPath) / "CommonData/MtData/lua_pool";
    std::filesystem::create_directories(pool);
    std::filesystem::copy_file(source, pool / source.filename(), std::filesystem::copy_options::overwrite_existing);
}

TEST_F(DemoMapTest, UnderTheDemoThinkDataAnEnemyWaitsOneTurnThenAdvancesAndAttacks) {
    UseDemoThinkData(world.DataPath());
    // The robots' values from their master rows (their movement among them), as the stage's start sets them.
    for (TagDun* tag : squads) RecomputeParameters(tag->Unit(), 0);
    // The player's first squad three cells before the first enemy (14, 5), out of the reach of its weapons (1 and 1
    // to 2) where it stands, and nearer to it than any other hostile squad; the enemy's second weapon may be used
    // after moving.
    Place(squads[0], 11, 5);
    squads[0]->Unit()->robot->data->hp = 500;
    squads[0]->State().carrierLink = -1;
    squads[0]->Unit()->GetGroupRecord()->carrierLink = -1;
    const_cast<WeaponRecord*>(squads[3]->Unit()->GetWeaponTable()->weapons[1])->attributes |= 0x20u;
    std::vector<std::pair<int16_t, int16_t>> cells;
    for (TagDun* tag : squads) cells.emplace_back(tag->State().x, tag->State().y);

    SetMapSequenceState(kMapSeqStageStart, kMapSeqKeepContinue);
    int32_t firstTurnEnd = -1;
    for (int frame = 0; frame < 6000 && GetBattlePrepState().Data().attacker.tag == nullptr; ++frame) {
        if (GetMapSequenceState() == kMapSeqPlayerControl) EndPlayerPhase();
        MapLoop(1.0 / 60);
        if (firstTurnEnd < 0 && GetGameProgress().stageTurn == 1) {
            firstTurnEnd = frame;
            // The first turn: every computer squad waited where it stood (turn gate 2), nothing in reach.
            for (size_t i = 0; i < squads.size(); ++i) {
                EXPECT_EQ(squads[i]->State().x, cells[i].first) << "squad " << i;
                EXPECT_EQ(squads[i]->State().y, cells[i].second) << "squad " << i;
            }
        }
    }
    ASSERT_GE(firstTurnEnd, 0);
    EXPECT_EQ(GetGameProgress().stageTurn, 1);
    // The second turn: the enemy advanced over the map's cells to within its rifle's reach of the player's squad,
    // and attacked it with the rifle.
    EXPECT_EQ(GetBattlePrepState().Data().attacker.tag, squads[3]);
    EXPECT_EQ(GetBattlePrepState().Data().defender.tag, squads[0]);
    EXPECT_EQ(GetBattlePrepState().Data().attacker.weaponIndex[0], 1);
    const int32_t x = squads[3]->State().x;
    const int32_t y = squads[3]->State().y;
    EXPECT_NE(std::pair(x, y), std::pair(14, 5));
    EXPECT_LE(std::abs(x - 11) + std::abs(y - 5), 2);
}

}  // namespace
