// The notification that follows a squad's action on the map.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// When its switch is on, records (squad, result) and runs the notification that follows the action.
void NotifyTagActionResult(rask::mt::TagDun* tag, bool result);
