// The save manager: the file work of one save or load operation. A queue of up to 32 jobs, each run on a worker
// thread of its own (one at a time) against the local save folder or the remote storage; the main thread polls
// Update once a frame and reads the outcome after the worker has let go of the running flag.
#pragma once
#include "platform/os/file_time.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Operation codes; the class is code & 0x1F00.
inline constexpr int32_t kSaveOpWrite = 257;
inline constexpr int32_t kSaveOpWriteStage = 258;
inline constexpr int32_t kSaveOpWriteChained = 272;
inline constexpr int32_t kSaveOpReadMap = 513;
inline constexpr int32_t kSaveOpReadStage = 514;
inline constexpr int32_t kSaveOpRead = 528;
inline constexpr int32_t kSaveOpDelete = 1026;
inline constexpr int32_t kSaveOpExistCheck = 2048;
inline constexpr int32_t kSaveOpSizeCheck = 4096;
inline constexpr int32_t kSaveOpChainedRead = 8720;
inline constexpr int32_t kSaveOpClassMask = 0x1F00;
inline constexpr int32_t kSaveOpClassWrite = 0x100;  // the class of 257, 258 and 272

// Statuses a job leaves.
inline constexpr int32_t kSaveStatusNone = 0;
inline constexpr int32_t kSaveStatusOk = 1;
inline constexpr int32_t kSaveStatusMissing = 4;
inline constexpr int32_t kSaveStatusCloudReadFailed = 8;
inline constexpr int32_t kSaveStatusFileFailed = 11;
inline constexpr int32_t kSaveStatusChecksum = 12;
inline constexpr int32_t kSaveStatusNoMapSave = 13;
inline constexpr int32_t kSaveStatusVersion = 14;

// Action codes the job builders record in a file entry (the workers do not read them).
inline constexpr int32_t kSaveActionRead = 0;
inline constexpr int32_t kSaveActionWrite = 1;
inline constexpr int32_t kSaveActionSizeCheck = 4;
inline constexpr int32_t kSaveActionMapDescription = 10;
inline constexpr int32_t kSaveActionStageDescription = 11;

inline constexpr std::size_t kSaveJobFiles = 16;
inline constexpr int kSaveQueueLength = 32;
// The longest path a job's file may have, terminator included; a longer one fails the job with status 11.
inline constexpr std::size_t kSavePathLimit = 260;

// One file of a job.
struct SaveFile {
    int32_t status = -1;  // -1 free, 0 pending
    uint8_t* buffer = nullptr;
    plat::os::FileTime lastWrite{0};
    uint64_t writeSize = 0;
    uint32_t capacity = 0;
    uint32_t readSize = 0;
    int64_t offset = 0;
    uint8_t ownsBuffer = 0;
    char name[13] = {};

    // n bytes, 16-byte aligned and registered; capacity, write size and read size n, offset 0. False when the heap
    // gives nothing (the file keeps no buffer).
    bool AllocBuffer(uint32_t n);
    // Frees an owned buffer and makes the slot free.
    void Reset();
};

class DnSaveMng;
using SaveReadCheck = int32_t (*)(DnSaveMng& manager);
using SaveFollowUp = void (*)(DnSaveMng& manager);

struct SaveFileEntry {
    int32_t action = 0;
    SaveFile* file = nullptr;
    uint64_t value = 0;
};

struct SaveJob {
    SaveReadCheck readCheck = nullptr;
    SaveFollowUp followUp = nullptr;
    std::array<SaveFile, kSaveJobFiles> files{};
    std::array<SaveFileEntry, kSaveJobFiles> entries{};

    SaveFile* GetFreeFile();
    bool AddFile(int32_t action, SaveFile* file, uint64_t value = 0);
    // The file of the first entry whose name starts with `name`, or null.
    SaveFile* FindFile(const char* name);
};
SaveFile* FindSaveFile(SaveJob* job, const char* name);

struct SaveOrder {
    int32_t code = 0;
    uint8_t acceptAnyVersion = 0;
};

// The jobs and orders of one operation.
class SaveRequest {
public:
    explicit SaveRequest(int count);
    ~SaveRequest();
    SaveRequest(const SaveRequest&) = delete;
    SaveRequest& operator=(const SaveRequest&) = delete;

