// The BGM title that the BGM lists show for a unit's robot.
#pragma once

namespace vela::mt {
class Coordinator;
}

// A custom title, a random-choice text, the main-theme text, the BGM table row's title or the unknown-title text;
// never null.
const char* GetUnitBgmTitle(const vela::mt::Coordinator* unit);
