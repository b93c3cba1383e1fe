// Think records as the AI chooses them (Lua records of a data folder, else the built-in record), the switch to an
// alternative record, the answers without a record, and the work block's path cells.
#include "data/ai/ai_save_data_manager.h"
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_work.h"
#include "app/progress/game_progress.h"
#include "data/ai/ai_by_lua.h"
#include "data/ai/ai_think_data.h"
#include "support/data_folder.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using aitest::AiUnits;
using rask::mt::AiThinkData;
using vela::mt::Coordinator;

// A think table of 26 values: no ids or order, the given switch and attack tag (which tells the records apart).
std::string ThinkTable(int attackTag, int switchKind, int switchFlag, int switchCount) {
    const int values[26] = {0x3, -1, -1, -1, -1, -1, -1, -1, -1, -1, switchFlag, 125, switchKind, switchCount, 1,
                            3, 1, 0, 0, 0, 1, 0, 0, 0, attackTag, 0};
    std::string table = "{";
    for (int v : values) table += " " + std::to_string(v) + ",";
    return table + " }";
}

// The runtime data set: Lua think data on or off, the default table (tag 1), the flag table (tag 2, flag
// `switchFlag`) and the thru-turn table (tag 3, count 3).
std::string RuntimeDataSet(bool useLua, int switchFlag) {
    return std::string("UseThinkDataForLua = ") + (useLua ? "true" : "false") +
           "\nCall_BuildData_Func = false\nUseDefault = true\nUseFlag = true\nUseThruTurn = true\n"
           "UseNotExist = false\nUseArrived = false\nUseVirtualTimer = false\n"
           "default_only = " + ThinkTable(1, 0, 0, 0) + "\n" +
           "flag_only = " + ThinkTable(2, 1, switchFlag, 0) + "\n" +
           "thru_turn_only = " + ThinkTable(3, 2, 0, 3) + "\n" +
           "not_exist_only = " + ThinkTable(4, 3, 0, 0) + "\n" +
           "arrived_only = " + ThinkTable(5, 4, 0, 0) + "\n";
}

class AiThinkDataTest : public testing::Test {
protected:
    // From managers made anew: an earlier case's AI turn may have left a record chosen.
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        CAiSrcDataManager::DestroyInstance();
        CAiSaveDataManager::DestroyInstance();
        rask::mt::AI_ByLua::DestroyInstance();
        for (int flag : {40, 1159}) GameFlagClear(flag);
    }
    void WriteRuntimeSet(bool useLua, int switchFlag) {
        ASSERT_TRUE(folder_.Dir().WriteFile("CommonData/MtData/lua_pool/rask1_AI_RuntimeDataSet.lua",
                                            RuntimeDataSet(useLua, switchFlag)));
    }
    static int CurrentTag() { return CAiSrcDataManager::Instance()->GetAttackTag(); }

    testsupport::DataFolder folder_;
    AiUnits units_;
};

TEST_F(AiThinkDataTest, ThreeLuaRecordsFindTheirAlternativesByKind) {
    WriteRuntimeSet(true, 40);
    CAiSrcDataManager* source = GetCAiSrcDataManager();
    ASSERT_TRUE(source->Load(0, 7));
    EXPECT_EQ(CurrentTag(), 1);
    EXPECT_TRUE(source->HasAlternatives());
    const struct {
        int32_t kind;
        int tag;  // 0: none
    } kinds[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {5, 0}, {10, 0}};
    for (const auto& k : kinds) {
        const AiThinkData* record = source->FindRecordByKind(k.kind);
        EXPECT_EQ(record != nullptr ? record->Byte(AiThinkData::kAttackTag) : 0, k.tag) << "kind " << k.kind;
    }
    EXPECT_FALSE(source->SelectRecord(nullptr));
}

TEST_F(AiThinkDataTest, AlternativesSwitchInByFlagAndByThinkCount) {
    Coordinator* unit = units_.Unit(2, 2);
    GetAiWork().currentUnit = unit;
    GetCAiSaveDataManager();
    CAiSrcDataManager* source = GetCAiSrcDataManager();

    // Flag 1159 is past the last flag that may switch: set or not, the flag record never comes in.
    WriteRuntimeSet(true, 1159);
    ASSERT_TRUE(source->Load(0, 7));
    GameFlagSet(1159);
    unit->group->aiCounter = 2;
    EXPECT_FALSE(source->SwitchRecordIfDue());
    EXPECT_EQ(CurrentTag(), 1);
    // The thru-turn record comes in once the unit's think count reaches its count.
    unit->group->aiCounter = 3;
    EXPECT_TRUE(source->SwitchRecordIfDue());
    EXPECT_EQ(CurrentTag(), 3);
    // Its own kind is not asked again.
    EXPECT_FALSE(source->SwitchRecordIfDue());

    // Flag 40 set: the flag record goes first.
    WriteRuntimeSet(true, 40);
    ASSERT_TRUE(source->Load(0, 7));
    GameFlagSet(40);
    EXPECT_TRUE(source->SwitchRecordIfDue());
    EXPECT_EQ(CurrentTag(), 2);
    // Under the flag record its own rule is skipped; the think count still brings the thru-turn record.
    EXPECT_TRUE(source->SwitchRecordIfDue());
    EXPECT_EQ(CurrentTag(), 3);
}

