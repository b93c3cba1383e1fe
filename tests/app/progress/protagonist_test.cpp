#include "app/progress/game_progress.h"
#include "data/pilot_names.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

constexpr int32_t kMalePilot = static_cast<int32_t>(0xC8D0001Au);
constexpr int32_t kFemalePilot = static_cast<int32_t>(0xC8E0001Au);

using testsupport::LoadPilotNames;

class ProtagonistTest : public testing::Test {
protected:
    void SetUp() override { Clear(); }
    void TearDown() override { Clear(); }
    static void Clear() {
        testsupport::ResetMasterData();
        InitProtagonistRecords();
        std::memset(&GetGameProgress(), 0, sizeof(GameProgress));
    }
};

ProtagonistNameRecord Birthday(int month, int day, int profile) {
    ProtagonistNameRecord record{};
    record.birthdayMonth = static_cast<uint8_t>(month);
    record.birthdayDay = static_cast<uint8_t>(day);
    record.profile = static_cast<uint8_t>(profile);
    return record;
}

TEST_F(ProtagonistTest, ProfileIndexByBirthday) {
    struct Case {
        int month, day, profile, index;
    };
    const Case cases[] = {
        {11, 11, 1, 288},         // the birthday rule
        {11, 11, 0, 6 * 24},      // the same date with another profile byte goes by the table (1024..1122: 6)
        {4, 20, 0, 0},            // first day of class 0
        {4, 19, 0, 11 * 24},      // last day of the second class-11 row
        {3, 21, 2, 11 * 24 + 12}, // first day of the first class-11 row
        {1, 1, 3, 8 * 24 + 18},   // the table's first value
        {1, 20, 1, 9 * 24 + 6},
        {12, 13, 0, 7 * 24},      // the male protagonist's birthday (1123..1221: 7)
        {12, 22, 0, 8 * 24},      // first day of the last row
        {2, 4, 3, 9 * 24 + 18},   // the female protagonist's (120..218: 9)
        {12, 31, 0, 8 * 24},      // the last date before the end of the table
        {0, 0, 0, -1},            // before the table
        {13, 1, 0, -1},           // past its end (1232)
        {5, 5, 4, -1},            // a profile byte only save data can hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << " profile " << c.profile);
        EXPECT_EQ(ProtagonistProfileIndex(Birthday(c.month, c.day, c.profile)), c.index);
    }
}

