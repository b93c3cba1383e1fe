// The encyclopedia's screen fade state.
#pragma once

namespace rask::mt {

class FadeState {
public:
    // Created on first use.
    static FadeState* Instance();
    virtual ~FadeState() = default;
};

// Deletes it; the next Instance makes a new one.
void ReleaseFadeState();

}  // namespace rask::mt
