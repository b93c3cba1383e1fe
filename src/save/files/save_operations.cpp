/*
 * Runs save, load, delete and check operations one at a time, each described by a table row that
 * pairs a job builder with an optional apply routine. StartSaveOperation makes a fresh context,
 * lets the row's builder fill and queue its jobs, and starts the manager. PollSaveOperation must
 * then be called until the operation ends: it drives the manager, turns its status into a result
 * and, for rows with an apply routine, hands over the loaded buffer one poll later. Read checks
 * attached to the jobs judge each file's contents and may also store what they read. The slot
 * tables, current slot and operation state are shared by all of this.
 */
#include "ui/providers/save_operations.h"

#include "app/input/input_manager.h"
#include "app/progress/game_progress.h"
#include "save/images/image_apply.h"
#include "save/images/save_images.h"
#include "save/screens/save_load_session.h"
#include "save/files/save_manager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>

namespace {

// Buffer sizes of the reads that do not take a whole image.
constexpr uint32_t kSettingsPartReadOffset = 64;
// Description writes use this as their buffer size too, so it must not be smaller than
// kDescImageSize, which the fill functions cut from the buffer.
constexpr uint32_t kDescReadSize = 256;
// Must cover the largest builder, BuildReadDescriptions, which takes one job for each slot from 1
// to kAutosaveSlot.
constexpr int kRequestJobs = 16;

// An operation goes from idle to running and back; only rows with an apply routine pass through
// kOpApplying on the way.
enum RunState : int { kOpIdle = 0, kOpRunning = 1, kOpApplying = 3 };

// Folder of each entry: none for the root, then "SLOT01".."SLOT09" and the autosave.
constexpr std::array<const char*, kSaveSlotCount> kSlotFolders = {
    "", "SLOT01", "SLOT02", "SLOT03", "SLOT04", "SLOT05", "SLOT06", "SLOT07", "SLOT08", "SLOT09", "AUTOSAVE"};

// Each manager is built over this table, so it has to be filled before an operation starts.
// StartSaveOperation sees to that.
std::array<SaveSlotLocation, kSaveSlotCount> g_slotLocations{};
// Descriptions and file times by slot number, filled by CheckDescriptionFile and cleared by
// InitSaveSlotTable.
std::array<SaveSlotRecord, kSaveSlotCount> g_slotRecords{};
// Stays within 1 to kAutosaveSlot. The root, slot 0, is never selected; builders that need it name
// it directly.
int g_currentSlot = kAutosaveSlot;

SaveOperationServices g_operationServices{};

struct OperationContext;
using JobBuilder = void (*)(OperationContext& context);
using ApplyRoutine = void (*)(const uint8_t* buffer, uint32_t size);

// A null apply means the operation is over as soon as its jobs are. Otherwise applyFile names the
// file whose buffer apply receives, looked up in the manager's current job.
struct SaveOperationRow {
    JobBuilder build;
    ApplyRoutine apply;
    const char* applyFile;
};

// The manager's queue points at jobs and orders owned by the request, so the two are kept together
// and dropped together when the operation finishes.
struct OperationContext {
    DnSaveMng manager;
    SaveRequest request{kRequestJobs};
    OperationContext() : manager(g_slotLocations, nullptr) {}
};

// The context exists only during an operation. Result, detail and status outlive it, so they can
// still be asked for until the next start clears them.
struct OperationState {
    int running = kOpIdle;
    int result = 0;
    int detail = 0;
    int32_t status = 0;
    int row = -1;
    std::unique_ptr<OperationContext> context;
};
OperationState g_operation;

// Called with 1 when an operation starts and with 0 when it finishes; does nothing while no
// callback is set.
void StoreLock(int32_t value) {
    if (g_operationServices.storeSoftResetLock != nullptr) g_operationServices.storeSoftResetLock(value);
}

// ---- job builders ----

// Claims a file of `size` bytes named `name` in the job and records it with `action`; null when none is free or the
// buffer cannot be had.
SaveFile* ClaimFile(SaveJob& job, const char* name, uint32_t size, int32_t action) {
    SaveFile* file = job.GetFreeFile();
    if (file == nullptr || !file->AllocBuffer(size)) return nullptr;
    // The name field holds 12 characters and a terminator, and a longer name would be cut. The
    // longest used here, BGMDATA.BIN, has 11.
    std::snprintf(file->name, sizeof file->name, "%s", name);
    if (!job.AddFile(action, file)) return nullptr;
    return file;
}

int32_t CheckSystemFile(DnSaveMng& manager);
int32_t CheckStageFile(DnSaveMng& manager);
int32_t CheckBgmDataFile(DnSaveMng& manager);
int32_t CheckSettingsPartFile(DnSaveMng& manager);
int32_t CheckKeysFile(DnSaveMng& manager);
int32_t CheckDescriptionFile(DnSaveMng& manager);
void CarrySystemImageForward(DnSaveMng& manager);

// One job of one file: a write (buffer filled by `fill`), a read of `size` bytes from `offset`, or a file operation
// that only names its file. Nothing is queued when the request has no free job, order or file.
struct JobPlan {
    // Builders fill this by position, so a change in the order of the fields changes the meaning
    // of every braced plan below.
    int32_t slot;
    int32_t code;
    const char* name;
    uint32_t size;
    int64_t offset = 0;
    uint32_t readSize = 0;  // 0: the whole buffer
    SaveReadCheck check = nullptr;
    SaveFollowUp followUp = nullptr;
    bool acceptAnyVersion = false;
    void (*fill)(std::span<uint8_t> buffer) = nullptr;
};

// Takes a job and an order from the request, prepares the file and queues them last, once
// everything in them is set. Jobs are queued in the order of the calls, and some builders depend
// on that order.
SaveJob* AddJob(OperationContext& c, const JobPlan& plan) {
    SaveJob* job = c.request.GetFreeJob();
    SaveOrder* order = c.request.GetFreeOp();
    if (job == nullptr || order == nullptr) return nullptr;
    // The mask drops the low byte and the chained bit: 272 is 0x110 and gives 0x100, a write,
    // while 8720 is 0x2210 and gives 0x200, a read.
    const bool write = (plan.code & kSaveOpClassMask) == kSaveOpClassWrite;
    SaveFile* file = ClaimFile(*job, plan.name, plan.size, write ? kSaveActionWrite : kSaveActionRead);
    if (file == nullptr) return nullptr;
    // Has to follow ClaimFile, because AllocBuffer sets the offset to 0 and the read size to the
    // whole buffer.
    file->offset = plan.offset;
    if (plan.readSize != 0) file->readSize = plan.readSize;
    // The image is built now, while the jobs are being queued, so a write saves the state as it
    // was when the operation started.
    if (plan.fill != nullptr) plan.fill(std::span<uint8_t>(file->buffer, plan.size));
    job->readCheck = plan.check;
    job->followUp = plan.followUp;
    order->code = plan.code;
    order->acceptAnyVersion = plan.acceptAnyVersion ? 1 : 0;
    if (!c.manager.QueueJob(plan.slot, job, order)) {
        order->code = 0;
        return nullptr;
    }
    return job;
}

// Each fill function takes a fixed number of bytes from the front of the buffer, so the plan's
// size must be at least that image size.
void FillSystemWithMapFlag(std::span<uint8_t> b) { BuildSystemImage(b.first<kSystemImageSize>(), true); }
// Used for the settings rewrite. This image is what gets written if CarrySystemImageForward does
// not replace it.
void FillSystemWithoutMapFlag(std::span<uint8_t> b) { BuildSystemImage(b.first<kSystemImageSize>(), false); }
void FillStage(std::span<uint8_t> b) { BuildStageImage(b.first<kStageImageSize>(), true); }
void FillMapDesc(std::span<uint8_t> b) { BuildDescImage(b.first<kDescImageSize>(), kSaveKindMap); }
void FillStageDesc(std::span<uint8_t> b) { BuildDescImage(b.first<kDescImageSize>(), kSaveKindStage); }
void FillBgmData(std::span<uint8_t> b) { BuildBgmDataImage(b.first<kBgmDataImageSize>()); }
void FillKeys(std::span<uint8_t> b) { BuildKeysImage(b.first<kKeysImageSize>()); }

constexpr uint32_t kSystemSize = static_cast<uint32_t>(kSystemImageSize);
constexpr uint32_t kStageSize = static_cast<uint32_t>(kStageImageSize);

JobPlan ReadSystemFile(int32_t slot, int32_t code) {
    return {slot, code, "SYSTEM.BIN", kSystemSize, 0, 0, &CheckSystemFile};
}
// The chained read of rows 2 and 6 and the rewrite it hands the read image to.
void QueueSettingsCarryForward(OperationContext& c, int32_t slot) {
    // The read must be queued directly before the write, because CarrySystemImageForward finds the
    // write's buffer through the manager's next job.
    JobPlan read = ReadSystemFile(slot, kSaveOpChainedRead);
    read.followUp = &CarrySystemImageForward;
    // Lets CheckSystemFile pass an image of another version or without a map save, so that such a
    // file can still be carried forward.
    read.acceptAnyVersion = true;
    AddJob(c, read);
    AddJob(c, {slot, kSaveOpWriteChained, "SYSTEM.BIN", kSystemSize, 0, 0, nullptr, nullptr, false,
               &FillSystemWithoutMapFlag});
}

void BuildMapSave(OperationContext& c) {
    AddJob(c, {g_currentSlot, kSaveOpWrite, "SYSTEM.BIN", kSystemSize, 0, 0, nullptr, nullptr, false,
               &FillSystemWithMapFlag});
    AddJob(c, {g_currentSlot, kSaveOpWrite, "DESC.BIN", kDescReadSize, 0, 0, nullptr, nullptr, false, &FillMapDesc});
}
void BuildLoadMapSave(OperationContext& c) { AddJob(c, ReadSystemFile(g_currentSlot, kSaveOpReadMap)); }
// Queues four jobs: the stage image, its description, then the read and rewrite of the slot's
// system file, which brings the settings in it up to date.
void BuildStageSave(OperationContext& c) {
    AddJob(c, {g_currentSlot, kSaveOpWriteStage, "STAGE.BIN", kStageSize, 0, 0, nullptr, nullptr, false, &FillStage});
    AddJob(c, {g_currentSlot, kSaveOpWriteStage, "DESC.BIN", kDescReadSize, 0, 0, nullptr, nullptr, false,
               &FillStageDesc});
    QueueSettingsCarryForward(c, g_currentSlot);
}
void BuildLoadStageSave(OperationContext& c) {
    AddJob(c, {g_currentSlot, kSaveOpReadStage, "STAGE.BIN", kStageSize, 0, 0, &CheckStageFile});
}
void BuildLoadSystem(OperationContext& c) { AddJob(c, ReadSystemFile(g_currentSlot, kSaveOpRead)); }
// The second job reads only kSettingsPartSize bytes, from offset 64 of the file, into a buffer
// sized for the whole image. It comes last so that the file to apply is in the job the manager
// ends on.
void BuildLoadSettingsPart(OperationContext& c) {
    AddJob(c, {0, kSaveOpSizeCheck, "SYSTEM.BIN", 0});
    AddJob(c, {g_currentSlot, kSaveOpRead, "SYSTEM.BIN", kSystemSize, kSettingsPartReadOffset,
               static_cast<uint32_t>(kSettingsPartSize), &CheckSettingsPartFile});
}
void BuildSaveSettings(OperationContext& c) { QueueSettingsCarryForward(c, g_currentSlot); }
void BuildDeleteSlot(OperationContext& c) { AddJob(c, {g_currentSlot, kSaveOpDelete, "", 0}); }
void BuildSystemSizeCheck(OperationContext& c) { AddJob(c, {g_currentSlot, kSaveOpSizeCheck, "SYSTEM.BIN", 0}); }
void BuildStageSizeCheck(OperationContext& c) { AddJob(c, {g_currentSlot, kSaveOpSizeCheck, "STAGE.BIN", 0}); }
void BuildSystemExistCheck(OperationContext& c) { AddJob(c, {g_currentSlot, kSaveOpExistCheck, "SYSTEM.BIN", 0}); }
void BuildRootStageExistCheck(OperationContext& c) { AddJob(c, {0, kSaveOpExistCheck, "STAGE.BIN", 0}); }
// Any version is accepted, so for this read only the checksum decides between success and failure.
void BuildLoadBgmData(OperationContext& c) {
    JobPlan read{0, kSaveOpRead, "BGMDATA.BIN", static_cast<uint32_t>(kBgmDataImageSize), 0, 0, &CheckBgmDataFile};
    read.acceptAnyVersion = true;
    AddJob(c, read);
}
void BuildSaveBgmData(OperationContext& c) {
    AddJob(c, {0, kSaveOpWrite, "BGMDATA.BIN", static_cast<uint32_t>(kBgmDataImageSize), 0, 0, nullptr, nullptr,
               false, &FillBgmData});
}
void BuildSaveKeys(OperationContext& c) {
    AddJob(c, {0, kSaveOpWrite, "KEYS.BIN", static_cast<uint32_t>(kKeysImageSize), 0, 0, nullptr, nullptr, false,
               &FillKeys});
}
// This row has no apply routine: CheckKeysFile itself passes the bindings to the input manager.
void BuildLoadKeys(OperationContext& c) {
    AddJob(c, {0, kSaveOpRead, "KEYS.BIN", static_cast<uint32_t>(kKeysImageSize), 0, 0, &CheckKeysFile});
}
void BuildReadDescriptions(OperationContext& c) {
    // Starts at 1 because descriptions are recorded for numbered slots and the autosave, not for
    // the root.
    for (int32_t slot = 1; slot <= kAutosaveSlot; ++slot) {
        AddJob(c, {slot, kSaveOpRead, "DESC.BIN", kDescReadSize, 0, 0, &CheckDescriptionFile});
    }
}

void ApplySystemFile(const uint8_t* buffer, uint32_t size) { ApplySystemImageLater(buffer, size); }
void ApplyStageFile(const uint8_t* buffer, uint32_t size) { ApplyStageImageLater(buffer, size); }
void ApplySettingsFile(const uint8_t* buffer, uint32_t size) { ApplySettingsPart(buffer, size); }
void ApplyBgmDataFile(const uint8_t* buffer, uint32_t size) { ApplyBgmDataImage(std::span<const uint8_t>(buffer, size)); }

// A row's position is its operation number, counted from 0: BuildStageSave is row 2 and
// BuildSaveSettings row 6. A new operation needs its row at the matching place, since a row left
// out has a null build, which StartSaveOperation would call.
constexpr std::array<SaveOperationRow, kSaveOperationCount> kSaveOperationTable = {{
    {&BuildMapSave, nullptr, nullptr},
    {&BuildLoadMapSave, &ApplySystemFile, "SYSTEM.BIN"},
    {&BuildStageSave, nullptr, nullptr},
    {&BuildLoadStageSave, &ApplyStageFile, "STAGE.BIN"},
    {&BuildLoadSystem, &ApplySystemFile, "SYSTEM.BIN"},
    {&BuildLoadSettingsPart, &ApplySettingsFile, "SYSTEM.BIN"},
    {&BuildSaveSettings, nullptr, nullptr},
    {&BuildDeleteSlot, nullptr, nullptr},
    {&BuildSystemSizeCheck, nullptr, nullptr},
    {&BuildStageSizeCheck, nullptr, nullptr},
    {&BuildSystemExistCheck, nullptr, nullptr},
    {&BuildRootStageExistCheck, nullptr, nullptr},
    {&BuildLoadBgmData, &ApplyBgmDataFile, "BGMDATA.BIN"},
    {&BuildSaveBgmData, nullptr, nullptr},
    {&BuildSaveKeys, nullptr, nullptr},
    {&BuildLoadKeys, nullptr, nullptr},
    {&BuildReadDescriptions, nullptr, nullptr},
}};

// ---- read checks ----

// The file the current job read, with its buffer; null when either is missing.
const SaveFile* ReadFileOf(DnSaveMng& manager, const char* name) {
    const SaveQueueEntry* entry = manager.Current();
    if (entry == nullptr) return nullptr;
    const SaveFile* file = FindSaveFile(entry->job, name);
    return file != nullptr && file->buffer != nullptr ? file : nullptr;
}

// Covers the buffer's full capacity, not just the bytes read, so a check of a partial read has to
// narrow it first.
std::span<const uint8_t> Contents(const SaveFile& file) { return {file.buffer, file.capacity}; }

// Reads the flag of the order being run now, so one check routine can be strict in one operation
// and lenient in another.
bool AcceptsAnyVersion(DnSaveMng& manager) {
    const SaveQueueEntry* entry = manager.Current();
    return entry != nullptr && entry->order != nullptr && entry->order->acceptAnyVersion != 0;
}

// The checksum comes first, so a damaged file is reported as status 12 and its version and map
// flag are not looked at. An intact file of another version gives 14, and one of the right version
// without a map save gives 13. With acceptAnyVersion set, both later tests are skipped.
int32_t CheckSystemFile(DnSaveMng& manager) {
    const SaveFile* file = ReadFileOf(manager, "SYSTEM.BIN");
    if (file == nullptr) return kSaveStatusMissing;
    if (CheckSystemImage(Contents(*file)) != kSaveStatusOk) return kSaveStatusChecksum;
    if (AcceptsAnyVersion(manager)) return kSaveStatusOk;
    if (!IsSystemVersion(Contents(*file))) return kSaveStatusVersion;
    if (!HasMapSave(Contents(*file))) return kSaveStatusNoMapSave;
    return kSaveStatusOk;
}

// Works like CheckSystemFile but has no test for a map save: after the checksum, only the version
// can turn the file down.
int32_t CheckStageFile(DnSaveMng& manager) {
    const SaveFile* file = ReadFileOf(manager, "STAGE.BIN");
    if (file == nullptr) return kSaveStatusMissing;
    if (CheckStageImage(Contents(*file)) != kSaveStatusOk) return kSaveStatusChecksum;
    return AcceptsAnyVersion(manager) || IsStageVersion(Contents(*file)) ? kSaveStatusOk : kSaveStatusVersion;
}

int32_t CheckBgmDataFile(DnSaveMng& manager) {
    const SaveFile* file = ReadFileOf(manager, "BGMDATA.BIN");
    if (file == nullptr) return kSaveStatusMissing;
    if (CheckBgmDataImage(Contents(*file)) != kSaveStatusOk) return kSaveStatusChecksum;
    return AcceptsAnyVersion(manager) || IsBgmDataVersion(Contents(*file)) ? kSaveStatusOk : kSaveStatusVersion;
}

int32_t CheckSettingsPartFile(DnSaveMng& manager) {
    const SaveFile* file = ReadFileOf(manager, "SYSTEM.BIN");
    if (file == nullptr) return kSaveStatusMissing;
    // The partial read puts the settings at the front of a larger buffer, so only that part is
    // checked. No version test is made here.
    return CheckSettingsPart(Contents(*file).first(kSettingsPartSize)) == kSaveStatusOk ? kSaveStatusOk
                                                                                       : kSaveStatusChecksum;
}

// More than a check: once the checksum matches, the bindings take effect at once, with no later
// apply step.
int32_t CheckKeysFile(DnSaveMng& manager) {
    const SaveFile* file = ReadFileOf(manager, "KEYS.BIN");
    if (file == nullptr) return kSaveStatusMissing;
    if (CheckKeysImage(Contents(*file)) != kSaveStatusOk) return kSaveStatusChecksum;
    // Entries whose first byte is not their position are left out by the input manager.
    GetInputManager().ImportKeyBindings(Contents(*file).subspan(kKeysFirstEntry, kKeyBindingBlockSize));
    return kSaveStatusOk;
}

int32_t CheckDescriptionFile(DnSaveMng& manager) {
    const SaveFile* file = ReadFileOf(manager, "DESC.BIN");
    if (file == nullptr) return kSaveStatusMissing;
    // Current cannot be null here, since ReadFileOf has just found the file through it.
    const int32_t slot = manager.Current()->slot;
    if (CheckDescImage(Contents(*file)) != kSaveStatusOk) {
        // The slot's record is left as it was; the damage is passed on only through this call and
        // the status.
        NoteDamagedSlot(slot);
        return kSaveStatusChecksum;
    }
    if (slot < 1 || slot >= kSaveSlotCount) return kSaveStatusOk;
    SaveSlotRecord& record = g_slotRecords[static_cast<std::size_t>(slot)];
    // The description lies at kDescRecordOffset within the file, so that offset plus
    // kSlotDescriptionSize must fit in the kDescReadSize buffer.
    std::memcpy(record.description.data(), file->buffer + kDescRecordOffset, kSlotDescriptionSize);
    // SelectNewestSlot compares these times, so it depends on the descriptions having been read.
    record.time = file->lastWrite;
    NoteSlotDescription(slot, record.description.data(), record.time);
    return kSaveStatusOk;
}

// Rows 2 and 6, after the slot's system file was read and passed its check: the read image, its settings part
// brought up to the live settings, replaces the image the builder made for the rewrite that follows.
void CarrySystemImageForward(DnSaveMng& manager) {
    const SaveQueueEntry* entry = manager.Current();
    SaveFile* read = entry != nullptr ? FindSaveFile(entry->job, "SYSTEM.BIN") : nullptr;
    SaveFile* write = FindSaveFile(manager.NextJob(), "SYSTEM.BIN");
    // Returning here leaves the write job with the image the builder made. The size tests cover
    // both the span and the copy below.
    if (read == nullptr || read->buffer == nullptr || write == nullptr || write->buffer == nullptr ||
        read->capacity < kSystemImageSize || write->capacity < kSystemImageSize) {
        return;
    }
    const std::span<uint8_t> image(read->buffer, kSystemImageSize);
    // When the settings cannot be refreshed, the image is marked as having no map save. Both
    // changes are made in the read buffer, so the copy has to come after them.
    if (!RefreshSystemSettings(image)) MarkNoMapSave(image);
    std::memcpy(write->buffer, read->buffer, kSystemImageSize);
}

// The one way an operation ends. Resetting the context destroys the manager, jobs and buffers, so
// callers must take the status and apply the data before calling this.
int FinishSaveOperation(int result) {
    g_operation.context.reset();
    g_operation.running = kOpIdle;
    g_operation.result = result;
    StoreLock(0);
    return result;
}

}  // namespace

