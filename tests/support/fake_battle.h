// A battle made by hand for the script layer's tests: a preparation state and a result record of its own that the
// battle-event queries read while the fake lives (it selects them on creation and returns the queries to the live
// battle when destroyed). Records are written the way the battle calculation writes them: each exchange with its
// actor, its targets and their result words.
#pragma once
#include <cstdint>
#include <memory>

#include "battle/calc/battle_calc_records.h"
#include "battle/prep/battle_prep.h"
#include "script/battleev/battle_event_context.h"

class FakeBattle {
public:
    FakeBattle() { SelectBattleEventSource(prep_.get(), result_.get()); }
    ~FakeBattle() { SelectBattleEventSource(nullptr, nullptr); }
    FakeBattle(const FakeBattle&) = delete;
    FakeBattle& operator=(const FakeBattle&) = delete;

    BattlePrepData& Prep() { return *prep_; }
    BattleResultRecord& Result() { return *result_; }

    // A single battle between the two squads (either may be null).
    void SetPair(rask::mt::TagDun* attacker, rask::mt::TagDun* defender) {
        prep_->kindWord = kBattleKindNormal;
        prep_->attacker.tag = attacker;
        prep_->defender.tag = defender;
    }
    // A map-weapon battle of the attacker over the targets.
    void SetMapWeapon(rask::mt::TagDun* attacker, std::initializer_list<rask::mt::TagDun*> targets) {
        prep_->kindWord = kBattleKindMapWeapon;
        prep_->attacker.tag = attacker;
        prep_->mapTargetCount = 0;
        for (rask::mt::TagDun* tag : targets) prep_->mapTargets[prep_->mapTargetCount++].tag = tag;
        result_->mapWeaponBattle = 1;
    }

    // An actor of the given role with its unit, squad and weapon slot.
    BattleActor& AddActor(int32_t role, vela::mt::Coordinator* unit, rask::mt::TagDun* squad, int16_t slot) {
        BattleActor& actor = result_->actors[static_cast<size_t>(result_->actorCount++)];
        actor = BattleActor{};
        actor.role = role;
        actor.unit = unit;
        actor.squad = squad;
        actor.weaponSlot = slot;
        return actor;
    }
    // One exchange of the actor (null: a later map-weapon step) on one target with its damage, outcome bits and
    // result word.
    void AddExchange(BattleActor* actor, vela::mt::Coordinator* target, int32_t damage, uint16_t outcome,
                     uint32_t word) {
        BattleTarget& t = result_->targets[static_cast<size_t>(result_->targetCount++)];
        t = BattleTarget{};
        t.unit = target;
        t.damage = damage;
        t.outcome = outcome;
        uint32_t& w = result_->results[static_cast<size_t>(result_->resultCount++)];
        w = word;
        ExchangeEntry& e = result_->exchanges[static_cast<size_t>(result_->exchangeCount++)];
        e.actor = actor;
        e.actorCount = actor != nullptr ? 1 : 0;
        e.target = &t;
        e.targetCount = 1;
        e.result = &w;
        e.resultCount = 1;
    }
    // The unit was shot down by nobody in particular (the selectors' test of kind 19).
    void AddShotDown(vela::mt::Coordinator* unit) { AddExchange(nullptr, unit, 0, kOutcomeDestroyed, kResultHit); }

private:
    std::unique_ptr<BattlePrepData> prep_ = std::make_unique<BattlePrepData>();
    std::unique_ptr<BattleResultRecord> result_ = std::make_unique<BattleResultRecord>();
};
