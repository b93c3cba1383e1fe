// The pilot and robot display records over demo units: what each item shows, the records cleared for a unit
// without a pilot or robot, and the pictures the builds ask for.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/pilot_names.h"
#include "data/records/master_rows.h"
#include "data/records/robot_data.h"
#include "data/spirit_info_helper.h"
#include "rules/robots/upgrade_accessors.h"
#include "rules/status/ailments.h"
#include "rules/tables/ability_texts.h"
#include "support/fake_picture_files.h"
#include "support/world_fixture.h"
#include "unitdev/display/pilot_display_record.h"
#include "unitdev/display/robot_display_record.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

using vela::mt::Coordinator;

// Reads a scene text into a zeroed buffer and returns it as a string of its own, so the result
// outlives the buffer. The tests compare records with the looked-up text and so don't depend on
// its wording.
std::string SceneText(const char* key) {
    std::array<char, kAbilityTextSize> text{};
    GetSceneText(key, text);
    return text.data();
}

class DisplayRecordsTest : public ::testing::Test {
protected:
    // A fatal failure here makes gtest skip the test body. The tests rely on that: they
    // dereference the unit, its pilot and its robot without checks of their own.
    void SetUp() override {
        unit = world.MakeUnit(contentkit::kDemoRaiderRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(unit->HasRobotAndPilot());
    }
    // The spirit rows' helper is freed with the world's registered allocations.
    void TearDown() override { KZT_SpiritInfoHelper::DestroyInstance(); }

    // gtest destroys the fixture's members only after TearDown has run, so the spirit helper is
    // dropped while the world still exists.
    testsupport::World world;
    testsupport::FakePictureFiles pictures;
    Coordinator* unit = nullptr;
};

TEST_F(DisplayRecordsTest, PilotValuesSpiritsAndStatsComeFromThePilot) {
    PilotData& data = *unit->pilot->data;
    PilotDefinition& definition = *unit->pilot->definition;
    // Level 19 with 9250 experience must show 250 to the next level, which puts that level at
    // 9500.
    data.level = 19;
    data.experience = 9250;
    data.killCount = 12;
    data.sp = 30;
    data.will = 115;
    // Stored in the order stat 1, 2, 5, 6, 3, 4; shown in stat order.
    const int16_t stored[6] = {110, 120, 150, 160, 130, 140};
    // Stat 3 is stored at index 4 as 130. The record must show it at index 2, halved by the
    // ailment to 65, so a build that kept the stored order would show 75 there instead.
    std::copy(std::begin(stored), std::end(stored), data.stats);
    // Both the pilot's data and its definition are cleared, so the demo pilot's own spirits can't
    // fill rows 3 to 5, which are expected empty below.
    for (int i = 0; i < 6; ++i) {
        data.spirits[i] = {};
        definition.spirits[i] = {};
    }
    // The cost of 25 is within the 30 SP left, so only the learning level, 20 against the pilot's
    // 19, can make this row unavailable.
    data.spirits[0] = {3, 0, 25, {}};
    definition.spirits[0] = {3, 20, 0, {}};  // learned at level 20
    data.spirits[1] = {4, 0, 40, {}};        // more than the SP left
    // The counterpart of the row before it: a cost of 10 fits into 30 SP, so its condition stays
    // 0.
    data.spirits[2] = {5, 0, 10, {}};
    data.effectiveSkills[0] = {1, 0, 3, 0};
    // One ailment drives three results below: the mark of 1, the halved stats and the change of -1
    // for each stat.
    SetPilotAilmentLevel(unit->pilot, 5, 1);

    PilotDisplayRecord record;
    BuildPilotDisplayRecord(record, unit, nullptr);

    EXPECT_EQ(record.pilot, unit->pilot);
    EXPECT_EQ(record.level, 19);
    EXPECT_EQ(record.experience, 9250);
    EXPECT_EQ(record.expToNextLevel, 250);
    EXPECT_EQ(record.killCount, 12);
    EXPECT_EQ(record.sp, 30);
    EXPECT_EQ(record.will, 115);
    EXPECT_EQ(record.heroSetting, -1) << "no squad on the map";
    EXPECT_EQ(record.ailmentMark, 1);
    EXPECT_FALSE(record.fullName.empty());
    EXPECT_FALSE(record.displayName.empty());
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(record.stats.stats[i], (110 + 10 * i) / 2) << "stat " << i + 1 << ", halved by ailment 5";
        EXPECT_EQ(record.stats.changes[i], -1) << "stat " << i + 1 << " below the stored value";
    }