    SaveJob* GetFreeJob();
    SaveOrder* GetFreeOp();
    int Count() const { return static_cast<int>(jobs_.size()); }

private:
    std::vector<SaveJob> jobs_;
    std::vector<SaveOrder> orders_;
};

// Where a slot's files lie: kind 1 in the storage root, kind 2 in the slot's folder.
struct SaveSlotLocation {
    int32_t kind = 1;
    char folder[16] = {};
};

struct SaveQueueEntry {
    int32_t slot = 0;
    SaveJob* job = nullptr;
    SaveOrder* order = nullptr;
};

class DnSaveMng {
public:
    DnSaveMng(std::span<const SaveSlotLocation> slots, const char* const* statusMessages);
    virtual ~DnSaveMng();
    DnSaveMng(const DnSaveMng&) = delete;
    DnSaveMng& operator=(const DnSaveMng&) = delete;

    // Clears the status, step, queue and running flag and decides the storage: the remote storage when the app and
    // the account allow it, else the local folder "Saves" of the user data folder with its slot folders.
    void PrepareStorage();
    bool QueueJob(int32_t slot, SaveJob* job, SaveOrder* order);
    bool StartOperation();
    // One poll; true while work remains.
    bool Update();
    bool StartWorker();

    int32_t Status() const { return status_; }
    // Whether a write job of this operation has failed (a failed write is never hidden by the jobs after it).
    bool WriteFailed() const { return writeFailed_; }
    void SetStatus(int32_t status) { status_ = status; }
    bool UsesCloud() const { return cloud_; }
    const std::string& RootPath() const { return root_; }
    const char* const* StatusMessages() const { return statusMessages_; }

    // The current queue entry, and the order and job of the entry after it (null when it is the last).
    const SaveQueueEntry* Current() const;
    SaveOrder* NextOrder() const;
    SaveJob* NextJob() const;

    // Worker side: the current job's pending file and its path in the storage; false (status 11) when the path
    // does not fit.
    SaveFile* PendingFile() const;
    bool FilePath(const char* name, char (&out)[kSavePathLimit]) const;

    // Worker side, either storage. The current entry's slot folder changes all at once (platform/store/slot_folder.h,
    // and its remote form in remote_storage.h): writes and deletes go to the slot's stage, which the manager commits after the last job when no write failed
    // and throws away otherwise. WritePath: where the current job writes `name` (the stage for a slot folder; the
    // stage is opened on first use). ReadPath: where it reads `name` (the stage when the operation wrote it there).
    // DropFromSlot: the commit leaves `name` out of the slot.
    bool WritePath(const char* name, char (&out)[kSavePathLimit]);
    bool ReadPath(const char* name, char (&out)[kSavePathLimit]) const;
    bool DropFromSlot(const char* name);
    // The commit worker: every stage committed, or thrown away after a failed write.
    void FinishStages();

private:
    enum class Step { kNone, kStart, kWait, kChainWait, kCommitWait };
    struct SlotStage {
        int32_t slot = 0;
        std::string folder;
        std::vector<std::string> dropped;
    };
    // The folder of a slot kept in a folder of its own (a path, or a remote name on the remote storage), or empty.
    std::string SlotFolder(int32_t slot) const;
    // The current entry's stage, opened on first use; null when the entry's files do not lie in a slot folder or the
    // stage cannot be made.
    SlotStage* CurrentStage(bool open);
    bool StartCommit();
    void RunStep();
    // Remembers a write job that did not succeed (a worker that could not start counts as a failure).
    void NoteJobEnded(bool succeeded);

    std::span<const SaveSlotLocation> slots_;
    const char* const* statusMessages_;
    std::array<SaveQueueEntry, kSaveQueueLength> queue_{};
    int count_ = 0;
    int current_ = 0;
    Step step_ = Step::kNone;
    int32_t status_ = kSaveStatusNone;
    bool writeFailed_ = false;
    bool cloud_ = false;
    bool committed_ = false;
    std::string root_;
    std::vector<SlotStage> stages_;
};

// Why a job with this status failed, in words for standard error ("damaged: its checksum does not match", ...).
const char* SaveStatusCause(int32_t status);

// The process-wide running flag: set before a worker starts, cleared by the worker after its last write.
bool IsSaveWorkerRunning();
