// The weapon rows on the recording context, read back through a fake glyph atlas: hit and critical capped at 99, the
// minimum range only from a maximum range of 2, the unlimited-range image instead of a number, an unusable row dimmed.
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
#include "support/recording_context_2d.h"
#include "unitdev/weapons/weapon_list_panes.h"
#include "unitdev/weapons/weapon_list_units.h"

namespace weaponlisttest {
namespace {

const std::u32string kRowCodes = U"0123456789-~";
constexpr uint32_t kUnlimitedFill = 0xFF00FF00u;

// The row layout: text 0 the name, numbers 0..6 (power, minimum range, maximum range, hit, critical, ammo, EN
// cost), text 1 the range bar "~", text 2 the always-drawn "-"; the unlimited-range image a quad of its own colour.
constexpr const char* kRowSkin = R"(
design 1920 1080
color 0 FFFFFFFF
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
)";

// The skin and the glyph atlas bound around each case.
class WeaponRowsSkin : public draw2dtest::Draw2DTest, public WeaponUnits {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        texttest::LoadFakeAtlas(kRowCodes);
        ResetTextStyle();
        GetTextStyle().Reset();
        contentkit::SkinBuilder builder;
        std::string error;
        ASSERT_TRUE(contentkit::ParseSkinSource(kRowSkin, "test", builder, error)) << error;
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
    // The text of the glyphs in the colour of the first one (the outline passes of the texts are left out).
    static std::u32string Text(const std::vector<texttest::DrawnGlyph>& glyphs) {
        return glyphs.empty() ? U"" : texttest::DrawnText(glyphs, glyphs.front().color);
    }

    testsupport::RecordingGraphicsContext2D recorder;
    FollowUpRecord record{};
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
