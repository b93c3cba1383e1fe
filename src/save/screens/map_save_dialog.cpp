/*
 * Runs the map's save dialog as a state machine that the window's Update advances by one step per
 * call. Open resets the shared g_dialog, the selector step then leads either into a save session
 * or straight to the end, and Close turns a recorded quit request into a change of the main
 * sequence. The request therefore has to survive in g_dialog until Close has run.
 */
#include "save/screens/map_save_dialog.h"

#include "base/main_sequence_state.h"
#include "save/screens/save_load_session.h"
#include "save/screens/save_message_box.h"
#include "save/screens/slot_screens.h"
#include "ui/task_factory.h"

#include <string>

namespace {

constexpr int kSelectorSave = 0;
constexpr int kSelectorQuit = 1;
constexpr int kSelectorCancel = 2;
constexpr uint16_t kOwnerStateFlags = 3;

MapSaveDialog g_dialog;
// Kept apart from g_dialog, so resetting the dialog leaves these flags as they are.
uint32_t g_mapExitFlags = 0;

// Joins the box's lines up to the first empty one, so "A", "B", "" reopens as "A" and "B" with one
// line break between them.
void ReopenPendingBox() {
    const SaveMessageBox& box = GetSaveMessageBox();
    if (box.open == 0) return;
    std::string text;
    for (const auto& line : box.lines) {
        if (line[0] == '\0') break;
        if (!text.empty()) text += '\n';
        text += line.data();
    }
    OpenSaveMessageBox(text.c_str(), box.kind, box.flags, box.draw);
}

}  // namespace

const MapSaveDialog& GetMapSaveDialog() { return g_dialog; }

void ResetMapSaveDialog() { g_dialog = MapSaveDialog{}; }

bool RunMapSaveDialog() {
    MapSaveDialog& d = g_dialog;
    switch (d.state) {
    case kMapSaveOpening:
        ReopenPendingBox();
        d.state = kMapSaveSettle;
        return true;
    case kMapSaveSettle:
        d.state = kMapSaveSelector;
        return true;
    case kMapSaveSelector: {
        const int choice = TargetSelectScreen(kSlotScreenInput | kSlotScreenDraw);
        // With no choice made the state stays, and the selector is run again on the next call.
        if (choice == kSlotChoiceNone) return true;
        if (choice == kSelectorSave) {
            // busy covers the gap until the next call, which starts the session and clears it.
            d.busy = 1;
            d.state = kMapSaveStartFlow;
            return true;
        }
        if (choice == kSelectorQuit) {
            CloseSaveMessageBox();
            d.quitRequested = 1;
        }
        d.state = kMapSaveEnded;  // cancel (-2 or the third choice) or quit
        return false;
    }
    case kMapSaveStartFlow:
        StartSaveLoadSession(kSaveModeMapDialog);
        d.busy = 0;
        d.state = kMapSaveFlow;
        return true;
    case kMapSaveFlow:
        // Any result other than busy moves on; success is judged in the next step.
        if (FinishSaveLoadSession() == kSaveFlowBusy) return true;
        d.busy = 0;
        d.state = kMapSaveResult;
        return true;
    case kMapSaveResult:
        // Only a poll of 1 sets saveResult; otherwise it keeps its earlier value, and the dialog
        // ends either way.
        if (PollSaveOperation() == 1) d.saveResult = 1;
        CloseSaveMessageBox();
        d.state = kMapSaveEnded;
        return false;
    // An ended dialog keeps returning false until it is reset.
    default:
        return false;
    }
}

bool QuitAfterMapSaveDialog() {
    if (g_dialog.quitRequested == 0) return false;
    g_mapExitFlags |= kMapExitQuit;
    SetMainSequence(kSeqInterruptionStart);
    return true;
}

uint32_t GetMapExitFlags() { return g_mapExitFlags; }
void SetMapExitFlags(uint32_t flags) { g_mapExitFlags = flags; }

int TQ_UIT_QuickSave::Open(void*, const KZT_TagCoordSet* link) {
    // The window is listed by its manager before it opens: it keeps the kind and owner given there (the base
    // Open, for unlisted tasks, would forget them and the map could no longer find or close it by its kind).
    TakeOpenLink(link);
    ResetMapSaveDialog();
    return link != nullptr ? link->extra : 0;
}

int TQ_UIT_QuickSave::Update(int) {
    if (RunMapSaveDialog()) return kTaskKeepRunning;
    if (parent == nullptr) {
        // Nobody waits for the dialog: it runs again.
        const uint8_t quit = g_dialog.quitRequested;
        ResetMapSaveDialog();
        g_dialog.quitRequested = quit;
        return kTaskKeepRunning;
    }
    NotifyParent(this, kOwnerStateFlags);
    return kTaskCloseToFocus;
}

// A quit takes effect here, when the window closes, not when it is chosen.
void TQ_UIT_QuickSave::Close(int) { QuitAfterMapSaveDialog(); }

void RegisterSaveTaskClasses() { RegisterUITaskClass<TQ_UIT_QuickSave>(kQuickSaveTask); }