TEST_F(AiThinkDataTest, WithoutLuaTheBuiltInRecordIsRebuiltAtEveryChoice) {
    WriteRuntimeSet(false, 40);
    CAiSrcDataManager* source = GetCAiSrcDataManager();
    ASSERT_TRUE(source->Load(0, 7));
    EXPECT_FALSE(source->HasAlternatives());
    EXPECT_EQ(source->GetFlags(), 15u);
    EXPECT_EQ(source->GetEscortId(), -1);
    EXPECT_EQ(source->GetFixedTargetId(), -1);
    EXPECT_EQ(source->GetOrderKind(), -1);
    EXPECT_EQ(source->GetSwitchFlag(), 28672);
    EXPECT_EQ(source->GetClassRule(), 125);
    EXPECT_EQ(source->GetTurnGate(), 0);
    EXPECT_EQ(source->GetMapWeaponMinHostile(), 3);
    EXPECT_EQ(source->GetMapWeaponOthersLimit(), 1);
    EXPECT_EQ(source->GetResponseMode(), 1);
    EXPECT_EQ(source->GetResponseSpread(), 0);
    EXPECT_FALSE(source->GetMoveOrderState() == 1);

    // A changed default record is whole again at the next choice.
    AiThinkData* const* list = ChooseThinkData(7);
    list[0]->first = 99;
    list[0]->bytes[AiThinkData::kTurnGate] = 1;
    ASSERT_TRUE(source->Load(0, 7));
    EXPECT_EQ(source->GetFlags(), 15u);
    EXPECT_EQ(source->GetTurnGate(), 0);
    EXPECT_EQ(ChooseThinkData(7)[1], nullptr);
}

TEST_F(AiThinkDataTest, WithoutACurrentRecordEveryQuestionHasItsAnswer) {
    const CAiSrcDataManager* source = GetCAiSrcDataManager();
    ASSERT_EQ(source->Current(), nullptr);
    const struct {
        const char* field;
        int32_t value;
        int32_t expected;
    } answers[] = {
        {"flags", static_cast<int32_t>(source->GetFlags()), 0},
        {"escortId", source->GetEscortId(), -1},
        {"fixedTargetId", source->GetFixedTargetId(), -1},
        {"protectedId", source->GetProtectedId(), -1},
        {"orderKind", source->GetOrderKind(), -1},
        {"mapWeaponMinHostile", source->GetMapWeaponMinHostile(), -1},
        {"mapWeaponOthersLimit", source->GetMapWeaponOthersLimit(), -1},
        {"switchKind", source->GetSwitchKind(), 10},
        {"turnGate", source->GetTurnGate(), 1},
        {"responseSpread", source->GetResponseSpread(), 4},
        {"orderY", source->GetOrderY(), 0},
        {"classRule", source->GetClassRule(), 0},
        {"focusGroup", source->GetFocusGroup(), 0},
        {"responseMode", source->GetResponseMode(), 0},
        {"attackTag", source->GetAttackTag(), 0},
        {"moveOrderState", source->GetMoveOrderState(), -2},
        {"unitIndex", source->GetUnitIndex(), -1},
    };
    for (const auto& a : answers) EXPECT_EQ(a.value, a.expected) << a.field;
    EXPECT_EQ(source->FindRecordByKind(0), nullptr);
}

TEST_F(AiThinkDataTest, MoveOrderStatesOfTheCurrentUnit) {
    ResetMapCellGrid(10, 8);
    Coordinator* unit = units_.Unit(9, 3);
    GetAiWork().currentUnit = unit;
    CAiSrcDataManager* source = GetCAiSrcDataManager();
    AiThinkData record;
    auto order = [&](int16_t kind, int16_t y, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        const int16_t values[6] = {kind, y, x1, y1, x2, y2};
        for (int i = 0; i < 6; ++i) record.shorts[i] = static_cast<uint16_t>(values[i]);
        source->SelectRecord(&record);
        return source->GetMoveOrderState();
    };
    EXPECT_EQ(order(-1, -1, -1, -1, -1, -1), -1);
    EXPECT_EQ(order(105, -1, -1, -1, -1, -1), 0);
    EXPECT_EQ(order(102, -1, -1, -1, -1, -1), 2);  // x = width - 1
    EXPECT_EQ(order(104, -1, -1, -1, -1, -1), 0);
    EXPECT_EQ(order(4, 4, 8, 2, 9, 5), 3);          // inside the area
    EXPECT_EQ(order(9, 3, 0, 0, -1, 5), 1);         // an area with a negative side is no area
    EXPECT_EQ(order(9, 2, -1, -1, -1, -1), 0);
    EXPECT_TRUE(source->IsCellOrder());
    EXPECT_FALSE(source->IsOrderReached());
}

TEST_F(AiThinkDataTest, PathCellsComeBackInTheOrderTheyWereAdded) {
    int32_t x = 0;
    int32_t y = 0;
    EXPECT_EQ(PopPathCell(x, y), -1);  // none added yet
    EXPECT_EQ(CountPathCells(), 0);
    const int32_t cells[4][2] = {{3, 4}, {5, 6}, {7, 8}, {9, 10}};
    for (const auto& c : cells) EXPECT_TRUE(AddPathCell(c[0], c[1]));
    EXPECT_FALSE(AddPathCell(11, 12));
    EXPECT_EQ(CountPathCells(), 4);
    for (const auto& c : cells) {
        ASSERT_EQ(PopPathCell(x, y), 1);
        EXPECT_EQ(x, c[0]);
        EXPECT_EQ(y, c[1]);
    }
    EXPECT_EQ(PopPathCell(x, y), 0);
    EXPECT_EQ(CountPathCells(), 0);

    // A reset clears bits 0-20 of the flags and keeps the rest.
    GetAiWork().flags = 0xFFFFFFFFu;
    ResetAiWork();
    EXPECT_EQ(GetAiWork().flags, 0xFFE00000u);
    EXPECT_EQ(PopPathCell(x, y), -1);
    EXPECT_FALSE(IsAiDestinationDecided());
    GetAiWork().flags = 0;
}

}  // namespace
