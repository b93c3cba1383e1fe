/*
 * Packs caller texts into one shared text block, opens one of two shared dialog windows on it and
 * steps that window by direct calls to its Update. OpenGeneralDialog cuts and joins the texts,
 * chooses the dialog ID and hands the block over as the window's content. After that,
 * PollGeneralDialog and DrawGeneralDialog split a frame of window 0 into an input step and a
 * drawing step by masking the other half with state flags. Both windows point at the same block,
 * so opening one replaces the text, and possibly the choice, of the other.
 */
#include "ui/dialogs/general_dialog.h"

#include "base/design_screen.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin.h"
#include "ui/providers/map_window_services.h"
#include "ui/dialogs/dialog_text_block.h"
#include "ui/dialogs/disp_dialog.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

DialogTextBlock g_generalText;

std::array<KZT_UIT_DispDialog, 2>& Windows() {
    // Built on the first call and kept until the program ends, so pointers handed out stay valid
    // across resets.
    static std::array<KZT_UIT_DispDialog, 2> windows;
    return windows;
}

// Copies at most 255 bytes of a text (null: empty) into a line.
void CopyLine(char (&line)[kDialogLineBytes], const char* text) {
    line[0] = '\0';
    if (text == nullptr) return;
    const std::size_t length = strnlen(text, kDialogLineBytes - 1);
    std::memcpy(line, text, length);
    line[length] = '\0';
}

// Length of a line break at p: 1 for a newline character, 2 for a backslash and 'n', 0 otherwise.
int BreakAt(const char* p) {
    if (p[0] == '\n') return 1;
    if (p[0] == '\\' && p[1] == 'n') return 2;
    return 0;
}

// Bytes of the UTF-8 sequence a lead byte starts; 0 for a byte that cannot lead one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

// Lines of a text: 1 when it is not empty, plus one per line break; counting stops at an invalid lead byte.
int32_t CountLines(const char* text) {
    if (text[0] == '\0') return 0;
    int32_t count = 1;
    for (const char* p = text; *p != '\0';) {
        if (const int b = BreakAt(p); b != 0) {
            ++count;
            p += b;
            continue;
        }
        const int n = SequenceLength(static_cast<unsigned char>(*p));
        if (n == 0) break;
        // The terminator test inside the loop keeps a sequence cut short at the end of the text
        // from carrying p past it.
        for (int i = 0; i < n && *p != '\0'; ++i) ++p;
    }
    return count;
}

// Splits a text at its line breaks into the block's first nine lines.
void SplitLines(DialogTextBlock& block, const char* text) {
    for (auto& line : block.lines) line[0] = '\0';
    int n = 0;
    std::size_t length = 0;
    for (const char* p = text; *p != '\0' && n < kDialogLineCount;) {
        if (const int b = BreakAt(p); b != 0) {
            block.lines[n][length] = '\0';
            ++n;
            length = 0;
            p += b;
            continue;
        }
        // Bytes beyond 255 are dropped but the scan goes on to the next break, so an overlong line
        // does not spill into the following one.
        if (length < kDialogLineBytes - 1) block.lines[n][length++] = *p;
        ++p;
    }
    // After a ninth break n is 9 and that line already has its terminator; any other end leaves
    // the current line open.
    if (n < kDialogLineCount) block.lines[n][length] = '\0';
}

// Joins the nine lines into the work text, a newline before every later line that is not empty.
void JoinLines(DialogTextBlock& block) {
    std::size_t used = 0;
    const auto append = [&](const char* text, std::size_t length) {
        // One byte stays reserved for the terminator, so text that does not fit is cut.
        length = std::min(length, sizeof block.workText - 1 - used);
        std::memcpy(block.workText + used, text, length);
        used += length;
    };
    for (int i = 0; i < kDialogLineCount; ++i) {
        const std::size_t length = std::strlen(block.lines[i]);
        // The texts "A", "" and "B" join to A, break, B: an empty later line vanishes, while a
        // blank line inside one text survives because its breaks are copied as they are.
        if (i > 0 && length != 0) append("\n", 1);
        append(block.lines[i], length);
    }
    block.workText[used] = '\0';
}

int32_t FinishedChoice(int result) { return result != 0 ? g_generalText.choice : -1; }

}  // namespace

KZT_UIT_DispDialog* GetGeneralDialogWindow(int n) {
    if (n != 0 && n != 1) return nullptr;
    return &Windows()[static_cast<std::size_t>(n)];
}

DialogTextBlock& GetGeneralDialogText() { return g_generalText; }

