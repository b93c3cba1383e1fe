// Face pictures drawn through the face wrapper: the face picture asked of the face-picture service, and the boxes
// each draw puts over it, read back from the recording context.
#include "data/services/face_draws.h"

#include <gtest/gtest.h>

#include <string>

#include "draw2d/draw2d_fixture.h"
#include "support/scripted_face_images.h"
#include "support/recording_context_2d.h"

namespace {

constexpr FaceRecord kRecord{10, 20, 64, 48, 7, 128, {1, 2, 3}, 2, 0x1234, 5, 0x10, 1};

class FaceDraws : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        SetVirtualScreen(4);
        rask::mt::WrapFace::DestroyInstance();
    }
    void TearDown() override {
        rask::mt::WrapFace::DestroyInstance();
        Draw2DTest::TearDown();
    }
    // The boxes drawn: 'b' opaque black, 'g' black fading downward, 'o' the highlight colour.
    std::string Boxes() const {
        std::string kinds;
        for (const testsupport::RecordedDraw2D& draw : recorder.draws) {
            const uint32_t top = draw.vertices[0].color;
            const uint32_t bottom = draw.vertices[3].color;
            if (top == 0xFF000000u) {
                kinds += bottom == top ? 'b' : 'g';
            } else {
                kinds += 'o';
            }
        }
        return kinds;
    }
    testsupport::RecordingGraphicsContext2D recorder;
    testsupport::ScriptedFaceImages faces;
};

TEST_F(FaceDraws, EachDrawHasItsBoxesAndRequestFlag) {
    using Draw = rask::mt::WrapFace* (*)(const FaceRecord*);
    struct Case {
        Draw draw;
        const char* boxes;
        uint32_t flags;
    };
    for (const Case& c : {Case{DrawFacePicture, "o", 0x10}, Case{DrawFacePictureDimmed, "bo", 0x10},
                          Case{DrawFacePictureSplitDim, "bgo", 0x100010}, Case{DrawFacePicturePlain, "", 0x10},
                          Case{DrawFacePictureExtra, "", 0x100010}}) {
        SCOPED_TRACE(c.boxes);
        faces.Clear();
        recorder.Clear();
        EXPECT_EQ(c.draw(&kRecord), rask::mt::WrapFace::Instance());
        EXPECT_EQ(Boxes(), c.boxes);
        ASSERT_EQ(faces.draws.size(), 1u) << "the picture";
        const testsupport::ScriptedFaceImages::Draw& picture = faces.draws.front();
        EXPECT_EQ(picture.pilotId, 0x1234);
        EXPECT_EQ(picture.face, 5);
        EXPECT_EQ(picture.style, c.flags);
        EXPECT_FLOAT_EQ(picture.x, 10);
        EXPECT_FLOAT_EQ(picture.y, 20);
        EXPECT_FLOAT_EQ(picture.depth, 7);
        EXPECT_FLOAT_EQ(picture.alpha, 128 / 255.0f) << "a bright item takes the record's alpha";
        EXPECT_FLOAT_EQ(picture.brightness, 1.0f);
        for (const testsupport::RecordedDraw2D& box : recorder.draws) {
            EXPECT_FLOAT_EQ(box.vertices[0].x, 10);
            EXPECT_FLOAT_EQ(box.vertices[3].x, 74);
        }
        EXPECT_EQ(c.draw(nullptr), nullptr);
    }
    // The record's overlay 2 is the third colour set, whose pulse stepped with each overlay drawn.
    EXPECT_FLOAT_EQ(rask::mt::WrapFace::Instance()->Pulse(2).a, 0.64f - 3 * 0.005f);
    EXPECT_FLOAT_EQ(rask::mt::WrapFace::Instance()->Pulse(0).a, 0.64f);
}

}  // namespace
