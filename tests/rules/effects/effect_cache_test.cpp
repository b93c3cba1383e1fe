// The context caches: what a map's contexts hold (recorded before the caches were indexed and pooled, the aura pass
// trimmed and the squad walks made in place) and how searches answer as contexts come and go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "effect_fixture.h"

namespace {

using ruletest::EffectWorld;
using vela::mt::Coordinator;
using rask::mt::TagDun;

// FNV-1a over a context's accumulated lists and the values a build leaves beside them.
void Digest(uint64_t& hash, const UnitEffectParams* context) {
    auto add = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3ull;
    };
    ASSERT_NE(context, nullptr);
    add(context->lists, sizeof context->lists);
    add(&context->countRegister, sizeof context->countRegister);
    add(&context->auraMarker, sizeof context->auraMarker);
    add(&context->flaggedMarker, sizeof context->flaggedMarker);
    add(&context->statsState, sizeof context->statsState);
    add(context->cachedPilotStats, sizeof context->cachedPilotStats);
}

class EffectCacheTest : public EffectWorld {
protected:
    // 18 squads on a 6 x 3 grid two cells apart, every third an enemy, one off the map: eight skills each (HP,
    // Will, two-subject and stat-comparing conditions among them), the squad aura on every fourth, commander
    // level 2 on every fifth, the pilot ability with an area count on every third.
    void Build() {
        constexpr uint8_t kSkills[8] = {52, 63, 66, 82, 81, 14, 123, 9};
        for (int i = 0; i < kSquads; ++i) {
            Coordinator* unit = Make(static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(i + 1) << 16),
                                     (i + 1) << 16);
            unit->pilot->data->level = static_cast<uint8_t>(10 + i);
            unit->pilot->data->will = static_cast<int16_t>(100 + 7 * i);
            unit->robot->data->hp = 300 + 97 * i;
            for (int s = 0; s < 8; ++s) GiveSkill(unit, s, kSkills[(s + i) % 8]);
            if (i % 4 == 0) GiveSkill(unit, 7, 119);
            if (i % 5 == 0) GiveSkill(unit, 6, 88);
            if (i % 3 == 0) unit->pilot->data->pilotAbility = 86;
            const int side = i % 3 == 2 ? 12 : 0;
            tags.push_back(Place(unit, side, static_cast<int16_t>(2 + i % 6 * 2), static_cast<int16_t>(2 + i / 6 * 2),
                                 i != 7));
            units.push_back(unit);
        }
    }

    uint64_t PlainDigest() {
        uint64_t hash = 0xCBF29CE484222325ull;
        for (int i = 0; i < kSquads; ++i) Digest(hash, GetEffectParams(units[i], tags[i]));
        return hash;
    }

    // Each squad of side 0 against the enemy after it.
    uint64_t BattleDigest() {
        uint64_t hash = 0xCBF29CE484222325ull;
        for (int i = 0; i + 2 < kSquads; i += 3) {
            for (int a : {i, i + 1}) {
                const BattleSide attacker = SideOf(tags[a], units[a]);
                const BattleSide defender = SideOf(tags[i + 2], units[i + 2]);
                UnitEffectParams* forward = nullptr;
                UnitEffectParams* backward = nullptr;
                GetBattleEffectParamsPair(&attacker, 0, &defender, 0, forward, backward);
                Digest(hash, forward);
                Digest(hash, backward);
            }
        }
        return hash;
    }

    static constexpr int kSquads = 18;
    std::vector<Coordinator*> units;
    std::vector<TagDun*> tags;
};

TEST_F(EffectCacheTest, AMapsContextsHoldWhatTheyHeldBeforeTheCachesWereIndexed) {
    Build();
    // Recorded from the contexts of this map before the change, in this order.
    constexpr uint64_t kPlain = 6900990354056169228ull;
    constexpr uint64_t kBattle = 7535237309429396032ull;
    EXPECT_EQ(PlainDigest(), kPlain);
    EXPECT_EQ(BattleDigest(), kBattle);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), kSquads);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::Battle), 24);
    EXPECT_EQ(CountAuraSources(), 8);  // the aura on squads 0, 4, 8, 12, 16, the commanders 5, 10, 15
    // Built again from empty caches, in the same order, the same.
    ClearEffectCaches();
    EXPECT_EQ(PlainDigest(), kPlain);
    EXPECT_EQ(BattleDigest(), kBattle);
}

