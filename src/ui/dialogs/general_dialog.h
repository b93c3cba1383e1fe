// The general dialog service: two shared display dialogs that callers of every phase drive directly, one step a
// frame, for notices and yes/no questions. The service packs up to four caller texts into one text block, splits
// them again at line breaks (a newline character or a backslash followed by 'n') into at most nine lines, picks
// the dialog ID and reports the answer of questions.
#pragma once
#include <cstdint>

class KZT_UIT_DispDialog;
struct DialogTextBlock;

// Indexes of the general dialog (the dialog IDs of kGeneralDialogIds).
inline constexpr int kDialogCaution = 0;
inline constexpr int kDialogReport = 1;
inline constexpr int kDialogYesNo = 2;
inline constexpr int kDialogConfirm = 3;
inline constexpr int kDialogYellowReport = 4;
inline constexpr int kDialogPointsGained = 5;
inline constexpr int kDialogClearReport = 6;
inline constexpr int kDialogSkillProgram = 7;
inline constexpr int kDialogTextEntry = 8;

// Shared window 0 or 1, built on first use (null for another number).
KZT_UIT_DispDialog* GetGeneralDialogWindow(int n);
// The service's one text block, the content of every general dialog it opens.
DialogTextBlock& GetGeneralDialogText();

// Opens general dialog `index` (0..8) in window 0 or 1. Texts are UTF-8 and may be null; for the clear report
// (index 6) text1..text3 each point at a group of three strings (const char* [3]), text1 required. A negative
// defaultChoice keeps the previous choice. lineCount is taken but the stored count is always the one recounted
// from the texts (at most 9). The cues play on confirm and cancel. Without runNow the result is -1; with runNow
// one step runs at once (with input and drawing) and the result is the choice when that step finished the
// dialog, else -1. -1 as well for an index or window out of range.
int OpenGeneralDialog(int index, const void* text1, const void* text2, const void* text3, const void* text4,
                      int defaultChoice, int runNow, int lineCount, int confirmCue, int cancelCue, int window,
                      uint8_t flag1, uint8_t flag2);
// One input step of window 0 without drawing: the choice (0 yes / confirm, 1 no / cancel) when the step
// finished the dialog, else -1.
int PollGeneralDialog();
// Draws window 0 for one frame without input.
void DrawGeneralDialog();

// Side of the map's small information windows, away from the map cursor: true (right) when the cursor is in the
// left 35.41 % of the viewport, false in the right 35.41 %, otherwise `current`. With `offset`, a true result
// moves it right by 2 minus the normalised width of 675 design pixels.
bool ChooseInfoWindowSide(float* offset, bool current);

// Closes both windows and empties the text block (tests, UI layer reset).
void ResetGeneralDialogs();
