/*
 * Checks what the turn cycle does to squads: which spirit flags expire at which timing, what a
 * phase start or end resets, recovery aboard a carrier, EN supply, the squad collectors and map
 * entry. A test builds units in the shared values world, places them for a side, writes pilot,
 * robot or squad state directly, calls the rule and reads that state back. Spirit results depend
 * on who in the crew holds a flag and on the row table that the fixture installs. Later calls in a
 * test start from what earlier ones left, so their order matters.
 */
#include "rules/squads/squad_phases.h"

#include <optional>

#include "data/records/data_model_state.h"
#include "rules/command_availability.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_rows.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/squads/spirit_expiry.h"
#include "rules/squads/squad_collectors.h"
#include "rules/squads/squad_tension.h"
#include "rules/values/values_fixture.h"

namespace {

using namespace ruletest;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Spirit rows: index 10 is an all-allies command (cleared on every holder); every other index a single target.
class SquadPhasesTest : public ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        // An optional holds the scope because it must begin after the base SetUp and end before
        // the base TearDown; a plain member would live until the fixture is destroyed.
        rows_.emplace(std::vector<SpiritRowSetting>{{10, 1, 2}});
    }
    void TearDown() override {
        rows_.reset();
        ValuesWorld::TearDown();
    }

    // A unit with two sub pilots (crew order: main, sub 1, sub 2), placed for the side.
    Coordinator* Crewed(int32_t side, int16_t x, Coordinator** subs = nullptr) {
        // x is the map column and also the offset on the pilot and robot ids, so crews in one test
        // use different x values. The three members share one robot id.
        Coordinator* unit = Make(kPilotA + x, kCrewRobot + x);
        Coordinator* a = Make(kPilotB + x, kCrewRobot + x);
        Coordinator* b = Make(kPilotC + x, kCrewRobot + x);
        MakeCrew(unit, {a, b});
        if (subs != nullptr) {
            subs[0] = a;
            subs[1] = b;
        }
        // Only the main unit is placed; the tests reach the subs through its squad.
        Place(unit, side, x, 0);
        return unit;
    }
    // Reads one pilot's own word, so flags held by sub pilots have to be asked for separately.
    static uint32_t Flags(const Coordinator* unit) { return unit->pilot->data->activeSpiritFlags; }

    std::optional<SpiritRowsScope> rows_;
};

TEST_F(SquadPhasesTest, SingleTargetFlagsAreConsumedOneHoldingAtATime) {
    Coordinator* subs[2] = {};
    Coordinator* unit = Crewed(0, 0, subs);
    SetSpiritFlag(unit->pilot, 3);
    SetSpiritFlag(subs[0]->pilot, 3);
    // Both pilots hold 3, but one call at timing 6 takes a single holding, the main pilot's first;
    // the second call reaches sub 1.
    ExpireUnitSpiritEffects(unit, 6);
    EXPECT_EQ(Flags(unit), 0u);
    EXPECT_EQ(Flags(subs[0]), SpiritFlagMask(3));
    ExpireUnitSpiritEffects(unit, 6);
    EXPECT_EQ(Flags(subs[0]), 0u);

    // Timing 3: a consumed 2 protects a held 1; without a 2 the 1 goes.
    SetSpiritFlag(unit->pilot, 2);
    SetSpiritFlag(subs[0]->pilot, 1);
    SetSpiritFlag(subs[1]->pilot, 21);
    SetSpiritFlag(subs[1]->pilot, 22);
    // The main pilot's 2 is used up in place of sub 1's 1, while sub 2 loses 21 and 22 in the same
    // call.
    ExpireUnitSpiritEffects(unit, 3);
    EXPECT_EQ(Flags(unit), 0u);
    EXPECT_EQ(Flags(subs[0]), SpiritFlagMask(1));
    EXPECT_EQ(Flags(subs[1]), 0u);
    ExpireUnitSpiritEffects(unit, 3);
    EXPECT_EQ(Flags(subs[0]), 0u);

    // An index of another class goes from every holder at once.
    SetSpiritFlag(unit->pilot, 10);
    SetSpiritFlag(subs[1]->pilot, 10);
    ExpireUnitSpiritEffects(unit, kTimingEndMove);
    EXPECT_EQ(Flags(unit) | Flags(subs[1]), 0u);
}