int OpenGeneralDialog(int index, const void* text1, const void* text2, const void* text3, const void* text4,
                      int defaultChoice, int runNow, int, int confirmCue, int cancelCue, int window, uint8_t flag1,
                      uint8_t flag2) {
    KZT_UIT_DispDialog* dialog = GetGeneralDialogWindow(window);
    if (dialog == nullptr || index < 0 || index >= static_cast<int>(std::size(kGeneralDialogIds))) return -1;
    DialogTextBlock& block = g_generalText;
    block.flags[0] = flag1;
    block.flags[1] = flag2;
    int32_t id = kGeneralDialogIds[index];
    block.lineCount = 0;
    block.groupFillCount = 0;
    block.workText[0] = '\0';
    if (index == kDialogClearReport) {
        // Groups of three lines; each group after the first moves to the next clear-report row.
        const std::array<const void*, 3> groups = {text1, text2, text3};
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (g > 0 && groups[g] == nullptr) continue;
            const auto* strings = static_cast<const char* const*>(groups[g]);
            // Restarted with every group taken, so the final count describes the last one, while
            // lineCount holds the number of groups.
            block.groupFillCount = 0;
            for (int k = 0; k < 3; ++k) {
                const char* text = strings != nullptr ? strings[k] : nullptr;
                CopyLine(block.lines[3 * block.lineCount + k], text);
                if (text != nullptr) ++block.groupFillCount;
            }
            ++block.lineCount;
            // One group keeps ID 21, two give 22 and three give 23.
            if (g > 0) ++id;
        }
    } else {
        for (auto& line : block.lines) line[0] = '\0';
        int next = 0;
        for (const void* text : {text1, text2, text3, text4}) {
            if (text != nullptr) CopyLine(block.lines[next++], static_cast<const char*>(text));
        }
        JoinLines(block);
        // Only nine lines are kept, so the count stops at nine.
        block.lineCount = std::min(CountLines(block.workText), kDialogLineCount);
        SplitLines(block, block.workText);
        if (index == kDialogReport || index == kDialogYesNo) {
            for (int i = 0; i < block.lineCount; ++i) {
                // The length is in bytes: 15 characters of three bytes make 45 and reach the
                // limit. One such line turns ID 6 into 7, or 8 into 9.
                if (std::strlen(block.lines[i]) >= 44) {
                    id = index == kDialogReport ? 7 : 9;
                    break;
                }
            }
        }
    }
    dialog->Open(&id, nullptr);
    dialog->cancelCue = cancelCue;
    dialog->confirmCue = confirmCue;
    dialog->flagBytes[0] = flag1;
    dialog->flagBytes[1] = flag2;
    KZT_UITask_Wnd::RestartSlide(*dialog, true, 0);
    if (defaultChoice >= 0) block.choice = defaultChoice;
    dialog->content = &block;
    if (runNow == 0) return -1;
    ResetShaders2D();
    const int result = dialog->Update(0);
    ResetShaders2D();
    return FinishedChoice(result);
}

int PollGeneralDialog() {
    KZT_UIT_DispDialog* dialog = GetGeneralDialogWindow(0);
    dialog->AddStateFlags(kTaskDrawOff);
    const int result = dialog->Update(0);
    dialog->RemoveStateFlags(kTaskDrawOff);
    return FinishedChoice(result);
}

void DrawGeneralDialog() {
    KZT_UIT_DispDialog* dialog = GetGeneralDialogWindow(0);
    dialog->SetStateFlags(kTaskInputOff);
    ResetShaders2D();
    dialog->Update(0);
    ResetShaders2D();
    dialog->ClearStateFlags(kTaskInputOff);
}

bool ChooseInfoWindowSide(float* offset, bool current) {
    float x = 0, y = 0;
    GetMapCursorScreenPos(x, y);
    int32_t width = 0, height = 0;
    if (GetTargetSize2D(width, height) < 0 || width <= 0) width = kDesignWidth;
    const float ratio = x / static_cast<float>(width);
    bool side = current;
    // Between the two limits the side stays as it was, so a cursor near the middle does not make
    // the window jump. At a width of 1000, x = 300 gives true, 500 keeps the current side and 700
    // gives false.
    if (ratio < 0.3541f) {
        side = true;
    } else if (ratio > 0.6459f) {
        side = false;
    }
    if (offset != nullptr && side) {
        int32_t designWidth = kDesignWidth, designHeight = kDesignHeight;
        if (const KZT_Skin* skin = GetSystemSkin()) skin->GetScreenSize(designWidth, designHeight);
        if (designWidth <= 0) designWidth = kDesignWidth;
        *offset += 2.0f - PixelsToNormalizedX(675, designWidth);
    }
    return side;
}

void ResetGeneralDialogs() {
    for (KZT_UIT_DispDialog& window : Windows()) {
        // The window objects live on between uses, so their fields are emptied by hand once Close
        // has destroyed the OK button; stateFlags goes to 0 so that no input or drawing mask
        // survives.
        window.Close(0);
        window.row = nullptr;
        window.content = nullptr;
        window.source = nullptr;
        window.stateFlags = 0;
    }
    // This also resets the choice, which a later open with a negative default would otherwise
    // keep.
    g_generalText = DialogTextBlock{};
}
