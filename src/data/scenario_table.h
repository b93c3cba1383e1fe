// The scenario table: one record per scenario name (kind, number, three texts), loaded per language.
#pragma once

// Loads data file 6 of the language (null: the current language).
void LoadScenarioTable(const char* languageCode);
// The kind byte of the scenario's record; 8 when the name is unknown.
int GetScenarioKind(const char* scenarioName);
// True when the record's number modulo 10 is above 1 (part 2 or later of its group).
bool IsScenarioPastFirstOfGroup(const char* scenarioName);
