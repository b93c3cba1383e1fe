// Intermission windows that the title opens: the system window (options) and the hints list.
#pragma once

// True when the system window could be opened; RunTitleSystemWindow is true when it has closed.
bool OpenTitleSystemWindow();
bool RunTitleSystemWindow();
void CreateHintsScreen();
// True while open.
bool UpdateHintsScreen();
void DestroyHintsScreen();
// The hints list's texts of a language.
void LoadHintTexts(const char* languageCode);
