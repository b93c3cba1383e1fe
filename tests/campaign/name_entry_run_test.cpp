// A new game from the title with a name the player types, in this process on the demo content set with its skin:
// the mode selection, the protagonist chosen, the family name's text input opened from the name menu, its start
// value taken out with Backspace and a new name typed as SDL text events (through the input layer's event watch
// into the keyboard device), decided with "Ok" in the general dialog of the text input, then "GAME START!" and on
// into the map loop, where the progress record holds the typed name beside the protagonist's other defaults.
#include "campaign/campaign_fixture.h"
#include "campaign/text_campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "app/input/input_actions.h"
#include "app/input/input_devices.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/game_manager.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "dialogue/engine/event_func.h"
#include "dialogue/engine/script_engine.h"
#include "data/providers/script_engines.h"
#include "intermission/nameentry/entry_screens.h"
#include "intermission/nameentry/protagonist_entry.h"
#include "intermission/pictures/image_record_pool.h"
#include "intermission/protagonist_entry.h"
#include "intermission/nameentry/text_input.h"
#include "rules/script_rules/name_lookups.h"
#include "script/events/event_mng.h"
#include "support/fake_picture_files.h"
#include "support/input_fixture.h"
#include "support/scripted_services.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace campaign {
namespace {

// Every byte of a fixed text field, and the bytes expected in it: `text`, then zeros to the field's end.
template <std::size_t N>
std::string FieldBytes(const char (&field)[N]) {
    return std::string(field, N);
}
template <std::size_t N>
std::string PaddedText(const char (&)[N], const std::string& text) {
    std::string bytes(text);
    bytes.resize(N, '\0');
    return bytes;
}

struct NamedHero;

class NameEntryRunTest : public CampaignFixture {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(testsupport::StartSyntheticInput(error)) << error;
        inputStarted_ = true;
        CampaignFixture::SetUp();
        // Start-up reads the protagonists' default names from the master data.
        GameManager::Instance();
        InitProtagonistRecords();
    }

    void TearDown() override {
        // A run stopped midway leaves the entry standing: it goes before the registered blocks it lives in.
        ReleaseNameEntryScenes();
        if (realPictures_) {
            // The pictures' textures and bytes go, and the world's empty picture files come back.
            ImageRecordPool& pool = GetNameEntryImagePool();
            for (int i = 0; i < pool.Count(); ++i) pool.Release(i);
            testsupport::UseEmptyPictureFiles();
        }
        CampaignFixture::TearDown();
        InitProtagonistRecords();  // without master data: the empty names again
        if (inputStarted_) testsupport::StopSyntheticInput();
    }

    // A frame as the game's frame pass runs it: the devices take the events pushed since the last frame, then
    // `action` (none when negative) is triggered for the frame.
    void InputFrame(int action = -1) {
        UpdateInput(1.0 / 60.0);
        if (action >= 0) testsupport::Trigger(action);
        Frame();
    }

    static NameEntry::ProtagonistName* NameScene() {
        NameEntry::ProtagonistEntry* entry = NameEntry::GetProtagonistEntry();
        return entry != nullptr && NameEntry::GetEntryStage() == 1 ? &entry->name : nullptr;
    }

    // The protagonists' pictures of the demo set read through the file layer (the world starts with empty files).
    void UseDemoPictures() {
        SetImagePoolBackend(nullptr);
        realPictures_ = true;
    }

    // Where the protagonist picture `p` (0 female, 1 male) of a screen shows in the frame: the smallest rectangle
    // (right and bottom exclusive) around the pixels that go when the picture is drawn with no size and come back
    // with its own (a pixel that blinks from frame to frame, as the pulsing cursor's, is not one).
    PixelRect PictureBounds(int p, bool nameScreen) {
        ImageRecordPool& pool = GetNameEntryImagePool();
        const int32_t handle = NameEntry::screens::PictureHandle(p, nameScreen);
        const std::vector<draw2dtest::Pixel> with = ReadFrame();
        pool.SetSize(handle, 0.0f, 0.0f, false);
        const std::vector<draw2dtest::Pixel> without = ReadFrame();
        pool.SetSize(handle, 0.0f, 0.0f, true);
        const std::vector<draw2dtest::Pixel> again = ReadFrame();
        const auto apart = [](const draw2dtest::Pixel& a, const draw2dtest::Pixel& b) {
            return std::abs(int{a[0]} - int{b[0]}) > 16 || std::abs(int{a[1]} - int{b[1]}) > 16 ||
                   std::abs(int{a[2]} - int{b[2]}) > 16;
        };
        PixelRect bounds{kClientWidth, kClientHeight, 0, 0};
        for (int32_t y = 0; y < kClientHeight; ++y) {
            for (int32_t x = 0; x < kClientWidth; ++x) {
                const std::size_t i = static_cast<std::size_t>(y * kClientWidth + x);
                if (!apart(with[i], without[i]) || apart(with[i], again[i])) continue;
                bounds = {std::min(bounds.left, x), std::min(bounds.top, y), std::max(bounds.right, x + 1),
                          std::max(bounds.bottom, y + 1)};
            }
        }
        return bounds.left < bounds.right ? bounds : PixelRect{0, 0, 0, 0};
    }

