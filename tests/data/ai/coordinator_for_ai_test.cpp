// The AI's view of squads: the squad state copied into the units' group records, the start and steps of the AI's
// thinking through the bridge, and the defender's response codes.
#include "ai/ai_facade_standin.h"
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
        standin::ResetAiFacade();
        mt::GetAiDecision() = AiDecision{};
        mt::GetAiBridgeState() = AiBridgeState{};
    }
    void TearDown() override {
        standin::ResetAiFacade();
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
    EXPECT_TRUE(standin::AiFacade().begunSides.empty());
    EXPECT_EQ(standin::AiFacade().thinkCalls, 0);
    mt::AiStartThinkForSquad(nullptr, 2);
    EXPECT_TRUE(standin::AiFacade().begunSides.empty());
}

TEST_F(CoordinatorForAiTest, StartingRemembersTheStartCellAndThinksForTheFirstUnit) {
    Coordinator* unit = UnitInSquad(4, 6);
    mt::GetAiBridgeState().moveDecided = 1;
    mt::GetAiBridgeState().startFlag = 1;
    standin::AiFacadeState& ai = standin::AiFacade();
    ai.phaseBegins = false;
    mt::AiStartThinkForSquad(unit->owner, 3);
    EXPECT_EQ(ai.begunSides, (std::vector<int32_t>{3}));
    EXPECT_EQ(ai.thinkCalls, 0);
    const AiBridgeState& bridge = mt::GetAiBridgeState();
    EXPECT_EQ(bridge.squad, unit->owner);
    EXPECT_EQ(bridge.startX, 4);
    EXPECT_EQ(bridge.startY, 6);
    EXPECT_EQ(bridge.moveDecided, 0);
    EXPECT_EQ(bridge.startFlag, 0);

    ai.phaseBegins = true;
    mt::AiStartThinkForSquad(unit->owner, 3);
    EXPECT_EQ(ai.thinkCalls, 1);
    EXPECT_FALSE(ai.lastFollowUp);
}

TEST_F(CoordinatorForAiTest, StepsRecordMovesOnlyToRealCellsAndPutTheUnitBack) {
    Coordinator* unit = UnitInSquad(4, 6);
    mt::SaveThinkStart(unit);
    standin::AiFacadeState& ai = standin::AiFacade();
    ai.hasResult = true;
    ai.stepFlags = 8;
    ai.result.moveX = -1;
    ai.result.moveY = 3;
    unit->group->cellX = 10;  // where the AI left it while weighing moves
    EXPECT_EQ(mt::AiStepUnit(unit), 0);
    EXPECT_EQ(mt::GetAiBridgeState().moveDecided, 0);
    EXPECT_EQ(unit->group->cellX, 10);
    EXPECT_EQ(ai.moveFollowUps, 0);

    ai.stepFlags = 8 | 2;
    ai.result.moveX = 5;
    EXPECT_EQ(mt::AiStepUnit(unit), 1);
    const AiBridgeState& bridge = mt::GetAiBridgeState();
    EXPECT_EQ(bridge.moveDecided, 1);
    EXPECT_EQ(bridge.moveX, 5);
    EXPECT_EQ(bridge.moveY, 3);
    EXPECT_EQ(unit->group->cellX, 4);
    EXPECT_EQ(ai.moveFollowUps, 1);

    // A finished squad step writes the unit's cell back into the squad's position.
    unit->group->cellX = 8;
    unit->group->cellY = 2;
    ai.stepFlags = 2;
    EXPECT_EQ(mt::AiStepSquad(unit->owner), 1);
    EXPECT_EQ(unit->owner->State().x, 8);
    EXPECT_EQ(unit->owner->State().y, 2);
    EXPECT_EQ(mt::AiStepSquad(nullptr), 1);
    EXPECT_EQ(mt::AiStepUnit(nullptr), 1);
}

