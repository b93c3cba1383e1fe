// Stand-in: the battle layer's battle context (its participant squads and the shot-down marks of its action
// records) is not read yet. Nobody takes part in a battle and nobody is shot down unless a test says so.
#include "script/selectors/battle_context.h"
#include "script/selectors/battle_context_standin.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr std::size_t kBattleContextCapacity = 16;

struct BattleContextStandIn {
    std::array<const rask::mt::TagDun*, kBattleContextCapacity> tags{};
    std::size_t tagCount = 0;
    std::array<const vela::mt::Coordinator*, kBattleContextCapacity> shotDown{};
    std::size_t shotDownCount = 0;
};

BattleContextStandIn g_battleContext;

template <class T>
bool Holds(const std::array<const T*, kBattleContextCapacity>& items, std::size_t count, const T* item) {
    return item != nullptr && std::find(items.begin(), items.begin() + count, item) != items.begin() + count;
}

}  // namespace

bool IsTagInCurrentBattle(const rask::mt::TagDun* tag) {
    return Holds(g_battleContext.tags, g_battleContext.tagCount, tag);
}

bool WasUnitShotDownInCurrentBattle(const vela::mt::Coordinator* unit) {
    return Holds(g_battleContext.shotDown, g_battleContext.shotDownCount, unit);
}

namespace standin {

void ResetBattleContext() { g_battleContext = BattleContextStandIn{}; }

void AddBattleTag(const rask::mt::TagDun* tag) {
    if (g_battleContext.tagCount < kBattleContextCapacity) g_battleContext.tags[g_battleContext.tagCount++] = tag;
}

void AddShotDownUnit(const vela::mt::Coordinator* unit) {
    if (g_battleContext.shotDownCount < kBattleContextCapacity) {
        g_battleContext.shotDown[g_battleContext.shotDownCount++] = unit;
    }
}

}  // namespace standin
