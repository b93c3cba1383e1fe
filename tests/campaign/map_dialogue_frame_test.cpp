// The road of one event seen in the game's frame. The demo game world takes start-up's text steps and its face-picture
// registration over the status pictures of the demo set; the new game's first map is reached as a player reaches it,
// the turn count is moved on to the turn before the fifth player phase (the road of the first map wins the stage
// before it) and the player ends his phase. The fifth player phase's check starts event 12, whose SC_MESS_B plays the
// stage's three-line map dialogue of two speakers; each line, once shown and waiting, is read back at 960 x 540
// before "Ok" goes on. The text's pixels are those that go with the prebuilt glyph atlas and come back with it; the
// speaker's face pixels those that go when no face is drawn for a frame and come back. The face fills the window's
// portrait frame (the bust's own place in the status pictures' map layout) and the text stands to the right of it;
// the whole window, with its portrait frame, its text and a choice's prompt and options, lies on the screen.
// With DUN_FRAME_SHOT_DIR set, each line's frame is written there as a picture.
#include "campaign/frame_png.h"
#include "campaign/text_campaign_fixture.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/services/face_images.h"
#include "dialogue/engine/choice.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/script_engine.h"
#include "dialogue/ev_src_record.h"
#include "dialogue/persons/person.h"
#include "dialogue/persons/person_set.h"
#include "data/providers/script_engines.h"
#include "dialogue/source/ev_src_data_manager.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/pictures/status_pictures.h"
#include "map/sequence/map_sequence.h"
#include "data/event_manager.h"
#include "support/fake_picture_files.h"
#include "support/opening_input.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace campaign {
namespace {

// The stage turn of the fourth player phase: ending it starts the fifth, whose check names event 12.
constexpr int32_t kTurnBeforeTheTalk = 3;
// The map sequence's player-phase banner (the check runs when it has played).
constexpr int32_t kPlayerPhaseBannerState = 4;
// Records of this kind and above are not spoken lines (choices, scene commands); choices run to the last kind.
constexpr int32_t kFirstChoiceKind = 10;
constexpr int32_t kLastChoiceKind = 14;
// The map dialogue window's text row in the demo skin at this size, a column that crosses the window clear of its
// portrait, and the part of the screen searched for what the window shows (all of it but the upper third).
constexpr PixelRect kTalkTextRow{250, 425, 900, 455};
constexpr int32_t kWindowColumn = 720;
constexpr PixelRect kLowerScreen{0, 180, 960, 540};
// The window's face area in 1920 x 1080 pixels: where the status pictures' map layout puts a bust (224, 856), as
// large as the part of the demo's whole pictures that layout shows (256 x 184), clear of the screen's bottom edge.
constexpr int16_t kPortraitX = 224, kPortraitY = 856, kPortraitWidth = 256, kPortraitHeight = 184;
// The same at the size the frame is read at, and the skin's outline colour of the frame around it.
constexpr PixelRect kPortraitShown{112, 428, 240, 520};
constexpr draw2dtest::Pixel kFrameOutline{128, 208, 255, 255};

// The running scene's line is shown in full and waits for the player, its speaker drawn at full opacity.
// The running scene's record while it is shown in full and waits for the player.
const EvSrcRecord* WaitingRecord() {
    CScriptEngine* engine = GetActiveScriptEngine();
    IEventFuncBase* func = engine != nullptr ? engine->GetEventFunc() : nullptr;
    if (func == nullptr || func->State() != IEventFuncBase::kStateComplete || !func->IsWindowBusy()) return nullptr;
    return engine->Source()->Current();
}

// The running scene's choice while it waits for its answer.
const EvSrcRecord* WaitingChoice() {
    CScriptEngine* engine = GetActiveScriptEngine();
    const EvSrcRecord* record = engine != nullptr ? engine->Source()->Current() : nullptr;
    if (record == nullptr || EvSrcTypeOf(record) < kFirstChoiceKind || EvSrcTypeOf(record) > kLastChoiceKind) {
        return nullptr;
    }
    return engine->ChoiceResult() == -1 && GetChoiceState().optionCount > 0 ? record : nullptr;
}

const vela::mt::Person* SettledSpeaker() {
    if (WaitingRecord() == nullptr) return nullptr;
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

// The smallest rectangle inside `area` (right and bottom exclusive) around the pixels that the read frames show
// going and coming back (the atlas's glyphs, the faces): apart in the frame drawn without, and the same in the frame
// drawn with before it and in the two after it (a pixel that blinks from frame to frame is not one). All zero for
// none.
PixelRect SteadyBounds(const AtlasFrames& frames, const std::vector<draw2dtest::Pixel>& later, const PixelRect& area) {
    PixelRect bounds{area.right, area.bottom, area.left, area.top};
    for (int32_t y = area.top; y < area.bottom; ++y) {
        for (int32_t x = area.left; x < area.right; ++x) {
            const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(frames.width) +
                                  static_cast<std::size_t>(x);
            if (i >= later.size() || !PixelsApart(frames.with[i], frames.without[i], 16) ||
                PixelsApart(frames.with[i], frames.withAgain[i], 16) || PixelsApart(frames.with[i], later[i], 16)) {
                continue;
            }
            bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                      std::max(bounds.bottom, y + 1)};
        }
    }
    return bounds.left < bounds.right ? bounds : PixelRect{0, 0, 0, 0};
}

bool IsOutline(const std::vector<draw2dtest::Pixel>& frame, int32_t width, int32_t x, int32_t y) {
    const draw2dtest::Pixel& p =
        frame[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return !PixelsApart(p, kFrameOutline, 8);
}

// Whether the frame's outline colour is met within three pixels outside each of the rectangle's edges, half-way
// along it, and on the screen.
bool OutlinedAround(const std::vector<draw2dtest::Pixel>& frame, int32_t width, const PixelRect& r) {
    const auto height = static_cast<int32_t>(frame.size()) / width;
    if (r.left < 3 || r.right + 3 > width || r.top < 3 || r.bottom + 3 > height) return false;
    const int32_t midX = (r.left + r.right) / 2, midY = (r.top + r.bottom) / 2;
    bool left = false, right = false, top = false, bottom = false;
    for (int32_t d = 1; d <= 3; ++d) {
        left = left || IsOutline(frame, width, r.left - d, midY);
        right = right || IsOutline(frame, width, r.right - 1 + d, midY);
        top = top || IsOutline(frame, width, midX, r.top - d);
        bottom = bottom || IsOutline(frame, width, midX, r.bottom - 1 + d);
    }
    return left && right && top && bottom;
}

// The talk window's outline as the frame shows it: each edge is the first outline pixel met going inward from the
// screen's edge, along the window's middle row and along kWindowColumn (-1: none met). The whole window lies on the
// screen when every edge is met with a row or column of the screen beyond it.
PixelRect WindowOutline(const std::vector<draw2dtest::Pixel>& frame, int32_t width) {
    const auto height = static_cast<int32_t>(frame.size()) / width;
    PixelRect edges{-1, -1, -1, -1};
    for (int32_t y = height - 1; y >= 0 && edges.bottom < 0; --y) {
        if (IsOutline(frame, width, kWindowColumn, y)) edges.bottom = y;
    }
    for (int32_t y = 0; y < height && edges.top < 0; ++y) {
        if (IsOutline(frame, width, kWindowColumn, y)) edges.top = y;
    }
    if (edges.top < 0 || edges.bottom < 0) return edges;
    const int32_t row = (edges.top + edges.bottom) / 2;
    for (int32_t x = 0; x < width && edges.left < 0; ++x) {
        if (IsOutline(frame, width, x, row)) edges.left = x;
    }
    for (int32_t x = width - 1; x >= 0 && edges.right < 0; --x) {
        if (IsOutline(frame, width, x, row)) edges.right = x;
    }
    return edges;
}

// What one line showed.
struct ShownLine {
    std::string text;  // the engine's current record
    vela::mt::PersonDrawRecord speaker;
    int64_t glyphPixels = 0;
    PixelRect glyphBounds{};  // of the glyphs on the screen's lower part
    int64_t facePixels = 0;
    std::vector<draw2dtest::Pixel> face;  // the frame's face pixels, black elsewhere
    PixelRect faceBounds{};  // on the screen's lower part, of the pixels that go with the face and come back with it
    bool frameOutlined = false;  // the frame's outline around the face
    PixelRect window{};  // the talk window's outline (WindowOutline)
};

// The speaker's bust drawn where the window's portrait frame is, filling it, and the text on the frame's right.
void ExpectFaceInFrame(const ShownLine& line) {
    EXPECT_EQ(line.speaker.opacity, 255);
    EXPECT_GT(line.facePixels, 2000) << "the speaker's face drew nothing in the frame";
    const PixelRect& face = line.faceBounds;
    EXPECT_EQ(std::vector<int32_t>({face.left, face.top, face.right, face.bottom}),
              std::vector<int32_t>(
                  {kPortraitShown.left, kPortraitShown.top, kPortraitShown.right, kPortraitShown.bottom}))
        << "the face's pixels fill the portrait frame and nothing outside it";
    EXPECT_TRUE(line.frameOutlined) << "the frame's outline runs round the face, on the screen";
    EXPECT_GT(line.glyphBounds.left, kPortraitShown.right + 3) << "the text starts right of the frame";
}

// The whole talk window on the screen: its outline met on all four sides with the screen going on beyond each, and
// the text and the portrait inside it.
void ExpectWindowOnScreen(const ShownLine& line, int32_t width, int32_t height) {
    const PixelRect& window = line.window;
    EXPECT_GT(window.left, 0);
    EXPECT_GT(window.top, 0);
    EXPECT_GE(window.right, 0);
    EXPECT_LT(window.right, width - 1);
    EXPECT_GT(window.bottom, window.top) << "one edge met: the window's lower edge is not on the screen";
    EXPECT_LT(window.bottom, height - 1) << "the window's lower edge is not on the screen";
    EXPECT_LT(window.left, kPortraitShown.left);
    EXPECT_LT(window.top, kPortraitShown.top);
    EXPECT_GT(window.bottom, kPortraitShown.bottom) << "the portrait runs past the window";
    if (line.glyphBounds.right > 0) {
        EXPECT_LT(line.glyphBounds.right, window.right);
        EXPECT_LT(line.glyphBounds.bottom, window.bottom) << "the text runs past the window";
    }
}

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
        if (const vela::mt::Person* speaker = SettledSpeaker()) line.speaker = speaker->LastDrawRecord();
        const AtlasFrames glyphs = ReadFramesAroundEmptyAtlas();
        line.glyphPixels = glyphs.GlyphPixels(&kTalkTextRow);
        line.glyphBounds = SteadyBounds(glyphs, ReadFrame(), kLowerScreen);
        ShootFrame((shotName_ + std::to_string(lineNumber_++)).c_str(), kShotWidth, kShotHeight, glyphs.with);
        const AtlasFrames faces = ReadFramesAroundNoFaces();
        line.facePixels = faces.GlyphPixels(nullptr);
        line.face.assign(faces.with.size(), draw2dtest::Pixel{});
        for (std::size_t i = 0; i < faces.with.size() && i < faces.without.size(); ++i) {
            if (PixelsApart(faces.with[i], faces.without[i], 16)) line.face[i] = faces.with[i];
        }
        line.faceBounds = SteadyBounds(faces, ReadFrame(), kLowerScreen);
        line.frameOutlined = OutlinedAround(faces.with, clientWidth_, line.faceBounds);
        line.window = WindowOutline(faces.with, clientWidth_);
        return line;
    }