TEST_F(ProtagonistTest, ApplyPassesOnlyAValidIndex) {
    testsupport::LoadNamedPilotWithValueRows();
    ApplyProtagonistProfile(Birthday(13, 40, 0));
    EXPECT_EQ(testsupport::NamedPilotSpiritKinds(), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    ApplyProtagonistProfile(Birthday(11, 11, 1));  // group 288: rows 288..293, kinds 9..14
    EXPECT_EQ(testsupport::NamedPilotSpiritKinds(), (std::vector<int>{9, 10, 11, 12, 13, 14}));
}

TEST_F(ProtagonistTest, RowsByKey) {
    ASSERT_NE(FindProtagonistRow(1), nullptr);
    EXPECT_EQ(FindProtagonistRow(1)->pilotId, kMalePilot);
    EXPECT_EQ(FindProtagonistRow(0)->variant, 1);
    EXPECT_EQ(FindProtagonistRow(2), nullptr);
    EXPECT_EQ(FindProtagonistRow(255), nullptr);  // the end row is no protagonist
    EXPECT_EQ(GetProtagonistNameRecord(2), nullptr);
}

TEST_F(ProtagonistTest, NameRecordsAreOwnedCopiesOfTheMasterData) {
    LoadPilotNames({{kMalePilot, {"Kaito", "Second", "Third"}, 1}});
    InitProtagonistRecords();
    testsupport::ResetMasterData();  // the master data's texts go away
    const PilotNameRecord* names = GetProtagonistNameRecord(1);
    ASSERT_NE(names, nullptr);
    ASSERT_NE(names->texts[0], nullptr);
    EXPECT_STREQ(names->texts[0], "Kaito");
    EXPECT_STREQ(names->texts[2], "Third");
    EXPECT_EQ(names->texts[3], nullptr);
    EXPECT_EQ(names->pilotId, kMalePilot);
    EXPECT_EQ(GetProtagonistNameRecord(0)->texts[0], nullptr);  // no record for the other pilot: empty
}

TEST_F(ProtagonistTest, SelectFillsTheKeysRecordAndClearsTheOther) {
    const std::string longName(100, 'x');
    // 79 letters and a two-byte character: the cut at 80 bytes must not split it.
    const std::string accented = std::string(79, 'a') + "\xC3\xA9";
    LoadPilotNames({{kMalePilot, {"Kaito", "Second", "Third"}, 1},
                    {kFemalePilot, {longName.c_str(), accented.c_str(), nullptr}, 0}});
    InitProtagonistRecords();

    GameProgress& live = GetGameProgress();
    std::memset(live.protagonists, 0x55, sizeof live.protagonists);
    std::memset(live.affiliationName, 'z', sizeof live.affiliationName);
    SelectProtagonist(1, nullptr);
    EXPECT_EQ(live.protagonistKey, 1);
    EXPECT_EQ(live.protagonistVariant, 0);
    const ProtagonistNameRecord& male = live.protagonists[1];
    EXPECT_EQ(male.flag, 1);
    EXPECT_STREQ(male.name, "Kaito");
    EXPECT_STREQ(male.secondText, "Second");
    EXPECT_STREQ(male.thirdText, "Third");
    EXPECT_EQ(male.birthdayMonth, 12);
    EXPECT_EQ(male.birthdayDay, 13);
    EXPECT_EQ(male.profile, 0);
    const ProtagonistNameRecord empty{};
    EXPECT_EQ(std::memcmp(&live.protagonists[0], &empty, sizeof empty), 0);
    EXPECT_STREQ(live.affiliationName, "");  // no system text for the default affiliation

    GameProgress other{};
    SelectProtagonist(0, &other);
    EXPECT_EQ(live.protagonistKey, 1);  // the live record is left alone
    EXPECT_EQ(other.protagonistKey, 0);
    EXPECT_EQ(other.protagonistVariant, 1);
    const ProtagonistNameRecord& female = other.protagonists[0];
    EXPECT_EQ(std::string(female.name), longName.substr(0, 80));  // cut, still terminated
    EXPECT_EQ(std::string(female.secondText), accented);          // 81 bytes fit the 89 of this field
    EXPECT_EQ(female.birthdayMonth, 2);
    EXPECT_EQ(female.profile, 3);
    EXPECT_EQ(ProtagonistProfileIndex(female), 9 * 24 + 18);
}

TEST_F(ProtagonistTest, ResetFillsBothRecordsWithTheKeySelected) {
    LoadPilotNames({{kMalePilot, {"Kaito", "Second", "Third"}, 1}, {kFemalePilot, {"Sora", "Lind", "Sora"}, 0}});
    InitProtagonistRecords();
    GameProgress& live = GetGameProgress();
    std::memset(live.protagonists, 0x55, sizeof live.protagonists);
    ResetProtagonistRecords(0, nullptr);
    EXPECT_EQ(live.protagonistKey, 0);
    EXPECT_EQ(live.protagonistVariant, 1);
    EXPECT_STREQ(live.protagonists[0].name, "Sora");
    EXPECT_STREQ(live.protagonists[0].secondText, "Lind");
    EXPECT_EQ(live.protagonists[0].birthdayMonth, 2);
    // The other protagonist's record holds his defaults as well, birthday included.
    EXPECT_STREQ(live.protagonists[1].name, "Kaito");
    EXPECT_STREQ(live.protagonists[1].thirdText, "Third");
    EXPECT_EQ(live.protagonists[1].flag, 1);
    EXPECT_EQ(live.protagonists[1].birthdayMonth, 12);
    EXPECT_EQ(live.protagonists[1].birthdayDay, 13);
}

TEST_F(ProtagonistTest, CutNeverSplitsACharacter) {
    const std::string accented = std::string(79, 'a') + "\xC3\xA9";
    LoadPilotNames({{kMalePilot, {accented.c_str(), nullptr, nullptr}, 0}});
    InitProtagonistRecords();
    SelectProtagonist(1, nullptr);
    EXPECT_EQ(std::string(GetGameProgress().protagonists[1].name), std::string(79, 'a'));
}

TEST_F(ProtagonistTest, KeyWithoutRowStoresTheKeyOnly) {
    GameProgress& live = GetGameProgress();
    live.protagonistVariant = 7;
    std::memset(live.protagonists, 0x55, sizeof live.protagonists);
    SelectProtagonist(5, nullptr);
    EXPECT_EQ(live.protagonistKey, 5);
    EXPECT_EQ(live.protagonistVariant, 7);
    EXPECT_EQ(live.protagonists[0].flag, 0);
    EXPECT_EQ(live.protagonists[1].flag, 0);
}

TEST_F(ProtagonistTest, RobotNameWithoutUnitsIsTheMissingName) {
    EXPECT_EQ(FindProtagonistRobotId(1), -1);
    EXPECT_EQ(FindProtagonistRobotId(3), -1);
    EXPECT_STREQ(GetProtagonistRobotName(), "ーーーー");
}

}  // namespace