TEST_F(EffectCacheTest, SearchesFindEachKeysOldestContextAsContextsComeAndGo) {
    Build();
    PlainDigest();  // every squad's plain context first, so that building the pairs builds nothing else
    // Every ordered pair of squads: 324 contexts against a second subject, more than the index starts with.
    std::vector<UnitEffectParams*> built;
    for (int a = 0; a < kSquads; ++a) {
        for (int b = 0; b < kSquads; ++b) {
            built.push_back(BuildEffectParams(EffectSubject{tags[a], units[a]}, EffectSubject{tags[b], units[b]},
                                              EffectCacheKind::General));
        }
    }
    ASSERT_EQ(CountCachedEffectParams(EffectCacheKind::General), kSquads + kSquads * kSquads);
    // A second context of the key (0, 1): the search keeps answering the first.
    const EffectSubject first{tags[0], units[0]};
    const EffectSubject second{tags[1], units[1]};
    UnitEffectParams* again = BuildEffectParams(first, second, EffectCacheKind::General);
    EXPECT_EQ(EffectSubject(first).GetEffectParamsAgainst(second), built[1]);
    // Dropping every third pair: those are gone, the others still found, each under its own key.
    for (size_t k = 0; k < built.size(); k += 3) {
        DropEffectParamsAgainst(EffectSubject{tags[k / kSquads], units[k / kSquads]},
                                EffectSubject{tags[k % kSquads], units[k % kSquads]});
    }
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), kSquads + kSquads * kSquads + 1 - 108);
    for (size_t k = 0; k < built.size(); ++k) {
        const int a = static_cast<int>(k / kSquads);
        const int b = static_cast<int>(k % kSquads);
        if (k % 3 == 0) continue;
        const EffectSubject self{tags[a], units[a]};
        const EffectSubject other{tags[b], units[b]};
        UnitEffectParams* found = EffectSubject(self).GetEffectParamsAgainst(other);
        EXPECT_EQ(found, built[k]) << a << " against " << b;
    }
    // Key (0, 1) had two contexts; dropping the first leaves the second to be found, dropping that leaves none.
    DropEffectParamsAgainst(first, second);
    const int32_t before = CountCachedEffectParams(EffectCacheKind::General);
    EXPECT_EQ(EffectSubject(first).GetEffectParamsAgainst(second), again);
    DropEffectParamsAgainst(first, second);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), before - 1);
    // Plain contexts (the null second subject) are another key: each squad's is found, none was dropped above.
    for (int i = 0; i < kSquads; ++i) {
        UnitEffectParams* plain = FindCachedEffectParams(EffectSubject{tags[i], units[i]});
        ASSERT_NE(plain, nullptr) << i;
        EXPECT_EQ(plain->subject.unit, units[i]);
        EXPECT_TRUE(plain->other.IsNull());
    }
}

