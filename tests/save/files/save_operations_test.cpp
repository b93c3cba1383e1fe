/*
 * Drives whole save operations as the game does: one is started by number, polled once a frame
 * until it ends, and judged by its result (1 for success, -1 for failure) and a detail code. The
 * tests change the live game state, save it, alter either the state or the files on disk, and load
 * again to see what was kept, applied or refused. Current slot, progress, input bindings, music
 * settings and the soft-reset lock are global, so the fixture sets a known state before each test
 * and clears it afterwards. Selecting the newest slot depends on descriptions read earlier by a
 * separate operation, so that read has to come first.
 */
#include "ui/providers/save_operations.h"

#include "app/flow/main_sequence.h"
#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "app/progress/play_time.h"
#include "contentkit/save_file_writer.h"
#include "base/main_sequence_state.h"
#include "data/records/data_model_state.h"
#include "data/resources/resource_tables.h"
#include "music/slots/bgm_settings.h"
#include "platform/store/atomic_file.h"
#include "save/images/event_save_records.h"
#include "save/images/image_apply.h"
#include "save/images/save_images.h"
#include "save/files/save_manager.h"
#include "save/stage/stage_backup.h"
#include "save/stage/stage_state.h"
#include "support/save_slots.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Notes the values passed to the soft-reset lock in order: 1 when it is taken, 0 when it is
// released. The service is a plain function pointer, hence the global.
std::vector<int32_t> g_lockValues;
void RecordLock(int32_t value) { g_lockValues.push_back(value); }

// Puts four bytes together with the lowest first, so the result does not depend on the machine's
// own byte order. The caller must make sure that `at` + 3 lies inside the image.
uint32_t SlotWord32(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
}

constexpr std::size_t kSystemMoney = 164'928;           // the progress section of SYSTEM.BIN, money first
constexpr std::size_t kImageSettingsRecord = 64 + 8;    // the settings record in STAGE and SYSTEM

// A small known game state (as the image builder tests use) and an empty storage root; the soft-reset lock recorded.
class SaveOperationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The state comes first and the record is cleared last, so that a test starts with an
        // empty list of lock values.
        testsupport::UseSmallKnownSaveState();
        SetSaveOperationServices({&RecordLock});
        g_lockValues.clear();
        SetMainSequence(kSeqTitle);
    }
    void TearDown() override {
        // An operation that a test left running is finished before anything else, because its
        // worker may still use the buffers and the state that the next lines reset.
        testsupport::FinishSaveOperationForTest();
        SetSaveOperationServices({});
        GetSystemProgress() = SystemProgress{};
        GetGameProgress() = GameProgress{};
        GetInputManager().actions = kDefaultInputActions;
        ResetDataModelState();
        ResetMainSequence();
        testsupport::UseEmptySaveStorage();
    }

    // Starts the operation and polls it once a frame until it ends; its result (0 when nothing started).
    static int Run(int operation) {
        // Returning early on a refused start also protects the check below: the list of lock
        // values may then be empty, and back() needs an element.
        if (StartSaveOperation(operation) == 0) return 0;
        EXPECT_TRUE(IsSaveOperationRunning());
        EXPECT_EQ(g_lockValues.back(), 1) << "the lock is taken at the start";
        return testsupport::FinishSaveOperationForTest();
    }
    // The settings record lies at the start of the system progress, so the kSettings... constants
    // serve as byte offsets into it.
    static uint8_t* Settings() { return reinterpret_cast<uint8_t*>(&GetSystemProgress()); }
};

TEST_F(SaveOperationTest, AMapSaveIsWrittenAndLoadedBackThroughTheSoftReset) {
    // Slots count from 1 at this level, so slot 3 is the folder SLOT03.
    SetCurrentSlot(3);
    ASSERT_EQ(Run(kSaveOpMapSave), 1);
    EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailSuccess);
    EXPECT_EQ(g_lockValues, (std::vector<int32_t>{1, 0})) << "held from start to finish";
    const std::vector<uint8_t> system = testsupport::ReadSaveSlotFile("SLOT03", "SYSTEM.BIN");
    ASSERT_EQ(system.size(), kSystemImageSize);
    EXPECT_EQ(SlotWord32(system, kSystemMoney), 1000u);
    // Byte 4 of a description tells whether the slot holds a map save or a stage save.
    EXPECT_EQ(testsupport::ReadSaveSlotFile("SLOT03", "DESC.BIN").at(4), kSaveKindMap);

    ASSERT_EQ(Run(kSaveOpReadDescriptions), -1) << "the autosave, read last, has no description";
    // The read above ended with -1, yet the descriptions it had found before the missing one are
    // kept and are enough to choose slot 3.
    SelectNewestSlot();
    EXPECT_EQ(GetCurrentSlot(), 3);
    EXPECT_EQ(GetSlotSaveKind(), kSaveKindMap);
    EXPECT_EQ(Run(kLoadCurrentSlotOperation), 1);
    EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailSuccess);
    EXPECT_EQ(GetPendingImageApplyState(), 1) << "the image waits for main state 27 (image_apply_test)";
}

