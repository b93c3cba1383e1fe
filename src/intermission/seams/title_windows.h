// The hints list that the title's library opens.
#pragma once

// 1 when at least one hint has been seen and the screen is open, else 0.
int CreateHintsScreen();
// True while open.
bool UpdateHintsScreen();
void DestroyHintsScreen();
// The hints list's texts of a language.
void LoadHintTexts(const char* languageCode);
