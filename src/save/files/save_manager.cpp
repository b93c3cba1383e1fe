/*
 * Runs queued save, load, delete and check jobs one after another, each on a worker thread,
 * against either the local folder or the remote storage chosen in PrepareStorage. QueueJob fills
 * the queue, StartOperation arms the first entry, and repeated Update calls start the workers,
 * poll the running flag and move on through the queue. A worker gets the manager as its parameter,
 * finds its file through PendingFile and answers with a status. Writes and deletes in slot folders
 * go to a stage per slot, which is committed after the last job, or discarded once a write has
 * failed.
 */
#include "save/files/save_manager.h"

#include "base/memory.h"
#include "platform/os/clock.h"
#include "platform/os/log_sink.h"
#include "platform/os/paths.h"
#include "platform/os/thread.h"
#include "platform/store/atomic_file.h"
#include "platform/store/remote_storage.h"
#include "platform/store/save_storage.h"
#include "platform/store/slot_folder.h"
#include "save/images/save_images.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

// One flag serves the whole program, so only one worker may run at a time. While it is set, the
// manager's status, its stages and the pending file belong to the worker, and the main thread must
// leave them alone.
std::atomic<uint8_t> g_saveWorkerRunning{0};

constexpr std::size_t kSaveWorkerStack = 64 * 1024;
// The largest save file ("BGMDATA.BIN"); a larger remote file is refused unread.
constexpr int32_t kSaveFileSizeLimit = static_cast<int32_t>(kBgmDataImageSize);
// A local write positions the file at most this far in (the images are written from 0).
constexpr int64_t kSaveOffsetLimit = 64 * 1024 * 1024;
constexpr const char* kSaveSlotFolders[] = {"SLOT01", "SLOT02", "SLOT03", "SLOT04", "SLOT05",
                                            "SLOT06", "SLOT07", "SLOT08", "SLOT09", "AUTOSAVE"};
// The files a delete removes from a slot, in this order.
constexpr const char* kSaveDeletedFiles[] = {"DESC.BIN", "SYSTEM.BIN", "STAGE.BIN"};

// Every worker ends here: the status, then the flag, released so that the main thread sees the status and buffer.
uint32_t FinishSaveWorker(DnSaveMng& manager, int32_t status) {
    manager.SetStatus(status);
    // This store has to be the worker's last use of the manager: the destructor waits for nothing
    // but the flag, so the object may be gone as soon as it reads 0.
    g_saveWorkerRunning.store(0, std::memory_order_release);
    return 0;
}

uint32_t LocalWriteWorker(void* parameter) {
    DnSaveMng& m = *static_cast<DnSaveMng*>(parameter);
    SaveFile* file = m.PendingFile();
    char path[kSavePathLimit];
    if (file == nullptr || !m.WritePath(file->name, path)) return FinishSaveWorker(m, kSaveStatusFileFailed);
    const int64_t offset = file->offset > 0 ? file->offset : 0;
    if (offset > kSaveOffsetLimit || file->writeSize > file->capacity || file->buffer == nullptr) {
        return FinishSaveWorker(m, kSaveStatusFileFailed);
    }
    // The file is replaced whole, so the bytes before the offset become zeros and do not keep
    // their old contents. An offset of 16 with a writeSize of 100 gives a file of 116 bytes that
    // starts with 16 zeros.
    std::string bytes(static_cast<std::size_t>(offset), '\0');
    bytes.append(reinterpret_cast<const char*>(file->buffer), static_cast<std::size_t>(file->writeSize));
    return FinishSaveWorker(m, plat::store::WriteFileAtomically(path, bytes) ? kSaveStatusOk : kSaveStatusFileFailed);
}

