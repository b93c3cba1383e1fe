// What the selectors read of the current battle: the squads taking part (attacker, defender or every target of a
// map weapon, supporting attacker, supporting defender) and the units shot down in it. Both read the battle the
// battle-event queries read (script/battleev/battle_event_context.h).
#pragma once

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// False for null and when no battle is current.
bool IsTagInCurrentBattle(const rask::mt::TagDun* tag);
bool WasUnitShotDownInCurrentBattle(const vela::mt::Coordinator* unit);
