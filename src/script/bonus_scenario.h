// Bonus scenarios and the bonus-content layer of the event layer.
#pragma once

// Starts the bonus-content layer's work for a scenario.
int RegisterBonusScenario(const char* scenarioName);
// 0 when that work has ended.
int StepBonusContent();


// The two fixed roster operations of the bonus-content layer that scripts reach through SC_CFUNCTION_CALL entries 2
// and 3: the benefit units erased from the container list, the benefit parts taken back. Both answer true.
bool EraseBenefitUnits();
bool RemoveBenefitParts();
