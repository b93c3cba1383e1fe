// Subjects, the two context caches and the builds of plain, battle and result contexts.
#include "rules/effects/effect_params.h"

#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "battle/battle_side.h"
#include "data/squads/tag_registry.h"
#include "rules/pilots/pilot_stats.h"
#include "rules/effects/tag_walk.h"

namespace {

struct EffectParamsCache {
    UnitEffectParams* first = nullptr;
    UnitEffectParams* last = nullptr;
    UnitEffectParams* cursor = nullptr;
};

EffectParamsCache g_generalCache;
EffectParamsCache g_battleCache;

void ClearCache(EffectParamsCache& cache);

// At process exit every cached context is deleted.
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

void AppendNode(EffectParamsCache& cache, UnitEffectParams* node) {
    node->prev = cache.last;
    node->next = nullptr;
    if (cache.last != nullptr) {
        cache.last->next = node;
    } else {
        cache.first = node;
    }
    cache.last = node;
}

void RemoveNode(EffectParamsCache& cache, UnitEffectParams* node) {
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
    delete node;
}

UnitEffectParams* FindNode(const EffectParamsCache& cache, const EffectSubject& subject, const EffectSubject& second) {
    for (UnitEffectParams* node = cache.first; node != nullptr; node = node->next) {
        if (node->subject == subject && node->other == second) return node;
    }
    return nullptr;
}

void ClearCache(EffectParamsCache& cache) {
    while (cache.first != nullptr) RemoveNode(cache, cache.first);
    cache = EffectParamsCache{};
}

// The key a context is cached under: the subject completed with its squad or unit where that is possible, so that
// {null, unit} and {squad, unit} of a unit in a squad name the same node.
EffectSubject CacheKeyOf(const EffectSubject& subject) {
    EffectSubject key = subject;
    if (key.unit != nullptr || key.tag != nullptr) key.Resolve();
    return key;
}

// A blank node on the heap for (subject, second); null when the allocation fails.
UnitEffectParams* NewNode(const EffectSubject& subject, const EffectSubject& second) {
    auto* node = new (std::nothrow) UnitEffectParams;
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
        ForEachTagOf(rask::mt::AllTagList(), [this](rask::mt::TagDun* candidate) {
            if (candidate->Unit() != unit) return false;
            tag = candidate;
            return true;
        });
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
    const EffectSubject resolved = CacheKeyOf(*this);
    if (UnitEffectParams* cached = FindNode(g_generalCache, resolved, EffectSubject{})) return cached;
    return BuildEffectParams(resolved, EffectSubject{}, EffectCacheKind::General);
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
    AppendNode(g_battleCache, first);
    UnitEffectParams* second = NewNode(defenderSubject, attackerSubject);
    if (second == nullptr) return;
    AppendNode(g_battleCache, second);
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

int32_t CountCachedEffectParams(EffectCacheKind kind) {
    int32_t count = 0;
    for (const UnitEffectParams* node = CacheOf(kind).first; node != nullptr; node = node->next) ++count;
    return count;
}
