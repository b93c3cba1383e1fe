// Test controls of the death-message stand-in: which pilots have a message, and the pilots asked for.
#pragma once
#include <cstdint>
#include <vector>

namespace standin {

struct DeadMessageControl {
    std::vector<int32_t> pilotsWithMessage;
    std::vector<int32_t> asked;
};
DeadMessageControl& DeadMessages();
void ResetDeadMessages();

}  // namespace standin
