// The weapon rows on the recording context, read back through a fake glyph atlas: hit and critical capped at 99, the
// minimum range only from a maximum range of 2, the unlimited-range image instead of a number, an unusable row dimmed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "base/memory.h"
#include "contentkit/skin_source.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "rules/providers/text_table.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "unitdev/help/help_panel.h"
#include "unitdev/help/help_shared.h"
#include "unitdev/weapons/weapon_list_panes.h"
#include "unitdev/weapons/weapon_list_units.h"

namespace weaponlisttest {
namespace {

const std::u32string kRowCodes = U"0123456789-~abcdefghijklmnopqrstuvwxyz";
constexpr uint32_t kUnlimitedFill = 0xFF00FF00u;

// The row layout: text 0 the name, numbers 0..6 (power, minimum range, maximum range, hit, critical, ammo, EN
// cost), text 1 the range bar "~", text 2 the always-drawn "-"; the unlimited-range image a quad of its own colour.
constexpr const char* kRowSkin = R"(
design 1920 1080
color 0 FFFFFFFF
color 1 E04040FF
color 2 40C0FFFF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 outline=0 spacing=0,40 "" "" "" ""
text BAR 0 0 font=0 outline=0 spacing=0,40 "~" "~" "~" "~"
text DASH 0 0 font=0 outline=0 spacing=0,40 "-" "-" "-" "-"
number NUM 0 0 font=0 digits=4
group ROW
  sub 0 0 text LINE
  sub 0.1 0 number NUM
  sub 0.2 0 number NUM
  sub 0.3 0 number NUM
  sub 0.4 0 number NUM
  sub 0.5 0 number NUM
  sub 0.6 0 number NUM
  sub 0.7 0 number NUM
  sub 0.8 0 text BAR
  sub 0.9 0 text DASH
end
named KZFK_Nouryoku_Weapon
  sub 0 0 group ROW callback=1
end
group UNLIMITED
  quad 0 0 0.01 0.01 fill=00FF00FF
end
named KZIK_Mugen_Shatei
  sub 0 0 group UNLIMITED
end
group REASONS
  sub 0 -0.4 text LINE
  sub 0 -0.3 text LINE
  sub 0 -0.2 text LINE
  sub 0 -0.1 text LINE
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0 0.2 text LINE
  sub 0 0.3 text LINE
  sub 0 0.4 text LINE
end
named KZFK_DL_Hanyo_Caution_WeaponNot
  sub 0 0 group REASONS callback=1
end
)";

// The skin and the glyph atlas bound around each case.
// Detail page A's layout, added to the rows' skin by the case that draws it.
constexpr const char* kDetailASkin = R"(
group MARK
  quad 0.5 0.5 0.51 0.51 fill=0000FFFF
end
group DETAIL_A
  sub 0 0 group MARK
  sub 0 0 group MARK
  sub 0 -0.4 text LINE
  sub 0 -0.3 text LINE
  sub 0 -0.2 text LINE
  sub 0 -0.1 text LINE
  sub 0 0 text LINE
  sub 0 0.1 text LINE
  sub 0.1 0 number NUM
  sub 0.2 0 number NUM
  sub 0.3 0 number NUM
  sub 0.4 0 number NUM
  sub 0.5 0 number NUM
  sub 0.6 0 number NUM
end
named KZFK_Nouryoku_Weapon_A
  sub 0 0 group DETAIL_A callback=1
end
)";

// The help panel's weapon layout: the rows behind callback 1, the description behind callback 2.
constexpr const char* kHelpSkin = R"(
group HELP_ROWS
  sub 0 -0.4 text LINE
  sub 0.3 -0.4 text LINE
end
group HELP_TEXT
  sub 0 0.3 text LINE
end
named KZFK_Help_Data_Weapon
  sub 0 0 group HELP_ROWS callback=1
  sub 0 0 group HELP_TEXT callback=2
end
)";

class WeaponRowsSkin : public draw2dtest::Draw2DTest, public WeaponUnits {
protected:
    FollowUpRecord record{};

    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kRowCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        BindSkin(kRowSkin);
    }
    static void BindSkin(const std::string& source) {
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(source, "test", builder, error)) << error;
        ASSERT_NE(skintest::Bind(builder), nullptr);
    }
    void TearDown() override {
        WeaponListPanel::SetBattleWeaponRecord(nullptr);
        WeaponListPanel::Open(nullptr, kWeaponListView, 0, nullptr, -1, 0);
        skintest::Unbind();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
};

