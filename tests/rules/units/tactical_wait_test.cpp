// The tactical-wait bonus at the end of a phase: an action left and skill 21 earn 5 SP and spirit kinds 10 and 11.
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_rows.h"
#include "rules/units/tactical_wait.h"
#include "rules/values/values_fixture.h"

namespace {

class TacticalWaitTest : public ruletest::ValuesWorld {};

TEST_F(TacticalWaitTest, ActionLeftAndSkillEarnSpAndTwoSpiritEffects) {
    ruletest::SpiritRowsScope rows;  // every kind on the user's own unit
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 2, 2);

    tag->State().stateFlags = 0x4 | 0x8;
    EXPECT_EQ(HasTacticalWaitBonus(tag), 0);  // no skill
    GiveSkill(unit, 0, 21);
    EXPECT_EQ(HasTacticalWaitBonus(tag), 1);
    tag->State().stateFlags = 0x4;
    EXPECT_EQ(HasTacticalWaitBonus(tag), 0);  // no action left
    EXPECT_EQ(HasTacticalWaitBonus(nullptr), 0);

    tag->State().stateFlags = 0x4 | 0x8;  // granted after the phase end found an action left
    GrantTacticalWaitBonus(tag);
    EXPECT_EQ(unit->pilot->data->sp, 25);
    EXPECT_EQ(unit->pilot->data->activeSpiritFlags, SpiritFlagMask(10) | SpiritFlagMask(11));
    GrantTacticalWaitBonus(nullptr);
}

}  // namespace
