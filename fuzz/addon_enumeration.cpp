// Fuzzes the add-on enumeration: the input is the add-on index archive of the game's language (its entries are the
// packs' descriptors), put in its place under the data folder and read through the file layer by the manager's own
// enumeration. A missing or short index ends the game by design: here it ends the run. Every record the
// enumeration keeps names a kind, a key and a safe file under "DATA\", each ending inside its field.
#include "app/addons/addon_descriptor.h"
#include "app/addons/addon_manager.h"
#include "base/exe_paths.h"
#include "base/fatal_error.h"
#include "base/memory.h"
#include "app/files/file_loader.h"
#include "app/progress/game_progress.h"
#include "contentkit/addon_index_writer.h"
#include "support/fatal_report.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

struct FatalLoad {};

void LeaveOnFatal(const char*) { throw FatalLoad{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    fuzzsupport::SilenceDiagnostics();
    // The data folder named again on every run: other targets of the replay program point it elsewhere.
    setenv("DUN_DATA_DIR", fuzzsupport::ScratchFolder().c_str(), 1);
    GetExeDirectory();
    InitAllocationRegistry();
    SetFatalErrorHandler(LeaveOnFatal);
    GetSystemProgress().language = 1;
    if (!fuzzsupport::WriteScratchFile(contentkit::AddonIndexPath("EN"), data, size)) return 0;
    InitFileSystem();
    CreateAddonManager(kAddonFolderName);
    try {
        EnumerateAddons();
    } catch (const FatalLoad&) {
    }
    for (const AddonRecord& record : GetAddonManager()->records) {
        if (record.path[0] == '\0') continue;
        if (!fuzzsupport::EndsInside(record.path, sizeof record.path) ||
            !fuzzsupport::EndsInside(record.packName, sizeof record.packName) ||
            !fuzzsupport::EndsInside(record.descriptorName, sizeof record.descriptorName) ||
            !fuzzsupport::EndsInside(record.data.kindName, sizeof record.data.kindName) ||
            !fuzzsupport::EndsInside(record.data.fields.key, sizeof record.data.fields.key) ||
            !fuzzsupport::EndsInside(record.data.fields.fileName, sizeof record.data.fields.fileName)) {
            __builtin_trap();
        }
        if (record.data.kindName[0] == '\0' || !IsSafeAddonFileName(record.data.fields.fileName)) __builtin_trap();
    }
    DestroyAddonManager();
    ShutdownFileSystem();
    FreeAllRegisteredAllocations();
    SetFatalErrorHandler(fuzzsupport::AbortOnFatalError);
    return 0;
}
