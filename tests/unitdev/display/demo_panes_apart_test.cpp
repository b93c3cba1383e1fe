// Panes of the unit screens drawn over the demo skin in English and read back as glyphs, as a player reads them:
// within each pane no two glyphs lie over each other, each label stands a letter's width apart from what is drawn
// beside it on its line, and no shape drawn after a text covers it. The weapon list's lower pane (the upgrade pips
// and terrain ranks after their labels), the pilot and training lists' lower panes (their stat headings side by side)
// and the upgrade screen's header (the Ok hint, the keyboard's "[Return]", beside its execute box).
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "draw2d/context2d.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "support/demo_draw_fixture.h"
#include "support/world_fixture.h"
#include "unitdev/lists/list_openers.h"
#include "unitdev/scenes/upgrade_panes.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/status/status_fixture.h"
#include "unitdev/weapons/weapon_list_panel.h"
#include "unitdev/weapons/weapon_list_panes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace demo_panes_apart_test {
namespace {

using vela::mt::Coordinator;

// A rectangle of the screen in normalised coordinates (y down, as the skin places it).
struct Area {
    float left, top, right, bottom;
    bool Holds(const texttest::DrawnGlyph& g) const {
        return g.x >= left && g.right <= right && g.y >= top && g.bottom <= bottom;
    }
};

class DemoPanesApartTest;

struct PaneCase {
    const char* name;
    void (*draw)(DemoPanesApartTest&);
    Area pane;
    std::vector<std::string> labels;
};

void PrintTo(const PaneCase& c, std::ostream* os) { *os << c.name; }

class DemoPanesApartTest : public testsupport::DemoSkinDrawTest, public testing::WithParamInterface<PaneCase> {
public:
    using DemoSkinDrawTest::recorder;

    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        if (HasFatalFailure()) return;
        SetCursorMemoryOption(0);
        for (KZT_UIT_SF_ListWindow* window : {GetRobotListWindow(), GetPilotListWindow()}) window->units = nullptr;
        world = std::make_unique<testsupport::World>();
        unit = world->RegisterRosterUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId, 0);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(units.Append(unit));
    }
    void TearDown() override {
        for (KZT_UIT_SF_ListWindow* window : {GetRobotListWindow(), GetPilotListWindow()}) {
            window->Close(0);
            window->units = nullptr;
        }
        ResetIntermissionListWindows();
        WeaponListPanel::Open(nullptr, kWeaponListView, 0, nullptr, -1, 0);
        ResetUpgradeScene();
        units.Clear();
        world.reset();
        DemoSkinDrawTest::TearDown();
    }

    // A list window's frames until its slide-in has come to rest, the last one recorded.
    void DrawList(int (*step)(int32_t*, bool, int32_t*)) {
        int32_t index = 0;
        int32_t kind = 0;
        for (int i = 0; i < 60; ++i) step(&index, true, &kind);
        recorder.Clear();
        step(&index, true, &kind);
    }

    std::unique_ptr<testsupport::World> world;
    CoordinatorListMng units;
    Coordinator* unit = nullptr;
};

void DrawWeaponList(DemoPanesApartTest& t) {
    statustest::GiveStatusWeapons(t.unit, 3);
    WeaponListPanel::Open(t.unit, kWeaponListView, 0, nullptr, -1, 0);
    t.recorder.Clear();
    DrawWeaponListLayouts(WeaponListPanel::Get(), false);
    draw2d::FlushDraws();
}
void DrawPilotList(DemoPanesApartTest& t) {
    OpenPilotList(&t.units, nullptr);
    t.DrawList(StepPilotList);
}
void DrawTrainingList(DemoPanesApartTest& t) {
    OpenTrainingPilotList(&t.units, nullptr, false);
    t.DrawList(StepTrainingPilotList);
}
// The upgrade screen's header as the scene set up for the unit draws it.
void DrawHeader(DemoPanesApartTest& t) {
    t.recorder.Clear();
    DrawParam param;
    InitDrawParam(param);
    GetSystemSkin()->DrawPartByName("KZFK_Jikko_Kaizo_A", &param, UpgradeHeaderPanes());
    draw2d::FlushDraws();
}
void DrawUpgradeHeader(DemoPanesApartTest& t) {
    SetupUpgradeScene(t.unit, nullptr, false);
    DrawHeader(t);
}
// The header of a unit of two forms: the form hint and arrows beside the Ok hint.
void DrawTwoFormHeader(DemoPanesApartTest& t) {
    SetupUpgradeScene(t.unit, nullptr, false);
    UpgradeSceneState& s = GetUpgradeSceneState();
    s.forms[1] = s.forms[0];
    s.formCount = 2;
    DrawHeader(t);
}

