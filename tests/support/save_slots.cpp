/*
 * Gives save tests a private folder through XDG_DATA_HOME and drives the game's own save
 * operations on it. The usual order is a known state or an empty storage first, then slots written
 * by PrepareSaveSlot, then files read back. The folder lasts as long as the program and is removed
 * at its exit.
 */
#include "support/save_slots.h"

#include "contentkit/save_file_writer.h"
#include "platform/store/remote_storage.h"
#include "app/progress/game_progress.h"
#include "app/progress/play_time.h"
#include "data/records/data_model_state.h"
#include "data/resources/resource_tables.h"
#include "save/images/event_save_records.h"
#include "ui/providers/save_operations.h"
#include "save/stage/stage_backup.h"
#include "save/stage/stage_state.h"
#include "support/worker_wait.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <unistd.h>

namespace testsupport {

namespace {

std::string MakeStorageFolder() {
    // The process id keeps test programs running side by side out of each other's folder.
    std::string path = (std::filesystem::temp_directory_path() / ("dun-save-slots-" + std::to_string(::getpid())))
                           .string();
    std::filesystem::create_directories(path);
    return path;
}

const std::string& StorageFolder() {
    static const std::string folder = MakeStorageFolder();
    // Constructed after the folder string and therefore destroyed before it, so the path is still
    // valid when the removal runs.
    static const struct Remover {
        ~Remover() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remover;
    return folder;
}

}  // namespace

int FinishSaveOperationForTest() {
    int result = 0;
    const bool ended = StepUntil([&] {
        // Each poll overwrites the result, so the value returned is that of the poll after which
        // the operation no longer ran.
        result = PollSaveOperation();
        return !IsSaveOperationRunning();
    });
    return ended ? result : 0;
}

const std::string& UseEmptySaveStorage() {
    const std::string& folder = StorageFolder();
    // An operation still running could write into the folder while it is being emptied, so it is
    // waited for first.
    FinishSaveOperationForTest();
    std::error_code ignored;
    std::filesystem::remove_all(folder + "/DUNA", ignored);
    ::setenv("XDG_DATA_HOME", folder.c_str(), 1);
    plat::store::ConfigureRemoteStorage("");
    InitSaveSlotTable();
    SelectSlot10();
    return folder;
}

void UseSmallKnownSaveState() {
    GetSystemProgress() = SystemProgress{};
    GetSystemProgress().fourthLevel = 10;
    GetGameProgress() = GameProgress{};
    GetGameProgress().money = 1000;
    ResetPlayTimeClock();
    ResetResourceTables();
    ResetDataModelState();
    GetStageState().Clear();
    std::memset(&GetStageBackupArea(), 0, sizeof(StageBackupArea));
    std::memset(GetMapStateRecord().data(), 0, kMapStateRecordSize);
    UseEmptySaveStorage();
}

std::string SaveSlotFolder(const char* folder) {
    const std::string root = StorageFolder() + "/DUNA/Saves";
    return *folder == '\0' ? root : root + "/" + folder;
}

std::vector<uint8_t> ReadSaveSlotFile(const char* folder, const char* name) {
    std::ifstream in(SaveSlotFolder(folder) + "/" + name, std::ios::binary);
    // A file that did not open yields no characters, which makes the vector empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool PrepareSaveSlot(int slot, uint8_t kind) {
    const char* folders[] = {"SLOT01", "SLOT02", "SLOT03", "SLOT04", "SLOT05",
                             "SLOT06", "SLOT07", "SLOT08", "SLOT09", "AUTOSAVE"};
    if (slot < 1 || slot > 10) {
        ADD_FAILURE() << "no slot " << slot;
        return false;
    }
    // Slots count from 1 and the array from 0, so slot 10 is AUTOSAVE.
    const std::string folder = SaveSlotFolder(folders[slot - 1]);
    std::filesystem::create_directories(folder);
    std::string error;
    if (!contentkit::WriteSaveSlot(folder, kind, error)) {
        ADD_FAILURE() << error;
        return false;
    }
    if (StartSaveOperation(kSaveOpReadDescriptions) == 0) {
        ADD_FAILURE() << "the description read did not start";
        return false;
    }
    // The newest slot is chosen from the descriptions, so their read has to finish first.
    FinishSaveOperationForTest();
    SelectNewestSlot();
    return true;
}

}  // namespace testsupport
