// Stand-in: the event layer's stage record holds the marker list, the stage flags and DN point state words, the
// operation number and the count-down bases, kept in memory; the stage save does not carry it yet.
#include "script/event_stage_record.h"

namespace {

EventStageRecord g_eventStageRecord;

}  // namespace

EventStageRecord& GetEventStageRecord() { return g_eventStageRecord; }

void ResetEventStageRecord() { g_eventStageRecord = EventStageRecord{}; }
