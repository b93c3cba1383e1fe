// The records of the questions the intermission shows: the bonus scenario pack question (its one record is
// unit development's GetBonusPackRecord) and the execution confirmation of the equipment screen.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}

struct BonusPackQuestion {
    float cursorStep = 0;
    int32_t cursor = 0;  // 0 or 1
    const char* title = nullptr;
    const char* descriptions[2] = {};
    const char* further[2] = {};  // kept, not drawn
    const char* options[2] = {};  // null: not drawn
};

struct ExecutionConfirmRecord {
    vela::mt::Coordinator* firstRobot = nullptr;
    vela::mt::Coordinator* secondRobot = nullptr;
    const char* options[4] = {};
    int32_t imageIndexes[2] = {};
    const char* const* cursorTexts = nullptr;  // indexed by the cursor
    vela::mt::Coordinator* pilot = nullptr;
    int32_t cursor = 0;
    int32_t choice = 0;
};
