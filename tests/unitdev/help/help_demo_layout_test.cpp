// The help data page and the back-wall icons over the demo skin, drawn on the recording context and read back
// through a fake glyph atlas: each layout holds the five panes, the page draws its rows, the description of the row
// under the cursor and the cursor bar of its page, a singing pilot gets the song layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/input/input_manager.h"
#include "dialogue/text/demo_skin.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_fixture.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/text/text_fixture.h"
#include "draw2d/text/text_style.h"
#include "rules/providers/text_table.h"
#include "support/recording_context_2d.h"
#include "support/scene_texts.h"
#include "unitdev/help/help_panel.h"
#include "unitdev/help/help_shared.h"
#include "unitdev/weapons/weapon_list_units.h"

namespace weaponlisttest {
namespace {

const std::u32string kCodes = U"0123456789-~abcdefghijklmnopqrstuvwxyz";

// The demo skin's fills as the recorder sees them (the colour's bytes reversed, alpha left out).
constexpr uint32_t kWeaponTitleBar = 0x403020u;  // 203040E0
constexpr uint32_t kSongTitleBar = 0x402030u;    // 302040E0
constexpr uint32_t kPage0Cursor = 0x20C0F0u;     // F0C02060
constexpr uint32_t kPage1Cursor = 0xFFC040u;     // 40C0FF60
constexpr uint32_t kCharacterWall = 0xFFC040u;   // 40C0FF30
constexpr uint32_t kRobotWall = 0x20C0F0u;       // F0C02030

class HelpDemoLayoutTest : public draw2dtest::Draw2DTest, public WeaponUnits {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }

    void SetUp() override {
        Draw2DTest::SetUp();
        std::string error;
        ASSERT_TRUE(messagetexttest::UseDemoSkinOverFakeAtlas(kCodes, error)) << error;
        skin = GetSystemSkin();
        ASSERT_NE(skin, nullptr);
        const std::vector<contentkit::TextBlockEntry> texts = {
            {"WeaponEffect_SPDown", {"q"}, {}},
            {"WepSpHelp_SPDown", {"r"}, {}},
            {"Com_Blank", {"z"}, {}},
        };
        testsupport::SetSceneTexts(texts);
    }
    void TearDown() override {
        CloseHelpPanel();
        WeaponListPanel::Open(nullptr, kWeaponListView, 0, nullptr, -1, 0);
        TextTable::Clear();
        skintest::Unbind();
        DestroyFontManager();
        ResetTextStyle();
        GetTextStyle().Reset();
        Draw2DTest::TearDown();
    }

    // The callback numbers of the named part's group sub-parts.
    std::vector<int> Callbacks(const char* key) const {
        std::vector<int> callbacks;
        SkinRecord part = skin->FindByName(2, key);
        for (int m = 0; SkinRecord sub = skin->FindSubPart(part, skinfmt::kTablePartGroup, m); ++m) {
            if (sub[15] != 0) callbacks.push_back(sub[15]);
        }
        return callbacks;
    }
    // The colours (alpha left out) of the filled shapes drawn, in order, each once.
    std::vector<uint32_t> Fills() const {
        std::vector<uint32_t> fills;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            if (draw.fragmentProgram == 17 || draw.vertices.empty()) continue;
            const uint32_t fill = draw.vertices[0].color & 0xFFFFFFu;
            if (std::find(fills.begin(), fills.end(), fill) == fills.end()) fills.push_back(fill);
        }
        return fills;
    }
    // One frame of the data page without input; the glyphs drawn, in order (the titles' letters are not in the
    // atlas).
    std::u32string DrawPage() {
        recorder.Clear();
        GetInputManager().triggered = GetInputManager().repeated = 0;
        DrawHelpDataPage();
        return texttest::DrawnText(texttest::DrawnGlyphs(recorder, kCodes));
    }

    KZT_Skin* skin = nullptr;
    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(HelpDemoLayoutTest, EachLayoutHoldsTheFivePanesAndTheIconsExist) {
    for (const char* key : {"KZFK_Help_Data_Weapon", "KZFK_Help_Data_Song"}) {
        EXPECT_EQ(Callbacks(key), (std::vector<int>{1, 2, 3, 4, 5})) << key;
    }
    EXPECT_NE(skin->FindByName(2, "KZIK_BackWall_Icon_Chara"), nullptr);
    EXPECT_NE(skin->FindByName(2, "KZIK_BackWall_Icon_Robot"), nullptr);
}

TEST_F(HelpDemoLayoutTest, TheDataPageDrawsItsRowsDescriptionAndThePagesCursor) {
    vela::mt::Coordinator* unit = MakeUnit();
    Weapon(unit, 0, 1000)->ailmentKind = 1;  // effect kind 1: the SP-down row
    WeaponListPanel::Open(unit, kWeaponListView, 0, nullptr, -1, 0);
    ToggleHelpPanel(kWeaponDataHelp);

    // Page 0: no requirement row, so the description of row 0 is the blank text; the page-0 bar.
    // The effect's name (row 0), Com_Blank for the empty requirement row, the page indicator's block {1, 1, 0, 1}.
    EXPECT_EQ(DrawPage(), U"qz11");
    std::vector<uint32_t> fills = Fills();
    EXPECT_THAT(fills, testing::Contains(kWeaponTitleBar));
    EXPECT_THAT(fills, testing::Contains(kPage0Cursor));
    EXPECT_THAT(fills, testing::Not(testing::Contains(kPage1Cursor)));
    EXPECT_THAT(fills, testing::Not(testing::Contains(kSongTitleBar)));

    // Page 1, row 0: the effect's description and the page-1 bar.
    GetHelpPanelRecord().page = 1;
    EXPECT_EQ(DrawPage(), U"qr11");
    fills = Fills();
    EXPECT_THAT(fills, testing::Contains(kPage1Cursor));
    EXPECT_THAT(fills, testing::Not(testing::Contains(kPage0Cursor)));

    // A singing pilot: the song layout with the same panes.
    unit->pilot->definition->kind = kSongPilotKind;
    EXPECT_EQ(DrawPage(), U"qr11");
    fills = Fills();
    EXPECT_THAT(fills, testing::Contains(kSongTitleBar));
    EXPECT_THAT(fills, testing::Not(testing::Contains(kWeaponTitleBar)));
    EXPECT_THAT(fills, testing::Contains(kPage1Cursor));
}

TEST_F(HelpDemoLayoutTest, TheBackWallIconByItsFlag) {
    recorder.Clear();
    DrawBackWallIcon(1);
    EXPECT_THAT(Fills(), testing::ElementsAre(kCharacterWall));
    recorder.Clear();
    DrawBackWallIcon(0);
    EXPECT_THAT(Fills(), testing::ElementsAre(kRobotWall));
}

}  // namespace
}  // namespace weaponlisttest
