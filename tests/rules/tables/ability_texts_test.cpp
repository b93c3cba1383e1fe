/*
 * Checks how a unit's ability number is derived from its id and how that number is turned into
 * display text and a value. Assignment stores the number as a byte in the pilot or robot data; the
 * text getters compare that byte with the unit's own family, look up the entry's key in the scene
 * texts and fall back to placeholder keys. A getter can also rewrite a byte that does not fit, so
 * reading twice may give two different answers. Each test that expects real text sets the scene
 * texts first.
 */
#include "rules/tables/ability_texts.h"

#include <array>
#include <string>

#include "support/scene_texts.h"
#include "rules/effects/effect_fixture.h"

namespace {

using namespace ruletest;

// The upper 16 bits hold the ability id: 0xA770 is 42864, and 0x0300 in the next constant is 768.
// The cast is needed because the value is above the largest int32_t.
constexpr int32_t kPilot1Id = static_cast<int32_t>(0xA7700001u);  // family of pilot ability 1 (42864)
constexpr int32_t kRobot3Id = 0x03000001;                          // family of robot ability 3 (768)

class AbilityTextsTest : public EffectWorld {
protected:
    // Returns a copy, so the local buffer may go out of scope; the number that belongs to the text
    // comes back through the reference.
    std::string PilotText(vela::mt::Coordinator* unit, int32_t& value) {
        std::array<char, kAbilityTextSize> text{};
        GetPilotAbilityText(unit->pilot, text, value);
        return text.data();
    }
    std::string RobotText(vela::mt::Coordinator* unit, int32_t& value) {
        std::array<char, kAbilityTextSize> text{};
        GetRobotAbilityText(unit->robot, text, value);
        return text.data();
    }
};

TEST_F(AbilityTextsTest, AssignmentFollowsTheIdFamily) {
    struct Case {
        int32_t pilotId;
        int32_t robotId;
        uint8_t before;
        uint8_t pilotAfter;
        uint8_t robotAfter;
    };
    // Starting from 9 separates the two outcomes without an own ability: the byte stays 9 when it
    // is left alone and becomes 0 when it is cleared. In the second row 0xC660 is 50784 and 0x1310
    // is 4880, the id of robot ability 1.
    const Case cases[] = {
        {kPilot1Id, kRobot3Id, 9, 1, 3},
        {static_cast<int32_t>(0xC6600001u), 0x13100001, 9, 166, 1},  // pilot 50784 is number 166
        {static_cast<int32_t>(0x80100005u), 0x01100005, 9, 9, 9},         // generic families: untouched
        {static_cast<int32_t>(0x80200001u), 0x00200001, 9, 0, 0},         // no entry of that family
    };
    for (const Case& c : cases) {
        vela::mt::Coordinator* unit = Make(c.pilotId, c.robotId);
        unit->pilot->data->pilotAbility = c.before;
        unit->robot->data->robotAbility = c.before;
        AssignPilotAbility(unit->pilot);
        AssignRobotAbility(unit->robot);
        EXPECT_EQ(unit->pilot->data->pilotAbility, c.pilotAfter) << std::hex << c.pilotId;
        EXPECT_EQ(unit->robot->data->robotAbility, c.robotAfter) << std::hex << c.robotId;
    }
    // Neither a null pilot nor a pilot object with null members may be dereferenced.
    AssignPilotAbility(nullptr);
    PilotObject bare{nullptr, nullptr};
    AssignPilotAbility(&bare);
    EXPECT_FALSE(HasPilotAbility(&bare));
}

TEST_F(AbilityTextsTest, OwnEntryShowsItsTextAndPlaceholdersOtherwise) {
    // The key matches the text key of pilot ability 1, and the first number, 7, is the value the
    // getter reports with the text.
    const contentkit::TextBlockEntry pilotText{"ABTEXT_Pilot001", {"Steady Hand"}, {7, 0, 0, 0}};
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{pilotText});
    vela::mt::Coordinator* unit = Make(kPilot1Id, kRobot3Id);
    int32_t value = 0;
    EXPECT_EQ(PilotText(unit, value), "Com_Q7");  // no ability yet, definition stat 1 set
    EXPECT_EQ(value, 1);
    // With no ability assigned, this stat alone selects the placeholder: nonzero gives "Com_Q7",
    // zero gives "Com_Bar7".
    unit->pilot->definition->baseStats[0] = 0;
    EXPECT_EQ(PilotText(unit, value), "Com_Bar7");
    unit->pilot->data->pilotAbility = 1;
    EXPECT_EQ(PilotText(unit, value), "Steady Hand");
    EXPECT_EQ(value, 7);
    EXPECT_STREQ(GetPilotAbilityTextBuffer(unit->pilot), "Steady Hand");
    // The robot's own entry, but no text for its key; no ability reads "Com_Q7".
    unit->robot->data->robotAbility = 3;
    // A key without a scene text is replaced by "Com_Blank", and the value falls back to 1.
    EXPECT_EQ(RobotText(unit, value), "Com_Blank");
    EXPECT_EQ(value, 1);
    unit->robot->data->robotAbility = 0;
    EXPECT_EQ(RobotText(unit, value), "Com_Q7");
    // A placeholder the table holds is shown as its text.
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{pilotText, {"Com_Q7", {"???"}, {}}});
    EXPECT_EQ(RobotText(unit, value), "???");
    EXPECT_EQ(value, 1);
    // A pilot of a generic family shows the blank key even though the scene now has a text for
    // "Com_Q7".
    EXPECT_EQ(PilotText(Make(static_cast<int32_t>(0x80100002u)), value), "Com_Blank");
}

