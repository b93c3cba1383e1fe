/*
 * Keeps one process-wide copy of the service callbacks, replaced as a whole by each set.
 */
#include "script/flow/progression_services.h"

namespace {

ProgressionServices g_progressionServices;

}  // namespace

void SetProgressionServices(const ProgressionServices& services) { g_progressionServices = services; }
const ProgressionServices& GetProgressionServices() { return g_progressionServices; }