uint32_t CloudWriteWorker(void* parameter) {
    DnSaveMng& m = *static_cast<DnSaveMng*>(parameter);
    SaveFile* file = m.PendingFile();
    char path[kSavePathLimit];
    if (file == nullptr || !m.WritePath(file->name, path)) return FinishSaveWorker(m, kSaveStatusFileFailed);
    // The chunk call takes a signed 32-bit size, hence the INT32_MAX limit ahead of the cast. The
    // offset plays no part in a remote write: the buffer's bytes are the whole file.
    if (file->writeSize > file->capacity || file->writeSize > INT32_MAX || file->buffer == nullptr) {
        return FinishSaveWorker(m, kSaveStatusFileFailed);
    }
    const plat::store::RemoteWriteHandle handle = plat::store::FileWriteStreamOpen(path);
    if (handle == plat::store::kInvalidRemoteWriteHandle) return FinishSaveWorker(m, kSaveStatusFileFailed);
    // The close runs only after the chunk was accepted, and a failure of either cancels the stream
    // and fails the job.
    if (!plat::store::FileWriteStreamWriteChunk(handle, file->buffer, static_cast<int32_t>(file->writeSize)) ||
        !plat::store::FileWriteStreamClose(handle)) {
        plat::store::FileWriteStreamCancel(handle);
        return FinishSaveWorker(m, kSaveStatusFileFailed);
    }
    return FinishSaveWorker(m, kSaveStatusOk);
}

uint32_t LocalReadWorker(void* parameter) {
    DnSaveMng& m = *static_cast<DnSaveMng*>(parameter);
    SaveFile* file = m.PendingFile();
    char path[kSavePathLimit];
    if (file == nullptr || !m.ReadPath(file->name, path)) return FinishSaveWorker(m, kSaveStatusFileFailed);
    if (file->readSize > file->capacity || file->buffer == nullptr) return FinishSaveWorker(m, kSaveStatusFileFailed);
    const uint64_t offset = file->offset > 0 ? static_cast<uint64_t>(file->offset) : 0;
    // A missing file keeps its own status because NoteJobEnded treats it as an empty slot for most
    // orders, while a failed read is logged.
    switch (plat::store::ReadSaveFile(path, offset, {file->buffer, file->readSize}, &file->lastWrite)) {
    case plat::store::SaveReadResult::kOk: return FinishSaveWorker(m, kSaveStatusOk);
    case plat::store::SaveReadResult::kMissing: return FinishSaveWorker(m, kSaveStatusMissing);
    case plat::store::SaveReadResult::kFailed:
    default: return FinishSaveWorker(m, kSaveStatusFileFailed);
    }
}

// Status 8 for a remote file, named with the reason on standard error.
uint32_t RefuseRemoteFile(DnSaveMng& m, const char* path, const char* why, int64_t size) {
    plat::os::LogError("%s: %s (%lld bytes)\n", path, why, static_cast<long long>(size));
    return FinishSaveWorker(m, kSaveStatusCloudReadFailed);
}

uint32_t CloudReadWorker(void* parameter) {
    DnSaveMng& m = *static_cast<DnSaveMng*>(parameter);
    SaveFile* file = m.PendingFile();
    char path[kSavePathLimit];
    if (file == nullptr || !m.ReadPath(file->name, path)) return FinishSaveWorker(m, kSaveStatusFileFailed);
    if (file->readSize > file->capacity || file->buffer == nullptr) return FinishSaveWorker(m, kSaveStatusFileFailed);
    if (!plat::store::FileExists(path)) return FinishSaveWorker(m, kSaveStatusMissing);
    const int32_t size = plat::store::GetFileSize(path);
    if (size <= 0) return RefuseRemoteFile(m, path, "empty", size);
    // Only the bytes up to the end of the read are fetched, and a file larger than any save file is not read at all.
    if (size > kSaveFileSizeLimit) return RefuseRemoteFile(m, path, "larger than any save file, refused", size);
    const uint64_t offset = file->offset > 0 ? static_cast<uint64_t>(file->offset) : 0;
    // A file shorter than the offset plus the read size is refused rather than read past.
    if (offset > static_cast<uint64_t>(size) || file->readSize > static_cast<uint64_t>(size) - offset) {
        return RefuseRemoteFile(m, path, "shorter than its read", size);
    }
    // The range check above keeps this sum within the file size, so the cast loses nothing. The
    // remote read starts at the file's beginning, so the head goes to a temporary block and the
    // wanted part is copied from there: offset 32 and readSize 64 fetch 96 bytes and copy the last
    // 64. The caller's buffer stays untouched unless all of them arrived.
    const auto used = static_cast<int32_t>(offset + file->readSize);
    auto* head = static_cast<uint8_t*>(AlignedAlloc16(static_cast<std::size_t>(used > 0 ? used : 1)));
    if (head == nullptr) return FinishSaveWorker(m, kSaveStatusCloudReadFailed);
    int32_t status = kSaveStatusCloudReadFailed;
    if (plat::store::FileRead(path, head, used) == used) {
        std::memcpy(file->buffer, head + offset, file->readSize);
        // FileTime counts units of 100 nanoseconds from 1601, while the storage gives Unix
        // seconds, so the epoch difference is added before scaling by 10,000,000. A sum that is
        // not positive is stored as 0.
        const int64_t seconds = plat::store::GetFileTimestamp(path) + plat::os::kFileTimeUnixEpochSeconds;
        file->lastWrite = plat::os::FileTime{seconds > 0 ? static_cast<uint64_t>(seconds) * 10'000'000u : 0};
        status = kSaveStatusOk;
    }
    AlignedFree(head);
    if (status != kSaveStatusOk) return RefuseRemoteFile(m, path, "could not be read whole", size);
    return FinishSaveWorker(m, status);
}

