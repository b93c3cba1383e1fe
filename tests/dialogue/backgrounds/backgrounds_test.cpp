// Backgrounds and screen effects: the story-demo background drawer's load and texture states over a fake picture
// source, its vibration, the colour filter keys and factors, the held screen fades and the brightness changers.
#include "dialogue/backgrounds/bg_drawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dialogue/backgrounds/brightness.h"
#include "dialogue/backgrounds/colour_filter.h"
#include "dialogue/backgrounds/screen_fades.h"
#include "dialogue/engine/scene_services.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_services.h"
#include "dialogue/speaker_scene_reset.h"
#include "dialogue/speakers/speaker_man.h"
#include "dialogue/windows/dialogue.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/screen_fade.h"
#include "app/files/file_loader.h"
#include "contentkit/archive_writer.h"
#include "contentkit/dds_writer.h"
#include "contentkit/scenario_content.h"
#include "data/master/data_from_file.h"
#include "support/data_folder.h"
#include "support/recording_context_2d.h"

namespace {

// A picture source whose reads finish and whose textures are made when the test says; each picture's data is one
// byte holding its id, and every texture draw is recorded with the id of the texture drawn.
class FakePictures final : public BackgroundPictures {
public:
    struct Draw {
        int32_t picture;
        float x, y, width, height;
    };

    bool RequestPicture(int32_t id) override {
        // The id is noted before the request is accepted or refused, so the list also shows the
        // requests that were turned down.
        requested.push_back(id);
        if (!acceptRequests) return false;
        // The id is kept in one byte and waits in pending until CopyRead. This keeps a finished
        // read apart from the data the drawer already has, as with a real file read.
        pending = static_cast<uint8_t>(id);
        return true;
    }
    bool IsReadFinished() override { return readFinished; }
    void CopyRead() override { data = pending; }
    const uint8_t* LoadedData() override { return &data; }
    uint64_t LoadedSize() override { return 1; }
    bool MakeTexture(const uint8_t* bytes, uint64_t) override {
        if (!texturesWork) return false;
        // The texture takes its id from the bytes it is given and not from the request, so a
        // recorded draw shows which data really reached the texture. If making fails, the old
        // texture stays.
        texture = *bytes;
        return true;
    }
    void DrawTexture(float x, float y, float width, float height, float) override {
        // Each draw notes the texture that exists at this moment, which is how a test sees the
        // change from the old picture to the new one.
        draws.push_back({texture, x, y, width, height});
    }
    void ReleaseTexture() override { texture = -1; }

    bool acceptRequests = true;
    bool readFinished = true;
    bool texturesWork = true;
    std::vector<int32_t> requested;
    std::vector<Draw> draws;
    uint8_t pending = 0;
    uint8_t data = 0;
    int32_t texture = -1;
};

HandlerBlock BackgroundBlock(int64_t pictureId) {
    HandlerBlock block;
    // The type is what marks the block as a background command, and the picture id travels in the
    // second parameter.
    block.type = kEvSrcBackground;
    block.param2.number = pictureId;
    return block;
}

class BackgroundDrawerTest : public ::testing::Test {
protected:
    // As the engine does for command 16 (the block, active, hidden) and 17 (shown).
    void Show(int64_t pictureId) {
        drawer_.SetParam(BackgroundBlock(pictureId));
        drawer_.SetActive();
        drawer_.SetFlagBits(IEventFuncBase::kShown);
    }
    // One frame as the engine draws it while the script waits on a later command (the stored background command
    // is used); the number of texture draws it made.
    size_t Frame() {
        // The count is taken as a difference, so tests may clear or keep the recorded draws
        // between frames.
        const size_t before = pictures_.draws.size();
        HandlerBlock wait;
        wait.type = kEvSrcKeptSetting18;
        drawer_.DrawWith(nullptr, wait);
        return pictures_.draws.size() - before;
    }

