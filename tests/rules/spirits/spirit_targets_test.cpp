// Spirit usability states, holders and targets: the learned slot, the lock before the SP, the area command's four
// neighbour cells, the user's own squad by row flag bit 0, and the holder search by row flag bit 2.
#include <optional>

#include "data/onmap/map_grid.h"
#include "rules/commands/candidate_marks.h"
#include "rules/spirits/spirit_rows.h"
#include "rules/spirits/spirit_targets.h"
#include "rules/values/values_fixture.h"

namespace {

using namespace ruletest;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Kind 14: the area around the user (class 2); 12: one ally (class 3, holders searched); 13: every ally's squad
// (class 4, the user's own squad not allowed); 32: every ally (class 5, the user's own allowed). Each heals, so it
// has an effect on a hurt unit only.
constexpr int32_t kArea = 14;
constexpr int32_t kOneAlly = 12;
constexpr int32_t kAllyNoSelf = 13;
constexpr int32_t kAllyWithSelf = 32;

class SpiritTargetsTest : public ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        rows_.emplace(std::vector<SpiritRowSetting>{
            {kArea, 0, 1}, {kOneAlly, 1, 0, 4}, {kAllyNoSelf, 1, 3}, {kAllyWithSelf, 1, 2, 1}});
        ResetMapCellGrid(16, 16);
    }
    void TearDown() override {
        rows_.reset();
        ResetMapCellGrid(0, 0);
        ValuesWorld::TearDown();
    }

    // A squad of the side at (x, y) whose unit is hurt (HP 1000 of 5000) unless said otherwise.
    TagDun* Squad(int16_t x, int16_t y, bool hurt = true, int32_t side = 0) {
        Coordinator* unit = Make();
        unit->robot->data->maxHp = hurt ? 5000 : 1000;
        return Place(unit, side, x, y);
    }

    static void GiveSpirit(Coordinator* unit, int32_t slot, int32_t kind, bool learned, uint8_t cost) {
        PilotData& data = *unit->pilot->data;
        data.spirits[slot] = SpiritSlot{static_cast<uint8_t>(kind), 1, cost, {}};
        if (learned) data.learnedSpiritMask |= static_cast<uint8_t>(1u << slot);
    }

    std::optional<SpiritRowsScope> rows_;
};

TEST_F(SpiritTargetsTest, UsabilityTakesTheFirstLearnedSlotAndTestsTheLockFirst) {
    TagDun* tag = Squad(1, 1);
    Coordinator* unit = tag->Unit();
    GiveSpirit(unit, 2, kOneAlly, false, 5);
    GiveSpirit(unit, 4, kOneAlly, true, 30);
    PilotData& data = *unit->pilot->data;
    int32_t slot = 9;

    data.sp = 30;
    EXPECT_EQ(CheckSpiritUsable(tag, unit, unit->pilot, kOneAlly, &slot), kSpiritUsable);
    EXPECT_EQ(slot, 4);
    data.sp = 29;
    EXPECT_EQ(CheckSpiritUsable(tag, unit, unit->pilot, kOneAlly, &slot), kSpiritShortOfSp);
    tag->State().stateFlags |= 1u << 13;  // spirit commands locked
    EXPECT_EQ(CheckSpiritUsable(tag, unit, unit->pilot, kOneAlly, &slot), kSpiritLocked);
    EXPECT_EQ(slot, 4);

    EXPECT_EQ(CheckSpiritUsable(tag, unit, unit->pilot, kArea, &slot), kSpiritNotHeld);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(CheckSpiritUsable(tag, unit, nullptr, kOneAlly, nullptr), kSpiritNotHeld);
}

TEST_F(SpiritTargetsTest, AreaCommandReachesTheFourNeighbourCellsOnly) {
    TagDun* user = Squad(5, 5);
    TagDun* near[4] = {Squad(5, 4), Squad(5, 6), Squad(4, 5), Squad(6, 5)};
    TagDun* diagonal = Squad(6, 6);
    TagDun* far = Squad(7, 5);
    Squad(4, 4, true, 4);  // an enemy next to the user's neighbours

    TagListMng out;
    EXPECT_EQ(ListSpiritTargets(user, kArea, &out, nullptr, false), 4);
    EXPECT_EQ(out.Count(), 4);
    for (TagDun* tag : near) EXPECT_TRUE(HasCandidateMark(tag));
    EXPECT_FALSE(HasCandidateMark(diagonal));
    EXPECT_FALSE(HasCandidateMark(far));
    EXPECT_FALSE(HasCandidateMark(user));  // area row flag bit 0 clear, and the user is not on a neighbour cell

    // Healed neighbours drop out; first-only stops at one.
    near[0]->Unit()->robot->data->maxHp = near[0]->Unit()->robot->data->hp;
    EXPECT_EQ(ListSpiritTargets(user, kArea, nullptr, nullptr, false), 3);
    EXPECT_FALSE(HasCandidateMark(near[0]));
    EXPECT_EQ(ListSpiritTargets(user, kArea, nullptr, nullptr, true), 1);
    EXPECT_EQ(HasSpiritTarget(user, nullptr, kArea), 1);
}

