// The AI's weapon choice: the ordering of the flag-bit-0 weapons, the criteria, the flag picks of the AI modes, the
// ranking by simulated damage with its score cache, the selector's criteria lists, and the attack simulation
// context's destroy test. Damage estimates are the battle forecast's, set per weapon (and target) by each test.
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_turn.h"
#include "ai/weapons/weapon_criteria.h"
#include "ai/weapons/weapon_select.h"
#include "data/ai/ai_bridge.h"
#include "data/ai/ai_think_data.h"
#include "data/ai/ai_weapon_list.h"
#include "rules/spirits/spirit_slots.h"

#include "ai/ai_units.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using aitest::AiUnits;
using vela::mt::CListWeapon;
using vela::mt::Coordinator;

constexpr uint32_t kFlagBit0 = 0x1;
constexpr uint32_t kSpecialFlag = 0x2;

class WeaponChoiceTest : public testing::Test {
protected:
    void SetUp() override {
        AiBeginPhase(0);
        CAiSrcDataManager::Instance()->SelectRecord(&record_);
        unit_ = units_.Unit(2, 2);
        target_ = units_.Unit(4, 2, aitest::kTargetSide, 1000, 1000);
        AiUnits::StartThinking(unit_);
        list_ = CListWeapon::Instance();
    }

    // A weapon of the acting unit with a power, flags and a status ailment; range 1 to 3 (the target stands 2 away).
    WeaponRecord* Weapon(int32_t slot, uint16_t power, uint32_t attributes = 0, uint8_t ailment = 0,
                         uint8_t maxRange = 3) {
        WeaponRecord* weapon = units_.Weapon(unit_, slot, maxRange);
        weapon->basePower = power;
        weapon->attributes = attributes;
        weapon->ailmentKind = ailment;
        return weapon;
    }
    void SetAiMode(uint8_t mode) {
        record_.bytes[rask::mt::AiThinkData::kAiMode] = mode;
        CAiSrcDataManager::Instance()->SelectRecord(&record_);
    }
    // The list filled for the target as a selection begins.
    void FillForTarget() { ASSERT_TRUE(FillWeaponsForTarget(unit_, unit_->robot, target_, false, false)); }
    std::vector<const WeaponRecord*> Listed() const {
        std::vector<const WeaponRecord*> weapons;
        for (int32_t i = 0; i < list_->GetCount(); ++i) weapons.push_back(list_->GetWeapon(i));
        return weapons;
    }
    int32_t Mark(int32_t i) const {
        int32_t mark = -1;
        list_->GetValue(i, mark);
        return mark;
    }
    static void Forecast(WeaponRecord* weapon, int32_t damage) { aitest::AiUnits::SetForecast(weapon, damage); }
    // A score no simulation gives: it stays in the attack context while nothing is simulated.
    static constexpr int32_t kUnsimulated = -7;
    int32_t Score(int32_t i) const {
        int32_t score = -1;
        list_->GetSecondaryValue(i, score);
        return score;
    }

    AiUnits units_;
    rask::mt::AiThinkData record_;
    Coordinator* unit_ = nullptr;
    Coordinator* target_ = nullptr;
    CListWeapon* list_ = nullptr;
};

TEST_F(WeaponChoiceTest, PrepareWeaponListKeepsTheFlagBit0WeaponsOrderedByPower) {
    WeaponRecord* w1200 = Weapon(0, 1200, kFlagBit0);
    WeaponRecord* plain = Weapon(1, 2000);
    WeaponRecord* w900 = Weapon(2, 900, kFlagBit0);
    WeaponRecord* w1500 = Weapon(3, 1500, kFlagBit0);
    const struct {
        int32_t order;
        std::vector<const WeaponRecord*> expected;
    } cases[] = {
        {0, {w900, w1200, w1500}},
        {1, {w1500, w1200, w900}},
    };
    for (const auto& c : cases) {
        FillForTarget();
        EXPECT_EQ(PrepareWeaponList(c.order), 3) << "order " << c.order;
        EXPECT_EQ(Listed(), c.expected) << "order " << c.order;
    }

    // Without a flag-bit-0 weapon: 0, and the list keeps every weapon in slot order.
    w1200->attributes = w900->attributes = w1500->attributes = 0;
    FillForTarget();
    EXPECT_EQ(PrepareWeaponList(1), 0);
    EXPECT_EQ(Listed(), (std::vector<const WeaponRecord*>{w1200, plain, w900, w1500}));

    GetAiWork().currentUnit = nullptr;
    EXPECT_EQ(PrepareWeaponList(0), -1);
}

