// The extra actions list and the extra orders list of the unit menu as the player sees them: drawn in a map frame
// over the demo skin with the demo's English texts, read back line by line through a fake glyph atlas. Each row shows
// its name and cost, and the guide bar shows the cursor row's guide alone.
#include "map/targets/ex_action_list.h"
#include "map/targets/extra_orders.h"
#include "map/windows/command_window_world.h"
#include "map/windows/drawn_window_world.h"
#include "rules/squads/squad_tension.h"
#include "support/demo_draw_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using mapwindowtest::Bit;

// The map windows' world (squads, the task system, scripted input) beside the drawing fixture.
class ListWorld : public mapwindowtest::DrawnWindowWorld<mapwindowtest::CommandWindowWorld> {
public:
    using CommandWindowWorld::Frame;
    using CommandWindowWorld::OpenSquadList;
};

class ExActionListDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        world_.Start();
        squad_ = world_.Squad();
    }
    void TearDown() override {
        world_.Stop();
        DemoSkinDrawTest::TearDown();
    }

    KZT_UIT_ListDialog* OpenExActions(int32_t points, int32_t id = kExActionListId) {
        ResetTagTension(squad_);
        AddTagTension(squad_, points);
        KZT_UIT_ListDialog* list = ListWorld::OpenSquadList(id, squad_);
        if (list == nullptr) return nullptr;
        for (int i = 0; i < 30; ++i) ListWorld::Frame();  // its slide in
        return list;
    }

    // The texts of one map frame, one string a line of glyphs (top to bottom; each line left to right).
    std::vector<std::string> FrameLines() {
        std::vector<std::string> out;
        for (const auto& [text, colour] : FrameLinesWithColours()) out.push_back(text);
        return out;
    }
    // Each line with the colour of its first glyph.
    std::vector<std::pair<std::string, uint32_t>> FrameLinesWithColours() {
        recorder.Clear();
        ListWorld::Frame();
        std::map<long, std::multimap<float, texttest::DrawnGlyph>> lines;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, testsupport::PrintableAsciiCodes())) {
            lines[std::lround(g.y * 200.0f)].emplace(g.x, g);
        }
        std::vector<std::pair<std::string, uint32_t>> out;
        for (const auto& [y, glyphs] : lines) {
            std::string line;
            for (const auto& [x, g] : glyphs) line += static_cast<char>(g.code);
            out.emplace_back(line, glyphs.begin()->second.color);
        }
        return out;
    }

    ListWorld world_;
    rask::mt::TagDun* squad_ = nullptr;
};

bool HasLine(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines) {
        if (l == line) return true;
    }
    return false;
}
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& l : lines) all += "[" + l + "]\n";
    return all;
}

TEST_F(ExActionListDrawTest, EachRowShowsItsActionsNameAndCost) {
    KZT_UIT_ListDialog* list = OpenExActions(4);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> lines = FrameLines();
    // Name, then cost, on one line (the fake atlas draws spaces as glyphs too).
    for (const char* row : {"Boost Dash2", "Direct Attack2", "Smash Hit3", "Multi Action3"}) {
        EXPECT_TRUE(HasLine(lines, row)) << row << "\n" << Joined(lines);
    }
    for (const std::string& line : lines) EXPECT_EQ(line.find('-'), std::string::npos) << Joined(lines);
}

TEST_F(ExActionListDrawTest, TheGuideBarShowsTheCursorRowsGuideAlone) {
    KZT_UIT_ListDialog* list = OpenExActions(10);
    ASSERT_NE(list, nullptr);
    struct Case {
        int row;
        const char* guide;
    };
    const Case cases[] = {{0, "Move faster for the rest of the phase."},
                          {2, "Every attack is a critical hit."},
                          {3, "Act again after destroying a squad."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        list->Cursor() = c.row;
        const std::vector<std::string> lines = FrameLines();
        ASSERT_FALSE(lines.empty());
        // The guide bar is the top line of the frame; nothing else is drawn on it.
        EXPECT_EQ(lines.front(), c.guide) << Joined(lines);
    }
}

TEST_F(ExActionListDrawTest, AUsedRowIsGreyedAndARowOutOfReachTintedRed) {
    // Two points, direct attack already on: boost dash is open, direct attack used (every colour channel at half),
    // the two actions of 3 out of reach (red kept, green and blue at half).
    SetTagExAction(squad_, 1);
    KZT_UIT_ListDialog* list = OpenExActions(2);
    ASSERT_NE(list, nullptr);
    std::map<std::string, uint32_t> colours;
    for (const auto& [text, colour] : FrameLinesWithColours()) colours[text] = colour;
    struct Case {
        const char* row;
        int red, green, blue;  // of the open row's 254
    };
    const Case cases[] = {{"Boost Dash2", 254, 254, 254},
                          {"Direct Attack2", 127, 127, 127},
                          {"Smash Hit3", 254, 127, 127},
                          {"Multi Action3", 254, 127, 127}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_EQ(colours.count(c.row), 1u);
        const uint32_t colour = colours[c.row];  // the recorder's order: alpha, blue, green, red
        EXPECT_NEAR(static_cast<int>(colour & 0xFFu), c.red, 1);
        EXPECT_NEAR(static_cast<int>((colour >> 8) & 0xFFu), c.green, 1);
        EXPECT_NEAR(static_cast<int>((colour >> 16) & 0xFFu), c.blue, 1);
    }
}

TEST_F(ExActionListDrawTest, TheSquadCardLeftOfTheListShowsThePilotAndTheSquadsLabel) {
    KZT_UIT_ListDialog* list = OpenExActions(4);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> lines = FrameLines();
    // The fixture's unit: no pilot name of its own, level 1, Will 100, SP 20 of 50; its squad is the first one placed,
    // number 0, so its label is "01".
    for (const char* line : {"No pilot01", "Lv1Will100", "SP20/50"}) {
        EXPECT_TRUE(HasLine(lines, line)) << line << "\n" << Joined(lines);
    }
}

// The extra orders list of the same menu: its rows run downwards from the first order, each with its cost, and its
// guide bar shows the cursor row's guide alone.
TEST_F(ExActionListDrawTest, TheOrdersListShowsEachOrderAndCostDownwardsAndOneGuide) {
    KZT_UIT_ListDialog* list = OpenExActions(5, kExtraOrderListId);
    ASSERT_NE(list, nullptr);
    const std::vector<std::string> lines = FrameLines();
    std::vector<std::string> rows;
    for (const std::string& line : lines) {
        for (const char* row : {"Salvage1", "Fight Up2", "Count Up3", "Action Up5"}) {
            if (line == row) rows.push_back(line);
        }
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"Salvage1", "Fight Up2", "Count Up3", "Action Up5"})) << Joined(lines);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "Takes an allied squad aboard the carrier.") << Joined(lines);
    list->Cursor() = 3;
    EXPECT_EQ(FrameLines().front(), "Lets an allied squad act once more.");
}

}  // namespace
