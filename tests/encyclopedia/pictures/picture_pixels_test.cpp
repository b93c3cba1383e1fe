// The encyclopedia's pictures read back as pixels of a 1920 x 1080 target (one pixel a unit of the reference
// screen), with the status pictures and the picture files of a fake behind them: a list face loaded through the
// face wrapper and drawn bright, darkened or faint, under its opaque, downward-fading and pulsing boxes; the pulse's
// fall and rise over sixty draws; the texture quad before and after its upload; the robot page's picture at its fixed
// place, and nothing while disabled or cleared.
#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <string>
#include <vector>

#include "contentkit/master_data_set.h"
#include "contentkit/status_image_writer.h"
#include "data/services/face_images.h"
#include "dialogue/backgrounds/wrap_texture.h"
#include "draw2d/draw2d_fixture.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "data/providers/wrap_face.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"
#include "support/fake_picture_files.h"
#include "support/master_data_fixture.h"

namespace picture_pixels_test {

using draw2dtest::Pixel;
using MtA::Ency::RobotPicture;
using rask::mt::FaceParams;
using rask::mt::FaceRequest;
using rask::mt::FaceStyle;
using rask::mt::WrapFace;

const std::string kFolder = "data\\StatusImage\\";
constexpr int32_t kPilot = -20;
constexpr int32_t kRedPilot = -21;   // picture 5, red
constexpr int32_t kBluePilot = -22;  // picture 6, blue
constexpr int32_t kRobot = 0x201;
constexpr uint32_t kFaceStyle = pictureflag::kFace;

void ExpectRgb(const Pixel& p, int r, int g, int b, const char* what) {
    EXPECT_NEAR(p[0], r, 2) << what;
    EXPECT_NEAR(p[1], g, 2) << what;
    EXPECT_NEAR(p[2], b, 2) << what;
}

// A pixel and the colour it should have.
struct ExpectedPixel {
    int x, y;
    int r, g, b;
    const char* what;
};

class PicturePixelsTest : public draw2dtest::Draw2DTest {
protected:
    static constexpr int32_t kTargetWidth = 1920;
    static constexpr int32_t kTargetHeight = 1080;

    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void SetUp() override {
        Draw2DTest::SetUp();
        StartLayer(kTargetWidth, kTargetHeight, 1);
        previous_ = GetFaceImageCalls();
        SetFaceImageCalls({RequestPilotPictureState, DrawPilotPicture, SetPictureTint, ResetPictureTint});
        WrapFace::DestroyInstance();
        RobotPicture::DestroyInstance();
        files.realTextures = true;

        // The pilot's face: white, 8 x 8, drawn 240 x 280 (the default face, no picture sets).
        for (int32_t n = 0; n < 8; ++n) files.Put(kFolder + "FM00.cpk", "ID0000" + std::to_string(n) + ".DDS", testsupport::SolidPicture(90, 90, 90));
        files.Put(kFolder + "FF00.cpk", "ID00000.DDS", testsupport::SolidPicture(255, 255, 255));
        LoadFixedImages();

        // The robot: picture 3, drawn from a 1280 x 720 placement.
        contentkit::MasterDataSet set;
        set.Text("");
        set.AddPilot(kPilot, 0, "pilot");
        set.AddPilot(kRedPilot, 0, "red");
        set.pilotNames.back().sortValue = 5;
        set.AddPilot(kBluePilot, 0, "blue");
        set.pilotNames.back().sortValue = 6;
        set.AddRobot(kRobot, 0, "Robot").pictureNumber = 3;
        testsupport::LoadMasterDataInMemory(set);
        files.Put(kFolder + "RG00.cpk", "ID65535", contentkit::WriteRobotPictureTable({{1, 3, -1, "RB.cpk"}}));
        LoadRobotPictureTable();
        files.Put(kFolder + "RB.cpk", contentkit::PictureEntryName(3, false), testsupport::SolidPicture(40, 200, 240));
        files.Put(kFolder + "RB.cpk", contentkit::PictureEntryName(3, true),
                  contentkit::WriteRobotDif({0, 0, 0, 0, 1280, 720, 1280, 720}));
        UpdateImagePools();
        // The list windows draw their faces and boxes blending by alpha.
        SetColorOperation2D(kBlendByAlpha);
    }
    void TearDown() override {
        WrapFace::DestroyInstance();
        RobotPicture::DestroyInstance();
        MtA::Ency::PilotPicture::DestroyInstance();
        files.ReleaseAll();
        ResetRobotPicturesForTest();
        SetFaceImageCalls(previous_);
        testsupport::ResetMasterData();
        Draw2DTest::TearDown();
    }