TEST_F(SpiritTargetsTest, UsersOwnSquadOnlyWithRowFlagBitZero) {
    TagDun* user = Squad(1, 1);
    TagDun* ally = Squad(8, 8);
    Squad(9, 9, false);  // not hurt: no effect

    TagListMng out;
    EXPECT_EQ(ListSpiritTargets(user, kAllyNoSelf, &out, nullptr, false), 1);
    EXPECT_EQ(out.First(), ally);
    EXPECT_FALSE(HasCandidateMark(user));

    EXPECT_EQ(CollectTargetsIntoList(user, kAllyWithSelf, out, nullptr), 2);
    EXPECT_EQ(out.Count(), 3);  // appended after the first list's squad
    EXPECT_TRUE(HasCandidateMark(user));

    EXPECT_EQ(ListSpiritTargets(user, 0, &out, nullptr, false), 0);  // kind 0: class 9
    EXPECT_EQ(out.Count(), 0);
}

TEST_F(SpiritTargetsTest, HoldersAreListedWithTheirSlotStates) {
    TagDun* target = Squad(1, 1, false);  // healing would do nothing for it
    TagDun* holder = Squad(2, 2);
    TagDun* poor = Squad(3, 3);
    TagDun* stranger = Squad(4, 4);  // holds the kind unlearned only
    Squad(5, 5, true, 4);            // an enemy holding it
    for (TagDun* tag : {holder, poor}) GiveSpirit(tag->Unit(), 1, kOneAlly, true, 20);
    GiveSpirit(stranger->Unit(), 0, kOneAlly, false, 20);
    holder->Unit()->pilot->data->spiritDisplayStates[1] = 0xA0;

    SpiritHolderEntry entries[kSpiritHolderCapacity] = {};
    EXPECT_EQ(ListSpiritHolders(target, target->Unit(), kOneAlly, entries), 2);
    EXPECT_EQ(entries[0].tag, holder);
    EXPECT_EQ(entries[0].robot, holder->Unit()->robot);
    EXPECT_EQ(entries[0].state, 0);
    EXPECT_EQ(entries[2].tag, nullptr);
    EXPECT_EQ(entries[2].state, -1);
    EXPECT_EQ(holder->Unit()->pilot->data->spiritDisplayStates[1], 0xA0 | kSpiritNoEffect);
    EXPECT_TRUE(HasCandidateMark(holder));
    EXPECT_TRUE(HasCandidateMark(poor));
    EXPECT_FALSE(HasCandidateMark(stranger));

    // A hurt target: the states come from each holder's SP.
    target->Unit()->robot->data->maxHp = 5000;
    poor->Unit()->pilot->data->sp = 19;
    CoordinatorListMng units;
    TagListMng tags;
    EXPECT_EQ(ListSpiritHoldersInto(target, target->Unit(), kOneAlly, units, tags), 2);
    EXPECT_EQ(units.First(), holder->Unit());
    EXPECT_EQ(tags.Last(), poor);
    EXPECT_EQ(holder->Unit()->pilot->data->spiritDisplayStates[1], 0xA0 | kSpiritUsable);
    EXPECT_EQ(poor->Unit()->pilot->data->spiritDisplayStates[1] & 0x0F, kSpiritShortOfSp);

    // A kind whose row lacks flag bit 2: no holders, and the old marks are gone.
    EXPECT_EQ(ListSpiritHolders(target, target->Unit(), kAllyWithSelf, nullptr), 0);
    EXPECT_FALSE(HasCandidateMark(holder));
}

TEST_F(SpiritTargetsTest, SquadCanUseKindByItsUnit) {
    TagDun* hurt = Squad(1, 1);
    TagDun* whole = Squad(2, 2, false);
    int16_t flag = 7;
    EXPECT_EQ(CanUseSpiritKind(hurt, kOneAlly, &flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(CanUseSpiritKind(whole, kOneAlly, &flag), 0);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(CanUseSpiritKind(nullptr, kOneAlly, nullptr), 0);
}

}  // namespace
