#include <gtest/gtest.h>

#include <cstring>

#include "base/main_sequence_state.h"
#include "rules/providers/battle_side.h"
#include "rules/effects/effect_conditions.h"
#include "data/providers/im_resources.h"
#include "rules/effects/effect_fixture.h"
#include "support/fake_picture_files.h"

namespace {

using ruletest::ClauseOf;
using ruletest::Condition;
using ruletest::Effect;

class EffectGatherTest : public ruletest::EffectWorld {
protected:
    // An aura of +5 aura SP (type 142) to whoever it reaches; the condition holds for every receiver.
    const std::vector<EffectCondition> auraConditions_ = {Condition(0, 0)};
    const std::vector<EffectRecord> auraEffects_ = {Effect(142, 5)};
    const std::vector<EffectClause> auraClauses_ = {ClauseOf(auraConditions_, auraEffects_)};
    const AbilityEntry auraEntry_ = EntryOf(auraClauses_);
};

TEST_F(EffectGatherTest, AurasReachOnlyUnitsOnTheMapIncludingTheSourceItself) {
    vela::mt::Coordinator* source = Make();
    rask::mt::TagDun* sourceTag = Place(source, 0, 0, 0);
    GivePilotAbility(source, auraEntry_);
    vela::mt::Coordinator* near = Make();
    rask::mt::TagDun* nearTag = Place(near, 0, 1, 0);
    vela::mt::Coordinator* offMap = Make();
    rask::mt::TagDun* offTag = Place(offMap, 0, 2, 0, false);

    UnitEffectParams* own = GetEffectParams(source, sourceTag);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetAuraSpGain(), 5);  // its own aura, with itself as source and receiver
    EXPECT_EQ(own->auraMarker, 1);
    EXPECT_EQ(GetEffectParams(near, nearTag)->GetAuraSpGain(), 5);
    EXPECT_EQ(GetEffectParams(offMap, offTag)->GetAuraSpGain(), 0);
    EXPECT_EQ(CountAuraSources(), 1);

    // Off the map, not even its own aura.
    ClearEffectCaches();
    sourceTag->State().stateFlags = 0;
    EXPECT_EQ(GetEffectParams(source, sourceTag)->GetAuraSpGain(), 0);

    // The plain general gather applies no type above 117, so nothing else carried the aura's type.
    EXPECT_EQ(GetEffectParams(source, sourceTag)->lists[1].Slot(23).value, 0);
    EXPECT_EQ(GetEffectParams(nullptr, sourceTag), nullptr);
}

TEST_F(EffectGatherTest, TheOpponentIsNeverASourceInABattleContext) {
    vela::mt::Coordinator* attacker = Make();
    vela::mt::Coordinator* defender = Make();
    vela::mt::Coordinator* bystander = Make();
    rask::mt::TagDun* attackerTag = Place(attacker, 0, 0, 0);
    rask::mt::TagDun* defenderTag = Place(defender, 12, 1, 0);
    Place(bystander, 0, 0, 1);
    GivePilotAbility(attacker, auraEntry_);
    GivePilotAbility(defender, auraEntry_);
    GivePilotAbility(bystander, auraEntry_);
    const BattleSide sideA = SideOf(attackerTag, attacker);
    const BattleSide sideB = SideOf(defenderTag, defender);

    UnitEffectParams* a = nullptr;
    UnitEffectParams* b = nullptr;
    GetBattleEffectParamsPair(&sideA, 0, &sideB, 0, a, b);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Own gather (5) + own aura (5) + the bystander's aura (5); the opponent's aura never applies.
    EXPECT_EQ(a->GetAuraSpGain(), 15);
    EXPECT_EQ(b->GetAuraSpGain(), 15);
    EXPECT_EQ(a->subject.unit, attacker);
    EXPECT_EQ(a->other.unit, defender);
    EXPECT_EQ(b->subject.unit, defender);
    EXPECT_EQ(b->header.sideA, &sideA);
    // The two plain contexts were made sure of; a later exchange returns the same pair.
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 2);
    UnitEffectParams* again = nullptr;
    UnitEffectParams* againB = nullptr;
    GetBattleEffectParamsPair(&sideA, 0, &sideB, 0, again, againB);
    EXPECT_EQ(again, a);
    EXPECT_EQ(againB, b);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::Battle), 2);
}

