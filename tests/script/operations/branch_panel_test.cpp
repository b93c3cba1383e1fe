// The route-branch panel: its entries and pages turned by Ok, the finishing press, the row step measured from the
// layout and the window's class in the task factory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/input_manager.h"
#include "app/sound/sound_manager.h"
#include "draw2d/skin/skin_fixture.h"
#include "script/branch_panel.h"
#include "support/se_requests.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"

namespace {

class BranchPanelTest : public testing::Test {
protected:
    void SetUp() override {
        skintest::Unbind();
        GetSoundManager().Shutdown();
        Press(false);
    }
    void TearDown() override {
        skintest::Unbind();
        GetSoundManager().Shutdown();
        Press(false);
    }
    static void Press(bool ok) {
        InputManager& input = GetInputManager();
        input.enabled = 1;
        input.triggered = ok ? 1u : 0u;
    }
    // "entry/page" of the panel.
    static std::string Shown() {
        const KZT_UIT_BranchPanel& panel = GetBranchPanel();
        return std::to_string(panel.currentEntry) + "/" + std::to_string(panel.page);
    }

    BranchPanelRow rows_[64];
};

TEST_F(BranchPanelTest, OkPagesThroughTheEntriesWithRowsThenFinishesOnTheLastPage) {
    struct Case {
        const char* name;
        int32_t organise, leave, join;  // -1: no rows; else the count
        std::vector<std::string> trace;  // after opening, then after each Ok; "done" where the update finished
    };
    const Case cases[] = {
        {"20 rows are one page", 20, -1, -1, {"0/0", "0/0 done"}},
        {"21 rows are two", 21, -1, -1, {"0/0", "0/1", "0/1 done"}},
        {"leave only", -1, 3, -1, {"2/0", "2/0 done"}},
        {"count 0 has no page", 0, -1, 5, {"0/0", "1/0", "1/0 done"}},
        // Shown in the order organise, join, leave; the record gives them as organise, leave, join.
        {"all three", 25, 1, 40, {"0/0", "0/1", "1/0", "1/1", "2/0", "2/0 done"}},
        {"join then leave of count 0", -1, 0, 1, {"1/0", "2/0", "2/0 done"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BranchPanelOpening opening;
        const int32_t counts[3] = {c.organise, c.leave, c.join};
        for (int i = 0; i < 3; ++i) {
            if (counts[i] >= 0) opening.lists[i] = {rows_, counts[i]};
        }
        OpenBranchPanel(opening);
        std::vector<std::string> trace = {Shown()};
        Press(true);
        for (int press = 0; press < 10; ++press) {
            const bool done = UpdateBranchPanel();
            trace.push_back(Shown() + (done ? " done" : ""));
            if (done) break;
        }
        EXPECT_EQ(trace, c.trace);
    }
}

TEST_F(BranchPanelTest, EveryOkPlaysCue18AndNothingMovesWithoutOkOrWithInputOff) {
    BranchPanelOpening opening;
    opening.lists[0] = {rows_, 21};
    OpenBranchPanel(opening);
    EXPECT_FALSE(UpdateBranchPanel());  // no press
    EXPECT_EQ(Shown(), "0/0");
    GetBranchPanel().SetStateFlags(kTaskInputOff);
    Press(true);
    EXPECT_FALSE(UpdateBranchPanel());
    EXPECT_EQ(Shown(), "0/0");
    EXPECT_TRUE(testsupport::RequestedSeCues().empty());
    GetBranchPanel().ClearStateFlags(kTaskInputOff);
    EXPECT_FALSE(UpdateBranchPanel());
    EXPECT_EQ(testsupport::RequestedSeCues(), (std::vector<int>{18}));
    GetSoundManager().Shutdown();  // one frame's batch holds a cue once
    EXPECT_TRUE(UpdateBranchPanel());  // the finishing press plays its cue too
    EXPECT_EQ(testsupport::RequestedSeCues(), (std::vector<int>{18}));
}

TEST_F(BranchPanelTest, TheFinishingOkTellsTheParentAndTheNextOpeningStartsAfresh) {
    KZT_UIT_BranchPanel& panel = GetBranchPanel();
    BranchPanelOpening opening;
    opening.lists[2] = {rows_, 1};
    OpenBranchPanel(opening);
    KZT_UITask parent;
    parent.SetStateFlags(kTaskSuspended);
    parent.skipThisFrame = 0;
    panel.parent = &parent;
    Press(true);
    EXPECT_EQ(panel.Update(0), kTaskFinished);
    EXPECT_EQ(parent.stateFlags, 0);
    EXPECT_EQ(parent.skipThisFrame, 1);
    // Reopened: no parent, the first list, page 0, sliding in again.
    opening = {};
    opening.lists[0] = {rows_, 30};
    OpenBranchPanel(opening);
    EXPECT_EQ(panel.parent, nullptr);
    EXPECT_EQ(Shown(), "0/0");
    EXPECT_EQ(panel.rows[1], nullptr);
    EXPECT_EQ(panel.rows[2], nullptr);
    EXPECT_EQ(panel.slides[0].type, 1);
    EXPECT_FLOAT_EQ(panel.slides[0].offsetY, -0.1f);
}

TEST_F(BranchPanelTest, RowStepIsTheRowTextHeightOverTheDesignHeight) {
    BranchPanelOpening opening;
    opening.lists[0] = {rows_, 1};
    OpenBranchPanel(opening);
    EXPECT_EQ(GetBranchPanel().rowStep, 0.0f);  // no skin

    skintest::SkinBuilder b = skintest::BasicBuilder();
    b.designHeight = 1080;
    contentkit::SkinTextParams text;
    text.lineSpacing = 27;
    const uint16_t t = b.Text(text);
    // The text is reached through the panel's second group sub-part (index 1), not the first.
    const uint16_t first = b.PartGroup(b.Elements({{16, b.SubPart(0, 0, 14, b.Text({}))}}));
    const uint16_t second = b.PartGroup(b.Elements({{16, b.SubPart(0, 0, 14, t)}}));
    const uint16_t named =
        b.NamedPart(b.Elements({{16, b.SubPart(0, 0, 20, first)}, {16, b.SubPart(0, 0, 20, second)}}), -1);
    b.Name(2, kBranchPanelLayout, named);
    ASSERT_NE(skintest::Bind(b), nullptr);
    OpenBranchPanel(opening);
    EXPECT_FLOAT_EQ(GetBranchPanel().rowStep, 2.0f / 1080.0f * 27.0f);

    // A skin without the panel's layout: 40 pixels.
    skintest::SkinBuilder other = skintest::BasicBuilder();
    other.designHeight = 1080;
    ASSERT_NE(skintest::Bind(other), nullptr);
    OpenBranchPanel(opening);
    EXPECT_FLOAT_EQ(GetBranchPanel().rowStep, 80.0f / 1080.0f);
}

TEST_F(BranchPanelTest, TheFactoryBuildsThePanelForItsKind) {
    RegisterBranchPanelTaskClass();
    KZT_UITask* task = CreateUITask(kBranchPanelTaskKind);
    ASSERT_NE(task, nullptr);
    EXPECT_NE(dynamic_cast<KZT_UIT_BranchPanel*>(task), nullptr);
    DeleteUITask(task);
}

}  // namespace
