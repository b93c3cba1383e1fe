// Test control of the bonus-scenario stand-in.
#pragma once

namespace standin {

// Gives the bonus scenario `code` an entry with that title (null title: an entry without one); a null code removes
// every entry.
void SetBonusScenarioEntry(const char* code, const char* title);

}  // namespace standin
