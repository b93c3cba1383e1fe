// Scenario tables for tests: the records given, built by the content kit's writer and loaded as stage-data entry 6
// would be.
#pragma once
#include "contentkit/scenario_table_writer.h"

#include <initializer_list>

namespace testsupport {

void SetScenarioTable(std::initializer_list<contentkit::ScenarioTableEntry> entries);

// A record of `kind` whose order key places it at `place` (1 the first) in group 1.
contentkit::ScenarioTableEntry ScenarioEntry(const char* id, int kind, int place);

// A one-record table whose record "001a" is the current scenario: a space stage (flag-word bit 3 = record byte 10)
// or not.
void SetCurrentStageSpace(bool space);

}  // namespace testsupport
