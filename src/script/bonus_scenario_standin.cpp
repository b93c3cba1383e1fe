// Stand-in: the bonus-content work ends at once. The benefit grants of the script function table change nothing
// and note their calls.
#include "script/bonus_scenario.h"

#include "base/standin_calls.h"

int RegisterBonusScenario(const char*) { return 0; }
int StepBonusContent() { return 0; }

// The benefit grants change nothing; each notes its call.
bool EraseBenefitUnits() {
    NoteStandInCall("EraseBenefitUnits");
    return true;
}

bool RemoveBenefitParts() {
    NoteStandInCall("RemoveBenefitParts");
    return true;
}
