// Pilot display names in each language's name order.
#include "app/progress/game_progress.h"
#include "data/records/data_model_state.h"
#include "data/windows/pilot_display.h"
#include "rules/tables/ability_texts.h"
#include "sort_world.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Checks how pilot names are put together in each language and how the pilot and robot queries
// treat missing records. ComposeNameParts is tried with bare strings first, then
// ComposePilotDisplayName with a whole pilot, whose record, flags and language together decide the
// order. The expected strings take their separators from the scene texts, so they hold whatever
// those texts are. The language and the game state flags are shared state, and a test that changes
// them must put them back.
std::string Scene(const char* key) {
    std::array<char, kAbilityTextSize> text{};
    GetSceneText(key, text);
    return text.data();
}

class PilotDisplayTest : public testing::Test {
protected:
    void TearDown() override { GetSystemProgress().language = 1; }
};

TEST_F(PilotDisplayTest, NamePartsPerLanguage) {
    const std::string bullet = Scene("Com_NameBullet");
    const std::string blank = Scene("Com_Blank");
    // Flag 0 puts the second part first and flag 1 keeps the given order. In language 0 the bullet
    // joins swapped parts and nothing joins unswapped ones, and the samples for 3 and 4 agree;
    // languages 1 and 2 use the blank.
    const struct {
        int language;
        int32_t flag;
        std::string expected;
    } cases[] = {
        {0, 0, "B" + bullet + "A"}, {0, 1, "AB"}, {3, 0, "B" + bullet + "A"}, {4, 1, "AB"},
        {1, 0, "B" + blank + "A"},  {1, 1, "A" + blank + "B"}, {2, 0, "B" + blank + "A"},
    };
    for (const auto& test : cases) {
        GetSystemProgress().language = static_cast<uint8_t>(test.language);
        std::string out;
        ComposeNameParts(test.flag, "A", "B", out);
        EXPECT_EQ(out, test.expected) << test.language << " " << test.flag;
    }
    std::string out;
    // A part of "-" counts as absent and takes its separator with it; with both parts absent the
    // result is the blank text.
    ComposeNameParts(1, "-", "-", out);
    EXPECT_EQ(out, blank);
    ComposeNameParts(0, "A", "-", out);
    EXPECT_EQ(out, "A");
    // The full name would be ABCD. A size of 3 leaves two characters and the terminator, which has
    // to overwrite the last x.
    char buffer[3] = {'x', 'x', 'x'};
    GetSystemProgress().language = 0;
    ComposeNameToBuffer(1, "AB", "CD", buffer, 3);
    EXPECT_STREQ(buffer, "AB");
}

TEST_F(PilotDisplayTest, LanguageOneUsesTheRecordsOrderOnlyForEditableNames) {
    sorttest::SortWorld world;
    sorttest::SortUnit& u = world.Make();
    u.name.texts[1] = "Sur";
    u.name.texts[2] = "Given";
    u.name.nameOrderFlag = 1;
    const std::string blank = Scene("Com_Blank");
    GetSystemProgress().language = 1;
    std::string out;
    // The record's flag 1 asks for Sur first, but in language 1 a pilot whose name is not editable
    // is shown as if the flag were 0.
    ComposePilotDisplayName(&u.pilot, out);
    EXPECT_EQ(out, "Given" + blank + "Sur");
    u.pilotDefinition.flags = kPilotNameEditable;
    ComposePilotDisplayName(&u.pilot, out);
    EXPECT_EQ(out, "Sur" + blank + "Given");
    GetSystemProgress().language = 0;
    // In language 0 the record's flag counts even when the name is not editable, so the parts are
    // joined unswapped with nothing between.
    u.pilotDefinition.flags = 0;
    ComposePilotDisplayName(&u.pilot, out);
    EXPECT_EQ(out, "SurGiven");
    ComposePilotDisplayName(nullptr, out);
    EXPECT_EQ(out, blank);
}

TEST_F(PilotDisplayTest, SafeAccessorsAndHeroBonus) {
    sorttest::SortWorld world;
    sorttest::SortUnit& u = world.Make();
    u.pilotData.will = 120;
    u.pilotData.killRank = 1;
    u.pilotDefinition.pilotId = static_cast<int32_t>(0x99D00005u);
    EXPECT_EQ(GetHeroRankBonus(&u.pilot), 50);
    // The bonus needs the family 0x99D0 in the upper half of the id; 0x99D1 gives 0 at the same
    // kill rank.
    u.pilotDefinition.pilotId = static_cast<int32_t>(0x99D10005u);
    EXPECT_EQ(GetHeroRankBonus(&u.pilot), 0);
    EXPECT_EQ(GetHeroRankBonus(nullptr), 0);
    EXPECT_TRUE(IsPilotWillAtLeast(&u.pilot, 120));
    EXPECT_FALSE(IsPilotWillAtLeast(&u.pilot, 121));
    // A missing pilot counts as Will 0, which meets a threshold of 0.
    EXPECT_TRUE(IsPilotWillAtLeast(nullptr, 0));
    EXPECT_EQ(GetPilotWillOrZero(nullptr), 0);
    EXPECT_EQ(GetPilotExpToNextOrZero(&u.pilot), 500);
}

}  // namespace

