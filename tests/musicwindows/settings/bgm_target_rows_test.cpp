// The BGM target list's rows as the skin draws them: the reset-all and whole-team rows on the first page, a unit's
// theme title with its music mark, and the rows of a later page.
#include "musicwindows/settings/bgm_target_list.h"
#include "musicwindows/settings/preset_bgm_window.h"
#include "musicwindows/settings/unit_theme_window.h"

#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/master/master_lookups.h"
#include "data/master/runtime_build.h"
#include "data/records/unit_objects.h"
#include "rules/roster/unit_lists.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "music/slots/bgm_display.h"
#include "music/slots/bgm_slots.h"
#include "support/recording_context_2d.h"
#include "support/skin_source_fixture.h"
#include "music/screens/bgm_select_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

namespace {

namespace ck = contentkit;

const std::u32string kRowCodes = U"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz*() ";

// One row part: name, title (with its three styles) and mark, 40 pixels a row.
constexpr char kRowsSkin[] = R"(
design 1920 1080
color 0 FFFFFFFF
color 5 F0C020FF
font 24 24 32 32 28 32 24 32
text ROW_NAME -0.9 0 font=0 spacing=0,40 "" "" "" ""
text ROW_TITLE -0.5 0 font=0 spacing=0,40 "" "" "" ""
text ROW_TITLE_WIDE -0.5 0 font=0 spacing=0,40 "" "" "" ""
text ROW_FILE -0.5 0 font=0 spacing=0,40 "" "" "" ""
text ROW_MARK 0.5 0 font=0 spacing=0,40 "" "" "" ""
group ROWS
  sub 0 0 text ROW_NAME
  sub 0 0 text ROW_TITLE
  sub 0 0 text ROW_TITLE_WIDE
  sub 0 0 text ROW_FILE
  sub 0 0 text ROW_MARK
end
named KZFK_List_Sys_BGM_Target
  sub 0 0 group ROWS callback=1
end
text THEME_NAME -0.9 0 font=0 spacing=0,40 "" "" "" ""
text THEME_MARK 0.5 0 font=0 spacing=0,40 "" "" "" ""
text THEME_TITLE -0.5 0 font=0 spacing=0,40 "" "" "" ""
text THEME_FILE -0.5 0 font=0 spacing=0,40 "" "" "" ""
group THEME_ROWS
  sub 0 0 text THEME_NAME
  sub 0 0 text THEME_MARK
  sub 0 0 text THEME_TITLE
  sub 0 0 text THEME_FILE
end
named KZFK_DL_Select_Sys_BGM_Theme
  sub 0 0 group THEME_ROWS callback=1
end
group PRESET_ROWS
  sub 0 0 text ROW_NAME
  sub 0 0 text ROW_TITLE
  sub 0 0 text ROW_TITLE
  sub 0 0 text ROW_TITLE_WIDE
  sub 0 0 text ROW_FILE
  sub 0 0 text ROW_MARK
end
group CURSOR_BAR
  quad -0.9 -0.5 0.9 -0.45 fill=FFFFFFFF
end
named KZFK_List_Sys_BGM_Target_Oki
  sub 0 0 group PRESET_ROWS callback=1
  sub 0 0 group CURSOR_BAR callback=3
end
)";

class BgmTargetRowsTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() {
        DestroyGLibInstance();
        set_ = new ck::MasterDataSet(ck::BuildDemoMasterData("EN"));
    }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }
    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kRowCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        std::string error;
        ASSERT_TRUE(testsupport::UseSkinSource(kRowsSkin, error)) << error;
        bgmselecttest::SetUpWorld(*set_);
        const std::vector<ck::TextBlockEntry> texts = {{"BTKW_BSTL_ALL_NAME", {"All"}, {}},
                                                       {"BTKW_BSTL_ALL_TITLE", {"Reset"}, {}},
                                                       {"BTKW_BSTL_ALL_MARK", {"a"}, {}},
                                                       {"BTKW_BSTL_TEAM_NAME", {"Team"}, {}},
                                                       {"BTKW_BSTL_MUSIC", {"*"}, {}},
                                                       {"BTKW_RBS_ITEM_MAINTHEME", {"Main"}, {}},
                                                       {"BTKW_REPBGM_RESET_NAME", {"All"}, {}},
                                                       {"BTKW_REPBGM_RESET_TITLE", {"Reset"}, {}},
                                                       {"BTKW_REPBGM_RESET_MARK", {"a"}, {}}};
        testsupport::SetSystemTexts(texts);

        InitUnitListNodePool();
        definition.bgmNumber = 4;
        robot = RobotObject{&definition, &data, nullptr};
        unit.robot = &robot;
        list.BindDefinition(nullptr);
    }
    void TearDown() override {
        list.ownUnits.Clear();
        GetMainUnitList().Clear();
        bgmselecttest::TearDownWorld();
        InitSkinManager();
        GetSkinManager()->Unload();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }
    // The list over `count` copies of the test unit, the cursor on `index`.
    void Fill(int count, int32_t index) {
        list.units = &list.ownUnits;
        for (int i = 0; i < count; ++i) ASSERT_TRUE(list.ownUnits.Append(&unit));
        list.cursor.Init(0, count + kBgmTargetFixedRows, kListRowsPerPage, 0, 0);
        list.cursor.SetIndex(index);
    }
    std::u32string Draw(SkinCallbacks callbacks) {
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.flags = drawflag::kNoOutline;
        param.userData = static_cast<KZT_UIT_SF_ListWindow*>(&list);
        GetSystemSkin()->DrawPartByName("KZFK_List_Sys_BGM_Target", &param, callbacks);
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kRowCodes));
    }
    // One frame of a BGM window's drawing.
    std::u32string DrawTheme(KZT_UITask& window) {
        recorder.Clear();
        window.Update(0);
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kRowCodes));
    }
    // The test unit alone in the list with `weapon` as its only weapon (in the weapon's slot), and the theme window
    // opened on it.
    void OpenThemeOnOneWeapon(KZT_UIT_RobotBGMSelect& window, WeaponRecord& weapon) {
        weaponTable = WeaponTable{};
        weaponTable.weapons[weapon.slotNumber] = &weapon;
        weaponTable.gauges[weapon.slotNumber] = &weaponGauge;
        robot.weapons = &weaponTable;
        list.ownUnits.Clear();
        Fill(1, 0);
        themeParams = {&list.ownUnits, &unit};
        KZT_TagCoordSet link;
        window.Open(&themeParams, &link);
    }
    // The player's roster: the test unit and a unit of each of the other robots (the members of a combination
    // weapon, which the theme window lists only while every member robot has a unit).
    void Roster(const std::vector<int32_t>& others) {
        GetMainUnitList().Clear();
        ASSERT_TRUE(GetMainUnitList().Append(&unit));
        for (int32_t robotId : others) {
            RobotDefinition& memberDefinition = memberDefinitions_.emplace_back();
            memberDefinition.robotId = robotId;
            RobotObject& memberRobot = memberRobots_.emplace_back(RobotObject{&memberDefinition, &data, nullptr});
            vela::mt::Coordinator& member = members_.emplace_back();
            member.robot = &memberRobot;
            ASSERT_TRUE(GetMainUnitList().Append(&member));
        }
    }
    SkinCallbacks Callbacks() {
        KZT_UIT_BGMTargetList opened;
        opened.Open(nullptr, nullptr);
        SkinCallbacks callbacks = opened.definition->callbacks;
        opened.Close(0);
        return callbacks;
    }

    static ck::MasterDataSet* set_;
    testsupport::RecordingGraphicsContext2D recorder;
    KZT_UIT_BGMTargetList list;
    vela::mt::Coordinator unit{};
    RobotDefinition definition{};
    RobotData data{};
    RobotObject robot{};
    WeaponTable weaponTable{};
    uint16_t weaponGauge = 0;
    UnitThemeOpenParams themeParams;
    std::deque<RobotDefinition> memberDefinitions_;
    std::deque<RobotObject> memberRobots_;
    std::deque<vela::mt::Coordinator> members_;
};
ck::MasterDataSet* BgmTargetRowsTest::set_ = nullptr;