// The squad-wide expiry takes a flag from both holders in one call, or from neither when the
// timing does not concern that index.
TEST_F(SquadPhasesTest, SquadTimingsAndTheBattleBit) {
    struct Case {
        int32_t timing;
        int32_t index;
        bool cleared;
    };
    // Index 3 at timing 6 stays here, although ExpireUnitSpiritEffects consumes it at that same
    // timing. The 9 and 11 pair is cleared because these new squads have no battle bit.
    const Case cases[] = {{1, 24, true}, {1, 31, true}, {2, 30, true}, {4, 20, true}, {8, 28, true},
                          {1, 3, false}, {6, 3, false}, {9, 11, true}};
    // The eight cases take columns 10 to 17, a new crew for each, which leaves column 2 free for
    // the unit after the loop.
    int16_t x = 10;
    for (const Case& c : cases) {
        Coordinator* subs[2] = {};
        Coordinator* unit = Crewed(0, x++, subs);
        SetSpiritFlag(unit->pilot, c.index);
        SetSpiritFlag(subs[1]->pilot, c.index);
        ExpireTagSpiritEffects(unit->owner, c.timing);
        const uint32_t left = c.cleared ? 0u : SpiritFlagMask(c.index);
        EXPECT_EQ(Flags(unit), left) << c.timing << " " << c.index;
        EXPECT_EQ(Flags(subs[1]), left) << c.timing << " " << c.index;
    }

    // Timing 9 leaves 11 while the battle bit is set; the end of the action clears the bit after its expiry.
    Coordinator* unit = Crewed(0, 2);
    SetSpiritFlag(unit->pilot, 11);
    SetBattleBit(unit->owner);
    EndAction(unit->owner);
    EXPECT_EQ(Flags(unit), SpiritFlagMask(11));
    // Bit 10 of the mode word is the battle bit. With it gone, the second EndAction finds nothing
    // to hold flag 11 back.
    EXPECT_EQ(unit->owner->State().modeWord & (1u << 10), 0u);
    EndAction(unit->owner);
    EXPECT_EQ(Flags(unit), 0u);
}

