// The archive file and its loading path: the fuzzed bytes as an archive file (held in memory) bound by the file
// system, its first entries found by index and by name, read by a loader and deciphered; then, for an entry the
// look-up the model loader makes before a load finds, the same entry through the file-loading layer.
#include "base/exe_paths.h"
#include "base/memory.h"
#include "app/files/blowfish.h"
#include "app/files/data_key_check.h"
#include "app/files/file_loader.h"
#include "graphics/core/archive_entry_lookup.h"
#include "platform/fs/file_system.h"
#include "support/fuzz_support.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// Polls until `done` holds; false when it does not within about a second (the reader thread is stuck).
template <typename Done>
bool WaitFor(Done done) {
    for (int i = 0; i < 20000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return false;
}

// The file layer over the memory files' folder, and a binder and a loader of the file system under it.
struct ArchiveKit {
    bool ready = false;
    plat::fs::BinderHandle binder = -1;
    plat::fs::LoaderHandle loader = -1;
    fuzzsupport::MemoryFile file;
    ArchiveKit() {
        setenv("DUN_DATA_DIR", "/proc/self/fd", 1);
        GetExeDirectory();
        InitAllocationRegistry();
        InitFileSystem();
        ready = plat::fs::CreateBinder(binder) == plat::fs::Status::kOk &&
                plat::fs::CreateLoader(loader) == plat::fs::Status::kOk;
    }
};

void LoadEntry(ArchiveKit& kit, plat::fs::BindId bind, const plat::fs::EntryInfo& entry) {
    if (entry.size == 0 || entry.size > (1u << 24)) return;
    std::vector<uint8_t> buffer(entry.size);
    if (plat::fs::LoadEntry(kit.loader, bind, entry.index, buffer) != plat::fs::Status::kOk) return;
    plat::fs::LoaderStatus status = plat::fs::LoaderStatus::kLoading;
    if (!WaitFor([&] {
            return plat::fs::GetLoaderStatus(kit.loader, status) != plat::fs::Status::kOk ||
                   status != plat::fs::LoaderStatus::kLoading;
        })) {
        __builtin_trap();
    }
    if (status == plat::fs::LoaderStatus::kComplete) DecipherBlowfish(buffer);
}

// Reads the archive's first entries through the file system; true when it was bound and the data key opens it (the
// file layer ends the program on an archive built with another key, as the game tells a player so).
bool ReadThroughFileSystem(ArchiveKit& kit, const std::string& path) {
    plat::fs::BindId bind = 0;
    if (plat::fs::BindArchive(kit.binder, path, bind) != plat::fs::Status::kOk) return false;
    plat::fs::BindStatus status = plat::fs::BindStatus::kBinding;
    const auto settled = [&] {
        return plat::fs::GetBindStatus(bind, status) != plat::fs::Status::kOk ||
               status != plat::fs::BindStatus::kBinding;
    };
    if (!WaitFor(settled)) __builtin_trap();
    const bool opens = status == plat::fs::BindStatus::kComplete && DataKeyOpens(bind);
    if (status == plat::fs::BindStatus::kComplete) {
        for (int32_t index = 0; index < 4; ++index) {
            plat::fs::EntryInfo entry;
            bool exists = false;
            if (plat::fs::FindEntryByIndex(bind, index, entry, exists) == plat::fs::Status::kOk && exists) {
                LoadEntry(kit, bind, entry);
            }
        }
        for (const char* name : {"collada/phong_v.vsb", "MapTop\\map001\\strip.dae", "DUMMY.DDS"}) {
            plat::fs::EntryInfo entry;
            bool exists = false;
            if (plat::fs::FindEntryByName(bind, name, entry, exists) == plat::fs::Status::kOk && exists) {
                LoadEntry(kit, bind, entry);
            }
        }
    }
    plat::fs::Unbind(bind);
    WaitFor([&] {
        return plat::fs::GetBindStatus(bind, status) != plat::fs::Status::kOk ||
               status == plat::fs::BindStatus::kRemoved;
    });
    return opens;
}

// Entry 0 through the file-loading layer, which ends the program on any failure: only after the look-up that
// callers make first has found it. The archive is unbound afterwards, so the next input is bound anew.
void ReadThroughFileLayer(const std::string& name) {
    if (!sce::SampleUtil::Graphics::Collada::Internal::ArchiveHoldsEntry(name.c_str(), 0)) return;
    LoadResult result;
    if (StartLoadByIndexUnbind(name.c_str(), 0, &result) != 0) return;
    for (int step = 0; step < 100000 && result.IsPending(); ++step) {
        PumpFileLoads();
        std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
    if (result.IsPending()) __builtin_trap();
    FreeLoadResult(&result);
    for (int step = 0; step < 8; ++step) PumpFileLoads();  // the unbind that follows the request
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ArchiveKit kit;
    if (!kit.ready) return 0;
    const std::string& path = kit.file.Write(data, size);
    if (path.empty()) return 0;
    if (ReadThroughFileSystem(kit, path)) {
        ReadThroughFileLayer(path.substr(path.rfind('/') + 1));  // the file's name in the data folder
    }
    return 0;
}
