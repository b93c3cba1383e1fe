// The character page's portrait as a story-demo person of its own: the shorter load (loader idle, the bust request,
// its wait on channel 2, then ready), a start refused while a load runs, and the draw of the loaded
// portrait once a page has made it visible: a plain bust at full colour, as the active speaker.
#include <gtest/gtest.h>

#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "support/scripted_face_images.h"

namespace {

using MtA::Ency::PilotPicture;
using vela::mt::Person;

class PilotPictureTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        PilotPicture::DestroyInstance();
    }
    static PilotPicture& Picture() { return *PilotPicture::Instance(); }
    // Steps until the portrait is ready (at most 10); the steps taken.
    static int StepsUntilReady() {
        int steps = 0;
        while (Picture().ready == 0 && steps < 10) {
            Picture().Update();
            ++steps;
        }
        return steps;
    }
    testsupport::ScriptedFaceImages faces;
};

TEST_F(PilotPictureTest, ThePortraitLoadsAsKindFiveOnChannelTwoAndIsReadyHidden) {
    EXPECT_EQ(Picture().GetPersonKind(), 5);
    faces.answer = 1;  // loading until the wait's first poll
    ASSERT_TRUE(Picture().StartPortrait(7, 2));
    EXPECT_EQ(Picture().ready, 0);
    Picture().Update();
    ASSERT_EQ(faces.requests.size(), 1u);
    EXPECT_EQ(faces.Last().pilotId, 7);
    EXPECT_EQ(faces.Last().face, 2) << "the look is the face";
    EXPECT_EQ(faces.Last().style, 9u) << "person kind 5: frame 9";
    faces.answer = 0;
    EXPECT_EQ(StepsUntilReady(), 1) << "the wait and the hook on the second step";
    EXPECT_EQ(faces.Last().style, 2u) << "polled on channel 2";
    EXPECT_FALSE(Picture().IsActionRunning());
    EXPECT_TRUE(Picture().Has(Person::kActiveSpeaker));
    EXPECT_EQ(Picture().GetFaceDraw(), Person::FaceDraw::kPlainBust);
    EXPECT_EQ(Picture().Draw(), 1) << "hidden until a page shows it";
    EXPECT_TRUE(faces.draws.empty());
}

TEST_F(PilotPictureTest, AStartWhileALoadRunsIsRefusedAndTheFirstLoadGoesOn) {
    faces.answer = 1;  // still loading
    ASSERT_TRUE(Picture().StartPortrait(7, 2));
    Picture().Update();
    Picture().Update();
    EXPECT_EQ(Picture().ready, 0);
    EXPECT_FALSE(Picture().StartPortrait(8, 0));
    faces.answer = 0;
    StepsUntilReady();
    EXPECT_EQ(Picture().ready, 1);
    EXPECT_EQ(Picture().PersonId(), 7);
    EXPECT_EQ(Picture().FaceId(), 2);

    // A new start hides the portrait and waits for its own load.
    Picture().SetFlag(Person::kVisible, true);
    ASSERT_TRUE(Picture().StartPortrait(8, 0));
    EXPECT_EQ(Picture().ready, 0);
    EXPECT_FALSE(Picture().Has(Person::kVisible));
    StepsUntilReady();
    EXPECT_EQ(Picture().PersonId(), 8);
}

TEST_F(PilotPictureTest, AShownPortraitDrawsAPlainBustAtFullColour) {
    ASSERT_TRUE(Picture().StartPortrait(7, 2));
    StepsUntilReady();
    Picture().SetFlag(Person::kVisible, true);
    EXPECT_EQ(Picture().Draw(), 5) << "drawn at full opacity: no fade-in";
    ASSERT_EQ(faces.draws.size(), 1u);
    EXPECT_EQ(faces.tints, std::vector<uint32_t>{faces.kWhite}) << "no colour key: only the colour cleared";
    const testsupport::ScriptedFaceImages::Draw& drawn = faces.draws[0];
    EXPECT_EQ(drawn.tint, faces.kWhite) << "a plain bust";
    EXPECT_EQ(drawn.pilotId, 7);
    EXPECT_EQ(drawn.face, 2);
    EXPECT_EQ(drawn.style, 9u) << "person kind 5 has frame 9 at every position";
    EXPECT_FLOAT_EQ(drawn.alpha, 1.0f) << "opacity whole for the active speaker";
    // The story-demo normal preset of place 0 (128, 128, 128, 255), lit.
    const vela::mt::PersonDrawRecord& record = Picture().LastDrawRecord();
    EXPECT_EQ(record.r, 128);
    EXPECT_EQ(record.a, 255);
    EXPECT_EQ(record.lit, 1);
    // Without the character page's layout the placement is empty.
    EXPECT_EQ(record.width, 0);
    EXPECT_EQ(record.height, 0);
}

}  // namespace
