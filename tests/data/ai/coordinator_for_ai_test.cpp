// The AI's view of squads: the squad state copied into the units' group records, the start and steps of the AI's
// thinking through the bridge, and the defender's response codes.
#include "ai/ai_facade.h"
#include "ai/turn/ai_result_manager.h"
#include "ai/turn/ai_thinker.h"
#include "ai/turn/ai_turn.h"
#include "ai/turn/ai_work.h"
#include "data/ai/ai_think_data.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/ai/ai_bridge.h"
#include "data/ai/coordinator_for_ai.h"
#include "data/coordinator.h"
#include "data/records/master_rows.h"
#include "data/services/enemy_unit_list.h"
#include "data/squads/tag_dun.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using mt::AiBridgeState;
using mt::AiDecision;
using mt::CoordinatorForAi;
using rask::mt::TagDun;
using vela::mt::Coordinator;

class CoordinatorForAiTest : public testing::Test {
protected:
    void SetUp() override {
        InitUnitListNodePool();
        vela::mt::UnitListOnMap::Instance()->GetList().Clear();
        mt::GetAiDecision() = AiDecision{};
        mt::GetAiBridgeState() = AiBridgeState{};
    }
    void TearDown() override {
        AiShutdown();
        ResetAiWork();
        vela::mt::UnitListOnMap::Instance()->GetList().Clear();
        vela::mt::EnemyUnitList::Instance()->GetList().Clear();
        rask::mt::TagManagerDun::DestroyInstance();
    }
    // A placed unit at (x, y) in a squad of its own whose map state is at (x, y) too.
    Coordinator* UnitInSquad(int16_t x, int16_t y) {
        RobotGroupRecord& record = records_.emplace_back();
        record.stateWord = 0x8;
        record.active = 1;
        record.cellX = static_cast<uint16_t>(x);
        record.cellY = static_cast<uint16_t>(y);
        WeaponTable& table = tables_.emplace_back();
        RobotObject& robot = robots_.emplace_back(RobotObject{nullptr, nullptr, &table});
        Coordinator& unit = units_.emplace_back();
        unit.robot = &robot;
        unit.group = &record;
        TagDun& squad = squads_.emplace_back();
        EXPECT_TRUE(squad.AddUnit(&unit));
        EXPECT_TRUE(unit.SetOwnerTag(&squad));
        squad.State().x = x;
        squad.State().y = y;
        return &unit;
    }
    WeaponRecord* Weapon(Coordinator* unit, int32_t slot) {
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.basePower = 900;
        weapon.slotNumber = static_cast<uint8_t>(slot);
        unit->robot->weapons->weapons[slot] = &weapon;
        return &weapon;
    }

    Coordinator* OnMap(Coordinator* unit) {
        EXPECT_TRUE(vela::mt::UnitListOnMap::Instance()->GetList().Append(unit));
        return unit;
    }
    // On side 4, hostile to the units of side 0.
    Coordinator* Hostile(Coordinator* unit) {
        unit->owner->State().side = 4;
        unit->group->carrierLink = -1;  // not aboard a carrier
        return unit;
    }
    // The only routine the thinker runs next: a plan routine.
    static void ScriptPlan(AiRoutine routine) {
        CAiThinker* thinker = GetCAiThinker();
        thinker->Reset();
        thinker->setupQueue.Clear();
        thinker->AppendPlan(routine);
    }
    static int32_t MoveNow(vela::mt::CListUnit*) { return kRoutineMoveNow; }
    // A think routine that readies a map-weapon attack on (-3, 4), direction 0x102.
    static int32_t ReadyMapWeapon(vela::mt::CListUnit*) {
        SetMapWeaponAttack({nullptr, g_mapWeapon, -3, 4, 0x102});
        return kRoutineDone;
    }
    static inline const WeaponRecord* g_mapWeapon = nullptr;

    std::deque<RobotGroupRecord> records_;
    std::deque<WeaponTable> tables_;
    std::deque<RobotObject> robots_;
    std::deque<Coordinator> units_;
    std::deque<TagDun> squads_;
    std::deque<WeaponRecord> weapons_;
};

