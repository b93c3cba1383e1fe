// What a message window reads of the command being shown each frame: two flags and the vertical offset its frame
// is drawn at. The script engine fills one per frame and passes it down to the windows.
#pragma once
#include <cstdint>

namespace MtA {

struct MessageCommandView {
    // The frame and text are not drawn this frame (the window still advances).
    static constexpr uint32_t kNoDraw = 1u << 0;
    // A running open slide ends now.
    static constexpr uint32_t kEndAnimation = 1u << 3;

    uint32_t flags = 0;
    int32_t verticalOffset = 0;

    bool Has(uint32_t bit) const { return (flags & bit) != 0; }
};

// A window's per-frame draw: hook 1 draws its frame, hooks 2 and 3 are extra draws.
using DialogueWindowHook = void (*)(const MessageCommandView& view);

}  // namespace MtA
