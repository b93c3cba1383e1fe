// The unit window over the demo skin in English, read back as glyphs: the pilot's numbers stand as one number each,
// their digits a digit's own width apart, not one atlas cell (a full-width glyph) apart.
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "map/windows/drawn_window_world.h"
#include "map/windows/map_window_world.h"
#include "support/demo_draw_fixture.h"
#include "ui/providers/mini_info_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

class UnitWindowNumbersDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        world_.Start();
    }
    void TearDown() override {
        world_.Stop();
        DemoSkinDrawTest::TearDown();
    }

    // The left edges of the digits drawn on the line that holds `label`, left to right.
    std::vector<float> DigitsBeside(const std::string& label) const {
        const std::map<int32_t, std::string> lines = testsupport::DrawnAsciiLines(recorder);
        const int32_t key = testsupport::GlyphLineOf(lines, label);
        std::vector<float> xs;
        for (const texttest::DrawnGlyph& g : texttest::DrawnGlyphs(recorder, testsupport::PrintableAsciiCodes())) {
            if (g.code >= U'0' && g.code <= U'9' && testsupport::GlyphLineKey(g.y) == key) xs.push_back(g.x);
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }

    mapwindowtest::DrawnWindowWorld<mapwindowtest::MapWindowWorld> world_;
};

TEST_F(UnitWindowNumbersDrawTest, TheLevelAndWillDigitsStandOneDigitWidthApart) {
    rask::mt::TagDun* squad = world_.Squad();
    PilotData& pilot = *GetTagSlotUnit(squad, 0)->pilot->data;
    pilot.will = 100;
    pilot.level = 42;
    recorder.Clear();
    DrawTagInfoWindow(squad, nullptr, true, 0, nullptr, false, 0.0f, nullptr);
    // The pilot pane's numbers use font 1, whose number glyphs are 26 design pixels high on the 1920-wide skin screen
    // (960 pixels a normalised unit). A digit of the atlas advances 4 of its cell's 8 texels, drawn 26 pixels high:
    // 13 pixels. One cell a digit would set them the font's number glyph width apart, 20 pixels.
    const float step = 26.0f * 4 / 8 / 960;
    const struct {
        const char* label;
        std::size_t digits;
    } cases[] = {{"Will", 3}, {"Lv", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<float> xs = DigitsBeside(c.label);
        ASSERT_EQ(xs.size(), c.digits) << testsupport::DrawnAscii(recorder);
        for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], step, 1e-4f) << "digit " << i;
    }
}

}  // namespace