TEST_F(SaveOperationTest, AStageSaveWritesThreeFilesAndKeepsAMapSaveWithTheLiveSettings) {
    // Into an empty slot: STAGE, DESC and a fresh SYSTEM built from the live state.
    SetCurrentSlot(2);
    ASSERT_EQ(Run(kSaveOpStageSave), 1);
    EXPECT_EQ(testsupport::ReadSaveSlotFile("SLOT02", "STAGE.BIN").size(), kStageImageSize);
    EXPECT_EQ(testsupport::ReadSaveSlotFile("SLOT02", "DESC.BIN").at(4), kSaveKindStage);
    const std::vector<uint8_t> fresh = testsupport::ReadSaveSlotFile("SLOT02", "SYSTEM.BIN");
    ASSERT_EQ(fresh.size(), kSystemImageSize);
    EXPECT_EQ(CheckSystemImage(fresh), kSaveStatusOk);
    EXPECT_EQ(SlotWord32(fresh, kSystemMoney), 1000u);

    // Into a slot holding a map save: the map save (money 1000) stays, its settings follow the live ones.
    SetCurrentSlot(5);
    Settings()[kSettingsEffectVolume] = 3;
    ASSERT_EQ(Run(kSaveOpMapSave), 1);
    // Money and volume are both changed after the map save, which tells the two parts of the
    // system file apart: the money must stay at 1000 with the old map save, while the volume must
    // move from 3 to 7 with the live settings.
    GetGameProgress().money = 2000;
    Settings()[kSettingsEffectVolume] = 7;
    ASSERT_EQ(Run(kSaveOpStageSave), 1);
    const std::vector<uint8_t> kept = testsupport::ReadSaveSlotFile("SLOT05", "SYSTEM.BIN");
    EXPECT_EQ(CheckSystemImage(kept), kSaveStatusOk);
    EXPECT_TRUE(HasMapSave(kept));
    EXPECT_EQ(SlotWord32(kept, kSystemMoney), 1000u);
    // The same setting lies 64 + 8 = 72 bytes further on in the image than in the live record.
    EXPECT_EQ(kept[kImageSettingsRecord + kSettingsEffectVolume], 7);
    EXPECT_EQ(Run(kSaveOpLoadMapSave), 1) << "the map save still loads";
}

TEST_F(SaveOperationTest, AMapSaveLoadOfASettingsOnlySystemFileFails) {
    // The content kit's stage save: its system file holds the settings and no map save.
    std::string error;
    ASSERT_TRUE(contentkit::WriteSaveSlot(testsupport::SaveSlotFolder("SLOT08"), kSaveKindStage, error)) << error;
    SetCurrentSlot(8);
    EXPECT_EQ(Run(kSaveOpLoadMapSave), -1);
    EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailFailed);
    EXPECT_EQ(Run(kSaveOpLoadStageSave), 1) << "its stage file loads";
    // A damaged system file fails the same way; a missing one with detail 3.
    std::vector<uint8_t> system = testsupport::ReadSaveSlotFile("SLOT08", "SYSTEM.BIN");
    // The slot is turned into a proper map save, which loads, before the file is damaged. The
    // failure after that can then only come from the damage.
    ASSERT_TRUE(contentkit::WriteSaveSlot(testsupport::SaveSlotFolder("SLOT08"), kSaveKindMap, error)) << error;
    EXPECT_EQ(Run(kSaveOpLoadMapSave), 1);
    const std::string path = testsupport::SaveSlotFolder("SLOT08") + "/SYSTEM.BIN";
    system = contentkit::BuildHostileSaveImage(kSystemLayout, GetSystemProgress(), contentkit::SaveImageDefect::kWrongChecksum);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(system.data()),
                                                static_cast<std::streamsize>(system.size()));
    EXPECT_EQ(Run(kSaveOpLoadMapSave), -1);
    EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailFailed);
    // With the file gone the result is the same -1, and only the detail separates missing from
    // damaged.
    fs::remove(path);
    EXPECT_EQ(Run(kSaveOpLoadMapSave), -1);
    EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailMissing);
}