class WeaponRowsPaneTest : public WeaponRowsSkin {
protected:
    // The rows drawn: the glyphs, and whether the unlimited-range image was drawn.
    std::vector<texttest::DrawnGlyph> DrawRows(bool* unlimited = nullptr) {
        recorder.Clear();
        DrawWeaponListLayouts(WeaponListPanel::Get(), false);
        if (unlimited != nullptr) {
            *unlimited = false;
            for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
                for (const Vertex2D& v : draw.vertices) *unlimited = *unlimited || v.color == kUnlimitedFill;
            }
        }
        return texttest::DrawnGlyphs(recorder, kRowCodes);
    }
    // The text of the glyphs in the colour of the last one, a text's own pass (the outline passes come first).
    static std::u32string Text(const std::vector<texttest::DrawnGlyph>& glyphs) {
        return glyphs.empty() ? U"" : texttest::DrawnText(glyphs, glyphs.back().color);
    }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(WeaponRowsPaneTest, HitAndCriticalAreCappedAndTheRangeShowsByItsMaximum) {
    vela::mt::Coordinator* unit = MakeUnit();
    WeaponRecord* weapon = Weapon(unit, 0, 1000, 1);
    weapon->baseHit = 120;
    weapon->baseCritical = 100;
    weapon->baseAmmo = 3;
    weapon->baseEnCost = 15;
    *unit->robot->weapons->gauges[0] = 2 * 36;
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    bool unlimited = true;
    // Power, hit, critical, maximum range (no minimum range and no bar for a maximum of 1), "-", ammo, EN cost.
    EXPECT_EQ(Text(DrawRows(&unlimited)), U"10009999" U"1" U"-" U"2" U"15");
    EXPECT_FALSE(unlimited);

    // A maximum range of 2 shows the minimum range and the bar; 48 or more the image instead of the number.
    weapon->maxRange = 3;
    EXPECT_EQ(Text(DrawRows()), U"10009999" U"1~3" U"-" U"2" U"15");
    weapon->maxRange = 48;
    const std::u32string text = Text(DrawRows(&unlimited));
    EXPECT_TRUE(unlimited);
    EXPECT_EQ(text.find(U"48"), std::u32string::npos) << "no number for an unlimited range";
}

TEST_F(WeaponRowsPaneTest, AnUnusableRowIsDrawnAtHalfAlpha) {
    vela::mt::Coordinator* unit = MakeUnit();
    Weapon(unit, 0, 1000);
    Weapon(unit, 1, 2000);
    record = FollowUpRecord{};
    std::fill(std::begin(record.states), std::end(record.states), -1);
    record.states[0] = 1;
    record.states[1] = 0;
    WeaponListPanel::SetBattleWeaponRecord(&record);
    WeaponListPanel::Open(unit, kWeaponListSupportOther, 0, nullptr, -1, 0);
    const std::vector<texttest::DrawnGlyph> glyphs = DrawRows();
    ASSERT_GE(glyphs.size(), 8u);
    // Row 0 (power 1000, usable) first, row 1 (power 2000, not usable) after it.
    const uint32_t usableAlpha = glyphs.front().color >> 24;
    const uint32_t unusableAlpha = glyphs.back().color >> 24;
    EXPECT_NEAR(static_cast<double>(unusableAlpha), usableAlpha / 2.0, 1.5)
        << std::hex << glyphs.front().color << " " << glyphs.back().color;
}