TEST_F(BgmTargetRowsTest, TheFirstPageStartsWithTheFixedRowsAndUnitsShowTheirThemeTitle) {
    SkinCallbacks callbacks = Callbacks();
    SetGlobalSlot1BgmId(39);
    SetRobotThemeBgmId(&definition, 25);
    Fill(1, 0);
    const std::u32string drawn = Draw(callbacks);
    ASSERT_GE(drawn.size(), 21u);
    EXPECT_EQ(drawn.substr(0, 17), U"AllResetaTeamT39*") << "the reset-all row, then the whole team's title";
    EXPECT_EQ(drawn.substr(drawn.size() - 4), U"T25*") << "the unit's theme title and mark close the page";
}

TEST_F(BgmTargetRowsTest, ALaterPageHoldsOnlyUnitRows) {
    SkinCallbacks callbacks = Callbacks();
    SetRobotThemeBgmId(&definition, 25);
    Fill(9, 10);  // 11 rows: page 1 holds the ninth unit alone
    const std::u32string drawn = Draw(callbacks);
    EXPECT_EQ(drawn.find(U"Team"), std::u32string::npos);
    EXPECT_EQ(drawn.substr(drawn.size() - 4), U"T25*");
    EXPECT_EQ(drawn.find(U"T25*"), drawn.size() - 4) << "one unit row";
}

TEST_F(BgmTargetRowsTest, TheThemeWindowShowsAMainThemeWeaponWithTheMainThemeLabel) {
    // The weapon is named as the demo master data's first weapon.
    WeaponSet* sets = nullptr;
    WeaponSet* setsEnd = nullptr;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetWeaponOneTable(sets, setsEnd));
    ASSERT_TRUE(sets != setsEnd && sets->count > 0);
    WeaponRecord weapon{};
    weapon.basePower = 1000;  // a weapon the unit can fire: the window lists no other
    weapon.displayName = sets->entries[0].record.displayName;
    const char* name = MasterText(weapon.displayName);
    ASSERT_NE(name, nullptr);
    weapon.bgmNumber = 9;
    SetRobotThemeBgmId(&definition, 25);
    SetWeaponBgmId(&weapon, kBgmValueMainTheme);
    KZT_UIT_RobotBGMSelect window;
    OpenThemeOnOneWeapon(window, weapon);
    ASSERT_EQ(window.rowCount, 2);
    // The main row: its label, the theme's title and mark; the weapon row: its name, the main-theme label as its
    // title and the mark.
    const std::string nameText = name;
    EXPECT_EQ(DrawTheme(window), U"MainT25*" + std::u32string(nameText.begin(), nameText.end()) + U"Main*");
    robot.weapons = nullptr;
}

TEST_F(BgmTargetRowsTest, ThePresetWindowShowsAFileReplacementByItsTagText) {
    BgmSettingsRecord record{};
    std::snprintf(record.path, sizeof record.path, "%s", "a.ogg");
    std::snprintf(record.tag, sizeof record.tag, "%s", "Song A");
    ASSERT_TRUE(SetReplacementFromRecord(0, &record));
    ClearBgmReplacement(1, 2);
    int32_t word = 0;
    KZT_UIT_ReplacePresetBGM window;
    window.Open(&word, nullptr);
    ASSERT_GE(window.rows.size(), 3u);
    // The reset row, preset 0 replaced by the file, preset 1 playing BGM 2, preset 2 as itself.
    EXPECT_EQ(DrawTheme(window).substr(0, 28), std::u32string(U"AllResetaT0Song A*T1T2*T2T2*"));
    window.Close(0);
}

