/*
 * Runs the windows that ask or tell the player something in front of another window. In each, Open
 * takes over the opener's data and starts the slide; Update then reads input, runs the installed
 * callback and draws. An Update result of 1 ends the dialog. Open clears the confirm and report
 * callbacks, so openers install them once the task exists. Without a callback the dialog notifies
 * or wakes its parent itself.
 */
#include "ui/dialogs/confirm_dialogs.h"

#include "base/design_screen.h"
#include "draw2d/renderer2d.h"
#include "base/pulse_timers.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <cstring>

namespace {

using namespace dialoginput;

constexpr int kReportDefaultFrames = 180;
constexpr int kSelectCursorPulse = 6;

// Lines, count, value and flag bytes of the opener's block (the work text is not carried).
void CopyTextBlock(DialogTextBlock& to, const void* parameters) {
    const auto* from = static_cast<const DialogTextBlock*>(parameters);
    // Without parameters the block keeps what it held before.
    if (from == nullptr) return;
    std::memcpy(to.lines, from->lines, sizeof to.lines);
    to.lineCount = from->lineCount;
    to.choice = from->choice;
    std::memcpy(to.flags, from->flags, sizeof to.flags);
}

void NotifyParentIfAny(KZT_UITask* task) {
    if (task->parent != nullptr) KZT_UITask::NotifyParent(task, kTaskCloseToFocus);
}

// The window's slide applied to a fresh DrawParam with full alpha and brightness.
DrawParam SlidParam(KZT_UITask_Wnd& window, void* user) {
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(window, param.x, param.y, 0, 0);
    param.alpha = 256;
    param.brightness = 256;
    param.userData = user;
    return param;
}

// The yes / no bands of the question layout's pointer area (skin space from the corner): 0 yes, 1 no, -1 none.
int AnswerUnderPointer(const Pointer& pointer) {
    // The limits are exclusive and leave a gap: x 0.90 is yes, 1.10 is no, and 1.00 between them
    // is neither.
    const auto [x, y] = DesignToSkin(pointer.x, pointer.y);
    if (!(y > 1.24f && y < 1.34f)) return -1;
    if (x > 0.82f && x < 0.98f) return 0;
    if (x > 1.02f && x < 1.18f) return 1;
    return -1;
}

}  // namespace

// ---- confirm dialog --------------------------------------------------------------------------------------------

int KZT_UIT_ConfirmDialog::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    CopyTextBlock(text, parameters);
    yes = no = cancel = nullptr;
    fade = 0;
    StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    return 0;
}

int KZT_UIT_ConfirmDialog::Update(int) {
    // Tested before the suspend check, so that a suspended dialog still obeys a close request.
    if ((stateFlags & kTaskCloseRequest) != 0) {
        NotifyParentIfAny(this);
        return 1;
    }
    if (IsSuspended()) return 0;
    int result = 0;
    bool done = false;
    const auto answer = [&](int32_t cursor) {
        // Only cursor 1 means no; any other value counts as yes. Without a callback the answer
        // itself closes the dialog; with one, the dialog stays until the callback returns 1.
        const DialogCallback callback = cursor == 1 ? no : yes;
        if (callback != nullptr) {
            result = callback(this);
        } else {
            done = true;
        }
    };
    const bool ok = Triggered(kOk), cancelled = Triggered(kCancel);
    const bool left = Triggered(kLeft), right = Triggered(kRight);
    // One action a frame, in the order cancel, ok, left or right, pointer. Cancel pressed together
    // with ok therefore gives no answer.
    if (cancelled) {
        if (cancel != nullptr) {
            result = cancel(this);
        } else {
            done = true;
        }
        PlayCue(kCueCancel);
    } else if (ok) {
        answer(text.choice);
        PlayCue(kCueDecide);
    } else if (left || right) {
        // With two answers, left and right both switch to the other one.
        text.choice = text.choice == 0 ? 1 : 0;
        PlayCue(kCueCursor);
    } else {
        const Pointer pointer = ReadPointer();
        if (const int under = AnswerUnderPointer(pointer); under >= 0) {
            // Set before the click is handled, so that the cursor drawn this frame agrees with the
            // answer given.
            text.choice = under;
            if (pointer.click) {
                PlayCue(kCueDecide);
                answer(under);
            }
        }
    }
    if (done || result == 1) {
        result = 1;
        NotifyParentIfAny(this);
    }
    if ((stateFlags & kTaskDrawOff) == 0) {
        if (KZT_Skin* skin = GetSystemSkin()) {
            DrawParam param = SlidParam(*this, &text);
            // Four drawn frames take it through 32, 64, 96 and 128; updates with drawing off do
            // not count. The rectangle is drawn first so that it lies behind the layout.
            if (fade < 128) fade = static_cast<uint8_t>(fade + 32);
            DrawColorRect(-1.0f, -1.0f, 1.0f, 1.0f, 0, 0, 0, fade, 1, 0.0f);
            skin->DrawPartByName("KZFK_DL_Hanyo_Question", &param, kQuestionPaneTable);
        }
    }
    return result;
}

