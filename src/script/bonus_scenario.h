// Bonus scenarios and the bonus-content layer of the event layer.
#pragma once

void LoadBonusScenarioTexts(const char* languageCode);
// Resets every pair of the bonus pair table.
void ResetBonusPairTable();
// Starts the bonus-content layer's work for a scenario.
int RegisterBonusScenario(const char* scenarioName);
// 0 when that work has ended.
int StepBonusContent();
// True when a bonus scenario follows.
bool HasBonusScenario(const char* currentName, const char* nextName);
// False when it has ended.
bool StepBonusScenario();
// Re-entry steps after a soft reset; each sets the next main-sequence state (35 or 50; 62 for the last).
void BonusFollowUpA();
void BonusFollowUpB();
void BonusFollowUpC();
void ApplyBonusTableFlags();