TEST_F(WeaponChoiceTest, DestroyCriteriaTakeTheWeakestThatDestroysOrTheStrongestSpecial) {
    WeaponRecord* weak = Weapon(0, 900, kFlagBit0);
    WeaponRecord* strong = Weapon(1, 1500, kFlagBit0);
    WeaponRecord* special = Weapon(2, 1200, kSpecialFlag);
    WeaponRecord* bigSpecial = Weapon(3, 1800, kSpecialFlag);
    Forecast(weak, 999);
    Forecast(strong, 1000);  // the target's HP
    Forecast(special, 1000);

    // The weakest flag-bit-0 weapon that destroys the target (the special weapons have no flag bit 0).
    FillForTarget();
    EXPECT_EQ(FirstThatCanDestroy(target_, list_), strong);
    Forecast(weak, 1000);
    FillForTarget();
    EXPECT_EQ(FirstThatCanDestroy(target_, list_), weak);
    Forecast(weak, 10);
    Forecast(strong, 11);
    FillForTarget();
    EXPECT_EQ(FirstThatCanDestroy(target_, list_), nullptr);
    FillForTarget();
    EXPECT_EQ(StrongestPrepared(target_, list_), strong);
    EXPECT_EQ(FirstThatCanDestroy(nullptr, list_), nullptr);

    // Without flag-bit-0 weapons, among the special weapons: the stronger of the two that destroy the target, the
    // one that does, none.
    weak->attributes = strong->attributes = 0;
    FillForTarget();  // the big special weapon forecasts its power, 1800
    EXPECT_EQ(DestroyOrBestSpecial(target_, list_), bigSpecial);
    Forecast(bigSpecial, 999);
    FillForTarget();
    EXPECT_EQ(DestroyOrBestSpecial(target_, list_), special);
    Forecast(special, 10);
    FillForTarget();
    EXPECT_EQ(DestroyOrBestSpecial(target_, list_), nullptr);
    // BestSpecial still names the strongest special weapon.
    FillForTarget();
    EXPECT_EQ(BestSpecial(target_, list_), bigSpecial);
    EXPECT_EQ(CountSpecialWeapons(), 2);
}

TEST_F(WeaponChoiceTest, FlagPicksPassUnlessEveryRequestedTestIsMet) {
    WeaponRecord* ailing = Weapon(0, 1000, 0, 3);
    WeaponRecord* ailingHard = Weapon(1, 1000, 0, 5);
    Weapon(2, 1000);
    Forecast(ailing, 100);
    Forecast(ailingHard, 300);

    // No weapon with flag bit 0: flags 6 find ailments but no flag and pass with every mark cleared; 4 and 8 alone
    // pass; 2 and 10 take the harder-hitting of the two ailment weapons.
    const struct {
        int32_t flags;
        const WeaponRecord* chosen;
    } cases[] = {{6, nullptr}, {4, nullptr}, {8, nullptr}, {2, ailingHard}, {10, ailingHard}};
    for (const auto& c : cases) {
        FillForTarget();
        EXPECT_EQ(PickWeaponByFlags(target_, list_, c.flags), c.chosen) << "flags " << c.flags;
        for (int32_t i = 0; i < list_->GetCount(); ++i) EXPECT_EQ(Mark(i), 0) << "flags " << c.flags << " entry " << i;
    }

    // One weapon passes both tests of flags 6: it is chosen without a simulation.
    ailing->attributes = kFlagBit0;
    FillForTarget();
    GetCBattleRes()->score = kUnsimulated;
    EXPECT_EQ(PickWeaponByFlags(target_, list_, 6), ailing);
    EXPECT_EQ(GetCBattleRes()->score, kUnsimulated);
}

