// The save and load screens as a player meets them, in this process on the demo content set as the build makes it:
// the demo's ready slots copied into the save storage, the title's load item, the slot list drawn and read back,
// the map save of the first map loaded through the image apply into the map loop; there the map menu's save item
// opens the map-save dialog, whose selector and slot list are drawn too, and the save it writes into a free slot is
// listed with its description. What the screens draw is read back at 960 x 540 (their texts are the glyph pixels
// of the text fixture); DUN_FRAME_SHOT_DIR names a folder to write each read-back frame into as a PNG.
#include "campaign/frame_png.h"
#include "campaign/text_campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "app/flow/title_screen.h"
#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "contentkit/demo_save_slots.h"
#include "map/sequence/map_sequence.h"
#include "save/screens/map_save_dialog.h"
#include "save/screens/operation_end.h"
#include "save/images/save_images.h"
#include "save/screens/save_load_session.h"
#include "ui/providers/save_operations.h"
#include "save/screens/slot_screens.h"
#include "data/event_manager.h"
#include "script/events/event_mng.h"
#include "support/save_slots.h"
#include "support/scripted_services.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace campaign {
namespace {

constexpr int64_t kStepLimit = 3000;
constexpr int32_t kMapSaveItem = 8;

// The slot list in the demo skin at 960 x 540: its title bar, the three rows of a page, a patch of each row's
// background clear of text, and the selector's three choices.
constexpr PixelRect kListTitleBar{0, 0, 960, 50};
constexpr PixelRect kListRows[3] = {{0, 60, 935, 205}, {0, 212, 935, 358}, {0, 365, 935, 510}};
constexpr PixelRect kRowBackground[3] = {{300, 150, 500, 190}, {300, 302, 500, 342}, {300, 455, 500, 495}};
constexpr PixelRect kSelectorChoices{0, 280, 960, 420};
// The general dialog window the operation notice draws in.
constexpr PixelRect kNoticeWindow{232, 176, 728, 392};

// The mean of red, green and blue over a rectangle of the frame.
int32_t Luminance(const std::vector<draw2dtest::Pixel>& frame, const PixelRect& rect) {
    int64_t sum = 0;
    int64_t count = 0;
    for (int32_t y = rect.top; y < rect.bottom; ++y) {
        for (int32_t x = rect.left; x < rect.right; ++x) {
            const draw2dtest::Pixel& p = frame[static_cast<std::size_t>(y) * TextCampaignFixture::kShotWidth + x];
            sum += p[0] + p[1] + p[2];
            count += 3;
        }
    }
    return count == 0 ? 0 : static_cast<int32_t>(sum / count);
}

class SaveScreensRunTest : public TextCampaignFixture {
protected:
    void SetUp() override {
        TextCampaignFixture::SetUp();
        if (HasFatalFailure()) return;
        // The demo's ready slot, as a player copies it into the game's storage.
        namespace fs = std::filesystem;
        testsupport::UseEmptySaveStorage();
        const fs::path saves = testsupport::SaveSlotFolder("");
        fs::create_directories(saves);
        const fs::path from = fs::path(DUN_DEMO_DATA_DIR) / contentkit::kDemoMapSaveFolder;
        ASSERT_TRUE(fs::is_directory(from)) << from << " is not in the demo set";
        fs::copy(from, saves / from.filename(), fs::copy_options::recursive);
        ASSERT_FALSE(fs::exists(fs::path(DUN_DEMO_DATA_DIR) / "DUNA/Saves/SLOT02")) << "no ready save after the map";
        // The descriptions read as the boot reads them.
        ASSERT_NE(StartSaveOperation(kSaveOpReadDescriptions), 0);
        testsupport::FinishSaveOperationForTest();
        SelectNewestSlot();
    }
    void TearDown() override {
        CloseAllUITasks();
        ReleaseSaveLoadSession();
        TextCampaignFixture::TearDown();
    }
    static bool SessionIn(int32_t state) {
        const SaveLoadSession* session = GetSaveLoadSession();
        return session != nullptr && session->state == state;
    }
    void PressFor(int action, int count) {
        testsupport::Trigger(action);
        testsupport::Trigger(kActionBitAnyInput);
        for (int i = 0; i < count; ++i) Frame();
    }
    // The title's menu, its load item, until the slot list takes input.
    void OpenTitleLoadList() {
        ASSERT_TRUE(ReachTitleMenu());
        for (int i = 0; i < 8 && GetTitleState().item != kTitleLoad; ++i) {
            const int32_t from = GetTitleState().item;
            testsupport::Scripted().repeated.set(kActionBitRight);  // the title moves on a repeated key
            Frame();
            FramesUntil([from] { return GetTitleState().item != from && GetTitleState().menuState == 4; }, 120);
        }
        ASSERT_EQ(GetTitleState().item, kTitleLoad);
        testsupport::Scripted().pumpFileLayer = true;
        PressFor(kActionBitOk, 1);
        ASSERT_TRUE(FramesUntil([] { return SessionIn(kSessionList); }, kStepLimit));
    }
    // "Ok" on the list's cursor; the main states passed until `last`.
    std::vector<MainSeq> LoadUntil(MainSeq last) {
        std::vector<MainSeq> states{GetMainSequence()};
        testsupport::Trigger(kActionBitOk);
        FramesUntil(
            [&] {
                if (GetMainSequence() != states.back()) states.push_back(GetMainSequence());
                return GetMainSequence() == last;
            },
            kStepLimit);
        return states;
    }
    // The demo's map save loaded from the title's list (its first slot) up to the player's phase on its map.
    void LoadDemoMapSave() {
        ASSERT_NO_FATAL_FAILURE(OpenTitleLoadList());
        ASSERT_EQ(LoadUntil(kSeqMapLoop).back(), kSeqMapLoop);
        ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    }
    // The map menu's save item chosen; past the selector's opening.
    void OpenMapSaveDialog() {
        ASSERT_TRUE(ChooseMapMenuItem(kMapSaveItem));
        ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kQuickSaveTask) != nullptr; }, 120));
        for (int i = 0; i < 30; ++i) Frame();
        // The selector keeps a cursor of 1 or more from an earlier dialog: up to "save".
        for (int i = 0; i < 3 && GetSlotListState().selector != 0; ++i) PressFor(kActionBitUp, 4);
    }
    AtlasFrames Shoot(const char* name) {
        AtlasFrames frames = ReadFramesAroundEmptyAtlas();
        ShootFrame(name, kShotWidth, kShotHeight, frames.with);
        return frames;
    }
};

