/*
 * Thin forwarding layer between the roster wrapper and the event and stage package functions, with
 * no state of its own.
 */
#include "data/roster/wrap_event_services.h"

#include "data/providers/pending_effects.h"
#include "app/files/stage_package.h"

namespace vela::mt {

void BeginPendingEffects() {
    RaisePendingEffectsFlag();
    StartPendingEffects();
}

// The leading :: picks the global function; without it this would call itself forever.
void CompletePendingEffects() { ::CompletePendingEffects(); }

bool IsStagePackageIdle(const char* package) { return !UpdateStagePackageLoads(package); }

void IgnoreEventHook(const void*) {}

}  // namespace vela::mt
