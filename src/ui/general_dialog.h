// The general-purpose dialog (questions, notices, reward lists).
#pragma once

inline constexpr int kDialogYesNo = 2;

// Opens (or, with runNow, runs one input step of) a dialog of a kind with up to four text lines. With runNow the
// result is the value after that step, which the caller passes back as previousResult on the next frame.
int OpenGeneralDialog(int kind, const char* line1, const char* line2, const char* line3, const char* line4,
                      int previousResult, int runNow, int defaultCursor, int timeout, int layer, int priority);
// The chosen value, or -1 while the dialog is open.
int PollGeneralDialog();
void DrawGeneralDialog();
