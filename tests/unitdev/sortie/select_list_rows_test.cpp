// The sortie selection list drawn over the demo skin in English and read back as glyphs: each squad's row shows its
// robot's and its pilot's names in the list's order, one row pitch (the row text's 59 design pixels) below the last;
// the launch order stands in a chosen squad's row only, and the free launch slots count down.
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/select_list_release.h"

#include "app/input/input_actions.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "support/demo_draw_fixture.h"
#include "support/world_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace select_list_rows_test {

using rask::mt::TagDun;

// The rows' pitch in the demo skin (normalised).
constexpr float kRowPitch = 59.0f * 2.0f / 1080.0f;
// Draws that bring the list's slide-in to rest.
constexpr int kSlideFrames = 60;

using DemoSquad = testsupport::DemoCrew;
constexpr const DemoSquad (&kSquads)[2] = testsupport::kDemoCrews;

class SortieListRowsTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        if (HasFatalFailure()) return;
        world_ = std::make_unique<testsupport::World>();
        for (const DemoSquad& s : kSquads) {
            vela::mt::Coordinator* unit = world_->MakeUnit(s.robotId, s.pilotId);
            ASSERT_NE(unit, nullptr);
            TagDun* tag = world_->PutInSquad(unit, 1, static_cast<int32_t>(made_.size()));
            ASSERT_NE(tag, nullptr);
            made_.push_back(tag);
            ASSERT_TRUE(squads_.Append(tag));
        }
    }
    void TearDown() override {
        sortietest::ReleaseSortieSelectList();
        squads_.Clear();
        for (TagDun* tag : made_) tag->Clear();
        world_.reset();
        DemoSkinDrawTest::TearDown();
    }

    // The lines of text of a draw of the list once its slide-in has come to rest.
    std::map<int32_t, std::string> DrawLines() {
        for (int i = 0; i < kSlideFrames; ++i) DrawSortieSelectList();
        recorder.Clear();
        DrawSortieSelectList();
        return testsupport::DrawnAsciiLines(recorder);
    }
    // The demo squad shown at entry i of the list.
    const DemoSquad& Shown(int32_t i) {
        const TagDun* tag = static_cast<const TagDun*>(squads_.GetAt(i));
        for (std::size_t k = 0; k < made_.size(); ++k) {
            if (made_[k] == tag) return kSquads[k];
        }
        ADD_FAILURE() << "entry " << i << " is none of the squads made";
        return kSquads[0];
    }

    std::unique_ptr<testsupport::World> world_;
    TagListMng squads_;
    std::vector<TagDun*> made_;
};

TEST_F(SortieListRowsTest, EachRowShowsItsSquadsNamesAndTheChosenRowItsLaunchOrder) {
    OpenSortieSelectList(&squads_, 3);
    const std::map<int32_t, std::string> opened = DrawLines();
    const int32_t pitch = testsupport::GlyphLineKey(kRowPitch);
    const int32_t first = testsupport::GlyphLineOf(opened, Shown(0).robot);
    ASSERT_NE(first, INT32_MIN) << "no row shows " << Shown(0).robot;
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const std::string row = testsupport::GlyphLineNear(opened, first + i * pitch);
        EXPECT_EQ(row.rfind(Shown(i).robot, 0), 0u) << "not the row's robot first: " << row;
        EXPECT_NE(row.find(Shown(i).pilot), std::string::npos) << row;
        EXPECT_EQ(row.find(Shown(1 - i).pilot), std::string::npos) << row;
    }
    // Nothing in the rest of the page's ten rows.
    EXPECT_EQ(testsupport::GlyphLinesBetween(opened, first + pitch * 3 / 2, first + pitch * 19 / 2), 0) << "a row past the last squad";
    EXPECT_TRUE(testsupport::GlyphLineNear(opened, testsupport::GlyphLineOf(opened, "Launch slots left")).ends_with("Launch slots left3"));

    // "Ok" on the first row chooses its squad for the first launch slot: its launch order "1" stands left of the name
    // in that row only, and a slot fewer is free.
    recordstest::Press(kActionOk);
    EXPECT_EQ(StepSortieSelectList(), -1);
    recordstest::ClearInput();
    ASSERT_EQ(CountSelectedSquads(), 1);
    const std::map<int32_t, std::string> chosen = DrawLines();
    EXPECT_EQ(testsupport::GlyphLineNear(chosen, first).rfind(std::string("1") + Shown(0).robot, 0), 0u) << testsupport::GlyphLineNear(chosen, first);
    EXPECT_EQ(testsupport::GlyphLineNear(chosen, first + pitch).rfind(Shown(1).robot, 0), 0u) << testsupport::GlyphLineNear(chosen, first + pitch);
    EXPECT_TRUE(testsupport::GlyphLineNear(chosen, testsupport::GlyphLineOf(chosen, "Launch slots left")).ends_with("Launch slots left2"));
}

}  // namespace select_list_rows_test
