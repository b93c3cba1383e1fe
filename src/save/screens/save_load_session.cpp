/*
 * Runs one save, load or delete dialogue at a time as a state machine held in a single heap
 * session. Starting it sets the mode and begins reading the slot descriptions, which come back
 * through the two Note functions into the entry table that the list screen shows. Each frame draws
 * the list first and then steps the state, where a choice may pass through a question before its
 * operation is started and polled. The caller repeats the finishing call until it stops reporting
 * busy; that call steps the flow itself, and at the end it returns the result code and frees the
 * session.
 */
#include "save/screens/save_load_session.h"

#include "base/text_utils.h"
#include "data/screen_fill.h"
#include "save/images/save_images.h"
#include "save/screens/save_message_box.h"
#include "save/screens/save_notice.h"
#include "save/screens/slot_screens.h"
#include "data/providers/sys_text.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>

namespace {

constexpr int kFirstListedEntry = 2;
constexpr int kScreenFillColour = 3;
constexpr uint32_t kResultCancelled = 0x400000;
constexpr uint32_t kResultCancelledWord = 0x20000;
constexpr uint32_t kResultDone = 0x200000;
constexpr uint32_t kResultDoneWord = 0x10000;
constexpr uint32_t kCompletedBase = 0x210000;
constexpr uint32_t kNotCompletedBase = 0x820000;
constexpr uint32_t kOperationMask = 0x1000030;
constexpr uint32_t kDataKindMask = 0x300;
constexpr uint32_t kCallerVariantMask = 0x7000;
constexpr uint8_t kMapSaveKind = 1;
constexpr uint8_t kStageSaveKind = 2;
// Message-box answers (save_message_box.h).
constexpr int32_t kBoxFirstChoice = 2;
constexpr int32_t kBoxSecondChoice = 3;

std::unique_ptr<SaveLoadSession> g_session;

bool IsSave(const SaveLoadSession& s) { return (s.mode & kSaveModeSave) != 0; }

// The derived fields change only here, so they stay in step with the mode word. For example 0x1110
// splits into operation 0x10, data kind 0x100 and caller variant 0x1000, and selects the map save
// kind.
void SetMode(SaveLoadSession& s, uint32_t mode) {
    s.mode = mode;
    s.operationFlags = mode & kOperationMask;
    s.dataKind = mode & kDataKindMask;
    s.callerVariant = mode & kCallerVariantMask;
    s.saveKind = (mode & kSaveModeMapSave) != 0 ? kMapSaveKind : kStageSaveKind;
}

SlotEntry& Chosen(SaveLoadSession& s) {
    const int index = s.chosen >= 0 && s.chosen < kSessionEntryCount ? s.chosen : 0;
    return s.entries[static_cast<std::size_t>(index)];
}

// The slot an entry holds.
int ChosenSlot(const SaveLoadSession& s) { return s.chosen - 1; }

// Opens the question a choice needs; false when the mode asks none.
bool ConfirmSlotChoice(SaveLoadSession& s) {
    const char* key = nullptr;
    // The whole mode word is compared, not single bits. A load mode therefore asks nothing, and
    // neither does a save mode with any other combination of flags; the caller then goes straight
    // to the operation.
    if (s.mode == kSaveModeMapDialog || s.mode == kSaveModeStageSaveMenu) {
        key = Chosen(s).status == kSlotEmpty ? "PLAX_IM_STAGE_SAVE_NEWDATA" : "PLAX_IM_STAGE_SAVE_OVERWRITE";
    } else if (s.mode == kSaveModeDeleting) {
        key = "PLAX_IM_STAGE_DELETE";
    } else {
        return false;
    }
    s.questionKey = key;
    OpenSaveMessageBox(GetSysText(key, 0), kSaveBoxTwoChoices, 0);
    s.messageBoxOpen = 1;
    return true;
}

void StartReading(SaveLoadSession& s) {
    s.state = kSessionReading;
    StartSaveOperation(kSaveOpReadDescriptions);
}

void StepReading(SaveLoadSession& s) {
    // Any finished poll leads on to the list, failed reads included. The cursor is kept if it is
    // still in range, so after a delete the list comes back on the same row.
    if (PollSaveOperation() == 0) return;
    if (s.listCursor < 0 || s.listCursor >= s.listedCount) {
        s.listCursor = 0;
        ResetSlotListCursor();
    }
    s.listShown[0] = 1;
    // This is the flag the frame step tests before drawing the list. A new session thus draws no
    // list during its first reading, but keeps drawing it while reading again after a delete.
    s.listShown[1] = 1;
    s.messageBoxOpen = 0;
    s.state = kSessionList;
}

void StepMessageBox(SaveLoadSession& s) {
    DrawSaveMessageBox();
    const int32_t answer = PollSaveMessageBox();
    // The state is still the list while the box is up. The first choice moves on to the operation,
    // the second choice or a box already closed falls back to the list, and any other answer means
    // waiting another frame.
    if (answer == kBoxFirstChoice) {
        CloseSaveMessageBox();
        s.messageBoxOpen = 0;
        if (s.mode == kSaveModeDeleting) {
            s.state = kSessionDelete;
        } else {
            s.state = IsSave(s) ? kSessionSave : kSessionLoad;
        }
    } else if (answer == kBoxSecondChoice || answer == 0) {
        CloseSaveMessageBox();
        s.messageBoxOpen = 0;
        // Declining a delete has to bring back the caller's mode, or the next choice in the list
        // would be handled as a delete.
        if (s.mode == kSaveModeDeleting) SetMode(s, s.savedMode);
    }
}

void StepList(SaveLoadSession& s) {
    if (s.messageBoxOpen != 0) {
        StepMessageBox(s);
        return;
    }
    if (s.screen == nullptr) return;
    const int choice = s.screen(kSlotScreenInput);
    s.listCursor = GetSlotListCursor(kSlotScreenInput);
    if (choice == kSlotChoiceCancel) {
        s.resultWords[0] = kResultCancelled;
        s.resultWords[1] = kResultCancelledWord;
        s.state = kSessionCancel;
    } else if (choice == kSlotChoiceDelete) {
        // The return value is taken up by the delete code here, so the row comes from the cursor
        // instead.
        const int index = s.firstListed + s.listCursor;
        if (index < 0 || index >= kSessionEntryCount) return;
        if (s.entries[static_cast<std::size_t>(index)].status == kSlotEmpty) return;
        s.chosen = index;
        // Must be stored before the mode is replaced, since this is the only record of whether the
        // list was opened to save or to load.
        s.savedMode = s.mode;
        SetMode(s, kSaveModeDeleting);
        ConfirmSlotChoice(s);
    } else if (choice >= 0) {
        // Rows count from 0 and the first listed entry is 2, so row 0 is entry 2, which holds slot
        // 1.
        const int index = s.firstListed + choice;
        if (index < 0 || index >= kSessionEntryCount) return;
        // Loading accepts valid entries only. Saving may also go to an empty or broken one.
        if (!IsSave(s) && s.entries[static_cast<std::size_t>(index)].status != kSlotValid) return;
        s.chosen = index;
        if (!ConfirmSlotChoice(s)) s.state = IsSave(s) ? kSessionSave : kSessionLoad;
    }
}

// The description the save just started writes: built by the same routine from the same state in the same frame.
void KeepSavedDescription(SaveLoadSession& s) {
    std::array<uint8_t, kDescImageSize> image{};
    BuildDescImage(image, s.saveKind);
    std::memcpy(s.savedDescription.data(), image.data() + kDescRecordOffset, kSlotDescriptionSize);
}

void OpenNotice(SaveLoadSession& s, const char* key) {
    OpenSaveNotice(key);
    s.noticeShown = true;
    s.noticeKey = key;
}

void StepSaveWait(SaveLoadSession& s) {
    if (s.noticeShown) {
        if (StepSaveNotice()) return;
        s.noticeShown = false;
        // The result is set once the notice is closed, so the flow stays busy for as long as the
        // player reads it.
        s.resultWords[0] = kResultDone;
        s.resultWords[1] = kResultDoneWord;
        s.state = kSessionEnded;
        return;
    }
    const int poll = PollSaveOperation();
    if (poll == 0) return;
    // A failed save ends with both result words still 0, which the result code turns into "not
    // completed".
    if (poll != 1) {
        s.state = kSessionEnded;
        return;
    }
    // The list stays drawn under the notice: its row of the slot shows the save now in it.
    NoteSlotDescription(ChosenSlot(s), s.savedDescription.data(), plat::os::CurrentFileTime());
    OpenNotice(s, "PLAX_IM_STAGE_SAVE_COMPLETE");
}

// A load that failed tells the player why (a damaged save, another version, ...) and ends not completed once the
// notice is closed.
void StepLoadWait(SaveLoadSession& s) {
    if (s.noticeShown) {
        if (StepSaveNotice()) return;
        s.noticeShown = false;
        s.state = kSessionEnded;
        return;
    }
    const int poll = PollSaveOperation();
    if (poll == 0) return;
    // The reverse of saving: success ends at once without a notice, while failure shows one and
    // leaves the result words at 0.
    if (poll == 1) {
        s.resultWords[0] = kResultDone;
        s.resultWords[1] = kResultDoneWord;
        s.state = kSessionEnded;
        return;
    }
    OpenNotice(s, SaveFailureTextKey(GetSaveOperationStatus()));
}

void StepState(SaveLoadSession& s) {
    switch (s.state) {
    case kSessionReading: StepReading(s); break;
    case kSessionList: StepList(s); break;
    case kSessionDelete: {
        SlotEntry& entry = Chosen(s);
        // The entry is cleared before the operation runs, so the list already shows the row as
        // empty during the wait.
        entry.time = plat::os::FileTime{0};
        entry.description.fill(0);
        entry.status = kSlotEmpty;
        SetCurrentSlot(ChosenSlot(s));
        StartSaveOperation(kSaveOpDeleteSlot);
        s.state = kSessionDeleteWait;
        break;
    }
    case kSessionDeleteWait:
        // Done or failed (the slot then kept its files), the list is read again and shows what is there.
        if (PollSaveOperation() != 0) {
            // The mode must leave the delete word before the list returns, so that the player can
            // go on saving or loading.
            SetMode(s, s.savedMode);
            StartReading(s);
        }
        break;
    case kSessionCancel: s.state = kSessionCancelEnd; break;
    case kSessionCancelEnd: s.state = kSessionEnded; break;
    case kSessionSave:
        // The operation is started with its kind alone, so the slot has to be made current first.
        SetCurrentSlot(ChosenSlot(s));
        StartSaveOperation(s.saveKind == kMapSaveKind ? kSaveOpMapSave : kSaveOpStageSave);
        KeepSavedDescription(s);
        s.state = kSessionSaveWait;
        break;
    case kSessionLoad:
        SetCurrentSlot(ChosenSlot(s));
        // The first description byte decides the kind of load, not the mode. A map save picked in
        // a flow opened with 0x1220 is still loaded as a map save.
        StartSaveOperation(Chosen(s).description[0] == kMapSaveKind ? kSaveOpLoadMapSave : kSaveOpLoadStageSave);
        s.state = kSessionLoadWait;
        break;
    case kSessionSaveWait: StepSaveWait(s); break;
    case kSessionLoadWait: StepLoadWait(s); break;
    // Also reached when the flow has already ended, so another step leaves it ended.
    default: s.state = kSessionEnded; break;
    }
}

uint32_t ResultCode(const SaveLoadSession& s) {
    if (s.resultWords[0] == kResultCancelled) return kSaveFlowCancelled;
    const uint32_t operation = IsSave(s) ? kSaveModeSave : kSaveModeLoad;
    // A finished save gives 0x10 | 0x210000 = 0x210010, a failed load 0x20 | 0x820000 = 0x820020.
    // These match the result constants in the header.
    return operation | ((s.resultWords[1] & kResultDoneWord) != 0 ? kCompletedBase : kNotCompletedBase);
}

}  // namespace

