// The sound select's black-out as the GPU draws it: the whole frame target becomes opaque black (colour 1, 1, 1)
// over whatever was there, depth 1 included.
#include "draw2d/draw2d_fixture.h"
#include "musicwindows/standalone/sound_select_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class SoundSelectBlackOutTest : public draw2dtest::Draw2DTest {
protected:
    // The 2D library made afresh on this suite's drawing context: one left by another test cannot be read back.
    static void SetUpTestSuite() { DestroyGLibInstance(); }
};

TEST_F(SoundSelectBlackOutTest, TheWholeTargetTurnsOpaqueBlack) {
    SetRenderTarget2D(0);
    ClearRenderTarget2D(255, 255, 255, 0);
    soundselect::BlackOut();
    const std::vector<draw2dtest::Pixel> pixels = draw2dtest::ReadTexture(GetOffScreenTexture(0));
    ASSERT_FALSE(pixels.empty());
    const int width = GetOffScreenTargetWidth(0);
    const int height = GetOffScreenTargetHeight(0);
    for (int y : {0, height / 2, height - 1}) {
        for (int x : {0, width / 2, width - 1}) {
            const draw2dtest::Pixel p = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                               static_cast<std::size_t>(x)];
            for (int c = 0; c < 3; ++c) EXPECT_LE(p[static_cast<std::size_t>(c)], 2) << x << "," << y << " " << c;
            EXPECT_EQ(p[3], 255) << x << "," << y;
        }
    }
}

}  // namespace
