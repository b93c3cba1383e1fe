/*
 * Checks the rules around a squad's tension gauge: how it is raised, paid and capped, how extra
 * actions are bought with it through a selection window, and how one squad spends it to give
 * orders to another. The tests build squads through one fixture helper and then read results back
 * from the squad's state. Several of them also read the shared unlock context, which holds the
 * last reported event, so it has to be inspected before a later call reports something else.
 */
#include "rules/squads/squad_tension.h"

#include "rules/squads/ex_commands.h"
#include "rules/values/values_fixture.h"

namespace {

using namespace ruletest;
using rask::mt::TagDun;

class SquadTensionTest : public ValuesWorld {
protected:
    // Writes the gauge straight into the state, so a test can start from any value without passing
    // through the cap or a report. next_ advances with each call, so two squads of one test never
    // get the same placement argument.
    TagDun* Squad(int32_t side = 0, uint8_t tension = 0) {
        TagDun* tag = Place(Make(), side, static_cast<int16_t>(next_++), 0);
        tag->State().tensionGauge = tension;
        return tag;
    }
    int next_ = 0;
};

TEST_F(SquadTensionTest, GaugeSaturatesAndOnlyActivePlayerSquadsHaveOne) {
    TagDun* tag = Squad(0, 9);
    AddTagTension(tag, 5);
    EXPECT_EQ(GetTagTension(tag), 10);
    EXPECT_EQ(GetUnlockContext().tag, tag);  // the counter change reported: new 10, old 9
    EXPECT_EQ(GetUnlockContext().valueA, 10);
    EXPECT_EQ(GetUnlockContext().valueB, 9);
    AddTagTension(tag, 256 + 1);  // an 8-bit amount: 1
    EXPECT_EQ(GetTagTension(tag), 10);
    // At 10 the cap hides how much was added, so the gauge is lowered first: 2 + 1 gives 3, while
    // an untruncated 257 would end at 10.
    tag->State().tensionGauge = 2;
    AddTagTension(tag, 257);
    EXPECT_EQ(GetTagTension(tag), 3);
    // Paying 5 out of 3 stops at 0 and does not wrap or go negative.
    PayTagTension(tag, 5);
    EXPECT_EQ(GetTagTension(tag), 0);

    TagDun* ally = Squad(1);
    // Both the getter and the raw field are checked, because a getter that answers 0 for this side
    // could otherwise hide a stored amount.
    AddTagTension(ally, 4);
    EXPECT_EQ(GetTagTension(ally), 0);
    EXPECT_EQ(ally->State().tensionGauge, 0);
    TagDun* ai = Squad(0, 0);
    ai->State().aiBits = 1;
    AddTagTension(ai, 4);
    SetTagExAction(ai, 1);
    EXPECT_EQ(GetTagTension(ai), 0);
    EXPECT_FALSE(IsTagExActionActive(ai, 1));
    EXPECT_EQ(GetTagTension(nullptr), 0);

    tag->State().tensionValues[0] = 1;
    ResetTagTension(tag);
    EXPECT_EQ(tag->State().tensionValues[0], 0);
}

TEST_F(SquadTensionTest, SelectionWindowKeepsWhatIsAffordable) {
    TagDun* tag = Squad(0, 5);
    BeginExActionSelection(tag);
    // The window starts with the squad's 5 points, and the two selections take 2 and 3, leaving 0.
    EXPECT_EQ(ToggleExActionSelection(1), 0);  // DIRECT_ATTACK, 2
    EXPECT_EQ(ToggleExActionSelection(2), 0);  // SMASH_HIT, 3
    EXPECT_EQ(GetRemainingTension(), 0);
    for (int32_t i : {0, 3}) {
        EXPECT_FALSE(IsExActionSelectable(i)) << i;
        EXPECT_TRUE(IsExActionUnaffordable(i)) << i;
        EXPECT_EQ(ToggleExActionSelection(i), -1) << i;
    }
    EXPECT_TRUE(IsExActionSelectable(2));  // a selected action stays selectable
    // Toggling a selected action a second time deselects it and gives its 3 points back.
    EXPECT_EQ(ToggleExActionSelection(2), 0);
    EXPECT_EQ(GetRemainingTension(), 3);
    for (int32_t i : {0, 3}) {
        EXPECT_TRUE(IsExActionSelectable(i)) << i;
        EXPECT_FALSE(IsExActionUnaffordable(i)) << i;
    }
    // Only action 1 is still selected, so the commit takes 5 - 2 = 3.
    CommitExActionSelection();
    EXPECT_TRUE(IsTagExActionActive(tag, 1));
    EXPECT_EQ(GetTagTension(tag), 3);
    EXPECT_EQ(GetUnlockContext().valueA, 1);  // extra action 1 reported, one runtime flag set
    EXPECT_EQ(GetUnlockContext().valueB, 1);

    // An action that is on already can be neither toggled nor paid for again.
    tag->State().tensionGauge = 10;
    BeginExActionSelection(tag);
    EXPECT_TRUE(IsExActionAlreadyActive(1));
    EXPECT_FALSE(IsExActionSelectable(1));
    // Being on already is a separate reason from being too expensive, so this query stays false
    // although the action cannot be chosen.
    EXPECT_FALSE(IsExActionUnaffordable(1));
    EXPECT_EQ(ToggleExActionSelection(1), -1);
    EXPECT_EQ(ToggleExActionSelection(0), 0);
    CommitExActionSelection();
    // Only action 0 is charged, 10 - 2; charging action 1 again would leave 6.
    EXPECT_EQ(GetTagTension(tag), 8);
    EXPECT_EQ(tag->State().exActionFlags, 0b0011);
    EXPECT_EQ(ToggleExActionSelection(4), -1);
}

TEST_F(SquadTensionTest, OrdersApplyAndArePaid) {
    TagDun* issuer = Squad(0, 10);
    TagDun* target = Squad(0, 9);
    // Fills the two-bit counter in bits 3 and 4, so that one more step has to overflow it.
    target->State().stateFlags |= 3u << 3;
    IssueExOrder(issuer, target, kExOrderActionUp);
    EXPECT_EQ(target->State().stateFlags >> 3 & 3u, 0u);  // three wraps to 0 in two bits
    EXPECT_EQ(target->State().stateFlags & 0x4u, 0x4u);     // the other bits stay
    // The issuer pays, not the target: its gauge goes 10, 5, 2, 0 over the first three orders.
    EXPECT_EQ(GetTagTension(issuer), 5);
    IssueExOrder(issuer, target, kExOrderCountUp);
    EXPECT_EQ(GetTagTension(target), 10);
    EXPECT_EQ(GetTagTension(issuer), 2);
    IssueExOrder(issuer, target, kExOrderFightUp);
    EXPECT_EQ(target->Unit()->pilot->data->will, 110);
    EXPECT_EQ(GetTagTension(issuer), 0);
    // The issuer has nothing left here, yet the order is still reported, so an empty gauge does
    // not stop it.
    IssueExOrder(issuer, target, kExOrderSalvage);
    EXPECT_EQ(GetTagTension(issuer), 0);
    EXPECT_EQ(GetUnlockContext().tag, issuer);  // the last order reported as its counter command
    EXPECT_EQ(GetUnlockContext().valueA, kExOrderSalvage);

    // Only an active player squad may order.
    TagDun* enemy = Squad(4);
    IssueExOrder(enemy, target, kExOrderFightUp);
    EXPECT_EQ(target->Unit()->pilot->data->will, 110);
    EXPECT_EQ(GetExOrderRange(0), 8);
    EXPECT_EQ(GetExActionCost(4), 0);
}

}  // namespace
