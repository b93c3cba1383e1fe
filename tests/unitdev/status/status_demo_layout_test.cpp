// The status screen and the weapon list over the demo skin, drawn on the recording context and read back through a
// fake glyph atlas: every window's layout calls the panes its table fills, the row cursor and the help bars move by
// their steps, the list's page numbers carry the page and the last page, the combination members show under the
// cursor of a combination weapon, and the two special-motion levels show on the robot and unit pages.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "base/memory.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/game_manager.h"
#include "data/records/master_rows.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "data/spirit_info_helper.h"
#include "dialogue/text/demo_skin.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "rules/providers/text_table.h"
#include "data/units/container_of_coordinator.h"
#include "data/onmap/map_grid.h"
#include "rules/robots/robot_ability_bits.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/event_services.h"
#include "map/providers/event_stage_record.h"
#include "data/unit_motion_state.h"
#include "support/recording_context_2d.h"
#include "support/world_fixture.h"
#include "unitdev/status/status_fixture.h"
#include "unitdev/status/status_pages.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/weapons/weapon_list_panel.h"
#include "unitdev/weapons/weapon_list_panes.h"

namespace statusdemotest {
namespace {

using vela::mt::Coordinator;

const std::u32string kCodes = U"0123456789-~abcdefghijklmnopqrstuvwxyz";

// The demo skin's fills as the recorder sees them (the colour's bytes reversed, alpha left out).
constexpr uint32_t kComboFrameFill = 0x102030u;  // WL_COMBO_FRAME, 302010C0
constexpr uint32_t kTabFill = 0x402818u;         // ST_TAB_OFF, 182840E0
// The left edge of the row cursor (WL_CURSOR), a shape of its own.
constexpr float kRowCursorLeft = -0.97f;
// A design pixel of the 1920 x 1080 skin in normalised height.
constexpr float kDesignPixelY = 2.0f / 1080.0f;

class StatusDemoLayoutTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        // The 2D layer reads its shaders from the data folder in use, the world's.
        contentkit::ArchiveWriter pack;
        contentkit::AddShader2dEntries(pack);
        std::string written;
        ASSERT_TRUE(pack.WriteFile(std::filesystem::path(world.DataPath()) / "data/shaders/shaders.cpk", written))
            << written;
        Draw2DTest::SetUp();
        std::string error;
        ASSERT_TRUE(messagetexttest::UseDemoSkinOverFakeAtlas(kCodes, error)) << error;
        skin = GetSystemSkin();
        ASSERT_NE(skin, nullptr);
        GetSoundManager().Shutdown();
        ResetStatusScreen();
        ResetEventStageRecord();
    }
    void TearDown() override {
        ResetStatusScreen();
        KZT_SpiritInfoHelper::DestroyInstance();  // it lives in the world's registered allocations
        GetStatusWindows().HideAll();
        WeaponListPanel::Open(nullptr, kWeaponListView, 0, nullptr, -1, 0);
        list.Clear();
        ResetEventStageRecord();
        statustest::ClearStatusInput();
        TextTable::Clear();
        skintest::Unbind();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        GetSoundManager().Shutdown();
        Draw2DTest::TearDown();
    }

    // One frame of the screen with the action pressed, recorded from the start.
    void Frame(int action = -1) {
        statustest::ClearStatusInput();
        if (action >= 0) {
            GetInputManager().enabled = 1;
            GetInputManager().triggered = GetInputManager().repeated = uint64_t{1} << action;
        }
        if (recorder) recorder->Clear();
        StepStatusScreen();
        statustest::ClearStatusInput();
    }

