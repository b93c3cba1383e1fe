// The unit search's grid layouts over the demo skin: the grid spans the screen, so the layout itself (without the
// panes that draw the items, the cursor and the pages) puts nothing over it: no frame, no mark.
#include "support/demo_draw_fixture.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

using SearchGridLayoutTest = testsupport::DemoSkinDrawTest;

// The grid's three panes, drawing nothing.
void NoPane(SkinRecord, DrawParam*) {}
const SkinCallback kNoPanes[4] = {nullptr, NoPane, NoPane, NoPane};

TEST_F(SearchGridLayoutTest, TheGridLayoutsDrawNoShapeOfTheirOwn) {
    for (const char* key : {"KZFK_Kensaku_Kou_Seisin", "KZFK_Kensaku_Kou_Skill", "KZFK_Kensaku_Kou_Nouryku"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(GetSystemSkin()->FindByName(2, key), nullptr);
        recorder.Clear();
        DrawParam param;
        InitDrawParam(param);
        GetSystemSkin()->DrawPartByName(key, &param, kNoPanes);
        std::size_t shapes = 0;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            if (draw.fragmentProgram != 17) ++shapes;  // 17: glyphs
        }
        EXPECT_EQ(shapes, 0u);
    }
}

}  // namespace