// The remaining rows over one slot: before anything was saved, after a map save into it and the root's files, and
// after the slot was deleted.
TEST_F(SaveOperationTest, TheFileChecksSettingsAndMusicRowsFollowWhatTheSlotHolds) {
    struct Row {
        int operation;
        int empty, saved, deleted;  // result, with detail 3 for -1 before anything was saved
    };
    // Each row gives the expected result in three states of the slot. Music and key bindings lie
    // in the root and not in the slot, so they still load after the slot is deleted, while the
    // settings and the system file check fall back to -1.
    const std::vector<Row> rows = {
        {kSaveOpLoadSettingsPart, -1, 1, -1},
        {8, 1, 1, 1},    // size checks touch nothing
        {9, 1, 1, 1},
        {10, -1, 1, -1},  // the slot's system file exists
        {11, -1, -1, -1}, // the root never holds a stage file
        {kSaveOpLoadBgmData, -1, 1, 1},
        {kSaveOpLoadKeyBindings, -1, 1, 1},
    };
    SetCurrentSlot(9);
    for (const Row& row : rows) {
        EXPECT_EQ(Run(row.operation), row.empty) << row.operation;
        if (row.empty == -1) {
            EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailMissing) << row.operation;
        }
    }
    // One operation for each place the rows look at: the slot's own files, then the two root
    // files.
    ASSERT_EQ(Run(kSaveOpMapSave), 1);
    ASSERT_EQ(Run(kSaveOpSaveBgmData), 1);
    ASSERT_EQ(Run(kSaveOpSaveKeyBindings), 1);
    for (const Row& row : rows) EXPECT_EQ(Run(row.operation), row.saved) << row.operation;
    ASSERT_EQ(Run(kSaveOpDeleteSlot), 1);
    EXPECT_FALSE(fs::exists(testsupport::SaveSlotFolder("SLOT09") + "/SYSTEM.BIN"));
    EXPECT_FALSE(fs::exists(testsupport::SaveSlotFolder("SLOT09") + "/DESC.BIN"));
    for (const Row& row : rows) EXPECT_EQ(Run(row.operation), row.deleted) << row.operation;
    EXPECT_EQ(Run(kSaveOpSaveSettings), 1) << "a settings save into the emptied slot writes a fresh system file";
    EXPECT_EQ(testsupport::ReadSaveSlotFile("SLOT09", "SYSTEM.BIN").size(), kSystemImageSize);
}

std::vector<std::string> g_writtenFiles;
// The disk refuses the system file; every file written is noted.
bool RefuseSystemFile(const char* step, const std::string& path) {
    if (std::string_view(step) != "create") return true;
    g_writtenFiles.push_back(fs::path(path).filename().string());
    return !path.ends_with("/SYSTEM.BIN");
}

TEST_F(SaveOperationTest, AFailedSystemWriteFailsTheMapSaveThoughTheDescriptionWriteSucceeds) {
    // The system file's write fails, the description's after it succeeds; the slot keeps neither.
    g_writtenFiles.clear();
    plat::store::SetStoreStepHook(&RefuseSystemFile);
    SetCurrentSlot(4);
    EXPECT_EQ(Run(kSaveOpMapSave), -1);
    // The hook is global, so it is removed as soon as the operation has ended and before files are
    // checked.
    plat::store::SetStoreStepHook(nullptr);
    EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailFailed);
    EXPECT_EQ(g_writtenFiles, (std::vector<std::string>{"SYSTEM.BIN", "DESC.BIN"})) << "the later job did run";
    // DESC.BIN was allowed to be created, yet the slot has none. A description beside a missing
    // system file would offer a save that cannot be loaded, so one failed write holds back the
    // whole set.
    EXPECT_TRUE(testsupport::ReadSaveSlotFile("SLOT04", "DESC.BIN").empty()) << "a failed save changes no file";
    EXPECT_EQ(g_lockValues, (std::vector<int32_t>{1, 0}));
}

TEST_F(SaveOperationTest, LoadingTheCurrentSlotStartsNothingOnAnEmptySlot) {
    EXPECT_EQ(StartSaveOperation(kLoadCurrentSlotOperation), 0);
    EXPECT_FALSE(IsSaveOperationRunning());
    // A start that finds nothing to load is turned down before the lock is taken, so there is
    // nothing to release either.
    EXPECT_TRUE(g_lockValues.empty());
    // A second operation is refused while one runs (its worker still uses the first one's buffers).
    ASSERT_NE(StartSaveOperation(kSaveOpMapSave), 0);
    EXPECT_EQ(StartSaveOperation(kSaveOpReadDescriptions), 0);
    EXPECT_EQ(testsupport::FinishSaveOperationForTest(), 1);
    // No slot was chosen in this test, so the save went to the autosave, which is current from the
    // start.
    EXPECT_EQ(testsupport::ReadSaveSlotFile("AUTOSAVE", "DESC.BIN").at(4), kSaveKindMap) << "the first one ran to its end";
}