    // A spirit not learned yet hides its title and its fourth text behind the same placeholder.
    EXPECT_EQ(record.spirits[0].unavailable, 1);
    EXPECT_EQ(record.spirits[0].title, SceneText("Com_Q4"));
    EXPECT_EQ(record.spirits[0].fourth, SceneText("Com_Q4"));
    EXPECT_EQ(record.spirits[1].value, 40);
    EXPECT_EQ(record.spirits[1].condition, 1) << "SP below the cost";
    EXPECT_EQ(record.spirits[2].condition, 0);
    for (int i = 3; i < 6; ++i) {
        EXPECT_EQ(record.spirits[i].empty, 1) << i;
        EXPECT_EQ(record.spirits[i].title, SceneText("Com_Blank")) << i;
        EXPECT_EQ(record.spirits[i].description, SceneText("Com_Blank")) << i;
    }
    EXPECT_EQ(record.skills[0].value, 3);
    EXPECT_EQ(record.skills[0].empty, 0);
    EXPECT_EQ(record.skills[29].empty, 1);
    EXPECT_EQ(record.ability.state, 0) << "no kill rank, no ability in force";
    EXPECT_FALSE(record.ability.title.empty());

    // With the last argument true the learning level no longer counts. The same record is filled
    // again, so the unavailable mark of the first build must be overwritten and the cost of 25
    // shown.
    BuildPilotDisplayRecord(record, unit, nullptr, true);
    EXPECT_EQ(record.spirits[0].unavailable, 0) << "every spirit counted as learned";
    EXPECT_EQ(record.spirits[0].value, 25);
}

TEST_F(DisplayRecordsTest, AUnitWithoutPilotLeavesACleanRecord) {
    PilotDisplayRecord record;
    // The first build fills the record with values that differ from the cleared ones. Without them
    // the second build could leave the record untouched and still pass.
    unit->pilot->data->killCount = 9;
    BuildPilotDisplayRecord(record, unit, nullptr);
    ASSERT_EQ(record.killCount, 9);
    ASSERT_FALSE(record.spirits[0].title.empty());

    PilotObject* pilot = unit->pilot;
    unit->pilot = nullptr;
    // The first build may have asked for pictures, so the list is emptied to count only requests
    // of the build without a pilot.
    pictures.started.clear();
    BuildPilotDisplayRecord(record, unit, nullptr);
    // The pilot is put back before the checks, so the unit is whole again whatever they find.
    unit->pilot = pilot;

    EXPECT_EQ(record.pilot, nullptr);
    EXPECT_EQ(record.level, 0);
    // Not every cleared value is zero: the kill count and hero setting become -1 and the terrain
    // ranks 5, while the level becomes 0.
    EXPECT_EQ(record.killCount, -1);
    EXPECT_EQ(record.heroSetting, -1);
    EXPECT_TRUE(record.fullName.empty());
    EXPECT_TRUE(record.displayName.empty());
    EXPECT_TRUE(record.ability.title.empty());
    for (const SlotTextRecord& item : record.spirits) {
        EXPECT_TRUE(item.title.empty());
        // A cleared row is not an empty slot. An empty slot has this mark set to 1 and carries the
        // blank text; a cleared row has neither.
        EXPECT_EQ(item.empty, 0);
    }
    for (const SlotTextRecord& item : record.skills) EXPECT_TRUE(item.title.empty());
    EXPECT_EQ(record.terrainRanks, (std::array<uint8_t, 4>{5, 5, 5, 5}));
    EXPECT_TRUE(pictures.started.empty()) << "no picture asked for";

    BuildPilotDisplayRecord(record, nullptr, nullptr);
    EXPECT_EQ(record.pilot, nullptr);
    EXPECT_EQ(record.terrainRanks, (std::array<uint8_t, 4>{5, 5, 5, 5}));
}

TEST_F(DisplayRecordsTest, LongNameTextsAreKeptWhole) {
    // 40 two-byte characters: longer than any fixed text field would hold.
    std::string longName;
    for (int i = 0; i < 40; ++i) longName += "\xC3\xA9";
    PilotNameRecord names{};
    // The name record only borrows these pointers, so longName must stay alive and unchanged until
    // the build is done.
    names.texts[0] = longName.c_str();
    names.texts[1] = longName.c_str();
    names.pilotId = unit->pilot->definition->pilotId;
    unit->pilot->data->nameRecord = &names;

    PilotDisplayRecord record;
    BuildPilotDisplayRecord(record, unit, nullptr);
    // The name record lives on this test's stack, so the pilot must let go of it before the test
    // returns.
    unit->pilot->data->nameRecord = nullptr;

    EXPECT_EQ(record.displayName, longName);
    // The full name may hold more than this one text, so it is searched for the long name, not
    // compared with it.
    EXPECT_NE(record.fullName.find(longName), std::string::npos);
}