TEST_F(EffectGatherTest, BattleContextsExchangeWhatTheyGiveTheOpponent) {
    vela::mt::Coordinator* attacker = Make();
    vela::mt::Coordinator* defender = Make();
    rask::mt::TagDun* attackerTag = Place(attacker, 0, 0, 0, false);
    rask::mt::TagDun* defenderTag = Place(defender, 12, 1, 0, false);
    const std::vector<EffectRecord> gives = {Effect(167, 10), Effect(1, 3)};
    const std::vector<EffectClause> clauses = {ClauseOf({}, gives)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(attacker, entry);
    const BattleSide sideA = SideOf(attackerTag, attacker);
    const BattleSide sideB = SideOf(defenderTag, defender);
    UnitEffectParams* a = nullptr;
    UnitEffectParams* b = nullptr;
    GetBattleEffectParamsPair(&sideA, 0, &sideB, 0, a, b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetAccuracyBonus(), 3);
    EXPECT_EQ(b->GetAccuracyBonus(), 10);

    // Result contexts: the same exchange, roles and side kinds from the participants, nothing cached.
    const std::vector<EffectCondition> roleZero = {Condition(54, 0)};
    const std::vector<EffectRecord> will = {Effect(101, 1)};
    const std::vector<EffectClause> roleClauses = {ClauseOf(roleZero, will)};
    const AbilityEntry roleEntry = EntryOf(roleClauses);
    GivePilotAbility(defender, roleEntry, 2);
    UnitEffectParams contextA;
    UnitEffectParams contextB;
    const BattleParticipantRecord participantA{1, attacker, attackerTag};
    const BattleParticipantRecord participantB{5, defender, defenderTag};
    BuildBattleResultEffectParams(contextA, contextB, participantA, participantB, 2, 0);
    EXPECT_EQ(contextA.header.sideKind, 1);
    EXPECT_EQ(contextB.header.resultRole, 0);
    EXPECT_EQ(contextB.GetBattleWillBonus(), 1);
    EXPECT_EQ(contextA.GetBattleWillBonus(), 0);
    EXPECT_EQ(contextB.GetAccuracyBonus(), 10);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::Battle), 2);
}

TEST_F(EffectGatherTest, SkillScanLevelChainsAndTheIgnoredType118) {
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 0, 0);
    GiveSkill(unit, 0, 5);   // Dash: +1 movement
    GiveSkill(unit, 2, 9);   // SP recovery, after an unused slot: never reached
    EXPECT_EQ(GetEffectParams(unit, tag)->GetStoredMoveBonus(), 1);
    EXPECT_EQ(GetEffectParams(unit, tag)->GetPhaseSpGain(), 0);

    // Level 9 of a chained group applies nine levels; an unchained level only its own.
    ClearEffectCaches();
    unit->robot->data->hp = 50;  // below 10 %: every Tenacity level holds
    GiveSkill(unit, 1, 56, 9);
    GiveSkill(unit, 2, 80, 9);   // SP up level 9: +5 each level
    GiveSkill(unit, 3, 86, 3);   // Concentration level 3 alone
    UnitEffectParams* context = GetEffectParams(unit, tag);
    EXPECT_EQ(context->GetAccuracyBonus(), 45);
    EXPECT_EQ(context->GetBaseDamagePercent(), 190);
    EXPECT_EQ(context->GetMaxSpBonus(), 45);
    EXPECT_EQ(context->GetSpCostPercent(), -20);

    // A cached context does not follow an HP change until it is dropped.
    unit->robot->data->hp = 1000;
    EXPECT_EQ(GetEffectParams(unit, tag), context);
    EXPECT_EQ(context->GetAccuracyBonus(), 45);
    DropEffectParams(EffectSubject{tag, unit});
    EXPECT_EQ(GetEffectParams(unit, tag)->GetAccuracyBonus(), 0);

    // Type 118 changes nothing in any gather or in the aura pass.
    ClearEffectCaches();
    for (int slot = 0; slot < 4; ++slot) GiveSkill(unit, slot, 0);
    const std::vector<EffectCondition> always = {Condition(0, 0)};
    const std::vector<EffectRecord> ignored = {Effect(118, 5)};
    const std::vector<EffectClause> clauses = {ClauseOf(always, ignored)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(unit, entry);
    UnitEffectParams blank = BlankContext(tag, unit);
    UnitEffectParams* plain = GetEffectParams(unit, tag);
    EXPECT_EQ(std::memcmp(plain->lists, blank.lists, sizeof blank.lists), 0);
    EXPECT_EQ(plain->auraMarker, 0);
    EXPECT_EQ(CountAuraSources(), 0);
    UnitEffectParams battle = BlankContext(tag, unit, EffectSubject{tag, unit});
    GatherBattleEffects(battle);
    EXPECT_EQ(std::memcmp(battle.lists, blank.lists, sizeof blank.lists), 0);
}

