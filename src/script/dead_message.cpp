// The common events of the death message and the scenario reading.
#include "script/dead_message.h"

#include "rules/script_rules/name_lookups.h"
#include "data/event_manager.h"
#include "data/lua/event_skip.h"
#include "data/lua/tagged_value.h"
#include "script/script_messages.h"

namespace {

constexpr const char* kDeadMessageEvent = "SCCOMMON_DEAD_MESS_B";
constexpr const char* kScenarioReadingEvent = "SCCOMMON_DTREAD_SCENARIO";
constexpr double kDeadMessageScene = 999;
constexpr int kEventViewArgument = 1;

}  // namespace

bool StartDeadMessage(int32_t pilotId) {
    if (FindPilotMessage(pilotId) == nullptr) return false;
    // The event names its speaker by key: a pilot without a key string has no way to be named.
    const char* key = GetPilotText24ById(pilotId);
    if (key == nullptr) return false;
    const TaggedValue values[3] = {TaggedValue::Number(kDeadMessageScene), TaggedValue::String(key),
                                   TaggedValue::Number(0)};
    return StartNamedEvent(kDeadMessageEvent, values, 3, kEventViewArgument, false);
}

bool StartScenarioReadingEvent() {
    return StartNamedEvent(kScenarioReadingEvent, nullptr, 0, kEventViewArgument, false);
}

bool IsEventLayerBusyForScene() { return IsEventLayerBusy(); }

void EndEventSkipForScene() { EndEventSkip(); }
