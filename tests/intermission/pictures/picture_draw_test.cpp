// Status pictures drawn by the 2D layer: a composited face with its backdrop, alpha and tint in real pixels, the
// passes of colour operation 12, and the frame decorations chosen by brightness.
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"

#include "contentkit/dds_writer.h"
#include "draw2d/draw2d_fixture.h"
#include "support/fake_picture_files.h"
#include "support/recording_context_2d.h"

#include <gtest/gtest.h>

namespace {

namespace pic = pictureflag;
const std::string kDrawFolder = "data\\StatusImage\\";

// An 8 x 8 picture: the left half opaque red, the right half transparent.
std::vector<uint8_t> HalfRedPicture() {
    std::vector<uint8_t> rgba(8 * 8 * 4, 0);
    for (std::size_t y = 0; y < 8; ++y) {
        for (std::size_t x = 0; x < 4; ++x) {
            uint8_t* p = &rgba[(y * 8 + x) * 4];
            p[0] = 255;
            p[3] = 255;
        }
    }
    return contentkit::WriteDdsRgba8(8, 8, rgba);
}

class PictureDrawTest : public draw2dtest::Draw2DTest {
protected:
    // A 2D library made by a test without a graphics context would be taken over as it is.
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        files.realTextures = true;
        // Fixed images: 7 (the backdrop of faces) white, the others grey.
        for (int32_t n = 0; n < 8; ++n) {
            files.Put(kDrawFolder + "FM00.cpk", "ID0000" + std::to_string(n) + ".DDS",
                      n == 7 ? testsupport::SolidPicture(255, 255, 255) : testsupport::SolidPicture(90, 90, 90));
        }
        files.Put(kDrawFolder + "FF00.cpk", "ID00000.DDS", HalfRedPicture());
        files.Put(kDrawFolder + "FB00.cpk", "ID00000.DDS", HalfRedPicture());
        files.Put(kDrawFolder + "FB00.cpk", "ID00000.DIF", {});
        LoadFixedImages();
        UpdateImagePools();
    }
    void TearDown() override {
        files.ReleaseAll();
        Draw2DTest::TearDown();
    }
    // Asks for a picture, lets its texture be made, and draws it.
    int DrawTwice(int32_t picture, uint32_t flags, float alpha) {
        DrawPicture(picture, 0, flags, 0, 0, 0, 1, alpha, 1);
        UpdateImagePools();
        return DrawPicture(picture, 0, flags, 0, 0, 0, 1, alpha, 1);
    }

    testsupport::FakePictureFiles files;
};

TEST_F(PictureDrawTest, ACompositedFaceShowsItsBackdropInItsShapeWithAlphaAndTint) {
    SetPictureTint(0x000080FFu);  // red 0xFF, green 0x80, blue 0
    EXPECT_EQ(DrawTwice(9, pic::kFace | pic::kComposite, 0.5f), 0);
    // The default face is 240 x 280 of 1920 x 1080: 8 x 9.3 pixels of the 64 x 36 target, its left half opaque.
    // Composed: the white backdrop where the picture is opaque, tinted, at alpha 0.5 over opaque black.
    const draw2dtest::Pixel inside = draw2dtest::TargetPixel(0, 1, 4);
    EXPECT_NEAR(inside[0], 127, 3);
    EXPECT_NEAR(inside[1], 64, 3);
    EXPECT_NEAR(inside[2], 0, 3);
    const draw2dtest::Pixel transparentHalf = draw2dtest::TargetPixel(0, 6, 4);
    EXPECT_NEAR(transparentHalf[0], 0, 3);
    const draw2dtest::Pixel outside = draw2dtest::TargetPixel(0, 20, 20);
    EXPECT_NEAR(outside[0], 0, 3);
    EXPECT_EQ(GetCurrentRenderTarget2D(), 0) << "the drawing target is back";
    ResetPictureTint();
}

TEST_F(PictureDrawTest, AFaceWithoutCompositeIsDrawnStraightOntoTheTarget) {
    EXPECT_EQ(DrawTwice(9, pic::kFace, 1.0f), 0);
    EXPECT_NEAR(draw2dtest::TargetPixel(0, 1, 4)[0], 255, 3);
    EXPECT_NEAR(draw2dtest::TargetPixel(0, 6, 4)[0], 0, 3);
}

TEST_F(PictureDrawTest, OperationTwelveDrawsTwiceUnlessOnePassIsAsked) {
    testsupport::RecordingGraphicsContext2D recorder;
    struct Case {
        const char* name;
        uint32_t flags;
        std::vector<int32_t> presets;  // of the draws onto the drawing target (the recorder names a target only
                                       // once it changes)
    };
    const Case cases[] = {
        {"face, two passes", pic::kFace | pic::kOperation12Twice, {12, 7}},
        {"face, one pass", pic::kFace | pic::kOperation12Once, {12}},
        {"whole picture composed, two passes", pic::kWhole | pic::kOperation12Twice, {12, 7}},
        {"whole picture composed, one pass", pic::kWhole | pic::kOperation12Once, {12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawPicture(9, 0, c.flags, 0, 0, 0, 1, 1, 1);
        UpdateImagePools();
        recorder.Clear();
        DrawPicture(9, 0, c.flags, 0, 0, 0, 1, 1, 1);
        draw2d::FlushDraws();
        std::vector<int32_t> presets;
        for (const auto& d : recorder.draws) {
            if (d.target != 1) presets.push_back(d.blendPreset);  // not the scratch target
        }
        EXPECT_EQ(presets, c.presets);
    }
}

TEST_F(PictureDrawTest, TheFrameOfLayoutTwoIsBrightFromBrightnessPointSix) {
    testsupport::RecordingGraphicsContext2D recorder;
    // The default whole picture sits at 160 + (-480) with 1600 width: its right edge passes 1240.
    for (const float brightness : {0.6f, 0.59f}) {
        SCOPED_TRACE(brightness);
        ResetCharacterPictureSlots();
        DrawPicture(9, 0, 2, 0, 0, 0, 1, 1, brightness);
        UpdateImagePools();
        recorder.Clear();
        ASSERT_EQ(DrawPicture(9, 0, 2, 0, 0, 0, 1, 1, brightness), 0);
        draw2d::FlushDraws();
        // The frame is fixed image 4 drawn at x 200 (bright) or 0 (dim) into the scratch target, in two passes.
        std::vector<float> frameLefts;
        for (const auto& d : recorder.draws) {
            if (d.target != 1 || d.blendPreset != 12 || d.vertices.size() != 4) continue;
            frameLefts.push_back(d.vertices[0].x);
        }
        ASSERT_EQ(frameLefts.size(), 1u);
        EXPECT_NEAR(frameLefts[0], brightness >= 0.6f ? (200.0f - 960.0f) / 960.0f : -1.0f, 1e-4);
    }
}

}  // namespace
