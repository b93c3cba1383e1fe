#include "support/scenario_table_fixture.h"

#include "data/scenario/scenario_table.h"

#include <vector>

namespace testsupport {

void SetScenarioTable(std::initializer_list<contentkit::ScenarioTableEntry> entries) {
    const std::vector<contentkit::ScenarioTableEntry> list(entries);
    SetScenarioTableFromImage(contentkit::BuildScenarioTable(list));
}

contentkit::ScenarioTableEntry ScenarioEntry(const char* id, int kind, int place) {
    contentkit::ScenarioTableEntry e;
    e.id = id;
    e.kind = kind;
    e.orderKey = 10 + place;
    return e;
}

}  // namespace testsupport