    // The target's pixels, read once after the draws so far.
    void Read() { pixels_ = draw2dtest::ReadTexture(GetOffScreenTexture(0)); }
    void ExpectPixels(std::initializer_list<ExpectedPixel> expected) const {
        for (const ExpectedPixel& e : expected) ExpectRgb(At(e.x, e.y), e.r, e.g, e.b, e.what);
    }
    Pixel At(int x, int y) const {
        const std::size_t index = static_cast<std::size_t>(y) * kTargetWidth + static_cast<std::size_t>(x);
        return index < pixels_.size() ? pixels_[index] : Pixel{1, 2, 3, 4};
    }
    // The face loaded the way a list asks for it: a request, the pictures' frame, a poll that finds it ready.
    static void LoadFace(WrapFace& face) {
        ASSERT_EQ(face.RequestFace(kPilot, 0, FaceStyle{static_cast<int32_t>(kFaceStyle), 0}), 2) << "loading";
        UpdateImagePools();
        ASSERT_EQ(face.PollFace(kFaceStyle), 1) << "ready";
    }
    static FaceParams Box(float x, float y, float width, float height, float alpha = 255) {
        return FaceParams{x, y, width, height, 0.5f, alpha, 0, 0, 0};
    }

    testsupport::FakePictureFiles files;
    FaceImageCalls previous_;
    std::vector<Pixel> pixels_;
};


TEST_F(PicturePixelsTest, AListFaceIsDrawnBrightDarkOrFaintUnderItsBoxes) {
    WrapFace& face = *WrapFace::Instance();
    LoadFace(face);
    const FaceRequest bright{kPilot, 0, kFaceStyle, 1};
    const FaceRequest dark{kPilot, 0, kFaceStyle, 0};

    face.DrawPicture(bright, Box(0, 0, 240, 280));
    face.DrawPicture(dark, Box(300, 0, 240, 280));
    face.DrawPicture(bright, Box(600, 0, 240, 280, 51));  // alpha 51 of 255
    // The shaded face: face, opaque black box, the pulse of set 0 at 0.64 over it.
    face.DrawPicture(bright, Box(900, 0, 240, 280));
    face.DrawDimQuad(Box(900, 100, 240, 50));
    face.DrawOverlay(Box(900, 100, 240, 50), 0);
    // The faded face: a box of height 7.9 splits at the truncated 7 into 3 opaque rows and 4 fading ones.
    face.DrawPicture(bright, Box(1200, 0, 240, 280));
    face.DrawSplitDim(Box(1200, 100, 240, 7.9f));
    Read();

    ExpectPixels({
        {120, 50, 255, 255, 255, "bright, alpha 255"},
        {120, 279, 255, 255, 255, "the face is 280 high"},
        {120, 281, 0, 0, 0, "below the face"},
        {420, 50, 128, 128, 128, "darkened: half brightness, opaque"},
        {720, 50, 51, 51, 51, "faint: alpha 0.2 over black"},
        {1020, 50, 255, 255, 255, "above the box"},
        {1020, 120, 0, 90, 48, "the pulse (0, 140, 75) at 0.64 over opaque black"},
        {1020, 160, 255, 255, 255, "below the box"},
    });

    ExpectRgb(At(1320, 99), 255, 255, 255, "above the faded box");
    for (int y = 100; y <= 102; ++y) ExpectRgb(At(1320, y), 0, 0, 0, "the opaque upper 3 rows");
    // The lower 4 rows go from black at y 103 to clear at y 107: their centres at 1/8, 3/8, 5/8, 7/8 of the way.
    for (int row = 0; row < 4; ++row) {
        const int expected = static_cast<int>(255.0f * (2 * row + 1) / 8.0f + 0.5f);
        EXPECT_NEAR(At(1320, 103 + row)[0], expected, 4) << "fading row " << row;
    }
    ExpectRgb(At(1320, 107), 255, 255, 255, "the box ends at the truncated height");
}

TEST_F(PicturePixelsTest, ThePulseFallsFor29DrawsAndRisesBackOverTheNext29) {
    WrapFace& face = *WrapFace::Instance();
    // Sixty draws of set 1, side by side over black: draw n shows the alpha it found.
    for (int n = 1; n <= 60; ++n) face.DrawOverlay(Box(static_cast<float>(30 * (n - 1)), 500, 20, 20), 1);
    Read();
    auto green = [&](int n) { return static_cast<int>(At(30 * (n - 1) + 10, 510)[1]); };
    ExpectRgb(At(10, 510), 0, 90, 48, "draw 1 at 0.64");
    EXPECT_NEAR(green(29), 70, 1) << "draw 29 at 0.50";
    EXPECT_NEAR(green(30), 69, 1) << "draw 30 at 0.495, the lowest";
    EXPECT_NEAR(green(59), 90, 1) << "draw 59 back at 0.64";
    EXPECT_NEAR(green(60), 89, 1) << "and falling again";
    for (int n = 1; n <= 60; ++n) {
        EXPECT_GE(green(n), green(30)) << n;
        if (n < 29) {
            EXPECT_GE(green(n), green(n + 1)) << "falling at " << n;
        }
        if (n >= 30 && n < 59) {
            EXPECT_LE(green(n), green(n + 1)) << "rising at " << n;
        }
    }
    ExpectRgb(At(25, 510), 0, 0, 0, "between two boxes");
}

TEST_F(PicturePixelsTest, TheTextureQuadDrawsOnlyBetweenAnUploadAndTheNextPicture) {
    const std::vector<uint8_t> picture = testsupport::SolidPicture(200, 40, 160);
    rask::mt::WrapTexture texture;
    const float first[] = {0, 0, 100, 100, 1.0f};
    const float second[] = {200, 0, 100, 100, 1.0f};
    const float third[] = {400, 0, 100, 100, 1.0f};
    const float fourth[] = {600, 0, 100, 100, 1.0f};
    ASSERT_TRUE(texture.SetImage(picture.data(), picture.size(), 8, 8));
    texture.Draw(first);  // held, not uploaded
    ASSERT_TRUE(texture.Upload());
    texture.Draw(second);
    draw2d::FlushDraws();  // the held quad goes out before its texture is replaced
    ASSERT_TRUE(texture.SetImage(picture.data(), picture.size(), 8, 8));
    texture.Draw(third);  // a new picture: nothing until the next upload
    ASSERT_TRUE(texture.Upload());
    texture.Draw(fourth);
    const float corner[] = {1000, 600};  // two values: the full 1920 x 1080 from there
    texture.Draw(corner);
    rask::mt::RestoreColorOperation2D();
    Read();

    ExpectPixels({
        {50, 50, 0, 0, 0, "before the upload"},
        {250, 50, 200, 40, 160, "uploaded"},
        {450, 50, 0, 0, 0, "after a new picture"},
        {650, 50, 200, 40, 160, "uploaded again"},
        {1919, 1079, 200, 40, 160, "the two-value quad reaches the corner"},
        {995, 595, 0, 0, 0, "and starts at its x and y"},
        {1005, 605, 200, 40, 160, "inside it"},
    });
}

TEST_F(PicturePixelsTest, TheRobotPictureSitsAtTheTopOfThePageAndNothingShowsWhileDisabledOrCleared) {
    RobotPicture& picture = *RobotPicture::Instance();
    ASSERT_TRUE(picture.ShowRobot(kRobot));
    UpdateImagePools();
    picture.Disable(0);
    EXPECT_EQ(picture.Draw(), 3);
    picture.Enable();
    ASSERT_TRUE(RobotPicture::ClearImage());
    EXPECT_EQ(picture.Draw(), 2);
    Read();
    ExpectRgb(At(960, 300), 0, 0, 0, "disabled and cleared: nothing drawn");

    ASSERT_TRUE(picture.ShowRobot(kRobot));  // the show draws once: the picture is loaded
    // A robot picture fades in over its first frames; the last, opaque draw covers the earlier ones.
    for (int frame = 0; frame < 10; ++frame) {
        ASSERT_EQ(picture.Draw(), 1);
        UpdateImagePools();
    }
    ASSERT_EQ(picture.Draw(), 1);
    Read();
    // The 1280 x 720 status image at (0, -240) of the 1280 x 720 screen: the target's upper two thirds.
    ExpectPixels({
        {960, 10, 40, 200, 240, "top"},
        {1910, 700, 40, 200, 240, "lower right of the picture"},
        {960, 725, 0, 0, 0, "below it"},
    });
}

// A portrait asked for while another still loads is refused: the portrait drawn is the first pilot's.
TEST_F(PicturePixelsTest, ASecondPortraitWhileTheFirstLoadsLeavesTheFirstDrawn) {
    files.PutIndexed(kFolder + "FSET.cpk", 0, contentkit::WritePictureSetList({"S.cpk"}));
    files.PutIndexed(kFolder + "S.cpk", 0,
                     contentkit::WritePictureSetFile("FA.cpk", "WH.cpk",
                                                     {{5, -1, 0, {{50, 0}}, {{51, 0}}}, {6, -1, 0, {{60, 0}}, {{61, 0}}}}));
    for (const auto& [entry, red] : {std::pair{50, true}, std::pair{51, true}, std::pair{60, false}, std::pair{61, false}}) {
        const std::string archive = entry % 10 == 0 ? "FA.cpk" : "WH.cpk";
        files.Put(kFolder + archive, contentkit::PictureEntryName(entry, false),
                  red ? testsupport::SolidPicture(255, 0, 0) : testsupport::SolidPicture(0, 0, 255));
        files.Put(kFolder + archive, contentkit::PictureEntryName(entry, true), {});
    }
    LoadStatusPictureSets();
    UpdateImagePools();

    MtA::Ency::PilotPicture& portrait = *MtA::Ency::PilotPicture::Instance();
    ASSERT_TRUE(portrait.StartPortrait(kRedPilot, 0));
    portrait.Update();
    EXPECT_FALSE(portrait.StartPortrait(kBluePilot, 0)) << "the red pilot's portrait is loading";
    for (int frame = 0; frame < 20 && portrait.ready == 0; ++frame) {
        UpdateImagePools();
        portrait.Update();
    }
    ASSERT_EQ(portrait.ready, 1);
    portrait.SetFlag(vela::mt::Person::kVisible, true);
    portrait.Draw();
    Read();

    int red = 0, blue = 0;
    for (const Pixel& p : pixels_) {
        if (p[0] > 200 && p[2] < 50) ++red;
        if (p[2] > 200 && p[0] < 50) ++blue;
    }
    EXPECT_GT(red, 1000) << "the red pilot's bust is drawn";
    EXPECT_EQ(blue, 0) << "the refused blue pilot's is not";
}

}  // namespace picture_pixels_test
