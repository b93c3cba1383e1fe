// Test controls of the event view services stand-in.
#pragma once
#include <cstdint>

namespace standin {

struct EventViewServiceCalls {
    int dateUpdates = 0;
    int refreshedLists = 0;
    int refreshedTags = 0;  // squads in the lists handed over, added up
};
EventViewServiceCalls& GetEventViewServiceCalls();
// Every option 0, no calls.
void ResetEventViewServices();

}  // namespace standin
