// Stand-in: no unlock row is evaluated; the triggers are only counted.
#include "unitdev/progress_unlock_triggers.h"
#include "unitdev/progress_unlock_triggers_standin.h"

namespace {
standin::ProgressUnlockTriggerCounts g_triggerCounts;
}

void NotifyTacStageChanged() { ++g_triggerCounts.tacStageChanged; }
void NotifySkillProgramDeveloped() { ++g_triggerCounts.skillProgramDeveloped; }

const standin::ProgressUnlockTriggerCounts& standin::ProgressUnlockTriggers() { return g_triggerCounts; }
void standin::ResetProgressUnlockTriggers() { g_triggerCounts = {}; }
