/*
 * Gathers squads in play into a caller's array through one shared walk, with a different test for
 * each query. A collector hands Collect a predicate on side, phase, search exclusion or being
 * aboard, and Collect stores what it accepts and returns the count. The single-squad tests are
 * used by the collectors themselves, so changing IsSearchableSquad also changes what both
 * searchable collectors return. No state is kept between calls.
 */
#include "rules/squads/squad_collectors.h"

#include "data/squads/carriers.h"
#include "data/squads/tag_registry.h"
#include "rules/effects/tag_walk.h"
#include "rules/script_rules/event_services.h"

using rask::mt::TagDun;

namespace {

constexpr uint32_t kModeExcluded = 1u << 11;

// Appends every squad in play that `take` accepts, while there is room.
template <class Take>
int32_t Collect(std::span<TagDun*> out, Take&& take) {
    size_t count = 0;
    ForEachTagOf(rask::mt::InPlayTagList(), [&](TagDun* tag) {
        // Tested before the store so that out[count] stays in bounds, even for an empty span. A
        // full array is not reported: a count equal to its size may mean that squads were left
        // out.
        if (count >= out.size()) return true;
        if (take(tag)) out[count++] = tag;
        return false;
    });
    return static_cast<int32_t>(count);
}

int32_t SideOf(const TagDun* tag) { return tag->State().side; }

// The test is one-sided: a side-0 squad counts side 2 as friendly, but a side-2 squad does not
// count side 0, so swapping the arguments can change the answer.
bool FriendlyOf(const TagDun* tag, const TagDun* other) {
    const int32_t side = SideOf(tag);
    return SideOf(other) == side || (side == 0 && SideOf(other) == 2);
}

}  // namespace

int32_t GetTagPhaseKind(const TagDun* tag) {
    if (tag == nullptr) return -1;
    const int32_t side = SideOf(tag);
    if (side == 0) return (tag->State().aiBits & 1u) != 0 ? kPhaseAllied : kPhasePlayer;
    return side < 4 ? kPhaseAllied : kPhaseEnemy;
}

bool IsTagExcludedFromSearch(const TagDun* tag) {
    return tag != nullptr && (tag->State().modeWord & kModeExcluded) != 0;
}

bool IsSearchableSquad(const TagDun* other) {
    return !rask::mt::IsTagAboard(other) && !IsTagExcludedFromSearch(other);
}

bool IsRelatedSearchableSquad(const TagDun* tag, const TagDun* other) {
    return IsSearchableSquad(other) && TestSideRelation(tag, other);
}

int32_t CollectSquads(bool includeAboard, std::span<TagDun*> out) {
    return Collect(out, [&](TagDun* tag) { return includeAboard || !rask::mt::IsTagAboard(tag); });
}

int32_t CollectRelatedSearchableSquads(const TagDun* tag, std::span<TagDun*> out) {
    if (tag == nullptr) return 0;
    return Collect(out, [&](TagDun* other) { return IsRelatedSearchableSquad(tag, other); });
}

// The given squad matches its own side, so it appears in the result too when it is in play;
// callers that want only the others must skip it.
int32_t CollectSameSideSquads(const TagDun* tag, bool includeAboard, std::span<TagDun*> out) {
    if (tag == nullptr) return 0;
    return Collect(out, [&](TagDun* other) {
        return SideOf(other) == SideOf(tag) && (includeAboard || !rask::mt::IsTagAboard(other));
    });
}

int32_t CollectSearchableSquads(std::span<TagDun*> out) {
    return Collect(out, [](TagDun* tag) { return IsSearchableSquad(tag); });
}

int32_t CollectPhaseSquads(int32_t phaseKind, bool includeAboard, std::span<TagDun*> out) {
    return Collect(out, [&](TagDun* tag) {
        return GetTagPhaseKind(tag) == phaseKind && (includeAboard || !rask::mt::IsTagAboard(tag));
    });
}

int32_t CollectSameGroupSquads(const TagDun* tag, bool includeAboard, std::span<TagDun*> out) {
    if (tag == nullptr) return 0;
    return Collect(out, [&](TagDun* other) {
        // Integer division puts sides 0..3 in group 0 and 4..7 in group 1, so sides 5 and 8 are
        // different groups here although both are kPhaseEnemy.
        return SideOf(other) / 4 == SideOf(tag) / 4 && (includeAboard || !rask::mt::IsTagAboard(other));
    });
}

// The flag has the opposite sense to includeAboard above: true drops the squads aboard, false
// keeps them.
int32_t CollectRelatedSquads(const TagDun* tag, bool skipAboard, std::span<TagDun*> out) {
    if (tag == nullptr) return 0;
    return Collect(out, [&](TagDun* other) {
        return TestSideRelation(tag, other) && !(skipAboard && rask::mt::IsTagAboard(other));
    });
}

int32_t CollectFriendlySquads(const TagDun* tag, bool skipAboard, std::span<TagDun*> out) {
    if (tag == nullptr) return 0;
    return Collect(out, [&](TagDun* other) {
        return FriendlyOf(tag, other) && !(skipAboard && rask::mt::IsTagAboard(other));
    });
}

int32_t CollectFriendlySquadsNotAboard(const TagDun* tag, std::span<TagDun*> out) {
    return CollectFriendlySquads(tag, true, out);
}

int32_t CollectAllFriendlySquads(const TagDun* tag, std::span<TagDun*> out) {
    return CollectFriendlySquads(tag, false, out);
}

int32_t CollectAllRelatedSquads(const TagDun* tag, std::span<TagDun*> out) {
    return CollectRelatedSquads(tag, false, out);
}
