// The music-library interface's boot check as the main sequence steps it, and the music wrapper's executor.
#include "data/providers/music_lib.h"
#include "data/providers/music_wrap.h"

#include <gtest/gtest.h>

namespace {

// Both singletons are destroyed before and after each test, so a test starts with neither the
// interface nor the wrapper and sees only the state its own calls produce.
class MusicLibTest : public testing::Test {
protected:
    void SetUp() override {
        InterfaceMusicLib::DestroyInstance();
        rask::mt::MusicWrap::DestroyInstance();
    }
    void TearDown() override {
        InterfaceMusicLib::DestroyInstance();
        rask::mt::MusicWrap::DestroyInstance();
    }
};

TEST_F(MusicLibTest, TheBootCheckReportsReadyOnItsThirdStep) {
    ResetMusicLibInterface();
    // The reference is kept across all the steps below, which works because nothing in this test
    // destroys the interface in between.
    const MusicLibRecord& record = InterfaceMusicLib::Record();
    EXPECT_EQ(record.result, kMusicLibCreated);
    EXPECT_EQ(record.stateCode, 3);
    EXPECT_EQ(record.limit, 100);
    // The state goes 1, 2 and then straight to 12, and the result is 2 while busy and 1 when
    // ready. The last two rows show that stepping a finished check changes nothing.
    const struct {
        bool done;
        int32_t state;
        int32_t result;
    } steps[] = {{false, 1, 2}, {false, 2, 2}, {true, 12, 1}, {true, 12, 1}, {true, 12, 1}};
    for (const auto& s : steps) {
        EXPECT_EQ(StepMusicLibInterface(), s.done);
        EXPECT_EQ(record.current, s.state);
        EXPECT_EQ(record.result, s.result);
    }
    EXPECT_EQ(record.flags[0], 0) << "the failure path never ran";
    EXPECT_EQ(record.flags[1], 1);
    EXPECT_TRUE(record.workItems.empty());
}

TEST_F(MusicLibTest, ResetsRewindAndTeardownsStartAgain) {
    ResetMusicLibInterface();
    for (int i = 0; i < 3; ++i) StepMusicLibInterface();
    // A later reset runs the whole check again (the result stays ready until the first step makes it busy).
    ResetMusicLibInterface();
    EXPECT_EQ(InterfaceMusicLib::Record().current, 0);
    EXPECT_FALSE(StepMusicLibInterface());

    InterfaceMusicLib::Instance().ResetCursor();
    EXPECT_EQ(InterfaceMusicLib::Record().current, 0);

    // A new interface idles until the boot check is wired.
    InterfaceMusicLib::DestroyInstance();
    EXPECT_TRUE(InterfaceMusicLib::Instance().Step());
    EXPECT_EQ(InterfaceMusicLib::Record().current, 0);
    EXPECT_EQ(InterfaceMusicLib::Record().result, kMusicLibCreated);
    // A true answer means "not busy", so by itself it does not prove that a check has run.
    EXPECT_TRUE(StepMusicLibInterface()) << "created, not busy";
}

TEST_F(MusicLibTest, TheWrapperIsMadeByTheCheckAndItsExecutorAnswersTrue) {
    ResetMusicLibInterface();
    StepMusicLibInterface();
    rask::mt::MusicWrap* wrap = rask::mt::MusicWrap::Instance();
    ASSERT_NE(wrap, nullptr);
    EXPECT_TRUE(wrap->Executor().Stored()());
    wrap->Executor().Execute();
    rask::mt::MusicWrap::DestroyInstance();
    EXPECT_NE(rask::mt::MusicWrap::Instance(), nullptr) << "made again on the next use";

    // The counter is static because a lambda that becomes a plain function pointer cannot capture.
    // It is zeroed separately since a static is initialised only once per process.
    static int calls;
    calls = 0;
    rask::mt::TypeCallback<bool (*)()> counting([] { return ++calls > 0; });
    counting.Execute();
    counting.Execute();
    EXPECT_EQ(calls, 2);
    // With a null function pointer Execute has nothing to call and must simply return.
    rask::mt::TypeCallback<bool (*)()> empty(nullptr);
    empty.Execute();
    rask::mt::TypeEachSyncExecutor base;
    base.Execute();
}

}  // namespace
