// The face-picture wrapper (its draws come with the encyclopedia).
#pragma once

namespace rask::mt {

class WrapFace {
public:
    // Created on first use.
    static WrapFace* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~WrapFace() = default;
};

}  // namespace rask::mt