TEST_F(SaveScreensRunTest, TheDemoSlotLoadsFromTheTitleIntoTheMapAndAQuickSaveThereIsListed) {
    // The title's load item: the slot list with the demo's map save in slot 1 and the others empty.
    ASSERT_NO_FATAL_FAILURE(OpenTitleLoadList());
    const SaveLoadSession& loading = *GetSaveLoadSession();
    EXPECT_EQ(loading.mode, kSaveModeTitleLoad);
    SlotEntryTexts mapSave;
    FormatSlotEntry(loading.entries[2], mapSave);
    EXPECT_EQ(loading.entries[2].status, kSlotValid);
    EXPECT_EQ(loading.entries[2].description[0], kSaveKindMap);
    EXPECT_EQ(mapSave.numbers[6], contentkit::kDemoMapSaveMoney);
    EXPECT_EQ(mapSave.numbers[2], contentkit::kDemoSavePlayMinutes);
    EXPECT_EQ(mapSave.numbers[3], contentkit::kDemoSavePlaySeconds);
    EXPECT_NE(std::strstr(mapSave.scenario, "Crossing"), nullptr) << mapSave.scenario;
    // The description names the protagonist only while the protagonist's pilot is among the units: the ready save
    // was written before any unit stood, so its nickname is empty, as the level beside it is 0.
    EXPECT_STREQ(mapSave.nickname, "");
    EXPECT_EQ(loading.entries[3].status, kSlotEmpty);
    EXPECT_EQ(loading.entries[4].status, kSlotEmpty);
    for (int i = 0; i < 30; ++i) Frame();
    const AtlasFrames list = Shoot("load_list");
    // The save's texts (platform, time, scenario, play time, money) and the empty slots' dashes draw in their rows.
    EXPECT_GT(list.GlyphPixels(&kListRows[0]), 600);
    for (const PixelRect& empty : {kListRows[1], kListRows[2]}) {
        EXPECT_GT(list.GlyphPixels(&empty), 100);
        EXPECT_LT(list.GlyphPixels(&empty), list.GlyphPixels(&kListRows[0])) << "an empty slot shows less";
    }
    EXPECT_GT(list.GlyphPixels(&kListTitleBar), 100) << "the title and the tabs";
    // The cursor's row is lit, the others dimmed.
    EXPECT_GT(Luminance(list.with, kRowBackground[0]), Luminance(list.with, kRowBackground[1]) + 20);
    EXPECT_EQ(Luminance(list.with, kRowBackground[1]), Luminance(list.with, kRowBackground[2]));

    // "Ok" on slot 1: the load passes the image apply into the map loop on the first map.
    EXPECT_EQ(LoadUntil(kSeqMapLoop),
              (std::vector<MainSeq>{kSeqTitleLoad, kSeqSoftReset, kSeqImageApply, kSeqMapLoop}));
    EXPECT_EQ(GetSaveLoadSession(), nullptr);
    EXPECT_STREQ(GetEventManager()->stageId(), contentkit::kDemoMapSaveStage);
    EXPECT_EQ(GetGameProgress().money, contentkit::kDemoMapSaveMoney);
    // The save was taken as the map opened: its start event runs now, up to the player's phase.
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());

    // The map menu's save item opens the map-save dialog: its selector first.
    GetGameProgress().money = 777;
    ASSERT_NO_FATAL_FAILURE(OpenMapSaveDialog());
    const AtlasFrames selector = Shoot("map_save_selector");
    EXPECT_GT(selector.GlyphPixels(&kSelectorChoices), 300) << "save, quit and cancel";
    EXPECT_EQ(GetSlotListState().selector, 0);
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return SessionIn(kSessionList); }, kStepLimit));
    EXPECT_EQ(GetSaveLoadSession()->mode, kSaveModeMapDialog);
    for (int i = 0; i < 30; ++i) Frame();
    Shoot("map_save_list");

    // Slot 3, yes to the new-data question, the notice closed: the dialog ends and the map goes on.
    PressFor(kActionBitDown, 4);
    PressFor(kActionBitDown, 4);
    PressFor(kActionBitOk, 20);
    ASSERT_NE(GetSaveLoadSession(), nullptr);
    EXPECT_STREQ(GetSaveLoadSession()->questionKey, "PLAX_IM_STAGE_SAVE_NEWDATA");
    EXPECT_EQ(GetSaveLoadSession()->chosen, 4);
    const AtlasFrames question = Shoot("map_save_question");
    EXPECT_GT(question.GlyphPixels(nullptr), list.GlyphPixels(nullptr) / 4);
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return GetSaveLoadSession() == nullptr || GetSaveLoadSession()->noticeShown; },
                            kStepLimit));
    ASSERT_NE(GetSaveLoadSession(), nullptr);
    for (int i = 0; i < 20; ++i) Frame();
    Shoot("map_save_notice");
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kQuickSaveTask) == nullptr; }, kStepLimit));
    EXPECT_EQ(GetMapSaveDialog().saveResult, 1);
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop) << "no quit asked";
    EXPECT_EQ(testsupport::ReadSaveSlotFile("SLOT03", "DESC.BIN").size(), std::size_t{kDescImageSize});

    // The dialog again: its slot list shows the new save in slot 3 with its description.
    ASSERT_NO_FATAL_FAILURE(OpenMapSaveDialog());
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return SessionIn(kSessionList); }, kStepLimit));
    const SlotEntry& saved = GetSaveLoadSession()->entries[4];
    EXPECT_EQ(saved.status, kSlotValid);
    EXPECT_EQ(saved.description[0], kSaveKindMap);
    SlotEntryTexts texts;
    FormatSlotEntry(saved, texts);
    EXPECT_EQ(texts.numbers[6], 777);
    EXPECT_NE(std::strstr(texts.scenario, "Crossing"), nullptr) << texts.scenario;
    // The hero on the map is the chosen protagonist's pilot (the save's first protagonist): the description names
    // the protagonist by the stored nickname.
    EXPECT_STREQ(texts.nickname, contentkit::kDemoSaveNickname);
    PressFor(kActionBitDown, 4);
    PressFor(kActionBitDown, 4);
    for (int i = 0; i < 30; ++i) Frame();
    const AtlasFrames listed = Shoot("map_save_list_after");
    EXPECT_GT(listed.GlyphPixels(&kListRows[2]), 600) << "slot 3 shows the save, not dashes";
    EXPECT_GT(Luminance(listed.with, kRowBackground[2]), Luminance(listed.with, kRowBackground[0]) + 20);
    PressFor(kActionBitCancel, 1);
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kQuickSaveTask) == nullptr; }, kStepLimit));
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
}

