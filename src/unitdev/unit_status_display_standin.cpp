// Stand-in: the unit status display shows nothing; it ends with the result a test sets (-2, no choice, by default).
#include "unitdev/unit_status_display.h"
#include "unitdev/unit_status_display_standin.h"

namespace {

// Plays a scripted display: a test sets a result and a step count, an open on a unit loads that
// count into the countdown, and each step uses up one until the result comes out.
int g_displayResult = -2;
int g_displayStepsLeft = 0;
int g_displaySteps = 0;
int g_displayOpenCount = 0;
vela::mt::Coordinator* g_displayLastUnit = nullptr;

}  // namespace

void standin::SetUnitStatusDisplayResult(int result, int steps) {
    g_displayResult = result;
    g_displaySteps = steps;
}
vela::mt::Coordinator* standin::LastUnitStatusDisplayUnit() { return g_displayLastUnit; }
int standin::UnitStatusDisplayOpenCount() { return g_displayOpenCount; }
void standin::ResetUnitStatusDisplayStandIn() {
    g_displayResult = -2;
    g_displaySteps = g_displayStepsLeft = g_displayOpenCount = 0;
    g_displayLastUnit = nullptr;
}

int OpenUnitStatusDisplay(int, CoordinatorListMng*, vela::mt::Coordinator* unit, int32_t, bool, bool) {
    if (unit == nullptr) return -1;
    ++g_displayOpenCount;
    g_displayLastUnit = unit;
    // Each open restarts the countdown: with 2 steps set, stepping gives -1, -1, then the result,
    // which repeats on further steps.
    g_displayStepsLeft = g_displaySteps;
    return 0;
}

int StepUnitStatusDisplay() {
    if (g_displayStepsLeft > 0) {
        --g_displayStepsLeft;
        return -1;
    }
    return g_displayResult;
}