TEST_F(AbilityTextsTest, StaleByteShowsBlankOnceAndIsRepaired) {
    testsupport::SetSceneTexts(std::vector<contentkit::TextBlockEntry>{{"ABTEXT_Pilot001", {"Steady Hand"}, {7, 0, 0, 0}}});
    struct Case {
        uint8_t killRank;
        uint8_t repaired;
        const char* next;
    };
    // With kill rank 1 the byte is repaired to the pilot's own number, with rank 0 it is cleared,
    // and the second read then shows the matching text.
    const Case cases[] = {{1, 1, "Steady Hand"}, {0, 0, "Com_Q7"}};
    for (const Case& c : cases) {
        vela::mt::Coordinator* unit = Make(kPilot1Id);
        unit->pilot->data->killRank = c.killRank;
        unit->pilot->data->pilotAbility = 2;  // another pilot's entry
        int32_t value = 0;
        // This first read does the repair as a side effect, so the byte may only be checked after
        // it.
        EXPECT_EQ(PilotText(unit, value), "Com_Blank");
        EXPECT_EQ(value, 1);
        EXPECT_EQ(unit->pilot->data->pilotAbility, c.repaired);
        EXPECT_EQ(PilotText(unit, value), c.next);
    }
    // Robots: reassigned only when all five upgrade levels are at least 5.
    for (const bool full : {true, false}) {
        vela::mt::Coordinator* unit = Make(kPilot1Id, kRobot3Id);
        unit->robot->data->robotAbility = 5;
        // Levels are packed two to a byte, one per hex digit. The low digit of this first byte is
        // 0 in the accepted case too, so it is not one of the five; 0x54 below lowers a single
        // level to 4, which is enough to clear the ability.
        unit->robot->data->upgrades[0] = 0x50;
        unit->robot->data->upgrades[1] = 0x55;
        unit->robot->data->upgrades[2] = full ? 0x55 : 0x54;
        int32_t value = 0;
        EXPECT_EQ(RobotText(unit, value), "Com_Blank");
        EXPECT_EQ(unit->robot->data->robotAbility, full ? 3 : 0);
        EXPECT_EQ(HasUnitRobotAbility(unit), full);
    }
}

}  // namespace