TEST_F(CoordinatorForAiTest, PointingAtASquadCopiesItsStateButKeepsThinkId999) {
    Coordinator* unit = UnitInSquad(1, 1);
    TagDun* squad = unit->owner;
    TagMapState& state = squad->State();
    state.x = 7;
    state.y = 9;
    state.value138 = 42;
    state.value140 = 5;
    state.aiBits = 0x7;  // AI control, mirrored value 3
    state.stateFlags = 0x18;  // remaining actions 3
    unit->group->thinkId = 999;

    CoordinatorForAi view(squad);
    EXPECT_EQ(view.GetUnit(), unit);
    EXPECT_EQ(view.GetSquad(), squad);
    EXPECT_EQ(unit->group->thinkId, 999);
    EXPECT_EQ(unit->group->cellX, 7);
    EXPECT_EQ(unit->group->cellY, 9);
    EXPECT_EQ(unit->group->aiResult, 5);
    EXPECT_EQ(unit->group->aiControl, 1);
    EXPECT_EQ(unit->group->mirroredValue, 3);
    EXPECT_EQ(unit->group->stateWord & 0x30u, 0x30u);

    unit->group->thinkId = 3;
    EXPECT_TRUE(view.SetFromUnit(unit));
    EXPECT_EQ(unit->group->thinkId, 42);
    EXPECT_FALSE(view.SetFromUnit(nullptr));
    EXPECT_FALSE(view.SetSquad(nullptr));
    EXPECT_EQ(view.GetSquad(), squad);

    // A squad without a unit serves none, and the AI does not start for it.
    TagDun& empty = squads_.emplace_back();
    EXPECT_TRUE(view.SetSquad(&empty));
    EXPECT_EQ(view.GetUnit(), nullptr);
    mt::AiStartThinkForSquad(&empty, 2);
    EXPECT_EQ(CAi::Instance(), nullptr);
    mt::AiStartThinkForSquad(nullptr, 2);
    EXPECT_EQ(CAi::Instance(), nullptr);
}

TEST_F(CoordinatorForAiTest, StartingRemembersTheStartCellAndThinksForTheFirstUnit) {
    Coordinator* unit = OnMap(UnitInSquad(4, 6));
    OnMap(Hostile(UnitInSquad(6, 6)));
    mt::GetAiBridgeState().moveDecided = 1;
    mt::GetAiBridgeState().startFlag = 1;
    // A negative value begins no phase: the start cell is noted, nothing thinks.
    mt::AiStartThinkForSquad(unit->owner, -1);
    EXPECT_EQ(CAi::Instance(), nullptr);
    const AiBridgeState& bridge = mt::GetAiBridgeState();
    EXPECT_EQ(bridge.squad, unit->owner);
    EXPECT_EQ(bridge.startX, 4);
    EXPECT_EQ(bridge.startY, 6);
    EXPECT_EQ(bridge.moveDecided, 0);
    EXPECT_EQ(bridge.startFlag, 0);

    mt::AiStartThinkForSquad(unit->owner, 3);
    ASSERT_NE(CAi::Instance(), nullptr);
    EXPECT_EQ(CAi::Instance()->state, CAi::kThinking);
    EXPECT_EQ(GetAiWork().currentUnit, unit);
    EXPECT_FALSE(HasAiWorkFlag(kAiExemptUnit));
}

TEST_F(CoordinatorForAiTest, StepsRecordMovesOnlyToRealCellsAndPutTheUnitBack) {
    Coordinator* unit = OnMap(UnitInSquad(4, 6));
    OnMap(Hostile(UnitInSquad(9, 9)));
    mt::AiStartThinkForSquad(unit->owner, 0);
    ASSERT_EQ(CAi::Instance()->state, CAi::kThinking);
    // A plan routine that moves at once to the work block's step cell; the first one has no x.
    ScriptPlan(MoveNow);
    GetAiWork().stepX = -1;
    GetAiWork().stepY = 3;
    EXPECT_EQ(mt::AiStepUnit(unit), 0);
    // The bridge takes no destination with a negative coordinate (the AI's own notice has marked the move).
    EXPECT_EQ(mt::GetAiBridgeState().moveX, 0);
    EXPECT_EQ(mt::GetAiBridgeState().moveY, 0);

    ScriptPlan(MoveNow);
    GetAiWork().stepX = 5;
    EXPECT_EQ(mt::AiStepUnit(unit), 0);
    const AiBridgeState& bridge = mt::GetAiBridgeState();
    EXPECT_EQ(bridge.moveDecided, 1);
    EXPECT_EQ(bridge.moveX, 5);
    EXPECT_EQ(bridge.moveY, 3);
    EXPECT_EQ(unit->group->cellX, 4);  // back on its start cell
    EXPECT_EQ(unit->group->cellY, 6);

    // With nothing left to think the step finishes: the unit, which stood on its destination for the step, is on
    // its start cell again, the squad takes that cell, and the unit's think count goes up.
    unit->owner->State().x = 8;
    unit->owner->State().y = 2;
    GetCAiThinker()->Reset();
    GetCAiThinker()->setupQueue.Clear();
    EXPECT_EQ(mt::AiStepSquad(unit->owner), 1);
    EXPECT_EQ(unit->owner->State().x, 4);
    EXPECT_EQ(unit->owner->State().y, 6);
    EXPECT_EQ(unit->group->aiCounter, 1);
    EXPECT_EQ(mt::AiStepSquad(nullptr), 1);
    EXPECT_EQ(mt::AiStepUnit(nullptr), 1);
}

