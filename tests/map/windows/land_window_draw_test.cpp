// The land window the target selections draw, over the demo skin in English and read back as glyphs: it shows the
// terrain effects of the cell under the map cursor after their headings.
#include "data/onmap/map_grid.h"
#include "map/windows/free_cursor.h"
#include "support/demo_draw_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

class LandWindowDrawTest : public testsupport::DemoSkinDrawTest {
protected:
    void SetUp() override {
        DemoSkinDrawTest::SetUp();
        saved_ = GetMapGrid().cells[0];
        savedWidth_ = GetMapGrid().width;
        savedHeight_ = GetMapGrid().height;
        GetMapGrid().width = 1;
        GetMapGrid().height = 1;
    }
    void TearDown() override {
        GetMapGrid().cells[0] = saved_;
        GetMapGrid().width = savedWidth_;
        GetMapGrid().height = savedHeight_;
        DemoSkinDrawTest::TearDown();
    }

private:
    MapCell saved_{};
    uint16_t savedWidth_ = 0;
    uint16_t savedHeight_ = 0;
};

// Without a camera the cursor cell is (0, 0). Values from the terrain-effect rows: a repair yard restores 20% HP,
// rocks lower damage by 15% and add 15% evasion.
TEST_F(LandWindowDrawTest, TheCursorCellsTerrainEffectsStandAfterTheirHeadings) {
    const struct {
        const char* what;
        uint8_t terrainType;
        std::vector<std::string> lines;  // from the top down
    } cases[] = {
        {"repair yard", 19, {"Def0Eva0", "HP20EN0"}},
        {"rocks", 22, {"Def15Eva15", "HP0EN0"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        GetMapGrid().At(0, 0)->terrainType = c.terrainType;
        recorder.Clear();
        DrawCursorLandWindow(0.0f);
        std::vector<std::string> lines;
        for (const auto& [key, line] : testsupport::DrawnAsciiLines(recorder)) {
            std::string squeezed;
            for (char ch : line) {
                if (ch != ' ') squeezed += ch;
            }
            if (!squeezed.empty()) lines.push_back(squeezed);
        }
        EXPECT_EQ(lines, c.lines);
    }
}

}  // namespace
