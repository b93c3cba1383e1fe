// The simplified battle display's captions (critical, miss, barrier, ...) and status indicators carry their words:
// the content kit draws each row's line of the language's system texts over the row's band. In every language each
// row shows white glyph pixels inside its band (the bands themselves hold none there) and no two rows show the same
// ones; a system-text file short of a line is refused with its path.
#include "contentkit/dds_writer.h"
#include "contentkit/startup_content.h"
#include "contentkit/sys_text_content.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string SourceDir() {
    const char* source = std::getenv("DUN_TEST_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/content/demo";
}

constexpr uint32_t kRowHeight = 40;

// Row `row`'s glyph pixels (white in all three channels) inside its band's edge, one bit a texel.
std::vector<bool> RowWords(const std::vector<uint8_t>& dds, uint32_t width, uint32_t row) {
    std::vector<bool> words;
    for (uint32_t y = row * kRowHeight + 4; y < (row + 1) * kRowHeight - 4; ++y) {
        for (uint32_t x = 4; x < width - 4; ++x) {
            const uint8_t* p = dds.data() + contentkit::kDdsHeaderBytes + (std::size_t{y} * width + x) * 4;
            words.push_back(p[0] >= 235 && p[1] >= 235 && p[2] >= 235);
        }
    }
    return words;
}

TEST(EasyBattleSheetsTest, EveryCaptionAndIndicatorRowCarriesWordsOfItsOwnInEveryLanguage) {
    struct Sheet {
        const char* name;
        uint32_t width, rows;
    };
    constexpr Sheet kCaptions{"captions", 256, 10};
    constexpr Sheet kIndicators{"indicators", 224, 8};
    for (int language = 0; language < static_cast<int>(std::size(contentkit::kSysTextLanguageFolders)); ++language) {
        std::vector<uint8_t> captions, indicators;
        std::string error;
        ASSERT_TRUE(contentkit::DrawEasyBattleSheets({SourceDir(), ""}, language, captions, indicators, error))
            << error;
        for (const auto& [sheet, dds] : {std::pair{kCaptions, &captions}, std::pair{kIndicators, &indicators}}) {
            SCOPED_TRACE(std::string(contentkit::kSysTextLanguageFolders[language]) + " " + sheet.name);
            const std::size_t texels = std::size_t{sheet.width} * kRowHeight * sheet.rows;
            ASSERT_EQ(dds->size(), contentkit::kDdsHeaderBytes + texels * 4);
            std::vector<std::vector<bool>> rows;
            for (uint32_t row = 0; row < sheet.rows; ++row) {
                rows.push_back(RowWords(*dds, sheet.width, row));
                int64_t lit = 0;
                for (const bool on : rows.back()) lit += on ? 1 : 0;
                EXPECT_GT(lit, 20) << "row " << row << " has no words";
                for (uint32_t other = 0; other < row; ++other) {
                    EXPECT_NE(rows[other], rows.back()) << "rows " << other << " and " << row << " read the same";
                }
            }
        }
    }
}

TEST(EasyBattleSheetsTest, AnEntryShortOfALineIsRefusedWithItsFile) {
    testsupport::TempDir source;
    std::filesystem::copy(SourceDir() + "/systext", source / "systext", std::filesystem::copy_options::recursive);
    const std::string path = source / "systext/EN/main.txt";
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    std::string edited = text.str();
    const std::string last = "Aim down\nTerrain down\n";
    const std::size_t at = edited.find(last);
    ASSERT_NE(at, std::string::npos);
    edited.replace(at, last.size(), "Aim down\n");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << edited;

    std::vector<uint8_t> captions, indicators;
    std::string error;
    EXPECT_FALSE(contentkit::DrawEasyBattleSheets({source.Path(), ""}, 1, captions, indicators, error));
    EXPECT_EQ(error, path + ": EASY_BATTLE_INDICATORS needs 8 lines, one a row");
}

}  // namespace