    FakePictures pictures_;
    // The drawer keeps using the pictures it is given, so they are declared above it: members are
    // built in order and destroyed in reverse.
    MtA::SDemoBGDrawer drawer_{pictures_};
};

TEST_F(BackgroundDrawerTest, TheFirstPictureAfterASceneResetIsDrawnOnceItsTextureHasWaitedFiveFrames) {
    drawer_.ResetScene();
    Show(7);
    struct Expected {
        int32_t state;
        size_t draws;
    } frames[] = {
        {2, 0},                                   // load requested
        {3, 0},                                   // read copied
        {3, 0},                                   // texture made
        {3, 0}, {3, 0}, {3, 0}, {3, 0},           // it waits
        {4, 1},                                   // shown: first draw
        {4, 1},
    };
    // Frame 1 sends the request, frame 2 copies the read and frame 3 makes the texture. Frames 4
    // to 7 wait, and frame 8 reaches state 4 with the first draw. Making and waiting both show as
    // state 3, so the state alone does not tell them apart.
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(Frame(), frames[i].draws);
        EXPECT_EQ(drawer_.State(), frames[i].state);
    }
    EXPECT_EQ(pictures_.requested, std::vector<int32_t>{7});
    EXPECT_TRUE(drawer_.DrawnOnce());
    ASSERT_FALSE(pictures_.draws.empty());
    const FakePictures::Draw& d = pictures_.draws.back();
    EXPECT_EQ(d.picture, 7);
    EXPECT_EQ(d.x, 0.0f);
    EXPECT_EQ(d.y, 0.0f);
    EXPECT_EQ(d.width, 1280.0f);
    EXPECT_EQ(d.height, 720.0f);
}

TEST_F(BackgroundDrawerTest, ALaterPictureKeepsThePreviousOneOnScreenWhileItLoads) {
    drawer_.ResetScene();
    Show(7);
    // Eight frames are what the first picture needs to be shown, as the test above counts them one
    // by one.
    for (int i = 0; i < 8; ++i) Frame();
    ASSERT_EQ(drawer_.State(), 4);

    // Holding back the read keeps the drawer in state 2 for as long as the test wants, so that the
    // old picture can be seen during the load.
    pictures_.readFinished = false;
    Show(9);
    pictures_.draws.clear();
    EXPECT_EQ(Frame(), 1u);
    EXPECT_EQ(drawer_.State(), 2);
    EXPECT_EQ(Frame(), 1u) << "the read runs";
    EXPECT_EQ(drawer_.State(), 2);
    pictures_.readFinished = true;
    // Two frames were drawn before this loop and seven follow. The copy frame still draws picture
    // 7, and from the frame that makes the texture on it is 9, which gives three and six draws.
    // Unlike the first picture after a reset, a later one is drawn during its wait.
    for (int i = 0; i < 7; ++i) Frame();  // copy, make, four waits, shown
    EXPECT_EQ(drawer_.State(), 4);
    std::vector<int32_t> drawn;
    for (const FakePictures::Draw& d : pictures_.draws) drawn.push_back(d.picture);
    EXPECT_EQ(drawn, (std::vector<int32_t>{7, 7, 7, 9, 9, 9, 9, 9, 9})) << "the new texture shows once it is made";
}

TEST_F(BackgroundDrawerTest, RefusedLoadsAndTexturesThatCannotBeMade) {
    // A refused load goes straight to shown; nothing new is drawn.
    pictures_.acceptRequests = false;
    drawer_.ResetScene();
    Show(3);
    EXPECT_EQ(Frame(), 0u);
    // State 4 therefore means that the drawer has finished, and not that there is a picture to
    // see.
    EXPECT_EQ(drawer_.State(), 4);

    // A texture that cannot be made keeps the drawer making it, and nothing is shown.
    pictures_.acceptRequests = true;
    pictures_.texturesWork = false;
    // The reset drops the finished state of the refused picture, so the next one starts from the
    // beginning.
    drawer_.ResetScene();
    Show(4);
    // Thirty frames are far more than a normal load takes, so this shows that there is no time
    // limit after which the drawer gives up.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(drawer_.State(), BGDrawer::kStateMakingTexture);
    pictures_.texturesWork = true;
    // One frame makes the texture, four wait and the sixth shows it, as in frames 3 to 8 of the
    // first picture.
    for (int i = 0; i < 6; ++i) Frame();
    EXPECT_EQ(drawer_.State(), 4) << "made on a later frame, then shown after its wait";

    // A negative id loads picture 0.
    drawer_.ResetScene();
    Show(-5);
    // One frame is enough, as the request goes out on the first one.
    Frame();
    EXPECT_EQ(pictures_.requested.back(), 0);
}

TEST_F(BackgroundDrawerTest, APictureIsDrawnOnlyWhileShownAndOnlyForBackgroundCommands) {
    drawer_.ResetScene();
    Show(7);
    for (int i = 0; i < 8; ++i) Frame();
    // The picture is loaded and its texture exists, so the missing draw comes from the flag alone.
    drawer_.ClearFlagBits(IEventFuncBase::kShown);
    EXPECT_EQ(Frame(), 0u);
    HandlerBlock line = BackgroundBlock(7);
    // Only the type is changed and the picture id stays, so the refusal can only come from the
    // type.
    line.type = kEvSrcQuickLine;
    EXPECT_FALSE(drawer_.IsValidPosition(line));
    EXPECT_TRUE(drawer_.IsValidPosition(BackgroundBlock(7)));
}

