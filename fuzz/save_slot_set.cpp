// One save slot's files together, as the game meets them: the slot folder and the stage, commit and old folders a
// save cut short leaves beside it. The input is a list of files, each a tag byte, a 16-bit little-endian length and
// that many bytes. The tag's low two bits pick the file (0 "DESC.BIN", 1 "SYSTEM.BIN", 2 "STAGE.BIN", 3 a stale
// "SYSTEM.BIN.tmp"), bits 4-5 the folder ("SLOT01", then ".new", ".commit", ".old" beside it), and bit 7 keeps the
// file at the given length; otherwise it is filled with zeros to its image size. The slot list is read as the boot
// reads it, the slot's map save, stage save and settings part are loaded, and a settings save is written into it;
// afterwards the slot folder stands alone and its system file passes its check.
#include "app/progress/game_progress.h"
#include "data/records/data_model_state.h"
#include "data/resources/resource_tables.h"
#include "platform/store/remote_storage.h"
#include "save/images/save_images.h"
#include "save/files/save_manager.h"
#include "ui/providers/save_operations.h"
#include "support/fuzz_support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kFiles[] = {"DESC.BIN", "SYSTEM.BIN", "STAGE.BIN", "SYSTEM.BIN.tmp"};
constexpr std::size_t kFileSizes[] = {kDescImageSize, kSystemImageSize, kStageImageSize, 64};
constexpr const char* kFolders[] = {"SLOT01", "SLOT01.new", "SLOT01.commit", "SLOT01.old"};

// Starts the operation and polls it until it ends; its result.
int Run(int operation) {
    if (StartSaveOperation(operation) == 0) return 0;
    int result = 0;
    while (IsSaveOperationRunning()) {
        result = PollSaveOperation();
        std::this_thread::yield();
    }
    return result;
}

const std::string& SavesFolder() {
    static const std::string folder = [] {
        fuzzsupport::SilenceDiagnostics();
        ::setenv("XDG_DATA_HOME", fuzzsupport::ScratchFolder().c_str(), 1);
        plat::store::ConfigureRemoteStorage("");
        ResetResourceTables();
        ResetDataModelState();
        return fuzzsupport::ScratchFolder() + "/DUNA/Saves";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& saves = SavesFolder();
    std::error_code error;
    fs::remove_all(saves, error);
    for (std::size_t at = 0; at + 3 <= size;) {
        const uint8_t tag = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1] | data[at + 2] << 8, size - at - 3);
        const uint8_t* bytes = data + at + 3;
        at += 3 + length;
        const std::size_t file = tag & 3;
        std::vector<uint8_t> image(bytes, bytes + length);
        if ((tag & 0x80) == 0 && image.size() < kFileSizes[file]) image.resize(kFileSizes[file], 0);
        const fs::path folder = fs::path(saves) / kFolders[(tag >> 4) & 3];
        fs::create_directories(folder, error);
        std::ofstream(folder / kFiles[file], std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    GetSystemProgress() = SystemProgress{};
    GetSystemProgress().fourthLevel = 10;
    GetGameProgress() = GameProgress{};
    InitSaveSlotTable();
    Run(kSaveOpReadDescriptions);
    SelectNewestSlot();
    SetCurrentSlot(1);
    Run(kSaveOpLoadMapSave);
    Run(kSaveOpLoadStageSave);
    Run(kSaveOpLoadSettingsPart);
    const bool saved = Run(kSaveOpSaveSettings) == 1;
    // The settings save committed the slot (or left it as it was): nothing stands beside it.
    for (const char* beside : {"SLOT01.new", "SLOT01.commit", "SLOT01.old"}) {
        if (fs::exists(fs::path(saves) / beside)) __builtin_trap();
    }
    if (saved) {
        std::ifstream in(fs::path(saves) / "SLOT01/SYSTEM.BIN", std::ios::binary);
        const std::vector<uint8_t> system{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (CheckSystemImage(system) != kSaveStatusOk) __builtin_trap();
    }
    return 0;
}