// Both storages: the slot's stage leaves the files out, so the delete takes effect with the commit.
uint32_t DeleteWorker(void* parameter) {
    DnSaveMng& m = *static_cast<DnSaveMng*>(parameter);
    for (const char* name : kSaveDeletedFiles) {
        if (!m.DropFromSlot(name)) return FinishSaveWorker(m, kSaveStatusFileFailed);
    }
    return FinishSaveWorker(m, kSaveStatusOk);
}

// The path comes from ReadPath, so a file staged earlier in the same operation already counts as
// existing.
uint32_t LocalExistCheckWorker(void* parameter) {
    DnSaveMng& m = *static_cast<DnSaveMng*>(parameter);
    SaveFile* file = m.PendingFile();
    char path[kSavePathLimit];
    if (file == nullptr || !m.ReadPath(file->name, path)) return FinishSaveWorker(m, kSaveStatusFileFailed);
    return FinishSaveWorker(m, plat::store::SaveFileExists(path) ? kSaveStatusOk : kSaveStatusMissing);
}

uint32_t CloudExistCheckWorker(void* parameter) {
    DnSaveMng& m = *static_cast<DnSaveMng*>(parameter);
    SaveFile* file = m.PendingFile();
    char path[kSavePathLimit];
    if (file == nullptr || !m.ReadPath(file->name, path)) return FinishSaveWorker(m, kSaveStatusFileFailed);
    return FinishSaveWorker(m, plat::store::FileExists(path) ? kSaveStatusOk : kSaveStatusMissing);
}

// Touches no storage and needs no file. It succeeds at once, yet still ends through the flag, so
// RunStep handles it like the other jobs.
uint32_t SizeCheckWorker(void* parameter) {
    return FinishSaveWorker(*static_cast<DnSaveMng*>(parameter), kSaveStatusOk);
}

// Ends the operation's file work: the stages committed or thrown away. The status stays the last job's.
uint32_t CommitWorker(void* parameter) {
    // A failed commit therefore shows in writeFailed_, which FinishStages sets, and not in the
    // status.
    static_cast<DnSaveMng*>(parameter)->FinishStages();
    g_saveWorkerRunning.store(0, std::memory_order_release);
    return 0;
}

// Sets the running flag and starts `proc` on the manager; false (the flag cleared) when no thread starts.
bool StartSaveThread(DnSaveMng& manager, plat::os::ThreadProc proc, const char* name) {
    g_saveWorkerRunning.store(0, std::memory_order_relaxed);
    // The flag must be set before the thread starts. A quick worker could otherwise clear it
    // first, and setting it afterwards would leave it at 1 with no worker running, so Update would
    // wait forever.
    g_saveWorkerRunning.store(1, std::memory_order_release);
    const plat::os::ThreadHandle handle = plat::os::StartThread(proc, &manager, name, kSaveWorkerStack);
    if (!handle.Valid()) {
        g_saveWorkerRunning.store(0, std::memory_order_release);
        return false;
    }
    return true;
}