// ---- report dialog ---------------------------------------------------------------------------------------------

int KZT_UIT_ReportDialog::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    CopyTextBlock(text, parameters);
    // 0 is left alone: the countdown in Update skips it, so only a button makes such a report
    // closable.
    if (text.choice < 0) text.choice = kReportDefaultFrames;
    closeCallback = nullptr;
    gate = nullptr;
    fade = 0;
    closable = 0;
    StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    return 0;
}

int KZT_UIT_ReportDialog::Update(int) {
    if (IsSuspended()) return 0;
    // closable latches, so a press or the end of the time is remembered while the gate holds the
    // report open. A choice of 3 counts 2, 1, 0 and sets it in the third update, which can also
    // close the report.
    if (closable == 0) {
        if (Triggered(kAnyInput)) {
            closable = 1;
        } else if (text.choice != 0 && --text.choice == 0) {
            closable = 1;
        }
    }
    int result = 0;
    if (closable != 0 && (gate == nullptr || *gate != 0)) {
        // A callback replaces the default closing, including the notice to the parent. Until it
        // returns 1, closable stays set and the next update calls it again.
        if (closeCallback != nullptr) result = closeCallback(this);
        // Closed by a button before the time ran out.
        if (text.choice != 0) PlayCue(kCueDecide);
        if (closeCallback == nullptr) {
            result = 1;
            NotifyParentIfAny(this);
        }
    }
    if ((stateFlags & kTaskDrawOff) == 0) {
        if (KZT_Skin* skin = GetSystemSkin()) {
            DrawParam param = SlidParam(*this, &text);
            skin->DrawPartByName(layoutKey, &param, kReportPaneTable);
        }
    }
    return result;
}

KZT_UIT_ReportDialog* OpenReportDialog(KZT_UITask* window, const char* const* lines, int count,
                                       DialogCallback closeCallback, bool useCaution, uint8_t flagByte,
                                       int32_t displayFrames) {
    if (window == nullptr || window->owner == nullptr) return nullptr;
    DialogTextBlock block;
    block.lineCount = std::clamp(count, 0, kDialogLineCount);
    for (int i = 0; i < block.lineCount; ++i) {
        const char* line = lines != nullptr ? lines[i] : nullptr;
        // A null line is skipped but still counts, so the line group for the full count is the one
        // that draws.
        if (line == nullptr) continue;
        // One byte is kept for the terminator; a longer line is cut at kDialogLineBytes - 1 bytes.
        const std::size_t length = strnlen(line, kDialogLineBytes - 1);
        std::memcpy(block.lines[i], line, length);
        block.lines[i][length] = '\0';
    }
    block.choice = displayFrames;
    block.flags[0] = flagByte;
    // The block lives only during this call, and Open copies what the report keeps. The fields set
    // below are those that Open clears or that the block does not carry.
    auto* report = static_cast<KZT_UIT_ReportDialog*>(
        OpenUITask(*window->owner, kReportDialogTask, &block, &window->link));
    if (report == nullptr) return nullptr;
    if (useCaution) report->layoutKey = "KZFK_DL_Hanyo_Caution";
    report->parent = window;
    report->closeCallback = closeCallback;
    window->AddStateFlags(kTaskInputOff);
    return report;
}

KZT_UIT_ReportDialog* OpenReportDialogText(KZT_UITask* window, const char* text, DialogCallback closeCallback,
                                           uint8_t flagByte, int32_t displayFrames) {
    // The address of the parameter serves as an array of one line; that is enough because the text
    // is copied before the call returns.
    return OpenReportDialog(window, &text, 1, closeCallback, false, flagByte, displayFrames);
}

int CloseParentOnReport(KZT_UITask* report) {
    if (report->parent != nullptr) {
        // The parent has to run again to act on the request in its own Update, as the confirm and
        // select dialogs do by notifying their parent and returning 1.
        report->parent->RemoveStateFlags(kTaskSuspended);
        report->parent->AddStateFlags(kTaskCloseRequest);
    }
    return 1;
}

// ---- one-line select dialog ------------------------------------------------------------------------------------

namespace {

// Leaves an empty string for a null key or a missing text and otherwise cuts to size - 1 bytes;
// size must be at least 1.
void CopySysText(char* to, std::size_t size, const char* key) {
    const char* text = key != nullptr ? GetSysTextLine(key, 0) : nullptr;
    to[0] = '\0';
    if (text == nullptr) return;
    const std::size_t length = strnlen(text, size - 1);
    std::memcpy(to, text, length);
    to[length] = '\0';
}

}  // namespace

