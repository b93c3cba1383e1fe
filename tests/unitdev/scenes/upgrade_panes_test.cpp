// The upgrade scene's panes on the recording context, read back through a fake glyph atlas: the values now and after
// the targets, the gauge cells of 10 and 15 levels, money capped and the money left in the short colour, the weapon
// rows of a page with their gains, and the bars of the terrain lines a robot family cannot take.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/skin_source.h"
#include "data/coordinator.h"
#include "draw2d/context2d.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/robots/robot_values.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "support/world_fixture.h"
#include "rules/robots/upgrade_levels.h"
#include "unitdev/scenes/upgrade_panes.h"
#include "unitdev/scenes/upgrade_scene.h"

namespace upgradepanestest {
namespace {

using vela::mt::Coordinator;

const std::u32string kCodes = U"0123456789-~abcdefghijklmnopqrstuvwxyz";
// Glyph colours as the text passes leave them (the channels scaled to FE): plain white and FF8080FF.
constexpr uint32_t kWhite = 0xFEFEFEFEu;
constexpr uint32_t kShort = 0xFE7F7FFEu;
// The gauge cells' fills (vertex packing ABGR): empty, pending, reached.
constexpr uint32_t kCellFills[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};

// Kaizo_B: callback 1 the values (a text for the pitch, numbers now and after), 2 the gauge cell (three states),
// 3 the weapon level, 4 money, cost and money left. Kaizo_Weapon: one weapon row. BonusFull's preview: texts 0..10,
// marks 0..7, numbers 0..3.
constexpr const char* kSkin = R"(
design 1920 1080
color 0 FFFFFFFF
color 19 FF8080FF
font 24 24 32 32 28 32 24 32
text LINE 0 0 font=0 outline=0 spacing=0,40 "" "" "" ""
number NUM 0 0 font=0 digits=8
group VALUES
  sub 0 0 text LINE
  sub 0.1 0 number NUM
  sub 0.3 0 number NUM
end
group CELL_EMPTY
  quad 0 0 0.01 0.01 fill=FF0000FF
end
group CELL_PENDING
  quad 0 0 0.01 0.01 fill=00FF00FF
end
group CELL_REACHED
  quad 0 0 0.01 0.01 fill=0000FFFF
end
group GAUGE
  sub 0 0 group CELL_EMPTY
end
group TRIPLE
  sub 0.1 0 number NUM
  sub 0.3 0 number NUM
  sub 0.5 0 number NUM
end
group WEAPON_ROW
  sub 0 0 text LINE
  sub 0.1 0 number NUM
  sub 0.3 0 number NUM
  sub 0.5 0 number NUM
end
named KZFK_Jikko_Kaizo_B
  sub 0 0 group VALUES callback=1
  sub 0 0 group GAUGE callback=2
  sub 0 0 group TRIPLE callback=3
  sub 0 0 group TRIPLE callback=4
end
named KZFK_Jikko_Kaizo_Weapon
  sub 0 0 group WEAPON_ROW callback=1
end
group PREVIEW
  sub 0 -0.5 text LINE
  sub 0 -0.4 text LINE
  sub 0 -0.3 text LINE
  sub 0.2 -0.3 text LINE
  sub 0 -0.2 text LINE
  sub 0.2 -0.2 text LINE
  sub 0 -0.1 text LINE
  sub 0.2 -0.1 text LINE
  sub 0 0 text LINE
  sub 0.2 0 text LINE
  sub 0 0.1 text LINE
  sub 0.1 0.2 number NUM
  sub 0.3 0.2 number NUM
  sub 0.1 0.3 number NUM
  sub 0.3 0.3 number NUM
end
named KZFK_DL_Hanyo_BonusFull
  sub 0 0 group PREVIEW callback=2
end
)";

class UpgradePanesTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kSkin, "test", builder, error)) << error;
        ASSERT_NE(skintest::Bind(builder), nullptr);
        world.emplace();

        GetGameProgress() = GameProgress{};
        unit = world->MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
        ASSERT_NE(unit, nullptr);
        definition = *unit->robot->definition;
        RobotDefinition& d = *unit->robot->definition;
        d.hpPerLevel = 150;
        d.enPerLevel = 10;
        d.armourPerLevel = 7;
        d.mobilityPerLevel = 3;
        d.sightPerLevel = 2;
        d.weaponCostRow = 0;
        RobotData* data = unit->robot->data;
        std::fill(std::begin(data->upgrades), std::end(data->upgrades), uint8_t{0});
        data->weaponUpgradeLevel = 0;
        data->robotAbility = 0;
    }
    void TearDown() override {
        ResetUpgradeScene();
        GetGameProgress() = GameProgress{};
        *unit->robot->definition = definition;
        if (savedTable != nullptr) unit->robot->weapons = savedTable;
        skintest::Unbind();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    // The glyphs one window's layout draws with the window's pane table.
    std::vector<texttest::DrawnGlyph> DrawWindow(int32_t window) {
        static const std::map<int32_t, std::pair<const char*, PaneTable>> kLayouts = {
            {kUpgradeWinStatRows, {"KZFK_Jikko_Kaizo_B", UpgradeStatRowsPanes()}},
            {kUpgradeWinWeaponRow, {"KZFK_Jikko_Kaizo_B", UpgradeWeaponRowPanes()}},
            {kUpgradeWinWeapons, {"KZFK_Jikko_Kaizo_Weapon", UpgradeWeaponListPanes()}},
            {kUpgradeWinBonusFull, {"KZFK_DL_Hanyo_BonusFull", UpgradeBonusGridPanes()}},
        };
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        const auto& [key, panes] = kLayouts.at(window);
        GetSystemSkin()->DrawPartByName(key, &param, panes);
        draw2d::FlushDraws();
        return texttest::DrawnGlyphs(recorder, kCodes);
    }
    // The x of every quad (a four-vertex draw) of each fill, in drawing order.
    std::map<uint32_t, std::vector<float>> Quads() const {
        std::map<uint32_t, std::vector<float>> out;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            if (draw.vertices.size() == 4) out[draw.vertices[0].color].push_back(draw.vertices[0].x);
        }
        return out;
    }
    // Target `steps` levels above the current one on row `row`.
    static void RaiseTarget(int32_t row, int32_t steps) {
        GetUpgradeSceneState().currentRow = row;
        for (int32_t i = 0; i < steps; ++i) ChangeUpgradeTarget(1);
    }
    // A weapon table of `count` usable weapons, power 1000 + 100 x slot, lent to the unit.
    void LendWeapons(int32_t count) {
        savedTable = unit->robot->weapons;
        table = WeaponTable{};
        for (int32_t i = 0; i < count; ++i) {
            WeaponRecord& r = records[static_cast<size_t>(i)];
            r = WeaponRecord{};
            r.basePower = static_cast<uint16_t>(1000 + 100 * i);
            r.slotNumber = static_cast<uint8_t>(i);
            table.weapons[i] = &r;
        }
        unit->robot->weapons = &table;
    }

    testsupport::RecordingGraphicsContext2D recorder;
    std::optional<testsupport::World> world;
    Coordinator* unit = nullptr;
    RobotDefinition definition{};
    WeaponTable* savedTable = nullptr;
    WeaponTable table{};
    std::array<WeaponRecord, kWeaponSlotCount> records{};
};