// A path into `out`; false when it does not fit.
bool FitSavePath(const std::string& path, char (&out)[kSavePathLimit]) {
    // The terminator needs a place too, so the longest path that fits has kSavePathLimit - 1
    // characters.
    if (path.size() >= kSavePathLimit) return false;
    std::memcpy(out, path.c_str(), path.size() + 1);
    return true;
}

// The length is bounded by the name field's size because a name that fills its array has no
// terminator.
std::string SaveFileName(const char* name) { return std::string(name, strnlen(name, sizeof SaveFile::name)); }

// A slot folder's stage and commit, in the local folder or the remote storage's (the same steps on either).
bool OpenStage(bool cloud, const std::string& folder) {
    return cloud ? plat::store::OpenRemoteStage(folder.c_str()) : plat::store::OpenSlotStage(folder);
}
bool CommitStage(bool cloud, const std::string& folder, std::span<const std::string> dropped) {
    return cloud ? plat::store::CommitRemoteStage(folder.c_str(), dropped)
                 : plat::store::CommitSlotStage(folder, dropped);
}
void DiscardStage(bool cloud, const std::string& folder) {
    if (cloud) {
        plat::store::DiscardRemoteStage(folder.c_str());
    } else {
        plat::store::DiscardSlotStage(folder);
    }
}
bool StagedFileExists(bool cloud, const std::string& path) {
    return cloud ? plat::store::FileExists(path.c_str()) : plat::store::SaveFileExists(path);
}
void RemoveStagedFile(bool cloud, const std::string& path) {
    if (cloud) {
        plat::store::FileDelete(path.c_str());
    } else {
        plat::store::RemoveSaveFile(path);
    }
}

struct SaveWorkerRow {
    int32_t kind;  // code & kSaveOpClassMask
    plat::os::ThreadProc local;
    const char* localName;
    plat::os::ThreadProc cloud;
    const char* cloudName;
};

// The class bits of an order's code pick the row, and the manager's storage picks the local or
// cloud side of it. Class 0x200, for example, runs LocalReadWorker or CloudReadWorker. A code
// without a row is refused before any thread starts.
constexpr SaveWorkerRow kSaveWorkers[] = {
    {0x100, &LocalWriteWorker, "SaveThread", &CloudWriteWorker, "SaveThreadFuncSteam"},
    {0x200, &LocalReadWorker, "LoadThread", &CloudReadWorker, "LoadThreadFuncSteam"},
    {0x400, &DeleteWorker, "DeleteThread", &DeleteWorker, "DeleteThreadFuncSteam"},
    {0x800, &LocalExistCheckWorker, "ExistCheckThread", &CloudExistCheckWorker, "ExistCheckThreadFuncSteam"},
    {0x1000, &SizeCheckWorker, "SizeCheckThread", &SizeCheckWorker, "SizeCheckThreadFunc"},
};

const SaveWorkerRow* FindSaveWorker(int32_t code) {
    for (const SaveWorkerRow& row : kSaveWorkers) {
        if (row.kind == (code & kSaveOpClassMask)) return &row;
    }
    return nullptr;
}

}  // namespace

// ---- files, jobs, requests ----

bool SaveFile::AllocBuffer(uint32_t n) {
    Reset();
    auto* block = static_cast<uint8_t*>(AllocateZeroedBuffer(n));
    if (block == nullptr) return false;
    status = 0;
    buffer = block;
    capacity = n;
    writeSize = n;
    readSize = n;
    offset = 0;
    ownsBuffer = 1;
    return true;
}

// Only a buffer the file owns is freed; a borrowed one is merely forgotten.
void SaveFile::Reset() {
    if (ownsBuffer != 0 && buffer != nullptr) {
        UnregisterAllocation(buffer);
        AlignedFree(buffer);
    }
    *this = SaveFile{};
}