TEST_F(SaveOperationTest, TheNewestDescriptionChoosesTheSlotAndEqualTimesTheLowerOne) {
    // A first start with no files: the autosave's missing description ends the read, the autosave stays current.
    EXPECT_EQ(Run(kSaveOpReadDescriptions), -1);
    EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailMissing);
    SelectNewestSlot();
    EXPECT_EQ(GetCurrentSlot(), kAutosaveSlot);

    for (int slot : {2, 4, 7}) {
        SetCurrentSlot(slot);
        ASSERT_EQ(Run(kSaveOpMapSave), 1);
    }
    const auto newest = fs::file_time_type::clock::now();
    // The times are set by hand, as saves made moments apart would not give a dependable order.
    // Slot 2 is an hour older, and slots 4 and 7 share one time to force a tie.
    fs::last_write_time(testsupport::SaveSlotFolder("SLOT02") + "/DESC.BIN", newest - std::chrono::hours(1));
    fs::last_write_time(testsupport::SaveSlotFolder("SLOT07") + "/DESC.BIN", newest);
    fs::last_write_time(testsupport::SaveSlotFolder("SLOT04") + "/DESC.BIN", newest);
    // The loop left slot 7 current. Moving away from it means that the 4 below can only come from
    // the selection.
    SelectSlot10();
    // The result is not checked: the autosave has no description, so the read ends with -1
    // although slots 2, 4 and 7 were read.
    Run(kSaveOpReadDescriptions);
    SelectNewestSlot();
    EXPECT_EQ(GetCurrentSlot(), 4);
    EXPECT_EQ(GetSaveSlotRecord(2).description[0], kSaveKindMap);

    // Both numbers next to the valid range, 0 and 11, lead to the autosave and not to the nearest
    // slot.
    SetCurrentSlot(0);
    EXPECT_EQ(GetCurrentSlot(), kAutosaveSlot);
    SetCurrentSlot(11);
    EXPECT_EQ(GetCurrentSlot(), kAutosaveSlot);
}

TEST_F(SaveOperationTest, AKeyBindingEntryWithTheWrongNumberLeavesThatActionsKeys) {
    InputManager& input = GetInputManager();
    input.actions = kDefaultInputActions;
    // The test can tell a loaded key from a default one only if these keys differ, so that is made
    // sure of first.
    ASSERT_NE(input.actions[5].keys[0][0], input.actions[20].keys[0][0]);
    ASSERT_NE(input.actions[6].keys[0][0], input.actions[20].keys[0][0]);
    // Actions 5 and 6 get the same change. Entry 5 will be spoiled and entry 6 left alone, so the
    // two show what is skipped and what is still applied.
    input.actions[5].keys[0][0] = input.actions[20].keys[0][0];
    input.actions[6].keys[0][0] = input.actions[20].keys[0][0];
    ASSERT_EQ(Run(kSaveOpSaveKeyBindings), 1);

    // Entry 5's first byte (3 + 5 * 3) no longer names its action.
    const std::string path = testsupport::SaveSlotFolder("") + "/KEYS.BIN";
    std::vector<uint8_t> keys = testsupport::ReadSaveSlotFile("", "KEYS.BIN");
    ASSERT_EQ(keys.size(), kKeysImageSize);
    // An entry is three bytes after a header of three and begins with its own action number: 3 + 5
    // * 3 = 18 must hold 5.
    ASSERT_EQ(keys[18], 5);
    keys[18] = 9;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(keys.data()),
                                                static_cast<std::streamsize>(keys.size()));
    input.actions = kDefaultInputActions;
    EXPECT_EQ(Run(kSaveOpLoadKeyBindings), -1) << "the stored checksum no longer matches";
    EXPECT_EQ(input.actions[6].keys[0][0], kDefaultInputActions[6].keys[0][0]) << "nothing applied";
    // The stored sum brought along: byte 18 is the low byte of its word, which grew by 4.
    const uint16_t stored = static_cast<uint16_t>((keys[0] | keys[1] << 8) + 4);
    keys[0] = static_cast<uint8_t>(stored);
    keys[1] = static_cast<uint8_t>(stored >> 8);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(keys.data()),
                                                static_cast<std::streamsize>(keys.size()));
    ASSERT_EQ(Run(kSaveOpLoadKeyBindings), 1);
    // The file is now accepted as a whole. Entry 5 no longer matches its position, so action 5
    // keeps its default, while action 6 takes the key that was saved.
    EXPECT_EQ(input.actions[5].keys[0][0], kDefaultInputActions[5].keys[0][0]);
    EXPECT_EQ(input.actions[6].keys[0][0], kDefaultInputActions[20].keys[0][0]);

    // A file whose summed range is zero is refused and applies nothing.
    std::fill(keys.begin(), keys.end(), uint8_t{0});
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(keys.data()),
                                                static_cast<std::streamsize>(keys.size()));
    input.actions = kDefaultInputActions;
    EXPECT_EQ(Run(kSaveOpLoadKeyBindings), -1);
    EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailFailed);
}

