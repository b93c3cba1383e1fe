// The save-and-load flow: the interactive side of saving and loading. It reads every slot's description, shows the
// slot list, lets the player pick a slot, asks where a choice needs confirming, runs the save, load or delete
// operation, shows the completion notice of a save and reports a result code to the flow that opened it.
//
// Opened by the map-save dialog and the game-clear prompt (map_save_dialog.h), the intermission top menu's save and
// load items and the title's load (save_screens.h). One flow at a time.
#pragma once
#include "platform/os/file_time.h"
#include "ui/providers/save_operations.h"

#include <array>
#include <cstdint>

// Mode flags a caller opens the flow with.
inline constexpr uint32_t kSaveModeSave = 0x10;
inline constexpr uint32_t kSaveModeLoad = 0x20;
inline constexpr uint32_t kSaveModeMapSave = 0x100;
inline constexpr uint32_t kSaveModeStageSave = 0x200;
inline constexpr uint32_t kSaveModeNoFill = 0x2000;  // in the caller variant: no per-frame screen fill
inline constexpr uint32_t kSaveModeMapDialog = 0x1110;
inline constexpr uint32_t kSaveModeStageSaveMenu = 0x4210;
inline constexpr uint32_t kSaveModeTitleLoad = 0x1220;
inline constexpr uint32_t kSaveModeMenuLoad = 0x4220;
inline constexpr uint32_t kSaveModeDeleting = 0x1004200;  // the whole mode word while a delete is confirmed

// Result codes of a finished flow.
inline constexpr uint32_t kSaveFlowBusy = 1;
inline constexpr uint32_t kSaveFlowCancelled = 0x400000;
inline constexpr uint32_t kSaveFlowSaved = 0x210010;
inline constexpr uint32_t kSaveFlowLoaded = 0x210020;
inline constexpr uint32_t kSaveFlowSaveFailed = 0x820010;
inline constexpr uint32_t kSaveFlowLoadFailed = 0x820020;

// Status of a slot entry.
inline constexpr int32_t kSlotValid = 0;
inline constexpr int32_t kSlotEmpty = 1;
inline constexpr int32_t kSlotBroken = 2;

inline constexpr int kSessionEntryCount = 11;  // entry k holds slot k - 1; entry 0 unused
inline constexpr int kListedSlotCount = 9;

struct SlotEntry {
    int32_t status = kSlotEmpty;
    plat::os::FileTime time{0};
    std::array<uint8_t, kSlotDescriptionSize> description{};
};

enum SaveLoadState : int32_t {
    kSessionEnded = 0,
    kSessionReading = 4,
    kSessionList = 5,
    kSessionDelete = 12,
    kSessionDeleteWait = 13,
    kSessionCancel = 16,
    kSessionCancelEnd = 17,
    kSessionSave = 18,
    kSessionLoad = 19,
    kSessionSaveWait = 20,
    kSessionLoadWait = 21,
};

struct SaveLoadSession {
    SaveLoadSession();

    int32_t state = kSessionEnded;
    std::array<SlotEntry, kSessionEntryCount> entries{};
    int32_t listCursor = -1;
    int32_t listedCount = 0;
    int32_t firstListed = 0;
    int32_t chosen = 0;
    uint8_t listShown[2] = {};
    uint8_t messageBoxOpen = 0;
    const char* questionKey = nullptr;  // the text key of the last question asked
    bool noticeShown = false;  // the save's completion notice, or the failed load's notice, is up
    const char* noticeKey = nullptr;  // the text key of the last notice shown
    std::array<uint8_t, kSlotDescriptionSize> savedDescription{};  // what the running save writes as its description
    std::array<const SlotEntry*, kListedSlotCount> listed{};
    int (*screen)(int flags) = nullptr;
    uint32_t mode = 0;
    uint32_t savedMode = 0;
    uint32_t operationFlags = 0;
    uint32_t dataKind = 0;
    uint32_t callerVariant = 0;
    uint8_t saveKind = 2;
    uint32_t resultWords[2] = {};
};

// Creates the flow (or reuses the one there with the new mode), lists slots 1 to 9, hands them to the slot list,
// puts the cursor on the first and starts reading every description.
void StartSaveLoadSession(uint32_t mode);
// One frame; true while the flow runs.
bool StepSaveLoadSession();
// Steps the flow: 1 while it runs; when it has ended frees it and returns its result code. 0 without a flow.
uint32_t FinishSaveLoadSession();
// Frees the flow and resets the slot list.
void ReleaseSaveLoadSession();
// Start-up: drops any flow of an earlier run and resets the slot list.
void ForgetSaveLoadSession();
// The running flow; null without one.
SaveLoadSession* GetSaveLoadSession();

// The description check calls this for every "DESC.BIN" it read: slots 0 to 9 are noted in entry slot + 1 as valid,
// or broken when the description's own checksum does not match; the autosave (10) is never noted. The stage name
// and the nickname are cut to their fields. Nothing without a flow.
void NoteSlotDescription(int32_t slot, const uint8_t* description, plat::os::FileTime time);
// The description check calls this for a "DESC.BIN" that fails its own check: the slot's entry shows a damaged save
// (no description, no time). Same slots as above.
void NoteDamagedSlot(int32_t slot);
