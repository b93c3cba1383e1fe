// Stand-in: the display text of a pilot's first kill-rank notice is the pilot's name (no rule names another text).
#include "battle/pilot_reward_texts.h"

#include <climits>

#include "base/utf8.h"
#include "data/window_queries.h"

void GetPilotDisplayText(const PilotObject* pilot, std::span<char> out) {
    if (out.empty()) return;
    out[0] = '\0';
    if (pilot != nullptr) utf8::CopyUtf8Range(out, GetPilotName(pilot), 0, INT_MAX);
}
