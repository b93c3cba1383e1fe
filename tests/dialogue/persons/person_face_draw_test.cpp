// A dialogue person drawn with its face through the status pictures and the 2D layer: the bust loads as the pilot's
// whole picture of its frame's layout, and the status colour of the person's colour key tints the drawn picture
// until it is cleared.
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_set.h"

#include "contentkit/dds_writer.h"
#include "contentkit/master_data_set.h"
#include "contentkit/status_image_writer.h"
#include "data/services/face_images.h"
#include "dialogue/persons/bust_pool.h"
#include "dialogue/state/global_stuff.h"
#include "draw2d/draw2d_fixture.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"
#include "support/recording_context_2d.h"

#include <gtest/gtest.h>

namespace {

using MtA::PersonFactoryLike;
using vela::mt::Person;

const std::string kPictureFolder = "data\\StatusImage\\";
constexpr int32_t kPilot = -20;
// The same number goes into the pilot's sortValue and into the row of the picture set file. The
// two must agree, since that is how the pilot is matched to its picture.
constexpr int32_t kPicture = 5;

std::vector<uint8_t> Solid() {
    std::vector<uint8_t> rgba;
    // 64 opaque grey pixels fill the 8 x 8 picture. The test reads the tint from the vertex
    // colours, so the grey itself does not enter the expected values.
    for (int k = 0; k < 64; ++k) rgba.insert(rgba.end(), {200, 200, 200, 255});
    return contentkit::WriteDdsRgba8(8, 8, rgba);
}

class PersonFaceDrawTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        // The face calls are shared by the whole process, so the ones in force are kept and put
        // back in TearDown.
        previous_ = GetFaceImageCalls();
        SetFaceImageCalls({RequestPilotPictureState, DrawPilotPicture, SetPictureTint, ResetPictureTint});
        files.realTextures = true;
        for (int32_t n = 0; n < 8; ++n) files.Put(kPictureFolder + "FM00.cpk", "ID0000" + std::to_string(n) + ".DDS", Solid());
        contentkit::MasterDataSet set;
        set.AddPilot(kPilot, 0, "pilot");
        set.pilotNames.back().sortValue = kPicture;
        testsupport::LoadMasterDataInMemory(set);
        // The files lead from one to the next: FSET.cpk lists S.cpk, whose row for picture 5 names
        // entry 51 of WH.cpk. They have to be in place before LoadStatusPictureSets runs.
        files.PutIndexed(kPictureFolder + "FSET.cpk", 0, contentkit::WritePictureSetList({"S.cpk"}));
        files.PutIndexed(kPictureFolder + "S.cpk", 0,
                         contentkit::WritePictureSetFile("FA.cpk", "WH.cpk", {{kPicture, -1, 0, {{50, 0}}, {{51, 0}}}}));
        files.Put(kPictureFolder + "WH.cpk", contentkit::PictureEntryName(51, false), Solid());
        files.Put(kPictureFolder + "WH.cpk", contentkit::PictureEntryName(51, true), {});
        LoadStatusPictureSets();
        LoadFixedImages();
        UpdateImagePools();
        MtA::GlobalStuff::Instance()->SetMode(2);  // a map event
    }
    void TearDown() override {
        PersonFactoryLike::DestroyInstance();
        MtA::PersonReady::DestroyInstance();
        MtA::PoolRawBustData::DestroyInstance();
        MtA::GlobalStuff::DestroyInstance();
        files.ReleaseAll();
        SetFaceImageCalls(previous_);
        testsupport::ResetMasterData();
        Draw2DTest::TearDown();
    }

    testsupport::FakePictureFiles files;
    testsupport::RecordingGraphicsContext2D recorder;
    FaceImageCalls previous_;
};

TEST_F(PersonFaceDrawTest, APersonIsDrawnWithItsFaceAndTheStatusColourTintsItUntilCleared) {
    PersonFactoryLike& persons = *PersonFactoryLike::Instance();
    // The flag is set before the line is prepared, so the person skips the fade and its first draw
    // returns 5 instead of 4.
    persons.GetOrCreate(PersonFactoryLike::kIncoming)->SetFlag(Person::kInstant, true);
    ASSERT_TRUE(persons.SetSpeakerSlot(0, kPilot, 0, 1));
    int frames = 0;
    while (persons.ReadyStep() == Person::kUpdateRunning && frames < 20) {
        // Each turn plays one frame: the action polls for the bust, then the pools are updated so
        // that the picture can arrive before the next poll. The limit of 20 keeps a stuck load
        // from hanging the test.
        UpdateImagePools();
        ++frames;
    }
    ASSERT_LT(frames, 20) << "the bust loaded";
    persons.CommitVisibility();
    Person& person = *persons.Get(0);
    person.SetFlag(Person::kActiveSpeaker, true);
    const vela::mt::PersonDrawContext context;

    // Colour key 3: (255, 17, 55) tints the picture drawn onto the screen.
    person.SetColourKey(3);
    // Earlier draws are dropped so that the last recorded one belongs to the call below.
    recorder.Clear();
    EXPECT_EQ(person.Draw(&context), 5);
    ASSERT_FALSE(recorder.draws.empty()) << "the face was drawn";
    const testsupport::RecordedDraw2D& tinted = recorder.draws.back();
    ASSERT_FALSE(tinted.vertices.empty());
    // Red sits in the lowest byte: 255, 17, 55 is FF, 11, 37 in hexadecimal and packs to 0x3711FF.
    // The mask leaves the alpha byte out of the comparison.
    EXPECT_EQ(tinted.vertices[0].color & 0x00FFFFFFu, 0x3711FFu);

    // Without a key the colour was cleared after the draw before: white.
    person.SetColourKey(0);
    recorder.Clear();
    EXPECT_EQ(person.Draw(&context), 5);
    ASSERT_FALSE(recorder.draws.empty());
    EXPECT_EQ(recorder.draws.back().vertices[0].color & 0x00FFFFFFu, 0xFFFFFFu);
}

}  // namespace
