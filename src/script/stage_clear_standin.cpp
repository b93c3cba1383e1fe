// Stand-in: no stage is cleared; the record stays empty unless a test fills it.
#include "script/stage_clear.h"

StageClearRecord& GetStageClearRecord() {
    static StageClearRecord record;
    return record;
}