TEST_F(BgmTargetRowsTest, TheCursorBarMovesDownOneRowPitchARow) {
    int32_t word = 0;
    KZT_UIT_ReplacePresetBGM window;
    window.Open(&word, nullptr);
    ASSERT_GE(window.rows.size(), 3u);
    for (int frame = 0; frame < 4; ++frame) DrawTheme(window);  // the opening slide ends
    float top[3] = {};
    for (int32_t row = 0; row < 3; ++row) {
        window.cursor.SetIndex(row);
        DrawTheme(window);
        ASSERT_FALSE(recorder.draws.empty());
        const auto& bar = recorder.draws.back().vertices;  // the cursor bar is the layout's last element
        ASSERT_FALSE(bar.empty());
        top[row] = bar.front().y;
        for (const Vertex2D& vertex : bar) top[row] = std::min(top[row], vertex.y);
    }
    EXPECT_NE(top[1], top[0]);
    EXPECT_NEAR(top[2] - top[0], 2.0f * (top[1] - top[0]), 0.01f);
    window.Close(0);
}

// The detail of the unit under the cursor: the pilot's name in 20/0's text 0, the robot's BGM group name in its
// text 1 (at the right half). The preset window's pane: the preset's group name in text 0.
constexpr char kDetailSkin[] = R"(
design 1920 1080
color 0 FFFFFFFF
font 24 24 32 32 28 32 24 32
text DETAIL_PILOT -0.9 0 font=0 "" "" "" ""
text DETAIL_GROUP 0.5 0 font=0 "" "" "" ""
group DETAIL_UNIT
  sub 0 0 text DETAIL_PILOT
  sub 0 0 text DETAIL_GROUP
end
group DETAIL_MARKS
end
group DETAIL_FIXED
  sub 0 0 text DETAIL_PILOT
end
group DETAIL
  sub 0 0 group DETAIL_UNIT
  sub 0 0 group DETAIL_MARKS
  sub 0 0 group DETAIL_FIXED
end
named KZFK_List_Sys_BGM_Target
  sub 0 0 group DETAIL callback=2
end
group PRESET_PANE
  sub 0 0 text DETAIL_GROUP
end
group PRESET_PANES
  sub 0 0 group PRESET_PANE
  sub 0 0 group DETAIL_MARKS
end
named KZFK_List_Sys_BGM_Target_Oki
  sub 0 0 group PRESET_PANES callback=2
end
)";

TEST_F(BgmTargetRowsTest, TheDetailNamesTheRobotsBgmGroupOnlyWhenTheGroupTableHasIt) {
    SkinCallbacks callbacks = Callbacks();
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource(kDetailSkin, error)) << error;
    // The demo robots' groups as the content gives them, then fixture groups at the table's edge (27 rows).
    const struct {
        int32_t robotId;  // 0: the fixture definition with `group`
        uint8_t group;
        std::u32string shown;
    } cases[] = {
        {ck::kDemoFirstRobotId, 0, U"Group 0"},
        {ck::kDemoThemeRobotA, 0, U"Group 26"},
        {ck::kDemoThemeRobotB, 0, U""},  // its group lies outside the table
        {0, 26, U"Group 26"},
        {0, 27, U""},
        {0, 255, U""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.robotId << std::dec << " group " << int{c.group});
        if (c.robotId != 0) {
            const RobotDefinition* demo = FindRobotMasterRecord(c.robotId);
            ASSERT_NE(demo, nullptr);
            definition = *demo;
        } else {
            definition = RobotDefinition{};
            definition.bgmGroup = c.group;
        }
        list.ownUnits.Clear();
        Fill(1, kBgmTargetFixedRows);
        EXPECT_EQ(Draw(callbacks), c.shown);
        for (const texttest::DrawnGlyph& glyph : texttest::DrawnGlyphs(recorder, kRowCodes)) {
            EXPECT_GT(glyph.x, 0.4f) << "drawn in the detail's text 1";
        }
    }
}