TEST_F(CoordinatorForAiTest, AMapWeaponDecisionFillsTheRecordAndTheFacing) {
    Coordinator* unit = OnMap(UnitInSquad(2, 2));
    OnMap(Hostile(UnitInSquad(5, 2)));
    WeaponRecord* weapon = Weapon(unit, 6);
    mt::AiStartThinkForSquad(unit->owner, 0);
    ASSERT_EQ(CAi::Instance()->state, CAi::kThinking);
    rask::mt::AiThinkData record;
    record.bytes[rask::mt::AiThinkData::kAttackTag] = 77;
    ASSERT_TRUE(CAiSrcDataManager::Instance()->SelectRecord(&record));
    g_mapWeapon = weapon;
    // A weapon aimed at a cell faces from the unit's cell (2, 2) toward the aimed cell (-3, 4): five columns left and
    // two rows down lie nearer the smaller-x axis (direction 0). A directional one keeps its stored direction's low
    // byte; any other kind no facing.
    const struct {
        uint8_t mapWeaponKind;
        uint8_t facing;
    } cases[] = {{2, 0}, {4, 0x02}, {0, 255}};
    for (const auto& test : cases) {
        weapon->mapWeaponKind = test.mapWeaponKind;
        GetCAiThinker()->Reset();
        GetCAiThinker()->setupQueue.Clear();
        GetCAiThinker()->AppendThink(ReadyMapWeapon);
        EXPECT_EQ(mt::AiStepUnit(unit), 0);
        EXPECT_EQ(mt::GetAiBridgeState().facingResult, test.facing) << int{test.mapWeaponKind};
    }
    const AiDecision& decision = mt::GetAiDecision();
    EXPECT_EQ(decision.attackerSquad, unit->owner);
    EXPECT_EQ(decision.attackerRobot, unit->robot);
    EXPECT_EQ(decision.weaponSlotId, 6);
    EXPECT_EQ(decision.targetSquad, nullptr);  // a map weapon aims at a cell
    EXPECT_EQ(decision.decisionValue, 77);
    EXPECT_EQ(decision.targetX, -3);
    EXPECT_EQ(decision.targetY, 4);
    EXPECT_EQ(decision.targetCellSet, 1);
}

TEST_F(CoordinatorForAiTest, ResponsesGiveTheirCodes) {
    Coordinator* defender = UnitInSquad(1, 1);
    Coordinator* responder = UnitInSquad(2, 1);
    responder->owner->State().value138 = 12;  // the think id the view copies into the unit's record

    mt::GetAiDecision().responseCode = 3;
    mt::AiChooseResponse(nullptr, 5, responder->owner, responder->robot);
    EXPECT_EQ(mt::GetAiDecision().responseCode, mt::kAiResponseNone);
    EXPECT_EQ(mt::GetAiDecision().responseTarget, nullptr);
    EXPECT_EQ(mt::GetAiDecision().responseValue, 0);

    // Under the built-in record (response mode 1) the responder counter-attacks; it has no weapon that reaches, and
    // the attack goes to its squad's one unit. The response objects are gone afterwards.
    mt::AiChooseResponse(defender->owner, 5, responder->owner, responder->robot);
    EXPECT_EQ(mt::GetAiDecision().responseCode, mt::kAiResponseNoWeapon);
    EXPECT_EQ(mt::GetAiDecision().responseTarget, responder->owner);
    EXPECT_EQ(mt::GetAiDecision().responseValue, 0);
    EXPECT_EQ(CAiSrcDataManager::Instance(), nullptr);
    EXPECT_EQ(GetAiResponse(), nullptr);
    EXPECT_EQ(CBattleRes::Instance(), nullptr);

    // A slot outside 0..20: no counter-attack (-2) and no defender.
    mt::AiChooseResponse(defender->owner, 21, responder->owner, responder->robot);
    EXPECT_EQ(mt::GetAiDecision().responseCode, mt::kAiResponseKind128);
    EXPECT_EQ(mt::GetAiDecision().responseTarget, nullptr);

    EXPECT_TRUE(mt::AiPrepareResponse(responder, 0));
    EXPECT_EQ(GetAiWork().currentUnit, responder);
    EXPECT_FALSE(HasAiWorkFlag(kAiOwnTurn));
    EXPECT_EQ(GetAiResponse()->mode, 1);
    responder->robot = nullptr;  // the battle result cannot bind a unit without robot
    EXPECT_FALSE(mt::AiPrepareResponse(responder, 0));
    EXPECT_FALSE(mt::AiPrepareResponse(nullptr, 0));
    mt::AiResetResponseState();
}

TEST_F(CoordinatorForAiTest, AiEnemiesOnTheMapLoseTheirResults) {
    Coordinator* controlled = UnitInSquad(1, 1);
    Coordinator* player = UnitInSquad(2, 1);
    Coordinator* offMap = UnitInSquad(3, 1);
    for (Coordinator* unit : {controlled, player, offMap}) {
        unit->group->aiResult = 9;
        unit->group->aiControl = 1;
        vela::mt::EnemyUnitList::Instance()->GetList().Append(unit);
    }
    player->group->aiControl = 0;
    offMap->group->active = 0;
    mt::ClearAiResultsOfAiEnemies();
    EXPECT_EQ(controlled->group->aiResult, 0xFFFF);
    EXPECT_EQ(player->group->aiResult, 9);
    EXPECT_EQ(offMap->group->aiResult, 9);

    // The AI data live in the unit's record already: handing the unit over changes nothing.
    mt::UpdateAiSaveData(controlled);
    EXPECT_EQ(controlled->group->aiResult, 0xFFFF);
}

}  // namespace