// The caution window: the title, then the eight reason lines, the highlighted ones in the alert colour at full
// alpha, the others at a quarter.
TEST_F(WeaponRowsPaneTest, TheCautionHighlightsTheReasonsOfTheWeaponUnderTheCursor) {
    const std::vector<contentkit::TextBlockEntry> texts = {
        {"WeaponReasonTitle", {"t"}, {}},     {"WeaponReason_Ammo", {"a"}, {}},
        {"WeaponReason_En", {"b"}, {}},       {"WeaponReason_Will", {"c"}, {}},
        {"WeaponReason_Skill", {"d"}, {}},    {"WeaponReason_LandType", {"e"}, {}},
        {"WeaponReason_Range", {"f"}, {}},    {"WeaponReason_Move", {"g"}, {}},
        {"WeaponReason_SuportAtk", {"h"}, {}}, {"WeaponReason_None", {"k"}, {}},
    };
    testsupport::SetSceneTexts(texts);
    vela::mt::Coordinator* unit = MakeUnit();
    Weapon(unit, 0, 1000);
    std::fill(std::begin(record.states), std::end(record.states), -1);
    record.states[0] = 0;
    record.reasons[0] = 0x0001 | 0x0100;
    WeaponListPanel::SetBattleWeaponRecord(&record);
    WeaponListPanel::Open(unit, kWeaponListSupportOther, 0, nullptr, -1, 0);
    WeaponListPanel::Get().cautionShown = 1;
    const std::vector<texttest::DrawnGlyph> glyphs = DrawRows();
    TextTable::Clear();

    // The highest alpha of a letter's glyphs, and the colour of the glyph that has it.
    auto strongest = [&](char32_t code) {
        texttest::DrawnGlyph best;
        for (const texttest::DrawnGlyph& g : glyphs) {
            if (g.code == code && (g.color >> 24) >= (best.color >> 24)) best = g;
        }
        return best;
    };
    const texttest::DrawnGlyph title = strongest(U't');
    ASSERT_EQ(title.code, U't');
    for (char32_t highlighted : {U'a', U'h'}) {
        const texttest::DrawnGlyph g = strongest(highlighted);
        EXPECT_EQ(g.code, highlighted);
        EXPECT_EQ(g.color >> 24, title.color >> 24) << static_cast<char>(highlighted);
        EXPECT_NE(g.color & 0xFFFFFFu, title.color & 0xFFFFFFu) << static_cast<char>(highlighted);
    }
    for (char32_t dim : {U'b', U'c', U'd', U'e', U'f', U'k'}) {
        EXPECT_EQ(strongest(dim).code, dim);
        EXPECT_NEAR(static_cast<double>(strongest(dim).color >> 24), (title.color >> 24) / 4.0, 2.0)
            << static_cast<char>(dim);
    }
    EXPECT_EQ(strongest(U'g').code, 0u) << "line 7 shows the support-attack reason instead";
}

// Detail page A in a selection mode: what falls short is drawn in the alert colour (palette 1, red over green).
TEST_F(WeaponRowsPaneTest, DetailPageAShowsShortfallsInTheAlertStyle) {
    const std::vector<contentkit::TextBlockEntry> texts = {
        {"Com_Bar9", {"n"}, {}}, {"Com_Blank", {"z"}, {}}, {"Com_Slash", {"s"}, {}}, {"Com_Parentheses", {"p"}, {}},
    };
    testsupport::SetSceneTexts(texts);
    BindSkin(std::string(kRowSkin) + kDetailASkin);
    vela::mt::Coordinator* unit = MakeUnit();  // EN 200, Will 110
    WeaponRecord* weapon = Weapon(unit, 0, 1000);
    weapon->baseAmmo = 5;
    weapon->baseEnCost = 50;
    weapon->requiredWill = 120;
    unit->robot->data->en = 30;
    std::fill(std::begin(record.states), std::end(record.states), -1);
    record.states[0] = 0;
    WeaponListPanel::SetBattleWeaponRecord(&record);
    auto split = [](const std::vector<texttest::DrawnGlyph>& glyphs, std::u32string& plain, std::u32string& alert) {
        plain.clear();
        alert.clear();
        for (const texttest::DrawnGlyph& g : glyphs) {
            const uint32_t r = g.color & 0xFF, green = (g.color >> 8) & 0xFF;
            if ((g.color >> 24) < 0x80) continue;  // outline passes
            if (r > 0xC0 && green < 0x60) {
                alert += g.code;
            } else if (r > 0xC0 && green > 0xC0) {
                plain += g.code;
            }
        }
    };
    std::u32string plain, alert;
    WeaponListPanel::Open(unit, kWeaponListSupportOther, 0, nullptr, -1, 0);
    split(DrawRows(), plain, alert);
    // Ammo 0 of 5, EN cost 50 over EN 30 and Will 120 over 110 fall short; the rows' own numbers come first.
    EXPECT_EQ(alert, U"050120");
    EXPECT_TRUE(plain.ends_with(U"nnnzs" U"30" U"110" U"pp")) << std::string(plain.begin(), plain.end());

    // Enough of everything, or a view mode: nothing in the alert style, ammo shown over its maximum.
    *unit->robot->weapons->gauges[0] = 2 * 36;
    unit->robot->data->en = 200;
    unit->pilot->data->will = 130;
    WeaponListPanel::Open(unit, kWeaponListSupportOther, 0, nullptr, -1, 0);
    split(DrawRows(), plain, alert);
    EXPECT_EQ(alert, U"");
    EXPECT_TRUE(plain.ends_with(U"nnnzs" U"25" U"50200" U"120130" U"pp")) << std::string(plain.begin(), plain.end());
    *unit->robot->weapons->gauges[0] = 0;
    unit->robot->data->en = 30;
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    split(DrawRows(), plain, alert);
    EXPECT_EQ(alert, U"");
    TextTable::Clear();
}