std::string Digits(std::initializer_list<int32_t> values) {
    std::string out;
    for (int32_t v : values) out += std::to_string(v);
    return out;
}

std::u32string Wide(const std::string& text) { return std::u32string(text.begin(), text.end()); }

TEST_F(UpgradePanesTest, EachStatRowShowsItsValueNowAndAfterItsOwnTarget) {
    SetupUpgradeScene(unit, nullptr, false);
    const int32_t hp = GetMaxHp(unit), en = GetMaxEn(unit);
    const int32_t c1 = GetCombatStat1(unit), c2 = GetCombatStat2(unit), c3 = GetCombatStat3(unit);
    // HP two levels (150 a level), EN one (10), combat stat 1 (armour, 7 a level) three, combat stat 3 (sight) one;
    // combat stat 2 stays.
    RaiseTarget(0, 2);
    RaiseTarget(1, 1);
    RaiseTarget(2, 3);
    RaiseTarget(4, 1);
    GetUpgradeSceneState().currentRow = 0;
    const std::vector<texttest::DrawnGlyph> glyphs = DrawWindow(kUpgradeWinStatRows);
    const std::u32string values = Wide(Digits({hp, hp + 300, en, en + 10, c1, c1 + 21, c2, c2, c3, c3 + 2}));
    EXPECT_EQ(texttest::DrawnText(glyphs, kWhite).substr(0, values.size()), values);
    EXPECT_GT(GetUpgradeSceneState().rowPitch, 0.0f) << "the pitch is taken from the row text";
}

