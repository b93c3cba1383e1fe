// The intermission's second way out on the demo content with scripted input: the first stage cleared into the top
// scene, the menu held for 600 steady frames (which allocate nothing), then the system sub-menu's third entry, which
// leaves the top scene through its break phase for the interruption (main-sequence state 67) at once.
#include "campaign/intermission/intermission_walk.h"

#include "base/main_sequence_services.h"
#include "app/input/input_actions.h"
#include "base/main_sequence_state.h"
#include "base/memory.h"
#include "intermission/topmenu/top_scene.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <vector>

namespace campaign {
namespace {

constexpr int32_t kBreakSystemItem = 11;
constexpr int32_t kBreakEntry = 2;

class BreakExitRunTest : public IntermissionFixture {};

TEST_F(BreakExitRunTest, TheMenuHoldsStillFor600FramesThenTheSystemMenusThirdEntryLeavesForTheBreak) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene());
    ASSERT_NO_FATAL_FAILURE(SettleAtMenu());

    const uint64_t before = CountHeapAllocations();
    for (int i = 0; i < 600; ++i) Frame();
    EXPECT_EQ(CountHeapAllocations() - before, 0u) << "the menu allocates in its steady frames";
    EXPECT_TRUE(AtMenu());

    ASSERT_TRUE(MoveMenuCursorTo(kBreakSystemItem));
    PressFor(kActionBitOk, 20);
    for (int32_t e = 0; e < kBreakEntry; ++e) PressFor(kActionBitDown, 4);
    testsupport::Trigger(kActionBitOk);
    testsupport::Trigger(kActionBitAnyInput);
    // The break phase is entered and left in one frame: what shows from outside is the next main state, which the
    // other way out (item 15) never takes.
    std::vector<MainSeq> states;
    ASSERT_TRUE(RunUntil([] { return GetMainSequence() != kSeqTopScene; }, kImStepLimit, &states))
        << "the top scene was not left, phase " << ImTopScene::State().currentPhase;
    EXPECT_EQ(states, (std::vector<MainSeq>{kSeqTopScene, kSeqInterruptionStart}));
}

}  // namespace
}  // namespace campaign