SaveLoadSession::SaveLoadSession() {
    for (SlotEntry& entry : entries) entry.status = kSlotEmpty;
}

void StartSaveLoadSession(uint32_t mode) {
    if (g_session == nullptr) g_session = std::make_unique<SaveLoadSession>();
    SaveLoadSession& s = *g_session;
    SetMode(s, mode);
    s.savedMode = mode;
    s.resultWords[0] = 0;
    s.resultWords[1] = 0;
    s.messageBoxOpen = 0;
    s.noticeShown = false;
    s.screen = &SlotListScreen;
    s.firstListed = kFirstListedEntry;
    s.listedCount = kListedSlotCount;
    for (int i = 0; i < kListedSlotCount; ++i) {
        // Entries 2 to 10, slots 1 to 9. Slot 0 has an entry but is not listed. The pointers lead
        // into the session, so they are good only until it is freed.
        s.listed[static_cast<std::size_t>(i)] = &s.entries[static_cast<std::size_t>(kFirstListedEntry + i)];
    }
    SetSlotListEntries(s.listed.data(), s.listedCount);
    s.listCursor = 0;
    ResetSlotListCursor();
    StartReading(s);
}

bool StepSaveLoadSession() {
    if (g_session == nullptr) return false;
    SaveLoadSession& s = *g_session;
    // The order sets the layers: fill, then list, then the message box drawn by the state step on
    // top.
    if ((s.callerVariant & kSaveModeNoFill) == 0) DrawPendingScreenFill(kScreenFillColour);
    if (s.listShown[1] != 0 && s.screen != nullptr) s.screen(kSlotScreenDraw);
    StepState(s);
    return s.state != kSessionEnded;
}

