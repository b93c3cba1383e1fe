// The frame's end as the game runs it (EndFrame2DScaled): target 0 onto the back buffer at the
// output scale, then the aspect bars.
#include "draw2d/frame2d.h"
#include "draw2d/draw2d_fixture.h"

#include <string>

namespace draw2dtest {
namespace {

class EndFrameTest : public Draw2DTest {
protected:
    void TearDown() override {
        SetOutputScaleOverride(false);
        SetAspectBarFlags(3);
        Draw2DTest::TearDown();
    }
    // The back buffer (64 x 36), top row first.
    std::vector<Pixel> BackBuffer() {
        gfx::RenderTarget* backBuffer = context_->GetFrameBuffer().GetBackBufferTarget();
        return ReadTexture(backBuffer != nullptr ? backBuffer->GetTexture() : nullptr);
    }
    // The back buffer as rows of 'R' (red), '.' (black) and '?' (anything else).
    std::vector<std::string> Picture() {
        const std::vector<Pixel> pixels = BackBuffer();
        std::vector<std::string> rows(kHeight, std::string(kWidth, '?'));
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const Pixel& p = pixels[i];
            char c = '?';
            if (p[0] > 250 && p[1] < 5 && p[2] < 5) c = 'R';
            if (p[0] < 5 && p[1] < 5 && p[2] < 5) c = '.';
            rows[i / kWidth][i % kWidth] = c;
        }
        return rows;
    }
};

// Target 0 filled red, composed by the frame's end on a 64 x 36 back buffer. The display scale is 1 on this platform
// (and the override asks for 1), so the picture reaches every edge. A client narrower than 16:9 gets black bars over
// the top and bottom eighth (4:3: bars beyond 0.75 of the half-height, 4.5 rows each); a wider one over the sides
// (8:3: beyond 2/3 of the half-width, 10.7 columns each). The bars are drawn over the picture, never under it.
TEST_F(EndFrameTest, TheFrameFillsTheBackBufferAndTheBarsLieOverIt) {
    struct Case {
        int32_t clientWidth;
        int32_t clientHeight;
        uint32_t barFlags;
        bool scaleOverride;
        int blackRows;     // at the top and at the bottom
        int blackColumns;  // at the left and at the right
    };
    const Case cases[] = {
        {64, 36, 3, false, 0, 0},  // 16:9: no bars
        {64, 36, 3, true, 0, 0},
        {48, 36, 3, false, 4, 0},  // 4:3: letterbox
        {48, 36, 1, false, 0, 0},  // only the side bars are asked for
        {96, 36, 3, false, 0, 10},  // 8:3: pillars
        {96, 36, 2, false, 0, 0},   // only the top and bottom bars are asked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.clientWidth) + " x " + std::to_string(c.clientHeight) + " bars " +
                     std::to_string(c.barFlags) + (c.scaleOverride ? " override" : ""));
        StartLayer(c.clientWidth, c.clientHeight, 1);
        SetAspectBarFlags(c.barFlags);
        SetOutputScaleOverride(c.scaleOverride);
        SetRenderTarget2D(0);
        ClearRenderTarget2D(255, 0, 0, 255);
        EndFrame2DScaled();
        const std::vector<std::string> rows = Picture();
        for (int y = 0; y < kHeight; ++y) {
            // The band's edge row or column, half covered, may blend; every other pixel is one or the other.
            const bool rowEdge = c.blackRows > 0 && (y == c.blackRows || y == kHeight - 1 - c.blackRows);
            const bool rowBlack = y < c.blackRows || y > kHeight - 1 - c.blackRows;
            for (int x = 0; x < kWidth; ++x) {
                const bool columnEdge = c.blackColumns > 0 && (x == c.blackColumns || x == kWidth - 1 - c.blackColumns);
                if (rowEdge || columnEdge) continue;
                const bool black = rowBlack || x < c.blackColumns || x > kWidth - 1 - c.blackColumns;
                ASSERT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)], black ? '.' : 'R')
                    << "at " << x << ", " << y;
            }
        }
        BeginFrame2D();
    }
}

}  // namespace
}  // namespace draw2dtest