TEST_F(WeaponChoiceTest, RankingBySimulationCachesScoresAndKeepsSlotOrderOnTies) {
    WeaponRecord* first = Weapon(0, 1000);
    WeaponRecord* harmless = Weapon(1, 1000);
    WeaponRecord* tied = Weapon(2, 1000);
    WeaponRecord* tiedToo = Weapon(3, 1000);
    WeaponRecord* shortRange = Weapon(4, 1000, 0, 0, 1);  // cannot reach the target 2 cells away
    // The target's crew has spirits 5 and 4: every forecast is divided by 4 and then by 8, so the least raw damage
    // (10) forecasts 0.
    SetSpiritFlag(target_->pilot, 5);
    SetSpiritFlag(target_->pilot, 4);
    Forecast(first, 100 * 32);
    Forecast(harmless, 10);
    Forecast(tied, 300 * 32);
    Forecast(tiedToo, 300 * 32);
    Forecast(shortRange, 900 * 32);

    ASSERT_TRUE(FillAllUsableWeapons(unit_, list_, unit_->robot));
    ASSERT_EQ(list_->GetCount(), 5);
    EXPECT_EQ(RankWeaponsBySimulation(target_, list_, 5), 2);
    // The tie keeps the lower slot first; a damage of 0 scores 1; out of reach stays unsimulated at 0.
    EXPECT_EQ(Listed(), (std::vector<const WeaponRecord*>{tied, tiedToo, first, harmless, shortRange}));
    EXPECT_EQ(Score(0), 300);
    EXPECT_EQ(Score(1), 300);
    EXPECT_EQ(Score(2), 100);
    EXPECT_EQ(Score(3), 1);
    EXPECT_EQ(Score(4), 0);
    // Scored entries are not simulated again: a stronger forecast now leaves their scores as they were.
    Forecast(first, 900 * 32);
    EXPECT_EQ(RankWeaponsBySimulation(target_, list_, 5), 2);
    EXPECT_EQ(Listed(), (std::vector<const WeaponRecord*>{tied, tiedToo, first, harmless, shortRange}));
    EXPECT_EQ(Score(2), 100);

    // Only the weapon out of reach: no score, nothing chosen.
    list_->Truncate(0);
    ASSERT_TRUE(FillAllUsableWeapons(unit_, list_, unit_->robot));
    ASSERT_TRUE(list_->DropFirst(0, 4));
    ASSERT_EQ(list_->GetWeapon(0), shortRange);
    list_->ClearSecondaryValues();
    EXPECT_EQ(RankWeaponsBySimulation(target_, list_, 1), 0);
    EXPECT_EQ(RankWeaponsBySimulation(target_, list_, 2), 0);  // more than the list holds
}

TEST_F(WeaponChoiceTest, TheAiModePicksTheWeapon) {
    WeaponRecord* strong = Weapon(0, 1500);
    WeaponRecord* ailing = Weapon(1, 800, 0, 3);
    WeaponRecord* flagged = Weapon(2, 900, kFlagBit0);
    Forecast(strong, 700);
    Forecast(ailing, 100);
    Forecast(flagged, 200);
    const struct {
        uint8_t mode;
        int32_t criteria;
        const WeaponRecord* chosen;
    } cases[] = {
        {0, 2, strong},   // the best simulated
        {1, 4, flagged},  // flags 8 pass, flags 4: the one flag-bit-0 weapon
        {2, 6, ailing},   // flags 10 select like 2: the one ailment weapon
        {7, 2, strong},
    };
    for (const auto& c : cases) {
        SetAiMode(c.mode);
        EXPECT_EQ(ChooseWeaponAgainst(target_), c.chosen) << "mode " << c.mode;
        EXPECT_EQ(FindAiWeaponSelect()->GetCriteriaCount(), c.criteria) << "mode " << c.mode;
    }

    // Mode 0: the first Select prepares and passes; the second chooses.
    SetAiMode(0);
    CAIVrk_Think_WeaponSelect* selector = FindAiWeaponSelect();
    ASSERT_TRUE(selector->Begin(unit_, target_, false, false));
    EXPECT_EQ(selector->Select(target_), 0);
    EXPECT_EQ(selector->Select(target_), 1);
    EXPECT_EQ(selector->chosenWeapon, strong);
    // Without target the call cannot run.
    ASSERT_TRUE(selector->Begin(unit_, target_, false, false));
    EXPECT_EQ(selector->Select(nullptr), -1);

    // The base selector's default criteria.
    CAi_Think_WeaponSelect base;
    ASSERT_TRUE(base.Begin(unit_, target_, false, false));
    EXPECT_EQ(base.GetCriteriaCount(), 5);
    // A target out of every weapon's reach: no selection begins.
    Coordinator* far = units_.Unit(12, 12, aitest::kTargetSide);
    EXPECT_FALSE(selector->Begin(unit_, far, false, false));
    EXPECT_EQ(selector->chosenWeapon, nullptr);
    EXPECT_EQ(ChooseWeaponAgainst(far), nullptr);
}

TEST_F(WeaponChoiceTest, OneCandidateIsChosenWithoutSimulation) {
    WeaponRecord* only = Weapon(0, 1000);
    Weapon(1, 1000, 0, 0, 1);  // out of reach: not a candidate
    GetCBattleRes()->score = kUnsimulated;
    EXPECT_EQ(ChooseWeaponAgainst(target_), only);
    EXPECT_EQ(GetCBattleRes()->score, kUnsimulated);
}

