// The scene's colour filter: one tint colour that backgrounds and faces are drawn with while a filter command is in
// force, chosen by a filter key.
#pragma once
#include <cstdint>

namespace vela::mt {

class DoColorFilter {
public:
    static constexpr int32_t kNone = -1;

    int32_t colour = kNone;  // bytes from low to high: R, G, B, A
    bool enabled = false;
};

// Made on first use (no colour, not enabled).
DoColorFilter* GetColourFilter();

}  // namespace vela::mt

// The channel factors of the filter colour (0 -> 0.0, 255 -> 1.0); false, the outputs untouched, without a colour.
bool GetColourFilterFactors(float& r, float& g, float& b);
