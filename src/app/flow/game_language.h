// The game language: 0 Japanese, 1 English, 2 Korean, 3 and 4 the two Chinese variants. The current language is
// SystemProgress byte 367; the applied language is the one whose texts are loaded. Choosing between the Chinese
// variants is left to the player at boot and from the title.
#pragma once
#include <cstdint>
#include <string_view>

#include "app/progress/language_index.h"

// Start-up: the language from the platform's language name.
void SelectLanguageFromSteam();
// "japanese" 0, "english" 1, "koreana" 2, "schinese" and "tchinese" 3 (the variant still to be chosen), anything
// else English.
void SelectLanguageByName(std::string_view name);

// The boot's and the title's language choice: 1 while choosing, 0 when done.
void LanguageChoiceStart();
int LanguageChoiceStep();
// -1 while the choice runs, then 3 or 4.
int ChooseChineseVariant();
// Reloads what depends on the current language (system texts, the language's tables, scene texts, the sound-select
// set, language images and glyphs) and makes it the applied one.
void SwitchGameLanguage();
// SwitchGameLanguage, then a soft reset to the title.
void ApplyLanguage();
// The language's message, scenario, hint, bonus and ability texts; the save-slot table; the add-on state.
void ReloadLanguageTables();
