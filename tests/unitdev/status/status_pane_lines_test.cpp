// The lines the status pages draw: spirit commands, part slots and robot features as the display records give them.
#include "unitdev/status/status_pane_lines.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Sets just these five fields. A test that needs another value, such as a state of 1, sets it on
// the returned record.
SlotTextRecord Item(const char* title, uint8_t empty, uint8_t unavailable, uint8_t condition, int32_t value) {
    SlotTextRecord item;
    item.title = title;
    item.empty = empty;
    item.unavailable = unavailable;
    item.condition = condition;
    item.value = value;
    return item;
}

TEST(StatusPaneLinesTest, SpiritLinesStopAtTheFirstEmptySlotAndDimWhatCannotBeUsed) {
    // Slot 1 has only condition set and slot 2 only unavailable, so each of the two reasons for
    // dimming is checked on its own. Slots 3 and 5 are empty, and the count of 3 stops before slot
    // 3.
    const std::array<SlotTextRecord, 6> spirits = {
        Item("Focus", 0, 0, 0, 15),  Item("Strike", 0, 0, 1, 40), Item("Q", 0, 1, 0, 0),
        Item("", 1, 0, 0, 0),       Item("Valor", 0, 0, 0, 50),  Item("", 1, 0, 0, 0),
    };
    std::array<StatusTextLine, 6> lines{};
    ASSERT_EQ(CollectSpiritLines(spirits, lines), 3) << "slot 4 holds a spirit but comes after an empty slot";
    EXPECT_STREQ(lines[0].text, "Focus");
    EXPECT_EQ(lines[0].value, 15);
    EXPECT_EQ(lines[0].alpha, 255);
    EXPECT_EQ(lines[1].alpha, kStatusDimAlpha) << "SP below the cost";
    EXPECT_EQ(lines[2].alpha, kStatusDimAlpha) << "not learned yet";
}

TEST(StatusPaneLinesTest, PartSlotLinesEndAtTheFirstAbsentSlotAndDimSpentParts) {
    // The absent slots carry a title here, so the count of 2 has to come from their empty mark and
    // not from a blank text.
    const std::array<SlotTextRecord, 4> parts = {
        Item("Booster", 0, 0, 0, 2), Item("Repair Kit", 0, 0, 1, 1), Item("Com_Blank", 1, 0, 0, 0),
        Item("Com_Blank", 1, 0, 0, 0)};
    std::array<StatusTextLine, 4> lines{};
    ASSERT_EQ(CollectPartSlotLines(parts, lines), 2);
    EXPECT_EQ(lines[0].alpha, 255);
    EXPECT_EQ(lines[0].value, 2);
    EXPECT_EQ(lines[1].alpha, kStatusDimAlpha);
}

TEST(StatusPaneLinesTest, TwoFeaturesAreFollowedByTwoFillerLinesAndOnlyUsableOnesAreBordered) {
    RobotAbilityList features{};
    features.listedCount = 2;
    features.entries[0] = {0x01 | 0x08, 3, 3};
    features.entries[1] = {0x01, 5, 5};
    std::array<StatusTextLine, kStatusFeatureLines> lines{};
    ASSERT_EQ(CollectFeatureLines(features, "-----", true, lines), 4);
    EXPECT_EQ(lines[0].bordered, 1);
    EXPECT_EQ(lines[1].bordered, 0);
    EXPECT_STREQ(lines[2].text, "-----");
    EXPECT_STREQ(lines[3].text, "-----");
    CollectFeatureLines(features, "-----", false, lines);
    EXPECT_EQ(lines[0].bordered, 0) << "no border without the feature mark";
}

TEST(StatusPaneLinesTest, SkillColoursAndFeatureSlots) {
    EXPECT_EQ(SkillLineColour(Item("a", 0, 0, 1, 0)), kSkillColourGrey);
    SlotTextRecord active = Item("b", 0, 0, 0, 0);
    active.state = 1;
    EXPECT_EQ(SkillLineColour(active), kSkillColourActive);
    EXPECT_EQ(SkillLineColour(Item("c", 0, 0, 0, 0)), kSkillColourWhite);
    RobotAbilityList features{};
    // The braces zero every slot and this one alone gets a flag, so slot 10 answers false.
    features.slots[2].flags = 1;
    EXPECT_TRUE(HasRobotFeatureSlot(features, 2));
    EXPECT_FALSE(HasRobotFeatureSlot(features, 10));
    EXPECT_FALSE(HasRobotFeatureSlot(features, 11));
}

}  // namespace
