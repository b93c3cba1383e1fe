// The game-mode prompt drawn over the demo skin in English, on an atlas whose glyphs advance half their cell: the
// mode names and the description set their letters by the glyphs' own advances, not one full-width pitch apart.
#include "support/demo_draw_fixture.h"
#include "ui/key_help.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace gamemodedrawtest {
namespace {

// Every glyph of the atlas advances 4 of its 8 pixels.
constexpr int32_t kNarrowAdvance = 4;

class GameModePromptDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        texttest::LoadFakeAtlas(testsupport::PrintableAsciiCodes(), 2, kNarrowAdvance);
    }

    // The left edges of the white glyphs (not their outlines) of the first drawn line that holds `word`, one per
    // letter.
    std::vector<float> LettersOf(const std::string& word) const {
        static const std::u32string codes = testsupport::PrintableAsciiCodes();
        std::map<int32_t, std::vector<std::pair<float, char>>> lines;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, codes)) {
            if (testsupport::SimilarColour(g.color, 0xFFFFFFu))
                lines[testsupport::GlyphLineKey(g.y)].emplace_back(g.x, static_cast<char>(g.code));
        }
        for (auto& [key, glyphs] : lines) {
            std::sort(glyphs.begin(), glyphs.end());
            std::string text;
            for (const auto& g : glyphs) text += g.second;
            const std::size_t at = text.find(word);
            if (at == std::string::npos) continue;
            std::vector<float> xs;
            for (std::size_t i = at; i < at + word.size(); ++i) xs.push_back(glyphs[i].first);
            return xs;
        }
        return {};
    }
};

TEST_F(GameModePromptDrawTest, EnglishLettersAdvanceByTheirOwnWidths) {
    int32_t choice = 0;
    EXPECT_EQ(UpdateGameModePrompt(choice, false), -1);
    // A glyph advances 4 of the cell's 8 texels at the font's glyph height, on the 1920-wide skin screen (960 pixels
    // a normalised unit): the names' font is 32 high, the description's 26. A full-width pitch would be the glyph
    // widths, 28 and 22 pixels.
    struct Case {
        const char* word;
        float step;
    };
    const Case cases[] = {{"Beginner", 32.0f * 4 / 8 / 960},
                          {"Standard", 32.0f * 4 / 8 / 960},
                          {"Guidance", 32.0f * 4 / 8 / 960},
                          {"players", 26.0f * 4 / 8 / 960}};
    for (const Case& c : cases) {
        const std::vector<float> xs = LettersOf(c.word);
        ASSERT_EQ(xs.size(), std::string(c.word).size()) << c.word << " not drawn in " << Text();
        for (std::size_t i = 1; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i] - xs[i - 1], c.step, 1e-4f) << c.word << " letter " << i;
    }
}

}  // namespace
}  // namespace gamemodedrawtest
