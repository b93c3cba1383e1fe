// The names a player reads on the demo road are the demo's own, not the numbered forms the kit falls back on: the
// robots the stages name or the player owns and their weapons, the cast's names and encyclopedia entries, the
// part rows and the works.
#include "contentkit/demo_master_data.h"
#include "contentkit/encyclopedia_content.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "support/master_data_fixture.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

using rask::mt::DataOfRuntimeBuild;

// The kit's numbered forms: "Frame 26", "Vanguard weapon 0", "Part 61 text 1", "Character 0", "Nickname 0",
// "Voice actor 0", "Demo Product 0 (pilots)", "Robot 0", "Pilot of robot 0", "Work 2 before the clear.".
bool IsNumberedForm(const std::string& text) {
    static const std::regex kForms(
        "Frame \\d+|.* weapon \\d+( \\(reading\\))?|Part \\d+ text \\d+|(Character|Robot|Work) \\d+.*|Nickname \\d+|"
        "Voice actor \\d+|Demo Product.*|Pilot of robot \\d+|.* \\((surname|given name)\\)");
    return std::regex_match(text, kForms);
}

bool CodeStartsWith(const char* text, const char* prefix) {
    return text != nullptr && std::string(text).rfind(prefix, 0) == 0;
}

class DemoNamesTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ResetMasterData();
        testsupport::LoadMasterDataInMemory(set_);
    }
    void TearDown() override { testsupport::ResetMasterData(); }
    const contentkit::MasterDataSet set_ = contentkit::BuildDemoMasterData("EN");
};

TEST_F(DemoNamesTest, TheForms) {
    for (const char* text : {"Frame 26", "Vanguard weapon 0", "Frame 26 weapon 1 (reading)", "Part 61 text 1",
                             "Character 0", "Character 0 before the clear.", "Nickname 0", "Voice actor 0",
                             "Demo Product 0 (pilots)", "Robot 0", "Ren Aoba (surname)"}) {
        EXPECT_TRUE(IsNumberedForm(text)) << text;
    }
    for (const char* text : {"Vanguard", "Rifle", "Hull Plate XVI", "Ren Aoba", "Iron Coast"}) {
        EXPECT_FALSE(IsNumberedForm(text)) << text;
    }
}

// Every robot a stage names (its code "RB_...") or the player owns (flag bit 36), and each of its weapons.
TEST_F(DemoNamesTest, RoadRobotsAndTheirWeaponsHaveNames) {
    RobotDefinition* robots;
    RobotDefinition* robotsEnd;
    ASSERT_TRUE(DataOfRuntimeBuild::Instance()->GetRobotTable(robots, robotsEnd));
    int checked = 0;
    for (const RobotDefinition* robot = robots; robot != robotsEnd; ++robot) {
        const bool road = CodeStartsWith(MasterText(robot->codeText), "RB_") || (robot->flags >> 36 & 1) != 0;
        if (!road) continue;
        const std::string name = MasterText(robot->name);
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_FALSE(IsNumberedForm(name));
        const WeaponSet* weapons = FindWeaponOneRecord(robot->robotId);
        ASSERT_NE(weapons, nullptr);
        for (int32_t w = 0; w < weapons->count; ++w) {
            const std::string weapon = MasterText(weapons->entries[w].record.displayName);
            EXPECT_FALSE(weapon.empty()) << "weapon " << w;
            EXPECT_FALSE(IsNumberedForm(weapon)) << weapon;
        }
        ++checked;
    }
    // The Vanguard, Bulwark, Harbour, Marauder, the Shifter's three forms, the spare frame and the cadet's at least.
    EXPECT_GE(checked, 9);

    // The raiders fire the Vanguard's own rows, so one name serves both.
    const WeaponSet* vanguard = FindWeaponOneRecord(contentkit::kDemoFirstRobotId);
    const WeaponSet* marauder = FindWeaponOneRecord(contentkit::kDemoRaiderRobotId);
    ASSERT_NE(vanguard, nullptr);
    ASSERT_NE(marauder, nullptr);
    EXPECT_EQ(marauder->entries, vanguard->entries);
    EXPECT_STREQ(MasterText(vanguard->entries[0].record.displayName), "Rifle");
    EXPECT_STREQ(MasterText(FindWeaponOneRecord(contentkit::kDemoFixedRobotId)->entries[1].record.displayName),
                 "Mortar");
}

