/*
 * Checks how ParseDemoRecord turns the bytes of a demo record into a BattlePlaybackInput. Both
 * tests take a DemoRecordLayout, change it, let WriteDemoRecord make the bytes and hand those to
 * the fixture's Parse. The first reads the filled input back, down to a weapon value that points
 * into the record itself. The second spoils a good layout in one way at a time, or cuts its bytes
 * short, and expects a refusal.
 */
#include "battleanim/playback/battle_demo.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/providers/playback_input.h"
#include "contentkit/demo_record_writer.h"

namespace {

using contentkit::DemoRecordLayout;

class DemoRecordTest : public ::testing::Test {
protected:
    void SetUp() override { input_ = std::make_unique<BattlePlaybackInput>(); }
    bool Parse(const std::vector<uint8_t>& bytes) {
        // The bytes are kept in the fixture because parsed weapon values are addresses inside
        // them; the writer's temporary would be gone when a test compares them. The next Parse
        // replaces the bytes, so weapon values from an earlier one must not be used after it.
        record_ = bytes;
        return ParseDemoRecord(record_, *input_);
    }
    std::unique_ptr<BattlePlaybackInput> input_;
    std::vector<uint8_t> record_;
};

TEST_F(DemoRecordTest, ARecordFillsTheSidesUnitsActionsAndTargets) {
    // Set 1's first demo: the opening, then side 0's first unit hits both of side 1's for 900.
    DemoRecordLayout layout = contentkit::DemoSetRecords(1)[0];
    // An offset other than 0 lets the address check below tell the weapon's own data from the
    // start of the data area.
    layout.units[0][0].weapons[0].offset = 4;
    ASSERT_TRUE(Parse(contentkit::WriteDemoRecord(layout)));
    const BattlePlaybackInput& in = *input_;
    EXPECT_EQ(in.options[kOptActionCount], 2);
    EXPECT_EQ(in.options[kOptPlayerSide], 0);
    EXPECT_EQ(in.options[kOptTitleKind], 1);
    EXPECT_EQ(in.options[kOptTitle], 1);  // the demo options
    EXPECT_EQ(in.sides[0].backgroundFlag, 1);
    EXPECT_EQ(in.sides[1].backgroundNumber, 1);

    const PlaybackAction& opening = in.actions[0];
    EXPECT_EQ(opening.targetCount, 0);
    ASSERT_EQ(opening.actorCount, 1);
    EXPECT_EQ(opening.actors[0].actionCode, 1);
    const PlaybackAction& attack = in.actions[1];
    EXPECT_EQ(attack.side, 0);
    EXPECT_EQ(attack.bannerCode, 1);
    ASSERT_EQ(attack.targetCount, 2);
    EXPECT_EQ(attack.actors[0].multiTarget, 1);
    EXPECT_EQ(attack.actors[0].unit, opening.actors[0].unit);  // one unit entry per block
    EXPECT_EQ(attack.actors[0].weaponAnimation, 0);
    EXPECT_EQ(attack.actors[0].cutIn, -1);  // the pilot's cut-in
    EXPECT_EQ(attack.targets[0].unit->robotNumber, 2);
    EXPECT_EQ(attack.targets[1].unit->robotNumber, 3);
    EXPECT_EQ(attack.targets[1].damage, 900);
    EXPECT_EQ(attack.targets[1].hpState, 2);
    // Side 0 has a second unit block, but no action names it, so it gets no entry: one attacker
    // and two targets make 3.
    EXPECT_EQ(in.unitCount, 3u);

    const BattleUnitEntry& leader = *attack.actors[0].unit;
    EXPECT_EQ(leader.hp, 4200);
    EXPECT_EQ(leader.pilotCutIn, 0);
    EXPECT_EQ(leader.quoteSet, 0);
    ASSERT_EQ(leader.weaponCount, 1);
    // The weapon's data lies after the action blocks, at its offset.
    const std::size_t dataStart = record_.size() - layout.data.size();
    EXPECT_EQ(leader.weapons[0].value, reinterpret_cast<uintptr_t>(record_.data() + dataStart + 4));
    EXPECT_EQ(leader.weapons[0].flagValue, 1);

    // The player on side 1 turns the kinds' sides; a counter kind marks its action.
    layout = contentkit::DemoSetRecords(0)[1];
    ASSERT_TRUE(Parse(contentkit::WriteDemoRecord(layout)));
    EXPECT_EQ(input_->actions[1].side, 0);  // kind 4's side 1, XOR the player's side 1
    EXPECT_EQ(input_->actions[1].targets[0].barrierShown, 1);
    EXPECT_EQ(input_->actions[1].counter, 0);
}

TEST_F(DemoRecordTest, ARecordThatDoesNotFitIsRefusedAndLeavesTheInputReset) {
    const DemoRecordLayout good = contentkit::DemoSetRecords(1)[0];
    struct Case {
        const char* what;
        std::function<void(DemoRecordLayout&)> change;
    };
    const std::vector<Case> cases = {
        {"nine unit blocks on a side", [](DemoRecordLayout& r) { r.units[1].resize(9, r.units[1][0]); }},
        {"thirteen weapons", [](DemoRecordLayout& r) { r.units[0][1].weapons.resize(13); }},
        {"seven actions", [](DemoRecordLayout& r) { r.actions.resize(7, r.actions[0]); }},
        {"no action", [](DemoRecordLayout& r) { r.actions.clear(); }},
        {"an action kind past the rows", [](DemoRecordLayout& r) { r.actions[1].kind = 8; }},
        {"an actor past the blocks", [](DemoRecordLayout& r) { r.actions[1].actor = 4; }},
        {"three targets", [](DemoRecordLayout& r) {
             // Count and list grow together, so the record stays consistent and only the number of
             // targets is wrong.
             r.actions[1].targetCount = 3;
             r.actions[1].targets.push_back({2, 0});
         }},
        {"a target past the blocks", [](DemoRecordLayout& r) { r.actions[1].targets[1][0] = 9; }},
        {"a presentation row past the rows", [](DemoRecordLayout& r) { r.actions[1].targets[0][1] = 4; }},
        {"a weapon offset past the record", [](DemoRecordLayout& r) { r.units[0][0].weapons[0].offset = 8; }},
        {"more units than the input holds", [](DemoRecordLayout& r) {
             r.units[0].resize(8, r.units[0][1]);
             r.units[1].resize(8, r.units[1][1]);
             // The two actions of the good layout must go: with the six below they would make
             // eight, and the record would be refused for its actions instead of its units.
             r.actions.clear();
             // Blocks are numbered through both sides, so with eight a side, side 1 starts at 8.
             // The actors are blocks 0 to 5; the targets 8 + a and 14 - a together cover 8 to 14.
             // That makes 6 + 7 = 13 different units.
             for (uint8_t a = 0; a < 6; ++a) {
                 contentkit::DemoActionBlock block;
                 block.flags = 0x20;
                 block.actor = a;
                 block.targetCount = 2;
                 block.targets = {{static_cast<uint8_t>(8 + a), 0}, {static_cast<uint8_t>(14 - a), 0}};
                 r.actions.push_back(block);
             }
         }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that changes do not add up.
        DemoRecordLayout layout = good;
        c.change(layout);
        EXPECT_FALSE(Parse(contentkit::WriteDemoRecord(layout))) << c.what;
        EXPECT_EQ(input_->unitCount, 0u) << c.what;
        EXPECT_EQ(input_->options[kOptActionCount], 0) << c.what;
    }
    // Cut short: inside the header, the unit blocks, the side-1 header and the action blocks.
    const std::vector<uint8_t> whole = contentkit::WriteDemoRecord(good);
    for (std::size_t size : {std::size_t{11}, std::size_t{20}, std::size_t{40}, std::size_t{60}, whole.size() - 9}) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(Parse(cut)) << size;
    }
    // The uncut record still parses into the same input after all the refusals, which also shows
    // that the layout the cases start from is valid.
    EXPECT_TRUE(Parse(whole));
}

}  // namespace
