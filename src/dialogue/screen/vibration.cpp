/*
 * Turns a scene command into a per-frame shift of a quad. Init loads the settings and starts the
 * vibrator; VibrationStep then moves all four corners by the same offset, so the picture shifts
 * without being distorted. Calling it again without advancing the frame repeats the same offset.
 */
#include "dialogue/screen/vibration.h"

#include "data/scenario/data_setup_by_lua.h"

namespace {

constexpr int kPatternLength = 29;
// Offsets in pixels by frame.
constexpr int32_t kVibrationPattern[kPatternLength] = {-1, -2, -10, -8, 2,  10, -4, -5, 5,  7,  -12, -14, -15, 5, 10,
                                                       -2, 2,  -4,  -2, 3,  1,  -8, -2, 8,  10, 2,   -2,  -8,  2};
// Mode 2's direction by frame: 1 horizontal, 0 vertical.
constexpr uint8_t kVibrationDirection[kPatternLength] = {0, 0, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 1,
                                                         1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1};

}  // namespace

void IVibBase::Init(const vela::mt::ScriptCommandRecord& command) {
    mode_ = vela::mt::CommandValueInt(command, 2);
    const int32_t amplitude = vela::mt::CommandValueInt(command, 3);
    amplitude_ = amplitude < 0 ? 0 : amplitude;
    duration_ = vela::mt::CommandValueInt(command, 4);
    frame_ = 0;
    active_ = 1;
}

bool IVibBase::VibrationStep(VibQuad& out, const VibQuad& in) {
    if (active_ == 0) return false;
    // Duration 3 shakes frames 0, 1 and 2 and stops at 3; duration 0 still gives frame 0.
    if (duration_ != -1 && frame_ >= 1 && frame_ >= duration_) {
        active_ = 0;
        return false;
    }
    // Keeps the index in 0 to 28 even for a negative frame: -1 becomes 28.
    const int index = ((frame_ % kPatternLength) + kPatternLength) % kPatternLength;
    const int32_t scale = amplitude_ < 0 ? 1 : amplitude_;
    // Amplitude 3 at frame 2 gives 3 * -10 = -30 pixels, vertical in mode 2.
    const float offset = static_cast<float>(scale * kVibrationPattern[index]);
    const bool horizontal = mode_ == 1 || (mode_ == 2 && kVibrationDirection[index] == 1);
    out = in;
    for (Vec2f& corner : out) (horizontal ? corner.x : corner.y) += offset;
    return true;
}