TEST_F(BgmTargetRowsTest, ThePresetPaneNamesTheGroupOnlyWhenTheGroupTableHasIt) {
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource(kDetailSkin, error)) << error;
    int32_t word = 0;
    KZT_UIT_ReplacePresetBGM window;
    window.Open(&word, nullptr);
    ASSERT_GE(window.rows.size(), 2u);
    ASSERT_NE(window.rows[1].row, nullptr);
    BgmRow row = *window.rows[1].row;
    window.rows[1].row = &row;
    window.cursor.SetIndex(1);
    const struct {
        int16_t group;
        std::u32string shown;
    } cases[] = {{0, U"Group 0"}, {26, U"Group 26"}, {27, U""}, {-1, U""}, {300, U""}};
    for (const auto& c : cases) {
        row.group = c.group;
        EXPECT_EQ(DrawTheme(window), c.shown) << c.group;
    }
    window.Close(0);
}

// A weapon row's marks: probes in the theme row's kind-21 sub-parts note the robot id each partner sub-part
// (element 2) is handed and whether it is drawn pulsed (element 1 is the unit's own); probes in the four states of the
// weapon-type image (20/1: elements 10 to 13, groups in a row) note the states drawn.
struct WeaponMarkDraw {
    uint16_t element;
    int32_t robotId;
    bool pulsed;
};
std::vector<WeaponMarkDraw>& WeaponMarkDraws() {
    static std::vector<WeaponMarkDraw> draws;
    return draws;
}
void WeaponMarkProbe(KZT_Skin&, SkinRecord part, DrawParam* param) {
    const uint16_t element = skinfmt::Read<uint16_t>(part, 10);
    const bool partner = element == 2 && param->userData != nullptr;
    WeaponMarkDraws().push_back({element, partner ? *static_cast<const int32_t*>(param->userData) : 0,
                                 (param->flags & drawflag::kAlpha) != 0});
}

constexpr char kWeaponMarkSkin[] = R"(
design 1920 1080
font 24 24 32 32 28 32 24 32
text ICON_ROW_TEXT -0.5 0 font=0 spacing=0,40 "" "" "" ""
program UNIT_ICON id=36 param=1
end
program PARTNER_ICON id=36 param=2
end
program TYPE_0 id=36 param=10
end
program TYPE_1 id=36 param=11
end
program TYPE_2 id=36 param=12
end
program TYPE_3 id=36 param=13
end
group WEAPON_KIND
end
group WEAPON_TYPE_0
  sub 0 0 program TYPE_0
end
group WEAPON_TYPE_1
  sub 0 0 program TYPE_1
end
group WEAPON_TYPE_2
  sub 0 0 program TYPE_2
end
group WEAPON_TYPE_3
  sub 0 0 program TYPE_3
end
group ICON_ROWS
  sub 0 0 text ICON_ROW_TEXT
  sub 0 0 text ICON_ROW_TEXT
  sub 0 0 text ICON_ROW_TEXT
  sub 0 0 text ICON_ROW_TEXT
  sub 0 0 program UNIT_ICON
  sub 0 0 program PARTNER_ICON
  sub 0 0 program PARTNER_ICON
  sub 0 0 group WEAPON_KIND
  sub 0 0 group WEAPON_TYPE_0
end
named KZFK_DL_Select_Sys_BGM_Theme
  sub 0 0 group ICON_ROWS callback=1
end
)";