    // The callback numbers of the layout's sub-parts (group and program sub-parts), ascending.
    std::vector<int> Callbacks(const char* key) const {
        std::vector<int> callbacks;
        SkinRecord part = skin->FindByName(2, key);
        for (const int kind : {skinfmt::kTablePartGroup, skinfmt::kTableProgramPart}) {
            for (int m = 0; SkinRecord sub = skin->FindSubPart(part, kind, m); ++m) {
                if (sub[15] != 0) callbacks.push_back(sub[15]);
            }
        }
        std::sort(callbacks.begin(), callbacks.end());
        return callbacks;
    }
    // The top edge of the first filled shape drawn in the colour (alpha left out); NaN when none was drawn.
    float TopOf(uint32_t fill) const {
        for (const testsupport::RecordedDraw2D& draw : recorder->draws) {
            if (draw.fragmentProgram == 17 || draw.vertices.empty()) continue;
            if ((draw.vertices[0].color & 0xFFFFFFu) != fill) continue;
            float top = draw.vertices[0].y;
            for (const Vertex2D& v : draw.vertices) top = std::min(top, v.y);
            return top;
        }
        return std::nanf("");
    }
    // The top edge of the first filled shape whose left edge lies at x (normalised, within half a hundredth) and whose top
    // edge lies above `above`.
    float TopOfShapeAt(float left, float above = 1.0f) const {
        for (const testsupport::RecordedDraw2D& draw : recorder->draws) {
            if (draw.fragmentProgram == 17 || draw.vertices.empty()) continue;
            float minX = draw.vertices[0].x, top = draw.vertices[0].y;
            for (const Vertex2D& v : draw.vertices) {
                minX = std::min(minX, v.x);
                top = std::min(top, v.y);
            }
            if (std::fabs(minX - left) < 0.005f && top < above) return top;
        }
        return std::nanf("");
    }
    // The glyphs drawn right of x and between the two heights (normalised), in their own pass's colour.
    std::u32string TextIn(float left, float top, float bottom) const {
        std::vector<texttest::DrawnGlyph> glyphs;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(*recorder, kCodes)) {
            if (g.x >= left && g.y >= top && g.y <= bottom) glyphs.push_back(g);
        }
        return glyphs.empty() ? U"" : texttest::DrawnText(glyphs, glyphs.back().color);
    }
    KZT_Skin* skin = nullptr;
    testsupport::World world;
    CoordinatorListMng list;
    // Dropped by the allocation case: it keeps what it records on the heap.
    std::optional<testsupport::RecordingGraphicsContext2D> recorder{std::in_place};
};

TEST_F(StatusDemoLayoutTest, EveryWindowsLayoutCallsThePanesItsTableFills) {
    struct Layout {
        const char* key;
        std::vector<int> callbacks;
    };
    const Layout layouts[] = {
        {"KZFK_Nouryoku_Unit_A", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14}},
        {"KZFK_Nouryoku_Unit_B", {1}},
        {"KZFK_Nouryoku_Pilot", {1}},
        {"KZFK_Nouryoku_Pilot_A", {1, 3}},
        {"KZFK_Nouryoku_Pilot_B", {1}},
        {"KZFK_Nouryoku_Robot", {1}},
        {"KZFK_Nouryoku_Robot_A", {1, 2, 3}},
        {"KZFK_Nouryoku_Robot_B", {1, 2}},
        {"KZFK_Nouryoku_Weapon", {1, 2, 3, 4, 5}},
        {"KZFK_Nouryoku_Weapon_A", {1}},
        {"KZFK_Nouryoku_Weapon_B", {1}},
        {"KZFK_DL_Viewer_MapWeapon", {1}},
        {"KZFK_Midashi_Weapon_Nouryoku", {1, 2, 3, 5, 7}},  // the four tabs and the list's heading
        {"KZFK_Midashi_Weapon_Select", {1, 2}},
        {"KZFK_Midashi_Weapon_Bonus", {1, 2}},
        {"KZFK_Help_Data_Unit", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"KZFK_Help_Data_Unit_Back", {1, 2, 3, 4, 5, 6, 7}},
        {"KZFK_Help_Data_Pilot", {1, 2, 3, 4, 5}},
        {"KZFK_Help_Data_Pilot_Back", {1, 2, 3, 4, 5, 6, 7}},
        {"KZFK_Help_Data_Robot", {1, 2, 3, 4, 5, 6, 7, 8}},
        {"KZFK_Help_Data_Weapon", {1, 2, 3, 4, 5}},
        {"KZFK_DL_Hanyo_Caution_WeaponNot", {1}},
    };
    for (const Layout& layout : layouts) EXPECT_EQ(Callbacks(layout.key), layout.callbacks) << layout.key;
    for (int32_t n = 0; n < kStatusWindowCount; ++n) {
        EXPECT_NE(skin->FindByName(2, GetStatusWindow(n).layoutKey), nullptr) << n;
    }
    EXPECT_NE(skin->FindByName(2, "KZIK_Mugen_Shatei"), nullptr);
}

