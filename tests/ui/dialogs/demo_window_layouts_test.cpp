// Every layout the screens' own window tables name exists in the demo skin: the intermission's top scene, the
// status screen, the upgrade scene, the factory shop and its product list, the crystal customisation, the skill
// program scene, the settings pages and the key binding windows; and the top menu's layouts hold every sub-part its
// panes look up. A missing layout draws nothing while its window's input still runs.
#include "intermission/settings/settings_window.h"
#include "intermission/topmenu/top_scene.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/menus/command_menu.h"
#include "ui/menus/key_binding.h"
#include "unitdev/scenes/upgrade_scene.h"
#include "unitdev/shop/factory_shop.h"
#include "unitdev/status/status_screen.h"
#include "unitdev/training/crystal_scene.h"
#include "unitdev/training/skill_program_scene.h"

#include <gtest/gtest.h>

#include <string>

namespace dialogtest {
namespace {

class DemoWindowLayoutsTest : public DemoSkinDialogFixture {
protected:
    void TearDown() override {
        ResetUpgradeScene();
        ResetFactoryShop();
        ImTopScene::ResetAll();
        DemoSkinDialogFixture::TearDown();
    }
    // Every row of a bound window set that names a layout; the rows walked.
    int ExpectLayoutsOf(const SceneWindowSet& set, const std::string& scene) {
        for (const SceneWindowDef& row : set.Rows()) {
            if (row.layoutKey != nullptr) ExpectLayout(row.layoutKey, scene);
        }
        return static_cast<int>(set.Rows().size());
    }
    void ExpectLayout(const char* key, const std::string& where) {
        EXPECT_NE(skin->FindByName(2, key), nullptr) << key << " (" << where << ")";
    }
    // The part an image sub-part of `part` targets: the one with the callback number (callback > 0) or the n-th.
    SkinRecord ImageTarget(SkinRecord part, int callback, int n = 0) const {
        for (int m = 0; SkinRecord sub = skin->FindSubPart(part, skinfmt::kTablePartGroup, m); ++m) {
            if (callback > 0 ? sub[15] == callback : m == n) return skin->GetSubPartTarget(sub);
        }
        return nullptr;
    }
    // How many sub-parts of the kind the part holds (counted up to 64).
    int SubParts(SkinRecord part, int kind) const {
        int n = 0;
        while (n < 64 && skin->FindSubPart(part, kind, n) != nullptr) ++n;
        return n;
    }
};

TEST_F(DemoWindowLayoutsTest, EveryLayoutTheScenesWindowTablesNameExists) {
    InitImTopWindows();
    EXPECT_EQ(ExpectLayoutsOf(ImTopScene::State().windows, "top scene"), kImTopWindowCount);
    GetStatusWindow(0);  // builds the status screen's rows and binds its set
    EXPECT_EQ(ExpectLayoutsOf(GetStatusWindows(), "status screen"), kStatusWindowCount);
    ResetUpgradeScene();
    EXPECT_GT(ExpectLayoutsOf(GetUpgradeWindows(), "upgrade scene"), 0);
    ResetFactoryShop();
    EXPECT_GT(ExpectLayoutsOf(GetFactoryShopWindows(), "factory shop"), 0);
    EXPECT_GT(ExpectLayoutsOf(GetProductListWindows(), "product list"), 0);
    EXPECT_GT(ExpectLayoutsOf(GetCrystalWindows(), "crystal customisation"), 0);
    EXPECT_GT(ExpectLayoutsOf(pelk::scene::skillprogram::GetWindows(), "skill program scene"), 0);
    // The command menus (the map menu, the unit menus, the sortie preparation's): each kind's layout and panel.
    for (const CommandMenuKind& kind : CommandMenuKindTable()) {
        ExpectLayout(kind.layoutKey, "command menu");
        if (kind.panelKey != nullptr) ExpectLayout(kind.panelKey, "command menu panel");
    }
}

TEST_F(DemoWindowLayoutsTest, EverySettingsPageAndBothKeyBindingWindowsHaveTheirLayouts) {
    int pages = 0;
    for (; const SettingsPage* page = GetSettingsPage(pages); ++pages) ExpectLayout(page->layoutKey, "settings");
    EXPECT_EQ(pages, 4);
    ExpectLayout(kKeyBindingLayout, "key binding capture");
    ExpectLayout(kKeyBindingListLayout, "key binding list");
}

// The top menu's panes look up fixed sub-parts: the header's four groups (the help line and the ace's two texts and
// two program elements; five number records, number sub-parts 3 and 4 for the blank style and three texts; sixteen
// frames and eighteen labels; the badge and its number), the marker, and each sub-menu's frame, three highlights
// and labels group of three.
TEST_F(DemoWindowLayoutsTest, TheTopMenusPanesFindEverySubPartTheyDraw) {
    SkinRecord header = ImageTarget(skin->FindByName(2, "KZFK_InterMission_TOP"), 1);
    ASSERT_NE(header, nullptr);
    SkinRecord ace = ImageTarget(header, 0, 0);
    SkinRecord figures = ImageTarget(header, 0, 1);
    SkinRecord items = ImageTarget(header, 0, 2);
    SkinRecord badge = ImageTarget(header, 0, 3);
    ASSERT_TRUE(ace != nullptr && figures != nullptr && items != nullptr && badge != nullptr);
    EXPECT_EQ(SubParts(ace, skinfmt::kTableText), 2);
    EXPECT_EQ(SubParts(ace, skinfmt::kTableProgramPart), 2);
    EXPECT_NE(skin->FindElementRecord(figures, skinfmt::kTableNumber, 4, nullptr), nullptr);
    EXPECT_GE(SubParts(figures, skinfmt::kTableNumber), 5);
    EXPECT_EQ(SubParts(figures, skinfmt::kTableText), 3);
    EXPECT_EQ(SubParts(items, skinfmt::kTablePartGroup), 16 + 15 + 3);
    EXPECT_EQ(SubParts(badge, skinfmt::kTablePartGroup), 1);
    EXPECT_NE(skin->FindElementRecord(badge, skinfmt::kTableNumber, 0, nullptr), nullptr);
    EXPECT_NE(ImageTarget(skin->FindByName(2, "KZFK_InterMission_TOP"), 3), nullptr) << "the factory item's marker";

    for (int callback : {2, 3}) {
        SCOPED_TRACE(callback);
        SkinRecord menu = ImageTarget(skin->FindByName(2, "KZFK_DL_Command_ImTop"), callback);
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(SubParts(menu, skinfmt::kTablePartGroup), 5);
        EXPECT_EQ(SubParts(ImageTarget(menu, 0, 4), skinfmt::kTablePartGroup), 3);
    }
}

}  // namespace
}  // namespace dialogtest