// A source whose support range is 5 also gives the commander aura (skill 90 and its lower levels): the support bonus
// (list 1 slot 76) of the best level that reaches, (6 - distance) x its value, to squads of its side on the map.
TEST_F(EffectGatherTest, ASupportRangeOfFiveGivesTheCommanderAuraToItsSideWithinReach) {
    vela::mt::Coordinator* source = Make();
    Place(source, 0, 0, 0);
    GiveSkill(source, 0, 87, 4);  // commander, its level byte 4: support range 5; skill 87 itself reaches 2
    struct Receiver {
        int side;
        int16_t x;
        int16_t y;
        int32_t bonus;
    };
    const Receiver receivers[] = {
        {0, 0, 2, 20},  // level 4 (value 5) at distance 2: 4 x 5; skill 87 alone would give 4 x 2
        {0, 3, 0, 15},  // only the commander aura reaches: 3 x 5
        {0, 6, 0, 0},   // beyond 5
        {12, 1, 0, 0},  // another side
    };
    for (const Receiver& r : receivers) {
        vela::mt::Coordinator* unit = Make();
        rask::mt::TagDun* tag = Place(unit, r.side, r.x, r.y);
        EXPECT_EQ(GetEffectParams(unit, tag)->lists[1].Slot(76).value, r.bonus) << r.x << ", " << r.y;
    }
    // Without the commander level the aura stops at skill 87's own reach.
    ClearEffectCaches();
    GiveSkill(source, 0, 87, 1);
    vela::mt::Coordinator* unit = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 3, 1);
    EXPECT_EQ(GetEffectParams(unit, tag)->lists[1].Slot(76).value, 0);
}

// How far a source's aura reaches follows the entries behind its numbers as they stand: once pilot ability 112 (at
// Will 140, -20 to a hostile side within 10) is put behind number 85 (the squad aura, within 3), an enemy at
// distance 8 gets its -20 (type 156: list 2, slot 6).
TEST_F(EffectGatherTest, AnAurasReachFollowsTheEntriesPutBehindItsNumbers) {
    vela::mt::Coordinator* source = Make();
    source->pilot->data->will = 140;
    source->pilot->data->pilotAbility = 85;
    Place(source, 0, 0, 0);
    vela::mt::Coordinator* receiver = Make();
    rask::mt::TagDun* receiverTag = Place(receiver, 12, 5, 3);
    const UnitEffectParams* before = GetEffectParams(receiver, receiverTag);
    EXPECT_EQ(before->lists[2].Slot(6).value, 0);
    EXPECT_EQ(before->auraMarker, 0);

    ClearEffectCaches();
    SetAbilityIndexEntry(kAbilityPilot, 85, LookUpAbility(kAbilityPilot, 112));
    const UnitEffectParams* after = GetEffectParams(receiver, receiverTag);
    EXPECT_EQ(after->lists[2].Slot(6).value, -20);
    EXPECT_EQ(after->auraMarker, 1);
}

TEST_F(EffectGatherTest, CachesFindBuildDropAndClear) {
    vela::mt::Coordinator* unit = Make();
    vela::mt::Coordinator* other = Make();
    rask::mt::TagDun* tag = Place(unit, 0, 0, 0);
    rask::mt::TagDun* otherTag = Place(other, 0, 3, 0);
    const EffectSubject subject{tag, unit};
    const EffectSubject second{otherTag, other};

    EXPECT_EQ(FindCachedEffectParams(subject), nullptr);
    UnitEffectParams* against = EffectSubject(subject).GetEffectParamsAgainst(second);
    ASSERT_NE(against, nullptr);
    EXPECT_EQ(against->other, second);
    // Both plain contexts were built first.
    EXPECT_NE(FindCachedEffectParams(subject), nullptr);
    EXPECT_NE(FindCachedEffectParams(second), nullptr);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 3);
    EXPECT_EQ(EffectSubject(subject).GetEffectParamsAgainst(second), against);
    // The plain context keeps a copy of the pilot stats (stat 4 is stored at index 5).
    unit->pilot->data->stats[5] = 77;
    DropEffectParams(subject);
    UnitEffectParams* rebuilt = GetEffectParams(unit, tag);
    EXPECT_EQ(rebuilt->cachedPilotStats[3], 77);
    EXPECT_EQ(rebuilt->statsState, 0);
    DropEffectParamsAgainst(subject, second);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 2);
    // A subject given by its unit alone names the node of its squad and unit.
    EXPECT_EQ(FindCachedEffectParams(EffectSubject{nullptr, unit}), rebuilt);
    DropEffectParams(EffectSubject{nullptr, unit});
    EXPECT_EQ(FindCachedEffectParams(subject), nullptr);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 1);

    // A subject given by its unit alone finds its squad; one given by its squad alone finds the slot-0 unit.
    EffectSubject byUnit{nullptr, unit};
    EXPECT_TRUE(byUnit.Resolve());
    EXPECT_EQ(byUnit.tag, tag);
    EffectSubject byTag{otherTag, nullptr};
    EXPECT_TRUE(byTag.Resolve());
    EXPECT_EQ(byTag.unit, other);
    EffectSubject wrongTag{otherTag, unit};
    EXPECT_TRUE(wrongTag.Resolve());  // the unit's owning squad holds it
    EXPECT_EQ(wrongTag.tag, tag);
    EXPECT_FALSE(EffectSubject{}.Resolve());

    BuildAuraSourceList(nullptr);
    EXPECT_TRUE(IsAuraSourceListBuilt());
    ClearEffectCaches();
    EXPECT_FALSE(IsAuraSourceListBuilt());
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 0);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::Battle), 0);
}