// The tab bar of each page: the other pages' tabs lie where a click selects them (their starts, left and right of the
// current page), the current page's tab between them.
TEST_F(StatusDemoLayoutTest, TheTabsLieWhereTheClicksSelectThem) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    const float leftStarts[] = {-0.96f, -0.82f, -0.687f};
    const float rightStarts[] = {0.0f, -0.59f, -0.46f, -0.325f};
    for (int32_t mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(OpenStatusForUnit(mode, nullptr, unit, 0), 0);
        Frame();
        std::vector<float> tabs;
        for (const testsupport::RecordedDraw2D& draw : recorder->draws) {
            if (draw.fragmentProgram == 17 || draw.vertices.size() != 4) continue;
            if ((draw.vertices[0].color & 0xFFFFFFu) != kTabFill) continue;
            float left = draw.vertices[0].x;
            for (const Vertex2D& v : draw.vertices) left = std::min(left, v.x);
            tabs.push_back(left);
        }
        std::vector<float> expected;
        for (int32_t i = 0; i < 4; ++i) {
            if (i != mode) expected.push_back(i < mode ? leftStarts[i] : rightStarts[i]);
        }
        ASSERT_EQ(tabs.size(), expected.size());
        for (std::size_t i = 0; i < tabs.size(); ++i) EXPECT_NEAR(tabs[i], expected[i], 1e-3f) << i;
    }
}

TEST_F(StatusDemoLayoutTest, TheRowCursorMovesByItsStepAndTheHelpBarsByTheirDesignPixels) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    statustest::GiveStatusWeapons(unit, 8);
    ASSERT_EQ(OpenStatusForUnit(3, nullptr, unit, 0), 0);
    Frame();
    const float row0 = TopOfShapeAt(kRowCursorLeft);
    ASSERT_FALSE(std::isnan(row0)) << "the row cursor is drawn";
    Frame(kActionDown);
    Frame(kActionDown);
    ASSERT_EQ(GetStatusScreenState().row, 2);
    Frame();  // a frame draws before its handler reads the input
    EXPECT_NEAR(TopOfShapeAt(kRowCursorLeft) - row0, 2 * 0.105f, 1e-3f);

    // The unit help's spirit column: one bar per column, moved 64 design pixels a row; the skill column's bar is
    // drawn only while it is current.
    ResetStatusScreen();
    ASSERT_EQ(OpenStatusForUnit(0, nullptr, unit, 0), 0);
    Frame(kActionHelp);
    Frame(kActionRight);
    Frame();
    const float spiritRow0 = TopOfShapeAt(-0.35f);
    ASSERT_FALSE(std::isnan(spiritRow0)) << "the spirit column's bar";
    EXPECT_TRUE(std::isnan(TopOfShapeAt(-0.9f, 0.0f))) << "no bar on the skill column";
    for (int i = 0; i < 3; ++i) Frame(kActionDown);
    ASSERT_EQ(GetStatusScreenState().helpCursor.Row(), 3);
    Frame();
    EXPECT_NEAR(TopOfShapeAt(-0.35f) - spiritRow0, 3 * 64 * kDesignPixelY, 1e-3f);
}

TEST_F(StatusDemoLayoutTest, TheListsPageNumbersAreThePageAndTheLastPageCountedFromOne) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    statustest::GiveStatusWeapons(unit, 13);
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    ASSERT_EQ(WeaponListPanel::Get().lastPage, 2);
    if (recorder) recorder->Clear();
    DrawWeaponListLayouts(WeaponListPanel::Get(), false);
    // The page indicator's numbers right of the arrows, level with them.
    EXPECT_EQ(TextIn(0.1f, 0.12f, 0.22f), U"13");
}

TEST_F(StatusDemoLayoutTest, TheCombinationMembersShowUnderTheCursorOfACombinationWeapon) {
    ResetMapCellGrid(10, 10);
    Coordinator* a = world.MakeUnit(contentkit::kDemoComboRobotA, contentkit::kDemoFixedPilotId);
    Coordinator* b = world.MakeUnit(contentkit::kDemoComboRobotB, contentkit::kDemoFirstPilotId);
    ASSERT_TRUE(a != nullptr && b != nullptr);
    vela::mt::ContainerOfCoordinator* container = GameManager::Instance().GetDirector()->GetContainer();
    ASSERT_TRUE(container->PlaceInList1(a));
    ASSERT_TRUE(container->PlaceInList1(b));
    ASSERT_EQ(OpenStatusForUnit(3, nullptr, a, 0), 0);
    StatusScreenState& s = GetStatusScreenState();
    int32_t comboRow = -1;
    for (int32_t i = 0; i < s.rowsOnPage; ++i) {
        if (s.WeaponRowAt(i)->combination != 0) comboRow = i;
    }
    ASSERT_GE(comboRow, 0) << "the combination weapon is on the first page";
    for (int32_t step = 0; step <= s.rowsOnPage; ++step) {
        if (step > 0) Frame(kActionDown);
        Frame();
        const bool onCombo = s.row == comboRow;
        EXPECT_EQ(!std::isnan(TopOf(kComboFrameFill)), onCombo) << "row " << s.row;
        if (onCombo) {
            EXPECT_EQ(s.combination.count, 2);
        }
    }
}

