// Finding the squad in play that carries a pilot.
#include <gtest/gtest.h>

#include "rules/effects/effect_fixture.h"
#include "rules/pilots/pilot_subject.h"

namespace {

class PilotSubjectTest : public ruletest::EffectWorld {};

// The first squad in play whose unit has the pilot, as the units stand at each ask: a pilot handed to another unit
// by a plain write is found there at once, and a squad out of play is never the answer.
TEST_F(PilotSubjectTest, TheFirstSquadInPlayWhoseUnitHasThePilotAsItStands) {
    vela::mt::Coordinator* a = Make();
    vela::mt::Coordinator* b = Make();
    vela::mt::Coordinator* c = Make();
    rask::mt::TagDun* ta = Place(a, 0, 0, 0);
    rask::mt::TagDun* tb = Place(b, 0, 1, 0);
    rask::mt::TagDun* tc = Place(c, 0, 2, 0);
    PilotObject* pa = a->pilot;
    PilotObject* pc = c->pilot;
    EXPECT_EQ(FindPilotSubjectInPlay(pc, false), (EffectSubject{tc, c}));
    EXPECT_TRUE(FindPilotSubjectInPlay(nullptr, false).IsNull());

    b->pilot = pc;  // b and c share c's pilot: b's squad comes first
    EXPECT_EQ(FindPilotSubjectInPlay(pc, false), (EffectSubject{tb, b}));
    a->pilot = pc;
    EXPECT_EQ(FindPilotSubjectInPlay(pc, false), (EffectSubject{ta, a}));
    EXPECT_TRUE(FindPilotSubjectInPlay(pa, false).IsNull());  // no unit has it any more

    rask::mt::DropTagFromLists(ta);
    EXPECT_EQ(FindPilotSubjectInPlay(pc, false), (EffectSubject{tb, b}));
    ASSERT_TRUE(tb->RemoveAt(0));
    EXPECT_EQ(FindPilotSubjectInPlay(pc, false), (EffectSubject{tc, c}));
    rask::mt::RegisterTagInPlay(ta);  // back in play, after the others
    c->pilot = pa;
    EXPECT_EQ(FindPilotSubjectInPlay(pc, false), (EffectSubject{ta, a}));
    EXPECT_EQ(FindPilotSubjectInPlay(pa, false), (EffectSubject{tc, c}));
}

}  // namespace