void SetSaveOperationServices(const SaveOperationServices& services) { g_operationServices = services; }

// Also clears the slot records, so descriptions have to be read again after a call.
void InitSaveSlotTable() {
    for (int slot = 0; slot < kSaveSlotCount; ++slot) {
        SaveSlotLocation& location = g_slotLocations[static_cast<std::size_t>(slot)];
        location = SaveSlotLocation{};
        location.kind = slot == 0 ? 1 : 2;
        const char* folder = kSlotFolders[static_cast<std::size_t>(slot)];
        // The extra byte copies the terminator. The longest name, AUTOSAVE, needs 9 of the 16
        // bytes.
        std::memcpy(location.folder, folder, std::strlen(folder) + 1);
        g_slotRecords[static_cast<std::size_t>(slot)] = SaveSlotRecord{};
    }
}

// Returns 1 when the operation has started and 0 when it was refused: unknown number, another
// operation running, or a request to load the current slot when GetSlotSaveKind finds nothing to
// load.
uint8_t StartSaveOperation(int operation) {
    int row = operation;
    if (operation == kLoadCurrentSlotOperation) {
        const int kind = GetSlotSaveKind();
        if (kind == kSaveKindStage) {
            row = kSaveOpLoadStageSave;
        } else if (kind == kSaveKindMap) {
            row = kSaveOpLoadMapSave;
        } else {
            return static_cast<uint8_t>(kind);
        }
    }
    if (row < 0 || row >= kSaveOperationCount || g_operation.running != kOpIdle) return 0;
    // Slot 1 has kind 1 until InitSaveSlotTable sets it to 2, so its kind shows whether the table
    // has been filled.
    if (g_slotLocations[1].kind != 2) InitSaveSlotTable();
    g_operation.row = row;
    g_operation.context = std::make_unique<OperationContext>();
    kSaveOperationTable[static_cast<std::size_t>(row)].build(*g_operation.context);
    g_operation.context->manager.StartOperation();
    g_operation.running = kOpRunning;
    g_operation.result = 0;
    g_operation.detail = 0;
    g_operation.status = 0;
    StoreLock(1);
    return 1;
}

