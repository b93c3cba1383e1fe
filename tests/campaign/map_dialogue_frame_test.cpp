// The road of one event seen in the game's frame. The demo game world takes start-up's text steps and its face-picture
// registration over the status pictures of the demo set; the new game's first map is reached as a player reaches it,
// the turn count is moved on to the turn before the fifth player phase (the road of the first map wins the stage
// before it) and the player ends his phase. The fifth player phase's check starts event 12, whose SC_MESS_B plays the
// stage's three-line map dialogue of two speakers; each line, once shown and waiting, is read back at 960 x 540
// before "Ok" goes on. The text's pixels are those that go with the prebuilt glyph atlas and come back with it; the
// speaker's face pixels those that go when no face is drawn for a frame and come back. With DUN_FRAME_SHOT_DIR set,
// each line's frame is written there as a picture.
#include "campaign/frame_png.h"
#include "campaign/text_campaign_fixture.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/services/face_images.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_set.h"
#include "dialogue/script_engines.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"
#include "map/sequence/map_sequence.h"
#include "script/event_manager.h"
#include "support/fake_picture_files.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace campaign {
namespace {

// The stage turn of the fourth player phase: ending it starts the fifth, whose check names event 12.
constexpr int32_t kTurnBeforeTheTalk = 3;
// The map sequence's player-phase banner (the check runs when it has played).
constexpr int32_t kPlayerPhaseBannerState = 4;
// The map dialogue window's text row in the demo skin at this size.
constexpr PixelRect kTalkTextRow{100, 410, 900, 436};
// The window's portrait frame (the map face layout) in 1920 x 1080 pixels.
constexpr int16_t kPortraitX = 153, kPortraitY = 831, kPortraitSize = 172;

// The running scene's line is shown in full and waits for the player, its speaker drawn at full opacity.
const vela::mt::Person* SettledSpeaker() {
    CScriptEngine* engine = GetActiveScriptEngine();
    IEventFuncBase* func = engine != nullptr ? engine->GetEventFunc() : nullptr;
    if (func == nullptr || func->State() != IEventFuncBase::kStateComplete || !func->IsWindowBusy()) return nullptr;
    const vela::mt::Person* speaker = MtA::PersonFactoryLike::Instance()->FindActiveSpeaker();
    return speaker != nullptr && speaker->LastDrawRecord().a == 255 ? speaker : nullptr;
}

// Any colour channel of the two more than `limit` apart.
bool PixelsApart(const draw2dtest::Pixel& a, const draw2dtest::Pixel& b, int limit) {
    for (std::size_t c = 0; c < 3; ++c) {
        if (std::abs(int{a[c]} - int{b[c]}) > limit) return true;
    }
    return false;
}

// The pixels where two lines' faces differ by more than 4 in a channel (the demo's pictures are dark gradients
// whose tops differ in hue).
int64_t FacePixelsApart(const std::vector<draw2dtest::Pixel>& a, const std::vector<draw2dtest::Pixel>& b) {
    int64_t count = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += PixelsApart(a[i], b[i], 4) ? 1 : 0;
    return count;
}

// What one line showed.
struct ShownLine {
    std::string text;  // the engine's current record
    vela::mt::PersonDrawRecord speaker;
    int64_t glyphPixels = 0;
    int64_t facePixels = 0;
    std::vector<draw2dtest::Pixel> face;  // the frame's face pixels, black elsewhere
};

class MapDialogueFrameTest : public TextCampaignFixture {
protected:
    void SetUp() override {
        TextCampaignFixture::SetUp();
        if (HasFatalFailure()) return;
        // The dialogue's busts are pilots' status pictures, as start-up registers them.
        savedFaceCalls_ = GetFaceImageCalls();
        SetFaceImageCalls(kStartUpFaceCalls);
    }

    void TearDown() override {
        if (picturesStarted_) {
            // Every picture's texture and bytes go, and the world's empty picture files come back.
            for (ImageRecordPool* pool : {&GetStatusPicturePool(), &GetNameEntryImagePool(), &GetFixedImagePool()}) {
                for (int i = 0; i < pool->Count(); ++i) pool->Release(i);
            }
            TearDownStatusPictures();
            ResetCharacterPicturesForTest();
            ResetRobotPicturesForTest();
            testsupport::UseEmptyPictureFiles();
        }
        SetFaceImageCalls(savedFaceCalls_);
        TextCampaignFixture::TearDown();
    }

    // The status pictures of the demo set read through the file layer (the world starts with empty picture files),
    // once the new game has the master data that names the pilots' pictures.
    void StartStatusPictures() {
        SetImagePoolBackend(nullptr);
        StartUpStatusPictures();
        picturesStarted_ = true;
    }