TEST_F(BackgroundDrawerTest, VibrationOffsetsThePictureForItsDuration) {
    drawer_.ResetScene();
    Show(7);
    for (int i = 0; i < 8; ++i) Frame();
    // The draws are cleared so that index 0 is the first frame of the vibration.
    pictures_.draws.clear();

    // Horizontal, amplitude 2, three frames: the pattern's second and third steps (-2, -10) times 2, then stopped.
    drawer_.ResetAnimation();
    drawer_.StartAnimation(MakeEvSrcRecord(kEvSrcVibration, 1, 2, 3));
    // Frames 1 and 2 move the picture by -2 x 2 = -4 and -10 x 2 = -20. The fourth frame checks
    // that it stays in place once the vibration is over.
    for (int i = 0; i < 4; ++i) Frame();
    ASSERT_EQ(pictures_.draws.size(), 4u);
    EXPECT_EQ(pictures_.draws[0].x, -4.0f);
    EXPECT_EQ(pictures_.draws[1].x, -20.0f);
    EXPECT_EQ(pictures_.draws[2].x, 0.0f) << "the third frame stops it";
    EXPECT_EQ(pictures_.draws[3].x, 0.0f);
    for (const FakePictures::Draw& d : pictures_.draws) EXPECT_EQ(d.y, 0.0f);
    EXPECT_FALSE(drawer_.Vibrator().IsActive());

    // Endless until stopped; vertical.
    pictures_.draws.clear();
    // A first number of 0 moves the picture up and down where 1 moved it sideways, and a duration
    // of -1 never runs out. Amplitude 1 leaves the pattern's step of -2 as it is.
    drawer_.StartAnimation(MakeEvSrcRecord(kEvSrcVibration, 0, 1, -1));
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_TRUE(drawer_.Vibrator().IsActive());
    EXPECT_EQ(pictures_.draws[0].y, -2.0f);
    EXPECT_EQ(pictures_.draws[29].y, -2.0f) << "the 29-frame pattern repeats";
    // Stopping also sets the duration to 0, so nothing of the endless run is left, and the next
    // frame is drawn at its normal place.
    drawer_.StopAnimation();
    Frame();
    EXPECT_EQ(pictures_.draws.back().y, 0.0f);
    EXPECT_FALSE(drawer_.Vibrator().IsActive());
    EXPECT_EQ(drawer_.Vibrator().Duration(), 0);
}

TEST(ColourFilterTest, KeysAndFactors) {
    // The filter is a global object, so it is destroyed before the test and at its end, and no
    // colour passes from one test to another.
    DestroyColourFilter();
    struct Case {
        int32_t key;
        bool coloured;
        float r, g, b;
    } cases[] = {
        {0, false, 0, 0, 0},
        {1, true, 176 / 255.0f, 144 / 255.0f, 49 / 255.0f},
        {3, true, 1.0f, 17 / 255.0f, 55 / 255.0f},
        {6, true, 80 / 255.0f, 80 / 255.0f, 80 / 255.0f},
        {8, true, 44 / 255.0f, 45 / 255.0f, 210 / 255.0f},
        {9, false, 0, 0, 0},
        {-1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetColourFilter(static_cast<uint32_t>(ColourOfKey(c.key)));
        // -1 lies outside the range of a factor, so it shows whether the call wrote anything. Keys
        // 0, 9 and -1 have no colour, and for them the call must return false and leave the three
        // values alone.
        float r = -1.0f, g = -1.0f, b = -1.0f;
        EXPECT_EQ(GetColourFilterFactors(r, g, b), c.coloured);
        if (c.coloured) {
            EXPECT_NEAR(r, c.r, 1e-6f);
            EXPECT_NEAR(g, c.g, 1e-6f);
            EXPECT_NEAR(b, c.b, 1e-6f);
        } else {
            EXPECT_EQ(r, -1.0f) << "untouched: drawn untinted";
        }
    }
    // The lowest byte is red, then come green and blue: 0xFF00FFFF gives red 1, green 1 and blue
    // 0. Reading it in the opposite order would swap red and blue.
    SetColourFilter(0xFF00FFFFu);
    float r = 0, g = 0, b = 1;
    ASSERT_TRUE(GetColourFilterFactors(r, g, b));
    EXPECT_EQ(r, 1.0f);
    EXPECT_EQ(g, 1.0f);
    EXPECT_EQ(b, 0.0f);
    ClearColourFilter();
    EXPECT_FALSE(GetColourFilterFactors(r, g, b));
    EXPECT_FALSE(vela::mt::GetColourFilter()->enabled);
    DestroyColourFilter();
}

TEST(ScreenFadesTest, OutIsHeldAndBackRunsOnlyFromAHeldFade) {
    StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 0}, 0, 0.0f, 0);  // no kept fade left from before
    StopScreenFade();
    const auto drawUntilSettled = [] {
        // Drawing is what moves a fade forward. The limit of 100 draws lets a fade that never
        // settles fail a check instead of hanging the test.
        for (int i = 0; i < 100 && GetScreenFadeState() == kScreenFadeRunning; ++i) DrawScreenFade();
    };
    FadeBackFromColour(0xFF000000u, 15);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff) << "nothing held: nothing starts";

    FadeOutToColour(0xFFFFFFFFu, 3);
    EXPECT_FALSE(IsFadeHeld());
    EXPECT_FALSE(IsFadeDone());
    // Were this fade to start, the kept mark would be gone, as it is once the same call is made
    // from a held fade further down.
    FadeBackFromColour(0xFFFFFFFFu, 3);
    EXPECT_TRUE(IsScreenFadeKept()) << "a running fade is not held: the back fade does not start";
    drawUntilSettled();
    // A fade out counts as done while it is held. Done is also true once the fade is off, so
    // IsFadeHeld is needed to tell a covered screen from a clear one.
    EXPECT_TRUE(IsFadeHeld());
    EXPECT_TRUE(IsFadeDone());

    FadeBackFromColour(0xFFFFFFFFu, 3);
    EXPECT_FALSE(IsScreenFadeKept());
    EXPECT_FALSE(IsFadeHeld());
    EXPECT_FALSE(IsFadeDone());
    drawUntilSettled();
    // One more draw is made after the fade has stopped running, and after that the state is off.
    DrawScreenFade();
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    EXPECT_FALSE(IsFadeHeld());
    EXPECT_TRUE(IsFadeDone());
}