// Returns 0 while work goes on, 1 on success and -1 on failure. Once idle it repeats the last
// result, which is 0 before the first operation, so use IsSaveOperationRunning to tell idle from
// busy.
int PollSaveOperation() {
    switch (g_operation.running) {
    case kOpRunning: {
        DnSaveMng& manager = g_operation.context->manager;
        if (manager.Update()) return 0;
        const int32_t status = manager.Status();
        g_operation.status = status;
        // Tested before the status, because later jobs may leave a good one: in a stage save the
        // stage write can fail and the system rewrite still end with status 1. The result is then
        // -1.
        if (manager.WriteFailed()) {
            g_operation.detail = kSaveDetailFailed;
            return FinishSaveOperation(-1);
        }
        if (status == kSaveStatusOk) {
            if (kSaveOperationTable[static_cast<std::size_t>(g_operation.row)].apply != nullptr) {
                // The data is applied on the next poll, and the context is kept until then because
                // it owns the buffer.
                g_operation.running = kOpApplying;
                return 0;
            }
            g_operation.detail = kSaveDetailSuccess;
            return FinishSaveOperation(1);
        }
        g_operation.detail = status == kSaveStatusMissing ? kSaveDetailMissing : kSaveDetailFailed;
        return FinishSaveOperation(-1);
    }
    case kOpApplying: {
        const SaveOperationRow& row = kSaveOperationTable[static_cast<std::size_t>(g_operation.row)];
        // The builders with an apply routine queue their read last, so the entry the manager ended
        // on is the one holding the file.
        const SaveQueueEntry* entry = g_operation.context->manager.Current();
        const SaveFile* file = entry != nullptr ? FindSaveFile(entry->job, row.applyFile) : nullptr;
        if (file != nullptr && file->buffer != nullptr) {
            row.apply(file->buffer, static_cast<uint32_t>(file->writeSize));
        }
        g_operation.detail = kSaveDetailSuccess;
        return FinishSaveOperation(1);
    }
    default:
        return g_operation.result;
    }
}

