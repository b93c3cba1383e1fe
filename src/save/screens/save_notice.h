// The report notice of the save and load flows: one text of the system texts, in the game's language, in general
// dialog 0 until the player closes it (the saved notice, the notice of a load that failed).
#pragma once

// Opens the notice with the first line of the system text `key`.
void OpenSaveNotice(const char* key);
// Draws the notice and reads its answer: true while it is up; when the player has closed it, closes its window and
// returns false.
bool StepSaveNotice();
// The text key of the last notice opened (null before any).
const char* LastSaveNoticeKey();
// Opens the notice that tells the player why the last operation's load failed (SaveFailureTextKey).
void OpenLoadFailureNotice();
