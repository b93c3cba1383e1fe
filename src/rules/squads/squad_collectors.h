// Squad collectors: the squads in play by side, phase and state, in list order, into a caller array (room for 243
// squads; a smaller array takes what fits). Each answers the number written.
#pragma once
#include <cstdint>
#include <span>

#include "data/unit_rules.h"

namespace rask::mt {
class TagDun;
}

// Phase kinds: the groups that act in turn on the map.
inline constexpr int32_t kPhasePlayer = 0;  // side 0, not AI-controlled
inline constexpr int32_t kPhaseAllied = 1;  // sides 1..3, and AI-controlled side-0 squads
inline constexpr int32_t kPhaseEnemy = 2;   // sides 4 and above

// The phase kind a squad acts in; -1 for no squad.
int32_t GetTagPhaseKind(const rask::mt::TagDun* tag);
// Mode-word bit 11: the squad is left out of searches.
bool IsTagExcludedFromSearch(const rask::mt::TagDun* tag);

// What CollectSearchableSquads and CollectRelatedSearchableSquads take, one squad at a time.
bool IsSearchableSquad(const rask::mt::TagDun* other);
bool IsRelatedSearchableSquad(const rask::mt::TagDun* tag, const rask::mt::TagDun* other);

int32_t CollectSquads(bool includeAboard, std::span<rask::mt::TagDun*> out);
// Not aboard, not excluded, and a side the given squad may attack.
int32_t CollectRelatedSearchableSquads(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out);
int32_t CollectSameSideSquads(const rask::mt::TagDun* tag, bool includeAboard, std::span<rask::mt::TagDun*> out);
// Not aboard and not excluded.
int32_t CollectSearchableSquads(std::span<rask::mt::TagDun*> out);
int32_t CollectPhaseSquads(int32_t phaseKind, bool includeAboard, std::span<rask::mt::TagDun*> out);
// Side / 4 equal to the given squad's.
int32_t CollectSameGroupSquads(const rask::mt::TagDun* tag, bool includeAboard, std::span<rask::mt::TagDun*> out);
// A side the given squad may attack.
int32_t CollectRelatedSquads(const rask::mt::TagDun* tag, bool skipAboard, std::span<rask::mt::TagDun*> out);
// The same side; a side-0 squad's friends include side 2.
int32_t CollectFriendlySquads(const rask::mt::TagDun* tag, bool skipAboard, std::span<rask::mt::TagDun*> out);

// The fixed-argument forms (one serves both entry points that skip aboard squads).
int32_t CollectFriendlySquadsNotAboard(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out);
int32_t CollectAllFriendlySquads(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out);
int32_t CollectAllRelatedSquads(const rask::mt::TagDun* tag, std::span<rask::mt::TagDun*> out);
