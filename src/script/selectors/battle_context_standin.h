// Test control of the battle-context stand-in: the squads and units a test puts in the current battle.
#pragma once

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

namespace standin {
// No battle: nobody takes part, nobody was shot down.
void ResetBattleContext();
void AddBattleTag(const rask::mt::TagDun* tag);
void AddShotDownUnit(const vela::mt::Coordinator* unit);
}  // namespace standin
