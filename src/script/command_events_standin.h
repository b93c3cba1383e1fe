// Test observation of the command-events stand-in.
#pragma once

namespace standin {

struct CommandEventControl {
    int armedCommand = -1;  // the last command whose events were tested
    bool motionAvailable = false;
};
CommandEventControl& CommandEvents();
void ResetCommandEvents();

}  // namespace standin
