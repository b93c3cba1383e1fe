// The title library's row names: the demo's library panel lays each row's name over its bar, from the title image
// set's images the content kit draws from the system texts; a system-text file short of a name is refused by path.
// Only the background's slot draws from the title image set, so the panel and its names are that slot's effect.
#include "app/flow/title_screen.h"
#include "contentkit/effect_source.h"
#include "contentkit/startup_content.h"
#include "contentkit/sys_text_content.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string SourceDir() {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/content/demo";
}

// The panel's rows, worked from the effects' layout: row r's bar is 252 x 22 at (184, -108 + 36 r), row 0 on top.
// The library's own slot (effects 285 and 290) is given no image set: it draws its frame untextured.
TEST(TitleLibraryNamesTest, EachLibraryBarCarriesItsRowsNameFromTheTitleImageSet) {
    contentkit::EffectSourceSet set;
    std::string error;
    ASSERT_TRUE(contentkit::ReadEffectSources(SourceDir(), set, error)) << error;
    constexpr int kUntextured = 0x04;
    constexpr int kSet2 = 0x01;
    for (const int effect : {281, 286}) {
        ASSERT_TRUE(set.effects.contains(effect)) << effect;
        const contentkit::EffectSource& source = set.effects.at(effect);
        // The panel's fade-in, its first frame shown in full and the effect's last frame.
        for (const std::size_t frame : {15u, 31u, 1220u}) {
            ASSERT_LT(frame, source.frames.size());
            const auto& sprites = source.frames[frame];
            for (int row = 0; row < kLibraryRowCount; ++row) {
                SCOPED_TRACE(testing::Message() << "effect " << effect << " frame " << frame << " row " << row);
                const int16_t y = static_cast<int16_t>(-108 + 36 * row);
                const auto at = [&](const contentkit::EffectSpriteSource& s) {
                    return s.x == 184 && s.y == y && s.width == 252 && s.height == 22;
                };
                std::ptrdiff_t bar = -1;
                std::ptrdiff_t name = -1;
                for (std::size_t i = 0; i < sprites.size(); ++i) {
                    if (!at(sprites[i])) continue;
                    if ((sprites[i].flags & kUntextured) != 0) {
                        bar = static_cast<std::ptrdiff_t>(i);
                    } else {
                        name = static_cast<std::ptrdiff_t>(i);
                    }
                }
                ASSERT_GE(bar, 0) << "the row's bar";
                ASSERT_GT(name, bar) << "a name drawn over the bar";
                const contentkit::EffectSpriteSource& s = sprites[static_cast<std::size_t>(name)];
                EXPECT_EQ(s.textureIndex, contentkit::kTitleLibraryRowFirstImage + row);
                EXPECT_EQ(s.flags & kSet2, 0) << "from texture set 1, the title image set";
                EXPECT_EQ(s.u, 0);
                EXPECT_EQ(s.v, 0);
                EXPECT_EQ(static_cast<uint32_t>(s.uWidth), contentkit::kTitleLibraryRowImageWidth);
                EXPECT_EQ(static_cast<uint32_t>(s.vHeight), contentkit::kTitleLibraryRowImageHeight);
                EXPECT_EQ(s.color & 0xFFFFFF00u, 0xFFFFFF00u) << "white, so the name keeps its own colour";
                if (frame >= 31) {
                    EXPECT_EQ(s.color & 0xFFu, 0xFFu);
                }
            }
        }
    }
    for (const int effect : {285, 290}) {
        ASSERT_TRUE(set.effects.contains(effect)) << effect;
        for (const auto& sprites : set.effects.at(effect).frames) {
            for (const contentkit::EffectSpriteSource& s : sprites) EXPECT_NE(s.flags & kUntextured, 0) << effect;
        }
    }
}

// A copy of the demo's system texts with one language's main file edited; the start-up content written from it.
class TitleNameTextsTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(SourceDir() + "/systext", source_ / "systext",
                              std::filesystem::copy_options::recursive);
    }
    std::string MainFile(const char* language) const {
        return source_ / ("systext/" + std::string(language) + "/main.txt");
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    std::string Written(std::string& error) const {
        return contentkit::WriteDemoStartUpContent({source_.Path(), out_.Path()}, error) ? "written" : error;
    }

    testsupport::TempDir source_;
    testsupport::TempDir out_;
};

TEST_F(TitleNameTextsTest, AnEntryShortOfANameIsRefusedWithItsFile) {
    struct Case {
        const char* language;
        const char* from;  // replaced by `to` in the language's main file
        const char* to;
        const char* expected;  // the error after the file's path
    };
    const Case cases[] = {
        {"EN", "Flow Chart\nHints\n", "Flow Chart\n", ": TITLE_LIBRARY_ROWS needs 7 lines, one name a row"},
        {"EN", "[TITLE_LIBRARY_ROWS]", "[TITLE_LIBRARY]", ": TITLE_LIBRARY_ROWS needs 7 lines, one name a row"},
        {"KR", "[TITLE_LIBRARY_ROWS]", "; [TITLE_LIBRARY_ROWS]", ": TITLE_LIBRARY_ROWS needs 7 lines, one name a row"},
        {"EN", "System\nQuit\nLanguage\n", "System\n", ": TITLE_MENU_ITEMS needs 6 lines, one name an item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.to);
        const std::string path = MainFile(c.language);
        const std::string original = Read(path);
        std::string edited = original;
        const std::size_t at = edited.find(c.from);
        ASSERT_NE(at, std::string::npos);
        edited.replace(at, std::string(c.from).size(), c.to);
        Write(path, edited);
        std::string error;
        EXPECT_EQ(Written(error), path + c.expected);
        Write(path, original);
    }
}

}  // namespace