    // The frame read as it is, with no face drawn, and as it is again (the faces' pixels count as the atlas's do).
    AtlasFrames ReadFramesAroundNoFaces() {
        AtlasFrames frames;
        frames.width = clientWidth_;
        frames.with = ReadFrame();
        FaceImageCalls noDraw = kStartUpFaceCalls;
        noDraw.draw = nullptr;
        SetFaceImageCalls(noDraw);
        frames.without = ReadFrame();
        SetFaceImageCalls(kStartUpFaceCalls);
        frames.withAgain = ReadFrame();
        return frames;
    }

    ShownLine ReadShownLine() {
        ShownLine line;
        const EvSrcRecord* record = GetActiveScriptEngine()->Source()->Current();
        line.text = record != nullptr && record->text != nullptr ? record->text : "";
        line.speaker = SettledSpeaker()->LastDrawRecord();
        const AtlasFrames glyphs = ReadFramesAroundEmptyAtlas();
        line.glyphPixels = glyphs.GlyphPixels(&kTalkTextRow);
        ShootFrame(("map_dialogue_line_" + std::to_string(lineNumber_++)).c_str(), kShotWidth, kShotHeight,
                   glyphs.with);
        const AtlasFrames faces = ReadFramesAroundNoFaces();
        line.facePixels = faces.GlyphPixels(nullptr);
        line.face.assign(faces.with.size(), draw2dtest::Pixel{});
        for (std::size_t i = 0; i < faces.with.size() && i < faces.without.size(); ++i) {
            if (PixelsApart(faces.with[i], faces.without[i], 16)) line.face[i] = faces.with[i];
        }
        return line;
    }

    static constexpr FaceImageCalls kStartUpFaceCalls{RequestPilotPictureState, DrawPilotPicture, SetPictureTint,
                                                      ResetPictureTint};

private:
    FaceImageCalls savedFaceCalls_;
    int lineNumber_ = 0;
    bool picturesStarted_ = false;
};

TEST_F(MapDialogueFrameTest, APlayerPhaseEventShowsItsThreeLinesWithTheirSpeakersFacesInTheFrame) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame());
    StartStatusPictures();
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    GetGameProgress().stageTurn = kTurnBeforeTheTalk;
    ASSERT_TRUE(EndPlayerPhase());
    ASSERT_TRUE(ReadOnUntil([] { return GetMapSequenceState() == kPlayerPhaseBannerState; }));

    std::vector<ShownLine> lines;
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(FramesUntil([] { return SettledSpeaker() != nullptr; }, 2000)) << "line " << n;
        if (n == 0) {
            EXPECT_TRUE(IsEventLayerBusy());
            EXPECT_EQ(GetRunningCheckKind(), kEventCheckPlayerPhaseStart);
        }
        lines.push_back(ReadShownLine());
        const EvSrcRecord* shown = GetActiveScriptEngine()->Source()->Current();
        // "Ok" every fourth frame until the scene is past the line.
        for (int frame = 0; frame < 200 && GetActiveScriptEngine() != nullptr &&
                            GetActiveScriptEngine()->Source()->Current() == shown;
             ++frame) {
            if (frame % 4 == 0) testsupport::Trigger(kActionOk);
            Frame();
        }
    }
    ASSERT_TRUE(FramesUntil(PlayerControl, 2000)) << "the player phase goes on";
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_FALSE(IsEventRunning()) << "the event's coroutine resumed after the dialogue's end and finished";

    const std::vector<std::string> expected{"Mira「The harbour is open.」", "Ren「Then we go in.」",
                                            "Mira「Stay close to the carrier.」"};
    const int32_t speakers[] = {contentkit::kDemoFixedPilotId, contentkit::kDemoFirstPilotId,
                                contentkit::kDemoFixedPilotId};
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        SCOPED_TRACE(expected[n]);
        EXPECT_EQ(lines[n].text, expected[n]);
        EXPECT_GT(lines[n].glyphPixels, 150) << "the line's text drew no glyphs in the window's text row";
        EXPECT_EQ(lines[n].speaker.personId, speakers[n]);
        EXPECT_EQ(lines[n].speaker.x, kPortraitX) << "the speaker stands in the window's portrait frame";
        EXPECT_EQ(lines[n].speaker.y, kPortraitY);
        EXPECT_EQ(lines[n].speaker.width, kPortraitSize);
        EXPECT_EQ(lines[n].speaker.opacity, 255);
        EXPECT_GT(lines[n].facePixels, 2000) << "the speaker's face drew nothing in the frame";
    }
    EXPECT_GT(FacePixelsApart(lines[0].face, lines[1].face), 4000) << "Mira's picture, then Ren's";
    EXPECT_LT(FacePixelsApart(lines[0].face, lines[2].face), 500) << "Mira's picture again";
}

}  // namespace
}  // namespace campaign