TEST_F(CoordinatorForAiTest, AnAttackDecisionFillsTheRecordAndTheFacing) {
    Coordinator* unit = UnitInSquad(2, 2);
    Coordinator* target = UnitInSquad(5, 2);
    const WeaponRecord* weapon = Weapon(unit, 6);
    standin::AiFacadeState& ai = standin::AiFacade();
    ai.hasResult = true;
    ai.result = {unit, unit->robot, weapon, target, target->robot, 77, -3, 4, 0x102, -1, -1};
    const struct {
        int32_t weaponClass;
        uint8_t direction;
        uint8_t facing;
    } cases[] = {{2, 1, 1}, {2, 255, 255}, {4, 9, 0x02}, {0, 1, 255}};
    for (const auto& test : cases) {
        ai.weaponClass = test.weaponClass;
        ai.direction = test.direction;
        ai.stepFlags = 4;
        EXPECT_EQ(mt::AiStepUnit(unit), 0);
        EXPECT_EQ(mt::GetAiBridgeState().facingResult, test.facing) << test.weaponClass;
    }
    const AiDecision& decision = mt::GetAiDecision();
    EXPECT_EQ(decision.attackerSquad, unit->owner);
    EXPECT_EQ(decision.attackerRobot, unit->robot);
    EXPECT_EQ(decision.weaponSlotId, 6);
    EXPECT_EQ(decision.targetSquad, target->owner);
    EXPECT_EQ(decision.decisionValue, 77);
    EXPECT_EQ(decision.targetX, -3);
    EXPECT_EQ(decision.targetY, 4);
    EXPECT_EQ(decision.targetCellSet, 1);
}

TEST_F(CoordinatorForAiTest, ResponsesGiveTheirCodes) {
    Coordinator* defender = UnitInSquad(1, 1);
    Coordinator* responder = UnitInSquad(2, 1);
    responder->owner->State().value138 = 12;  // the think id the view copies into the unit's record
    const WeaponRecord* counter = Weapon(responder, 4);

    mt::GetAiDecision().responseCode = 3;
    mt::AiChooseResponse(nullptr, 5, responder->owner, responder->robot);
    EXPECT_EQ(mt::GetAiDecision().responseCode, mt::kAiResponseNone);
    EXPECT_EQ(mt::GetAiDecision().responseTarget, nullptr);
    EXPECT_EQ(mt::GetAiDecision().responseValue, 0);

    standin::AiFacadeState& ai = standin::AiFacade();
    // Without the AI's objects nothing is prepared and the code stays -3.
    mt::AiChooseResponse(defender->owner, 5, responder->owner, responder->robot);
    EXPECT_EQ(mt::GetAiDecision().responseCode, mt::kAiResponseNone);

    ai.hasSourceData = true;
    ai.hasResponse = true;
    ai.responseValue = 31;
    ai.responseTarget = defender;
    const struct {
        int32_t kind;
        const WeaponRecord* weapon;
        int16_t code;
    } cases[] = {{64, counter, 4}, {64, nullptr, -1}, {32, counter, -1}, {128, counter, -2}, {256, counter, -3}};
    for (const auto& test : cases) {
        ai.responseKind = test.kind;
        ai.responseWeapon = test.weapon;
        mt::AiChooseResponse(defender->owner, 5, responder->owner, responder->robot);
        EXPECT_EQ(mt::GetAiDecision().responseCode, test.code) << test.kind;
        EXPECT_EQ(mt::GetAiDecision().responseTarget, defender->owner);
        EXPECT_EQ(mt::GetAiDecision().responseValue, 31);
    }
    EXPECT_EQ(ai.loadedThinkIds.back(), 12);
    EXPECT_EQ(ai.resultHolderResets, 6);  // every call that got past the null check

    ai.thinkDataLoads = false;
    EXPECT_FALSE(mt::AiPrepareResponse(responder, 0));
    ai.thinkDataLoads = true;
    ai.battleEvaluation = 0;
    EXPECT_FALSE(mt::AiPrepareResponse(responder, 0));
    EXPECT_FALSE(mt::AiPrepareResponse(nullptr, 0));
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

    mt::UpdateAiSaveData(controlled);
    EXPECT_EQ(standin::AiFacade().savedUnits, (std::vector<Coordinator*>{controlled}));
}

}  // namespace