// Finding a file does not reserve it: until its status changes, as AllocBuffer does, the next call
// returns the same one.
SaveFile* SaveJob::GetFreeFile() {
    for (SaveFile& f : files) {
        if (f.status == -1) return &f;
    }
    return nullptr;
}

bool SaveJob::AddFile(int32_t action, SaveFile* file, uint64_t value) {
    for (SaveFileEntry& e : entries) {
        if (e.file == nullptr) {
            e = SaveFileEntry{action, file, value};
            return true;
        }
    }
    return false;
}

// The comparison covers just the length of `name`, so it matches a beginning: "SYS" finds
// "SYSTEM.BIN", and the first match wins. AddFile fills the first gap, so an empty entry ends the
// list.
SaveFile* SaveJob::FindFile(const char* name) {
    if (name == nullptr) return nullptr;
    const std::size_t length = strnlen(name, sizeof SaveFile::name);
    for (const SaveFileEntry& e : entries) {
        if (e.file == nullptr) break;
        if (std::strncmp(e.file->name, name, length) == 0) return e.file;
    }
    return nullptr;
}

SaveFile* FindSaveFile(SaveJob* job, const char* name) { return job != nullptr ? job->FindFile(name) : nullptr; }

SaveRequest::SaveRequest(int count)
    : jobs_(static_cast<std::size_t>(count > 0 ? count : 0)), orders_(static_cast<std::size_t>(count > 0 ? count : 0)) {}

// The manager's queue holds bare pointers to these jobs and orders, so the request must outlive
// the operation that uses them.
SaveRequest::~SaveRequest() {
    for (SaveJob& job : jobs_) {
        for (SaveFile& f : job.files) f.Reset();
    }
}

// A job counts as free until its first entry has a file, so add one before asking for the next
// job.
SaveJob* SaveRequest::GetFreeJob() {
    for (SaveJob& job : jobs_) {
        if (job.entries[0].file == nullptr) return &job;
    }
    return nullptr;
}

SaveOrder* SaveRequest::GetFreeOp() {
    for (SaveOrder& order : orders_) {
        if (order.code == 0) return &order;
    }
    return nullptr;
}

// ---- the manager ----

bool IsSaveWorkerRunning() { return g_saveWorkerRunning.load(std::memory_order_acquire) != 0; }

DnSaveMng::DnSaveMng(std::span<const SaveSlotLocation> slots, const char* const* statusMessages)
    : slots_(slots), statusMessages_(statusMessages) {
    PrepareStorage();
}

DnSaveMng::~DnSaveMng() {
    // A worker still running holds this manager: wait for it to let go.
    while (IsSaveWorkerRunning()) plat::os::SleepMs(1);
}

void DnSaveMng::PrepareStorage() {
    status_ = kSaveStatusNone;
    step_ = Step::kNone;
    queue_.fill(SaveQueueEntry{});
    count_ = 0;
    current_ = 0;
    stages_.clear();
    committed_ = false;
    // The flag is cleared without waiting, so this must not be called while a worker is running.
    g_saveWorkerRunning.store(0, std::memory_order_release);
    // Remote storage is used only when both the application and the account allow it. The choice
    // holds for every path and worker of this manager, because stages, reads and commits must meet
    // in the same storage.
    cloud_ = plat::store::IsCloudEnabledForApp() && plat::store::IsCloudEnabledForAccount();
    root_ = cloud_ ? std::string("Saves") : plat::os::UserDataDir() + "/Saves";
    if (!cloud_) plat::os::MakeDirectories(root_);
    // A kill during an earlier save left each slot old or new: its folder is brought to the last commit.
    if (cloud_) {
        plat::store::RemoveRemoteTemporaryFiles(root_.c_str());
    } else {
        plat::store::RemoveTemporaryFiles(root_);
    }
    for (const char* folder : kSaveSlotFolders) {
        char path[kSavePathLimit];
        const int n = std::snprintf(path, sizeof path, "%s/%s", root_.c_str(), folder);
        if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) continue;
        if (cloud_) {
            plat::store::RecoverRemoteFolder(path);
        } else {
            plat::store::RecoverSlotFolder(path);
            plat::store::MakeSaveFolder(path);
        }
    }
}

