// The effect package reader on arbitrary bytes: every span it gives lies inside the entry, and every frame's sprites
// are read within the animation data.
#include "draw2d/effect/effect_package.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Reads the input as an effect package and, once it is accepted, traps if a section span leaves
// the input, the copied cue list lacks its end mark, or a frame's sprite range passes the sprite
// count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> entry(data, size);
    EffectPackageView view;
    if (ReadEffectPackage(entry, view) != EffectPackageError::kNone) return 0;
    const auto inside = [&](std::span<const uint8_t> s) {
        // An empty span may hold a null pointer, which the range test below would trap on.
        if (s.empty()) return;
        if (s.data() < data || s.data() + s.size() > data + size) __builtin_trap();
    };
    inside(view.headerAndAnimation);
    inside(view.set1Descriptor);
    inside(view.set2Descriptor);
    inside(view.globalCues);
    inside(view.slotCues);
    std::array<EffectCue, 16> cues{};
    const int copied = CopyEffectCues(view.globalCues, cues);
    // The count is tested first because it then indexes the array: at most 15 cues leave slot 15
    // for the closing entry with frame -1.
    if (copied > 15 || cues[static_cast<std::size_t>(copied)].frame != -1) __builtin_trap();
    const EffectAnimation animation(view.animation);
    for (int f = -1; f < 64; ++f) {
        int32_t first = 0;
        int32_t count = 0;
        animation.FrameSprites(f, first, count);
        if (count > kEffectSpriteListCapacity || first + count > animation.SpriteCount()) __builtin_trap();
        for (int32_t n = first; n < first + count; ++n) (void)animation.Sprite(n);
    }
    return 0;
}
