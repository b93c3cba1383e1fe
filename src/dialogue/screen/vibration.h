// Shaking a full-screen picture: a vibrator started from a scene command (mode, amplitude, duration) offsets the
// picture's quad each frame by a fixed 29-frame pattern, horizontally, vertically or by a direction table.
#pragma once
#include <array>
#include <cstdint>

#include "base/text_utils.h"

namespace vela::mt {
struct ScriptCommandRecord;
}

// The four corners of a quad.
using VibQuad = std::array<Vec2f, 4>;

class IVibBase {
public:
    virtual ~IVibBase() = default;
    // Inactive, every setting 0.
    virtual void StopVibration() { Clear(0); }
    // One frame of the vibrator's own clock.
    virtual void StepVibration() = 0;
    // Mode from param2 (0 vertical, 1 horizontal, 2 by table), amplitude from param3 (negative: 0), duration from
    // param4 (frames, -1 endless); the vibrator starts at frame 0.
    virtual void Init(const vela::mt::ScriptCommandRecord& command);

    // The offset quad of this frame: false when inactive, and once a limited duration has run out (the vibrator
    // stops). The caller advances the frame.
    bool VibrationStep(VibQuad& out, const VibQuad& in);

    // Amplitude, mode, frame and duration 0; the active byte as given.
    void Clear(uint8_t active) {
        active_ = active;
        amplitude_ = mode_ = frame_ = duration_ = 0;
    }

    bool IsActive() const { return active_ != 0; }
    int32_t Frame() const { return frame_; }
    int32_t Mode() const { return mode_; }
    int32_t Amplitude() const { return amplitude_; }
    int32_t Duration() const { return duration_; }

protected:
    uint8_t active_ = 0;
    int32_t amplitude_ = 0;
    int32_t mode_ = 0;
    int32_t frame_ = 0;
    int32_t duration_ = -1;
};

// The background picture's vibrator: its clock is the frame counter.
class CVibPicture : public IVibBase {
public:
    void StepVibration() override {
        if (active_ != 0) ++frame_;
    }
};
