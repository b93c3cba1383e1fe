// The demo's system texts carry every text the command menus, their handlers and their questions ask for, in every
// language the demo ships.
#include "contentkit/sys_text_content.h"
#include "contentkit/text_block_writer.h"
#include "ui/menus/command_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The texts the handlers and questions read by key, with the number of lines each needs.
const std::map<std::string, std::size_t> kHandlerTexts = {
    {"BTKW_COMMANDITEMSTRINGEXCHANGE_SPACE", 1}, {"BTKW_COMMANDHELP_BTLRDY", 1}, {"BTKW_CMM_PHASEENDCNF", 2}, {"BTKW_CMM_NOACTIONCNF", 3},
    {"BTKW_SYSTEMSYO_CONFIRM_1", 1}, {"BTKW_SYSTEMSYO_CONFIRM_2", 1}, {"BTKW_SYSTEMSYO_CONFIRM_3", 1},
    {"BTKW_SYSTEMCONTROL_USELESS", 1}, {"KHKW_R_BUTAI", 1}, {"KHKW_TEAM_BUTAI", 1}, {"KHKW_SCRAMBLE_ROBOT", 1},
    {"BTKW_RALLY_CONFIRM_1", 1}, {"BTKW_RALLY_CONFIRM_4", 1}, {"BTKW_CREWART_CONFIRM_1", 1},
    {"BTKW_CREWART_CONFIRM_4", 1}, {"BTKW_OVERDRIVE_CONFIRM_3", 1}, {"BTKW_BARRIER_CONFIRM_3", 1},
    {"BTKW_LOCALSELECT_TH_DESC1", 1}, {"BTKW_LOCALSELECT_TH_DESC2", 1}, {"BTKW_LOCALSELECT_TH_ITEM", 1},
    {"BTKW_ROUNDBONUS_DESC_A_1", 1}, {"BTKW_ROUNDBONUS_DESC_A_2", 1}, {"BTKW_ROUNDBONUS_DESC_B_1", 1},
    {"BTKW_ROUNDBONUS_DESC_C_1", 1}, {"BTKW_ROUNDBONUS_DESC_C_2", 1}, {"BTKW_ROUNDBONUS_DESC_C_3", 1},
    // The extra actions list, the tactics list and the element change window.
    {"BTKW_EXACTION_MENU_BOOST_DASH", 1}, {"BTKW_EXACTION_GUIDE_BOOST_DASH", 1}, {"BTKW_EXACTION_TITLE_BOOST_DASH", 1},
    {"BTKW_EXACTION_MENU_DIRECT_ATTACK", 1}, {"BTKW_EXACTION_GUIDE_DIRECT_ATTACK", 1},
    {"BTKW_EXACTION_TITLE_DIRECT_ATTACK", 1}, {"BTKW_EXACTION_MENU_SMASH_HIT", 1}, {"BTKW_EXACTION_GUIDE_SMASH_HIT", 1},
    {"BTKW_EXACTION_TITLE_SMASH_HIT", 1}, {"BTKW_EXACTION_MENU_MULTI_ACTION", 1},
    {"BTKW_EXACTION_GUIDE_MULTI_ACTION", 1}, {"BTKW_EXACTION_TITLE_MULTI_ACTION", 1}, {"BTKW_TC_COMMANDGUIDE_ATTACK", 1},
    {"BTKW_TC_COMMANDGUIDE_DEFENCE", 1}, {"BTKW_TC_COMMANDGUIDE_KAMIKAZE", 1},
    {"BTKW_MAPGUIDE_COMMENT_ELEMENTCHANGE", 1},
};

// Gathers the wanted keys first, then reads each language's source file into a map and looks every
// key up there, so a new menu item is covered without being listed here.
TEST(DemoMenuTexts, EveryMenuItemAndHandlerTextExistsInEveryLanguage) {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    // The path below builds a std::string from this pointer, which must not be null; an unset
    // variable fails the test rather than skipping it.
    ASSERT_NE(source, nullptr);
    std::map<std::string, std::size_t> needed = kHandlerTexts;
    for (const CommandMenuKind& kind : CommandMenuKindTable()) {
        for (int32_t i = 0; i < kind.itemCount; ++i) {
            // emplace leaves an existing key alone, so a text that the handler table wants with 2
            // or 3 lines keeps that count even if a menu item names it too.
            if (kind.items[i].textKey != nullptr) needed.emplace(kind.items[i].textKey, 1);
        }
    }
    // The handler table alone gives 42 keys, so this passes only if the menu table adds at least
    // 19 new ones; an empty menu table cannot slip through.
    ASSERT_GT(needed.size(), 60u);
    for (const char* language : contentkit::kSysTextLanguageFolders) {
        SCOPED_TRACE(language);
        std::vector<contentkit::TextBlockEntry> entries;
        std::string error;
        ASSERT_TRUE(contentkit::ReadTextSourceFile(std::string(source) + "/content/demo/systext/" + language +
                                                       "/main.txt",
                                                   entries, error))
            << error;
        std::map<std::string, std::vector<std::string>> texts;
        // Should a key occur twice, the later entry's lines are the ones checked.
        for (const auto& entry : entries) texts[entry.key] = entry.lines;
        for (const auto& [key, lines] : needed) {
            const auto found = texts.find(key);
            // Stops the whole test at the first missing key, because the checks below dereference
            // the iterator.
            ASSERT_NE(found, texts.end()) << key;
            EXPECT_GE(found->second.size(), lines) << key;
            // The emptiness test must come first, as it guards the index. Only the first line has
            // to hold text; later lines may be blank.
            EXPECT_FALSE(found->second.empty() || found->second[0].empty()) << key;
        }
    }
}

}  // namespace
