// The battle result notice drawn over the demo skin in English and read back as glyphs: the summary's and the unit
// card's values each stand on their own line after their heading, and no two glyphs lie over each other.
#include "ui/providers/battle_reward.h"
#include "support/demo_draw_fixture.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/dialogs/notice_sequences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

class BattleResultLayoutTest : public testsupport::DemoSkinDrawTest {
protected:
    void TearDown() override {
        GetBattleResultNotices() = BattleResultNotices{};
        DemoSkinDrawTest::TearDown();
    }
    // The battle result window showing `record`, drawn once.
    void DrawResult(const BattleRewardRecord& record) {
        BattleResultNotices& notices = GetBattleResultNotices();
        notices = BattleResultNotices{};
        notices.count = 1;
        notices.current = 0;
        notices.items[0] = {2, &record};
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        param.userData = &notices;
        GetSystemSkin()->DrawPartByName("KZFK_DL_Hanyo_Get1", &param, kBattleResultPaneTable);
    }
};

TEST_F(BattleResultLayoutTest, EachValueStandsAfterItsHeadingAndNoGlyphsOverlap) {
    BattleRewardRecord record;
    record.subjectId = 0;
    std::strcpy(record.subjectName, "Vanguard");
    record.values[0] = 3400;  // money
    record.values[1] = 12;    // experience
    record.cardValues[0] = 5;  // level
    record.cardValues[1] = 12;
    record.cardValues[2] = 7;  // kills
    DrawResult(record);

    const std::map<int32_t, std::string> lines = testsupport::DrawnAsciiLines(recorder);
    std::string all;
    for (const auto& [key, line] : lines) all += line + "|";
    SCOPED_TRACE(all);
    // Left column: the robot, then money and experience; right column: level, experience and kills.
    const struct {
        const char* heading;
        std::string value;
    } rows[] = {{"Money", "3400"}, {"Exp", "12"}, {"Lv", "5"}, {"Kills", "7"}};
    for (const auto& row : rows) {
        const int32_t key = testsupport::GlyphLineOf(lines, row.heading);
        ASSERT_NE(key, INT32_MIN) << row.heading;
        const std::string line = testsupport::GlyphLineNear(lines, key);
        const std::size_t at = line.find(row.heading);
        EXPECT_EQ(line.substr(at + std::strlen(row.heading), row.value.size()), row.value) << line;
    }
    EXPECT_NE(all.find("Vanguard"), std::string::npos);

    // Two different glyphs of one colour whose cells start within half a cell of each other stand on one place (an
    // outline pass repeats the same glyph a little apart: not counted).
    const std::vector<texttest::DrawnGlyph> glyphs =
        texttest::DrawnGlyphs(recorder, testsupport::PrintableAsciiCodes());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            const texttest::DrawnGlyph& a = glyphs[i];
            const texttest::DrawnGlyph& b = glyphs[j];
            if (a.color != b.color || a.code == b.code) continue;
            const bool together = std::fabs(a.x - b.x) < (a.right - a.x) / 2 && std::fabs(a.y - b.y) < (a.bottom - a.y) / 2;
            EXPECT_FALSE(together) << "'" << static_cast<char>(a.code) << "' and '" << static_cast<char>(b.code)
                                   << "' at " << a.x << "," << a.y;
        }
    }
}

}  // namespace
