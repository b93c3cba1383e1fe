// A slot changes all at once: the writer is failed, or killed, at every disk step of each operation that changes a
// slot, in the local save folder and in the remote storage's, and after the next start the slot holds the old save or
// the new one, whole, with no temporary file left.
#include "ui/providers/save_operations.h"

#include "app/progress/game_progress.h"
#include "base/main_sequence_state.h"
#include "data/records/data_model_state.h"
#include "platform/store/atomic_file.h"
#include "platform/store/remote_storage.h"
#include "save/images/save_images.h"
#include "save/files/save_manager.h"
#include "support/save_slots.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using SlotFiles = std::map<std::string, std::string>;  // file name -> bytes

constexpr int kKilledExit = 42;
constexpr int kCompletedExit = 7;

std::atomic<int> g_stepsSeen{0};
std::atomic<int> g_faultStep{0};  // 0: none
std::atomic<bool> g_killAtFault{false};

bool StepHook(const char*, const std::string&) {
    const int step = ++g_stepsSeen;
    if (step != g_faultStep.load()) return true;
    if (g_killAtFault.load()) ::_exit(kKilledExit);
    return false;
}

SlotFiles ReadSlot(const std::string& folder) {
    SlotFiles files;
    if (!fs::is_directory(folder)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                   std::istreambuf_iterator<char>()};
    }
    return files;
}

void WriteSlot(const std::string& folder, const SlotFiles& files) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& [name, bytes] : files) std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

// Every name under the storage root that is not a slot folder or a save file.
std::vector<std::string> LeftOvers(const std::string& root) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name.find('.') == std::string::npos ? !entry.is_directory() : !name.ends_with(".BIN")) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

struct SlotChange {
    const char* name;
    int operation;
    bool remote;  // the remote storage's folder instead of the local one
};

class SlotCommitTest : public ::testing::TestWithParam<SlotChange> {
protected:
    void SetUp() override {
        testsupport::UseSmallKnownSaveState();
        // Hundreds of saves: on a memory disk where there is one, so that their flushes cost nothing.
        const fs::path memory = "/dev/shm";
        base_ = (fs::is_directory(memory) ? memory : fs::temp_directory_path()) /
                ("dun-slot-commit-" + std::to_string(::getpid()));
        fs::create_directories(base_);
        ::setenv("XDG_DATA_HOME", base_.c_str(), 1);
        if (GetParam().remote) plat::store::ConfigureRemoteStorage((base_ / "remote").string());
        SetMainSequence(kSeqTitle);
    }
    void TearDown() override {
        plat::store::SetStoreStepHook(nullptr);
        testsupport::FinishSaveOperationForTest();
        GetSystemProgress() = SystemProgress{};
        GetGameProgress() = GameProgress{};
        ResetDataModelState();
        testsupport::UseEmptySaveStorage();
        std::error_code ignored;
        fs::remove_all(base_, ignored);
    }

    std::string SaveFolder(const char* folder) const {
        const std::string root = (base_ / (GetParam().remote ? "remote/Saves" : "DUNA/Saves")).string();
        return *folder == '\0' ? root : root + "/" + folder;
    }

    static int Run(int operation) {
        if (StartSaveOperation(operation) == 0) return 0;
        return testsupport::FinishSaveOperationForTest();
    }

    // Runs the operation on slot 4 with the fault at `step` (0: none), in a child process when `fork`; the child's
    // exit: killed, or completed with its result. In this process: the result.
    static int RunWithFault(int operation, int step, bool kill) {
        g_stepsSeen = 0;
        g_faultStep = step;
        g_killAtFault = kill;
        plat::store::SetStoreStepHook(&StepHook);
        if (!kill) {
            SetCurrentSlot(4);
            const int result = Run(operation);
            plat::store::SetStoreStepHook(nullptr);
            return result;
        }
        const pid_t child = ::fork();
        if (child == 0) {
            SetCurrentSlot(4);
            Run(operation);
            ::_exit(kCompletedExit);
        }
        plat::store::SetStoreStepHook(nullptr);
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The next start: the save manager of the first operation makes the storage ready.
    static void NextStart() {
        const std::vector<SaveSlotLocation> slots(kSaveSlotCount);
        const DnSaveMng manager(slots, nullptr);
    }

    fs::path base_;
};

TEST_P(SlotCommitTest, AFailureOrKillAtAnyStepLeavesTheOldSlotOrTheNewOneAndNoTemporaryFile) {
    const SlotChange& change = GetParam();
    const std::string slot = SaveFolder("SLOT04");
    const std::string root = SaveFolder("");
    // The old slot: a map save and a stage save after it (SYSTEM, STAGE and DESC).
    SetCurrentSlot(4);
    ASSERT_EQ(Run(kSaveOpMapSave), 1);
    ASSERT_EQ(Run(kSaveOpStageSave), 1);
    const SlotFiles old = ReadSlot(slot);
    ASSERT_EQ(old.size(), 3u);
    GetGameProgress().money = 2000;
    reinterpret_cast<uint8_t*>(&GetSystemProgress())[kSettingsEffectVolume] = 6;

    // The new slot, from a run without a fault in a child (the live state stays as it is here).
    ASSERT_EQ(RunWithFault(change.operation, 0, true), kCompletedExit);
    const SlotFiles fresh = ReadSlot(slot);
    ASSERT_NE(fresh, old);
    for (const bool kill : {false, true}) {
        bool completed = false;
        for (int step = 1; !completed && step < 200; ++step) {
            WriteSlot(slot, old);
            const int outcome = RunWithFault(change.operation, step, kill);
            completed = kill ? outcome == kCompletedExit : g_stepsSeen.load() < step;
            NextStart();
            const SlotFiles after = ReadSlot(slot);
            const char* what = kill ? "killed" : "failed";
            EXPECT_TRUE(after == old || after == fresh) << what << " at step " << step << ": a slot mixing two saves";
            if (!kill && !completed) {
                EXPECT_EQ(after == fresh, outcome == 1)
                    << "failed at step " << step << ": the result does not tell what the slot holds";
            }
            EXPECT_EQ(LeftOvers(root), std::vector<std::string>{}) << what << " at step " << step;
        }
        EXPECT_TRUE(completed);
    }
}

INSTANTIATE_TEST_SUITE_P(SaveKinds, SlotCommitTest,
                         ::testing::Values(SlotChange{"MapSave", kSaveOpMapSave, false},
                                           SlotChange{"StageSave", kSaveOpStageSave, false},
                                           SlotChange{"SettingsSave", kSaveOpSaveSettings, false},
                                           SlotChange{"Delete", kSaveOpDeleteSlot, false},
                                           SlotChange{"RemoteMapSave", kSaveOpMapSave, true},
                                           SlotChange{"RemoteStageSave", kSaveOpStageSave, true},
                                           SlotChange{"RemoteSettingsSave", kSaveOpSaveSettings, true},
                                           SlotChange{"RemoteDelete", kSaveOpDeleteSlot, true}),
                         [](const ::testing::TestParamInfo<SlotChange>& info) { return std::string(info.param.name); });

}  // namespace
