/*
 * Logs one line for each data file the program goes on without. The notice functions meet in
 * NoteUnusableDataFile, which turns the path into its on-disk form and looks it up in a
 * mutex-guarded set of files already named.
 */
#include "app/files/data_file_notice.h"

#include "base/exe_paths.h"
#include "platform/os/log_sink.h"
#include "platform/os/paths.h"
#include "platform/os/regular_file.h"

#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex g_mutex;
std::set<std::string> g_named;

std::string ResolvedDataPath(const char* path) {
    char dataPath[kMaxPath] = {};
    BuildDataPath(path, dataPath);
    return plat::os::ResolvePath(dataPath);
}

}  // namespace

void NoteRefusedDataFile(const char* path, const char* damaged) {
    if (path == nullptr) return;
    const std::string resolved = ResolvedDataPath(path);
    NoteUnusableDataFile(path, plat::os::IsRegularFile(resolved) ? damaged : plat::os::DescribeUnreadableFile(resolved));
}

void NoteUnusableDataFile(const char* path, const char* why) {
    if (path == nullptr) return;
    const std::string resolved = ResolvedDataPath(path);
    {
        std::lock_guard lock(g_mutex);
        // The insert itself tells whether the name is new; the lock ends before the log call.
        if (!g_named.insert(resolved).second) return;
    }
    plat::os::LogError("%s: %s; going on without it\n", resolved.c_str(), why != nullptr ? why : "cannot be used");
}

void NoteUnusableArchiveEntry(const char* archive, const char* entry, const char* why) {
    if (archive == nullptr || entry == nullptr) return;
    // The joined name is the key, so two entries of one archive are each told once.
    NoteUnusableDataFile((std::string(archive) + "\\" + entry).c_str(), why);
}

void ResetDataFileNotices() {
    std::lock_guard lock(g_mutex);
    g_named.clear();
}
