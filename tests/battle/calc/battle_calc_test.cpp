// The battle calculation on the live pair: the exchange sequences, their end at a destruction, the defender that does
// not counter, the two passes of a support defence, the spare rule, a Will collapse, map-weapon battles and the action
// records. The squads are the preparation tests' fighters: one attack's raw damage is 1000 (600 when defended), and
// the enemy attacker's hit chance on the player's defender at distance 1 is 12 - 5 = 7 before any term a test adds.
// From seed 1 the game's generator draws 41, 67, 34, 0, 69 modulo 100.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "battle/calc/battle_calc.h"
#include "rules/providers/battle_forecast.h"
#include "battle/display/easy_battle_state.h"
#include "battle/formulas/attack_formulas.h"
#include "base/memory.h"
#include "battle/prep/battle_prep_fixture.h"
#include "platform/os/random.h"

namespace {

using rask::mt::TagDun;

class BattleCalcTest : public preptest::PrepWorld {
protected:
    void SetUp() override {
        PrepWorld::SetUp();
        savedRandom_ = plat::os::GameRandom().State();
        plat::os::GameRandom().Seed(1);
        attacker_ = Fighter(4, 5, 5);
        defender_ = Fighter(0, 6, 5);
        for (TagDun* tag : {attacker_, defender_}) {
            Robot(tag).maxHp = Robot(tag).hp = 5000;
            Robot(tag).maxEn = Robot(tag).en = 100;
        }
        ResetBattleOverrides(overrides_);
        for (BattleScriptOverride& row : overrides_.rows) row.words[5] = 3;  // no criticals
    }
    void TearDown() override {
        GetBattleCalc().SetResultSummary(nullptr);
        plat::os::GameRandom().Seed(savedRandom_);
        PrepWorld::TearDown();
    }

    static RobotData& Robot(TagDun* tag) { return *tag->Unit()->robot->data; }
    static PilotData& Pilot(TagDun* tag) { return *tag->Unit()->pilot->data; }
    static WeaponRecord& Weapon(TagDun* tag) { return *tag->Unit()->robot->weapons->weapons[0]; }
    static BattleCalc& Calc() { return GetBattleCalc(); }
    static const BattleResultRecord& Result() { return GetBattleCalc().Result(); }
    static const BattleTarget& TargetOf(int32_t exchange) { return *Result().exchanges[exchange].target; }
    static uint32_t WordOf(int32_t exchange) { return *Result().exchanges[exchange].result; }

    // The attack of the prepared pair with the defender's response.
    // A non-zero `valueB` makes it a Special battle.
    void Prepare(int32_t action, int32_t slot = -1, int32_t valueB = 0) {
        Prep().SetAttacker(attacker_, 0, valueB);
        Prep().SelectWeapon(0);
        Prep().SetDefender(defender_);
        Prep().SetSelectedIndex(0);
        Prep().SetDefenderResponse(0, action, slot);
    }
    void ForceHits() {
        for (BattleScriptOverride& row : overrides_.rows) row.words[0] = 1;
    }
    void Resolve(int32_t alwaysTwice = 0) { Calc().ResolveExchange(&overrides_, alwaysTwice, 1); }
    // Actor and target roles of each exchange.
    static std::vector<std::pair<int32_t, int32_t>> Roles() {
        std::vector<std::pair<int32_t, int32_t>> roles;
        for (int32_t i = 0; i < Result().exchangeCount; ++i) {
            const ExchangeEntry& e = Result().exchanges[i];
            roles.emplace_back(e.actorCount > 0 ? e.actor->role : -1, e.targetCount > 0 ? e.target->role : -1);
        }
        return roles;
    }
    // A squad of the attacker's side next to the defender that attacks with it.
    TagDun* AddSupportAttacker() {
        TagDun* supporter = Fighter(4, 6, 4);
        Prep().SetAttackerSupportSlotCount(1);
        Prep().AddSupportAttacker(supporter, 0);
        Prep().SelectAttackerSupport(supporter);
        return supporter;
    }
    TagDun* AddSupportDefender() {
        TagDun* guard = Guard(0, 7, 5);
        Robot(guard).maxHp = Robot(guard).hp = 5000;
        Prep().SetDefenderSupportSlotCount(1);
        Prep().AddSupportDefender(guard, 0);
        Prep().SelectDefenderSupport(0);
        return guard;
    }

