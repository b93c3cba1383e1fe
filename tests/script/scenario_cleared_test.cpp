// The follow-up check behind the progress data's all-cleared latch: every scenario's cleared bit, and only those.
#include "app/progress/game_progress.h"
#include "script/flow/scenario_cleared.h"

#include <gtest/gtest.h>

namespace {

class ScenarioClearedTest : public testing::Test {
protected:
    void SetUp() override {
        saved_ = GetSystemProgress();
        GetSystemProgress() = SystemProgress{};
    }
    void TearDown() override { GetSystemProgress() = saved_; }

    SystemProgress saved_{};
};

TEST_F(ScenarioClearedTest, TheLatchIsSetOnceTheLastOfTheScenariosIsCleared) {
    // Bits past the scenarios (131 to 319) do not count.
    for (int n = 131; n < 320; ++n) SetProgressBit320(n, 1);
    EXPECT_FALSE(AreAllScenariosCleared());
    for (int n = 1; n <= 130; ++n) SetProgressBit320(n, 1);
    EXPECT_FALSE(AreAllScenariosCleared());  // scenario 0 is still open
    EXPECT_EQ(GetSystemProgress().followUpLatch, 0);

    SetProgressBit320(0, 1);
    EXPECT_TRUE(AreAllScenariosCleared());
    EXPECT_EQ(GetSystemProgress().followUpLatch, 1);

    // The latch stays once set.
    SetProgressBit320(130, 0);
    EXPECT_FALSE(AreAllScenariosCleared());
    EXPECT_EQ(GetSystemProgress().followUpLatch, 1);
}

}  // namespace
