// Subjects, the two context caches and the builds of plain, battle and result contexts.
#include "rules/effects/effect_params.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "rules/providers/battle_side.h"
#include "data/squads/tag_registry.h"
#include "rules/pilots/pilot_stats.h"

namespace {

// Context nodes are pooled: taken from a free list, given back to it, and made in blocks only when more are in use
// at once than ever before, so building and dropping contexts allocates nothing once the pool has grown to the
// map's needs. The blocks live until the process ends.
class EffectNodePool {
public:
    // A node off the free list (a new block when it is empty); null when no block can be had.
    UnitEffectParams* Take() {
        if (free_ == nullptr && !Grow()) return nullptr;
        UnitEffectParams* node = free_;
        free_ = node->next;
        node->next = nullptr;
        return node;
    }
    void Give(UnitEffectParams* node) {
        node->prev = nullptr;
        node->next = free_;
        free_ = node;
    }

private:
    static constexpr size_t kBlockNodes = 32;
    bool Grow() {
        std::unique_ptr<UnitEffectParams[]> block(new (std::nothrow) UnitEffectParams[kBlockNodes]);
        if (block == nullptr) return false;
        for (size_t i = 0; i < kBlockNodes; ++i) Give(&block[i]);
        blocks_.push_back(std::move(block));
        return true;
    }
    std::vector<std::unique_ptr<UnitEffectParams[]>> blocks_;
    UnitEffectParams* free_ = nullptr;
};

// A cache: its nodes in the order they were added, and an index from a key (subject, second) to the first node of
// that key in that order, so that a search costs the same however many contexts the map has. Open addressing with
// linear probing; the table doubles when half full and keeps its size when the cache is emptied.
struct EffectParamsCache {
    UnitEffectParams* first = nullptr;
    UnitEffectParams* last = nullptr;
    UnitEffectParams* cursor = nullptr;
    int32_t count = 0;
    std::vector<UnitEffectParams*> index;  // null: an empty place
    size_t indexed = 0;
};

EffectNodePool g_nodePool;
EffectParamsCache g_generalCache;
EffectParamsCache g_battleCache;
uint64_t g_nodesRemoved = 0;  // counts every removal of nodes from either cache

// What a search for a unit's plain context answers from besides the unit: the nodes in the cache (a node once
// indexed stays the one found for its key until it leaves) and the squad search's list of all squads and every
// squad's slots (their change stamps).
struct PlainSearchState {
    uint64_t removed = 0;
    const TagListMng* list = nullptr;
    uint64_t listStamp = 0;
    uint64_t slotsStamp = 0;