// The help panel's data page: its row tables from the list's marks, the description of the row under its cursor.
TEST_F(WeaponRowsPaneTest, TheHelpDataPageDescribesTheRowUnderItsCursor) {
    const std::vector<contentkit::TextBlockEntry> texts = {
        {"WeaponEffect_SPDown", {"q"}, {}}, {"WepSpHelp_SPDown", {"r"}, {}}, {"Com_Blank", {"z"}, {}},
    };
    testsupport::SetSceneTexts(texts);
    BindSkin(std::string(kRowSkin) + kHelpSkin);
    vela::mt::Coordinator* unit = MakeUnit();
    WeaponRecord* weapon = Weapon(unit, 0, 1000);
    weapon->requirementKind = 1;
    weapon->requiredSkillLevel = 2;
    weapon->ailmentKind = 1;
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    ToggleHelpPanel(kWeaponDataHelp);
    auto draw = [&] {
        recorder.Clear();
        GetInputManager().triggered = GetInputManager().repeated = 0;
        DrawHelpDataPage();
        return Text(texttest::DrawnGlyphs(recorder, kRowCodes));
    };
    draw();
    EXPECT_THAT(GetHelpPanelRows().page0, testing::ElementsAre(kRequirementHelpRecord, 0, 0, 0, 0, 0));
    EXPECT_THAT(GetHelpPanelRows().page1, testing::ElementsAre(1, 0, 0, 0, 0, 0));
    GetHelpPanelRecord().page = 1;
    EXPECT_TRUE(draw().ends_with(U"qr")) << "the effect's name, then its description";
    GetHelpPanelRecord().row = 3;
    EXPECT_TRUE(draw().ends_with(U"qz")) << "an empty row: Com_Blank";
    CloseHelpPanel();
    TextTable::Clear();
}

// Detail page B: a map weapon's target choice and area kind, the weapon kind and its attribute lines; a plain
// weapon's bars.
TEST_F(WeaponRowsPaneTest, DetailPageBNamesTheMapWeaponOrShowsBars) {
    const std::vector<contentkit::TextBlockEntry> texts = {
        {"WeaponType_Map", {"m"}, {}},       {"MapWepType_SelectOn", {"o"}, {}}, {"MapWepType_Impact", {"i"}, {}},
        {"WeaponType_RW", {"r"}, {}},        {"WeaponType_Beam", {"b"}, {}},     {"Com_Bar3", {"x"}, {}},
        {"Com_Bar5", {"y"}, {}},             {"Com_Bar7", {"w"}, {}},
    };
    testsupport::SetSceneTexts(texts);
    BindSkin(std::string(kRowSkin) + R"(
group DETAIL_B
  sub 0 -0.4 text LINE
  sub 0 -0.3 text LINE
  sub 0 -0.2 text LINE
  sub 0 -0.1 text LINE
  sub 0 0 text LINE
  sub 0 0.1 text LINE
end
named KZFK_Nouryoku_Weapon_B
  sub 0 0 group DETAIL_B callback=1
end
)");
    vela::mt::Coordinator* unit = MakeUnit();
    WeaponRecord* weapon = Weapon(unit, 0, 1000);
    weapon->weaponKind = 1;
    weapon->mapWeaponKind = 2;
    weapon->enemiesOnly = 1;
    weapon->attributes = 0x40;  // beam
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    WeaponListPanel::Get().detailPageB = 1;
    auto letters = [&] {
        std::u32string out;
        for (char32_t c : Text(DrawRows())) {
            if (c >= U'a' && c <= U'z') out += c;
        }
        return out;
    };
    // Slot 1 the map weapon, slots 4 and 5 its target choice and area, slot 3 the kind, slot 2 the attribute.
    EXPECT_EQ(letters(), U"moirb");
    weapon->mapWeaponKind = 0;
    weapon->attributes = 0;
    EXPECT_EQ(letters(), U"xyyrw");
    TextTable::Clear();
}

