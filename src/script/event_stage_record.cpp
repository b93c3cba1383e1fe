/*
 * Keeps the stage record inside the event view record, without separate storage.
 */
#include "map/providers/event_stage_record.h"

#include "script/event_view_record.h"

EventStageRecord& GetEventStageRecord() { return GetEventViewRecord().stage; }

void ResetEventStageRecord() { GetEventViewRecord().stage = EventStageRecord{}; }
