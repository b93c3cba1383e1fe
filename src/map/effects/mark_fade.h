// The fade of the end-of-action and combo marks: one record shared by every squad, so only one mark shows at a time.
// The step machine resets and steps it; the drawing pass draws it above the squad whose step shows the mark.
#pragma once
#include <cstdint>

struct MarkFade {
    float alpha = 0.0f;     // 0..1, the billboard's scale factor
    int32_t phase = 0;      // 0 fading to 0, 1 growing, 2 held, 3 fading out
    int32_t hold = 0;       // frames left to hold
    int32_t fadeValue = 255;
    int32_t digit = 0;      // the icon row (the combo count - 1)
};

inline constexpr int32_t kMarkHoldFrames = 40;
inline constexpr int32_t kMarkFadeStep = 16;

MarkFade& GetMarkFade();
// Alpha 0, phase 0, fade value 255 and the digit.
void ResetMarkFade(int32_t digit);
// One frame of the fade; false once it has ended.
bool StepMarkFade();