    TagDun* attacker_ = nullptr;
    TagDun* defender_ = nullptr;
    BattleOverrides overrides_;
    uint32_t savedRandom_ = 0;
};

using RolePairs = std::vector<std::pair<int32_t, int32_t>>;

TEST_F(BattleCalcTest, TheExchangeSequences) {
    struct Case {
        const char* name;
        int32_t firstStrike;
        bool supportAttacker;
        bool special;
        RolePairs roles;
    };
    const Case cases[] = {
        {"attack, counter", 0, false, false, {{0, 3}, {3, 0}}},
        {"defender first", 1, false, false, {{3, 0}, {0, 3}}},
        {"with a support attack", 0, true, false, {{0, 3}, {3, 0}, {1, 3}}},
        {"defender first, then the support attack", 1, true, false, {{3, 0}, {0, 3}, {1, 3}}},
        {"Special", 0, true, true, {{0, 3}, {3, 0}, {1, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prep().Reset(kBattlePrepAllParts);
        Prepare(kActionAttack, 0, c.special ? 1 : 0);
        if (c.supportAttacker) AddSupportAttacker();
        overrides_.firstStrike = c.firstStrike;
        Resolve();
        EXPECT_EQ(Roles(), c.roles);
        EXPECT_EQ(Result().defenderFirst, c.firstStrike == 1 ? 1 : 0);
        // Every actor's info names the unit whose destruction would end the sequence.
        for (int32_t i = 0; i < Result().exchangeCount; ++i) {
            const bool counter = Result().exchanges[i].actor->role == kRoleDefender;
            EXPECT_EQ(Result().infos[i].mainOpposingUnit, counter ? attacker_->Unit() : defender_->Unit()) << i;
        }
    }
    // The defender's own weapon of flag 0x1000 lets it strike first when the rules decide.
    Prep().Reset(kBattlePrepAllParts);
    Weapon(defender_).attributes |= 0x1000;
    Prepare(kActionAttack, 0);
    overrides_.firstStrike = 0;
    Resolve();
    EXPECT_EQ(Roles(), (RolePairs{{3, 0}, {0, 3}}));
}

TEST_F(BattleCalcTest, ADestructionEndsTheSequence) {
    ForceHits();
    // The attack destroys the defender: one exchange; when the defender struck first, two.
    Robot(defender_).hp = 1000;
    Prepare(kActionAttack, 0);
    AddSupportAttacker();
    Resolve();
    ASSERT_EQ(Result().exchangeCount, 1);
    EXPECT_EQ(TargetOf(0).outcome, kOutcomeDestroyed);
    EXPECT_EQ(Result().infos[0].stop, 1);
    EXPECT_EQ(Calc().GetDestroyedState(defender_->Unit()->robot), 1);
    overrides_.firstStrike = 1;
    Resolve();
    EXPECT_EQ(Roles(), (RolePairs{{3, 0}, {0, 3}}));
    // The counter destroys the attacker: nothing after it.
    Robot(defender_).hp = 5000;
    Robot(attacker_).hp = 999;
    Resolve();
    EXPECT_EQ(Roles(), (RolePairs{{3, 0}}));
    EXPECT_EQ(Calc().GetDestroyedState(attacker_->Unit()->robot), 1);
    EXPECT_EQ(Calc().GetDestroyedState(defender_->Unit()->robot), 0);
    // Damage is judged against what earlier exchanges left: 1000 of 1500 HP survives the first hit, and the support
    // attack's 500 destroys the rest.
    overrides_.firstStrike = 0;
    Robot(attacker_).hp = 5000;
    Robot(defender_).hp = 1500;
    Resolve();
    EXPECT_EQ(Result().exchangeCount, 3);
    EXPECT_EQ(TargetOf(0).outcome, 0);
    EXPECT_EQ(Calc().GetDamageBefore(defender_->Unit()->robot, 2), 1000);
    EXPECT_EQ(TargetOf(2).outcome, kOutcomeDestroyed);
}

TEST_F(BattleCalcTest, ADefenderThatDoesNotCounterStillHasItsExchange) {
    ForceHits();
    struct Case {
        int32_t action;
        int32_t reason;
        uint8_t cannotAct;
        int32_t damage;
    };
    const Case cases[] = {{kActionDefend, 1, 0, 600}, {kActionEvade, 1, 0, 1000}, {kActionNone, 2, 1, 1000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Prep().Reset(kBattlePrepAllParts);
        Prepare(c.action);
        Resolve();
        ASSERT_EQ(Result().exchangeCount, 2);
        EXPECT_EQ(TargetOf(0).damage, c.damage);
        EXPECT_EQ(WordOf(1), kResultCannotAct);
        EXPECT_EQ(Result().exchanges[1].actor->reason, c.reason);
        EXPECT_EQ(TargetOf(1).damage, 0);
        // Defending or evading with a weapon that could have answered skips an idle counter; no response does not.
        EXPECT_EQ(Result().skipIdleCounter, c.action != kActionNone ? 1 : 0);
        EXPECT_EQ(Result().noCounter, 0);

        std::array<BattleActionRecord, kBattleActionRecordCapacity> table{};
        ASSERT_EQ(Calc().BuildActionRecords(table), 4);
        const ActionParticipant& counter = table[2].participants[0];
        EXPECT_EQ(counter.resultKind, 13);
        EXPECT_EQ(counter.specialKind, 999);
        EXPECT_EQ(counter.cannotAct, c.cannotAct);
        EXPECT_EQ(counter.cannotActReason, c.reason);
        // Its target record shows no attack.
        EXPECT_EQ(table[3].participants[0].resultKind, 13);
        EXPECT_EQ(table[3].participants[0].specialKind, 999);
    }
}

TEST_F(BattleCalcTest, TheAbilityCheck) {
    struct Case {
        const char* name;
        void (*arrange)(TagDun* attacker, BattleOverrides& overrides);
        int32_t reason;
    };
    const Case cases[] = {
        {"able", [](TagDun*, BattleOverrides&) {}, 0},
        {"Will below the weapon's", [](TagDun* a, BattleOverrides&) { Weapon(a).requiredWill = 101; }, 5},
        {"EN short of the cost", [](TagDun* a, BattleOverrides&) { Weapon(a).baseEnCost = 101; }, 3},
        {"a scripted battle checks neither", [](TagDun* a, BattleOverrides& o) {
             Weapon(a).baseEnCost = 101;
             Weapon(a).requiredWill = 150;
             o.mode = 1;
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ForceHits();
        c.arrange(attacker_, overrides_);
        Prepare(kActionNone);
        Resolve();
        const BattleActor& actor = *Result().exchanges[0].actor;
        EXPECT_EQ(actor.reason, c.reason);
        EXPECT_EQ((WordOf(0) & kResultCannotAct) != 0, c.reason != 0);
        // A scripted battle pays no EN.
        EXPECT_EQ(actor.enCost, 0);
    }
    // The EN cost is paid and counts for later checks.
    TearDown();
    SetUp();
    ForceHits();
    Weapon(attacker_).baseEnCost = 60;
    Prepare(kActionNone);
    Resolve();
    EXPECT_EQ(Result().exchanges[0].actor->enCost, 60);
    EXPECT_EQ(Calc().GetEnUsed(attacker_->Unit()->robot), 60);

    // Ailment 8 inflicted by the counter of a defender that struck first keeps the attacker from acting.
    Weapon(defender_).ailmentKind = 8;
    Prepare(kActionAttack, 0);
    overrides_.firstStrike = 1;
    Resolve();
    ASSERT_EQ(Result().exchangeCount, 2);
    EXPECT_EQ(TargetOf(0).ailment, 8);
    EXPECT_EQ(Result().exchanges[1].actor->reason, 4);
}

TEST_F(BattleCalcTest, ACombinationPartnerThatCannotFireKeepsTheActorFromAttacking) {
    // Row {robot 0x13100000 slot 3, robot 0x13300001 slot 4} of the combination table. The user stands next to the
    // enemy squad; its partner, Will 100 and EN 100, stands apart.
    struct Case {
        const char* name;
        int32_t partnerRequiredWill;
        int32_t partnerEnCost;
        int32_t userEnCost;
        int32_t reason;
    };
    const Case cases[] = {
        {"both able", 100, 100, 0, 0},
        {"the partner's weapon asks Will 101", 101, 0, 0, 7},
        {"the partner's weapon costs EN 101", 0, 101, 0, 7},
        {"the user's own EN is tested first", 101, 0, 101, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ForceHits();
        vela::mt::Coordinator* user = Make(static_cast<int32_t>(0x80010000u), 0x13100000);
        vela::mt::Coordinator* partner = Make(static_cast<int32_t>(0x80020000u), 0x13300001);
        WeaponRecord& userWeapon = Arm(user, 3, {.attributes = 0x30});
        for (uint8_t& rank : userWeapon.terrainRanks) rank = 1;
        userWeapon.baseEnCost = static_cast<uint8_t>(c.userEnCost);
        WeaponRecord& partnerWeapon = Arm(partner, 4, {.attributes = 0x30});
        partnerWeapon.requiredWill = static_cast<uint8_t>(c.partnerRequiredWill);
        partnerWeapon.baseEnCost = static_cast<uint8_t>(c.partnerEnCost);
        TagDun* userSquad = Place(user, 0, 4, 5);
        Place(partner, 0, 2, 2);
        Prep().SetAttacker(userSquad, 0, 0);
        Prep().SelectWeapon(3);
        Prep().SetDefender(attacker_);
        Prep().SetSelectedIndex(0);
        Prep().SetDefenderResponse(0, kActionNone, -1);
        Resolve();
        const BattleActor& actor = *Result().exchanges[0].actor;
        ASSERT_EQ(actor.partnerCount, 1);
        EXPECT_EQ(actor.partners[0].unit, partner);
        EXPECT_EQ(actor.reason, c.reason);
        EXPECT_EQ((WordOf(0) & kResultCannotAct) != 0, c.reason != 0);
        EXPECT_EQ(TargetOf(0).damage > 0, c.reason == 0);
    }
}

TEST_F(BattleCalcTest, TheSupportDefenderOnlyTakesAHitTheMainAttackWouldHaveLanded) {
    // A weapon hit of 380 more, x 10 / 100 = 38, brings the chance to 50, 45 on the player's defender: 41 hits, 67
    // misses.
    Weapon(attacker_).baseHit += 380;
    Prepare(kActionNone);
    Resolve();
    EXPECT_EQ(WordOf(0) & (kResultHit | kResultMissed), kResultHit);

    // First pass 41 hits the defender; the second pass's 67 would miss, but the support defender's chance is raised
    // to 100: it takes the hit, defending (600).
    TagDun* guard = AddSupportDefender();
    plat::os::GameRandom().Seed(1);
    Resolve();
    EXPECT_EQ(Calc().Verdict(0), kVerdictHit);
    EXPECT_EQ(Result().firstStrikeFixed, 1);
    EXPECT_EQ(Result().infos[0].substituted, 1);
    EXPECT_EQ(Result().infos[0].coveredUnit, defender_->Unit());
    EXPECT_EQ(TargetOf(0).unit, guard->Unit());
    EXPECT_EQ(WordOf(0) & (kResultHit | kResultMissed | kResultOwnSupportDefender | kResultOtherSupportDefender),
              kResultHit | kResultOtherSupportDefender);
    EXPECT_EQ(TargetOf(0).damage, 600);

    // First pass 67 misses: no second pass without always-twice; with it, the support defender's chance is 0 and the
    // second pass's 34 misses it.
    plat::os::GameRandom().Seed(1);
    RollPercent();
    Resolve();
    EXPECT_EQ(Calc().Verdict(0), kVerdictMissed);
    EXPECT_EQ(Result().firstStrikeFixed, 0);
    EXPECT_EQ(TargetOf(0).unit, defender_->Unit());
    plat::os::GameRandom().Seed(1);
    RollPercent();
    Resolve(1);
    EXPECT_EQ(TargetOf(0).unit, guard->Unit());
    EXPECT_EQ(WordOf(0) & (kResultHit | kResultMissed), kResultMissed);

    // An event battle with support defenders always takes the second pass: the support defender stands in (and the
    // first-pass miss leaves it a chance of 0).
    Prep().SetEventBattle(1, 1);
    plat::os::GameRandom().Seed(1);
    RollPercent();
    Resolve();
    EXPECT_EQ(Result().firstStrikeFixed, 1);
    EXPECT_EQ(TargetOf(0).unit, guard->Unit());
    EXPECT_EQ(WordOf(0) & (kResultHit | kResultMissed), kResultMissed);

    // A Special battle never uses the support defender.
    Prepare(kActionNone, -1, 1);
    ASSERT_EQ(Prep().Kind(), kBattleKindSpecial);
    AddSupportDefender();
    Resolve(1);
    EXPECT_EQ(TargetOf(0).unit, defender_->Unit());
}

TEST_F(BattleCalcTest, TheSpareRuleAndAWillCollapse) {
    ForceHits();
    // Spirit 20 of an attacker whose pilot's stat 4 beats the defender's: exactly 10 HP left (0 below 10).
    GiveSpirit(attacker_, 20);
    Pilot(attacker_).stats[5] = 10;  // stat 4
    for (const auto& [hp, damage] : {std::pair{300, 290}, std::pair{7, 0}}) {
        Robot(defender_).hp = hp;
        Prepare(kActionNone);
        Resolve();
        EXPECT_EQ(TargetOf(0).damage, damage) << hp;
        EXPECT_EQ(TargetOf(0).outcome, 0) << hp;
        EXPECT_EQ(Result().exchangeCount, 2) << hp;
    }

    // Ailment 9 on a pilot of Will 89 (89 - 10 < 80) withdraws it whole, keeping the damage dealt; at Will 90 it
    // does not.
    Robot(defender_).hp = 5000;
    Weapon(attacker_).ailmentKind = 9;
    for (const auto& [will, withdrawn] : {std::pair{89, true}, std::pair{90, false}}) {
        Pilot(defender_).will = static_cast<int16_t>(will);
        Prepare(kActionNone);
        Resolve();
        const BattleTarget& t = TargetOf(0);
        EXPECT_EQ(t.ailment, 9) << will;
        EXPECT_EQ(t.outcome, withdrawn ? kOutcomeDestroyed | kOutcomeWithdrawn : 0) << will;
        EXPECT_EQ(t.damage, withdrawn ? 5000 : 1000) << will;
        EXPECT_EQ(t.damageBeforeWithdrawal, withdrawn ? 1000 : 0) << will;
        EXPECT_EQ(Result().exchangeCount, withdrawn ? 1 : 2) << will;
        EXPECT_EQ(Calc().GetDestroyedState(defender_->Unit()->robot), withdrawn ? 3 : 0) << will;
        std::array<BattleActionRecord, kBattleActionRecordCapacity> table{};
        Calc().BuildActionRecords(table);
        EXPECT_EQ(table[1].participants[0].value, 1000) << will;
        EXPECT_EQ(table[1].participants[0].ailmentKind, 3) << will;
    }
}

TEST_F(BattleCalcTest, StatusAilmentsReachResistOrAreNullified) {
    ForceHits();
    struct Case {
        const char* name;
        int32_t kind;
        void (*arrange)(TagDun* defender);
        int32_t ailment;
        uint32_t bits;
    };
    const Case cases[] = {
        {"received", 5, [](TagDun*) {}, 5, 0},
        {"robot immune (byte 104 bit 4)", 2, [](TagDun* d) { Robot(d).abilityBits.Set(36, true); }, 0, 0x1000},
        {"pilot-side, byte 104 bit 3", 5, [](TagDun* d) { Robot(d).abilityBits.Set(35, true); }, 0, 0x800},
        {"robot-side passes the pilot guard", 2, [](TagDun* d) { Robot(d).abilityBits.Set(35, true); }, 2, 0},
        {"a barrier that nullifies cancels it", 5, [](TagDun* d) { Robot(d).kindSummary = 5; }, 0, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ForceHits();
        Weapon(attacker_).ailmentKind = static_cast<uint8_t>(c.kind);
        c.arrange(defender_);
        Prepare(kActionNone);
        Resolve();
        EXPECT_EQ(TargetOf(0).ailment, c.ailment);
        EXPECT_EQ(WordOf(0) & (0x10u | kResultAilmentResisted | kResultAilmentNullified), c.bits);
    }
}

TEST_F(BattleCalcTest, TheActionRecordsOfASingleBattle) {
    ForceHits();
    Weapon(attacker_).baseEnCost = 20;
    Prepare(kActionAttack, 0);
    TagDun* supporter = AddSupportAttacker();
    Resolve();
    ASSERT_EQ(Result().exchangeCount, 3);
    // The summary goes into the simplified display's state.
    ASSERT_TRUE(CreateEasyBattleState());
    std::array<BattleActionRecord, kBattleActionRecordCapacity> table{};
    ASSERT_EQ(Calc().BuildActionRecords(table), 6);
    // Actor and target records in turn. The player's defender ranks before the enemy attacker: the pair is swapped
    // and the attacker's side is shown on the left.
    const TagDun* squads[6] = {attacker_, defender_, defender_, attacker_, supporter, defender_};
    const int32_t kinds[6] = {8, 9, 8, 9, 8, 9};
    for (int32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(table[i].squad, squads[i]) << i;
        EXPECT_EQ(table[i].kind, kinds[i]) << i;
        EXPECT_EQ(table[i].screenSide, squads[i] == defender_ ? 0 : 1) << i;
        EXPECT_EQ(table[i].participantCount, 1) << i;
        EXPECT_EQ(table[i].participants[0].displayStep, 15) << i;
    }
    EXPECT_EQ(table[4].supportAttacker, 1);
    EXPECT_EQ(table[4].participants[0].resultFlags, static_cast<int32_t>(kResultHit | kResultOtherSupportAttacker));
    EXPECT_EQ(table[4].participants[0].resultKind, 3);
    const ActionParticipant& attack = table[0].participants[0];
    EXPECT_EQ(attack.resultKind, 0);
    EXPECT_EQ(attack.specialKind, 100);
    EXPECT_EQ(attack.enChange, 20);
    EXPECT_EQ(attack.resultFlags, static_cast<int32_t>(kResultHit));
    const ActionParticipant& hit = table[1].participants[0];
    EXPECT_EQ(hit.resultKind, 6);
    EXPECT_EQ(hit.specialKind, 777);
    EXPECT_EQ(hit.value, 1000);
    // The counter's actor and the support attack's target carry what earlier exchanges cost them.
    EXPECT_EQ(table[2].participants[0].hpLostBefore, 1000);
    EXPECT_EQ(table[3].participants[0].enUsedBefore, 20);
    EXPECT_EQ(table[5].participants[0].hpLostBefore, 1000);
    // Support attacks deal half (500).
    EXPECT_EQ(table[5].participants[0].value, 500);

    const BattleDisplaySummary s = GetEasyBattleState()->summary;
    ReleaseEasyBattle();
    EXPECT_EQ(s.rightSquad, defender_);
    EXPECT_EQ(s.leftSquad, attacker_);
    EXPECT_EQ(s.units[1][0], supporter->Unit());
    EXPECT_EQ(s.units[0][0], nullptr);
    EXPECT_EQ(s.recordCount, 6);
    EXPECT_EQ(s.swapped, 1);
    // A table too short for every record takes what fits, in whole pairs.
    std::array<BattleActionRecord, 3> small{};
    EXPECT_EQ(Calc().BuildActionRecords(small), 2);
}

TEST_F(BattleCalcTest, AMapWeaponBattle) {
    ForceHits();
    WeaponRecord& weapon = Arm(attacker_->Unit(), 1, {.power = 1000, .maxRange = 3, .enCost = 40, .mapKind = 1});
    for (uint8_t& rank : weapon.terrainRanks) rank = 1;
    TagDun* second = Fighter(0, 7, 5);
    TagDun* third = Fighter(0, 8, 5);
    Robot(second).maxHp = Robot(second).hp = 800;
    Robot(third).maxHp = Robot(third).hp = 5000;
    for (TagDun* tag : {defender_, second, third}) tag->State().stateFlags |= 0x20;  // in the weapon's area
    Prep().SetAttacker(attacker_, 0, 0);
    Prep().SelectWeapon(1);
    Prep().BuildMapWeaponTargets();
    ASSERT_EQ(Prep().Data().mapTargetCount, 3);
    // The second target squad lost its unit before the attack: its exchange stays, empty.
    const int32_t emptied = Prep().Data().mapTargets[1].tag == second ? 1 : Prep().Data().mapTargets[0].tag == second ? 0 : 2;
    TagDun::EmptySlots(second);

    Calc().CalculateMapWeaponBattle(&overrides_, 1);
    const BattleResultRecord& r = Result();
    EXPECT_EQ(r.mapWeaponBattle, 1);
    ASSERT_EQ(r.exchangeCount, 3);
    EXPECT_EQ(r.actorCount, 1);
    int32_t filled = 0;
    for (int32_t i = 0; i < 3; ++i) {
        const ExchangeEntry& e = r.exchanges[i];
        if (i == emptied) {
            EXPECT_EQ(e.targetCount, 0);
            continue;
        }
        EXPECT_EQ(e.actorCount, filled == 0 ? 1 : 0) << i;
        EXPECT_EQ(e.target->damage, 1000) << i;
        ++filled;
    }
    // The cost is paid once for the whole weapon.
    EXPECT_EQ(Calc().GetEnUsed(attacker_->Unit()->robot), 40);

    ASSERT_TRUE(CreateEasyBattleState());
    std::array<BattleActionRecord, kBattleActionRecordCapacity> table{};
    ASSERT_EQ(Calc().BuildMapWeaponActionRecords(table), 2);
    for (int32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(table[i].kind, 9);
        EXPECT_EQ(table[i].mapWeapon, 1);
        EXPECT_EQ(table[i].screenSide, 0);  // player squads (side 0)
        EXPECT_EQ(table[i].participants[0].value, 1000);
    }
    const BattleDisplaySummary s = GetEasyBattleState()->summary;
    ReleaseEasyBattle();
    EXPECT_EQ(s.rightSquad, attacker_);
    EXPECT_EQ(s.leftSquad, r.exchanges[0].targetCount > 0 ? r.exchanges[0].target->squad : nullptr);
    EXPECT_EQ(s.recordCount, 2);
    EXPECT_EQ(s.units[0][0], nullptr);
}

TEST_F(BattleCalcTest, TheSupportDefenceTrialsLeaveTheLiveResultAlone) {
    Prepare(kActionAttack, 0);
    Resolve();
    std::vector<unsigned char> before(sizeof(BattleResultRecord));
    std::memcpy(before.data(), &Result(), before.size());

    // A guard next to the defender: the rules try it out twice on the simulation pair.
    TagDun* guard = Guard(0, 6, 6);
    Robot(guard).maxHp = Robot(guard).hp = 5000;
    const SupportDefenceForecast f = ForecastSupportDefence(attacker_, 0, 0, 0, defender_, 0, guard, 3);
    EXPECT_TRUE(f.hit);
    EXPECT_EQ(f.damage, 600);
    EXPECT_EQ(GetSimulationBattleCalc().Result().exchanges[0].target->unit, guard->Unit());
    EXPECT_EQ(std::memcmp(before.data(), &Result(), before.size()), 0);
}

// Once the unit rules' caches are warm (and the scenario table loaded, which the terrain adaptation reads), a
// calculation with both passes, its action records and a support-defence trial take nothing from the heap.
TEST_F(BattleCalcTest, ACalculationAllocatesNothing) {
    SetSpaceStage(false);
    Prepare(kActionAttack, 0);
    AddSupportAttacker();
    TagDun* guard = AddSupportDefender();
    static std::array<BattleActionRecord, kBattleActionRecordCapacity> table{};
    auto battle = [&] {
        Resolve(1);
        Calc().BuildActionRecords(table);
        ForecastSupportDefence(attacker_, 0, 0, 0, defender_, 0, guard, 2);
    };
    battle();
    const uint64_t before = CountHeapAllocations();
    battle();
    EXPECT_EQ(CountHeapAllocations() - before, 0u);
    EXPECT_EQ(Result().exchangeCount, 3);
}

}  // namespace
