// Face pictures drawn through the face wrapper: the layers of each draw, the request and the parameters.
#include "data/services/face_draws.h"

#include <gtest/gtest.h>

#include <string>

#include "encyclopedia/wrap_face_draws_standin.h"

namespace {

constexpr FaceRecord kRecord{10, 20, 64, 48, 7, 128, {1, 2, 3}, 2, 0x1234, 5, 0x10, 1};

std::string Layers() {
    std::string kinds;
    for (const standin::FaceDraw& draw : standin::FaceDraws()) kinds += draw.kind;
    return kinds;
}

TEST(FaceDraws, EachDrawHasItsLayersAndRequestFlag) {
    using Draw = rask::mt::WrapFace* (*)(const FaceRecord*);
    struct Case {
        Draw draw;
        const char* layers;
        uint32_t flags;
        float extra0;
    };
    for (const Case& c : {Case{DrawFacePicture, "PO", 0x10, 0}, Case{DrawFacePictureDimmed, "PDO", 0x10, 0},
                          Case{DrawFacePictureSplitDim, "PSO", 0x100010, 0}, Case{DrawFacePicturePlain, "P", 0x10, 0},
                          Case{DrawFacePictureExtra, "P", 0x100010, 1}}) {
        SCOPED_TRACE(c.layers);
        standin::FaceDraws().clear();
        EXPECT_EQ(c.draw(&kRecord), rask::mt::WrapFace::Instance());
        EXPECT_EQ(Layers(), c.layers);
        const standin::FaceDraw& picture = standin::FaceDraws().front();
        EXPECT_EQ(picture.request.pictureId, 0x1234);
        EXPECT_EQ(picture.request.secondId, 5);
        EXPECT_EQ(picture.request.flags, c.flags);
        EXPECT_EQ(picture.request.switchByte, 1);
        EXPECT_EQ(picture.params, (rask::mt::FaceParams{10, 20, 64, 48, 7, 128, c.extra0, c.extra0 * 2, c.extra0 * 3}));
        if (std::string(c.layers).back() == 'O') {
            EXPECT_EQ(standin::FaceDraws().back().overlay, 2);
        }
        EXPECT_EQ(c.draw(nullptr), nullptr);
    }
}

}  // namespace
