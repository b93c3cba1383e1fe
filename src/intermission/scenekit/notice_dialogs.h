// Notices of the intermission scenes over the shared general dialog: one line given, or the lines of a scene text.
#pragma once

// Opens general dialog `style` with one line (confirm and cancel cues 18 and 7, not run now).
void OpenNoticeDialog(int style, const char* text);
// The same with the first four lines of a scene text key (missing lines null); nothing for a null or absent key.
void OpenNoticeDialogByKey(int style, const char* key);
// Draws the open dialog for one frame, then one input step: the choice, or -1 while it stays open.
int DrawAndPollGeneralDialog();