TEST_F(StatusDemoLayoutTest, SteadyFramesOfEveryPageAndOfTheListOverTheDemoSkinAllocateNothing) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    statustest::GiveStatusWeapons(unit, 8);
    recorder.reset();
    for (int32_t mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(OpenStatusForUnit(mode, nullptr, unit, 0), 0);
        Frame();
        Frame(kActionSpecial2);
        Frame();
        const uint64_t before = CountHeapAllocations();
        for (int frame = 0; frame < 3; ++frame) Frame();
        EXPECT_EQ(CountHeapAllocations(), before);
    }
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    DrawWeaponListLayouts(WeaponListPanel::Get(), false);
    const uint64_t before = CountHeapAllocations();
    for (int frame = 0; frame < 3; ++frame) DrawWeaponListLayouts(WeaponListPanel::Get(), false);
    EXPECT_EQ(CountHeapAllocations(), before) << "the list's layouts";
}

// The pilot panel's spirit lines from the pilot display record: three spirits, then an empty slot before a fourth;
// each line has the rule behind it, one spirit pitch (1.6 x the 40 design pixels of the rule's text) apart, its name
// and its cost, and a spirit the pilot cannot pay for is drawn at half alpha.
TEST_F(StatusDemoLayoutTest, TheSpiritLinesStopAtTheFirstEmptySlotEachWithItsRuleBehindIt) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(OpenStatusForUnit(1, nullptr, unit, 0), 0);
    std::array<SlotTextRecord, 6>& spirits = GetStatusScreenState().pilotRecord.spirits;
    const char* const names[] = {"soul", "mend", "patch", "", "dread", ""};
    const int32_t costs[] = {12, 20, 15, 0, 10, 0};
    for (std::size_t i = 0; i < spirits.size(); ++i) {
        spirits[i].Clear();
        spirits[i].title = names[i];
        spirits[i].value = costs[i];
        spirits[i].empty = names[i][0] == '\0' ? 1 : 0;
    }
    spirits[1].condition = 1;  // SP below the cost
    Frame();
    std::vector<float> rules;
    for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(*recorder, kCodes)) {
        if (g.code != U'-' || g.x < -0.33f || g.x > 0.0f || g.y < 0.0f) continue;
        if (std::none_of(rules.begin(), rules.end(), [&](float y) { return std::fabs(y - g.y) < 0.01f; })) {
            rules.push_back(g.y);
        }
    }
    ASSERT_EQ(rules.size(), 3u);
    for (std::size_t i = 1; i < rules.size(); ++i) EXPECT_NEAR(rules[i] - rules[i - 1], 1.6f * 40 * kDesignPixelY, 1e-3f);
    std::u32string lines;
    uint32_t plain = 0, dim = 0;
    for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(*recorder, kCodes)) {
        if (g.x < -0.3f || g.y < 0.0f || g.code == U'-') continue;
        lines += g.code;
        if (std::fabs(g.y - rules[0]) < 0.01f) plain = g.color;
        if (std::fabs(g.y - rules[1]) < 0.01f) dim = g.color;
    }
    EXPECT_EQ(lines, U"soul12mend20patch15") << "nothing after the empty slot";
    EXPECT_NEAR(static_cast<double>(dim >> 24), static_cast<double>(plain >> 24) / 2, 2.0) << "half alpha";
}