class BrightnessTest : public ::testing::Test {
protected:
    void SetUp() override { testsupport::ResetSpeakerScene(); }
    void TearDown() override {
        // The test creates both objects by asking for them, so they are destroyed here and the
        // next test starts without an event function.
        ns_Mt::DestroyChangeBrightnessDlgEv();
        DestroyEventFuncDlgEv();
        testsupport::ResetSpeakerScene();
    }
};

TEST_F(BrightnessTest, DarkenDimsPersonsAndTextAndRestoreLightsTheSpeaker) {
    ns_Mt::CChangeBrightness* brightness = ns_Mt::GetChangeBrightnessDlgEv();
    brightness->Darken();  // no event function: nothing
    brightness->Restore();

    // The mode is set before the event function is first asked for. The cast on the next line does
    // no check at run time, so the object created here must really be of that type.
    MtA::GlobalStuff::Instance()->SetMode(2);
    auto* lines = static_cast<CEventFunc_WPos*>(GetEventFuncDlgEv());
    CSpeakerMan* speakers = lines->Speakers();
    ASSERT_NE(speakers, nullptr);
    ASSERT_TRUE(speakers->SetSpeaker(0, "Line", 40, 0, 1));
    // Step is repeated until it reports true, at most 20 times, so that the person and the text
    // exist before they are looked up. The null checks below catch the case where it never does.
    for (int i = 0; i < 20 && !speakers->Step(); ++i) {
    }
    const vela::mt::Person* person = MtA::PersonFactoryLike::Instance()->Get(0);
    ASSERT_NE(person, nullptr);
    const MtA::CAbsText* text = speakers->FirstDialogue()->FirstPart()->Text();
    ASSERT_NE(text, nullptr);

    // Darkening and restoring go through two differently named calls, so this also shows that
    // either way of darkening leaves a state which the other way of restoring can undo.
    brightness->DarkenForBackLog();
    EXPECT_TRUE(person->Has(vela::mt::Person::kDimmed));
    EXPECT_EQ(text->Brightness(), MtA::CAbsText::kBrightnessDimmed);
    brightness->RestoreAfterHelp();
    EXPECT_FALSE(person->Has(vela::mt::Person::kDimmed)) << "the speaker";
    EXPECT_EQ(text->Brightness(), MtA::CAbsText::kBrightnessNormal);
}

}  // namespace

namespace {

// The story-demo drawer over the file fetcher and a real texture: a picture of the image package is read, made and
// drawn tinted with the colour filter.
class FetchedBackgroundTest : public draw2dtest::Draw2DTest {
protected:
    static void SetUpTestSuite() { DestroyGLibInstance(); }
    void TearDown() override {
        // The 2D library goes before the drawing context the program keeps: nothing of this frame stays pending.
        DestroyGLibInstance();
        // The drawer and the file reader are global too, and they are destroyed so that the next
        // test reads its own package from the start. The base class comes last, as this fixture is
        // built on top of it.
        MtA::DestroySDemoBGDrawer();
        rask::mt::DataFromFile::Destroy();
        DestroyColourFilter();
        draw2dtest::Draw2DTest::TearDown();
    }