bool DnSaveMng::QueueJob(int32_t slot, SaveJob* job, SaveOrder* order) {
    if (count_ >= kSaveQueueLength) return false;
    queue_[static_cast<std::size_t>(count_++)] = SaveQueueEntry{slot, job, order};
    return true;
}

// Only arms the current entry; the thread starts in the next Update. It refuses an entry without
// an order or with a code no worker handles, and leaves the step unchanged then.
bool DnSaveMng::StartOperation() {
    const SaveQueueEntry* entry = Current();
    if (entry == nullptr || entry->order == nullptr || FindSaveWorker(entry->order->code) == nullptr) return false;
    step_ = Step::kStart;
    return true;
}

const SaveQueueEntry* DnSaveMng::Current() const {
    return current_ < count_ ? &queue_[static_cast<std::size_t>(current_)] : nullptr;
}

SaveOrder* DnSaveMng::NextOrder() const {
    return current_ + 1 < count_ ? queue_[static_cast<std::size_t>(current_ + 1)].order : nullptr;
}

SaveJob* DnSaveMng::NextJob() const {
    return current_ + 1 < count_ ? queue_[static_cast<std::size_t>(current_ + 1)].job : nullptr;
}

// The first file of the current job with status 0, so one worker run handles one file.
// NoteJobEnded asks again after the worker has ended, to name the same file in the log.
SaveFile* DnSaveMng::PendingFile() const {
    const SaveQueueEntry* entry = Current();
    if (entry == nullptr || entry->job == nullptr) return nullptr;
    for (const SaveFileEntry& e : entry->job->entries) {
        if (e.file == nullptr) break;
        if (e.file->status == 0) return e.file;
    }
    return nullptr;
}

// The committed place of a file, whatever is staged. With root "Saves", a slot of kind 2 with
// folder "SLOT01" gives "Saves/SLOT01/DESC.BIN"; another kind, or a slot number outside the table,
// gives "Saves/DESC.BIN". A path cut short by snprintf counts as failure.
bool DnSaveMng::FilePath(const char* name, char (&out)[kSavePathLimit]) const {
    const SaveQueueEntry* entry = Current();
    if (entry == nullptr || name == nullptr) return false;
    const std::string_view file(name, strnlen(name, sizeof SaveFile::name));
    const SaveSlotLocation* slot = entry->slot >= 0 && static_cast<std::size_t>(entry->slot) < slots_.size()
                                       ? &slots_[static_cast<std::size_t>(entry->slot)]
                                       : nullptr;
    int n = 0;
    if (slot != nullptr && slot->kind == 2) {
        const std::string_view folder(slot->folder, strnlen(slot->folder, sizeof slot->folder));
        n = std::snprintf(out, sizeof out, "%s/%.*s/%.*s", root_.c_str(), static_cast<int>(folder.size()),
                          folder.data(), static_cast<int>(file.size()), file.data());
    } else {
        n = std::snprintf(out, sizeof out, "%s/%.*s", root_.c_str(), static_cast<int>(file.size()), file.data());
    }
    return n > 0 && static_cast<std::size_t>(n) < sizeof out;
}

std::string DnSaveMng::SlotFolder(int32_t slot) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size()) return {};
    const SaveSlotLocation& location = slots_[static_cast<std::size_t>(slot)];
    if (location.kind != 2) return {};
    return root_ + "/" + std::string(location.folder, strnlen(location.folder, sizeof location.folder));
}

// Jobs on the same slot share one stage, so that their files are committed together. With `open`
// false it only looks for an existing one. The pointer lasts until another stage is added, since
// that can move the list's elements.
DnSaveMng::SlotStage* DnSaveMng::CurrentStage(bool open) {
    const SaveQueueEntry* entry = Current();
    if (entry == nullptr) return nullptr;
    for (SlotStage& stage : stages_) {
        if (stage.slot == entry->slot) return &stage;
    }
    std::string folder = SlotFolder(entry->slot);
    if (!open || folder.empty() || !OpenStage(cloud_, folder)) return nullptr;
    stages_.push_back(SlotStage{entry->slot, std::move(folder), {}});
    return &stages_.back();
}

