// Test control of the scenario-table stand-in.
#pragma once

namespace standin {

// Gives one scenario name a kind and a part digit (0 clears the list). Up to eight names.
void SetScenarioRecord(const char* name, int kind, int partDigit);
void ClearScenarioRecords();

}  // namespace standin
