// What the status pages call of the encyclopedia, which lies above unit development: the program registers its
// start, step and close, and the reset of its character page's remembered text frame, at start-up. Without a
// registration no encyclopedia starts.
#pragma once
#include <cstdint>

struct StatusEncyclopediaCalls {
    bool (*start)(int kind, int type, int argument) = nullptr;
    bool (*step)() = nullptr;  // true once the screen has ended
    void (*close)() = nullptr;
    // Forgets whether the character page last drew its framed third text (the pilot page calls it before a start).
    void (*resetCharacterFrame)() = nullptr;
};

void SetStatusEncyclopediaCalls(const StatusEncyclopediaCalls& calls);
// The registered calls (all null without a registration); the intermission's library starts its entries with them.
const StatusEncyclopediaCalls& GetStatusEncyclopediaCalls();
