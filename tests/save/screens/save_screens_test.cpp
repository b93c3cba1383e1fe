// The save-and-load flow and its slot screens, driven frame by frame with scripted input over real slot folders.
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/text_utils.h"
#include "platform/os/file_time.h"
#include "platform/store/atomic_file.h"
#include "platform/store/save_storage.h"
#include "save/screens/map_save_dialog.h"
#include "save/images/save_images.h"
#include "save/screens/save_load_session.h"
#include "save/screens/save_message_box.h"
#include "ui/providers/save_operations.h"
#include "save/screens/save_screens.h"
#include "save/screens/slot_screens.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/general_dialog.h"
#include "support/save_slots.h"
#include "support/world_fixture.h"
#include "support/worker_wait.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace {

// These values are bit positions, not masks: Press shifts a 1 left by them, so kDelete becomes the
// mask 1 << 29.
constexpr int kOk = 0;
constexpr int kCancel = 1;
constexpr int kUp = 2;
constexpr int kDown = 3;
constexpr int kLeft = 4;
constexpr int kRight = 5;
constexpr int kDelete = 29;

// Ends the input of one frame. The pointer's position and its enabled flag are left alone, so a
// later frame still has the pointer where it last was, but without a click, a move or a wheel
// turn.
void ClearInput() {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    input.triggered = 0;
    input.repeated = 0;
    MouseState& mouse = GetMouseState();
    mouse.buttonsPressed = 0;
    mouse.moved = 0;
    mouse.wheel = 0;
}

// The action is pressed for the next step only.
void Press(int bit) {
    InputManager& input = GetInputManager();
    input.enabled = 1;
    // The bit is added to what is already pending, so two presses before one frame arrive
    // together. Both fields get it, so a reader of either sees the action, and the 1 is widened to
    // 64 bits before the shift.
    input.triggered |= uint64_t{1} << bit;
    input.repeated |= uint64_t{1} << bit;
}

// A left click (or, with `click` false, a move) at a pixel of the 1920 x 1080 pointer space.
void Pointer(int x, int y, bool click, int wheel = 0) {
    MouseState& mouse = GetMouseState();
    mouse.enabled = 1;
    mouse.posX = x;
    mouse.posY = y;
    // A click and a move exclude each other: a clicking frame reports no movement, so a result
    // after it cannot come from hovering. The wheel value is passed on in both cases.
    mouse.buttonsPressed = click ? 1u : 0u;
    mouse.moved = click ? 0 : 1;
    mouse.wheel = wheel;
    GetInputManager().enabled = 1;
}

// A description record whose own checksum holds.
std::array<uint8_t, kSlotDescriptionSize> Description(uint8_t kind, const char* nickname) {
    // The record starts zeroed, so a nickname shorter than its field ends in a zero byte. The copy
    // is bounded by the nickname's own length alone, so callers must pass one that fits the field.
    std::array<uint8_t, kSlotDescriptionSize> d{};
    d[offsetof(SaveDescription, kind)] = kind;
    d[offsetof(SaveDescription, platform)] = 10;
    std::memcpy(d.data() + offsetof(SaveDescription, nickname), nickname, std::strlen(nickname));
    // The sum covers the bytes in front of the checksum field, so it is taken after the other
    // fields are set. It is stored low byte first: 0x1234 becomes 0x34, 0x12. A caller that edits
    // the record afterwards must compute it again if the check matters.
    const uint16_t sum = Sum16Checksum(std::span<const uint8_t>(d.data(), offsetof(SaveDescription, checksum)));
    d[offsetof(SaveDescription, checksum)] = static_cast<uint8_t>(sum);
    d[offsetof(SaveDescription, checksum) + 1] = static_cast<uint8_t>(sum >> 8);
    return d;
}

