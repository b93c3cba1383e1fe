/*
 * Wraps general dialog 0 as a small text box with one shared record. Opening splits the text into
 * lines and passes them to the dialog; the owner then draws and polls each frame and must close
 * the box once an answer arrives, because polling alone does not close it. The step function does
 * all of this for callers that do not need the answer.
 */
#include "save/screens/save_message_box.h"

#include "ui/dialogs/disp_dialog.h"
#include "ui/dialogs/general_dialog.h"

#include <cstring>

namespace {

constexpr const char* kFullWidthBlank = "\xE3\x80\x80";
constexpr int kDialogDefaultChoice = 0;
constexpr int kDialogLineCount = -1;
constexpr int kDialogConfirmCue = 18;
constexpr int kDialogCancelCue = 7;
constexpr int kDialogSecondChoice = 1;

SaveMessageBox g_box;

// Splits the text at line feeds into the box's lines; each keeps at most 128 bytes, lines after the fourth are
// dropped.
void SplitBoxText(const char* text) {
    // Clears all four lines first, so a shorter text shows nothing left from the last one.
    for (auto& line : g_box.lines) line[0] = '\0';
    if (text == nullptr) return;
    const char* p = text;
    for (int n = 0; n < kSaveBoxLineCount; ++n) {
        const char* end = std::strchr(p, '\n');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - p) : std::strlen(p);
        // A 200-byte line keeps 128 bytes with the terminator at index 128. The rest is dropped,
        // not moved to the next line, as the search goes on after the line feed.
        const std::size_t kept = length < kSaveBoxLineSize - 1 ? length : kSaveBoxLineSize - 1;
        std::memcpy(g_box.lines[static_cast<std::size_t>(n)].data(), p, kept);
        g_box.lines[static_cast<std::size_t>(n)][kept] = '\0';
        if (end == nullptr) break;
        p = end + 1;
    }
}

}  // namespace

const SaveMessageBox& GetSaveMessageBox() { return g_box; }

void OpenSaveMessageBox(const char* text, int32_t choiceKind, int32_t flags, SaveMessageBoxDraw draw) {
    g_box.kind = choiceKind;
    g_box.flags = flags;
    g_box.draw = nullptr;
    if ((flags & kSaveBoxCallbackDraw) != 0) {
        // The blanks are not empty strings, so they pass the test below and the dialog still gets
        // four lines.
        for (auto& line : g_box.lines) std::memcpy(line.data(), kFullWidthBlank, std::strlen(kFullWidthBlank) + 1);
        g_box.draw = draw;
    } else {
        SplitBoxText(text);
    }
    const char* lines[kSaveBoxLineCount];
    for (int n = 0; n < kSaveBoxLineCount; ++n) {
        const char* line = g_box.lines[static_cast<std::size_t>(n)].data();
        lines[n] = line[0] != '\0' ? line : nullptr;
    }
    OpenGeneralDialog(choiceKind, lines[0], lines[1], lines[2], lines[3], kDialogDefaultChoice,
                      (flags & kSaveBoxRunNow) != 0 ? 1 : 0, kDialogLineCount, kDialogConfirmCue, kDialogCancelCue, 0,
                      0, 0);
    g_box.open = 1;
}

int32_t PollSaveMessageBox() {
    if (g_box.open == 0) return kSaveBoxClosed;
    const int choice = PollGeneralDialog();
    if (choice == -1) return kSaveMessageBoxOpen;
    // Only kinds 2 and 3 have a second choice; for other kinds each way of closing counts as the
    // first.
    if (choice == kDialogSecondChoice && (g_box.kind == 2 || g_box.kind == 3)) return kSaveBoxSecondChoice;
    return kSaveBoxFirstChoice;
}

void DrawSaveMessageBox() {
    if (g_box.open == 0) return;
    DrawGeneralDialog();
    if ((g_box.flags & kSaveBoxCallbackDraw) != 0 && g_box.draw != nullptr) g_box.draw();
}

void CloseSaveMessageBox() {
    // Without this check, closing an unopened box would close dialog window 0 under whoever is
    // using it.
    if (g_box.open == 0) return;
    g_box.kind = kSaveBoxOneChoice;
    g_box.flags = 0;
    g_box.open = 0;
    GetGeneralDialogWindow(0)->Close(0);
}

int32_t StepSaveMessageBox() {
    DrawSaveMessageBox();
    if (PollSaveMessageBox() == kSaveMessageBoxOpen) return 1;
    CloseSaveMessageBox();
    return 0;
}

void ResetSaveMessageBox() {
    // Must come before the wipe: that clears the open flag, and closing would then do nothing.
    CloseSaveMessageBox();
    g_box = SaveMessageBox{};
}
