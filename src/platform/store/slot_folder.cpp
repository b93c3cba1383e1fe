#include "platform/store/slot_folder.h"

#include "platform/store/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <vector>

namespace plat::store {

namespace {

// A slot file copied when the disk cannot link it is at most this large.
constexpr std::size_t kCopiedFileLimit = 256u * 1024u * 1024u;

std::string CommitPath(const std::string& folder) { return folder + ".commit"; }
std::string OldPath(const std::string& folder) { return folder + ".old"; }

bool IsFolder(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The names in a folder ("." and ".." left out); empty when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") names.emplace_back(name);
    }
    ::closedir(dir);
    return names;
}

// Flushes a folder's entries (the renames and links in it) to the disk; a folder that cannot be opened is let be.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string ParentOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool Rename(const std::string& from, const std::string& to) {
    return StoreStepAllowed("rename", to) && ::rename(from.c_str(), to.c_str()) == 0;
}

bool RemoveFile(const std::string& path) { return StoreStepAllowed("remove", path) && ::unlink(path.c_str()) == 0; }

// Removes a folder and everything in it (links are removed, not followed). False when anything stays.
bool RemoveTree(const std::string& folder) {
    bool ok = true;
    for (const std::string& name : FolderEntries(folder)) {
        const std::string path = folder + "/" + name;
        ok = (IsFolder(path) ? RemoveTree(path) : RemoveFile(path)) && ok;
    }
    return ok && StoreStepAllowed("remove", folder) && ::rmdir(folder.c_str()) == 0;
}

// The file at `from` as a second name `to` in the stage: a hard link, or a copy where the disk has none.
bool CarryFile(const std::string& from, const std::string& to) {
    if (!StoreStepAllowed("link", to)) return false;
    if (::link(from.c_str(), to.c_str()) == 0) return true;
    if (errno != EPERM && errno != EXDEV && errno != EMLINK && errno != ENOTSUP && errno != EOPNOTSUPP) return false;
    const std::optional<std::string> bytes = ReadWholeFile(from, kCopiedFileLimit);
    return bytes && WriteFileAtomically(to, *bytes);
}

// After the commit point: the folder moves aside, the commit takes its place, the old folder goes. False when the
// commit could not be put in place (the folder is then as it was, or missing with the commit beside it).
bool PutCommitInPlace(const std::string& folder) {
    const std::string commit = CommitPath(folder);
    const std::string old = OldPath(folder);
    if (IsFolder(old) && !RemoveTree(old)) return false;
    const bool hadFolder = IsFolder(folder);
    if (hadFolder && !Rename(folder, old)) return false;
    if (!Rename(commit, folder)) {
        if (hadFolder) Rename(old, folder);
        return false;
    }
    SyncFolder(ParentOf(folder));
    if (hadFolder) RemoveTree(old);
    return true;
}

// A commit that cannot be put in place is given up: the folder as it was (brought back when it was moved aside).
void AbandonCommit(const std::string& folder) {
    if (!IsFolder(folder) && IsFolder(OldPath(folder))) Rename(OldPath(folder), folder);
    if (IsFolder(CommitPath(folder))) RemoveTree(CommitPath(folder));
}

}  // namespace

std::string SlotStagePath(const std::string& folder) { return folder + ".new"; }

bool OpenSlotStage(const std::string& folder) {
    const std::string stage = SlotStagePath(folder);
    if (IsFolder(stage) && !RemoveTree(stage)) return false;
    return StoreStepAllowed("mkdir", stage) && ::mkdir(stage.c_str(), 0755) == 0;
}

bool CommitSlotStage(const std::string& folder, std::span<const std::string> dropped) {
    const std::string stage = SlotStagePath(folder);
    if (!IsFolder(stage)) return false;
    for (const std::string& name : FolderEntries(folder)) {
        if (EndsWith(name, ".tmp") || std::find(dropped.begin(), dropped.end(), name) != dropped.end()) continue;
        const std::string from = folder + "/" + name;
        const std::string to = stage + "/" + name;
        if (!IsFile(from) || IsFile(to)) continue;
        if (!CarryFile(from, to)) {
            DiscardSlotStage(folder);
            return false;
        }
    }
    SyncFolder(stage);
    if (!Rename(stage, CommitPath(folder))) {
        DiscardSlotStage(folder);
        return false;
    }
    SyncFolder(ParentOf(folder));
    if (PutCommitInPlace(folder)) return true;
    // The operation reports a failure, so the slot stays as it was.
    AbandonCommit(folder);
    return false;
}

void DiscardSlotStage(const std::string& folder) {
    const std::string stage = SlotStagePath(folder);
    if (IsFolder(stage)) RemoveTree(stage);
}

void RecoverSlotFolder(const std::string& folder) {
    // A commit made before the kill is finished; a stage never committed is thrown away.
    if (IsFolder(CommitPath(folder)) && !PutCommitInPlace(folder)) AbandonCommit(folder);
    const std::string old = OldPath(folder);
    if (IsFolder(old)) {
        if (IsFolder(folder)) {
            RemoveTree(old);
        } else {
            Rename(old, folder);
        }
    }
    DiscardSlotStage(folder);
    RemoveTemporaryFiles(folder);
}

void RemoveTemporaryFiles(const std::string& folder) {
    for (const std::string& name : FolderEntries(folder)) {
        const std::string path = folder + "/" + name;
        if (EndsWith(name, ".tmp") && IsFile(path)) RemoveFile(path);
    }
}

}  // namespace plat::store
