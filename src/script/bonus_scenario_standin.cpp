// Stand-in: the bonus-content work ends at once, and the follow-ups after a soft reset go back to the title (35). The
// benefit grants of the script function table change nothing and note their calls.
#include "script/bonus_scenario.h"

#include "base/main_sequence_state.h"
#include "base/standin_calls.h"

int RegisterBonusScenario(const char*) { return 0; }
int StepBonusContent() { return 0; }

void BonusFollowUpA() {
    NoteStandInCall("BonusFollowUpA");
    SetMainSequence(kSeqSlotListRead);
}

void BonusFollowUpC() {
    NoteStandInCall("BonusFollowUpC");
    SetMainSequence(kSeqSlotListRead);
}

// The benefit grants change nothing; each notes its call.
bool EraseBenefitUnits() {
    NoteStandInCall("EraseBenefitUnits");
    return true;
}

bool RemoveBenefitParts() {
    NoteStandInCall("RemoveBenefitParts");
    return true;
}
