// The face load's record: a request's answer by the face picture's state, arguments refused before anything is
// asked, and polls that ask again only while the face loads.
#include "data/providers/wrap_face.h"

#include <gtest/gtest.h>

#include "support/scripted_face_images.h"

namespace {

using rask::mt::FaceStyle;
using rask::mt::WrapFace;

// Drives WrapFace against a scripted face-picture service that returns a chosen answer and logs
// each request and draw. RequestFace checks its arguments, asks the service and records the pilot,
// face and state; PollFace repeats the question from that record while it is loading. DrawPicture
// goes straight to the service with the values given and leaves the record alone.
TEST(WrapFaceTest, ARequestAnswersByTheFacePicturesState) {
    testsupport::ScriptedFaceImages faces;
    // Service answers -2 and 2 both give 3 and an idle record, but only the negative one drops the
    // pilot; after 2 the record still holds pilot 7.
    const struct {
        int picture;  // the face-picture service's answer
        int answer;
        int32_t state;
        int32_t pilot;
    } cases[] = {{0, 1, WrapFace::kReady, 7}, {1, 2, WrapFace::kLoading, 7}, {-2, 3, WrapFace::kIdle, -1},
                 {2, 3, WrapFace::kIdle, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        // A new object for each case, so no state or pilot carries over from the previous answer.
        WrapFace face;
        faces.Clear();
        faces.answer = c.picture;
        EXPECT_EQ(face.RequestFace(7, 39, FaceStyle{0x20, 0}), c.answer);
        ASSERT_EQ(faces.requests.size(), 1u);
        EXPECT_EQ(faces.Last().pilotId, 7);
        EXPECT_EQ(faces.Last().face, 39);
        EXPECT_EQ(faces.Last().style, 0x20u);
        EXPECT_EQ(face.State(), c.state);
        EXPECT_EQ(face.PilotId(), c.pilot);
        EXPECT_EQ(face.SpeakerPilotId(), -1) << "no message on screen";
    }
}

TEST(WrapFaceTest, BadArgumentsLeaveTheRecordIdleWithoutAPilotAndAskNothing) {
    testsupport::ScriptedFaceImages faces;
    WrapFace face;
    // A good request first, so that the record is ready with pilot 7 and the refusals have
    // something to wipe.
    ASSERT_EQ(face.RequestFace(7, 3, FaceStyle{}), 1);
    // Face 39 is accepted in the test above and 40 is refused here, so the faces run from 0 to 39;
    // a negative pilot is refused as well.
    for (const auto& [pilot, variant] : {std::pair{7, 40}, std::pair{-1, 0}, std::pair{7, -1}}) {
        faces.Clear();
        EXPECT_EQ(face.RequestFace(pilot, variant, FaceStyle{}), 4) << pilot << " " << variant;
        EXPECT_EQ(face.State(), WrapFace::kIdle);
        EXPECT_EQ(face.PilotId(), -1);
        EXPECT_EQ(face.Face(), -1);
        EXPECT_TRUE(faces.requests.empty());
    }
    EXPECT_EQ(face.PollFace(2), 3) << "idle";
    EXPECT_TRUE(faces.requests.empty());
}

TEST(WrapFaceTest, APollAsksAgainInItsStyleOnlyWhileLoading) {
    testsupport::ScriptedFaceImages faces;
    WrapFace face;
    faces.answer = 1;
    ASSERT_EQ(face.RequestFace(5, 2, FaceStyle{3, 1}), 2);
    // Pilot 5 and face 2 come from the record of the first request; only the style is taken from
    // the poll.
    EXPECT_EQ(face.PollFace(6), 2);
    EXPECT_EQ(faces.Last().style, 6u) << "asked again in the poll's style";
    EXPECT_EQ(faces.Last().pilotId, 5);
    EXPECT_EQ(faces.Last().face, 2);
    faces.answer = 0;
    EXPECT_EQ(face.PollFace(6), 1);
    EXPECT_EQ(face.State(), WrapFace::kReady);
    faces.Clear();
    EXPECT_EQ(face.PollFace(6), 1);
    EXPECT_TRUE(faces.requests.empty()) << "a ready face is not asked for again";

    // A load that fails while polled leaves the record idle.
    faces.answer = 1;
    // A new request puts a ready record back to loading, which the failing poll needs.
    ASSERT_EQ(face.RequestFace(5, 2, FaceStyle{3, 1}), 2);
    faces.answer = -1;
    EXPECT_EQ(face.PollFace(3), 3);
    EXPECT_EQ(face.State(), WrapFace::kIdle);
    EXPECT_EQ(face.PilotId(), -1);
    // The service would now report the face as ready, so an answer of 3 shows that the idle record
    // did not ask it.
    faces.answer = 0;
    EXPECT_EQ(face.PollFace(3), 3) << "nothing to load any more";
}

// A list face: a bright item with its box's alpha, a dark one opaque at half brightness, at the box's place.
TEST(WrapFaceTest, AListFaceIsDrawnBrightOrDark) {
    testsupport::ScriptedFaceImages faces;
    WrapFace face;
    // The last request value picks bright (1) or dark (0). Bright uses the box's alpha, 51 / 255 =
    // 0.2, while the dark draw ignores the 51 and is opaque.
    face.DrawPicture(rask::mt::FaceRequest{9, 4, 0x20, 1}, rask::mt::FaceParams{10, 20, 64, 48, 3, 51, 0, 0, 0});
    face.DrawPicture(rask::mt::FaceRequest{9, 4, 0x20, 0}, rask::mt::FaceParams{10, 20, 64, 48, 3, 51, 0, 0, 0});
    face.DrawPicture(rask::mt::FaceRequest{9, 4, 0x20, 1}, rask::mt::FaceParams{10, 20, 64, 48, 3, 0, 0, 0, 0});
    ASSERT_EQ(faces.draws.size(), 3u);
    EXPECT_EQ(faces.draws[0].pilotId, 9);
    EXPECT_EQ(faces.draws[0].face, 4);
    EXPECT_EQ(faces.draws[0].style, 0x20u);
    EXPECT_FLOAT_EQ(faces.draws[0].x, 10);
    EXPECT_FLOAT_EQ(faces.draws[0].y, 20);
    EXPECT_FLOAT_EQ(faces.draws[0].depth, 3);
    EXPECT_FLOAT_EQ(faces.draws[0].alpha, 0.2f);
    EXPECT_FLOAT_EQ(faces.draws[0].brightness, 1.0f);
    EXPECT_FLOAT_EQ(faces.draws[1].alpha, 1.0f);
    EXPECT_FLOAT_EQ(faces.draws[1].brightness, 0.5f);
    EXPECT_FLOAT_EQ(faces.draws[2].alpha, 1.0f) << "alpha 0 draws opaque";
    // DrawPicture draws without going through RequestFace, so drawing a list leaves no face
    // request behind.
    EXPECT_TRUE(faces.requests.empty()) << "no speaker face kept";
}

}  // namespace
