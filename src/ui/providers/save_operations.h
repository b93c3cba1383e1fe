// The save operations: every save or load is one numbered operation over the slot table, started by number and
// polled once a frame. One operation runs at a time; it holds the soft-reset lock from start to finish.
//
// The slot table: entry 0 is the storage root ("KEYS.BIN", "BGMDATA.BIN"), entries 1 to 9 the folders "SLOT01" to
// "SLOT09", entry 10 the autosave "AUTOSAVE". Each numbered entry keeps the description read from its "DESC.BIN"
// and that file's last-write time. The current slot is 1..10, the autosave at start.
#pragma once
#include "platform/os/file_time.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr int kSaveSlotCount = 11;         // the root, nine slots and the autosave
inline constexpr int kAutosaveSlot = 10;
inline constexpr int kSaveOperationCount = 17;    // rows 0..16
inline constexpr int kLoadCurrentSlotOperation = 17;
inline constexpr std::size_t kSlotDescriptionSize = 136;

// Operation numbers the game's flows use.
enum SaveOperation : int {
    kSaveOpMapSave = 0,
    kSaveOpLoadMapSave = 1,
    kSaveOpStageSave = 2,
    kSaveOpLoadStageSave = 3,
    kSaveOpLoadSystem = 4,
    kSaveOpLoadSettingsPart = 5,
    kSaveOpSaveSettings = 6,
    kSaveOpDeleteSlot = 7,
    kSaveOpLoadBgmData = 12,
    kSaveOpSaveBgmData = 13,
    kSaveOpSaveKeyBindings = 14,
    kSaveOpLoadKeyBindings = 15,
    kSaveOpReadDescriptions = 16,
};

// Detail codes of the last operation.
inline constexpr int kSaveDetailSuccess = 1;
inline constexpr int kSaveDetailMissing = 3;
inline constexpr int kSaveDetailFailed = 4;

// Starts operation n (0..17; 17 loads the current slot's save: row 3 for a stage save, row 1 for a map save). Non-zero
// when started. For 17 on a slot whose save kind is neither 1 nor 2 nothing starts and that kind (0 for an empty
// slot) is returned; polling then reports the previous operation's result.
uint8_t StartSaveOperation(int operation);
// 0 while it runs, 1 on success (after its apply routine has run), -1 on failure; when idle, the last result.
int PollSaveOperation();
// The detail code of the last operation: 1 success, 3 the file does not exist, 4 any other failure.
int GetSaveOperationDetail();
// The status its last job left (save_manager.h: 12 a checksum that does not match, 13 no map save, 14 another
// version, 4 a missing file, 8 and 11 a file that could not be read or written), 0 before any operation.
int32_t GetSaveOperationStatus();
// The system text that tells the player why a load with this status failed.
const char* SaveFailureTextKey(int32_t status);
bool IsSaveOperationRunning();
// Walks slots 1 to 10 and makes current the one whose description time is strictly the newest; among equal times
// the lowest slot wins; nothing changes when no slot has a time.
void SelectNewestSlot();
// The current slot: n when 1 <= n <= 10, else the autosave.
void SetCurrentSlot(int slot);
void SelectSlot10();
int GetCurrentSlot();
// The kind of the current slot's save: 0 when its description's kind is 0; otherwise 2 when the live stage-save flag
// is set, 1 when the live map-save flag is 1, else 0.
int GetSlotSaveKind();
// Clears the slot table (descriptions and times) and sets the location kinds and folder names. Run at start-up and
// whenever the game language is switched.
void InitSaveSlotTable();

// A slot entry's description bytes (the 136-byte record of its "DESC.BIN") and the file's last-write time.
struct SaveSlotRecord {
    std::array<uint8_t, kSlotDescriptionSize> description{};
    plat::os::FileTime time{0};
};
// Entry 0..10; an index outside that range answers the autosave's entry.
const SaveSlotRecord& GetSaveSlotRecord(int slot);

// What the operations ask of the flow above them: the soft-reset lock. Start-up installs the real one; without it
// the lock is not touched.
struct SaveOperationServices {
    void (*storeSoftResetLock)(int32_t value) = nullptr;
};
void SetSaveOperationServices(const SaveOperationServices& services);
