// What the message layer asks about the 2D layer's full-screen colour fade.
#pragma once
#include <cstdint>
#include <memory>

namespace rask::mt {

class FadeState {
public:
    // Created on first use, its counter 0.
    static FadeState* Instance();
    virtual ~FadeState() = default;

    // Decrements the counter while it is above 0 (nothing raises it).
    void CountDown();
    uint64_t Counter() const { return *counter_; }
    // No fade is running: none at all, or a finished one kept on screen.
    bool IsScreenFadeIdle() const;
    // The last fade was started with the keep flag and is not running (none, or finished and kept).
    bool IsScreenFadeHeld() const;

private:
    std::unique_ptr<uint64_t> counter_ = std::make_unique<uint64_t>(0);
};

// Deletes it; the next Instance makes a new one.
void ReleaseFadeState();

}  // namespace rask::mt