uint32_t FinishSaveLoadSession() {
    if (g_session == nullptr) return 0;
    if (StepSaveLoadSession()) return kSaveFlowBusy;
    // Read before the release, which destroys the session the code is built from.
    const uint32_t code = ResultCode(*g_session);
    ReleaseSaveLoadSession();
    return code;
}

void ReleaseSaveLoadSession() {
    g_session.reset();
    ResetSlotListState(0);
}

void ForgetSaveLoadSession() {
    // No heap reset frees the flow behind the reference here, so dropping it frees it.
    ReleaseSaveLoadSession();
}

SaveLoadSession* GetSaveLoadSession() { return g_session.get(); }

void NoteDamagedSlot(int32_t slot) {
    // With slots limited to 0 to 9, slot + 1 stays within the 11 entries.
    if (g_session == nullptr || slot < 0 || slot >= kAutosaveSlot) return;
    SlotEntry& entry = g_session->entries[static_cast<std::size_t>(slot + 1)];
    entry.description.fill(0);
    entry.time = plat::os::FileTime{0};
    entry.status = kSlotBroken;
}

void NoteSlotDescription(int32_t slot, const uint8_t* description, plat::os::FileTime time) {
    if (g_session == nullptr || description == nullptr || slot < 0 || slot >= kAutosaveSlot) return;
    SlotEntry& entry = g_session->entries[static_cast<std::size_t>(slot + 1)];
    std::memcpy(entry.description.data(), description, kSlotDescriptionSize);
    // The stage name and the nickname are shown and used as a scenario key: each ends inside its field.
    entry.description[offsetof(SaveDescription, stageName) + sizeof(SaveDescription::stageName) - 1] = 0;
    entry.description[offsetof(SaveDescription, nickname) + sizeof(SaveDescription::nickname) - 1] = 0;
    entry.time = time;
    // Low byte first: 0x34, 0x12 reads as 0x1234. Both sums use the caller's bytes rather than the
    // entry's copy, where the terminators just written could change the result.
    const uint16_t stored = static_cast<uint16_t>(description[offsetof(SaveDescription, checksum)] |
                                                  (description[offsetof(SaveDescription, checksum) + 1] << 8));
    const uint16_t computed =
        Sum16Checksum(std::span<const uint8_t>(description, offsetof(SaveDescription, checksum)));
    entry.status = stored == computed ? kSlotValid : kSlotBroken;
}
