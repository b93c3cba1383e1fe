// The run state's stack rules, the key mediator and the picture vibrator's offsets.
#include "dialogue/state/run_state.h"

#include <gtest/gtest.h>

#include "data/scenario/data_setup_by_lua.h"
#include "data/providers/broadcaster.h"
#include "dialogue/screen/vibration.h"
#include "dialogue/sound/message_sound.h"
#include "dialogue/source/ev_src_type.h"

namespace {

using MtA::RunState;

// The run state is a process-wide singleton, so it is destroyed on both sides of each test. S()
// asks for the instance again and gets a new one with an empty stack, and no test sees entries
// another one pushed.
class RunStateTest : public ::testing::Test {
protected:
    void SetUp() override { RunState::DestroyInstance(); }
    void TearDown() override { RunState::DestroyInstance(); }
    static RunState& S() { return *RunState::Instance(); }
};

TEST_F(RunStateTest, PushAndPopFollowTheTop) {
    EXPECT_TRUE(S().IsEmpty());
    EXPECT_TRUE(S().IsTop(-1)) << "an empty stack compares its last slot";
    EXPECT_FALSE(S().IsTop(4));
    EXPECT_FALSE(S().Pop(4));
    EXPECT_TRUE(S().Push(MtA::kRunAuto));
    EXPECT_FALSE(S().Push(MtA::kRunAuto)) << "already on top";
    EXPECT_TRUE(S().Push(MtA::kRunHelpPage));
    EXPECT_TRUE(S().Push(MtA::kRunAuto)) << "4 again, over 32";
    // Pop takes the value the caller expects on top and refuses a different one without touching
    // the stack. Here the stack is 4, 32, 4 from the bottom, so 32 can be found by Contains but
    // not popped until the upper 4 is gone.
    EXPECT_FALSE(S().Pop(MtA::kRunHelpPage)) << "4 is on top";
    EXPECT_TRUE(S().Contains(MtA::kRunHelpPage));
    EXPECT_FALSE(S().Contains(MtA::kRunBackLog));
    EXPECT_TRUE(S().Pop(MtA::kRunAuto));
    EXPECT_TRUE(S().IsTop(MtA::kRunHelpPage));
    S().Reset();
    EXPECT_TRUE(S().IsEmpty());
    // The values alternate because a push of the value already on top is refused; one repeated
    // value would fill a single slot. The odd indexes push 8, so 8 ends on top.
    for (int i = 0; i < RunState::kSlotCount; ++i) EXPECT_TRUE(S().Push(i % 2 == 0 ? 4 : 8)) << i;
    EXPECT_FALSE(S().Push(16)) << "full";
    EXPECT_TRUE(S().IsTop(8));
    EXPECT_FALSE(S().IsTop(-1));
}

TEST(KeyMediatorTest, EveryCheckPassesWithoutAHeldKey) {
    MtA::KeyMediator::DestroyInstance();
    for (int32_t code : {1, 4, 26, 30}) EXPECT_TRUE(MtA::KeyMediator::Instance()->Check(code)) << code;
    MtA::KeyMediator::DestroyInstance();
    SetRememberedAutoSpeed(3);
    EXPECT_EQ(GetRememberedAutoSpeed(), 3);
    ClearRememberedAutoSpeed();
    EXPECT_EQ(GetRememberedAutoSpeed(), 0);
}

// Mode 0 shakes vertically, 1 horizontally and 2 changes the axis with the frame. The amplitude
// multiplies the pattern, and a duration of -1 never ends.
vela::mt::ScriptCommandRecord ShakeCommand(int64_t mode, int64_t amplitude, int64_t duration) {
    vela::mt::ScriptCommandRecord record;
    record.kind = kEvSrcVibration;
    record.value2.number = mode;
    record.value3.number = amplitude;
    record.value4.number = duration;
    return record;
}

// Runs the vibrator the way the background drawer does: step, then the offset; returns the frames it offset.
int FramesShaken(CVibPicture& vib, int maxFrames) {
    int shaken = 0;
    for (int i = 0; i < maxFrames; ++i) {
        // The step comes before the offset, so the first offset asked for is that of frame 1. With
        // a duration of 10 the loop counts frames 1 to 9 and breaks on frame 10. maxFrames bounds
        // the endless shake, for which the result equals the limit.
        vib.StepVibration();
        VibQuad out{};
        if (!vib.VibrationStep(out, VibQuad{})) break;
        ++shaken;
    }
    return shaken;
}

TEST(VibrationTest, DurationsEndlessZeroAndTen) {
    CVibPicture vib;
    VibQuad out{};
    EXPECT_FALSE(vib.VibrationStep(out, VibQuad{})) << "not started";
    vib.Init(ShakeCommand(0, 1, -1));
    EXPECT_EQ(FramesShaken(vib, 500), 500);
    // The same object is started again each time, so Init must also reset the frame count: 500
    // frames have already run here.
    vib.Init(ShakeCommand(0, 1, 0));
    EXPECT_EQ(FramesShaken(vib, 500), 0) << "stops at frame 1";
    EXPECT_FALSE(vib.IsActive());
    vib.Init(ShakeCommand(0, 1, 10));
    EXPECT_EQ(FramesShaken(vib, 500), 9) << "frames 1 to 9; stops at frame 10";
}

TEST(VibrationTest, OffsetsFollowThePatternAndTheAxis) {
    const VibQuad in = {Vec2f{0, 0}, Vec2f{10, 0}, Vec2f{0, 10}, Vec2f{10, 10}};
    struct Case {
        int64_t mode, amplitude;
        int frame;
        float dx, dy;
    };
    // Pattern: frame 2 is -10, frame 3 is -8 (mode 2: frame 2 vertical, frame 3 horizontal), frame 31 is frame 2.
    const Case cases[] = {
        {0, 3, 2, 0, -30}, {1, 3, 2, -30, 0}, {2, 3, 2, 0, -30}, {2, 3, 3, -24, 0}, {1, 1, 31, -10, 0},
        {1, -5, 2, 0, 0},  // a negative amplitude is taken as 0
    };
    // One offset moves all four corners alike, so the picture shifts without changing shape. Mode
    // 2 at frame 3 with amplitude 3 gives -8 * 3 = -24 on x and nothing on y.
    for (const Case& c : cases) {
        CVibPicture vib;
        vib.Init(ShakeCommand(c.mode, c.amplitude, -1));
        for (int i = 0; i < c.frame; ++i) vib.StepVibration();
        VibQuad out{};
        ASSERT_TRUE(vib.VibrationStep(out, in));
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(out[k].x, in[k].x + c.dx) << c.mode << " " << c.frame;
            EXPECT_FLOAT_EQ(out[k].y, in[k].y + c.dy) << c.mode << " " << c.frame;
        }
    }
}

}  // namespace

namespace {

TEST(SoundGateTest, OneEffectAFrame) {
    rask::mt::BroadCaster::Release();
    rask::mt::BroadCaster& hub = *rask::mt::BroadCaster::Instance();
    ASSERT_TRUE(hub.Subscribe(9, OpenSoundGate));
    ASSERT_TRUE(hub.Subscribe(10, CloseSoundGate));
    // The gate is not part of the broadcaster, so releasing the hub does not close it. It is
    // closed by hand here and again at the end.
    CloseSoundGate();
    EXPECT_FALSE(PlaySeIfEnabled(5)) << "closed until the frame opens it";
    hub.Broadcast(9);
    EXPECT_TRUE(PlaySeIfEnabled(5));
    EXPECT_FALSE(IsSoundGateOpen()) << "the played effect closed it through event 10";
    EXPECT_FALSE(PlaySeIfEnabled(7));
    hub.Broadcast(9);  // the next frame
    EXPECT_TRUE(PlaySeIfEnabled(7));
    EXPECT_FALSE(PlayVoice(5, 2, 0)) << "no voice channel 2";
    EXPECT_FALSE(PlayVoice(-1, 0, 0));
    rask::mt::BroadCaster::Release();
    CloseSoundGate();
}

}  // namespace