// Flag 7 goes at the start of the holder's phase and flag 24 at its end. Giving both to both sides
// shows which squads each call touches.
TEST_F(SquadPhasesTest, PhaseStartAndEndWorkOnTheirPhaseKind) {
    Coordinator* subs[2] = {};
    Coordinator* player = Crewed(0, 0, subs);
    Coordinator* enemy = Crewed(4, 5);
    // Sub 2 gets the flags as well, to show that phase expiry reaches the whole crew and not just
    // the main pilot.
    for (Coordinator* unit : {player, subs[1], enemy}) {
        SetSpiritFlag(unit->pilot, 7);
        SetSpiritFlag(unit->pilot, 24);
    }
    // Any nonzero value would do; it only makes the reset visible.
    player->owner->State().byte77 = 9;
    enemy->owner->State().byte77 = 9;
    SetBattleBit(enemy->owner);
    player->owner->State().exActionFlags = 0b0101;
    player->robot->data->hp = 100;
    player->owner->State().carrierLink = 1;  // aboard: the phase recovery gives half of the maximum HP
    enemy->robot->data->hp = 100;

    StartPhaseForSide(kPhasePlayer);
    for (Coordinator* unit : {player, subs[1]}) EXPECT_EQ(Flags(unit), SpiritFlagMask(24));
    EXPECT_EQ(Flags(enemy), SpiritFlagMask(7) | SpiritFlagMask(24));
    // 0b0101 becomes 0b0001: the phase start drops bit 2 and keeps bit 0.
    EXPECT_EQ(player->owner->State().exActionFlags, 0b0001);
    EXPECT_EQ(enemy->owner->State().byte77, 0);  // every squad: phase byte and battle bit
    EXPECT_EQ(enemy->owner->State().modeWord & (1u << 10), 0u);
    // 100 plus half of the maximum of 1000 gives 600.
    EXPECT_EQ(player->robot->data->hp, 600);  // only the squads of the phase recover
    EXPECT_EQ(enemy->robot->data->hp, 100);
    player->owner->State().carrierLink = -1;

    // A motion that lasts three more turns counts one down at the end of the enemy phase only.
    MotionStateEntry& motion = *GetMotionState(3);
    // The reference points at the live entry, so the later reads of level see the countdown
    // without another lookup.
    motion.active = motion.levelSet = 1;
    motion.level = 3;
    const int16_t spBefore = player->pilot->data->sp;
    EndPhaseForSide(kPhasePlayer);
    // 7 went at the phase start and 24 goes now, so both words are empty.
    EXPECT_EQ(Flags(player) | Flags(subs[1]), 0u);
    EXPECT_EQ(player->pilot->data->sp, spBefore);  // no tactical-wait skill: no bonus
    EXPECT_EQ(motion.level, 3);
    EndPhaseForSide(kPhaseEnemy);
    // The enemy phase was ended without being started, so 24 is gone but 7 is still held.
    EXPECT_EQ(Flags(enemy), SpiritFlagMask(7));
    EXPECT_EQ(motion.level, 2);
}

// One call adds half of the maximum HP and EN, refills ammunition and lowers high will: 3000 +
// 5000 = 8000 HP and 40 + 100 = 140 EN.
TEST_F(SquadPhasesTest, RecoveryInACarrier) {
    Coordinator* subs[2] = {};
    Coordinator* unit = Crewed(0, 0, subs);
    RobotData& robot = *unit->robot->data;
    robot.maxHp = 10000;
    robot.hp = 3000;
    robot.maxEn = 200;
    robot.en = 40;
    unit->pilot->data->will = 103;
    subs[0]->pilot->data->will = 130;
    subs[1]->pilot->data->will = 90;
    WeaponRecord weapon{};
    weapon.basePower = 900;
    weapon.baseAmmo = 2;
    uint16_t gauge = 0;
    unit->robot->weapons->weapons[0] = &weapon;
    unit->robot->weapons->gauges[0] = &gauge;
    RecoverInCarrier(unit->owner, nullptr);
    EXPECT_EQ(robot.hp, 8000);
    EXPECT_EQ(robot.en, 140);
    // Will drops by 5 but not below 100, so 103 stops at 100 and 130 becomes 125; a will already
    // under 100, such as 90, is left alone.
    EXPECT_EQ(unit->pilot->data->will, 100);
    EXPECT_EQ(subs[0]->pilot->data->will, 125);
    EXPECT_EQ(subs[1]->pilot->data->will, 90);
    // A gauge counts 36 per shot, so two shots fill it to 72.
    EXPECT_EQ(gauge, 72);
    RecoverInCarrier(unit->owner, nullptr);
    // The second half would make 13000; recovery stops at the maximum.
    EXPECT_EQ(robot.hp, 10000);
}