TEST_F(DisplayRecordsTest, RobotValuesAndPartSlotsOfATwoSlotUnit) {
    RobotData& data = *unit->robot->data;
    RobotDefinition& definition = *unit->robot->definition;
    data.maxHp = 4200;
    data.hp = 3100;
    data.maxEn = 180;
    data.en = 95;
    definition.basePartSlots = 2;
    data.parts[0] = {5, 1, 0, 0};  // a spent consumable
    data.parts[1] = {};
    data.parts[2] = {5, 0, 0, 0};  // beyond the slot count
    // Each upgrade kind gets a level of its own, 1 to 6, so two kinds swapped in the record would
    // be noticed.
    for (int kind = 0; kind < kRobotUpgradeKinds; ++kind) SetUpgradeLevelOfKind(data, kind, kind + 1);

    RobotDisplayRecord record;
    record.Build(unit);

    EXPECT_EQ(record.robot, unit->robot);
    EXPECT_EQ(record.maxHp, 4200);
    EXPECT_EQ(record.hp, 3100);
    EXPECT_EQ(record.maxEn, 180);
    EXPECT_EQ(record.en, 95);
    EXPECT_FALSE(record.name.empty());
    EXPECT_EQ(record.upgradeLevels, (std::array<uint8_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(record.parts[0].condition, 1) << "the slot's part is spent";
    EXPECT_GT(record.parts[0].value, 0);
    // A free slot within the count of two shows the bar text and is unavailable; slots 2 and 3 lie
    // beyond the count and show the blank text with the empty mark. The part stored in slot 2 must
    // not come through.
    EXPECT_EQ(record.parts[1].unavailable, 1);
    EXPECT_EQ(record.parts[1].title, SceneText("Com_Bar7"));
    EXPECT_EQ(record.parts[1].third, SceneText("Com_Bar7"));
    for (int i = 2; i < 4; ++i) {
        EXPECT_EQ(record.parts[i].empty, 1) << i;
        EXPECT_EQ(record.parts[i].title, SceneText("Com_Blank")) << i;
        EXPECT_EQ(record.parts[i].value, 0) << i;
    }

    RobotObject* robot = unit->robot;
    // The record still holds the values of the first build, so the build without a robot has to
    // clear them.
    unit->robot = nullptr;
    record.Build(unit);
    unit->robot = robot;
    EXPECT_EQ(record.robot, nullptr);
    EXPECT_EQ(record.maxHp, 0);
    EXPECT_TRUE(record.name.empty());
    EXPECT_EQ(record.upgradeLevels, (std::array<uint8_t, 6>{}));
    for (const SlotTextRecord& item : record.parts) EXPECT_TRUE(item.title.empty());
}

TEST_F(DisplayRecordsTest, AFixedRobotShowsNoBaseValueOrByte108) {
    RobotDefinition& definition = *unit->robot->definition;
    definition.rewardBase = 1000;
    definition.byte108 = 7;
    RobotDisplayRecord record;
    record.Build(unit);
    EXPECT_GT(record.baseValue, 0);
    EXPECT_EQ(record.definitionByte108, 7);

    // Only the fixed flag changes between the two builds. The definition keeps its 1000 and 7, so
    // the zeros below come from the flag.
    definition.flags |= kRobotFixed;
    record.Build(unit);
    EXPECT_EQ(record.baseValue, 0);
    EXPECT_EQ(record.definitionByte108, 0);
}

TEST_F(DisplayRecordsTest, TheBuildsAskForThePilotAndRobotPictures) {
    pictures.started.clear();
    PilotDisplayRecord pilotRecord;
    BuildPilotDisplayRecord(pilotRecord, unit, nullptr);
    EXPECT_FALSE(pictures.started.empty()) << "the pilot's picture is loading";

    // Emptied again so that the pilot's requests can't pass for the robot's.
    pictures.started.clear();
    RobotDisplayRecord robotRecord;
    robotRecord.Build(unit);
    EXPECT_FALSE(pictures.started.empty()) << "the robot's picture is loading";
}

}  // namespace
