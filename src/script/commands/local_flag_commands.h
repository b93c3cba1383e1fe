// The stage's local flags as the event scripts set and test them, and the start condition of an event record.
#pragma once
#include <cstdint>

struct lua_State;

// What an event-start check reads of an event's condition record; numbers of -1 are not given.
struct EventConditionRecord {
    int16_t event = -1;
    int16_t secondEvent = -1;    // must not have started either
    int16_t requiredEvent = -1;  // must have started
    int16_t gameFlag = -1;
    uint8_t expectedFlagState = 0;
};

// True when the record's event and its second event have not started, its required event has, and its game flag
// (numbers 0 to 1158) is set exactly when the expected state is non-zero.
bool IsEventStartAllowed(const EventConditionRecord& record);

int ScLflagSet(lua_State* state);
int ScLflagGet(lua_State* state);
int ScLflagChk(lua_State* state);
