// The character page's portrait as a story-demo person of its own: the shorter load (loader idle, the bust request,
// its wait on channel 2, then ready), a start refused while a load runs, and the draw of the loaded
// portrait once a page has made it visible: a plain bust at full colour, as the active speaker.
#include <gtest/gtest.h>

#include "dialogue/persons/person_services_standin.h"
#include "encyclopedia/encyclopedia_pictures.h"
#include "encyclopedia/wrap_face_standin.h"

namespace {

using MtA::Ency::PilotPicture;
using vela::mt::Person;

class PilotPictureTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        PilotPicture::DestroyInstance();
        standin::ResetFaceLoader();
        standin::ResetPersonServices();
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
};

TEST_F(PilotPictureTest, ThePortraitLoadsAsKindFiveOnChannelTwoAndIsReadyHidden) {
    EXPECT_EQ(Picture().GetPersonKind(), 5);
    ASSERT_TRUE(Picture().StartPortrait(7, 2));
    EXPECT_EQ(Picture().ready, 0);
    EXPECT_EQ(StepsUntilReady(), 2) << "the request on the first step, the wait and the hook on the second";
    EXPECT_EQ(standin::FaceLoader().lastId, 7);
    EXPECT_EQ(standin::FaceLoader().lastSubId, 2) << "the look is the face";
    EXPECT_EQ(standin::FaceLoader().lastPollValue, 2);
    EXPECT_FALSE(Picture().IsActionRunning());
    EXPECT_TRUE(Picture().Has(Person::kActiveSpeaker));
    EXPECT_EQ(Picture().GetFaceDraw(), Person::FaceDraw::kPlainBust);
    EXPECT_EQ(Picture().Draw(), 1) << "hidden until a page shows it";
    EXPECT_EQ(standin::PersonServiceCalls().count, 0);
}

TEST_F(PilotPictureTest, AStartWhileALoadRunsIsRefusedAndTheFirstLoadGoesOn) {
    standin::FaceLoader().pollAnswer = 2;  // still loading
    ASSERT_TRUE(Picture().StartPortrait(7, 2));
    Picture().Update();
    Picture().Update();
    EXPECT_EQ(Picture().ready, 0);
    EXPECT_FALSE(Picture().StartPortrait(8, 0));
    standin::FaceLoader().pollAnswer = 1;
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
    const standin::PersonServices& calls = standin::PersonServiceCalls();
    ASSERT_EQ(calls.count, 2) << "no colour key: the face draw, then the colour cleared";
    const standin::PersonDrawNote& note = calls.notes[0];
    EXPECT_EQ(note.call, standin::PersonDrawCall::kFacePicture);
    EXPECT_EQ(calls.notes[1].call, standin::PersonDrawCall::kClearStatusColour);
    EXPECT_EQ(note.record.personId, 7);
    EXPECT_EQ(note.record.faceId, 2);
    EXPECT_EQ(note.record.frameId, 9) << "person kind 5 has frame 9 at every position";
    // The story-demo normal preset of place 0 (128, 128, 128, 255), lit, opacity whole for the active speaker.
    EXPECT_EQ(note.record.r, 128);
    EXPECT_EQ(note.record.a, 255);
    EXPECT_EQ(note.record.lit, 1);
    EXPECT_EQ(note.record.opacity, 255);
    // Without the character page's layout the placement is empty.
    EXPECT_EQ(note.record.width, 0);
    EXPECT_EQ(note.record.height, 0);
}

}  // namespace