TEST_F(WeaponChoiceTest, CanDestroyComparesTheEstimateWithTheHp) {
    WeaponRecord* weapon = Weapon(0, 1000);
    CBattleRes* battle = GetCBattleRes();
    battle->target = target_;
    const struct {
        int32_t damage;
        bool destroys;
    } cases[] = {{999, false}, {1000, true}, {1500, true}};
    for (const auto& c : cases) {
        Forecast(weapon, c.damage);
        EXPECT_EQ(battle->CanDestroy(target_, weapon), c.destroys) << c.damage;
        EXPECT_EQ(battle->score, c.damage);
    }
    // A robot without runtime data counts as HP -1: destroyed even by the least damage.
    Forecast(weapon, 10);
    RobotData* data = target_->robot->data;
    target_->robot->data = nullptr;
    EXPECT_TRUE(battle->CanDestroy(target_, weapon));
    target_->robot->data = data;
    EXPECT_FALSE(battle->CanDestroy(target_, nullptr));

    // Simulate with an unset weapon answers 0 and keeps the last score.
    Forecast(weapon, 400);
    battle->Set(unit_, unit_->robot, weapon, target_, target_->robot);
    EXPECT_EQ(battle->Simulate(), 400);
    battle->weapon = nullptr;
    EXPECT_EQ(battle->Simulate(), 0);
    EXPECT_EQ(battle->score, 400);
    // Without attacker the estimate counts as 0 and the stored score stays.
    battle->Reset();
    battle->target = target_;
    battle->score = 77;
    Forecast(weapon, 5000);
    EXPECT_FALSE(battle->CanDestroy(target_, weapon));
    EXPECT_EQ(battle->score, 77);
    EXPECT_EQ(CBattleRes::SimulateWith(unit_, unit_->robot, weapon, target_, target_->robot), 5000);
}

TEST_F(WeaponChoiceTest, ReachesOfTheUnitsWeapons) {
    EXPECT_EQ(AiBestWeaponReach(unit_), -1);  // no weapon
    int32_t a = -1;
    int32_t b = -1;
    EXPECT_FALSE(AiWeaponReach(unit_, unit_->robot, a, b));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);

    WeaponRecord* near = Weapon(0, 1000, kFlagBit0 | 0x20, 0, 2);
    WeaponRecord* far = Weapon(1, 1000, kFlagBit0 | 0x20, 0, 5);
    WeaponRecord* fixed = Weapon(2, 1000, 0, 0, 7);  // not usable after moving
    near->minRange = 1;
    far->minRange = 3;
    fixed->minRange = 1;
    EXPECT_EQ(AiBestWeaponReach(unit_), 3);  // the key-2 range of the preferred weapons, the larger first
    EXPECT_TRUE(AiWeaponReach(unit_, unit_->robot, a, b));
    EXPECT_EQ(a, 7);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(FillUsableWeapons(list_, unit_, unit_->robot, true), 2);
    EXPECT_EQ(FillUsableWeapons(list_, unit_, nullptr, true), -1);
    SortWeaponsByRange(unit_);
    EXPECT_EQ(list_->GetWeapon(0), far);
}

TEST_F(WeaponChoiceTest, AnAttackedUnitCounterAttacksWithTheWeaponTheResponseCriteriaPick) {
    // The AI's unit answers the other side's attack under the built-in record (response mode 1: counter-attack).
    units_.Weapon(target_, 0, 3);
    Weapon(0, 2000);
    WeaponRecord* weakFlagged = Weapon(1, 900, kFlagBit0);
    Weapon(2, 1500, kFlagBit0);

    // Nothing destroys the attacker (HP 1000, whose armour takes 1001 off every forecast): the strongest flag-bit-0
    // weapon (not the stronger plain one).
    aitest::AiUnits::SetForecastReduction(target_, 1001);
    mt::AiChooseResponse(target_->owner, 0, unit_->owner, unit_->robot);
    EXPECT_EQ(mt::GetAiDecision().responseCode, 2);
    EXPECT_EQ(mt::GetAiDecision().responseTarget, unit_->owner);

    // A flagged weapon that destroys the attacker: the weakest such.
    Forecast(weakFlagged, 2001);
    mt::AiChooseResponse(target_->owner, 0, unit_->owner, unit_->robot);
    EXPECT_EQ(mt::GetAiDecision().responseCode, 1);
}

}  // namespace