    // A new game with protagonist `c.column` and the typed nickname, on to the first map's player phase.
    void PlayNamedHero(const NamedHero& c);

    // The name menu's item `item` opened, its start value taken out with Backspace, `name` typed and decided with
    // "Ok" in the text input's dialog.
    void TypeIntoField(NameEntry::ProtagonistName& scene, int32_t item, const char* name) {
        for (int n = 0; n < 8 && scene.cursor.y != item; ++n) InputFrame(kActionBitDown);
        ASSERT_EQ(scene.cursor.y, item);
        InputFrame(kActionBitOk);
        ASSERT_EQ(scene.input.state, NameEntry::kInputOpen);
        for (int n = 0; n < 40 && scene.input.text[0] != '\0'; ++n) {
            testsupport::PushKey(SDL_SCANCODE_BACKSPACE, true);
            testsupport::PushKey(SDL_SCANCODE_BACKSPACE, false);
            InputFrame();
        }
        ASSERT_STREQ(scene.input.text.data(), "");
        testsupport::PushText(name);
        InputFrame();
        ASSERT_STREQ(scene.input.text.data(), name);
        for (int n = 0; n < 60 && scene.input.state == NameEntry::kInputOpen; ++n) {
            InputFrame(n % 4 == 3 ? kActionBitOk : -1);
        }
        ASSERT_EQ(scene.input.state, NameEntry::kInputClosed) << "the dialog never answered";
    }

private:
    bool inputStarted_ = false;
    bool realPictures_ = false;
};

