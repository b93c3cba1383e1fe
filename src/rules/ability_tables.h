// The ability tables of the unit rules, loaded per language.
#pragma once

// Loads data file 5 of the language (null: the current language).
void LoadAbilityTables(const char* languageCode);