TEST_F(UpgradePanesTest, GaugeCellsFollowTheLevelsAndNarrowWithFifteenLevels) {
    SetUnitUpgradeLevels(unit, std::array<uint8_t, 6>{2, 0, 0, 0, 0, 0});
    SetupUpgradeScene(unit, nullptr, false);
    RaiseTarget(0, 3);
    DrawWindow(kUpgradeWinStatRows);
    std::map<uint32_t, std::vector<float>> quads = Quads();
    // Six rows of ten cells: row 0 has 2 reached and 3 pending, every other cell empty.
    EXPECT_EQ(quads[kCellFills[2]].size(), 2u);
    EXPECT_EQ(quads[kCellFills[1]].size(), 3u);
    EXPECT_EQ(quads[kCellFills[0]].size(), 55u);
    ASSERT_EQ(quads[kCellFills[1]].size(), 3u);
    const float step10 = quads[kCellFills[1]][1] - quads[kCellFills[1]][0];

    GetGameProgress().gameMode = 1;
    SetupUpgradeScene(unit, nullptr, false);
    DrawWindow(kUpgradeWinStatRows);
    quads = Quads();
    EXPECT_EQ(quads[kCellFills[2]].size(), 2u);
    EXPECT_EQ(quads[kCellFills[1]].size(), 0u) << "no target above the level";
    EXPECT_EQ(quads[kCellFills[0]].size(), 6u * 15u - 2u);
    ASSERT_GE(quads[kCellFills[0]].size(), 2u);
    const float step15 = quads[kCellFills[0]][1] - quads[kCellFills[0]][0];
    EXPECT_NEAR(step10 / step15, 0.039f / 0.026f, 1e-3f);
}

TEST_F(UpgradePanesTest, GaugeCellStatesByLevelAndTarget) {
    // {cell, current, target, state}
    const std::array<std::array<int32_t, 4>, 6> cases{{
        {1, 0, 0, kGaugeCellEmpty}, {1, 1, 1, kGaugeCellReached}, {2, 1, 3, kGaugeCellPending},
        {3, 1, 3, kGaugeCellPending}, {4, 1, 3, kGaugeCellEmpty}, {10, 10, 10, kGaugeCellReached},
    }};
    for (const auto& c : cases) {
        EXPECT_EQ(UpgradeGaugeCellState(c[0], c[1], c[2]), c[3]) << c[0] << " " << c[1] << " " << c[2];
    }
}

TEST_F(UpgradePanesTest, MoneyIsCappedAndWhatIsLeftTurnsShortColouredBelowZero) {
    AddMoney(150000000, 0);
    SetupUpgradeScene(unit, nullptr, false);
    RaiseTarget(0, 1);
    const int32_t cost = GetUpgradeSceneState().pendingCost;
    ASSERT_GT(cost, 0);
    std::vector<texttest::DrawnGlyph> glyphs = DrawWindow(kUpgradeWinStatRows);
    const std::u32string money = Wide(Digits({99999999, cost, 99999999 - cost}));
    const std::u32string white = texttest::DrawnText(glyphs, kWhite);
    EXPECT_EQ(white.substr(white.size() - money.size()), money);
    EXPECT_TRUE(texttest::DrawnText(glyphs, kShort).empty());

    SubtractMoney(GetMoney());
    AddMoney(cost - 1, 0);
    glyphs = DrawWindow(kUpgradeWinStatRows);
    EXPECT_FALSE(texttest::DrawnText(glyphs, kShort).empty()) << "money left below zero";
    const std::u32string rest = texttest::DrawnText(glyphs, kWhite);
    const std::u32string shown = Wide(Digits({cost - 1, cost}));
    EXPECT_EQ(rest.substr(rest.size() - shown.size()), shown);
}