    testsupport::RecordingGraphicsContext2D recorder;
};

TEST_F(FetchedBackgroundTest, TheDemoStoryBackgroundsAreFullScreenPicturesOfTheImagePackage) {
    contentkit::DemoOptions options;
    options.outputDir = data_.Dir().Path();
    std::string error;
    ASSERT_TRUE(contentkit::WriteDemoStoryBackgrounds(options, error)) << error;
    // The file layer is started again after the package has been written, so that it finds the new
    // file.
    testsupport::DataFolder::RestartFileLayer();

    // Passing null takes away any replaced picture source, so the drawer reads from files and not
    // from a fake.
    SetBackgroundPictures(nullptr);
    IEventFuncBase& drawer = *MtA::GetSDemoBGDrawer();
    for (int id : contentkit::kDemoStoryBackgroundIds) {
        SCOPED_TRACE(id);
        // The loop below ends at the complete state, in which the previous picture left the
        // drawer. The reset makes it run again for this one.
        drawer.ResetScene();
        drawer.SetParam(BackgroundBlock(id));
        // The shown flag is not set in this test: reading a picture and making its texture go on
        // without it.
        drawer.SetActive();
        HandlerBlock wait;
        wait.type = kEvSrcKeptSetting18;
        for (int i = 0; i < 5000 && drawer.State() != IEventFuncBase::kStateComplete; ++i) {
            // The file reader only moves when it is pumped, so each round pumps once and then lets
            // the drawer look at the result. The limit of 5000 rounds turns a read that never
            // finishes into a failed check.
            PumpFileLoadOnce();
            drawer.DrawWith(nullptr, wait);
        }
        EXPECT_EQ(drawer.State(), IEventFuncBase::kStateComplete);
        // The length proves the size of the picture: 1920 x 1080 pixels of 4 bytes are 8,294,400
        // bytes, plus the header.
        EXPECT_EQ(rask::mt::DataFromFile::Instance()->GetLoadedLength(),
                  contentkit::kDdsHeaderBytes + 1920u * 1080u * 4u);
    }
}

TEST_F(FetchedBackgroundTest, APackagePictureIsReadMadeAndDrawnTinted) {
    // The picture is 4 x 4 pixels of 4 bytes, all white, so it adds no colour of its own.
    const std::vector<uint8_t> white(4 * 4 * 4, 0xFF);
    contentkit::ArchiveWriter pack;
    // The name in the package carries the id padded to five digits, and 16 is the id that the
    // background command below asks for.
    pack.Add("ID00016.DDS", contentkit::WriteDdsRgba8(4, 4, white));
    std::string error;
    ASSERT_TRUE(pack.WriteFile(data_.Dir() / "Data/MtData/bgdata.cpk", error)) << error;
    testsupport::DataFolder::RestartFileLayer();

    SetBackgroundPictures(nullptr);
    IEventFuncBase& drawer = *MtA::GetSDemoBGDrawer();
    drawer.ResetScene();
    drawer.SetParam(BackgroundBlock(16));
    drawer.SetActive();
    drawer.SetFlagBits(IEventFuncBase::kShown);
    SetColourFilter(static_cast<uint32_t>(ColourOfKey(6)));
    HandlerBlock wait;
    wait.type = kEvSrcKeptSetting18;
    for (int i = 0; i < 5000 && drawer.State() != IEventFuncBase::kStateComplete; ++i) {
        PumpFileLoadOnce();
        drawer.DrawWith(nullptr, wait);
    }
    ASSERT_EQ(drawer.State(), IEventFuncBase::kStateComplete);
    // The frames drawn while loading are dropped, so that the recorder holds exactly one finished
    // frame.
    recorder.Clear();
    drawer.DrawWith(nullptr, wait);
    ASSERT_EQ(recorder.draws.size(), 2u) << "the black quad, then the picture";
    for (const Vertex2D& v : recorder.draws[0].vertices) EXPECT_EQ(v.color, 0xFF000000u);
    for (const Vertex2D& v : recorder.draws[1].vertices) {
        EXPECT_EQ(v.color, 0xFF505050u) << "key 6: each channel x 80 / 255";
    }
    EXPECT_EQ(GetVirtualScreenKind(), 4) << "the screen before the draw is put back";
}

}  // namespace