bool DnSaveMng::WritePath(const char* name, char (&out)[kSavePathLimit]) {
    const SaveQueueEntry* entry = Current();
    if (entry == nullptr || name == nullptr) return false;
    // A slot without a folder has no stage: its file is written straight to its final place, and a
    // later failure in the queue does not take it back.
    if (SlotFolder(entry->slot).empty()) return FilePath(name, out);
    const SlotStage* stage = CurrentStage(true);
    return stage != nullptr && FitSavePath(plat::store::SlotStagePath(stage->folder) + "/" + SaveFileName(name), out);
}

// Looks in the slot's stage first, so a read sees what an earlier job of the same operation wrote
// although nothing is committed yet. Without a staged copy it falls back to the committed file.
bool DnSaveMng::ReadPath(const char* name, char (&out)[kSavePathLimit]) const {
    const SaveQueueEntry* entry = Current();
    if (entry == nullptr || name == nullptr) return false;
    for (const SlotStage& stage : stages_) {
        if (stage.slot != entry->slot) continue;
        const std::string staged = plat::store::SlotStagePath(stage.folder) + "/" + SaveFileName(name);
        if (StagedFileExists(cloud_, staged)) return FitSavePath(staged, out);
    }
    return FilePath(name, out);
}

bool DnSaveMng::DropFromSlot(const char* name) {
    SlotStage* stage = CurrentStage(true);
    if (stage == nullptr || name == nullptr) return false;
    stage->dropped.push_back(SaveFileName(name));
    // The list of dropped names keeps the committed file out of the new folder; this removes a
    // copy that an earlier job staged, which the commit would otherwise bring in.
    RemoveStagedFile(cloud_, plat::store::SlotStagePath(stage->folder) + "/" + stage->dropped.back());
    return true;
}

// Commits stage by stage, and the first failure turns the remaining ones into discards. With three
// stages where the second fails to commit, the first stays committed and the third is thrown away.
void DnSaveMng::FinishStages() {
    for (const SlotStage& stage : stages_) {
        if (writeFailed_) {
            DiscardStage(cloud_, stage.folder);
        } else if (!CommitStage(cloud_, stage.folder, stage.dropped)) {
            writeFailed_ = true;
        }
    }
    stages_.clear();
}

bool DnSaveMng::StartCommit() { return StartSaveThread(*this, &CommitWorker, "SaveCommit"); }

bool DnSaveMng::StartWorker() {
    const SaveQueueEntry* entry = Current();
    const SaveWorkerRow* row = entry != nullptr && entry->order != nullptr ? FindSaveWorker(entry->order->code) : nullptr;
    if (row == nullptr) return false;
    return StartSaveThread(*this, cloud_ ? row->cloud : row->local, cloud_ ? row->cloudName : row->localName);
}