// The rectangle's edges, within `slack` pixels of the expected ones.
testing::AssertionResult NearRect(const PixelRect& shown, const PixelRect& expected, int32_t slack) {
    const auto near = [slack](int32_t a, int32_t b) { return std::abs(a - b) <= slack; };
    if (near(shown.left, expected.left) && near(shown.top, expected.top) && near(shown.right, expected.right) &&
        near(shown.bottom, expected.bottom)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "shown (" << shown.left << ", " << shown.top << ")-(" << shown.right << ", "
                                       << shown.bottom << "), expected (" << expected.left << ", " << expected.top
                                       << ")-(" << expected.right << ", " << expected.bottom << ")";
}

// The protagonists' pictures as the selection and the name screen draw them, read at 160 x 90 (a twelfth of the
// 1920 x 1080 screen): each stands where its screen shows the protagonist, at its full size. On the selection screen
// the male protagonist (under the cursor first) stands in the left half of the frame, the female one in the right
// half; on the name screen the chosen one in the middle of the area left of the name menu. The demo's figures are
// 600 x 780 pixels: the male's at (180, 60), the female's at (1140, 60), the name screen's at (400, 150).
TEST_F(NameEntryRunTest, TheProtagonistPicturesStandInTheirScreensFrames) {
    ASSERT_TRUE(ReachTitleMenu());
    testsupport::Scripted().gameModeAnswer = 0;
    testsupport::Scripted().pumpFileLayer = true;  // the pictures load through the file layer
    UseDemoPictures();
    InputFrame(kActionBitOk);  // new game
    ASSERT_TRUE(FramesUntil([] {
        return NameEntry::GetProtagonistEntry() != nullptr && NameEntry::GetEntryStage() == 0 &&
               NameEntry::screens::PicturesLoaded();
    })) << "the selection screen with its pictures loaded";  // the pictures load on the file layer's thread
    // The screen draws its skin parts from the frame its pictures are ready, and their opening takes a few frames.
    for (int n = 0; n < 10; ++n) InputFrame();
    ASSERT_EQ(NameEntry::GetProtagonistEntry()->select.cursor.x, 1);
    EXPECT_TRUE(NearRect(PictureBounds(1, false), PixelRect{15, 5, 65, 70}, 1)) << "the male protagonist";
    InputFrame(kActionBitRight);
    ASSERT_EQ(NameEntry::GetProtagonistEntry()->select.cursor.x, 0);
    EXPECT_TRUE(NearRect(PictureBounds(0, false), PixelRect{95, 5, 145, 70}, 1)) << "the female protagonist";

    InputFrame(kActionBitOk);  // her chosen
    ASSERT_TRUE(FramesUntil([] { return NameScene() != nullptr; }));
    EXPECT_TRUE(NearRect(PictureBounds(0, true), PixelRect{33, 12, 84, 78}, 1)) << "on the name screen";
}


// The bytes the commit writes into the progress record (the road reads the names the menu shows, and the main
// sequence's states on the way to the map).
TEST_F(NameEntryRunTest, ATypedFamilyNameIsCommittedIntoTheProgressRecordOnTheWayToTheMap) {
    ASSERT_TRUE(ReachTitleMenu());
    testsupport::Scripted().gameModeAnswer = 0;
    testsupport::Scripted().pumpFileLayer = true;  // the stage package loads through the file layer
    // Both flags set before, so that their clearing by the commit shows.
    GameFlagSet(2);
    GameFlagSet(67);
    InputFrame(kActionBitOk);  // new game

    // The female protagonist chosen; the name menu opens with its cursor on the family name.
    ASSERT_TRUE(FramesUntil([] {
        if (NameScene() != nullptr) return true;
        testsupport::TriggerProtagonistEntryStart();
        return false;
    }));
    NameEntry::ProtagonistName& scene = *NameScene();
    ASSERT_EQ(scene.cursor.y, NameEntry::kItemFamilyName);
    InputFrame(kActionBitOk);
    ASSERT_EQ(scene.input.state, NameEntry::kInputOpen);
    // Her defaults are her demo pilot's name texts: Sora Lindqvist, called Sora.
    EXPECT_STREQ(scene.input.text.data(), "Lindqvist");

    // Backspace, one press a frame, until the start value is gone.
    for (int n = 0; n < 40 && scene.input.text[0] != '\0'; ++n) {
        testsupport::PushKey(SDL_SCANCODE_BACKSPACE, true);
        testsupport::PushKey(SDL_SCANCODE_BACKSPACE, false);
        InputFrame();
    }
    ASSERT_STREQ(scene.input.text.data(), "");
    testsupport::PushText("Vale");
    InputFrame();
    ASSERT_STREQ(scene.input.text.data(), "Vale");
    EXPECT_EQ(scene.input.state, NameEntry::kInputOpen);

    // "Ok" decides in the text input's dialog (it may take a few frames to open); the name menu takes the name.
    for (int n = 0; n < 60 && scene.input.state == NameEntry::kInputOpen; ++n) {
        InputFrame(n % 4 == 3 ? kActionBitOk : -1);
    }
    ASSERT_EQ(scene.input.state, NameEntry::kInputClosed) << "the dialog never answered";
    EXPECT_EQ(scene.Selected().familyName, "Vale");

    // The cursor up to "GAME START!" and "Ok": the names are committed and the first scenario starts.
    ASSERT_TRUE(FramesUntil([] {
        testsupport::TriggerProtagonistEntryStart();
        return GetMainSequence() != kSeqProtagonistEntry;
    }, 600));
    ASSERT_EQ(GetMainSequence(), kSeqFirstScenarioStart);
    const GameProgress& progress = GetGameProgress();
    EXPECT_EQ(progress.protagonistKey, 0);
    EXPECT_EQ(progress.protagonistVariant, 1);
    EXPECT_EQ(GameFlagGet(67), 0) << "the female protagonist was chosen";
    EXPECT_EQ(GameFlagGet(2), 0) << "a name differs from her defaults";
    const ProtagonistNameRecord& record = progress.protagonists[0];
    // The typed name is copied with its terminating zero over her default ("Lindqvist"), whose tail stays behind it.
    EXPECT_EQ(FieldBytes(record.secondText), PaddedText(record.secondText, std::string("Vale\0vist", 9)));
    EXPECT_EQ(FieldBytes(record.thirdText), PaddedText(record.thirdText, "Sora"));
    EXPECT_EQ(FieldBytes(record.name), PaddedText(record.name, "Sora"));
    EXPECT_EQ(record.flag, 0);
    // Her birthday (4 February) and blood type (3) as the protagonist table gives them.
    EXPECT_EQ(record.birthdayDay, 4);
    EXPECT_EQ(record.birthdayMonth, 2);
    EXPECT_EQ(record.profile, 3);
    // The other protagonist's record keeps his defaults (Jace Corran, called Jace; born 13 December): both records
    // whole, as a save must hold them.
    const ProtagonistNameRecord& other = progress.protagonists[1];
    EXPECT_EQ(FieldBytes(other.secondText), PaddedText(other.secondText, "Corran"));
    EXPECT_EQ(FieldBytes(other.name), PaddedText(other.name, "Jace"));
    EXPECT_EQ(other.birthdayDay, 13);
    EXPECT_EQ(other.birthdayMonth, 12);

    // On into the map loop with her first stage; the records stay as committed.
    std::vector<uint8_t> committed(sizeof progress.protagonists);
    std::memcpy(committed.data(), progress.protagonists, committed.size());
    ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqMapLoop; }));
    EXPECT_STREQ(GetEventManager()->stageId(), "002a");
    EXPECT_EQ(std::memcmp(committed.data(), progress.protagonists, committed.size()), 0);
    EXPECT_EQ(progress.protagonistKey, 0);
    EXPECT_EQ(GameFlagGet(2), 0);
}


