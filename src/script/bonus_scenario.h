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

// The entry of a bonus scenario code in the bonus-scenario table; its title is null when it has none.
struct BonusScenarioEntry {
    const char* title = nullptr;
};
// Null when the code has no entry.
const BonusScenarioEntry* GetBonusScenarioEntry(const char* code);

// Whether the stage id is a bonus stage id, whose stage package comes from the add-on content.
bool IsBonusStageId(const char* stageId);

// The two fixed roster operations of the bonus-content layer that scripts reach through SC_CFUNCTION_CALL entries 2
// and 3: the benefit units erased from the container list, the benefit parts taken back. Both answer true.
bool EraseBenefitUnits();
bool RemoveBenefitParts();