// Random maps, dense enough that aura sources stand on either side of every reach: skills from a pool holding the
// squad aura and the commander levels, pilot abilities whose auras reach 3 or 10, count squads in an area, need the
// support range or reach any distance, robot abilities reaching 1. Digests recorded from each seed's contexts before
// the aura pass passed over sources out of reach.
class EffectRandomMapTest : public EffectWorld {
protected:
    void Build(uint32_t seed) {
        std::mt19937 rng(seed);
        auto pick = [&rng](uint32_t n) { return static_cast<int32_t>(rng() % n); };
        constexpr uint8_t kSkillPool[] = {52, 63, 66, 82, 81, 14, 123, 9, 119, 87, 88, 89, 90, 0};
        constexpr uint8_t kPilotAbilities[] = {0, 9, 24, 83, 85, 86, 105, 112, 118, 166};
        constexpr uint8_t kRobotAbilities[] = {0, 26, 73};
        constexpr int kSides[] = {0, 0, 12, 3};
        for (int i = 0; i < kSquads; ++i) {
            Coordinator* unit = Make(static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(i + 1) << 16),
                                     (i + 1) << 16);
            unit->pilot->data->level = static_cast<uint8_t>(1 + pick(60));
            unit->pilot->data->will = static_cast<int16_t>(100 + pick(71));
            unit->robot->data->hp = 1 + pick(1000);
            for (int s = 0; s < 8; ++s) GiveSkill(unit, s, kSkillPool[pick(sizeof kSkillPool)], 1 + pick(4));
            unit->pilot->data->pilotAbility = kPilotAbilities[pick(sizeof kPilotAbilities)];
            unit->robot->data->robotAbility = kRobotAbilities[pick(sizeof kRobotAbilities)];
            const int side = kSides[pick(4)];
            const auto x = static_cast<int16_t>(pick(15));
            const auto y = static_cast<int16_t>(pick(15));
            tags.push_back(Place(unit, side, x, y, pick(10) != 0));
            units.push_back(unit);
        }
    }

    // Every squad's plain context, then each squad against the next in battle.
    uint64_t MapDigest() {
        uint64_t hash = 0xCBF29CE484222325ull;
        for (int i = 0; i < kSquads; ++i) Digest(hash, GetEffectParams(units[i], tags[i]));
        for (int i = 0; i + 1 < kSquads; i += 2) {
            const BattleSide attacker = SideOf(tags[i], units[i]);
            const BattleSide defender = SideOf(tags[i + 1], units[i + 1]);
            UnitEffectParams* forward = nullptr;
            UnitEffectParams* backward = nullptr;
            GetBattleEffectParamsPair(&attacker, 0, &defender, 0, forward, backward);
            Digest(hash, forward);
            Digest(hash, backward);
        }
        return hash;
    }

    static constexpr int kSquads = 60;
    std::vector<Coordinator*> units;
    std::vector<TagDun*> tags;
};

TEST_F(EffectRandomMapTest, ContextsHoldWhatTheyHeldBeforeSourcesOutOfReachWerePassedOver) {
    struct Case {
        uint32_t seed;
        uint64_t digest;
    };
    const Case cases[] = {
        {1, 14767273412567461439ull},
        {2, 12987222048214470296ull},
        {3, 17590477375514038546ull},
        {4, 9709994090337216016ull},
    };
    for (const Case& c : cases) {
        Build(c.seed);
        EXPECT_EQ(MapDigest(), c.digest) << "seed " << c.seed;
        ClearEffectCaches();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        rask::mt::TagManagerDun::DestroyInstance();
        units.clear();
        tags.clear();
    }
}

// A unit named alone is completed with the first squad of all squads that holds it, as it stands at each ask: after
// it moved to another squad the context asked for is that squad's, and once no listed squad holds it, it has none.
TEST_F(EffectCacheTest, AUnitAloneIsKeyedToTheSquadHoldingItAtTheTimeOfAsking) {
    Build();
    Coordinator* unit = units[3];
    EXPECT_EQ(GetEffectParams(unit, nullptr), GetEffectParams(unit, tags[3]));
    ASSERT_TRUE(tags[3]->RemoveAt(0));
    TagDun* next = rask::mt::AllocateTag(5, 40, 0);
    ASSERT_TRUE(next->AddUnit(unit));
    const UnitEffectParams* moved = GetEffectParams(unit, nullptr);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->subject.tag, next);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 2);
    // Squad 2, earlier among all squads, takes the unit as well: it is the one found from now on.
    tags[2]->PutInSlot(0, unit);
    EXPECT_EQ(GetEffectParams(unit, nullptr)->subject.tag, tags[2]);
    tags[2]->PutInSlot(0, units[2]);
    rask::mt::DropTagFromLists(next);
    EXPECT_EQ(GetEffectParams(unit, nullptr)->subject.tag, nullptr);
}

}  // namespace
