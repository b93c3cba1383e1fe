// The decided action, the per-unit AI data, the responses of an attacked unit and the AI's map-cell services, over
// units built by hand.
#include "ai/ai_facade.h"
#include "ai/turn/ai_result_manager.h"
#include "data/ai/ai_save_data_manager.h"
#include "data/ai/ai_services.h"
#include "ai/records/ai_src_data_manager.h"
#include "data/ai/proxy_coordinator_variable.h"
#include "data/ai/ai_think_data.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

namespace {

using aitest::AiUnits;
using vela::mt::Coordinator;

class AiResultsTest : public testing::Test {
protected:
    AiUnits units_;
};

TEST_F(AiResultsTest, ThinkCountsKeepTheLowFourBitsAndSpareExemptUnits) {
    Coordinator* unit = units_.Unit(1, 1);
    CAiSaveDataManager* saved = GetCAiSaveDataManager();
    unit->group->aiCounter = 0xF3;
    saved->SetThinkCount(unit, 17);
    EXPECT_EQ(unit->group->aiCounter, 1);  // the whole byte: bits 4-7 cleared
    EXPECT_EQ(saved->GetThinkCount(unit), 1);

    AiUnits::MakeExempt(unit);
    ASSERT_TRUE(IsExemptUnit(unit));
    unit->group->aiCounter = 3;
    EXPECT_EQ(saved->GetThinkCount(unit), 2);
    saved->SetThinkCount(unit, 9);
    EXPECT_EQ(unit->group->aiCounter, 3);
    unit->group->aiCounter = 0;
    EXPECT_EQ(saved->GetThinkCount(unit), 0);

    Coordinator bare;  // no group record
    EXPECT_EQ(saved->GetThinkCount(&bare), -1);
    saved->SetThinkCount(&bare, 2);
    EXPECT_FALSE(saved->IsGateOpen(&bare));
    EXPECT_EQ(saved->GetAiFlags1(&bare), -1);

    unit->group->aiValue0 = 0;
    saved->SetEngaged(unit);
    EXPECT_TRUE(saved->IsEngaged(unit));
    EXPECT_FALSE(saved->IsGateOpen(unit));
    saved->SetGateOpen(unit);
    EXPECT_EQ(unit->group->aiValue0, 0x11);
}

TEST_F(AiResultsTest, WhatTheAiKeepsOfAUnitSurvivesTheNextThinkStart) {
    // Every think start copies each squad's mirror over its unit's record: the count, the gate and the engaged bit
    // written by the AI (or by a battle's confirmation) must be in the mirror by then.
    Coordinator* unit = units_.Unit(1, 1);
    CAiSaveDataManager* saved = GetCAiSaveDataManager();
    unit->group->aiValue0 = 0;
    saved->SetThinkCount(unit, 2);
    saved->SetGateOpen(unit);
    saved->SetEngaged(unit);
    rask::mt::CopySquadStateToGroupRecord(*unit->owner, *unit->group);
    EXPECT_EQ(saved->GetThinkCount(unit), 2);
    EXPECT_TRUE(saved->IsGateOpen(unit));
    EXPECT_TRUE(saved->IsEngaged(unit));
}

TEST_F(AiResultsTest, SetResultMarksTheAttackerAndTheTargetByTheRecordsFocusGroup) {
    Coordinator* attacker = units_.Unit(1, 1);
    Coordinator* target = units_.Unit(2, 1, aitest::kTargetSide);
    CAiResultManager* result = GetCAiResultManager();

    // Without the source data: focus group -1, tag 0.
    result->SetResult(attacker, attacker->robot, nullptr, nullptr, nullptr);
    EXPECT_EQ(result->state, CAiResultManager::kAttackRecorded);
    EXPECT_EQ(attacker->group->aiResult, 1);
    EXPECT_EQ(attacker->group->aiValue1, -1);
    EXPECT_EQ(attacker->group->targetRobotId, 0);  // no target: the ids are left alone

    // With source data but no record: focus group 0.
    GetCAiSrcDataManager();
    result->SetResult(attacker, attacker->robot, nullptr, nullptr, nullptr);
    EXPECT_EQ(attacker->group->aiValue1, 0);
    EXPECT_EQ(result->decisionValue, 0);

    rask::mt::AiThinkData record;
    record.bytes[rask::mt::AiThinkData::kFocusGroup] = 5;
    record.bytes[rask::mt::AiThinkData::kAttackTag] = 9;
    CAiSrcDataManager::Instance()->SelectRecord(&record);
    result->SetResult(attacker, attacker->robot, nullptr, target, target->robot);
    EXPECT_EQ(attacker->group->aiValue1, 5);
    EXPECT_EQ(result->decisionValue, 9);
    EXPECT_EQ(target->group->aiMarker, 5);
    EXPECT_EQ(attacker->group->targetRobotId, vela::mt::Coordinator::GetRobotId(target));
    EXPECT_EQ(attacker->group->targetPilotId, vela::mt::Coordinator::GetPilotId(target));

    result->Init();
    EXPECT_EQ(result->state, CAiResultManager::kNothingDecided);
    EXPECT_EQ(result->moveX, -1);
    EXPECT_EQ(result->targetX, -1);
    EXPECT_EQ(result->storedDirection, -1);
    EXPECT_EQ(result->unit, nullptr);
}

TEST_F(AiResultsTest, ResponseModesDecideTheCounterAttack) {
    Coordinator* attacker = units_.Unit(1, 1, aitest::kTargetSide);
    WeaponRecord* weapon = units_.Weapon(attacker, 2, 3);
    Coordinator* defender = units_.Unit(2, 1, aitest::kAiSide, 500, 1000);
    GetCBattleRes();
    AiResponse* response = GetCAiResponse();
    const struct {
        int32_t mode;
        int32_t damage;
        int32_t slot;
        int32_t answer;
    } cases[] = {
        {0, 10, 2, 128},    {1, 900, 2, 64},   {2, 499, 2, 64},  {2, 500, 2, 128},
        {3, 260, 2, 128},  // 240 left of 1000: 24 percent
        {3, 150, 2, 64},   // 350 left: 35 percent
        {3, 200, 2, 64},   // 300 left: exactly 30 percent
        {1, 10, 21, 128},  {1, 10, -1, 128}, {7, 10, 2, 128},
    };
    for (const auto& c : cases) {
        response->Init(c.mode, 0);
        aitest::AiUnits::SetForecast(weapon, c.damage);
        EXPECT_EQ(response->DecideAction(attacker, c.slot, defender, defender->robot), c.answer)
            << "mode " << c.mode << " damage " << c.damage << " slot " << c.slot;
    }
    response->Init(1, 0);
    EXPECT_EQ(response->DecideAction(attacker, 2, defender, nullptr), 128);
    response->Init(3, 0);
    defender->robot->data->maxHp = 0;  // no share of a maximum of 0
    aitest::AiUnits::SetForecast(weapon, 10);
    EXPECT_EQ(response->DecideAction(attacker, 2, defender, defender->robot), 128);
}

// The attack may be directed at the defender alone: without spread it is taken unweighed, with spread only when the
// attack would not destroy it.
TEST_F(AiResultsTest, ChooseDefenderTakesTheDefenderUnlessASpreadAttackWouldDestroyIt) {
    Coordinator* attacker = units_.Unit(1, 1, aitest::kTargetSide);
    WeaponRecord* weapon = units_.Weapon(attacker, 0, 3);
    aitest::AiUnits::SetForecast(weapon, 1000);
    Coordinator* first = units_.Unit(2, 1, aitest::kAiSide, 1000);
    GetCBattleRes();
    AiResponse* response = GetCAiResponse();

    // Alone and without spread: that unit, without an estimate.
    response->Init(1, 0);
    EXPECT_EQ(response->ChooseDefender(attacker, 0, first, first->robot), first);

    // With spread: its armour takes 900 off the weapon's 1000, so the 100 left does not destroy it.
    aitest::AiUnits::SetForecastReduction(first, 900);
    response->Init(1, 1);
    EXPECT_EQ(response->ChooseDefender(attacker, 0, first, first->robot), first);
    // The whole 1000 destroys its 1000 HP: passed over, and no one is left.
    aitest::AiUnits::SetForecastReduction(first, 0);
    EXPECT_EQ(response->ChooseDefender(attacker, 0, first, first->robot), nullptr);

    EXPECT_EQ(response->ChooseDefender(attacker, 21, first, first->robot), nullptr);
    EXPECT_EQ(response->ChooseDefender(nullptr, 0, first, first->robot), nullptr);
}

TEST_F(AiResultsTest, CellAccessorsAnswerBlockedOutsideTheMapAndWriteNothingThere) {
    ResetMapCellGrid(8, 6);
    ResetAiMapCells();
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 8; ++x) {
            SetCellState(x, y, 3);
            SetCellOccupied(x, y, true);
            SetCellMarked(x, y, true);
        }
    }
    const struct {
        int32_t x, y;
        bool inside;
    } cells[] = {{0, 0, true}, {7, 5, true}, {-1, 0, false}, {0, -1, false}, {8, 0, false},
                 {0, 6, false}, {8, 6, false}, {-1, -1, false}, {200, 3, false}, {3, 127, false}};
    for (const auto& c : cells) {
        EXPECT_EQ(GetCellState(c.x, c.y), c.inside ? 3 : 0) << c.x << "," << c.y;
        EXPECT_EQ(IsCellState3(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(IsCellState13(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(IsCellState123(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(IsCellOccupied(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(IsCellMarked(c.x, c.y), c.inside) << c.x << "," << c.y;
        EXPECT_EQ(IsMapCellKind3(c.x, c.y), c.inside) << c.x << "," << c.y;
    }
    // (8, 0) past the right edge is not (0, 1) of the next row.
    SetCellState(8, 0, 1);
    SetCellOccupied(8, 0, false);
    SetCellMarked(-1, 1, false);
    EXPECT_EQ(GetCellState(0, 1), 3);
    EXPECT_TRUE(IsCellOccupied(0, 1));
    EXPECT_TRUE(IsCellMarked(7, 0));
    ResetAiMapCells();
}

TEST_F(AiResultsTest, UnitsOnCellsByPilotAndTheOccupiedMarks) {
    Coordinator* unit = units_.Unit(3, 4);
    Coordinator* hostile = units_.Unit(5, 4, aitest::kTargetSide);
    Coordinator* aboard = units_.Unit(6, 4);
    aboard->group->carrierLink = 2;
    EXPECT_EQ(UnitAt(3, 4), unit);
    EXPECT_EQ(UnitAt(4, 4), nullptr);
    EXPECT_EQ(UnitAt(-3, 4), nullptr);
    EXPECT_TRUE(IsCellFree(4, 4));
    GetAiWork().currentUnit = unit;
    EXPECT_EQ(HostileUnitAt(5, 4), hostile);
    EXPECT_EQ(HostileUnitAt(6, 4), nullptr);  // same side
    EXPECT_EQ(FindUnitByPilotId(vela::mt::Coordinator::GetPilotId(hostile)), hostile);
    EXPECT_EQ(FindUnitByPilotId(vela::mt::Coordinator::GetPilotId(aboard)), nullptr);
    EXPECT_EQ(GetUnitAiDataKey(unit), 0);
    EXPECT_FALSE(IsMapUnitListEmpty());

    ResetAiMapCells();
    RebuildCellOccupied();
    EXPECT_TRUE(IsCellOccupied(3, 4));
    EXPECT_TRUE(IsCellOccupied(5, 4));
    EXPECT_FALSE(IsCellOccupied(4, 4));
    ClearCellOccupied();
    EXPECT_FALSE(IsCellOccupied(3, 4));

    int32_t x = 0;
    int32_t y = 0;
    ASSERT_TRUE(mt::ProxyCoordinatorVariable(hostile).GetCell(x, y));
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 4);
    EXPECT_FALSE(mt::ProxyCoordinatorVariable(nullptr).GetCell(x, y));
}

}  // namespace
