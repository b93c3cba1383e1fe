// Observation of the window text draw stand-in.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace standin {

struct WindowTextDraw {
    std::string text;
    int32_t x, y, attribute, colourIndex;
};

const std::vector<WindowTextDraw>& WindowTextDraws();
// The last metrics set, 0 before any.
int32_t MessageTextMetric(int index);
void ResetWindowTextDraws();

}  // namespace standin
