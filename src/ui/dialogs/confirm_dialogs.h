// Dialog windows that other windows open through the task factory when they need a decision or a notice in front
// of them: the yes/no confirm dialog (kind 40), the timed report (kind 41) and the one-line select dialog (kind
// 56). Each is a task of its opener's manager with the opener as parent, and reports back through the callbacks
// the opener installs and through NotifyParent.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/ui_task.h"

#include <cstdint>

// A dialog callback: the task result (1 finishes the dialog).
using DialogCallback = int (*)(KZT_UITask* dialog);

// Opened with a pointer to a DialogTextBlock: its lines, line count, first cursor (choice) and flag bytes.
class KZT_UIT_ConfirmDialog : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}

    DialogTextBlock text;  // choice = the cursor: 0 yes, 1 no
    uint8_t fade = 0;      // backdrop alpha, +32 a drawn frame up to 128
    DialogCallback yes = nullptr;
    DialogCallback no = nullptr;
    DialogCallback cancel = nullptr;
};

// Opened with a pointer to a DialogTextBlock whose choice is the display time in frames (negative: 180; 0: until
// a button). It closes after the time or a button, once the gate (when set) reads non-zero.
class KZT_UIT_ReportDialog : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}

    DialogTextBlock text;  // choice = the remaining display frames
    const char* layoutKey = "KZFK_DL_Hanyo_Report";
    uint8_t closable = 0;
    uint8_t fade = 0;
    const int32_t* gate = nullptr;
    DialogCallback closeCallback = nullptr;
};

// The static description of a one-line select dialog, given by its opener.
struct OneLineSelectDefinition {
    const char* descriptionKeys[4] = {};  // system-text keys, null = none
    const char* itemKey = nullptr;
    int32_t itemCount = 0;
    DialogCallback itemCallbacks[8] = {};
    const char* layoutKey = nullptr;
    SkinCallbacks panes = nullptr;  // null: the default pane table
    int32_t cursorTextStyle = 0;
};

class KZT_UIT_SelectDialog_1LineItem : public KZT_UITask_Wnd {
public:
    // `parameters` points at a OneLineSelectDefinition (or is null).
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int) override {}

    char descriptions[4][512] = {};
    char itemText[1024] = {};
    const OneLineSelectDefinition* definition = nullptr;
    DialogCallback itemCallbacks[8] = {};
    char layoutKey[256] = {};
    SkinCallbacks panes = nullptr;
    int32_t descriptionCount = 0;
    int32_t itemCount = 0;
    int32_t cursor = 0;
    int32_t cursorTextStyle = 0;
    int32_t* resultPointer = nullptr;
};

// Opens a report of one line in the window's manager, linked like the window, with the window as parent, and
// suspends the window's input. Null when the window or its manager is null or the report cannot be opened.
KZT_UIT_ReportDialog* OpenReportDialogText(KZT_UITask* window, const char* text, DialogCallback closeCallback,
                                           uint8_t flagByte, int32_t displayFrames);
// The same with up to nine lines (more are ignored); useCaution shows the caution layout.
KZT_UIT_ReportDialog* OpenReportDialog(KZT_UITask* window, const char* const* lines, int count,
                                       DialogCallback closeCallback, bool useCaution, uint8_t flagByte,
                                       int32_t displayFrames);
// A close callback for reports: wakes the parent and asks it to close; returns 1.
int CloseParentOnReport(KZT_UITask* report);
void SetSelectDialogResultPointer(KZT_UIT_SelectDialog_1LineItem* dialog, int32_t* pointer);

inline constexpr int kConfirmDialogTask = 40;
inline constexpr int kReportDialogTask = 41;
inline constexpr int kSelectDialog1LineTask = 56;
// State flag of a close request.
inline constexpr uint16_t kTaskCloseRequest = 0x80;