// The first map's operation event opens the operation notice: the scenario's title and the stage's objectives drawn
// in the notice's window with its OK button, the colour pulse running while it is drawn; "Ok" closes it and the
// event ends with the map back under the player's control.
TEST_F(SaveScreensRunTest, TheOperationNoticeDrawsTheStagesObjectivesUntilOkClosesIt) {
    ASSERT_NO_FATAL_FAILURE(LoadDemoMapSave());
    for (int i = 0; i < 30; ++i) Frame();
    const int64_t mapGlyphs = ReadFramesAroundEmptyAtlas().GlyphPixels(nullptr);

    ASSERT_TRUE(StartNamedEvent("event_004", nullptr, 0, 0, false));
    ASSERT_TRUE(FramesUntil([] { return IsOperationEndNoticeOpen(); }, 600));
    for (int i = 0; i < 40; ++i) Frame();
    const int32_t pulse = GetOperationPulseFrame();
    const AtlasFrames notice = Shoot("operation_notice");
    EXPECT_NE(GetOperationPulseFrame(), pulse) << "the pulse advances with each drawn frame";
    // The title, four objective lines (the first objective runs over two) and the OK button's label.
    EXPECT_GT(notice.GlyphPixels(&kNoticeWindow), 800);
    EXPECT_GT(notice.GlyphPixels(nullptr), mapGlyphs + 800);

    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return !IsOperationEndNoticeOpen(); }, 60));
    EXPECT_TRUE(ReadOnUntil([] { return PlayerControl() && !IsEventRunning(); }, 2000));
}

}  // namespace
}  // namespace campaign