// Changes a slot's description after its own checksum was taken; the file's checksum still passes.
void BreakDescription(const char* folder) {
    // Opening for reading and writing keeps the rest of the file; opening for output alone would
    // empty it. One byte is replaced, the first of the nickname, and the sum breaks because that
    // byte was not already 'Z'.
    std::fstream file(testsupport::SaveSlotFolder(folder) + "/DESC.BIN", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(kDescRecordOffset + offsetof(SaveDescription, nickname));
    file.put('Z');
}

// Fixture for cases that run the whole flow. A case fills slots, starts a session, waits with
// UntilList, then alternates Press and Step, and may finish with UntilEnd. Press must come before
// the frame that is to see it, because Step clears the input once the frame is over.
class SaveScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is made before the resets and released after those in TearDown, so both sets
        // of resets run while it exists. Progress, storage, screens and dialogs are global state,
        // which would otherwise carry over from one case to the next.
        world = std::make_unique<testsupport::World>();
        GetGameProgress() = GameProgress{};
        testsupport::UseEmptySaveStorage();
        ResetSaveScreens();
        ResetGeneralDialogs();
        ClearInput();
    }
    void TearDown() override {
        ClearInput();
        ResetSaveScreens();
        ResetGeneralDialogs();
        testsupport::UseEmptySaveStorage();
        world.reset();
    }

    // One frame of the flow, then the frame's input is gone.
    static bool Step() {
        const bool running = StepSaveLoadSession();
        // Gives the worker threads a chance to run between frames, as the loops here would
        // otherwise spin while they wait for a read or a write.
        std::this_thread::yield();
        ClearInput();
        return running;
    }
    // Dereferences without a check, so it may be used only while a flow exists. Loops in which the
    // flow could end test GetSaveLoadSession() for null first.
    static SaveLoadSession& Session() { return *GetSaveLoadSession(); }
    // Frames until the flow shows its list (the descriptions are read on worker threads).
    static bool UntilList() {
        bool listed = false;
        testsupport::StepUntil([&] {
            // A flow that ended early stops the wait with `listed` still false, so the caller's
            // ASSERT fails instead of a null session being read.
            if (GetSaveLoadSession() == nullptr) return true;
            listed = Session().state == kSessionList;
            // The state is looked at before stepping, so a flow that already shows its list runs
            // no frame, and a press made just before stays pending.
            if (!listed) Step();
            return listed;
        });
        return listed;
    }
    // Frames until the flow ends; its result code (0 when it does not end).
    static uint32_t UntilEnd() {
        uint32_t code = kSaveFlowBusy;
        testsupport::StepUntil([&] {
            // FinishSaveLoadSession takes the place of Step here: it is called once per frame
            // until it returns something other than busy. A press made just before UntilEnd
            // reaches the first of these calls, as the input is cleared after it.
            code = FinishSaveLoadSession();
            ClearInput();
            return code != kSaveFlowBusy;
        });
        return code != kSaveFlowBusy ? code : 0;
    }
    static int CountSavedFiles() {
        int n = 0;
        std::error_code error;
        // With the error_code argument a missing save folder gives an empty range instead of an
        // exception, so a storage that was never written to counts as 0. Files are counted at any
        // depth, folders are not.
        for (const auto& file : std::filesystem::recursive_directory_iterator(testsupport::SaveSlotFolder(""), error)) {
            n += file.is_regular_file() ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<testsupport::World> world;
};

TEST_F(SaveScreensTest, CancellingTheListGivesTheCancelCodeAndStartsNoOperation) {
    StartSaveLoadSession(kSaveModeStageSaveMenu);
    ASSERT_TRUE(UntilList());
    Press(kCancel);
    EXPECT_EQ(UntilEnd(), kSaveFlowCancelled);
    EXPECT_EQ(GetSaveLoadSession(), nullptr);
    EXPECT_FALSE(IsSaveOperationRunning());
    EXPECT_EQ(CountSavedFiles(), 0) << "nothing was saved";
    EXPECT_EQ(GetSlotListState().count, 0) << "the list is reset with the flow";
}

TEST_F(SaveScreensTest, TheListShowsValidEmptyAndBrokenSlotsButNeverTheAutosave) {
    // Slot n is held in entries[n + 1]: slot 1 in entries[2], slot 3 in entries[4], slot 9 in
    // entries[10]. With firstListed 2 and nine entries the list covers entries 2 to 10, so the
    // save put into slot 10 has no row.
    ASSERT_TRUE(testsupport::PrepareSaveSlot(1, 1));
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, 2));
    ASSERT_TRUE(testsupport::PrepareSaveSlot(10, 1));
    BreakDescription("SLOT03");

    StartSaveLoadSession(kSaveModeMenuLoad);
    ASSERT_TRUE(UntilList());
    const SaveLoadSession& s = Session();
    EXPECT_EQ(s.listedCount, 9);
    EXPECT_EQ(s.firstListed, 2);
    EXPECT_EQ(s.entries[2].status, kSlotValid);
    EXPECT_EQ(s.entries[2].description[0], 1);
    EXPECT_NE(s.entries[2].time.ticks, 0u);
    EXPECT_EQ(s.entries[3].status, kSlotEmpty);
    EXPECT_EQ(s.entries[4].status, kSlotBroken);
    EXPECT_EQ(s.entries[10].status, kSlotEmpty) << "slot 9 is empty";
    // The autosave's description was read by the operation but not noted by the flow: no listed entry holds it.
    EXPECT_NE(GetSaveSlotRecord(kAutosaveSlot).time.ticks, 0u);
    // The rows are pointers into the session's own entries, so comparing addresses shows which
    // entry a row stands for, whatever that entry contains.
    for (int i = 0; i < s.listedCount; ++i) EXPECT_NE(s.listed[static_cast<std::size_t>(i)], &s.entries[0]);
    EXPECT_EQ(s.entries[1].status, kSlotEmpty);
    EXPECT_EQ(s.listed[8], &s.entries[10]);
}

TEST_F(SaveScreensTest, ALoadRefusesEmptyAndBrokenSlotsAndLoadsAValidOne) {
    ASSERT_TRUE(testsupport::PrepareSaveSlot(1, 1));
    ASSERT_TRUE(testsupport::PrepareSaveSlot(3, 1));
    BreakDescription("SLOT03");
    StartSaveLoadSession(kSaveModeMenuLoad);
    ASSERT_TRUE(UntilList());
    // The cursor starts on slot 1. Each turn moves it down one row and tries to choose: slot 2 is
    // empty and slot 3 is broken. A refused choice must leave the list open with no question, and
    // the cursor ends on slot 3, hence the two moves up that follow.
    for (int slot : {2, 3}) {
        Press(kDown);
        Step();
        Press(kOk);
        Step();
        EXPECT_EQ(Session().state, kSessionList) << "slot " << slot << " cannot be loaded";
        EXPECT_EQ(Session().messageBoxOpen, 0);
    }
    Press(kUp);
    Step();
    Press(kUp);
    Step();
    Press(kOk);  // a load asks nothing
    Step();
    // The frame that takes the press only changes the state; the next one goes on to the waiting
    // state with slot 1 as the current slot. The two checks pin this order, frame by frame.
    EXPECT_EQ(Session().state, kSessionLoad);
    Step();
    EXPECT_EQ(Session().state, kSessionLoadWait);
    EXPECT_EQ(GetCurrentSlot(), 1);
    // The load is brought to its end here, before TearDown resets the screens and empties the
    // storage under it.
    testsupport::FinishSaveOperationForTest();
}

TEST_F(SaveScreensTest, SavingAsksTheNewDataOrOverwriteQuestionAndItsSecondAnswerGoesBack) {
    ASSERT_TRUE(testsupport::PrepareSaveSlot(1, 2));
    StartSaveLoadSession(kSaveModeStageSaveMenu);
    ASSERT_TRUE(UntilList());
    Press(kOk);
    Step();
    EXPECT_EQ(Session().messageBoxOpen, 1);
    EXPECT_STREQ(Session().questionKey, "PLAX_IM_STAGE_SAVE_OVERWRITE");
    // While the question is open, cancel answers the question and does not end the flow: the list
    // must be back afterwards. The cursor is still on slot 1 then, so one press down reaches the
    // empty slot 2.
    Press(kCancel);  // the box's second answer
    Step();
    EXPECT_EQ(Session().messageBoxOpen, 0);
    EXPECT_EQ(Session().state, kSessionList);
    Press(kDown);
    Step();
    Press(kOk);
    Step();
    EXPECT_STREQ(Session().questionKey, "PLAX_IM_STAGE_SAVE_NEWDATA");
    // `chosen` is an index into the entries, not a slot number: slot 2 is entry 3.
    EXPECT_EQ(Session().chosen, 3);
    EXPECT_EQ(GetSaveMessageBox().kind, kSaveBoxTwoChoices);
}

