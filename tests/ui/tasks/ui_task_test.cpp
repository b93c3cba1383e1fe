// Task classes: state messages, parent notification, ancestors and the window slides.
#include "ui/tasks/task_fixture.h"

#include <gmock/gmock.h>

namespace uitasktest {
namespace {

using testing::ElementsAre;

// Every field is first given a value that Open has to overwrite, so a reset that misses one shows
// up here. The return value is the copied link's extra, hence 17.
TEST(UiTask, BaseOpenForgetsManagerStateAndCopiesTheLink) {
    KZT_UITask task;
    task.kind = 5;
    task.stateFlags = 3;
    task.skipThisFrame = 0;
    task.classWords[4] = 9;
    KZT_TagCoordSet source;
    source.slot = 2;
    source.extra = 17;
    EXPECT_EQ(task.Open(nullptr, &source), 17);
    EXPECT_EQ(task.kind, 0);
    EXPECT_EQ(task.stateFlags, 0);
    EXPECT_EQ(task.skipThisFrame, 1);
    EXPECT_EQ(task.classWords[4], 0u);
    EXPECT_EQ(task.link.slot, 2);
    EXPECT_EQ(task.link.serialId, source.serialId);
    // The task still holds slot 2 and extra 17 from the first call, so this shows that a null
    // source clears the link instead of leaving the old one in place.
    EXPECT_EQ(task.Open(nullptr, nullptr), 0);
    EXPECT_EQ(task.link.slot, 0);
    EXPECT_EQ(task.link.extra, 0);
}

TEST(UiTask, StateMessagesChangeOnlyTheirFlags) {
    KZT_UITask task;
    task.AddStateFlags(0x8003);
    EXPECT_EQ(task.stateFlags, 0x8003);
    // Removing clears just the given bits: 0x8003 without 1 is 0x8002, and the high bit survives.
    task.RemoveStateFlags(1);
    EXPECT_EQ(task.stateFlags, 0x8002);
    // Only the value's low 16 bits count.
    EXPECT_EQ(task.OnMessage(1, 0, reinterpret_cast<void*>(uintptr_t{0x10004})), 1);
    EXPECT_EQ(task.stateFlags, 0x8006);
    // A return of 0 marks a message that was not taken; the flags must then stay at 0x8006.
    EXPECT_EQ(task.OnMessage(1, 2, nullptr), 0);
    EXPECT_EQ(task.OnMessage(0, 0, nullptr), 0);
    EXPECT_EQ(task.stateFlags, 0x8006);
}

class NotifyParentTest : public TaskFixture {};

TEST_F(NotifyParentTest, OnlyInputFlagsMakeTheParentSkipTheFrame) {
    struct Case {
        uint16_t flags;
        uint16_t parentFlagsAfter;
        uint8_t skip;
    };
    // The parent starts with 3 and loses the child's flags: 3 without 1 leaves 2, 3 without 3
    // leaves 0, 3 without 2 leaves 1. The skip is set only in the cases where bit 1 is among the
    // flags.
    for (const Case c : {Case{1, 2, 1}, Case{3, 0, 1}, Case{2, 1, 0}}) {
        SCOPED_TRACE(c.flags);
        ScriptedTask* parent = Open("P");
        ScriptedTask* child = Open("C", {}, parent);
        parent->stateFlags = 3;
        parent->skipThisFrame = 0;
        KZT_UITask::NotifyParent(child, c.flags);
        EXPECT_EQ(parent->stateFlags, c.parentFlagsAfter);
        EXPECT_EQ(parent->skipThisFrame, c.skip);
        manager.CloseAll();
    }
}

TEST_F(NotifyParentTest, AParentInAnotherManagerGetsTheSkipButNoFlags) {
    ScriptedTask* parent = Open("P");
    auto* child = static_cast<ScriptedTask*>(OpenUITask(GetAuxTaskMng(), kScriptedKind, nullptr, nullptr));
    ASSERT_NE(child, nullptr);
    // The child was opened without a parent in the other manager, so the link across managers is
    // made by hand.
    child->parent = parent;
    parent->stateFlags = 3;
    parent->skipThisFrame = 0;
    KZT_UITask::NotifyParent(child, 3);
    KZT_UITask::AddParentStateFlags(child, 4);
    // Within one manager the two calls would have taken 3 away and added 4; here the flags stay at
    // 3, while the skip still crosses over.
    EXPECT_EQ(parent->stateFlags, 3);
    EXPECT_EQ(parent->skipThisFrame, 1);
    EXPECT_EQ(KZT_UITask::GetParent(child, true), nullptr);
    EXPECT_EQ(KZT_UITask::GetParent(child, false), parent);
    // Without a parent nothing happens.
    child->parent = nullptr;
    KZT_UITask::NotifyParent(child, 3);
    KZT_UITask::AddParentStateFlags(child, 3);
}

TEST(UiTask, AncestorsByKindAndFlagsUpToAKind) {
    KZT_UITask root, menu, middle, leaf;
    root.kind = 3;
    menu.kind = 3;
    menu.parent = &root;
    middle.kind = 8;
    middle.parent = &menu;
    leaf.parent = &middle;
    // The search climbs from the leaf and returns the nearest match, so menu hides root, which has
    // the same kind. The predicate below rejects menu because it has a parent, and the climb goes
    // on to root.
    EXPECT_EQ(KZT_UITask::FindAncestorByKind(&leaf, 3, nullptr), &menu);
    EXPECT_EQ(KZT_UITask::FindAncestorByKind(&leaf, 3, [](KZT_UITask* t) { return t->parent == nullptr; }), &root);
    EXPECT_EQ(KZT_UITask::FindAncestorByKind(&leaf, 9, nullptr), nullptr);
    // Flags go to the ancestors below the first one of the given kind: neither the starting task
    // nor the task of that kind gets them.
    AddStateFlagsUpToKind(&leaf, 1, 3);
    EXPECT_EQ(leaf.stateFlags, 0);
    EXPECT_EQ(middle.stateFlags, 1);
    EXPECT_EQ(menu.stateFlags, 0);
    AddStateFlagsUpToKind(&leaf, 2, 99);  // no such kind: the whole chain
    // Exactly 2 also proves that the earlier call with flag 1 never climbed past menu; otherwise
    // root would hold 3.
    EXPECT_EQ(root.stateFlags, 2);
    AddStateFlagsUpToKind(nullptr, 2, 3);
}

TEST(UiTask, TargetUnitNeedsASquad) {
    KZT_UITask task;
    EXPECT_EQ(KZT_UITask::GetTargetUnit(&task), nullptr);
    KZT_TagCoordSet link;
    // The address only serves as a non-null tag for SetUnit to clear; it does not point to a real
    // TagDun.
    link.tag = reinterpret_cast<rask::mt::TagDun*>(&task);
    link.slot = 5;
    KZT_TagCoordSet::SetUnit(link, nullptr);
    EXPECT_EQ(link.tag, nullptr);
    EXPECT_EQ(link.slot, 0);
}

// The position is zeroed before each call, so what is collected is the slide's own offset per
// frame. Progress lives in the window, so a second call continues where the first stopped.
std::vector<float> SlideFrames(KZT_UITask_Wnd& wnd, int frames, bool alongY) {
    std::vector<float> drawn;
    for (int i = 0; i < frames; ++i) {
        float x = 0.0f;
        float y = 0.0f;
        KZT_UITask_Wnd::ApplySlide(wnd, x, y, 0, 0);
        drawn.push_back(alongY ? y : x);
    }
    return drawn;
}

TEST(UiTaskWnd, HalvingSlideFromBelowReachesRestInSixFrames) {
    KZT_UITask_Wnd wnd;
    KZT_UITask_Wnd::StartSlide(wnd, 1, 0.0f, -0.1f, 7.0f, 7.0f, 0);
    EXPECT_EQ(wnd.slides[0].stepX, 7.0f);  // no x offset: the given step stays
    // The given 7 is replaced by half the distance back to rest, 0.1 / 2. The step then halves
    // each frame: -0.1 + 0.05 = -0.05, then + 0.025 = -0.025. After six drawn offsets the rest is
    // snapped to 0.
    EXPECT_FLOAT_EQ(wnd.slides[0].stepY, 0.05f);
    const std::vector<float> drawn = SlideFrames(wnd, 8, true);
    const float expected[] = {-0.1f, -0.05f, -0.025f, -0.0125f, -0.00625f, -0.003125f, 0.0f, 0.0f};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(drawn[i], expected[i], 1e-6f) << "frame " << i;
}

TEST(UiTaskWnd, HalvingSlideFromTheRightStopsShortAndThenJumps) {
    KZT_UITask_Wnd wnd;
    KZT_UITask_Wnd::StartSlide(wnd, 1, 0.3f, 0.0f, 0.0f, 0.0f, 1);
    float x = 0.0f;
    float y = 0.0f;
    std::vector<float> drawn;
    for (int i = 0; i < 9; ++i) {
        // Starting from 1 shows that the offset is added to the caller's position rather than
        // replacing it.
        x = 1.0f;
        KZT_UITask_Wnd::ApplySlide(wnd, x, y, 0, 1);
        drawn.push_back(x - 1.0f);
    }
    // The first step here is 0.1, not half of 0.3. Halving steps from 0.1 add up to less than 0.2,
    // so the offset only nears 0.1 and the last move is a jump from 0.103125 to 0.
    const float expected[] = {0.3f, 0.2f, 0.15f, 0.125f, 0.1125f, 0.10625f, 0.103125f, 0.0f, 0.0f};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(drawn[i], expected[i], 1e-5f) << "frame " << i;
    EXPECT_EQ(y, 0.0f);
}

TEST(UiTaskWnd, FixedSlidesKeepTheirOffsetAndFlagsKeepAnAxis) {
    SlideState slide;
    slide.Start(2, 0.5f, 0.25f, 0.0f, 0.0f);
    float x = 0.0f;
    float y = 0.0f;
    slide.Apply(x, y, 1);
    slide.Apply(x, y, 2);
    // Each offset arrived once over the two calls; had both flags let both axes through, x would
    // be 1.0 and y 0.5.
    EXPECT_EQ(x, 0.5f);
    EXPECT_EQ(y, 0.25f);
    // A type above a byte is a fixed slide on a free-standing record.
    slide.Start(257, 0.5f, 0.0f, 0.0f, 0.0f);
    // The low byte of 257 is 1, the halving type, which would have derived a non-zero step from
    // 0.5. The step staying 0 shows the type is not cut to a byte here.
    EXPECT_EQ(slide.stepX, 0.0f);
}

TEST(UiTaskWnd, RestartGoesBackToTheSavedSlideOrIdles) {
    KZT_UITask_Wnd wnd;
    KZT_UITask_Wnd::StartSlide(wnd, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    SlideFrames(wnd, 3, true);
    KZT_UITask_Wnd::RestartSlide(wnd, false, 0);
    EXPECT_EQ(wnd.slides[0].state, 0);
    // The second frame after a restart is -0.05 again, so the slide runs from its saved start;
    // continuing the old run would have given -0.00625.
    EXPECT_NEAR(SlideFrames(wnd, 2, true)[1], -0.05f, 1e-6f);
    KZT_UITask_Wnd::RestartSlide(wnd, true, 0);
    EXPECT_EQ(wnd.slides[0].state, 10);
    EXPECT_EQ(SlideFrames(wnd, 1, true)[0], 0.0f);
    // Slots other than 0 and 1 are ignored.
    KZT_UITask_Wnd::StartSlide(wnd, 1, 0.0f, -0.1f, 0.0f, 0.0f, 2);
    // There is nothing to compare: these calls pass if they return without touching memory outside
    // the two slots.
    KZT_UITask_Wnd::RestartSlide(wnd, true, -1);
}

}  // namespace
}  // namespace uitasktest
