// Stand-in: no scenario table is loaded, so every name is unknown (kind 8, first part of its group). Tests can
// enter a few records.
#include "data/scenario_table.h"
#include "data/scenario_table_standin.h"

#include "app/flow/standin_calls.h"

#include <array>
#include <cstring>

namespace {

// An empty name marks a free slot. The ninth byte stays 0, so a name of eight characters is still
// terminated.
struct StandInScenarioRecord {
    char name[9] = {};
    int kind = 8;
    int partDigit = 0;
};

std::array<StandInScenarioRecord, 8> g_standInScenarios;

const StandInScenarioRecord* FindStandInScenario(const char* name) {
    if (name == nullptr) return nullptr;
    for (const StandInScenarioRecord& r : g_standInScenarios) {
        // Free slots are skipped, so an empty name finds nothing. Eight characters are compared:
        // longer names that differ only after them share a record.
        if (r.name[0] != '\0' && std::strncmp(r.name, name, 8) == 0) return &r;
    }
    return nullptr;
}

}  // namespace

// Updates the record of a known name or takes the first free slot. Slots fill from the front and
// are cleared together, so no match can lie behind a free one. A ninth name is dropped; name must
// not be null.
void standin::SetScenarioRecord(const char* name, int kind, int partDigit) {
    for (StandInScenarioRecord& r : g_standInScenarios) {
        if (r.name[0] == '\0' || std::strncmp(r.name, name, 8) == 0) {
            std::strncpy(r.name, name, 8);
            r.kind = kind;
            r.partDigit = partDigit;
            return;
        }
    }
}

void standin::ClearScenarioRecords() { g_standInScenarios.fill(StandInScenarioRecord{}); }

void LoadScenarioTable(const char*) { NoteStandInCall("LoadScenarioTable"); }

int GetScenarioKind(const char* scenarioName) {
    const StandInScenarioRecord* r = FindStandInScenario(scenarioName);
    return r != nullptr ? r->kind : 8;
}

bool IsScenarioPastFirstOfGroup(const char* scenarioName) {
    const StandInScenarioRecord* r = FindStandInScenario(scenarioName);
    // The digit is compared as entered, without a modulo: 1 gives false, 2 gives true.
    return r != nullptr && r->partDigit > 1;
}