TEST_F(UpgradePanesTest, WeaponRowsOfThePageShowPowerAfterAndGain) {
    LendWeapons(7);
    SetupUpgradeScene(unit, nullptr, true);
    RaiseTarget(kUpgradeWeaponRow, 2);
    // Level 0 -> 2 adds 400 to every weapon (the power table's second step).
    std::u32string text = texttest::DrawnText(DrawWindow(kUpgradeWinWeapons), kWhite);
    for (int32_t p : {1000, 1100, 1200, 1300, 1400, 1500}) {
        EXPECT_NE(text.find(Wide(Digits({p, p + 400, 400}))), std::u32string::npos) << p;
    }
    EXPECT_EQ(text.find(Wide(Digits({1600, 2000, 400}))), std::u32string::npos) << "the seventh weapon is on page 1";

    GetUpgradeSceneState().weaponPage = 1;
    text = texttest::DrawnText(DrawWindow(kUpgradeWinWeapons), kWhite);
    EXPECT_NE(text.find(Wide(Digits({1600, 2000, 400}))), std::u32string::npos);
    EXPECT_EQ(text.find(U"1500"), std::u32string::npos);

    // The weapon level now and after, in window 6's third pane.
    const std::u32string rows = texttest::DrawnText(DrawWindow(kUpgradeWinWeaponRow), kWhite);
    EXPECT_NE(rows.find(U"02"), std::u32string::npos);
}

TEST_F(UpgradePanesTest, ABlockedWeaponRowShowsNoWeaponLevel) {
    LendWeapons(2);
    records[1].weaponKind = 2;
    SetUnitUpgradeLevels(unit, std::array<uint8_t, 6>{0, 0, 0, 0, 0, 7});
    SetupUpgradeScene(unit, nullptr, false);
    const std::u32string text = texttest::DrawnText(DrawWindow(kUpgradeWinStatRows), kWhite);
    EXPECT_EQ(text.find(U"77"), std::u32string::npos);
    EXPECT_EQ(Quads()[kCellFills[0]].size(), 50u) << "five gauges, no weapon gauge";
}

TEST_F(UpgradePanesTest, TheFamiliesWithoutAirAndSpaceShowBarsOnThoseLines) {
    const std::array<contentkit::TextBlockEntry, 2> texts{{{"Com_Bar1", {"~"}, {}}, {"FCB_S_Note", {"n"}, {}}}};
    testsupport::SetSceneTexts(texts);
    for (const auto& [family, bars] : {std::pair{0x2850, 4u}, std::pair{0x0110, 0u}}) {
        unit->robot->definition->robotId = family << 16 | 0x001A;
        SetupUpgradeScene(unit, nullptr, false);
        OpenFullCustomBonusChoice();
        const std::vector<texttest::DrawnGlyph> glyphs = DrawWindow(kUpgradeWinBonusFull);
        // The bars' own passes (the outline passes are black).
        std::size_t count = 0;
        for (const texttest::DrawnGlyph& g : glyphs) count += g.code == U'~' && (g.color & 0x00FFFFFFu) != 0 ? 1 : 0;
        EXPECT_EQ(count, bars) << std::hex << family;
        EXPECT_NE(texttest::DrawnText(glyphs).find(U'n'), std::u32string::npos);
    }
}



TEST_F(UpgradePanesTest, TheDemoSkinsLayoutsCarryThePanes) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    skintest::Unbind();
    contentkit::SkinBuilder builder;
    std::string error;
    ASSERT_TRUE(contentkit::ReadSkinSourceFile(std::string(source) + "/content/demo/skin/skin.txt", builder, error))
        << error;
    ASSERT_NE(skintest::Bind(builder), nullptr);
    SetupUpgradeScene(unit, nullptr, false);
    const int32_t hp = GetMaxHp(unit);
    RaiseTarget(0, 1);
    // The stat rows' values pane: HP now and after one level.
    const std::u32string text = texttest::DrawnText(DrawWindow(kUpgradeWinStatRows));
    EXPECT_NE(text.find(Wide(Digits({hp, hp + 150}))), std::u32string::npos);
}

}  // namespace
}  // namespace upgradepanestest
