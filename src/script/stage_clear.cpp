// The stage-clear record: one per run, kept by the event layer and emptied by its stage reset.
#include "ui/providers/stage_clear.h"

namespace {

StageClearRecord g_stageClearRecord;

}  // namespace

StageClearRecord& GetStageClearRecord() { return g_stageClearRecord; }

void ClearStageClearRecord() { g_stageClearRecord = StageClearRecord{}; }