// The name a player types is the hero's: whichever protagonist is chosen flies as the hero under the typed nickname,
// and the talk before the fight shows the hero's line with it (the script writes the name macro, not a name).
struct NamedHero {
    int column;  // 0 the female protagonist, 1 the male one
    const char* nickname;
    int32_t heroPilot;
    int32_t otherPilot;
};

void NameEntryRunTest::PlayNamedHero(const NamedHero& c) {
    ASSERT_TRUE(ReachTitleMenu());
    testsupport::Scripted().gameModeAnswer = 0;
    testsupport::Scripted().pumpFileLayer = true;
    InputFrame(kActionBitOk);  // new game
    ASSERT_TRUE(FramesUntil([&c] {
        if (NameScene() != nullptr) return true;
        testsupport::TriggerProtagonistEntryStart(c.column);
        return false;
    }));
    NameEntry::ProtagonistName& scene = *NameScene();
    ASSERT_NO_FATAL_FAILURE(TypeIntoField(scene, NameEntry::kItemNickname, c.nickname));
    EXPECT_EQ(scene.Selected().nickname, c.nickname);
    ASSERT_TRUE(FramesUntil([&c] {
        testsupport::TriggerProtagonistEntryStart(c.column);
        return GetMainSequence() != kSeqProtagonistEntry;
    }, 600));

    // The protagonist pilots' names follow the stored records from the commit on.
    EXPECT_STREQ(GetPilotNameById(c.heroPilot), c.nickname);
    EXPECT_STRNE(GetPilotNameById(c.otherPilot), c.nickname) << "the other protagonist's record is another";

    // On through the prologue and the stage start's talks to the player's phase; every line shown is read.
    std::vector<std::string> shown;
    ASSERT_TRUE(ReadDialoguesUntil([&shown] {
        CScriptEngine* engine = GetActiveScriptEngine();
        IEventFuncBase* eventFunc = engine != nullptr ? engine->GetEventFunc() : nullptr;
        const char* line = eventFunc != nullptr ? eventFunc->GetDialogueText(0) : nullptr;
        if (line != nullptr && line[0] != '\0' && (shown.empty() || shown.back() != line)) shown.emplace_back(line);
        return PlayerControl();
    }));
    const std::string heroLine = std::string(c.nickname) + "「Then we break through them.」";
    EXPECT_NE(std::find(shown.begin(), shown.end(), heroLine), shown.end()) << "the hero's line before the fight";
    for (const std::string& line : shown) EXPECT_EQ(line.find("Ren"), std::string::npos) << line;

    // The hero on the map is the chosen protagonist's pilot.
    bool heroOnMap = false;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        heroOnMap = heroOnMap || vela::mt::Coordinator::GetPilotId(tag->Unit()) == c.heroPilot;
    }
    EXPECT_TRUE(heroOnMap);
}

TEST_F(NameEntryRunTest, TheTypedNicknameNamesTheHeroineAndHerLineBeforeTheFight) {
    PlayNamedHero({0, "Kit", contentkit::kDemoHeroinePilotId, contentkit::kDemoHeroPilotId});
}

TEST_F(NameEntryRunTest, TheTypedNicknameNamesTheHeroAndHisLineBeforeTheFight) {
    PlayNamedHero({1, "Bo", contentkit::kDemoHeroPilotId, contentkit::kDemoHeroinePilotId});
}

}  // namespace
}  // namespace campaign