// A unit in play whose robot carries motion 4's robot number and its feature (definition flag 25, ability bit 39),
// motion 4 triggered: the second level (its five turns) on the robot panel and the unit sheet; nothing for the first
// level (motion 3 is not ready).
TEST_F(StatusDemoLayoutTest, TheSecondSpecialMotionLevelShowsWhileItsFeatureIsSet) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    RobotDefinition* definition = unit->robot->definition;
    struct Restore {
        RobotDefinition* definition;
        RobotDefinition saved;
        ~Restore() { *definition = saved; }
    } restore{definition, *definition};
    definition->robotNumber = 4;
    definition->flags |= uint64_t{1} << 25;
    RecomputeRobotAbilityBits(unit->robot, false);
    unit->pilot->data->will = 130;
    GetMainUnitList().Append(unit);
    world.PutInSquad(unit, 1, 1);
    ASSERT_TRUE(ActivateMotion(4, 0));
    ASSERT_EQ(GetSecondMotionLevel(), 5);

    ASSERT_EQ(OpenStatusForUnit(2, nullptr, unit, 0), 0);
    Frame();
    EXPECT_EQ(TextIn(0.78f, 0.45f, 0.6f), U"5") << "window 6 pane 3 alone";
    ASSERT_EQ(OpenStatusForUnit(0, nullptr, unit, 0), 0);
    Frame();
    EXPECT_EQ(TextIn(0.78f, -0.55f, -0.4f), U"5") << "window 0 pane 12 alone";

    definition->flags &= ~(uint64_t{1} << 25);
    RecomputeRobotAbilityBits(unit->robot, false);
    ASSERT_EQ(OpenStatusForUnit(0, nullptr, unit, 0), 0);
    Frame();
    EXPECT_EQ(TextIn(0.78f, -0.55f, -0.4f), U"") << "without the feature";
}

// The unit sheet as a player reads it: no two texts drawn over each other, none under the HP and EN gauges' box,
// and a space between each label and the number that follows it on its line.
TEST_F(StatusDemoLayoutTest, TheUnitSheetsTextsLieApartAndClearOfTheGauges) {
    // The English labels, capitals and all, as narrow as Latin letters (half a cell).
    const std::u32string codes = kCodes + U"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    texttest::LoadFakeAtlas(codes, 2, texttest::kFakeCell / 2);
    struct Column {
        KZT_Skin* skin;
        int32_t saved;
        ~Column() { skin->textColumn = saved; }
    } column{skin, skin->textColumn};
    skin->textColumn = 1;
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_NE(unit, nullptr);
    unit->pilot->data->will = 130;  // three digits, as on the map
    ASSERT_EQ(OpenStatusForUnit(0, nullptr, unit, 0), 0);
    Frame();
    const std::vector<texttest::DrawnGlyph> glyphs = texttest::EachGlyphOnce(texttest::DrawnGlyphs(*recorder, codes));
    ASSERT_GT(glyphs.size(), 40u);
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            const texttest::DrawnGlyph &a = glyphs[i], &b = glyphs[j];
            EXPECT_FALSE(texttest::BoxesOverlap(texttest::BoxOf(a), texttest::BoxOf(b)))
                << std::string(1, static_cast<char>(a.code)) << " at " << a.x << "," << a.y << " and "
                << std::string(1, static_cast<char>(b.code)) << " at " << b.x << "," << b.y;
        }
    }
    // The gauges' box: GAUGE_BACK's fill (10182CE0), a shape far narrower than the page's own panel.
    int boxes = 0;
    for (const testsupport::RecordedDraw2D& draw : recorder->draws) {
        if (draw.fragmentProgram == 17 || draw.vertices.empty() || (draw.vertices[0].color & 0xFFFFFFu) != 0x2C1810u) {
            continue;
        }
        const texttest::ScreenBox box = texttest::BoxOf(draw);
        if (box.right - box.left > 0.6f) continue;
        ++boxes;
        for (const texttest::DrawnGlyph& g : glyphs) {
            EXPECT_FALSE(texttest::BoxesOverlap(texttest::BoxOf(g), box))
                << std::string(1, static_cast<char>(g.code)) << " at " << g.x << "," << g.y << " under the gauges";
        }
    }
    EXPECT_GT(boxes, 0) << "the gauges are drawn";
    // On each line, a label's last letter and the number after it are further apart than two letters of a word.
    const auto isDigit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    int labelled = 0;
    for (const texttest::DrawnGlyph& letter : glyphs) {
        if (isDigit(letter.code) || letter.code == U'-') continue;
        const texttest::DrawnGlyph* next = nullptr;
        for (const texttest::DrawnGlyph& g : glyphs) {
            if (std::fabs(g.y - letter.y) > 0.005f || g.x <= letter.x) continue;
            if (next == nullptr || g.x < next->x) next = &g;
        }
        if (next == nullptr || !isDigit(next->code)) continue;
        ++labelled;
        const float letterWidth = letter.right - letter.x;
        EXPECT_GT(next->x - letter.right, letterWidth)
            << std::string(1, static_cast<char>(letter.code)) << " at " << letter.x << "," << letter.y;
    }
    EXPECT_GE(labelled, 10) << "level, Will, SP, six pilot stats, three robot stats and the experience";
}

}  // namespace
}  // namespace statusdemotest
