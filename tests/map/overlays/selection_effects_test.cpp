// The selection effect group on effect packages written by the content kit: the rows start one a frame and play
// together, the selected choice's rows loop, the switch takes the next choice after frame 44 of the switch effect and
// settles after frame 69, and the release stops every row after five frames.
#include <gtest/gtest.h>

#include <string>

#include "contentkit/effect_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "map/overlays/selection_effects.h"
#include "support/effect_data.h"

namespace {

// Effects 252..268: untextured, 600 frames each (longer than every row's frame limit).
std::string SelectionEffectSource() {
    std::string s = "preload 0\n";
    for (int id = 252; id <= 268; ++id) {
        s += "effect " + std::to_string(id) + "\nframes 600\nsprite 0-599 0 0 4 4 untextured\n";
    }
    return s;
}

class SelectionEffectsTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::EffectSourceSet set;
        std::string error;
        ASSERT_TRUE(contentkit::ParseEffectSource(SelectionEffectSource(), set, error)) << error;
        contentkit::ArchiveWriter packages;
        contentkit::ArchiveWriter textures;
        contentkit::AddEffectPackages(set, packages, textures);
        ASSERT_TRUE(packages.WriteFile(data_.Dir() / "data/anime/effps4.cpk", error)) << error;
        ASSERT_TRUE(textures.WriteFile(data_.Dir() / "data/anime/effwin.cpk", error)) << error;
        ASSERT_TRUE(testsupport::WriteLanguageTestImages(data_.Path(), {kEffectSharedImageId}, error)) << error;
        testsupport::DataFolder::RestartFileLayer();
        LoadEffectArchive();
        ResetSelectionEffects();
    }
    void TearDown() override {
        ReleaseEffectPackages();
        ClearEffectAnimPackages();
        ResetEffectSystem();
        ResetSelectionEffects();
        Draw2DTest::TearDown();
    }
    // Starts every row, loading each package as it is asked for; the frames it took until all were released.
    static int LoadAll() {
        for (int frame = 1; frame <= 100; ++frame) {
            const int32_t done = LoadSelectionEffectStep();
            LoadEffectPackagesNow();
            if (done == 1) return frame;
        }
        return -1;
    }
    static const EffectSlot& Row(int row) { return *GetEffectSlot(GetSelectionEffectGroup().slots[row]); }
};

TEST_F(SelectionEffectsTest, RowsStartHeldOneAFrameAndAreReleasedTogether) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(LoadSelectionEffectStep(), 0);
        LoadEffectPackagesNow();
    }
    EXPECT_EQ(GetSelectionEffectGroup().loaded, 3);
    UpdateEffectSlots(kSelectionEffectGroup);
    UpdateEffectSlots(kSelectionEffectGroup);
    EXPECT_EQ(Row(0).hold, 1);
    EXPECT_EQ(Row(0).frame, 0) << "held rows do not play";
    ASSERT_EQ(LoadAll(), 15);
    for (int row = 0; row < kSelectionEffectRows; ++row) {
        ASSERT_NE(GetEffectSlot(GetSelectionEffectGroup().slots[row]), nullptr) << "row " << row;
        EXPECT_EQ(Row(row).hold, 0) << "row " << row;
        EXPECT_EQ(Row(row).group, kSelectionEffectGroup);
    }
    EXPECT_EQ(Row(0).id, 252);
    EXPECT_EQ(Row(5).frameLimit, 479);
    EXPECT_EQ(Row(15).id, 257);
    EXPECT_EQ(Row(15).loopStart, 180);
    EXPECT_EQ(Row(16).id, 258);
}

TEST_F(SelectionEffectsTest, TheSelectedChoicesRowsLoopAndTheSwitchTakesEffectAfterFrames44And69) {
    ASSERT_GT(LoadAll(), 0);
    SetEffectSelection(2);
    DrawSelectionEffects();
    for (int row = 0; row < 15; ++row) EXPECT_EQ(Row(row).loop, row % 5 == 2 ? 1 : 0) << "row " << row;
    EXPECT_EQ(Row(15).loop, 0) << "no switch running";
    EXPECT_EQ(Row(16).loop, 1);
    EXPECT_EQ(Row(7).frameLimit, 479) << "the limit stays";

    SwitchEffectSelection(4);
    EXPECT_FALSE(IsEffectSwitchIdle());
    int tookChoice = -1;
    int settled = -1;
    for (int i = 0; i < 100 && settled < 0; ++i) {
        const int frameBefore = GetEffectFrame(GetSelectionEffectGroup().slots[15]);
        DrawSelectionEffects();
        if (tookChoice < 0 && GetSelectionEffectGroup().selection == 4) tookChoice = frameBefore;
        if (IsEffectSwitchIdle()) settled = frameBefore;
    }
    EXPECT_EQ(tookChoice, 45);
    EXPECT_EQ(settled, 70);
    DrawSelectionEffects();
    EXPECT_EQ(Row(4).loop, 1);
    EXPECT_EQ(Row(2).loop, 0);
}

// The switch effect plays to its end and is freed while no switch runs; a later switch must still end (the crystal
// scene waits for it after every purchase).
TEST_F(SelectionEffectsTest, ASwitchAfterTheSwitchEffectEndedTakesTheChoiceAtOnce) {
    ASSERT_GT(LoadAll(), 0);
    const int switchSlot = GetSelectionEffectGroup().slots[15];
    for (int i = 0; i < 200 && IsEffectSlotInUse(switchSlot) != 0; ++i) DrawSelectionEffects();
    ASSERT_EQ(IsEffectSlotInUse(switchSlot), 0) << "the switch effect did not end while idle";
    SwitchEffectSelection(3);
    DrawSelectionEffects();
    EXPECT_TRUE(IsEffectSwitchIdle());
    EXPECT_EQ(GetSelectionEffectGroup().selection, 3);
}

TEST_F(SelectionEffectsTest, TheReleaseStopsEveryRowOnItsFifthFrame) {
    EXPECT_EQ(ReleaseSelectionEffectStep(), 1) << "nothing to release";
    ASSERT_GT(LoadAll(), 0);
    const int firstSlot = GetSelectionEffectGroup().slots[0];
    BeginReleaseSelectionEffects();
    EXPECT_EQ(Row(16).loop, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ReleaseSelectionEffectStep(), 0) << "frame " << i + 1;
    EXPECT_EQ(ReleaseSelectionEffectStep(), 1);
    EXPECT_EQ(IsEffectSlotInUse(firstSlot), 0);
    EXPECT_EQ(ReleaseSelectionEffectStep(), 1);
}

}  // namespace