// The cast (every pilot a stage names by a "PL_" code, the protagonists' name-entry defaults aside): its name
// parts and its encyclopedia entry.
TEST_F(DemoNamesTest, TheCastHasNamesAndEntries) {
    int checked = 0;
    for (const mt_zukan::IdAndIndex& pair : set_.pilotIdToIndex) {
        const PilotNameRecord* names = FindPilotNameRecord(pair.id);
        ASSERT_NE(names, nullptr);
        if (!CodeStartsWith(names->texts[3], "PL_") || CodeStartsWith(names->texts[3], "PL_HERO")) continue;
        SCOPED_TRACE(names->texts[0]);
        for (int t = 0; t < 3; ++t) EXPECT_FALSE(IsNumberedForm(names->texts[t])) << names->texts[t];
        for (const contentkit::ZukanFieldSource& field : contentkit::DemoCharacterFields(pair.id, pair.index)) {
            if (field.tag == "VOIC" || field.tag == "LOOK") continue;
            const std::string text(field.value.begin(), field.value.end());
            EXPECT_FALSE(IsNumberedForm(text)) << field.tag << ": " << text;
            if (field.tag == "CHFN") {
                EXPECT_EQ(text, names->texts[0]) << "the entry's name is the pilot's";
            }
        }
        ++checked;
    }
    EXPECT_GE(checked, 10);

    for (const contentkit::ZukanFieldSource& field :
         contentkit::DemoRobotFields(contentkit::kDemoFirstRobotId, 0)) {
        if (field.tag == "LorR") continue;
        const std::string text(field.value.begin(), field.value.end());
        EXPECT_FALSE(IsNumberedForm(text)) << field.tag << ": " << text;
    }
    for (int32_t work = 0; work < 3; ++work) {
        for (const contentkit::ZukanFieldSource& field : contentkit::DemoWorkFields(work)) {
            EXPECT_FALSE(IsNumberedForm(std::string(field.value.begin(), field.value.end())));
        }
    }
}

TEST_F(DemoNamesTest, PartsAndWorksHaveNames) {
    BoostPartRow* parts;
    BoostPartRow* partsEnd;
    ASSERT_TRUE(DataOfRuntimeBuild::Instance()->GetBoostPartTable(parts, partsEnd));
    ASSERT_EQ(partsEnd - parts, 87);
    for (const BoostPartRow* part = parts; part != partsEnd; ++part) {
        for (int t = 0; t < 8; ++t) {
            const std::string text = MasterText(part->texts[t]);
            EXPECT_FALSE(text.empty()) << "part " << part - parts << " text " << t + 1;
            EXPECT_FALSE(IsNumberedForm(text)) << text;
        }
    }
    EXPECT_STREQ(MasterText(parts[61].texts[0]), "Hull Plate XVI");  // the shop's first offer on the road
    EXPECT_STREQ(MasterText(parts[61].texts[3]), "Adds 500 to the robot's maximum HP.");

    EncyclopediaTableView view{};
    DataOfRuntimeBuild::Instance()->GetEncyclopediaView(view);
    for (const auto& name : *view.productItemNames) EXPECT_FALSE(IsNumberedForm(name.Text())) << name.Text();
    for (const auto& name : *view.productNamePilot) EXPECT_FALSE(IsNumberedForm(name.Text())) << name.Text();
    for (const auto& name : *view.productNameRobot) EXPECT_FALSE(IsNumberedForm(name.Text())) << name.Text();
}

}  // namespace
