// The first stage's sortie preparation seen in the game's frame: "Ok" on the command menu opens the squad list over
// the three player squads, and the composed frame is read back at 960 x 540. Each candidate's row shows its robot's
// and its pilot's names (the text pixels that go with the prebuilt glyph atlas and come back with it) and no row
// follows the third; the cursor bar lies on the cursor's row. "Ok" marks the first squad: its row then shows the
// launch mark and the launch order, the others neither, and the cursor bar has moved on to the next row. With
// DUN_FRAME_SHOT_DIR set, both frames are written there as pictures.
#include "campaign/frame_png.h"
#include "campaign/text_campaign_fixture.h"

#include "app/input/input_actions.h"
#include "script/events/event_mng.h"
#include "support/scripted_services.h"
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/sortie_context.h"
#include "unitdev/sortie/sortie_flow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace campaign {
namespace {

// The list in the demo skin at this size: rows one text line pitch (59 design pixels) apart from the first at 116;
// in a row, the robot-name and pilot-name columns, the inside of the launch mark, the launch order's cell and a
// patch clear of text at the right.
constexpr double kFirstRowTop = 116.5;
constexpr double kRowPitch = 59.0 * 540.0 / 1080.0;
constexpr int32_t kCandidates = 3;

PixelRect InRow(int32_t row, int32_t left, int32_t right, int32_t top = 1, int32_t bottom = -1) {
    const double y = kFirstRowTop + kRowPitch * row;
    return {left, static_cast<int32_t>(y) + top, right, static_cast<int32_t>(y + kRowPitch) + bottom};
}
PixelRect RobotName(int32_t row) { return InRow(row, 140, 410); }
PixelRect PilotName(int32_t row) { return InRow(row, 430, 675); }
PixelRect WholeRow(int32_t row) { return InRow(row, 0, 960); }
PixelRect MarkInside(int32_t row) { return InRow(row, 28, 38, 11, -11); }
PixelRect LaunchOrder(int32_t row) { return InRow(row, 44, 92); }
PixelRect ClearPatch(int32_t row) { return InRow(row, 885, 925, 5, -5); }

// The share (in percent) of the rectangle's pixels that pass the test.
int32_t PercentWhere(const std::vector<draw2dtest::Pixel>& frame, const PixelRect& rect,
                     const std::function<bool(const draw2dtest::Pixel&)>& test) {
    int64_t hits = 0;
    int64_t count = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            hits += test(frame[static_cast<std::size_t>(y) * TextCampaignFixture::kShotWidth + x]) ? 1 : 0;
            ++count;
        }
    }
    return count == 0 ? 0 : static_cast<int32_t>(hits * 100 / count);
}
int64_t GlyphsIn(const AtlasFrames& frames, PixelRect rect) { return frames.GlyphPixels(&rect); }
// The launch mark's yellow, opaque.
bool MarkYellow(const draw2dtest::Pixel& p) { return p[0] > 200 && p[1] > 150 && p[2] < 100; }
// The mean of red minus blue over a rectangle: the cursor bar's warm tint over the window's blue raises it. The bar
// pulses (a third to all of its opacity), so a row under it is told by comparison with the rows beside it.
int32_t Warmth(const std::vector<draw2dtest::Pixel>& frame, const PixelRect& rect) {
    int64_t sum = 0;
    int64_t count = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x, ++count) {
            const draw2dtest::Pixel& p = frame[static_cast<std::size_t>(y) * TextCampaignFixture::kShotWidth + x];
            sum += int{p[0]} - int{p[2]};
        }
    }
    return count == 0 ? 0 : static_cast<int32_t>(sum / count);
}
constexpr int32_t kBarWarmth = 20;

class SortieListFrameTest : public TextCampaignFixture {
protected:
    // From the title to the first stage's sortie preparation, its command menu waiting.
    void ReachSortiePreparation() {
        ASSERT_TRUE(ReachTitleMenu());
        ASSERT_TRUE(StartNewGame());
        ASSERT_TRUE(ReadDialoguesUntil([] { return GetSortieFlowContext() != nullptr; }))
            << "the first stage never reached its sortie preparation";
        ASSERT_STREQ(GetEventManager()->stageId(), "002a");
        ASSERT_EQ(GetSortieFlowContext()->candidates.Count(), kCandidates);
        for (int i = 0; i < 30; ++i) Frame();
    }
    AtlasFrames Shoot(const char* name) {
        AtlasFrames frames = ReadFramesAroundEmptyAtlas();
        ShootFrame(name, kShotWidth, kShotHeight, frames.with);
        return frames;
    }
};

TEST_F(SortieListFrameTest, EachCandidateRowShowsItsNamesAndTheMarkedRowItsLaunchMark) {
    ASSERT_NO_FATAL_FAILURE(ReachSortiePreparation());
    ASSERT_TRUE(OkUntil([] { return GetSortieFlowCurrentTask() == kRobotListTask; }));
    for (int i = 0; i < 40; ++i) Frame();
    ASSERT_EQ(GetSortieSelectList().cursor.Index(), 0);

    const AtlasFrames opened = Shoot("sortie_list");
    for (int32_t row = 0; row < kCandidates; ++row) {
        SCOPED_TRACE(row);
        EXPECT_GT(GlyphsIn(opened, RobotName(row)), 40) << "no robot name in the row";
        EXPECT_GT(GlyphsIn(opened, PilotName(row)), 40) << "no pilot name in the row";
        EXPECT_LT(PercentWhere(opened.with, MarkInside(row), MarkYellow), 10) << "marked before any choice";
        EXPECT_EQ(GlyphsIn(opened, LaunchOrder(row)), 0) << "a launch order before any choice";
    }
    EXPECT_EQ(GlyphsIn(opened, WholeRow(kCandidates)), 0) << "a row past the last candidate";
    EXPECT_GT(Warmth(opened.with, ClearPatch(0)), Warmth(opened.with, ClearPatch(1)) + kBarWarmth)
        << "the cursor bar is not on the first row";
    EXPECT_EQ(Warmth(opened.with, ClearPatch(1)), Warmth(opened.with, ClearPatch(2)));

    // "Ok" marks the squad at the cursor, which moves on to the next row.
    PressFor(kActionBitOk, 10);
    ASSERT_EQ(CountSelectedSquads(), 1);
    ASSERT_EQ(GetSortieSelectList().cursor.Index(), 1);
    const AtlasFrames marked = Shoot("sortie_list_marked");
    EXPECT_GT(PercentWhere(marked.with, MarkInside(0), MarkYellow), 90) << "no launch mark in the chosen row";
    EXPECT_GT(GlyphsIn(marked, LaunchOrder(0)), 5) << "no launch order in the chosen row";
    for (int32_t row = 1; row < kCandidates; ++row) {
        SCOPED_TRACE(row);
        EXPECT_LT(PercentWhere(marked.with, MarkInside(row), MarkYellow), 10);
        EXPECT_EQ(GlyphsIn(marked, LaunchOrder(row)), 0);
        EXPECT_GT(GlyphsIn(marked, RobotName(row)), 40);
    }
    EXPECT_GT(Warmth(marked.with, ClearPatch(1)), Warmth(marked.with, ClearPatch(0)) + kBarWarmth)
        << "the cursor bar did not follow the cursor";
    EXPECT_EQ(Warmth(marked.with, ClearPatch(0)), Warmth(marked.with, ClearPatch(2)));
}

}  // namespace
}  // namespace campaign
