// Stand-in: the pilot message records are not in the master data yet. A pilot a test lists has a message that
// "starts" (no event runs); every pilot asked for is recorded.
#include "script/dead_message.h"
#include "script/dead_message_standin.h"

#include <algorithm>

standin::DeadMessageControl& standin::DeadMessages() {
    static DeadMessageControl control;
    return control;
}
void standin::ResetDeadMessages() { DeadMessages() = DeadMessageControl{}; }

bool StartDeadMessage(int32_t pilotId) {
    standin::DeadMessageControl& control = standin::DeadMessages();
    if (control.asked.size() < 64) control.asked.push_back(pilotId);
    return std::find(control.pilotsWithMessage.begin(), control.pilotsWithMessage.end(), pilotId) !=
           control.pilotsWithMessage.end();
}