    // A choice as it waits for the player: its prompt's and options' glyphs and the window's outline.
    ShownLine ReadShownChoice() {
        ShownLine choice;
        const EvSrcRecord* record = GetActiveScriptEngine()->Source()->Current();
        choice.text = record != nullptr && record->text != nullptr ? record->text : "";
        const AtlasFrames glyphs = ReadFramesAroundEmptyAtlas();
        choice.glyphPixels = glyphs.GlyphPixels(nullptr);
        choice.glyphBounds = SteadyBounds(glyphs, ReadFrame(), kLowerScreen);
        ShootFrame((shotName_ + "choice_" + std::to_string(lineNumber_++)).c_str(), kShotWidth, kShotHeight,
                   glyphs.with);
        choice.window = WindowOutline(glyphs.with, clientWidth_);
        return choice;
    }

    static constexpr FaceImageCalls kStartUpFaceCalls{RequestPilotPictureState, DrawPilotPicture, SetPictureTint,
                                                      ResetPictureTint};

    std::string shotName_ = "map_dialogue_line_";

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
        // "Ok" every fourth frame until the scene is past the line and at its next message (a protagonist block's
        // opener and closer are passed over).
        const auto onShownOrControl = [shown] {
            const EvSrcRecord* current = GetActiveScriptEngine()->Source()->Current();
            return current == shown || EvSrcTypeOf(current) == kEvSrcProtagonistBlock ||
                   EvSrcTypeOf(current) == kEvSrcProtagonistBlock + 1;
        };
        for (int frame = 0; frame < 200 && GetActiveScriptEngine() != nullptr && onShownOrControl(); ++frame) {
            if (frame % 4 == 0) testsupport::Trigger(kActionOk);
            Frame();
        }
    }
    ASSERT_TRUE(FramesUntil(PlayerControl, 2000)) << "the player phase goes on";
    EXPECT_FALSE(IsEventLayerBusy());
    EXPECT_FALSE(IsEventRunning()) << "the event's coroutine resumed after the dialogue's end and finished";

    const std::vector<std::string> expected{"Mira「The harbour is open.」", "$n「Then we go in.」",
                                            "Mira「Stay close to the carrier.」"};
    const int32_t speakers[] = {contentkit::kDemoFixedPilotId, contentkit::kDemoHeroinePilotId,
                                contentkit::kDemoFixedPilotId};
    ASSERT_EQ(lines.size(), 3u);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        SCOPED_TRACE(expected[n]);
        EXPECT_EQ(lines[n].text, expected[n]);
        EXPECT_GT(lines[n].glyphPixels, 150) << "the line's text drew no glyphs in the window's text row";
        EXPECT_EQ(lines[n].speaker.personId, speakers[n]);
        EXPECT_EQ(lines[n].speaker.x, kPortraitX) << "the speaker stands in the window's portrait frame";
        EXPECT_EQ(lines[n].speaker.y, kPortraitY);
        EXPECT_EQ(lines[n].speaker.width, kPortraitWidth);
        EXPECT_EQ(lines[n].speaker.height, kPortraitHeight);
        ExpectFaceInFrame(lines[n]);
        ExpectWindowOnScreen(lines[n], clientWidth_, clientHeight_);
    }
    EXPECT_GT(FacePixelsApart(lines[0].face, lines[1].face), 4000) << "Mira's picture, then the heroine's";
    EXPECT_LT(FacePixelsApart(lines[0].face, lines[2].face), 500) << "Mira's picture again";
}