    static PlainSearchState Now() {
        const TagListMng& list = rask::mt::AllTagList();
        return {g_nodesRemoved, &list, list.GetChangeStamp(), rask::mt::GetSquadSlotsStamp()};
    }
    bool operator==(const PlainSearchState&) const = default;
};

// The plain context last found for a unit named alone ({null, unit}: its squad is searched for first), so that the
// same question again (a squad's weapons asked one after another) skips the squad search and the index. Kept with
// the state from before its search: it is the answer while that state stands (anything changed during the search
// makes it stale at once).
class LastPlainContext {
public:
    UnitEffectParams* Find(const vela::mt::Coordinator* unit) const {
        return unit == unit_ && unit != nullptr && PlainSearchState::Now() == before_ ? node_ : nullptr;
    }
    void Keep(const PlainSearchState& before, const vela::mt::Coordinator* unit, UnitEffectParams* node) {
        before_ = before;
        unit_ = node != nullptr ? unit : nullptr;
        node_ = node;
    }

private:
    PlainSearchState before_;
    const vela::mt::Coordinator* unit_ = nullptr;
    UnitEffectParams* node_ = nullptr;
};
LastPlainContext g_lastPlain;

void ClearCache(EffectParamsCache& cache);

// At process exit every cached context goes back to the pool (whose blocks go after it).
struct EffectCachesAtExit {
    ~EffectCachesAtExit() {
        ClearCache(g_generalCache);
        ClearCache(g_battleCache);
    }
};
EffectCachesAtExit g_effectCachesAtExit;

EffectParamsCache& CacheOf(EffectCacheKind kind) {
    return kind == EffectCacheKind::General ? g_generalCache : g_battleCache;
}

bool HasKey(const UnitEffectParams* node, const EffectSubject& subject, const EffectSubject& second) {
    return node->subject == subject && node->other == second;
}

size_t HashOf(const EffectSubject& subject, const EffectSubject& second) {
    uint64_t h = 0;
    for (const void* p : {static_cast<const void*>(subject.tag), static_cast<const void*>(subject.unit),
                          static_cast<const void*>(second.tag), static_cast<const void*>(second.unit)}) {
        h = (h ^ reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    return static_cast<size_t>(h);
}

// The place of the key's entry, or of the empty place where it would go.
size_t PlaceOf(const EffectParamsCache& cache, const EffectSubject& subject, const EffectSubject& second) {
    const size_t mask = cache.index.size() - 1;
    size_t at = HashOf(subject, second) & mask;
    while (cache.index[at] != nullptr && !HasKey(cache.index[at], subject, second)) at = (at + 1) & mask;
    return at;
}

// Indexes the node unless its key is indexed already (an older node of the key stays the one found).
void IndexNode(EffectParamsCache& cache, UnitEffectParams* node) {
    if ((cache.indexed + 1) * 2 > cache.index.size()) {
        std::vector<UnitEffectParams*> old(std::max<size_t>(64, cache.index.size() * 2), nullptr);
        old.swap(cache.index);
        cache.indexed = 0;
        for (UnitEffectParams* entry : old) {
            if (entry != nullptr) IndexNode(cache, entry);
        }
    }
    const size_t at = PlaceOf(cache, node->subject, node->other);
    if (cache.index[at] != nullptr) return;
    cache.index[at] = node;
    ++cache.indexed;
}

// Takes the node out of the index; the next node of its key in the cache's order, if any, is found instead.
void UnindexNode(EffectParamsCache& cache, UnitEffectParams* node) {
    const size_t mask = cache.index.size() - 1;
    size_t hole = PlaceOf(cache, node->subject, node->other);
    if (cache.index[hole] != node) return;
    // Backward-shift deletion: later entries of the probe run move up into the hole where their home allows.
    for (size_t at = (hole + 1) & mask; cache.index[at] != nullptr; at = (at + 1) & mask) {
        const size_t home = HashOf(cache.index[at]->subject, cache.index[at]->other) & mask;
        if (((at - home) & mask) >= ((at - hole) & mask)) {
            cache.index[hole] = cache.index[at];
            hole = at;
        }
    }
    cache.index[hole] = nullptr;
    --cache.indexed;
    for (UnitEffectParams* later = node->next; later != nullptr; later = later->next) {
        if (HasKey(later, node->subject, node->other)) {
            IndexNode(cache, later);
            break;
        }
    }
}

void AppendNode(EffectParamsCache& cache, UnitEffectParams* node) {
    node->prev = cache.last;
    node->next = nullptr;
    if (cache.last != nullptr) {
        cache.last->next = node;
    } else {
        cache.first = node;
    }
    cache.last = node;
    ++cache.count;
    IndexNode(cache, node);
}

void RemoveNode(EffectParamsCache& cache, UnitEffectParams* node) {
    UnindexNode(cache, node);
    if (node->prev != nullptr) {
        node->prev->next = node->next;
    } else {
        cache.first = node->next;
    }
    if (node->next != nullptr) {
        node->next->prev = node->prev;
    } else {
        cache.last = node->prev;
    }
    if (cache.cursor == node) cache.cursor = nullptr;
    --cache.count;
    ++g_nodesRemoved;
    g_nodePool.Give(node);
}

UnitEffectParams* FindNode(const EffectParamsCache& cache, const EffectSubject& subject, const EffectSubject& second) {
    if (cache.indexed == 0) return nullptr;
    return cache.index[PlaceOf(cache, subject, second)];
}

void ClearCache(EffectParamsCache& cache) {
    ++g_nodesRemoved;
    for (UnitEffectParams* node = cache.first; node != nullptr;) {
        UnitEffectParams* next = node->next;
        g_nodePool.Give(node);
        node = next;
    }
    cache.first = cache.last = cache.cursor = nullptr;
    cache.count = 0;
    std::fill(cache.index.begin(), cache.index.end(), nullptr);
    cache.indexed = 0;
}

// The key a context is cached under: the subject completed with its squad or unit where that is possible, so that
// {null, unit} and {squad, unit} of a unit in a squad name the same node.
EffectSubject CacheKeyOf(const EffectSubject& subject) {
    EffectSubject key = subject;
    if (key.unit != nullptr || key.tag != nullptr) key.Resolve();
    return key;
}

// A blank node from the pool for (subject, second); null when none can be had.
UnitEffectParams* NewNode(const EffectSubject& subject, const EffectSubject& second) {
    UnitEffectParams* node = g_nodePool.Take();
    if (node != nullptr) node->Reset(subject, second);
    return node;
}

}  // namespace

bool IsTagOnMap(const rask::mt::TagDun* tag) {
    if (tag == nullptr) return false;
    const uint32_t flags = tag->State().stateFlags;
    return ((flags & 0x4u) != 0 && (flags & (1u << 29)) == 0) || (flags & 0x40u) != 0;
}

void UnitEffectParams::Reset(const EffectSubject& first, const EffectSubject& second) {
    subject = first;
    other = second;
    header = EffectQueryHeader{};
    std::memset(lists, 0, sizeof lists);
    mask = 0;
    compareValue = 0;
    selectorIndex = -1;
    countRegister = 0;
    auraMarker = 0;
    flaggedMarker = 0;
    statsState = 255;
    std::memset(cachedPilotStats, 0, sizeof cachedPilotStats);
    prev = nullptr;
    next = nullptr;
}

bool EffectSubject::Resolve() {
    if (tag == nullptr) {
        if (unit == nullptr) return false;
        tag = rask::mt::FindFirstTagOfUnit(unit);
        return tag != nullptr;
    }
    if (unit != nullptr) {
        if (tag->Unit() == unit) return true;
        if (unit->owner != nullptr && unit->owner->Unit() == unit) {
            tag = unit->owner;
            return true;
        }
        return false;
    }
    unit = tag->Unit();
    return unit != nullptr;
}

UnitEffectParams* EffectSubject::GetEffectParams() {
    if (unit == nullptr) return nullptr;
    if (tag == nullptr) {
        if (UnitEffectParams* kept = g_lastPlain.Find(unit)) return kept;
    }
    const PlainSearchState before = tag == nullptr ? PlainSearchState::Now() : PlainSearchState{};
    const EffectSubject resolved = CacheKeyOf(*this);
    UnitEffectParams* found = FindNode(g_generalCache, resolved, EffectSubject{});
    if (found == nullptr) found = BuildEffectParams(resolved, EffectSubject{}, EffectCacheKind::General);
    if (tag == nullptr) g_lastPlain.Keep(before, unit, found);
    return found;
}

UnitEffectParams* EffectSubject::GetEffectParamsAgainst(const EffectSubject& second) {
    EffectSubject(*this).GetEffectParams();
    EffectSubject(second).GetEffectParams();
    if (unit == nullptr) return nullptr;
    const EffectSubject self = CacheKeyOf(*this);
    const EffectSubject against = CacheKeyOf(second);
    if (UnitEffectParams* cached = FindNode(g_generalCache, self, against)) return cached;
    return BuildEffectParams(self, against, EffectCacheKind::General);
}

UnitEffectParams* GetEffectParams(vela::mt::Coordinator* unit, rask::mt::TagDun* tag) {
    EffectSubject subject{tag, unit};
    return subject.GetEffectParams();
}

UnitEffectParams* BuildEffectParams(const EffectSubject& subject, const EffectSubject& second, EffectCacheKind cache) {
    // Built in place: the node is appended only once it is complete.
    UnitEffectParams* node = NewNode(subject, second);
    if (node == nullptr) return nullptr;
    GatherUnitEffects(*node);
    if (IsTagOnMap(node->subject.tag)) ApplyAuraSources(*node);
    AppendNode(CacheOf(cache), node);
    if (vela::mt::Coordinator* unit = node->subject.unit; unit != nullptr && unit->pilot != nullptr) {
        PilotStats stats;
        ComputePilotStats(unit->pilot, stats, nullptr);
    }
    return node;
}

void GetBattleEffectParamsPair(const BattleSide* sideA, int32_t indexA, const BattleSide* sideB, int32_t indexB,
                               UnitEffectParams*& attacker, UnitEffectParams*& defender) {
    attacker = nullptr;
    defender = nullptr;
    if (sideA == nullptr || sideB == nullptr) return;
    EffectSubject attackerSubject{sideA->tag, sideA->Participant(indexA)};
    EffectSubject defenderSubject{sideB->tag, sideB->Participant(indexB)};
    UnitEffectParams* forward = FindNode(g_battleCache, attackerSubject, defenderSubject);
    UnitEffectParams* backward = FindNode(g_battleCache, defenderSubject, attackerSubject);
    if (forward != nullptr && backward != nullptr) {
        attacker = forward;
        defender = backward;
        return;
    }
    EffectSubject(attackerSubject).GetEffectParams();
    EffectSubject(defenderSubject).GetEffectParams();
    UnitEffectParams* first = NewNode(attackerSubject, defenderSubject);
    if (first == nullptr) return;
    UnitEffectParams* second = NewNode(defenderSubject, attackerSubject);
    if (second == nullptr) {
        AppendNode(g_battleCache, first);  // left blank, as when no second node can be had
        return;
    }
    for (UnitEffectParams* node : {first, second}) {
        node->header.sideA = sideA;
        node->header.indexA = indexA;
        node->header.sideB = sideB;
        node->header.indexB = indexB;
    }
    GatherBattleEffects(*first);
    GatherBattleEffects(*second);
    std::swap(first->lists[2], second->lists[2]);
    ApplyAuraSources(*first);
    ApplyAuraSources(*second);
    // Cached under their subjects as the gathers completed them (nothing reads the battle cache meanwhile).
    AppendNode(g_battleCache, first);
    AppendNode(g_battleCache, second);
    attacker = first;
    defender = second;
}

void BuildBattleResultEffectParams(UnitEffectParams& contextA, UnitEffectParams& contextB,
                                   const BattleParticipantRecord& participantA,
                                   const BattleParticipantRecord& participantB, int32_t roleA, int32_t roleB) {
    const EffectSubject subjectA{participantA.tag, participantA.unit};
    const EffectSubject subjectB{participantB.tag, participantB.unit};
    contextA.Reset(subjectA, subjectB);
    contextB.Reset(subjectB, subjectA);
    contextA.header.resultRole = roleA;
    contextB.header.resultRole = roleB;
    contextA.header.sideKind = participantA.kind;
    contextB.header.sideKind = participantB.kind;
    GatherBattleEffects(contextA);
    GatherBattleEffects(contextB);
    std::swap(contextA.lists[2], contextB.lists[2]);
}

void DropEffectParams(const EffectSubject& subject) { DropEffectParamsAgainst(subject, EffectSubject{}); }

void DropEffectParamsAgainst(const EffectSubject& subject, const EffectSubject& second) {
    if (UnitEffectParams* node = FindNode(g_generalCache, CacheKeyOf(subject), CacheKeyOf(second))) {
        RemoveNode(g_generalCache, node);
    }
}

UnitEffectParams* FindCachedEffectParams(const EffectSubject& subject) {
    return FindNode(g_generalCache, CacheKeyOf(subject), EffectSubject{});
}

void ClearEffectCaches() {
    ResetAuraSources();
    ClearCache(g_generalCache);
    ClearCache(g_battleCache);
}

int32_t CountCachedEffectParams(EffectCacheKind kind) { return CacheOf(kind).count; }
