/*
 * Writes the current and next scenario ids of the shared game progress as fixed 8-byte fields.
 */
#include "script/flow/scenario_ids.h"

#include <cstring>

#include "app/progress/game_progress.h"

namespace {

// Clearing first pads a short id: "001" becomes three characters and five zero bytes. An id longer
// than 8 is cut.
void CopyScenarioId(char (&field)[8], const char* id) {
    std::memset(field, 0, sizeof field);
    if (id != nullptr) std::memcpy(field, id, strnlen(id, sizeof field));
}

}  // namespace

void SetScenarioIds(const char* current, const char* next) {
    GameProgress& progress = GetGameProgress();
    if (current != nullptr) CopyScenarioId(progress.currentScenario, current);
    if (next != nullptr) CopyScenarioId(progress.nextScenario, next);
}

void SetNextScenarioId(const char* next) { SetScenarioIds(nullptr, next); }

void SetCurrentScenarioId(const char* id) {
    GameProgress& progress = GetGameProgress();
    if (id == nullptr) {
        std::memcpy(progress.currentScenario, progress.nextScenario, sizeof progress.currentScenario);
        return;
    }
    // Copied before the next id is cleared, so an id pointing at nextScenario still arrives.
    CopyScenarioId(progress.currentScenario, id);
    std::memset(progress.nextScenario, 0, sizeof progress.nextScenario);
}

void SetNewLapScenario() { SetScenarioIds("401", "001"); }
