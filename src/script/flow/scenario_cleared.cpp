/*
 * Turns scenario ids into table indices and uses the index as the number of a progress bit, so
 * tests and sets by id and the all-cleared scan share one numbering.
 */
#include "script/flow/scenario_cleared.h"

#include "app/progress/game_progress.h"
#include "data/scenario/scenario_table.h"
#include "script/event_progress.h"

int FindScenarioNode(const char* id) {
    if (id == nullptr) return -1;
    // An index at or past kScenarioNodeCount counts as not found.
    const int index = FindScenarioIndex(id);
    return index >= 0 && index < kScenarioNodeCount ? index : -1;
}

bool IsScenarioClearedById(const char* id) {
    const int node = FindScenarioNode(id);
    return node >= 0 && TestProgressBit320(node) != 0;
}

void SetScenarioCleared(int index) { SetProgressBit320(index, 1); }

void SetScenarioClearedById(const char* id) { SetProgressBit320(FindScenarioNode(id), 1); }

bool AreAllScenariosCleared() {
    for (int n = 0; n < kScenarioNodeCount; ++n) {
        if (TestProgressBit320(n) == 0) return false;
    }
    return true;
}