TEST_F(SquadPhasesTest, EnSupplyNeedsASupplierOnTheMap) {
    Coordinator* taker = Make();
    Place(taker, 0, 0, 0);
    // Definition flag bit 1 marks a unit that takes supply, bit 0 one that gives it.
    taker->robot->definition->flags = 0b10;
    taker->robot->data->en = 10;
    Coordinator* enemySupplier = Make();
    Place(enemySupplier, 4, 3, 0);
    enemySupplier->robot->definition->flags = 0b01;
    SupplyUnitList list{};
    // Kind 1 asks for suppliers. The only one so far stands on side 4, so nothing is found and the
    // supply step leaves the EN at 10.
    EXPECT_FALSE(CollectSupplyUnits(1, 0, list));
    SupplyEnAtPlayerPhaseStart();
    EXPECT_EQ(taker->robot->data->en, 10);

    Coordinator* supplier = Make();
    Place(supplier, 0, 5, 0);
    supplier->robot->definition->flags = 0b01;
    ASSERT_TRUE(CollectSupplyUnits(1, 0, list));
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.units[0], supplier);
    ASSERT_TRUE(CollectSupplyUnits(2, 0, list));
    EXPECT_EQ(list.units[0], taker);
    // The phase start runs the supply itself. Supplier and taker are five columns apart, so they
    // need not be adjacent.
    StartPhaseForSide(kPhasePlayer);
    EXPECT_EQ(taker->robot->data->en, 200);
    // Kind 0 matches neither role, so the answer is false even with both units on the map.
    EXPECT_FALSE(CollectSupplyUnits(0, 0, list));
}

TEST_F(SquadPhasesTest, CollectorsBySidePhaseAndState) {
    Coordinator* player = Make();
    Coordinator* aiPlayer = Make();
    Coordinator* ally = Make();
    Coordinator* sideTwo = Make();
    Coordinator* enemy = Make();
    TagDun* p = Place(player, 0, 0, 0);
    TagDun* ai = Place(aiPlayer, 0, 1, 0);
    // The AI bits move a side 0 squad out of the player phase and into the allied one.
    ai->State().aiBits = 1;
    TagDun* a = Place(ally, 1, 2, 0);
    TagDun* s = Place(sideTwo, 2, 3, 0);
    TagDun* e = Place(enemy, 4, 4, 0);
    e->State().modeWord |= 1u << 11;  // excluded from searches

    TagDun* out[kMaxCollectedSquads] = {};
    // Copying just the first count entries lets one comparison check the count, the members and
    // their order.
    const auto collected = [&out](int32_t count) { return std::vector<TagDun*>(out, out + count); };
    EXPECT_EQ(collected(CollectPhaseSquads(kPhasePlayer, true, out)), (std::vector<TagDun*>{p}));
    EXPECT_EQ(collected(CollectPhaseSquads(kPhaseAllied, true, out)), (std::vector<TagDun*>{ai, a, s}));
    EXPECT_EQ(collected(CollectPhaseSquads(kPhaseEnemy, true, out)), (std::vector<TagDun*>{e}));
    // Friendly is not symmetric: from side 0 it takes in side 2 but not side 1, while from side 2
    // it finds only the squad itself.
    EXPECT_EQ(collected(CollectFriendlySquads(p, false, out)), (std::vector<TagDun*>{p, ai, s}));
    EXPECT_EQ(collected(CollectFriendlySquads(s, false, out)), (std::vector<TagDun*>{s}));
    EXPECT_EQ(collected(CollectSameGroupSquads(p, true, out)), (std::vector<TagDun*>{p, ai, a, s}));
    // The enemy is found despite its exclusion bit; the searchable variant on the next line
    // honours that bit and finds nobody.
    EXPECT_EQ(collected(CollectRelatedSquads(p, false, out)), (std::vector<TagDun*>{e}));
    EXPECT_EQ(collected(CollectRelatedSearchableSquads(p, out)), (std::vector<TagDun*>{}));
    EXPECT_EQ(CollectSearchableSquads(out), 4);
    TagDun* two[2] = {};
    // The array's size limits the result: five squads are on the map and 2 is returned.
    EXPECT_EQ(CollectSquads(true, two), 2);  // a smaller array takes what fits
}