const PaneCase kCases[] = {
    {"weaponDetails", DrawWeaponList, {-1, 0.3f, 1, 1}, {"Ammo", "EN", "Will", "Upgrade", "Terrain"}},
    {"pilotPane", DrawPilotList, {-1, 0.55f, 1, 1}, {"Lv", "Melee", "Ranged", "Skill", "Defence", "Accuracy",
                                                      "Evasion"}},
    {"trainingPane", DrawTrainingList, {-1, 0.55f, 1, 1}, {"Lv", "SP", "Melee", "Ranged", "Skill", "Defence",
                                                            "Accuracy", "Evasion"}},
    {"upgradeHeader", DrawUpgradeHeader, {-1, -1, 1, -0.8f}, {"[Return]", "Vanguard"}},
    {"twoFormHeader", DrawTwoFormHeader, {-1, -1, 1, -0.8f}, {"[1]", "[Return]", "Vanguard"}},
};

std::string Name(const texttest::DrawnGlyph& g) {
    return "'" + std::string(1, static_cast<char>(g.code)) + "' at " + std::to_string(g.x) + "," + std::to_string(g.y);
}

TEST_P(DemoPanesApartTest, EachLabelStandsApartAndNothingCoversAText) {
    const PaneCase& c = GetParam();
    c.draw(*this);
    ASSERT_FALSE(HasFatalFailure());
    // The pane's glyphs, each once, spaces left out.
    std::vector<texttest::DrawnGlyph> glyphs;
    for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, testsupport::PrintableAsciiCodes())) {
        if (g.code != U' ' && c.pane.Holds(g)) glyphs.push_back(g);
    }
    glyphs = texttest::EachGlyphOnce(glyphs);
    ASSERT_GT(glyphs.size(), 10u) << "the pane drew no texts";
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            EXPECT_FALSE(texttest::BoxesOverlap(texttest::BoxOf(glyphs[i]), texttest::BoxOf(glyphs[j])))
                << Name(glyphs[i]) << " and " << Name(glyphs[j]);
        }
    }

    // Each label on a line of its own glyphs, a letter's width clear of its neighbours on that line.
    for (const std::string& label : c.labels) {
        SCOPED_TRACE(label);
        bool found = false;
        for (const texttest::DrawnGlyph& start : glyphs) {
            if (start.code != static_cast<char32_t>(label[0])) continue;
            std::vector<texttest::DrawnGlyph> line;
            for (const texttest::DrawnGlyph& g : glyphs) {
                if (std::fabs(g.y - start.y) < 0.005f) line.push_back(g);
            }
            std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
            const auto at = std::find_if(line.begin(), line.end(), [&](const auto& g) { return g.x == start.x; });
            const auto first = static_cast<std::size_t>(at - line.begin());
            if (first + label.size() > line.size()) continue;
            bool match = true;
            for (std::size_t k = 0; k < label.size() && match; ++k) {
                match = line[first + k].code == static_cast<char32_t>(label[k]);
            }
            if (!match) continue;
            found = true;
            const texttest::DrawnGlyph& last = line[first + label.size() - 1];
            const float letter = last.right - last.x;
            if (first > 0) {
                EXPECT_GT(start.x - line[first - 1].right, letter)
                    << Name(line[first - 1]) << " runs into " << Name(start);
            }
            if (first + label.size() < line.size()) {
                const texttest::DrawnGlyph& next = line[first + label.size()];
                EXPECT_GT(next.x - last.right, letter) << Name(last) << " runs into " << Name(next);
            }
            break;
        }
        EXPECT_TRUE(found) << "no " << label << " stands whole in the pane";
    }

    // No shape drawn after a glyph covers it, but for a tint of a quarter opacity or less (a cursor bar's may lie over
    // a row's text; a dimmed pane draws its shapes at half).
    int covered = 0;
    for (std::size_t d = 0; d < recorder.draws.size(); ++d) {
        const testsupport::RecordedDraw2D& draw = recorder.draws[d];
        if (draw.fragmentProgram == 17 || draw.vertices.empty() || (draw.vertices[0].color >> 24) <= 0x40u) continue;
        const texttest::ScreenBox box = texttest::BoxOf(draw);
        for (const texttest::DrawnGlyph& g : glyphs) {
            if (g.draw >= d || !texttest::BoxesOverlap(texttest::BoxOf(g), box)) continue;
            ++covered;
            ADD_FAILURE() << Name(g) << " under a shape drawn after it, " << box.left << "," << box.top << " to "
                          << box.right << "," << box.bottom;
        }
    }
    EXPECT_EQ(covered, 0);
}

INSTANTIATE_TEST_SUITE_P(Panes, DemoPanesApartTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<PaneCase>& info) { return info.param.name; });

}  // namespace
}  // namespace demo_panes_apart_test