int GetSaveOperationDetail() { return g_operation.detail; }
int32_t GetSaveOperationStatus() { return g_operation.status; }

// Maps a status to the key of the message to show. A missing file and a system file without a map
// save share one key; statuses not named here, such as 8 and 11, get the general access error.
const char* SaveFailureTextKey(int32_t status) {
    switch (status) {
    case kSaveStatusChecksum: return "TBT_SCEDLG_SD_ERR_CHECK_SUM_FAILED";
    case kSaveStatusVersion: return "TBT_SCEDLG_SD_ERR_DIFFERENT_VERSION";
    case kSaveStatusNoMapSave:
    case kSaveStatusMissing: return "TBT_SCEDLG_SD_ERR_UNLOADABLE_DATA";
    default: return "TBT_SCEDLG_SD_ERR_API_ACCESS_ERROR";
    }
}
bool IsSaveOperationRunning() { return g_operation.running != kOpIdle; }

// Only a strictly later time wins, so on a tie the lower slot is chosen: times 5, 9 and 9 in slots
// 1 to 3 select slot 2. If all times are 0, the current slot stays as it is.
void SelectNewestSlot() {
    uint64_t newest = 0;
    for (int slot = 1; slot <= kAutosaveSlot; ++slot) {
        const uint64_t time = g_slotRecords[static_cast<std::size_t>(slot)].time.ticks;
        if (time > newest) {
            newest = time;
            g_currentSlot = slot;
        }
    }
}