// The new game's stage start as a player reads it: the prologue skipped, the opening talks read line by line with
// "Ok" and their choices answered. Every spoken line shows its speaker's bust in the window's portrait frame, and
// both speakers of the talk before the fight are seen with their own pictures.
TEST_F(MapDialogueFrameTest, TheStageStartsTalksShowEverySpeakersFaceInTheFrame) {
    shotName_ = "stage_start_line_";
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame());
    StartStatusPictures();
    // A spoken line is read once it waits for the player with its speaker drawn in full and the speaker's picture
    // loaded (a speaker's first line may wait some frames for it; after 300 the line is read as it is). "Ok" goes on
    // only past a line that was read.
    // A choice is read once it has shown its options for 30 frames, before it is answered.
    std::vector<ShownLine> lines;
    std::vector<ShownLine> choices;
    const EvSrcRecord* lastRead = nullptr;
    int n = 0, waited = 0;
    ASSERT_TRUE(FramesUntil([&] {
        if (PlayerControl()) return true;
        if (const EvSrcRecord* choice = WaitingChoice()) {
            if (choice != lastRead && ++waited > 30) {
                lastRead = choice;
                waited = 0;
                choices.push_back(ReadShownChoice());
            }
            if (choice != lastRead) return false;
        }
        const EvSrcRecord* shown = WaitingRecord();
        if (shown != nullptr && shown != lastRead && EvSrcTypeOf(shown) < kFirstChoiceKind) {
            const vela::mt::Person* speaker = SettledSpeaker();
            const vela::mt::PersonDrawRecord* drawn = speaker != nullptr ? &speaker->LastDrawRecord() : nullptr;
            if ((drawn != nullptr && RequestPilotFaceImage(drawn->personId, drawn->faceId,
                                                           static_cast<uint32_t>(drawn->frameId)) == 0) ||
                ++waited > 300) {
                lastRead = shown;
                waited = 0;
                lines.push_back(ReadShownLine());
            }
            return false;
        }
        if (++n % 4 == 0 && !testsupport::PressTowardsSortieLaunch() && !testsupport::PressToSkipPrologue() &&
            IsMapScriptRunning()) {
            const bool onFirst = GetChoiceState().optionCount > 0 && GetChoiceState().cursor == 0;
            testsupport::Trigger(onFirst ? kActionBitDown : kActionBitOk);
        }
        return false;
    }));

    ASSERT_GE(lines.size(), 6u) << "the stage start's talks";
    EXPECT_EQ(lines[0].text, "Mira「Units, move out.」");
    bool miraSeen = false, heroineSeen = false;
    for (const ShownLine& line : lines) {
        SCOPED_TRACE(line.text);
        ExpectFaceInFrame(line);
        ExpectWindowOnScreen(line, clientWidth_, clientHeight_);
        miraSeen = miraSeen || line.speaker.personId == contentkit::kDemoFixedPilotId;
        heroineSeen = heroineSeen || line.speaker.personId == contentkit::kDemoHeroinePilotId;
    }
    EXPECT_TRUE(miraSeen && heroineSeen) << "the two speakers of the talks";
    ASSERT_EQ(choices.size(), 2u) << "the opening's choice and the road's";
    for (const ShownLine& choice : choices) {
        SCOPED_TRACE(choice.text);
        EXPECT_GT(choice.glyphPixels, 150) << "the prompt and the options drew";
        EXPECT_GT(choice.glyphBounds.top, choice.window.top);
        ExpectWindowOnScreen(choice, clientWidth_, clientHeight_);
    }
    const auto heroine = std::find_if(lines.begin(), lines.end(), [](const ShownLine& line) {
        return line.speaker.personId == contentkit::kDemoHeroinePilotId;
    });
    ASSERT_NE(heroine, lines.end());
    EXPECT_GT(FacePixelsApart(lines[0].face, heroine->face), 4000) << "Mira's picture, then the heroine's";
}

}  // namespace
}  // namespace campaign
