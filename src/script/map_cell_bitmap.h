// The squad move that the event layer asks of the map and the script layer's current squad.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// Disembarks an aboard squad; a non-zero speed starts the map's move animation to (x, y), 0 places it there at
// once, re-derives its layer and marks the unit lists dirty.
void StartTagMove(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, uint32_t flags);
// The script layer's current squad (null for none).
void SetCurrentScriptTag(rask::mt::TagDun* tag);
rask::mt::TagDun* GetCurrentScriptTag();