// Any number outside the range, 0 included, selects the autosave.
void SetCurrentSlot(int slot) { g_currentSlot = slot >= 1 && slot <= kAutosaveSlot ? slot : kAutosaveSlot; }
void SelectSlot10() { g_currentSlot = kAutosaveSlot; }
int GetCurrentSlot() { return g_currentSlot; }

// An empty description means the slot holds nothing. Otherwise the kind comes from two flags in
// the live SystemProgress, not from the slot's own record, and the stage flag wins when both are
// set.
int GetSlotSaveKind() {
    if (g_slotRecords[static_cast<std::size_t>(g_currentSlot)].description[0] == 0) return 0;
    const SystemProgress& settings = GetSystemProgress();
    const auto* bytes = reinterpret_cast<const uint8_t*>(&settings);
    if (bytes[kSettingsStageSaveFlag] != 0) return kSaveKindStage;
    // This flag must be exactly 1, whereas any nonzero value counts for the stage flag above.
    if (bytes[kSettingsMapSaveFlag] == 1) return kSaveKindMap;
    return 0;
}

// An index out of range gives the autosave's record. The reference points into the table, so its
// contents change when descriptions are read again.
const SaveSlotRecord& GetSaveSlotRecord(int slot) {
    return g_slotRecords[static_cast<std::size_t>(slot >= 0 && slot < kSaveSlotCount ? slot : kAutosaveSlot)];
}