// One step of the current job: kStart launches the worker, kWait collects its result, and
// kChainWait does so for the second half of a chained read. A step of kNone hands control back to
// Update, which picks the next entry.
void DnSaveMng::RunStep() {
    switch (step_) {
    case Step::kStart:
        if (StartWorker()) {
            step_ = Step::kWait;
        } else {
            NoteJobEnded(false);
            step_ = Step::kNone;
        }
        break;
    case Step::kWait: {
        if (IsSaveWorkerRunning()) break;
        const SaveQueueEntry* entry = Current();
        const int32_t code = entry->order->code;
        const bool read = (code & kSaveOpClassMask) == 0x200;
        // The check runs here, after the worker has let go of the buffer, and before NoteJobEnded,
        // so that contents it rejects are logged as this job's failure.
        if (read && status_ == kSaveStatusOk && entry->job != nullptr && entry->job->readCheck != nullptr) {
            status_ = entry->job->readCheck(*this);
        }
        NoteJobEnded(status_ == kSaveStatusOk);
        step_ = Step::kNone;
        if (code == kSaveOpChainedRead && status_ == kSaveStatusOk) {
            // The follow-up runs between the two reads, when the first file's contents are there
            // and the second read has not started.
            if (entry->job != nullptr && entry->job->followUp != nullptr) entry->job->followUp(*this);
            if (current_ + 1 < count_) {
                // The index must move before the start, since the worker finds its job through
                // Current. This entry skips kStart, and its end runs no readCheck or followUp.
                ++current_;
                if (StartWorker()) {
                    step_ = Step::kChainWait;
                } else {
                    NoteJobEnded(false);
                }
            }
        }
        break;
    }
    case Step::kChainWait:
        if (!IsSaveWorkerRunning()) {
            NoteJobEnded(status_ == kSaveStatusOk);
            step_ = Step::kNone;
        }
        break;
    case Step::kCommitWait:
        if (!IsSaveWorkerRunning()) step_ = Step::kNone;
        break;
    case Step::kNone:
        break;
    }
}

const char* SaveStatusCause(int32_t status) {
    switch (status) {
    case kSaveStatusMissing: return "no such file";
    case kSaveStatusCloudReadFailed: return "the remote storage could not read it whole";
    case kSaveStatusFileFailed: return "cannot be read or written whole";
    case kSaveStatusChecksum: return "damaged: its checksum does not match its contents";
    case kSaveStatusNoMapSave: return "holds no map save";
    case kSaveStatusVersion: return "written by another version of the game";
    default: return "failed";
    }
}

// Logs a failure and remembers a failed write. It reads the current entry, so it has to be called
// before current_ moves on. The path logged is the file's committed place, even when the worker
// used the stage.
void DnSaveMng::NoteJobEnded(bool succeeded) {
    const SaveQueueEntry* entry = Current();
    // A missing file is an empty slot, not a fault, but for the load of a listed save; every other failure names
    // its file.
    const SaveFile* file = PendingFile();
    const int32_t code = entry != nullptr && entry->order != nullptr ? entry->order->code : 0;
    // The remote read names its own refusals (status 8).
    const bool named = (status_ != kSaveStatusMissing || code == kSaveOpReadMap || code == kSaveOpReadStage) &&
                       status_ != kSaveStatusCloudReadFailed;
    char path[kSavePathLimit];
    if (!succeeded && named && status_ != kSaveStatusOk && status_ != kSaveStatusNone && file != nullptr &&
        FilePath(file->name, path)) {
        plat::os::LogError("%s: %s\n", path, SaveStatusCause(status_));
    }
    if (!succeeded && entry != nullptr && entry->order != nullptr &&
        (entry->order->code & kSaveOpClassMask) == kSaveOpClassWrite) {
        // Later jobs of the queue still run, but FinishStages will now discard every stage, so a
        // slot never receives part of a save.
        writeFailed_ = true;
    }
}

// Does one step per call and returns true until nothing is left to do. It only ever starts the
// entry after the current one, so the caller must start the first with StartOperation. With three
// entries queued, that call arms entry 0, Update goes on to 1 and 2, then commits the stages and
// finally returns false.
bool DnSaveMng::Update() {
    if (step_ != Step::kNone) {
        RunStep();
        return true;
    }
    if (current_ + 1 < count_ && queue_[static_cast<std::size_t>(current_ + 1)].order != nullptr) {
        ++current_;
        // A refused entry leaves the step at kNone, so the next call passes on to the entry behind
        // it.
        StartOperation();
        return true;
    }
    if (!stages_.empty() && !committed_) {
        // Set before the attempt so that the stages are finished once, whether or not the thread
        // starts.
        committed_ = true;
        if (StartCommit()) {
            step_ = Step::kCommitWait;
        } else {
            // Marking the failure first makes FinishStages discard the stages here on the calling
            // thread instead of committing them.
            writeFailed_ = true;
            FinishStages();
        }
        return true;
    }
    return false;
}
