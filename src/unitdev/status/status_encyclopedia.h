// What the status pages call of the encyclopedia, which lies above unit development: the program registers its
// start, step and close at start-up. Without a registration no encyclopedia starts.
#pragma once
#include <cstdint>

struct StatusEncyclopediaCalls {
    bool (*start)(int kind, int type, int argument) = nullptr;
    bool (*step)() = nullptr;  // true once the screen has ended
    void (*close)() = nullptr;
};

void SetStatusEncyclopediaCalls(const StatusEncyclopediaCalls& calls);
// The registered calls (all null without a registration); the intermission's library starts its entries with them.
const StatusEncyclopediaCalls& GetStatusEncyclopediaCalls();