TEST_F(SaveScreensTest, AConfirmedDeleteClearsTheEntryAtOnceAndReadsAgain) {
    ASSERT_TRUE(testsupport::PrepareSaveSlot(1, 1));
    StartSaveLoadSession(kSaveModeMenuLoad);
    ASSERT_TRUE(UntilList());
    // A delete on an empty slot is ignored.
    Press(kDown);
    Step();
    // The cursor is on the empty slot 2. The mode is checked as well as the box, because a delete
    // request that is accepted switches the mode to deleting while its question is open.
    Press(kDelete);
    Step();
    EXPECT_EQ(Session().messageBoxOpen, 0);
    EXPECT_EQ(Session().mode, kSaveModeMenuLoad);
    Press(kUp);
    Step();
    Press(kDelete);
    Step();
    EXPECT_EQ(Session().mode, kSaveModeDeleting);
    EXPECT_STREQ(Session().questionKey, "PLAX_IM_STAGE_DELETE");
    // Declined: the mode comes back, the slot stays.
    Press(kCancel);
    Step();
    EXPECT_EQ(Session().mode, kSaveModeMenuLoad);
    EXPECT_EQ(Session().entries[2].status, kSlotValid);
    // The second request runs the accepted path: the press opens the question, kOk moves the flow
    // to kSessionDelete, and the frame after that starts the wait with the entry already cleared.
    Press(kDelete);
    Step();
    Press(kOk);
    Step();
    EXPECT_EQ(Session().state, kSessionDelete);
    Step();
    EXPECT_EQ(Session().state, kSessionDeleteWait);
    EXPECT_EQ(Session().entries[2].status, kSlotEmpty) << "cleared before the files go";
    EXPECT_EQ(Session().entries[2].time.ticks, 0u);
    EXPECT_EQ(Session().entries[2].description[0], 0);
    // Returning to the list means that the descriptions were read again, so the empty status
    // checked below comes from the storage and not from the early clearing. The mode must be back
    // to loading as well, or the next choice would be taken as a delete.
    ASSERT_TRUE(UntilList());
    EXPECT_EQ(Session().mode, kSaveModeMenuLoad);
    EXPECT_EQ(Session().entries[2].status, kSlotEmpty);
    EXPECT_FALSE(std::filesystem::exists(testsupport::SaveSlotFolder("SLOT01") + "/DESC.BIN"));
}

// A store hook that answers false for the step named "mkdir" and true for the others. The
// string_view makes this a comparison of the text; comparing the two pointers would not do.
bool RefuseFolders(const char* step, const std::string&) { return std::string_view(step) != "mkdir"; }

TEST_F(SaveScreensTest, AFailedDeleteGoesBackToTheListWithTheSlotStillThere) {
    ASSERT_TRUE(testsupport::PrepareSaveSlot(1, 1));
    StartSaveLoadSession(kSaveModeMenuLoad);
    ASSERT_TRUE(UntilList());
    // The hook is set after the slot was prepared and the list was read, so that it meets the
    // delete and not the setup.
    plat::store::SetStoreStepHook(&RefuseFolders);  // the delete's stage cannot be made
    Press(kDelete);
    Step();
    Press(kOk);
    Step();
    EXPECT_EQ(Session().state, kSessionDelete);
    const bool listed = UntilList();
    // The hook is global, so it is removed before the ASSERT: a failing ASSERT leaves the function
    // at once and would keep folders refused in later cases. That is why the result of UntilList
    // is held in a variable.
    plat::store::SetStoreStepHook(nullptr);
    ASSERT_TRUE(listed) << "the flow does not wait for ever";
    EXPECT_EQ(Session().entries[2].status, kSlotValid) << "read again: the save is still there";
    EXPECT_TRUE(std::filesystem::exists(testsupport::SaveSlotFolder("SLOT01") + "/DESC.BIN"));
}

TEST_F(SaveScreensTest, AFailedSaveEndsNotCompletedWithoutTheNotice) {
    // Slot 2's folder cannot be made: a file stands in its place.
    std::filesystem::create_directories(testsupport::SaveSlotFolder(""));
    // The parent folder must exist first, as opening a stream creates a file but no folders. The
    // unnamed stream closes at the end of this statement, so the file is in place before the flow
    // starts.
    std::ofstream(testsupport::SaveSlotFolder("SLOT02")) << "in the way";
    StartSaveLoadSession(kSaveModeStageSaveMenu);
    ASSERT_TRUE(UntilList());
    Press(kDown);
    Step();
    Press(kOk);
    Step();
    Press(kOk);  // new data: yes
    // The flags are gathered before each frame, because the session is gone once the flow ends and
    // could not be asked then. A notice or a filled row that showed for one frame and vanished
    // again would still be caught. Entry 3 is slot 2.
    bool noticeShown = false;
    bool slotShownSaved = false;
    uint32_t code = kSaveFlowBusy;
    testsupport::StepUntil([&] {
        if (GetSaveLoadSession() != nullptr) {
            noticeShown = noticeShown || Session().noticeShown;
            slotShownSaved = slotShownSaved || Session().entries[3].status != kSlotEmpty;
        }
        code = FinishSaveLoadSession();
        ClearInput();
        return code != kSaveFlowBusy;
    });
    EXPECT_EQ(code, kSaveFlowSaveFailed);
    EXPECT_FALSE(noticeShown);
    EXPECT_FALSE(slotShownSaved) << "the slot's row stays empty";
    EXPECT_EQ(CountSavedFiles(), 1) << "only the file in the way: the failed save's files are gone";
}

// Changes a slot file in place: `count` bytes from `at` inverted, or, with `value` set, the byte at `at` set.
void DamageSlotFile(const char* folder, const char* name, std::size_t at, std::size_t count, int value = -1) {
    // The file is edited without changing its length, so a size check cannot be what finds the
    // damage. Inverting changes each byte it touches, for example 0x0F to 0xF0, while a given
    // `value` has an effect only where the byte differed from it.
    const std::string path = testsupport::SaveSlotFolder(folder) + "/" + name;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (std::size_t i = at; i < at + count; ++i) {
        file.seekg(static_cast<std::streamoff>(i));
        const int byte = file.get();
        // Reading the byte moved the file position on by one, so it is set back before writing. A
        // file stream also needs a seek between a read and a write.
        file.seekp(static_cast<std::streamoff>(i));
        file.put(static_cast<char>(value >= 0 ? value : ~byte));
    }
}