TEST_F(EffectGatherTest, AbilitiesOnlyPassAndSkillConditionTests) {
    vela::mt::Coordinator* source = Make();
    rask::mt::TagDun* sourceTag = Place(source, 0, 0, 0);
    GivePilotAbility(source, auraEntry_);
    vela::mt::Coordinator* receiver = Make();
    rask::mt::TagDun* receiverTag = Place(receiver, 0, 1, 0);
    GiveSkill(receiver, 0, 82);  // Attacker: damage +20 at Will 130

    BuildAuraSourceListAbilitiesOnly(nullptr);
    EXPECT_EQ(CountAuraSources(), 1);
    UnitEffectParams context = BlankContext(receiverTag, receiver, EffectSubject{sourceTag, source});
    ApplyAuraSourcesAbilitiesOnly(context);
    EXPECT_EQ(context.GetAuraSpGain(), 5);
    EXPECT_EQ(context.subject.unit, receiver);
    EXPECT_TRUE(context.other.IsNull());

    EXPECT_FALSE(UnitEffectParams::TestSkillConditions(context, 82));
    receiver->pilot->data->will = 130;
    EXPECT_TRUE(UnitEffectParams::TestSkillConditions(context, 82));
    EXPECT_FALSE(UnitEffectParams::TestSkillConditions(context, 5));  // a clause without conditions
    receiverTag->State().stateFlags = 0;
    EXPECT_FALSE(UnitEffectParams::TestSkillConditions(context, 82));
}

}  // namespace

namespace {

class EffectWiringTest : public ruletest::EffectWorld {};

TEST_F(EffectWiringTest, StartUpResolvesTheIndexAndASequenceChangeEmptiesTheCaches) {
    ResetAbilityIndex();
    EXPECT_EQ(LookUpAbility(kAbilitySkill, 5), nullptr);
    testsupport::FakePictureFiles pictures;  // the start-up also reads the status pictures' lookup files
    InitImResources();
    EXPECT_EQ(AbilityCategoryRanges[kAbilityRobot].last, 427);
    EXPECT_NE(LookUpAbility(kAbilitySkill, 5), nullptr);

    vela::mt::Coordinator* unit = Make();
    ASSERT_NE(GetEffectParams(unit, Place(unit, 0, 0, 0)), nullptr);
    const MainSeq state = GetMainSequence();
    SetMainSequence(state);  // no change: the caches stay
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 1);
    SetMainSequence(state == kSeqTitle ? kSeqTopScene : kSeqTitle);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 0);
    SetMainSequence(state);
}

}  // namespace

namespace {

class EffectTagWalkTest : public ruletest::EffectWorld {};

TEST_F(EffectTagWalkTest, ACallerWalkingTheSquadsInPlayKeepsItsPlace) {
    // Every pilot holds an area count (all squads in play are walked) and its context computes the pilot stats
    // (the squads in play are walked again).
    const std::vector<EffectCondition> count = {Condition(12, 0)};
    const std::vector<EffectRecord> scaled = {Effect(17, 1, 0, 0, 1)};
    const std::vector<EffectClause> clauses = {ClauseOf(count, scaled)};
    const AbilityEntry entry = EntryOf(clauses);
    for (int i = 0; i < 4; ++i) {
        vela::mt::Coordinator* unit = Make();
        Place(unit, i < 2 ? 0 : 12, static_cast<int16_t>(i), 0);
        GivePilotAbility(unit, entry);
    }
    int visited = 0;
    TagListMng& tags = rask::mt::InPlayTagList();
    tags.Begin(nullptr);
    for (rask::mt::TagDun* tag = tags.Next(); tag != nullptr; tag = tags.Next()) {
        ASSERT_NE(GetEffectParams(tag->Unit(), tag), nullptr);
        UnitEffectParams context = BlankContext(tag, tag->Unit());
        EXPECT_TRUE(EvaluateEffectCondition(context, Condition(12, 2)));
        EXPECT_TRUE(EvaluateEffectCondition(context, Condition(13, 4, 0, 0x8001)));
        ++visited;
    }
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(CountCachedEffectParams(EffectCacheKind::General), 4);
    EXPECT_EQ(GetEffectParams(tags.First()->Unit(), tags.First())->GetBattlePilotStat2Bonus(), 2);
}

}  // namespace