int KZT_UIT_SelectDialog_1LineItem::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    panes = kOneLineSelectPaneTable;
    definition = static_cast<const OneLineSelectDefinition*>(parameters);
    cursor = 0;
    // A null definition leaves the texts, items and layout key as they were.
    if (definition != nullptr) {
        descriptionCount = 0;
        for (int i = 0; i < 4; ++i) {
            CopySysText(descriptions[i], sizeof descriptions[i], definition->descriptionKeys[i]);
            if (definition->descriptionKeys[i] != nullptr) ++descriptionCount;
        }
        CopySysText(itemText, sizeof itemText, definition->itemKey);
        itemCount = definition->itemCount;
        std::copy(std::begin(definition->itemCallbacks), std::end(definition->itemCallbacks), itemCallbacks);
        layoutKey[0] = '\0';
        if (definition->layoutKey != nullptr) {
            const std::size_t length = strnlen(definition->layoutKey, sizeof layoutKey - 1);
            std::memcpy(layoutKey, definition->layoutKey, length);
            layoutKey[length] = '\0';
        }
        // Kept as a pointer, unlike the layout key, so the table must outlive the dialog.
        if (definition->panes != nullptr) panes = definition->panes;
        cursorTextStyle = definition->cursorTextStyle;
    }
    StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    return 0;
}

int KZT_UIT_SelectDialog_1LineItem::Update(int) {
    if ((stateFlags & kTaskCloseRequest) != 0) {
        NotifyParentIfAny(this);
        return 1;
    }
    if (IsSuspended()) return 0;
    int result = 0;
    const auto decide = [&]() {
        // Written before the callback runs, so the callback can already read the chosen row there.
        // Cancel leaves the target untouched.
        if (resultPointer != nullptr) *resultPointer = cursor;
        // A row without a callback, or past the eight slots, wakes the parent and closes. With a
        // callback, waking the parent is left to the callback.
        const DialogCallback callback = cursor >= 0 && cursor < 8 ? itemCallbacks[cursor] : nullptr;
        if (callback != nullptr) {
            result = callback(this);
        } else {
            if (parent != nullptr) parent->RemoveStateFlags(kTaskSuspended);
            result = 1;
        }
        PlayCue(kCueDecide);
    };
    const auto moveTo = [&](int32_t row) {
        cursor = row;
        PlayCue(kCueCursor);
        RestartPulseTimer(kSelectCursorPulse, true);
    };
    // Input off skips only this block; the window goes on drawing, for instance behind a report
    // opened from it.
    if ((stateFlags & kTaskInputOff) == 0) {
        if (Triggered(kCancel)) {
            if (parent != nullptr) parent->RemoveStateFlags(kTaskSuspended);
            PlayCue(kCueCancel);
            result = 1;
        } else if (Triggered(kOk)) {
            decide();
        } else if (Repeated(kUp) && itemCount > 0) {
            // The cursor wraps at both ends: with 3 items, up from row 0 gives row 2 and down from
            // row 2 gives row 0. The count test keeps an empty list from reaching row -1.
            moveTo(cursor > 0 ? cursor - 1 : itemCount - 1);
        } else if (Repeated(kDown) && itemCount > 0) {
            moveTo(cursor + 1 < itemCount ? cursor + 1 : 0);
        } else {
            const Pointer pointer = ReadPointer();
            const float x = DesignToSkin(pointer.x, pointer.y).x;
            const float y = DesignToSkinCentred(pointer.x, pointer.y).y;
            int32_t row = -1;
            for (int32_t i = 0; i < itemCount; ++i) {
                // Rows are 0.14 high from 0.1 on: y 0.30 lies between 0.24 and 0.38 and gives row
                // 1. A point exactly on a border belongs to no row.
                if (y > 0.1f + 0.14f * static_cast<float>(i) && y < 0.1f + 0.14f * static_cast<float>(i + 1)) {
                    row = i;
                    break;
                }
            }
            const bool inBand = x > 0.23f && x < 1.77f;
            if (pointer.click && inBand) {
                if (row >= 0) {
                    cursor = row;
                    decide();
                }
            } else if (pointer.moved && inBand && row >= 0 && row != cursor) {
                // Needs real movement, so a mouse at rest does not take the cursor back after a
                // key moved it.
                moveTo(row);
            }
        }
    }
    if ((stateFlags & kTaskDrawOff) == 0) {
        if (KZT_Skin* skin = GetSystemSkin()) {
            DrawParam param = SlidParam(*this, this);
            skin->DrawPartByName(layoutKey, &param, panes);
        }
    }
    return result;
}

void SetSelectDialogResultPointer(KZT_UIT_SelectDialog_1LineItem* dialog, int32_t* pointer) {
    // The target is written at a later decision, so it must stay valid as long as the dialog is
    // open.
    if (dialog != nullptr && pointer != nullptr) dialog->resultPointer = pointer;
}
