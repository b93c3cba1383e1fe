// Stand-in: there are no bonus scenarios. Their work ends at once, none follows, and the follow-ups after a soft
// reset go back to the title (35); the bonus-table step goes on to the intermission's check (62).
#include "script/bonus_scenario.h"

#include "app/flow/main_sequence.h"
#include "app/flow/standin_calls.h"

void LoadBonusScenarioTexts(const char*) { NoteStandInCall("LoadBonusScenarioTexts"); }
void ResetBonusPairTable() { NoteStandInCall("ResetBonusPairTable"); }
int RegisterBonusScenario(const char*) { return 0; }
int StepBonusContent() { return 0; }
bool HasBonusScenario(const char*, const char*) { return false; }
bool StepBonusScenario() { return false; }

void BonusFollowUpA() {
    NoteStandInCall("BonusFollowUpA");
    SetMainSequence(kSeqSlotListRead);
}

void BonusFollowUpB() {
    NoteStandInCall("BonusFollowUpB");
    SetMainSequence(kSeqSlotListRead);
}

void BonusFollowUpC() {
    NoteStandInCall("BonusFollowUpC");
    SetMainSequence(kSeqSlotListRead);
}

void ApplyBonusTableFlags() {
    NoteStandInCall("ApplyBonusTableFlags");
    SetMainSequence(kSeqBonusCheckReset);
}