// The heading of the mode: nothing for a singing pilot outside the upgrade scene's mode.
TEST_F(WeaponRowsPaneTest, TheHeadingIsLeftOutForASingingPilot) {
    BindSkin(std::string(kRowSkin) + R"(
group HEAD_A
  quad -0.9 -0.9 -0.8 -0.8 fill=0000FFFF
end
group HEAD_B
  quad -0.7 -0.9 -0.6 -0.8 fill=00FFFFFF
end
group HEADING
  sub 0 0 group HEAD_A
  sub 0 0 group HEAD_B
end
named KZFK_Midashi_Weapon_Nouryoku
  sub 0 0 group HEADING callback=2
end
named KZFK_Midashi_Weapon_Bonus
  sub 0 0 group HEADING callback=2
end
)");
    vela::mt::Coordinator* unit = MakeUnit();
    Weapon(unit, 0, 1000);
    auto heads = [&](int32_t mode) {
        WeaponListPanel::Open(unit, mode, 0, nullptr, -1, 0);
        recorder.Clear();
        DrawWeaponListLayouts(WeaponListPanel::Get(), false);
        int count = 0;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            for (const Vertex2D& v : draw.vertices) count += (v.color & 0xFFFFu) == 0xFF00u ? 1 : 0;
        }
        return count;
    };
    const int shown = heads(kWeaponListView);
    EXPECT_GT(shown, 0);
    unit->pilot->definition->kind = kSongPilotKind;
    EXPECT_EQ(heads(kWeaponListView), 0);
    EXPECT_GT(heads(kWeaponListUpgrade), 0) << "the upgrade scene shows it";
}

// The back-wall icon: the character's for a non-zero flag, else the robot's.
TEST_F(WeaponRowsPaneTest, TheBackWallIconByItsFlag) {
    BindSkin(std::string(kRowSkin) + R"(
group WALL_CHARA
  quad 0 0 0.1 0.1 fill=FF0000FF
end
group WALL_ROBOT
  quad 0 0 0.1 0.1 fill=00FF00FF
end
named KZIK_BackWall_Icon_Chara
  sub 0 0 group WALL_CHARA
end
named KZIK_BackWall_Icon_Robot
  sub 0 0 group WALL_ROBOT
end
)");
    auto drawn = [&](int32_t flag) {
        recorder.Clear();
        DrawBackWallIcon(flag);
        std::vector<uint32_t> colours;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            if (!draw.vertices.empty()) colours.push_back(draw.vertices[0].color & 0xFFFFFFu);
        }
        return colours;
    };
    EXPECT_THAT(drawn(1), testing::ElementsAre(0x0000FFu));
    EXPECT_THAT(drawn(7), testing::ElementsAre(0x0000FFu));
    EXPECT_THAT(drawn(0), testing::ElementsAre(0x00FF00u));
}

// Without a recorder: steady frames of the list, paging, the detail pages and the map-weapon viewer.
class WeaponListFramesTest : public WeaponRowsSkin {};

TEST_F(WeaponListFramesTest, SteadyFramesAllocateNothing) {
    vela::mt::Coordinator* unit = MakeUnit();
    for (int32_t slot = 0; slot < 9; ++slot) Weapon(unit, slot, static_cast<uint16_t>(100 * (slot + 1)), 3);
    WeaponRecord* map = Weapon(unit, 9, 2000, 3);
    map->mapWeaponKind = 2;
    map->pointRadius = 1;
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, 9, 0);
    InputManager& input = GetInputManager();
    auto frame = [&](int bit) {
        input.enabled = 1;
        input.triggered = input.repeated = bit >= 0 ? uint64_t{1} << bit : 0;
        WeaponListPanel::Update();
        input.triggered = input.repeated = 0;
    };
    frame(kActionSpecial2);  // detail page B: the map weapon's viewer
    frame(-1);
    const uint64_t before = CountHeapAllocations();
    for (int i = 0; i < 30; ++i) frame(-1);
    for (int bit : {kActionUp, kActionDown, kActionLeft, kActionRight}) frame(bit);
    EXPECT_EQ(CountHeapAllocations(), before);
    EXPECT_EQ(WeaponListPanel::Get().detailPageB, 1);
}

}  // namespace
}  // namespace weaponlisttest