TEST_F(SaveScreensTest, ADamagedSlotIsNamedToThePlayerAndOnStandardErrorByTheTitlesLoad) {
    struct Case {
        const char* what;
        uint8_t kind;  // the save in slot 1
        const char* file;
        // Run after the slot has been prepared, as each turn starts with an empty storage and
        // there is no file to damage before that.
        std::function<void()> damage;
        const char* notice;  // null: the list shows the slot damaged and it cannot be chosen
        const char* cause;
    };
    // In the first six cases DESC.BIN stays intact, so the list shows the slot as valid and the
    // damage comes to light when the slot is loaded. The last case damages the description itself,
    // so the slot is already broken in the list and no load starts.
    const Case cases[] = {
        {"16 bytes of the system file's progress inverted", kSaveKindMap, "SYSTEM.BIN",
         [] { DamageSlotFile("SLOT01", "SYSTEM.BIN", 170'000, 16); }, "TBT_SCEDLG_SD_ERR_CHECK_SUM_FAILED",
         "damaged: its checksum does not match"},
        {"16 bytes of the stage file's units inverted", kSaveKindStage, "STAGE.BIN",
         [] { DamageSlotFile("SLOT01", "STAGE.BIN", 10'000, 16); }, "TBT_SCEDLG_SD_ERR_CHECK_SUM_FAILED",
         "damaged: its checksum does not match"},
        {"a system file of another version", kSaveKindMap, "SYSTEM.BIN",
         [] { DamageSlotFile("SLOT01", "SYSTEM.BIN", 2, 1, 102); }, "TBT_SCEDLG_SD_ERR_DIFFERENT_VERSION",
         "written by another version"},
        {"a system file without its map save", kSaveKindMap, "SYSTEM.BIN",
         [] { DamageSlotFile("SLOT01", "SYSTEM.BIN", 64 + 8 + kSettingsMapSaveFlag, 1, 0); },
         "TBT_SCEDLG_SD_ERR_UNLOADABLE_DATA", "holds no map save"},
        {"a system file cut short", kSaveKindMap, "SYSTEM.BIN",
         [] { std::filesystem::resize_file(testsupport::SaveSlotFolder("SLOT01") + "/SYSTEM.BIN", 1000); },
         "TBT_SCEDLG_SD_ERR_API_ACCESS_ERROR", "cannot be read"},
        {"a stage save without its stage file", kSaveKindStage, "STAGE.BIN",
         [] { std::filesystem::remove(testsupport::SaveSlotFolder("SLOT01") + "/STAGE.BIN"); },
         "TBT_SCEDLG_SD_ERR_UNLOADABLE_DATA", "no such file"},
        {"16 bytes of the description record inverted", kSaveKindMap, "DESC.BIN",
         [] { DamageSlotFile("SLOT01", "DESC.BIN", kDescRecordOffset + 16, 16); }, nullptr,
         "damaged: its checksum does not match"},
    };
    for (const Case& c : cases) {
        testsupport::UseEmptySaveStorage();
        ResetSaveScreens();
        ResetGeneralDialogs();
        ASSERT_TRUE(testsupport::PrepareSaveSlot(1, c.kind)) << c.what;
        c.damage();
        // Capturing starts after the slot was prepared and damaged, so the text searched below
        // comes from the load screen and its flow.
        testing::internal::CaptureStderr();
        ResetLoadScreen();
        // The first call after the reset starts the session; without it UntilList would find none
        // and give up. A result of 0 means that the screen goes on.
        EXPECT_EQ(StepLoadScreen(), 0);
        ASSERT_TRUE(UntilList()) << c.what;
        if (c.notice == nullptr) {
            EXPECT_EQ(Session().entries[2].status, kSlotBroken) << c.what;
            Press(kOk);
            Step();
            EXPECT_EQ(Session().state, kSessionList) << c.what << ": a damaged slot cannot be chosen";
        } else {
            EXPECT_EQ(Session().entries[2].status, kSlotValid) << c.what;
            Press(kOk);
            // The load screen is stepped directly instead of through Step, so the input has to be
            // cleared here. The press made above reaches the first frame; kept any longer, it
            // could also close the notice it leads to.
            testsupport::StepUntil([] {
                if (Session().noticeShown) return true;
                EXPECT_EQ(StepLoadScreen(), 0);
                ClearInput();
                return false;
            });
            ASSERT_TRUE(Session().noticeShown) << c.what;
            EXPECT_STREQ(Session().noticeKey, c.notice) << c.what;
            // Three frames without input must leave the notice open, so the screen cannot go back
            // to the title before the player has answered.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(StepLoadScreen(), 0) << c.what << ": the notice waits";
            Press(kOk);
            int left = 0;
            testsupport::StepUntil([&] {
                left = StepLoadScreen();
                ClearInput();
                return left != 0;
            });
            EXPECT_EQ(left, 3) << c.what << ": back to the title";
        }
        const std::string errors = testing::internal::GetCapturedStderr();
        // The report is expected as path, colon, cause, for example ".../SLOT01/SYSTEM.BIN: cannot
        // be read". Searching for it inside the captured text allows other output before and after
        // it.
        const std::string named = testsupport::SaveSlotFolder("SLOT01") + "/" + c.file + ": " + c.cause;
        EXPECT_NE(errors.find(named), std::string::npos) << c.what << "\n" << errors;
        // In the broken-slot case the flow is still open at its list. It is dropped here because
        // the next turn empties the storage before its own reset of the screens.
        ResetSaveScreens();
    }
}

TEST_F(SaveScreensTest, ASaveShowsTheNoticeUntilItIsClosed) {
    StartSaveLoadSession(kSaveModeMapDialog);
    ASSERT_TRUE(UntilList());
    Press(kOk);
    Step();
    Press(kOk);  // new data: yes
    // The notice is looked for before each step, so no frame runs after it has appeared. The
    // pending kOk goes to the first step and is cleared there, and so cannot close the notice as
    // well.
    testsupport::StepUntil([] {
        if (Session().noticeShown) return true;
        Step();
        return false;
    });
    ASSERT_TRUE(Session().noticeShown);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(FinishSaveLoadSession(), kSaveFlowBusy) << "the notice waits";
    Press(kOk);
    EXPECT_EQ(UntilEnd(), kSaveFlowSaved);
    // The first byte of the description record is the kind of save. The record begins at
    // kDescRecordOffset in the file, not at its start.
    EXPECT_EQ(testsupport::ReadSaveSlotFile("SLOT01", "DESC.BIN")[kDescRecordOffset], 1) << "a map save";
}

TEST_F(SaveScreensTest, BehindTheSavedNoticeTheSlotsRowShowsTheSaveJustWritten) {
    // The list is drawn under the notice: the chosen slot's row must show what was written into it, not the empty
    // slot or the older save that the list read before.
    struct Case {
        const char* name;
        uint32_t mode;
        bool occupied;  // slot 1 holds a map save with other values first
        uint8_t kind;
    };
    const Case cases[] = {
        {"a map save into an empty slot", kSaveModeMapDialog, false, kSaveKindMap},
        {"a stage save over a map save", kSaveModeStageSaveMenu, true, kSaveKindStage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::UseEmptySaveStorage();
        GetGameProgress().money = 1000;
        GetGameProgress().totalTurn = 3;
        if (c.occupied) {
            ASSERT_TRUE(testsupport::PrepareSaveSlot(1, kSaveKindMap));
        }
        // The values change between the older save and the new one: a row that still showed the
        // older save would give 1000 and 3 instead of 4321 and 17.
        GetGameProgress().money = 4321;
        GetGameProgress().totalTurn = 17;
        StartSaveLoadSession(c.mode);
        ASSERT_TRUE(UntilList());
        Press(kOk);  // slot 1
        Step();
        // Taken while the question is still open, so the write can only start after this moment.
        // This makes it a lower bound for both times checked below.
        const plat::os::FileTime savedFrom = plat::os::CurrentFileTime();
        Press(kOk);  // yes
        testsupport::StepUntil([] {
            if (Session().noticeShown) return true;
            Step();
            return false;
        });
        ASSERT_TRUE(Session().noticeShown);
        Step();  // a frame of the notice over the list

        // The list must point at the rows of this session, otherwise the texts below could come
        // from entries the flow no longer fills. It is an ASSERT because the next line follows the
        // pointer.
        ASSERT_EQ(GetSlotListState().entries, Session().listed.data());
        const SlotEntry& row = *GetSlotListState().entries[0];
        SlotEntryTexts texts;
        FormatSlotEntry(row, texts);
        EXPECT_STREQ(texts.keys[0], "BTKW_DLC_HARD_PC") << "the row shows a save";
        EXPECT_EQ(texts.numbers[5], 17) << "total turns of the new save";
        EXPECT_EQ(texts.numbers[6], 4321) << "money of the new save";
        // The same record as the slot's description file, and a time of the save's own span, as the file's is (the
        // span read around the save by this case, which a loaded machine may stretch over seconds; a second is
        // allowed for the file system's coarser stamp).
        const std::vector<uint8_t> file = testsupport::ReadSaveSlotFile("SLOT01", "DESC.BIN");
        // The size is checked first, as the comparison below reads a whole record from the offset
        // on. The bytes are compared in full, checksum included, so the row cannot be merely
        // similar to the file.
        ASSERT_GE(file.size(), kDescRecordOffset + kSlotDescriptionSize);
        EXPECT_EQ(row.description[0], c.kind);
        EXPECT_EQ(std::memcmp(row.description.data(), file.data() + kDescRecordOffset, kSlotDescriptionSize), 0);
        // One byte is enough, as the call is made for the file's time and not for its content.
        std::array<uint8_t, 1> byte{};
        plat::os::FileTime written{0};
        ASSERT_EQ(plat::store::ReadSaveFile(testsupport::SaveSlotFolder("SLOT01") + "/DESC.BIN", 0, byte, &written),
                  plat::store::SaveReadResult::kOk);
        const plat::os::FileTime savedTo = plat::os::CurrentFileTime();
        constexpr uint64_t kStampLag = 10'000'000;  // one second in file-time ticks
        // The allowance is added to one side rather than subtracted from the other, because ticks
        // are unsigned and a subtraction could wrap. A tick is 100 ns, so 10,000,000 of them make
        // one second.
        EXPECT_GE(row.time.ticks + kStampLag, savedFrom.ticks) << "the row's time is of this save";
        EXPECT_LE(row.time.ticks, savedTo.ticks + kStampLag) << "the row's time is of this save";
        EXPECT_GE(written.ticks + kStampLag, savedFrom.ticks) << "the file was written by this save";
        EXPECT_LE(written.ticks, savedTo.ticks + kStampLag) << "the file was written by this save";

        // Closing the notice ends the flow, so the next turn can start one of its own.
        Press(kOk);
        EXPECT_EQ(UntilEnd(), kSaveFlowSaved);
    }
}

TEST_F(SaveScreensTest, TheClearPromptsSecondAnswerOpensTheListAgainAndItsFirstEndsItAbout29FramesLater) {
    EXPECT_EQ(StartClearDataPrompt(), 1);
    // Steps the prompt until its question opens, cancelling the slot list whenever it shows. The
    // press is made just before the step that consumes it. A box that is already open returns at
    // once, so the box must be closed before this is used again.
    const auto untilBox = [] {
        testsupport::StepUntil([] {
            if (GetSaveMessageBox().open != 0) return true;
            if (GetSaveLoadSession() != nullptr && Session().state == kSessionList) Press(kCancel);
            EXPECT_TRUE(StepClearDataPrompt());
            ClearInput();
            return false;
        });
        return GetSaveMessageBox().open != 0;
    };
    ASSERT_TRUE(untilBox());
    EXPECT_EQ(GetSaveLoadSession(), nullptr) << "the flow ended before the question";
    Press(kCancel);  // the second answer: the list once more
    EXPECT_TRUE(StepClearDataPrompt());
    ClearInput();
    ASSERT_NE(GetSaveLoadSession(), nullptr);
    EXPECT_EQ(Session().mode, kSaveModeStageSaveMenu);
    // The box must be closed by now, or the second wait would return at once on the old question
    // and test nothing.
    EXPECT_EQ(GetSaveMessageBox().open, 0);
    ASSERT_TRUE(untilBox());
    Press(kOk);  // the first answer
    EXPECT_TRUE(StepClearDataPrompt());
    ClearInput();
    // Counts the calls that still return true after the one that took the answer: 29 of them, and
    // the 30th returns false. The limit of 100 turns a prompt that does not end into a failed
    // check instead of a hang.
    int frames = 0;
    while (StepClearDataPrompt() && frames < 100) ++frames;
    EXPECT_EQ(frames, 29);
}

TEST_F(SaveScreensTest, TheMessageBoxShowsFourLinesAndAnswersByItsKind) {
    OpenSaveMessageBox("one\ntwo\nthree\nfour\nfive\nsix", kSaveBoxOneChoice, 0);
    EXPECT_EQ(GetSaveMessageBox().open, 1);
    EXPECT_STREQ(GetSaveMessageBox().lines[0].data(), "one");
    EXPECT_STREQ(GetSaveMessageBox().lines[3].data(), "four");
    EXPECT_EQ(GetGeneralDialogText().lineCount, 4) << "a six-line text shows its first four";
    EXPECT_EQ(PollSaveMessageBox(), kSaveMessageBoxOpen);
    // The box has one choice, so even cancel counts as the first answer; the same press on the
    // two-choice box further down gives the second.
    Press(kCancel);
    EXPECT_EQ(PollSaveMessageBox(), kSaveBoxFirstChoice) << "one choice: any answer is the first";
    // The press is cleared and the box closed by hand after each poll. StepSaveMessageBox, at the
    // end of this case, must leave the box closed without such a call.
    ClearInput();
    CloseSaveMessageBox();
    EXPECT_EQ(PollSaveMessageBox(), kSaveBoxClosed);

    // A line longer than 128 bytes keeps 128.
    const std::string longLine(200, 'x');
    OpenSaveMessageBox(longLine.c_str(), kSaveBoxTwoChoices, 0);
    // The 200 bytes are cut to 128 and the terminator follows them, which is why strlen stops at
    // 128 and does not run on into the next line.
    EXPECT_EQ(std::strlen(GetSaveMessageBox().lines[0].data()), 128u);
    Press(kCancel);
    EXPECT_EQ(PollSaveMessageBox(), kSaveBoxSecondChoice);
    ClearInput();
    CloseSaveMessageBox();
    // The box closed just now had two choices, so the kind must have been set back by closing it.
    EXPECT_EQ(GetSaveMessageBox().kind, kSaveBoxOneChoice);

    // Flag 8: four full-width blanks, whatever the text; the drawing callback draws with the box.
    static int drawn = 0;
    // The counter is static so that a lambda without captures can reach it. It is set to 0 again
    // because a static keeps its value when the case is repeated in the same process.
    drawn = 0;
    OpenSaveMessageBox("ignored", kSaveBoxTwoChoices, kSaveBoxCallbackDraw, [] { ++drawn; });
    // The three bytes are the UTF-8 form of U+3000, the full-width blank. Each line holds one of
    // them and nothing of the given text.
    for (const auto& line : GetSaveMessageBox().lines) EXPECT_STREQ(line.data(), "\xE3\x80\x80");
    DrawSaveMessageBox();
    EXPECT_EQ(drawn, 1);
    Press(kOk);
    EXPECT_EQ(StepSaveMessageBox(), 0);
    EXPECT_EQ(GetSaveMessageBox().open, 0);
}

TEST(SlotDescriptionTest, NotedDescriptionsAreCheckedAndTheirNamesEndInsideTheirFields) {
    ResetSaveScreens();
    testsupport::UseEmptySaveStorage();
    StartSaveLoadSession(kSaveModeMenuLoad);
    // The flow's own read of the empty storage is brought to an end first, so that it does not mix
    // with the descriptions noted by hand below.
    testsupport::FinishSaveOperationForTest();
    std::array<uint8_t, kSlotDescriptionSize> good = Description(2, "");
    // A stage name and a nickname that fill their fields without terminator.
    std::memset(good.data() + offsetof(SaveDescription, stageName), 'S', sizeof(SaveDescription::stageName));
    std::memset(good.data() + offsetof(SaveDescription, nickname), 'N', sizeof(SaveDescription::nickname));
    // Filling the two fields made the sum from Description out of date, so it is computed again.
    // Otherwise `good` would count as broken too.
    const uint16_t sum = Sum16Checksum(std::span<const uint8_t>(good.data(), offsetof(SaveDescription, checksum)));
    good[offsetof(SaveDescription, checksum)] = static_cast<uint8_t>(sum);
    good[offsetof(SaveDescription, checksum) + 1] = static_cast<uint8_t>(sum >> 8);
    std::array<uint8_t, kSlotDescriptionSize> bad = good;
    // One bit of the stored sum is flipped and the fields stay the same, so the check alone
    // separates `bad` from `good`.
    bad[offsetof(SaveDescription, checksum)] ^= 1;

    // The times 77, 78 and 79 mark which call filled which entry. Slot 1 lands in entry 2 and slot
    // 2 in entry 3, and the broken one keeps its time as well. 79 must turn up nowhere.
    NoteSlotDescription(1, good.data(), plat::os::FileTime{77});
    NoteSlotDescription(2, bad.data(), plat::os::FileTime{78});
    NoteSlotDescription(kAutosaveSlot, good.data(), plat::os::FileTime{79});
    const SaveLoadSession& s = *GetSaveLoadSession();
    EXPECT_EQ(s.entries[2].status, kSlotValid);
    EXPECT_EQ(s.entries[2].time.ticks, 77u);
    EXPECT_EQ(s.entries[3].status, kSlotBroken);
    EXPECT_EQ(s.entries[3].time.ticks, 78u);
    const char* stage = reinterpret_cast<const char*>(s.entries[2].description.data()) +
                        offsetof(SaveDescription, stageName);
    const char* nickname = reinterpret_cast<const char*>(s.entries[2].description.data()) +
                           offsetof(SaveDescription, nickname);
    // Both fields came in full, so the last byte of each must have been replaced by a terminator.
    // Without it strlen would run on into the bytes behind the field.
    EXPECT_EQ(std::strlen(stage), sizeof(SaveDescription::stageName) - 1);
    EXPECT_EQ(std::strlen(nickname), sizeof(SaveDescription::nickname) - 1);
    for (const SlotEntry& entry : s.entries) EXPECT_NE(entry.time.ticks, 79u) << "the autosave is never noted";
    ReleaseSaveLoadSession();
    NoteSlotDescription(1, good.data(), plat::os::FileTime{1});  // no flow: nothing to note into
    EXPECT_EQ(GetSaveLoadSession(), nullptr);
}

// ---- the slot list and the selector ----

class SlotListTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetSlotListState(0);
        // The list works on pointers to the fixture's own nine entries, which make three pages of
        // three rows. The entries stay blank, as these cases look at the cursor and not at the
        // texts.
        for (std::size_t i = 0; i < entries.size(); ++i) listed[i] = &entries[i];
        SetSlotListEntries(listed.data(), static_cast<int32_t>(listed.size()));
        ClearInput();
    }
    void TearDown() override {
        ClearInput();
        // The list's global state is reset before the fixture goes away, so it does not keep
        // pointers into entries that no longer exist.
        ResetSlotListState(0);
    }
    static void Cursor(int32_t at) {
        // Reaches the row by pressing down from row 0, through the same code the cases test. `at`
        // must be from 0 to 8, since a ninth press wraps from row 8 to row 0.
        ResetSlotListCursor();
        for (int32_t i = 0; i < at; ++i) {
            Press(kDown);
            SlotListScreen(kSlotScreenInput);
            ClearInput();
        }
    }

    std::array<SlotEntry, 9> entries{};
    std::array<const SlotEntry*, 9> listed{};
};

TEST_F(SlotListTest, KeysMoveTheCursorAcrossRowsAndPages) {
    struct Case {
        int32_t from;
        int key;
        int32_t to;
    };
    // Up and down wrap over all nine rows. Left and right go to the first row of the neighbouring
    // page and wrap as well: 1 is on page 0, so right gives 3; 7 is on the last page, so right
    // gives 0; left from 0 gives 6.
    const Case cases[] = {
        {0, kUp, 8},    {8, kDown, 0},  {4, kUp, 3},   {4, kDown, 5},
        {7, kRight, 0}, {1, kRight, 3}, {0, kLeft, 6}, {5, kLeft, 0},
    };
    for (const Case& c : cases) {
        Cursor(c.from);
        Press(c.key);
        EXPECT_EQ(SlotListScreen(kSlotScreenInput), kSlotChoiceNone);
        ClearInput();
        EXPECT_EQ(GetSlotListCursor(kSlotScreenInput), c.to) << "from " << c.from << " key " << c.key;
    }
    Cursor(4);
    // Confirming returns the row's index itself, here 4, while cancel and delete return codes of
    // their own. Callers can therefore use the result directly as a list index.
    for (const auto& [key, code] : {std::pair{kOk, 4}, std::pair{kCancel, kSlotChoiceCancel},
                                    std::pair{kDelete, kSlotChoiceDelete}}) {
        Press(key);
        EXPECT_EQ(SlotListScreen(kSlotScreenInput), code);
        ClearInput();
    }
    EXPECT_EQ(GetSlotListCursor(0), -1) << "without bit 1 no cursor";
}

TEST_F(SlotListTest, ThePointerPicksRowsAndPagesAndTheWheelTurnsPagesWithoutWrapping) {
    struct Case {
        int32_t from;
        int x, y;
        bool click;
        int wheel;
        // For a click on a row this is the index in the whole list, not on the page: row 1 of the
        // page that starts at 3 gives 4.
        int result;
        int32_t to;
    };
    // Rows: y from 0.215 x 540 = 116 to 421 (row 0), 421 to 726 (row 1), 726 to 1031 (row 2); arrows at y 27 to 81.
    const Case cases[] = {
        {3, 960, 600, true, 0, 4, 4},                  // row 1 of page 2 is chosen
        {0, 1900, 600, true, 0, kSlotChoiceNone, 0},   // right of the rows
        {6, 1830, 54, true, 0, kSlotChoiceNone, 6},    // next arrow on the last page
        {3, 1830, 54, true, 0, kSlotChoiceNone, 6},    // next arrow
        {1, 1632, 54, true, 0, kSlotChoiceNone, 0},    // previous arrow on the first page
        {7, 1632, 54, true, 0, kSlotChoiceNone, 3},    // previous arrow
        {8, 1500, 54, true, 0, kSlotChoiceNone, 6},    // elsewhere in the band: first row of the page
        {1, 960, 600, false, -1, kSlotChoiceNone, 3},  // wheel down: next page
        {7, 960, 600, false, -1, kSlotChoiceNone, 7},  // the last page stays
        {1, 960, 600, false, 1, kSlotChoiceNone, 1},   // the first page stays
        {4, 960, 600, false, 1, kSlotChoiceNone, 0},   // wheel up: previous page
        {3, 960, 900, false, 0, kSlotChoiceNone, 5},   // hovering moves the cursor
    };
    for (const Case& c : cases) {
        Cursor(c.from);
        // The wheel cases also report a move, with the pointer over row 1. When the page turns,
        // its first row wins: from 1 the cursor goes to 3, not 4. On the last page nothing turns,
        // and 7 is both the old cursor and the row under the pointer.
        Pointer(c.x, c.y, c.click, c.wheel);
        EXPECT_EQ(SlotListScreen(kSlotScreenInput), c.result) << c.x << "," << c.y << " from " << c.from;
        ClearInput();
        EXPECT_EQ(GetSlotListCursor(kSlotScreenInput), c.to) << c.x << "," << c.y << " from " << c.from;
    }
}

TEST_F(SlotListTest, TheSelectorWrapsAndKeepsItsCursorAcrossResets) {
    // From the first choice, as a program starts (a reset keeps the choice an earlier case left).
    for (int i = 0; i < 3 && GetSlotListState().selector != 0; ++i) {
        Press(kDown);
        TargetSelectScreen(kSlotScreenInput);
        ClearInput();
    }
    // There are three choices and down wraps, so two presses at most lead back to 0. The checks
    // below count from there.
    ASSERT_EQ(GetSlotListState().selector, 0);
    ResetSlotListState(0);
    Press(kUp);
    EXPECT_EQ(TargetSelectScreen(kSlotScreenInput), kSlotChoiceNone);
    ClearInput();
    // Up from choice 0 wraps to 2, and the press down that follows wraps back to 0.
    EXPECT_EQ(GetSlotListState().selector, 2);
    Press(kDown);
    TargetSelectScreen(kSlotScreenInput);
    ClearInput();
    EXPECT_EQ(GetSlotListState().selector, 0);
    Press(kDown);
    TargetSelectScreen(kSlotScreenInput);
    ClearInput();
    ResetSlotListState(0);
    EXPECT_EQ(GetSlotListState().selector, 1) << "a cursor of 1 or more is kept";
    // Choice 2: 0.27 < y < 0.38, pixel y 686 to 745; x' = pixel x / 960 between 0.23 and 1.77.
    Pointer(960, 716, true);
    // The click lies at y 716 / 540 - 1 = 0.326 and x 960 / 960 = 1, inside choice 2. It returns
    // the choice and moves the selector there too: after the cancel, kOk returns 2 without any
    // further move.
    EXPECT_EQ(TargetSelectScreen(kSlotScreenInput), 2);
    ClearInput();
    Press(kCancel);
    EXPECT_EQ(TargetSelectScreen(kSlotScreenInput), kSlotChoiceCancel);
    ClearInput();
    Press(kOk);
    EXPECT_EQ(TargetSelectScreen(kSlotScreenInput), 2);
    ClearInput();
    ResetSlotListState(0);
    EXPECT_EQ(GetSlotListState().selector, 2);
}

// Fixes the local time zone, so the expected clock text does not depend on the machine. In TZ
// strings the sign is reversed: "JST-9" is nine hours east of UTC. tzset makes the C library take
// up each change.
class SlotEntryTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        // The value is copied, because the pointer from getenv may not survive the setenv below.
        // The flag keeps an unset variable apart from an empty one, so TearDown can remove it or
        // set it back as it was.
        savedZone = zone != nullptr ? zone : "";
        hadZone = zone != nullptr;
        ::setenv("TZ", "JST-9", 1);
        ::tzset();
    }
    void TearDown() override {
        if (hadZone) {
            ::setenv("TZ", savedZone.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    std::string savedZone;
    bool hadZone = false;
};

TEST_F(SlotEntryTextTest, AValidEntryShowsItsLocalTimeLabelAndValues) {
    SlotEntry entry;
    entry.status = kSlotValid;
    entry.description = Description(1, "Hero");
    // 3 July 2020, 00:05:07 UTC: 09:05:07 in a zone nine hours east.
    entry.time = plat::os::FileTime{132382083070000000u};
    uint32_t money = 1234567;
    // The fields are changed after Description took its sum, which no longer matches. That does
    // not matter here: the entry's status is already set to valid, and the texts are expected to
    // follow it. memcpy writes the number into the byte array without regard to alignment.
    std::memcpy(entry.description.data() + offsetof(SaveDescription, money), &money, 4);
    uint32_t minutes = 5;
    std::memcpy(entry.description.data() + offsetof(SaveDescription, minutes), &minutes, 4);
    entry.description[offsetof(SaveDescription, level)] = 42;
    entry.description[98] = 7;
    SlotEntryTexts texts;
    FormatSlotEntry(entry, texts);
    // Ticks count 100 ns from 1601: 13,238,208,307 seconds, less the 11,644,473,600 up to 1970,
    // gives 1,593,734,707, which is 00:05:07 UTC. Nine hours are added for the zone.
    EXPECT_STREQ(texts.time, "2020-07-03  09:05:07");
    EXPECT_STREQ(texts.keys[0], "BTKW_DLC_HARD_PC");
    EXPECT_TRUE(texts.highlighted);
    EXPECT_STREQ(texts.nickname, "Hero");
    EXPECT_TRUE(texts.numbersShown);
    EXPECT_EQ(texts.numbers[0], 42);
    EXPECT_EQ(texts.numbers[2], 5);
    EXPECT_EQ(texts.numbers[6], 1234567);
    EXPECT_EQ(texts.numbers[8], 7);

    // The same texts object is filled again in each turn, after a call that left it highlighted.
    // The last platform must therefore switch the highlight off, not just leave it unset.
    for (const auto& [platform, key, lit] : {std::tuple{2, "BTKW_DLC_HARD_PS4", true},
                                             std::tuple{3, "BTKW_DLC_HARD_VITA", false}}) {
        entry.description[offsetof(SaveDescription, platform)] = static_cast<uint8_t>(platform);
        FormatSlotEntry(entry, texts);
        EXPECT_STREQ(texts.keys[0], key);
        EXPECT_EQ(texts.highlighted, lit);
    }
}

TEST_F(SlotEntryTextTest, EmptyAndBrokenEntriesShowDashesNotTheirDescription) {
    for (const auto& [status, key] : {std::pair{kSlotEmpty, "BTKW_CSAVE_UNUSE"}, std::pair{kSlotBroken, "BTKW_CSAVE_BROKEN"}}) {
        SlotEntry entry;
        entry.status = status;
        // The entry carries a full description and a real time on purpose: if the texts were taken
        // from them despite the status, "Hero" or "2020" would show up in the searches below.
        entry.description = Description(1, "Hero");
        entry.time = plat::os::FileTime{132382083070000000u};
        SlotEntryTexts texts;
        FormatSlotEntry(entry, texts);
        EXPECT_STREQ(texts.keys[0], key);
        EXPECT_STREQ(texts.keys[1], "BTKW_BAR_2_7");
        EXPECT_STREQ(texts.keys[2], "BTKW_BAR_2_7");
        EXPECT_STREQ(texts.keys[3], "BTKW_BAR_2_4");
        EXPECT_EQ(std::strstr(texts.nickname, "Hero"), nullptr);
        EXPECT_EQ(std::strstr(texts.time, "2020"), nullptr);
        EXPECT_FALSE(texts.numbersShown);
    }
}

}  // namespace
