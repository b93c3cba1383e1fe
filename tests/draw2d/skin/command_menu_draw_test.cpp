// The command menu's skin callbacks on the recording context (they need the drawing context of these tests): the
// row backgrounds around the cursor row, the cursor row itself, the marks of the unit menus and the target menu's
// move-item marker.
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"

#include "contentkit/skin_source.h"
#include "support/recording_context_2d.h"
#include "ui/menus/command_menu.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace draw2dtest {
namespace {

// Every image a quad 0.4 wide and 0.1 high with its own colour: rows red, cursor yellow and white, marker green,
// foot mark blue.
constexpr const char* kMenuSkin = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
group ROW_BG
  quad -0.2 0 0.2 0.1 fill=FF0000FF
end
group EMPTY
end
group MARKER
  quad -0.3 0 -0.25 0.1 fill=00FF00FF
end
group FOOT
  quad -0.2 0 0.2 0.02 fill=0000FFFF
end
group CUR_BG
  quad -0.2 0 0.2 0.1 fill=FFFF00FF
end
group CUR_GLOW
  quad -0.21 0 0.21 0.1 fill=FFFFFFFF
end
group ROWS
  sub 0 0 group ROW_BG
  sub 0 0 group EMPTY
  sub 0 0 group MARKER
  sub 0 0 group FOOT
end
group CURSOR
  sub 0 0 group CUR_BG
  sub 0 0 group CUR_GLOW
  sub 0 0 group EMPTY
end
group MARKS
  sub 0 0 group EMPTY
  sub 0 0 group EMPTY
  sub 0 0 group MARKER
  sub 0 0 group FOOT
end
named TEST_MENU
  sub 0 0 group ROWS callback=1
  sub 0 0 group CURSOR callback=2
  sub 0 0 group MARKS callback=3
end
)";

// The vertex colours (A, B, G, R from the top byte down).
constexpr uint32_t kRed = 0xFF0000FFu, kYellow = 0xFF00FFFFu, kWhite = 0xFFFFFFFFu, kGreen = 0xFF00FF00u,
                   kBlue = 0xFFFF0000u;

class CommandMenuDrawTest : public Draw2DTest {
protected:
    void SetUp() override {
        Draw2DTest::SetUp();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kMenuSkin, "test", builder, error)) << error;
        ASSERT_NE(skintest::Bind(builder), nullptr);
        for (auto& kind : kinds) kind = {"TEST_MENU", UnitCommandItems().data(), 26, nullptr, nullptr};
    }
    void TearDown() override {
        skintest::Unbind();
        Draw2DTest::TearDown();
    }
    // One frame of a menu with input off (it draws only): the top y of each shape draw, by fill colour.
    std::map<uint32_t, std::vector<float>> Draw(int32_t row, uint64_t selectable, int32_t cursor) {
        KZT_CommandMenuMng menu;
        menu.kinds = kinds.data();
        menu.menuRow = row;
        menu.selectable = selectable;
        LayoutCommandMenu(&menu);
        menu.rowPitch = 0.1f;
        menu.cursor = cursor;
        menu.stateFlags = kTaskInputOff;
        recorder.Clear();
        menu.Update(0);
        std::map<uint32_t, std::vector<float>> tops;
        for (const auto& draw : recorder.draws) {
            if (draw.fragmentProgram != 0 || draw.vertices.empty()) continue;
            const Vertex2D& v = draw.vertices[0];
            tops[v.color].push_back(v.y);
        }
        return tops;
    }
    static std::vector<float> Rounded(std::vector<float> values) {
        for (float& value : values) value = std::round(value * 100.0f) / 100.0f;
        return values;
    }

    std::array<CommandMenuKind, 9> kinds{};
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(CommandMenuDrawTest, RowsAroundTheCursorRowTheCursorRowAndTheFootMark) {
    // Items 4, 21 and 23 shown; the cursor on the second row.
    auto tops = Draw(kUnitMenuRow, (1u << 4) | (1u << 21) | (1u << 23), 1);
    EXPECT_EQ(Rounded(tops[kRed]), (std::vector<float>{0.0f, 0.2f}));
    EXPECT_EQ(Rounded(tops[kYellow]), (std::vector<float>{0.1f}));
    EXPECT_EQ(Rounded(tops[kWhite]), (std::vector<float>{0.1f}));
    // The foot below the last row (rows callback) and at the top (marks callback).
    EXPECT_EQ(Rounded(tops[kBlue]), (std::vector<float>{0.3f, 0.0f}));
    EXPECT_TRUE(tops[kGreen].empty());
}

TEST_F(CommandMenuDrawTest, TheTargetMenuMarksTheMoveItemAndHasNoFoot) {
    // Items 0, 2 and 23; the move item (2) on the second row, the cursor on the first.
    auto tops = Draw(kTargetCommandMenuRow, (1u << 0) | (1u << kMoveItem) | (1u << 23), 0);
    EXPECT_EQ(Rounded(tops[kRed]), (std::vector<float>{0.1f, 0.2f}));
    // The marker at the move item's row: from the rows and from the marks callback; the extra mark's sub-part 3 is
    // the foot image of the cursor group here, which has none.
    EXPECT_EQ(Rounded(tops[kGreen]), (std::vector<float>{0.1f, 0.1f}));
    EXPECT_TRUE(tops[kBlue].empty());
}

}  // namespace
}  // namespace draw2dtest