TEST_F(BgmTargetRowsTest, AWeaponRowMarksMapWeaponsAndShowsACombinationsPartnersPulsed) {
    const SkinProgram saved = GetSkinProgram(36);
    RegisterSkinProgram(36, &WeaponMarkProbe);
    std::string error;
    ASSERT_TRUE(testsupport::UseSkinSource(kWeaponMarkSkin, error)) << error;
    struct Mark {
        int32_t state;
        bool pulsed;
        bool operator==(const Mark&) const = default;
    };
    const struct {
        int32_t robotId;
        uint8_t slot;
        uint8_t attributes;
        uint8_t mapWeaponKind;
        std::vector<Mark> marks;
        std::vector<int32_t> partners;
    } cases[] = {
        {0x0830010E, 5, 0x10, 0, {{0, false}, {3, true}}, {0x0820060E}},              // a combination of two robots
        {0x0CB00011, 4, 0x10, 0, {{0, false}, {3, true}}, {0x19900011, 0x0CC00011}},  // of three: the two others
        {0x0CC00011, 4, 0x10, 0, {{0, false}, {3, true}}, {0x19900011, 0x0CB00011}},
        {0x0CC00011, 3, 0x10, 0, {}, {}},  // the same robot's weapon that no combination lists: no row at all
        {0x0CC00011, 3, 0x00, 2, {{1, false}}, {}},  // a map weapon
        {0x0CC00011, 3, 0x00, 0, {{0, false}}, {}},
    };
    // The marks and partner robots drawn for the weapon row of `weapon`, the test unit's only weapon.
    const auto drawWeaponRow = [&](WeaponRecord& weapon, const std::vector<int32_t>& others, std::vector<Mark>& marks,
                                   std::vector<int32_t>& partners) {
        Roster(others);
        KZT_UIT_RobotBGMSelect window;
        OpenThemeOnOneWeapon(window, weapon);
        WeaponMarkDraws().clear();
        if (window.rowCount != 2) {  // the weapon is not listed: nothing of it is drawn
            robot.weapons = nullptr;
            return;
        }
        DrawTheme(window);
        for (const WeaponMarkDraw& draw : WeaponMarkDraws()) {
            if (draw.element >= 10) marks.push_back({draw.element - 10, draw.pulsed});
            if (draw.element != 2) continue;
            partners.push_back(draw.robotId);
            EXPECT_TRUE(draw.pulsed);
        }
        robot.weapons = nullptr;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.robotId << " slot " << int{c.slot} << " map "
                                        << int{c.mapWeaponKind});
        definition.robotId = c.robotId;
        WeaponRecord weapon{};
        weapon.slotNumber = c.slot;
        weapon.basePower = 1000;
        weapon.attributes = c.attributes;
        weapon.mapWeaponKind = c.mapWeaponKind;
        std::vector<Mark> marks;
        std::vector<int32_t> partners;
        drawWeaponRow(weapon, c.partners, marks, partners);
        EXPECT_EQ(marks, c.marks);
        EXPECT_EQ(partners, c.partners);
    }
    // The demo master data's three-robot combination: each member's weapon, as the content gives robot and weapon,
    // shows the other two.
    WeaponSet* sets = nullptr;
    WeaponSet* setsEnd = nullptr;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetWeaponOneTable(sets, setsEnd));
    for (int member = 0; member < 3; ++member) {
        const int32_t robotId = ck::kDemoComboTrio[member].robotId;
        SCOPED_TRACE(testing::Message() << "demo robot " << std::hex << robotId);
        const RobotDefinition* demo = FindRobotMasterRecord(robotId);
        ASSERT_NE(demo, nullptr);
        definition = *demo;
        const WeaponRecord* demoWeapon = nullptr;
        for (const WeaponSet* set = sets; set != setsEnd; ++set) {
            for (int32_t i = 0; set->robotId == robotId && i < set->count; ++i) {
                if (set->entries[i].slotNumber == ck::kDemoComboTrioSlots[member]) demoWeapon = &set->entries[i].record;
            }
        }
        ASSERT_NE(demoWeapon, nullptr);
        WeaponRecord weapon = *demoWeapon;
        data.maxEn = data.en = 150;  // enough for the combination's EN cost
        std::vector<int32_t> others;
        for (int other = 0; other < 3; ++other) {
            if (other != member) others.push_back(ck::kDemoComboTrio[other].robotId);
        }
        std::vector<Mark> marks;
        std::vector<int32_t> partners;
        drawWeaponRow(weapon, others, marks, partners);
        EXPECT_EQ(marks, (std::vector<Mark>{{0, false}, {3, true}}));
        EXPECT_EQ(partners, others);
    }
    RegisterSkinProgram(36, saved);
}

}  // namespace
