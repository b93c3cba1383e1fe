/*
 * Checks what InitDataModelStartUpValues and ResetDataModelStartUpValues leave in process-wide
 * state: a robot group record, the protagonist names, the keyword markers, the AI flag word and an
 * encyclopedia primitive. Tests dirty that state first, so a value surviving from before the call
 * shows up. Because the state outlives a test, they also restore parts of it afterwards.
 */
#include "data/director/startup_values.h"

#include <gtest/gtest.h>

#include <cstring>

#include "data/ai/ai_flag_word.h"
#include "data/director/group_records.h"
#include "data/providers/ency_primitives.h"
#include "data/records/data_model_state.h"

namespace {

TEST(StartUpValuesTest, PoolIsClearedKeepingFlagBitOne) {
    ResetDataModelState();
    RobotGroupRecord* record = GetRobotGroupRecordAt(7);
    record->referenceCount = 3;
    record->flagByte = 0xFF;
    record->startupClearedByte = 9;
    record->stateWord = 0x55;
    InitDataModelStartUpValues();
    // Only part of the record is cleared: 0xFF in flagByte comes out as 0x03, and stateWord keeps
    // its 0x55.
    EXPECT_EQ(record->referenceCount, 0);
    EXPECT_EQ(record->flagByte, 0x03);
    EXPECT_EQ(record->startupClearedByte, 0);
    EXPECT_EQ(record->stateWord, 0x55u);
    ResetDataModelState();
}

TEST(StartUpValuesTest, ProtagonistNameTable) {
    ResetDataModelStartUpValues();
    const auto table = GetProtagonistNameTable();
    ASSERT_EQ(table.size(), 80u);
    EXPECT_EQ(static_cast<uint32_t>(table[0].pilotId), 0xc8d0001au);
    EXPECT_EQ(static_cast<uint32_t>(table[7].pilotId), 0xc8d0071au);
    EXPECT_EQ(static_cast<uint32_t>(table[8].pilotId), 0xc8e0001au);
    EXPECT_EQ(static_cast<uint32_t>(table[79].pilotId), 0xc8e0071au);
    // The first argument steps by 16 entries, so (1, 0) is table[16]; with 80 entries it ends at
    // 4, and 5 gives null.
    EXPECT_EQ(table[16].fullName, GetProtagonistDefaultName(1, 0)->fullName);
    EXPECT_EQ(GetProtagonistDefaultName(1, 0)->flag, 0);
    EXPECT_EQ(GetProtagonistDefaultName(0, 1)->flag, 1);
    EXPECT_EQ(GetProtagonistDefaultName(5, 0), nullptr);
    EXPECT_EQ(GetIntermissionUnitList().Count(), 0);
}

TEST(StartUpValuesTest, MarkersAiWordAndPrimitives) {
    GetAiFlagWord() = 0xFFFFFFFFu;
    fsm::GetEncyPrimitiveOf1() = fsm::EncyPrimitiveOf1{};
    InitDataModelStartUpValues();
    ASSERT_NE(GetKeywordBeginMarker(), nullptr);
    EXPECT_STREQ(GetKeywordBeginMarker(), "$kwb");
    EXPECT_STREQ(GetKeywordEndMarker(), "$kwe");
    // The low 21 bits go, the high 11 stay.
    EXPECT_EQ(GetAiFlagWord(), 0xFFE00000u);
    EXPECT_FALSE(IsAiDestinationDecided());
    const fsm::EncyPrimitiveOf1& primitive = fsm::GetEncyPrimitiveOf1();
    EXPECT_EQ(primitive.first, 1);
    EXPECT_EQ(primitive.second, 1);
    EXPECT_EQ(primitive.third, -1);
    GetAiFlagWord() = 0;
}

}  // namespace
