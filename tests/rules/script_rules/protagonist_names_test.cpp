/*
 * Checks how the protagonists' names stored in the game progress reach texts and pilot lookups.
 * Placeholder replacement reads the record chosen by the protagonist key, along with local work
 * values and the remaining turn and shoot-down counters. ApplyProtagonistNames instead binds the
 * stored records to rows of the pilot name table, which the lookups by id then read, so the table
 * has to be loaded before it runs. All of this is global state, so the fixture resets the
 * progress, the counters and the master data around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "data/master/runtime_build.h"
#include "data/pilot_names.h"
#include "data/records/master_rows.h"
#include "data/records/data_model_state.h"
#include "rules/protagonist_names.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/unit_container.h"
#include "map/providers/event_stage_record.h"
#include "rules/providers/operation_display.h"
#include "script/work/local_work.h"
#include "support/data_folder.h"
#include "support/stage_data_fixture.h"
#include "data/providers/message_text.h"

namespace {

constexpr int32_t kOtherPilot = static_cast<int32_t>(0x80010000u);
constexpr int32_t kPilotA = static_cast<int32_t>(0xC8D0001Au);
constexpr int32_t kPilotB = static_cast<int32_t>(0xC8E0011Au);

// Copies at most the field size minus one, so the last byte is never written. The text is ended
// only if that byte is already zero, which holds for a freshly reset record.
void SetNames(ProtagonistNameRecord& record, const char* nick, const char* surname, const char* given) {
    std::strncpy(record.name, nick, sizeof record.name - 1);
    std::strncpy(record.secondText, surname, sizeof record.secondText - 1);
    std::strncpy(record.thirdText, given, sizeof record.thirdText - 1);
}

class ProtagonistNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        rask::mt::DataOfRuntimeBuild::Destroy();
        GetGameProgress() = GameProgress{};
        GetDataModelState() = DataModelState{};
        ResetEventStageRecord();
        // Work value 0 is never set in the placeholder test, which expects it to print as a zero.
        for (int i = 0; i < 3; ++i) SetLocalWork(i, 0);
        SetNames(GetGameProgress().protagonists[0], "Zero", "Sur", "Giv");
        SetNames(GetGameProgress().protagonists[1], "One", "Last", "First");
    }
    void TearDown() override {
        rask::mt::DataOfRuntimeBuild::Destroy();
        GetGameProgress() = GameProgress{};
        GetDataModelState() = DataModelState{};
        ResetEventStageRecord();
    }

    // Three name records (the first belongs to no protagonist) with their id index.
    void LoadNameTable() {
        // Row i carries the value 100 + i, so a lookup result tells which row it came from: 102
        // can only be the row of kPilotB.
        names_.assign(3, PilotNameRecord{});
        const int32_t ids[3] = {kOtherPilot, kPilotA, kPilotB};
        for (int i = 0; i < 3; ++i) {
            names_[i].pilotId = ids[i];
            names_[i].texts[0] = "Original";
            names_[i].texts[3] = i == 2 ? "pid_B" : "pid_other";
            names_[i].value58 = static_cast<int16_t>(100 + i);
        }
        index_ = {{kOtherPilot, 0}, {kPilotA, 1}, {kPilotB, 2}};
        // Keeps the index in ascending id order even if the pairs above are listed differently.
        std::sort(index_.begin(), index_.end(), [](auto a, auto b) { return a.id < b.id; });
        auto* db = rask::mt::DataOfRuntimeBuild::Instance();
        // A failed ASSERT here leaves only this helper; the calling test goes on.
        ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kPilotName, reinterpret_cast<const uint8_t*>(names_.data()),
                                 names_.size()));
        ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kPilotNameIndex,
                                 reinterpret_cast<const uint8_t*>(index_.data()), index_.size()));
    }
    // Reads the row through the database and not from the vector, so the tests see what the
    // lookups see. The index is not checked and must be 0 to 2.
    static const PilotNameRecord* Row(int i) {
        PilotNameRecord* begin = nullptr;
        PilotNameRecord* end = nullptr;
        rask::mt::DataOfRuntimeBuild::Instance()->GetPilotNameTable(begin, end);
        return begin + i;
    }

    // The tables are handed over as raw bytes of these vectors. As fixture members they live until
    // after TearDown has destroyed the database.
    std::vector<PilotNameRecord> names_;
    std::vector<IdIndexPair> index_;
};

TEST_F(ProtagonistNamesTest, PlaceholdersAreReplacedFromTheSelectedRecordAndTheCounters) {
    SetLocalWork(1, 12);
    // Five turns set on turn 2 and twelve shoot-downs set at four down: on turn 4 with ten down, 3 and 6 remain.
    GetGameProgress().stageTurn = 2;
    GetDataModelState().killCounters[0] = 1;
    GetDataModelState().killCounters[1] = 3;
    // Setting a base also fixes the turn and the kill total it counts from, so it must come before
    // the counters move on. Turns: 5 - (4 - 2) = 3. Shoot-downs: the total goes from 1 + 3 to 7 +
    // 3, so 12 - (10 - 4) = 6.
    SetRemainingTurnBase(5);
    SetRemainingShootDownBase(12);
    GetGameProgress().stageTurn = 4;
    GetGameProgress().totalTurn = 3;
    GetDataModelState().killCounters[0] = 7;
    struct Case {
        uint8_t key;
        const char* text;
        const char* expected;
        bool replaced;
    };
    // The key selects the record the names come from. A text without placeholders is still copied
    // to the output, but the result is false. Numbers are written in full-width digits.
    const Case cases[] = {
        {0, "no placeholders here", "no placeholders here", false},
        {0, "＄名前＄＄苗字＄!", "GivSur!", true},
        {0, "[＄あだ名＄]", "[Zero]", true},
        {1, "DN_MF_nickname_DN/DN_F_nickname_DN", "One/One", true},
        {1, "＄名前＄＄苗字＄", "FirstLast", true},
        {0, "＄ワーク１＄:＄ワーク０＄", "１２:０", true},
        {0, "＄ターン数＄ ＄撃墜数＄", "３ ６", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GetGameProgress().protagonistKey = c.key;
        char out[128];
        // The filler makes a missing end byte visible, while the zero in front lets an untouched
        // buffer read as empty.
        std::memset(out, 'x', sizeof out);
        out[0] = '\0';
        EXPECT_EQ(ReplaceNamePlaceholders(c.text, out, sizeof out), c.replaced);
        EXPECT_STREQ(out, c.expected);
    }
}

TEST_F(ProtagonistNamesTest, AReplacementLongerThanTheRoomIsCutAtTheLengthMinusOne) {
    SetNames(GetGameProgress().protagonists[0], "Zero", "Sur", "Givenname");
    // Six bytes leave room for five characters and the zero byte, so "GivennameSur" ends after
    // "Given". The result is still true, as a placeholder was replaced.
    char out[6];
    std::memset(out, 'x', sizeof out);
    out[0] = '\0';
    EXPECT_TRUE(ReplaceNamePlaceholders("＄名前＄＄苗字＄", out, sizeof out));
    EXPECT_STREQ(out, "Given");
}

// An event message of the demo set (stage-data entry 4, built from the demo's message source) carries every
// placeholder.
TEST_F(ProtagonistNamesTest, TheDemoEventMessageTakesTheNamesWorkValuesAndCounters) {
    // Holds its own copy, because the message buffer ends with the inner block and the message
    // texts are loaded anew with null right after it.
    std::string text;
    {
        std::string error;
        ASSERT_TRUE(testsupport::LoadDemoMessageTexts(error)) << error;
        char message[512];
        text = GetMessageText("EV_DEMO_PROTAGONIST_NAMES", message, sizeof message);
    }
    LoadMessageTexts(nullptr);
    ASSERT_FALSE(text.empty());

    GetGameProgress().protagonistKey = 1;
    GetGameProgress().protagonists[1].flag = 1;  // surname first, without a separator
    for (int i = 0; i < 3; ++i) SetLocalWork(i, 7 + i);
    GetGameProgress().stageTurn = 1;
    // Set on turn 1 with no kills yet: on turn 4 there remain 15 - 3 = 12 turns, and after 8 + 1
    // kills 30 - 9 = 21 shoot-downs.
    SetRemainingTurnBase(15);
    SetRemainingShootDownBase(30);
    GetGameProgress().stageTurn = 4;
    GetGameProgress().totalTurn = 8;
    GetDataModelState().killCounters[0] = 8;
    GetDataModelState().killCounters[1] = 1;
    char out[512];
    EXPECT_TRUE(ReplaceNamePlaceholders(text.c_str(), out, sizeof out));
    EXPECT_STREQ(out,
                 "LastFirst, call sign \"One\".\n"
                 "FirstLast of turn １２: ２１ down, ７/８/９.\n"
                 "One, One and One.");
}

TEST_F(ProtagonistNamesTest, ApplyBindsOnlyTheListedPilotsAndAppliesTheSelectedProfile) {
    LoadNameTable();
    GameProgress& progress = GetGameProgress();
    progress.protagonists[1].flag = 1;
    progress.protagonistKey = 1;
    progress.protagonists[1].birthdayDay = 11;
    progress.protagonists[1].birthdayMonth = 11;
    progress.protagonists[1].profile = 1;
    // A player-named pilot definition and the pilot value rows (row r of spirit kind 1 + r % 35): the selected
    // record's birthday, 11 November with profile 1, gives value group 288.
    std::vector<PilotDefinition> definitions(1, PilotDefinition{});
    definitions[0].flags = kPilotNameEditable;
    std::vector<BrtSpRow> values;
    // Group 288 begins at kind 1 + 288 % 35 = 9, and the six spirits take rows 288 to 293 with
    // kinds 9 to 14. 294 rows are just enough for that.
    for (int row = 0; row < 294; ++row) values.push_back({static_cast<uint8_t>(1 + row % 35), 1, 10, {}});
    auto* db = rask::mt::DataOfRuntimeBuild::Instance();
    ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kPilot, reinterpret_cast<const uint8_t*>(definitions.data()),
                             definitions.size()));
    ASSERT_TRUE(db->SetTable(rask::mt::MasterTable::kBrtSp, reinterpret_cast<const uint8_t*>(values.data()),
                             values.size()));

    ApplyProtagonistNames();
    // List A takes record 1, list B record 0; the first row (what unknown ids resolve to) keeps its name.
    EXPECT_STREQ(Row(0)->texts[0], "Original");
    // Compares addresses, not characters: the row must point into the stored record. That is why
    // the renaming below shows up without a second call to ApplyProtagonistNames.
    EXPECT_EQ(Row(1)->texts[0], progress.protagonists[1].name);
    EXPECT_EQ(Row(1)->texts[2], progress.protagonists[1].thirdText);
    EXPECT_EQ(Row(1)->displayFlag, 1);
    EXPECT_EQ(Row(2)->texts[1], progress.protagonists[0].secondText);
    PilotDefinition* begin = nullptr;
    PilotDefinition* end = nullptr;
    ASSERT_TRUE(db->GetPilotTable(begin, end));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(begin->spirits[i].kind, 9 + i) << "entry " << i << " from row " << 288 + i;
    // The names follow later edits of the stored records.
    std::strcpy(progress.protagonists[1].name, "Renamed");
    EXPECT_STREQ(GetPilotNameById(kPilotA), "Renamed");
    EXPECT_STREQ(GetSelectedProtagonistNameRecord().name, "Renamed");
}

TEST_F(ProtagonistNamesTest, StoredNamesWithoutAZeroByteAreEndedInsideTheirFields) {
    // Loaded bytes fill every field; the surname ends in the first two bytes of a three-byte character.
    LoadNameTable();
    GameProgress& progress = GetGameProgress();
    for (ProtagonistNameRecord& record : progress.protagonists) {
        std::memset(record.name, 'N', sizeof record.name);
        std::memset(record.secondText, 'S', sizeof record.secondText);
        // 0xE3 starts a three-byte UTF-8 character, but only one more byte follows. Ending the
        // field must drop both bytes, or half a character would remain; 87 letters are left.
        record.secondText[87] = static_cast<char>(0xE3);
        record.secondText[88] = static_cast<char>(0x81);
        std::memset(record.thirdText, 'G', sizeof record.thirdText);
    }
    progress.protagonistKey = 1;
    // Until this call the fields have no end byte, and reading them as strings would run on past
    // them.
    ApplyProtagonistNames();
    EXPECT_EQ(std::string(GetSelectedProtagonistNameRecord().name), std::string(80, 'N'));
    EXPECT_EQ(std::string(GetPilotNameById(kPilotA)), std::string(80, 'N'));
    // This row is bound to record 0, which is not the selected one, so both records must have been
    // ended.
    EXPECT_EQ(std::string(Row(2)->texts[1]), std::string(87, 'S'));
    EXPECT_EQ(std::string(progress.protagonists[0].thirdText), std::string(96, 'G'));
    char out[256];
    EXPECT_TRUE(ReplaceNamePlaceholders("＄苗字＄", out, sizeof out));
    EXPECT_EQ(std::string(out), std::string(87, 'S'));
}

TEST_F(ProtagonistNamesTest, LookupsAnswerTheirStandInsForEmptyIdsAndKeys) {
    LoadNameTable();
    // The two empty names have an answer of their own, -2, while an unknown name gives -1.
    EXPECT_EQ(PilotIdFromName("pid_ValidEmpty"), -2);
    EXPECT_EQ(RobotIdFromName("rid_ValidEmpty"), -2);
    EXPECT_EQ(PilotIdFromName("pid_none"), -1);
    EXPECT_EQ(RobotIdFromName("rid_none"), -1);
    EXPECT_STREQ(GetPilotNameById(-1), "ーーーー");
    EXPECT_STREQ(GetRobotNameById(-1), "ーーーー");
    EXPECT_EQ(GetPilotText24ById(-1), nullptr);
    EXPECT_EQ(GetPilotDefinitionValue58(kPilotB), 102);
    EXPECT_STREQ(GetSpiritName(0), "ーーー");
    EXPECT_STREQ(GetSpiritName(36), "ーーー");
    EXPECT_FALSE(IsDefinitionFlag80000(-1));
    rask::mt::DataOfRuntimeBuild::Destroy();
    EXPECT_EQ(GetPilotDefinitionValue58(kPilotB), -1);
    EXPECT_STREQ(GetPartName(1), "ーーーー");
}

}  // namespace
