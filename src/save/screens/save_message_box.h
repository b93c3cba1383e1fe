// The small message box the save dialogs share (and the event scripts open): up to four lines of text in a general
// dialog with one or two choices. Declared with the event layer's scenes (script/presentation_scenes.h).
#pragma once
#include "script/presentation_scenes.h"

#include <array>
#include <cstdint>

// Choice kinds (the general dialog's style): one choice, two choices.
inline constexpr int32_t kSaveBoxOneChoice = 1;
inline constexpr int32_t kSaveBoxTwoChoices = 2;
// Flags: bit 1 runs the dialog's first step at once, bit 8 shows four blank lines and the drawing callback.
inline constexpr int32_t kSaveBoxRunNow = 1;
inline constexpr int32_t kSaveBoxCallbackDraw = 8;

inline constexpr int kSaveBoxLineCount = 4;
inline constexpr int kSaveBoxLineSize = 129;  // 128 bytes and the terminator

// Answers of PollSaveMessageBox.
inline constexpr int32_t kSaveBoxClosed = 0;
inline constexpr int32_t kSaveBoxFirstChoice = 2;
inline constexpr int32_t kSaveBoxSecondChoice = 3;

struct SaveMessageBox {
    uint8_t open = 0;
    int32_t kind = kSaveBoxOneChoice;
    int32_t flags = 0;
    SaveMessageBoxDraw draw = nullptr;
    std::array<std::array<char, kSaveBoxLineSize>, kSaveBoxLineCount> lines{};
};
const SaveMessageBox& GetSaveMessageBox();

// Closes the box and forgets its texts.
void ResetSaveMessageBox();
// Draws the box; 1 while its dialog is open; once it has closed, closes the box and returns 0.
int32_t StepSaveMessageBox();
