// Every layout the screens' own window tables name exists in the demo skin: the intermission's top scene, the
// status screen, the upgrade scene, the factory shop and its product list, the crystal customisation, the skill
// program scene, the settings pages and the key binding windows. A missing layout draws nothing while its window's
// input still runs.
#include "intermission/settings/settings_window.h"
#include "intermission/topmenu/top_scene.h"
#include "ui/dialogs/dialog_fixture.h"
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
}

TEST_F(DemoWindowLayoutsTest, EverySettingsPageAndBothKeyBindingWindowsHaveTheirLayouts) {
    int pages = 0;
    for (; const SettingsPage* page = GetSettingsPage(pages); ++pages) ExpectLayout(page->layoutKey, "settings");
    EXPECT_EQ(pages, 4);
    ExpectLayout(kKeyBindingLayout, "key binding capture");
    ExpectLayout(kKeyBindingListLayout, "key binding list");
}

}  // namespace
}  // namespace dialogtest
