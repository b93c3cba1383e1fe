// The demo's scene texts hold every text key the weapon list and its help panel draw, in every language; and the
// status screen's icon help texts and the key-help pages of the status pages and the weapon select.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"
#include "unitdev/help/help_panel.h"
#include "unitdev/status/status_pages.h"
#include "unitdev/weapons/weapon_list_panel.h"
#include "unitdev/weapons/weapon_list_panes.h"

namespace {

// Reads the demo's text source files for a language and checks that the keys the weapon list, help
// panel and status screen ask for are in them. The wanted keys come partly from fixed lists and
// partly from the lookup functions of the drawing code, so a key changed there is looked for here
// too. Each test builds its list once and compares it with the key set of each language folder.
std::set<std::string> TextKeys(const char* language, const char* file) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    // EXPECT is used because ASSERT needs a function returning void. With the variable unset the
    // path falls back to the current folder, so no string is built from null.
    EXPECT_NE(source, nullptr);
    std::vector<contentkit::TextBlockEntry> entries;
    std::string error;
    EXPECT_TRUE(contentkit::ReadTextSourceFile(
        std::string(source != nullptr ? source : ".") + "/content/demo/systext/" + language + "/" + file, entries,
        error))
        << error;
    std::set<std::string> keys;
    for (const auto& entry : entries) {
        // A key without lines is left out and so counts as missing.
        if (!entry.lines.empty()) keys.insert(entry.key);
    }
    return keys;
}

TEST(DemoWeaponTexts, EveryKeyOfTheWeaponListExistsInEveryLanguage) {
    std::vector<std::string> wanted = {
        "WeaponType_Combi", "WeaponType_Map",    "WeaponType_Special", "WeaponType_Move",  "WeaponType_Counter",
        "WeaponType_Beam",  "WeaponType_Gravity", "WeaponReasonTitle", "Com_Bar3",         "Com_Bar5",
        "Com_Bar7",         "Com_Bar9",          "Com_Blank",          "Com_Slash",        "Com_Parentheses",
        "Com_RangeBar",
    };
    // Effect kinds run from 0 to 11, and each needs two texts: its name in the list and its help.
    for (int32_t kind = 0; kind <= 11; ++kind) {
        wanted.emplace_back(GetWeaponEffectKey(kind));
        wanted.emplace_back(GetEffectHelpKey(kind));
    }
    for (int32_t i = 0; i < 3; ++i) wanted.emplace_back(GetWeaponKindKey(i));
    for (int32_t i = 0; i < 3; ++i) wanted.emplace_back(GetMapWeaponTargetKey(i));
    for (int32_t i = 0; i < 5; ++i) wanted.emplace_back(GetMapWeaponAreaKey(i));
    for (int32_t line = 1; line <= 8; ++line) {
        for (uint32_t bit = 1; bit <= 0x8000; bit <<= 1) wanted.emplace_back(GetWeaponReasonLine(line, bit, true).key);
    }
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        const std::set<std::string> keys = TextKeys(language, "scene.txt");
        // EXPECT goes on after a miss, so one run names all missing keys; a key listed twice is
        // just checked twice.
        for (const std::string& key : wanted) EXPECT_EQ(keys.count(key), 1u) << key;
    }
}

TEST(DemoWeaponTexts, TheStatusScreensIconHelpAndKeyHelpPagesExistInEveryLanguage) {
    std::vector<std::string> sceneKeys = {"StatusHelp_Icon_Parts", "Com_Bar11"};
    for (int32_t icon = 0; icon < kRobotFeatureIconCount; ++icon) sceneKeys.emplace_back(RobotFeatureIconHelpKey(icon));
    std::vector<std::string> systemKeys;
    for (const char* page : {"KHKW_STATUS_UNIT", "KHKW_STATUN_PILOT", "KHKW_STATUS_ROBOT", "KHKW_STATUS_WEAPON",
                             "KHKW_PON_SELE"}) {
        // A page needs its own key and a second one with _HINTS added; both are looked up in
        // main.txt, while the icon help is in scene.txt.
        systemKeys.emplace_back(page);
        systemKeys.emplace_back(std::string(page) + "_HINTS");
    }
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        const std::set<std::string> scene = TextKeys(language, "scene.txt");
        for (const std::string& key : sceneKeys) EXPECT_EQ(scene.count(key), 1u) << key;
        const std::set<std::string> system = TextKeys(language, "main.txt");
        for (const std::string& key : systemKeys) EXPECT_EQ(system.count(key), 1u) << key;
    }
}

}  // namespace
