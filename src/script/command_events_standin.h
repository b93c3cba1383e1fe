// Test observation of the command-events stand-in.
#pragma once

namespace vela::mt {
class Coordinator;
}

namespace standin {

struct CommandEventControl {
    vela::mt::Coordinator* actingUnit = nullptr;
    int armedCommand = -1;  // the last command whose events were tested
    bool motionAvailable = false;
};
CommandEventControl& CommandEvents();
void ResetCommandEvents();

}  // namespace standin