TEST_F(SquadPhasesTest, SupportersCommandEighteenAndSmallQueries) {
    Coordinator* unit = Make();
    Coordinator* near = Make();
    Coordinator* diagonal = Make();
    Coordinator* enemy = Make();
    Coordinator* guarded = Make();
    TagDun* tag = Place(unit, 0, 5, 5);
    Place(near, 0, 5, 6);
    Place(diagonal, 0, 6, 6);
    Place(enemy, 4, 9, 9);
    Place(guarded, 4, 9, 8);
    // Ability bit 34 makes a supporter. The asking squad carries it too, yet the count is 2, not
    // 3.
    for (Coordinator* supporter : {unit, near, diagonal}) supporter->robot->data->abilityBits.Set(34, true);
    EXPECT_EQ(CountAdjacentSupporters(tag), 2);

    unit->robot->data->abilityBits.Set(47, true);
    SetSpiritFlag(guarded->pilot, 31);
    SetSpiritFlag(guarded->pilot, 24);
    SetSpiritFlag(guarded->pilot, 5);
    EXPECT_TRUE(CanUseCommand18(unit));
    ApplyCommand18(tag);
    // The command adds 31 and 24 to the enemies' pilots. The guarded one held both already and
    // keeps its unrelated 5.
    EXPECT_EQ(Flags(enemy), SpiritFlagMask(31) | SpiritFlagMask(24));
    EXPECT_EQ(Flags(guarded), SpiritFlagMask(31) | SpiritFlagMask(24) | SpiritFlagMask(5));
    // Once applied, the command is no longer offered to the unit that used it.
    EXPECT_FALSE(CanUseCommand18(unit));
    GetDataModelState().gameStateFlags = 0;
    // This unit never got ability bit 47, so clearing the game state word does not open the
    // command to it.
    EXPECT_FALSE(CanUseCommand18(near));

    EXPECT_EQ(IndexOfUnit(tag, unit), 0);
    EXPECT_EQ(IndexOfUnit(tag, near), -1);
    // -1 answers both a unit of another squad and a null squad.
    EXPECT_EQ(IndexOfUnit(nullptr, unit), -1);
    TagPositionInfo info{};
    GetPositionInfo(tag, info);
    EXPECT_EQ(info.unit, unit);
    EXPECT_EQ(info.x, 5);
    EXPECT_EQ(info.y, 5);
}

TEST_F(SquadPhasesTest, MapEntryResetsTensionAndRunsTheSortieSteps) {
    Coordinator* unit = Crewed(0, 0);
    TagDun* tag = unit->owner;
    // The old values are all nonzero so that each reset shows. Tension returns to 1 and not to 0,
    // unlike the other fields.
    tag->State().tensionGauge = 7;
    tag->State().tensionValues[0] = 1;
    tag->State().exActionFlags = 0b1111;
    tag->State().phaseBattleCount = 4;
    tag->State().byte77 = 3;
    unit->robot->data->startupCommand = 0x80;
    GetTacState().obtained[11] = 1;
    PrepareForEntry(tag);
    EXPECT_EQ(GetTagTension(tag), 1);
    EXPECT_EQ(tag->State().tensionValues[0], 0);
    EXPECT_EQ(tag->State().exActionFlags, 0);
    EXPECT_EQ(tag->State().phaseBattleCount, 0);
    EXPECT_EQ(tag->State().byte77, 0);
    // The sortie commands 3, 10 and 22 on the unit itself.
    EXPECT_EQ(Flags(unit), SpiritFlagMask(3) | SpiritFlagMask(22));  // 10 is an all-allies row here

    SetSpiritFlag(unit->pilot, 10);
    tag->State().exActionFlags = 0b0011;
    EndMove(tag);
    EXPECT_EQ(Flags(unit), SpiritFlagMask(3) | SpiritFlagMask(22));
    // The end of a move drops bit 0 and keeps bit 1, whereas the phase start above kept bit 0.
    EXPECT_EQ(tag->State().exActionFlags, 0b0010);
}

}  // namespace
