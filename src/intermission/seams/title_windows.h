// The hints list that the title's library opens.
#pragma once

void CreateHintsScreen();
// True while open.
bool UpdateHintsScreen();
void DestroyHintsScreen();
// The hints list's texts of a language.
void LoadHintTexts(const char* languageCode);
