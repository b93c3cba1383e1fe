// Stand-in: the event layer's stage record holds only the marker list, kept in memory; the stage save does not carry
// it yet.
#include "script/event_stage_record.h"

namespace {

EventStageRecord g_eventStageRecord;

}  // namespace

EventStageRecord& GetEventStageRecord() { return g_eventStageRecord; }

void ResetEventStageRecord() { g_eventStageRecord = EventStageRecord{}; }