namespace {

using sorttest::SortUnit;
using sorttest::SortWorld;

TEST(PilotAccessorsTest, RecordsIdFamiliesAndKillRanks) {
    SortWorld world;
    SortUnit& u = world.Make();
    u.pilotDefinition.pilotId = static_cast<int32_t>(0x99D00012u);
    u.robotDefinition.robotId = 0x0820010E;

    PilotData* data = nullptr;
    PilotDefinition* definition = nullptr;
    EXPECT_TRUE(GetUnitPilotDataAndDefinition(&u.unit, data, definition));
    EXPECT_EQ(data, &u.pilotData);
    EXPECT_EQ(definition, &u.pilotDefinition);
    RobotData* robotData = nullptr;
    RobotDefinition* robotDefinition = nullptr;
    EXPECT_TRUE(GetUnitRobotDataAndDefinition(&u.unit, robotData, robotDefinition));
    // One missing record is enough for failure, though the definition is still there.
    u.robot.data = nullptr;
    EXPECT_FALSE(GetUnitRobotDataAndDefinition(&u.unit, robotData, robotDefinition));
    EXPECT_FALSE(GetUnitPilotDataAndDefinition(nullptr, data, definition));

    int32_t family = -7;
    EXPECT_TRUE(GetUnitPilotIdFamily(&u.unit, family));
    // The id is negative as an int32_t, so its upper half has to be taken without sign extension.
    EXPECT_EQ(family, 0x99D0);
    EXPECT_TRUE(GetRobotIdFamily(&u.robot, family));
    EXPECT_EQ(family, 0x0820);
    family = -7;
    EXPECT_FALSE(GetUnitPilotIdFamily(nullptr, family));
    u.robot.definition = nullptr;
    EXPECT_FALSE(GetUnitRobotIdFamily(&u.unit, family));
    EXPECT_EQ(family, -7) << "untouched without an id";

    EXPECT_FALSE(HasUnitPilotKillRank(&u.unit));
    // The id is of the bonus family, but kill rank 0 gives no bonus.
    EXPECT_EQ(GetHeroRankBonus(&u.pilot), 0);
    u.pilotData.killRank = 2;
    EXPECT_TRUE(HasUnitPilotKillRank(&u.unit));
    EXPECT_TRUE(PilotDataIsKillRank2(&u.pilotData));
    EXPECT_EQ(GetHeroRankBonus(&u.pilot), 50);
    u.pilotData.killRank = 1;
    EXPECT_FALSE(PilotDataIsKillRank2(&u.pilotData));
    EXPECT_FALSE(PilotDataHasKillRank(nullptr));
}

TEST(PilotAccessorsTest, FixedPilotsAndNames) {
    SortWorld world;
    SortUnit& u = world.Make();
    u.name.texts[0] = "Rin";
    EXPECT_STREQ(GetPilotDataText32(&u.pilot), "Rin");
    EXPECT_EQ(GetPilotDataText32(nullptr), nullptr);
    EXPECT_EQ(GetPilotNameTextById(-1), nullptr);
    EXPECT_NE(GetNoPilotDisplayName(), nullptr);

    EXPECT_FALSE(IsFixedPilotInPlay(&u.pilot));
    u.pilotDefinition.flags = 0x80000;
    EXPECT_TRUE(IsFixedPilotInPlay(&u.pilot));
    GetDataModelState().gameStateFlags |= 1u << 17;
    EXPECT_FALSE(IsFixedPilotInPlay(&u.pilot));
    // The flags outlive this test, so the bit has to be cleared again; a failed EXPECT does not
    // stop the test before this line.
    GetDataModelState().gameStateFlags &= ~(1u << 17);
}

TEST(PilotAccessorsTest, NonCombatPilots) {
    SortWorld world;
    SortUnit& fighter = world.Make();
    SortUnit& operatorOnly = world.Make();
    operatorOnly.pilotDefinition.baseStats[0] = 0;
    EXPECT_FALSE(IsNonCombatOrLinkedPilotUnit(&fighter.unit));
    EXPECT_TRUE(IsNonCombatOrLinkedPilotUnit(&operatorOnly.unit));
    EXPECT_FALSE(IsNonCombatLinkedPilotUnit(&operatorOnly.unit)) << "not linked to any crew";
    EXPECT_FALSE(IsNonCombatOrLinkedPilotUnit(nullptr));
    // Without a director no unit carries anybody.
    EXPECT_TRUE(IsSpareNonCombatPilot(&operatorOnly.pilot));
    EXPECT_FALSE(IsSpareNonCombatPilot(&fighter.pilot));
}

}  // namespace