TEST_F(SaveOperationTest, AStageSaveOfTheCurrentSlotLoadsIntoTheIntermission) {
    SetCurrentSlot(6);
    ASSERT_EQ(Run(kSaveOpStageSave), 1);
    // Slot 6 is given up as the current one, so that it has to be found again through its
    // description, as after a fresh start.
    SelectSlot10();
    Run(kSaveOpReadDescriptions);
    SelectNewestSlot();
    ASSERT_EQ(GetCurrentSlot(), 6);
    EXPECT_EQ(GetSlotSaveKind(), kSaveKindStage);
    EXPECT_EQ(Run(kLoadCurrentSlotOperation), 1);
    EXPECT_EQ(GetPendingImageApplyState(), 1) << "the image waits for main state 27 (image_apply_test)";
}

}  // namespace

namespace {

// The root's two files as the boot reads them: damaged ones are refused, applied nowhere and named.
TEST_F(SaveOperationTest, DamagedKeyAndMusicFilesAreRefusedAndNamed) {
    // 77 is what the file holds. The loop sets 5 in memory before each load, so the value shows
    // whether anything was applied.
    GetBgmSettings().values[0] = 77;
    ASSERT_EQ(Run(kSaveOpSaveBgmData), 1);
    ASSERT_EQ(Run(kSaveOpSaveKeyBindings), 1);
    struct Case {
        const char* file;
        int operation;
        std::size_t at;  // 16 bytes inverted from here; the whole file zeroed when 0
    };
    // For KEYS.BIN the damage starts at byte 3, behind the stored sum, so the contents change
    // while the sum stays. A start of 0 means the whole file is zeroed, the case in which a plain
    // sum would still agree.
    const Case cases[] = {
        {"KEYS.BIN", kSaveOpLoadKeyBindings, 3},
        {"KEYS.BIN", kSaveOpLoadKeyBindings, 0},
        {"BGMDATA.BIN", kSaveOpLoadBgmData, 7'248'064},
        {"BGMDATA.BIN", kSaveOpLoadBgmData, 0},
    };
    const std::string root = testsupport::SaveSlotFolder("");
    for (const Case& c : cases) {
        const std::string path = root + "/" + c.file;
        std::vector<uint8_t> bytes = testsupport::ReadSaveSlotFile("", c.file);
        const std::vector<uint8_t> intact = bytes;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (c.at == 0) bytes[i] = 0;
            if (c.at != 0 && i >= c.at && i < c.at + 16) bytes[i] = static_cast<uint8_t>(~bytes[i]);
        }
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        // Marker values put in place just before the load. If either has changed afterwards, part
        // of a refused file was applied.
        GetInputManager().actions[0].keys[0][0] = 0x5A;
        GetBgmSettings().values[0] = 5;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Run(c.operation), -1) << c.file << " " << c.at;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(GetSaveOperationDetail(), kSaveDetailFailed);
        EXPECT_EQ(GetInputManager().actions[0].keys[0][0], 0x5A) << c.file << " " << c.at << ": nothing applied";
        EXPECT_EQ(GetBgmSettings().values[0], 5u) << c.file << " " << c.at << ": nothing applied";
        // The message has to carry the full path, so that a player can tell which file is damaged.
        EXPECT_NE(errors.find(path + ": damaged"), std::string::npos) << errors;
        // The good bytes go back after each case, because the next one reads its starting contents
        // from the disk and the last load needs an intact music file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(intact.data()),
                                                    static_cast<std::streamsize>(intact.size()));
    }
    EXPECT_EQ(Run(kSaveOpLoadBgmData), 1);
    EXPECT_EQ(GetBgmSettings().values[0], 77u) << "the intact file loads";
    // The music settings are global, so the 77 is taken out again before other tests run.
    GetBgmSettings().values[0] = 0;
}

}  // namespace
