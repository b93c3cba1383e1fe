// What windows read of units and squads: fallbacks of missing parts, nibble positions and slot keys.
#include "data/window_queries.h"
#include "data/windows/weapon_evaluation.h"
#include "rules/pilots/pilot_stats.h"
#include "rules/squads/squad_tension.h"
#include "rules/status/ailments.h"
#include "data/windows/unit_states.h"
#include "data/lists/list_sort.h"
#include "data/windows/sort_rows.h"
#include "sort_world.h"

#include <gtest/gtest.h>

namespace {

using sorttest::SortUnit;
using sorttest::SortWorld;

// A null unit and a unit stripped of its robot data run through the same checks, so each query has
// to give one and the same fallback at whatever depth the chain of pointers breaks.
TEST(UnitQueriesTest, MissingPartsAnswerTheirDefaults) {
    SortWorld world;
    SortUnit& bare = world.Make(false);
    // The robot object itself stays and only its two pointers are cleared, so the queries must
    // test those pointers and not just the robot.
    bare.unit.robot->data = nullptr;
    bare.unit.robot->definition = nullptr;
    const vela::mt::Coordinator* subjects[] = {nullptr, &bare.unit};
    for (const vela::mt::Coordinator* unit : subjects) {
        EXPECT_EQ(GetUnitRobotTerrainRank(unit, 0), 5);
        EXPECT_EQ(GetUnitPilotTerrainRank(unit, 3), 5);
        // The order keys of missing parts are fixed numbers and not 0, so code that sorts by them
        // must not take 0 as the mark of a missing part. An empty squad slot gives the same 783
        // further down.
        EXPECT_EQ(GetUnitRobotOrderKey(unit), 783);
        EXPECT_EQ(GetUnitPilotOrderKey(unit), 924);
        EXPECT_EQ(GetUnitHp(unit), 0);
        EXPECT_EQ(GetUnitPilotExpToNextLevel(unit), 0);
        // Weapon power falls back to -1 while hit points and experience fall back to 0, so the
        // missing case has to be tested differently for each of them.
        EXPECT_EQ(GetUnitMaxWeaponPower(unit), -1);
        EXPECT_TRUE(IsUnitNotFixedPilot(unit));
        // The names promise a pointer that is not null, so a caller can print them without a
        // check. The text itself is left open here.
        EXPECT_NE(GetUnitPilotName(unit), nullptr);
        EXPECT_NE(GetUnitRobotName(unit), nullptr);
    }
    SortUnit& named = world.Make();
    named.name.texts[0] = "Rin";
    named.pilotData.terrainRanks[2] = 1;
    named.name.sortValue = 12;
    EXPECT_STREQ(GetUnitPilotName(&named.unit), "Rin");
    EXPECT_EQ(GetUnitPilotTerrainRank(&named.unit, 2), 1);
    // Terrain 4 gives 5, the same answer as a missing pilot, although this pilot has a record.
    EXPECT_EQ(GetUnitPilotTerrainRank(&named.unit, 4), 5);
    EXPECT_EQ(GetUnitPilotOrderKey(&named.unit), 12);
}

TEST(UnitQueriesTest, ExperienceToTheNextLevel) {
    SortWorld world;
    SortUnit& u = world.Make();
    const struct {
        uint8_t level;
        uint16_t experience;
        int32_t expected;
    } cases[] = {{98, 1230, 270}, {99, 1230, 0}, {120, 10, 0}, {1, 0, 500}, {1, 499, 1}};
    for (const auto& test : cases) {
        u.pilotData.level = test.level;
        u.pilotData.experience = test.experience;
        EXPECT_EQ(GetUnitPilotExpToNextLevel(&u.unit), test.expected) << int(test.level) << " " << test.experience;
    }
}

TEST(UnitQueriesTest, UpgradeLevelsByKind) {
    SortWorld world;
    SortUnit& u = world.Make();
    // Each byte packs two levels, one per nibble, and the six nibbles all differ so that a
    // mixed-up position shows at once.
    u.robotData.upgrades[0] = 0xA1;
    u.robotData.upgrades[1] = 0xB2;
    u.robotData.upgrades[2] = 0xC3;
    u.robotData.weaponUpgradeLevel = 7;
    // Kind 0 is the high nibble of byte 0 (0xA1 gives 0xA), kinds 1 and 4 are the low and high
    // nibbles of byte 1 (0xB2 gives 2 and 0xB), and kinds 2 and 3 are the high and low nibbles of
    // byte 2 (0xC3 gives 0xC and 3). Kind 5 is the weapon level, which has a field of its own.
    // Kinds 6, 7 and -1 lie outside and give 0.
    const int32_t expected[] = {0xA, 0x2, 0xC, 0x3, 0xB, 7, 0, 0};
    for (int32_t kind = 0; kind < 8; ++kind) EXPECT_EQ(GetUnitRobotUpgradeLevel(&u.unit, kind), expected[kind]) << kind;
    EXPECT_EQ(GetUnitRobotUpgradeLevel(&u.unit, -1), 0);
}

TEST(UnitQueriesTest, SquadSlotKeys) {
    SortWorld world;
    SortUnit& leader = world.Make();
    leader.pilotData.level = 12;
    // Bit 25 is bit 1 of the fourth byte, as 25 = 3 x 8 + 1. It is the bit that the flag query
    // below reads.
    leader.robotData.abilityBits.Set(25, true);
    rask::mt::TagDun* tag = world.MakeTag(1, &leader);
    SortUnit& recordless = world.Make();
    // This pilot object exists but has no record, which is a different case from a squad without a
    // unit: its level key is 0, while an empty slot gives -1.
    recordless.unit.pilot->data = nullptr;
    rask::mt::TagDun* noRecord = world.MakeTag(1, &recordless);
    rask::mt::TagDun* empty = world.MakeTag(1, nullptr);

    EXPECT_EQ(GetTagSlotPilotLevel(tag, 0), 12);
    EXPECT_EQ(GetTagSlotPilotLevel(tag, 1), -1) << "a squad has one slot";
    EXPECT_EQ(GetTagSlotPilotLevel(noRecord, 0), 0);
    EXPECT_EQ(GetTagSlotPilotLevel(empty, 0), -1);
    EXPECT_EQ(GetTagSlotPilotLevel(nullptr, 0), -1);
    // The key is 0 for a slot that holds a unit and -1 for an empty one, so it still tells the two
    // apart.
    EXPECT_EQ(GetTagSlotZeroKey(noRecord, 0), 0);
    EXPECT_EQ(GetTagSlotZeroKey(empty, 0), -1);
    EXPECT_EQ(GetTagSlotRobotFlag103Bit1(tag, 0), 1);
    // For a missing slot this flag gives 0 and not -1, so it cannot be used to find out whether
    // the slot is filled.
    EXPECT_EQ(GetTagSlotRobotFlag103Bit1(tag, 1), 0);
    EXPECT_EQ(GetTagSlotRobotOrderKey(empty, 0), 783);
    EXPECT_EQ(GetTagPairWeaponPowerSum(tag, 0), -1) << "slot 1 is missing";
    EXPECT_EQ(GetTagSecondUnitFlaggedWeaponPower(tag, 0), -1);
    // A null squad gives 0, while a squad that merely lacks a second unit gives -1. The order of
    // the two checks in the query matters for this.
    EXPECT_EQ(GetTagSecondUnitFlaggedWeaponPower(nullptr, 0), 0);
}

TEST(UnitQueriesTest, PilotStatsInStatOrderAndFromACache) {
    SortWorld world;
    SortUnit& u = world.Make();
    // Stored order: stat 1, 2, 5, 6, 3, 4.
    const int16_t stored[6] = {10, 20, 50, 60, 30, 40};
    // Each value is ten times its stat number, so a wrong order is easy to see: stored[2] is 50,
    // which is stat 5 and must come out at stats[4].
    std::copy(std::begin(stored), std::end(stored), u.pilotData.stats);
    // The entries start at -1, a value that none of the expected results contains, so an entry the
    // query fails to write would show.
    int32_t stats[6] = {-1, -1, -1, -1, -1, -1};
    GetUnitPilotStats(&u.unit, &u.pilot, stats);
    EXPECT_EQ(std::vector<int32_t>(std::begin(stats), std::end(stats)), (std::vector<int32_t>{10, 20, 30, 40, 50, 60}));
    // A null unit zeroes all six entries even though a pilot is passed. The array still holds the
    // values of the call before, so leaving it untouched would fail here.
    GetUnitPilotStats(nullptr, &u.pilot, stats);
    EXPECT_EQ(std::vector<int32_t>(std::begin(stats), std::end(stats)), std::vector<int32_t>(6, 0));

    // The single-stat reads are the same adjusted values: the halving ailment halves them all.
    EXPECT_EQ(GetUnitPilotStat3(&u.unit), 30);
    // Level 1 of ailment 5 halves the values as they are read: stat 3 goes from 30 to 15 and stat
    // 6 from 60 to 30. The stored record keeps its full values, which is why the reads after the
    // ailment is cleared find 10 to 60 again.
    SetPilotAilmentLevel(&u.pilot, 5, 1);
    EXPECT_EQ(GetUnitPilotStat3(&u.unit), 15);
    GetUnitPilotStats(&u.unit, &u.pilot, stats);
    EXPECT_EQ(stats[5], 30);
    ClearPilotAilments(&u.pilot);

    PilotStats cached{};
    // The cache is already in stat order, unlike the pilot record: entry i belongs to stat i + 1.
    // Its values start at 100, so they cannot be confused with the pilot's own 10 to 60.
    for (int i = 0; i < 6; ++i) cached.stats[i] = static_cast<int16_t>(100 + i);
    // Entry n of the table reads stat n + 1, which lets one loop check all six functions against
    // the same three cases.
    int32_t (*const reads[6])(const vela::mt::Coordinator*, PilotObject*, const PilotStats*) = {
        GetPilotStat1OrCached, GetPilotStat2OrCached, GetPilotStat3OrCached,
        GetPilotStat4OrCached, GetPilotStat5OrCached, GetPilotStat6OrCached};
    for (int n = 0; n < 6; ++n) {
        // A cache wins over the pilot's record, so stat 3 reads 102 and not 30. Without a cache
        // the value comes from the pilot, and without either it is 0.
        EXPECT_EQ(reads[n](&u.unit, &u.pilot, &cached), 100 + n) << n + 1;
        EXPECT_EQ(reads[n](&u.unit, &u.pilot, nullptr), 10 * (n + 1)) << n + 1;
        EXPECT_EQ(reads[n](&u.unit, nullptr, nullptr), 0) << n + 1;
    }
}

TEST(UnitQueriesTest, NoSecondUnitMapWeaponWithoutASquad) { EXPECT_EQ(GetTagSecondUnitMapWeapon(nullptr), nullptr); }

TEST(UnitQueriesTest, SquadTensionAndExActionsThroughTheSquadRules) {
    SortWorld world;
    SortUnit& u = world.Make();
    rask::mt::TagDun* tag = world.MakeTag(1, &u);
    // The two additions come to 16, but the value read back stops at 10.
    AddTagTension(tag, 7);
    AddTagTension(tag, 9);
    EXPECT_EQ(GetTagBattleCounterCapped(tag), 10);
    EXPECT_EQ(GetTagBattleCounterCapped(nullptr), 0);
    SetTagExAction(tag, 2);
    // Only the action that was set answers true. Number 1 stays false, so setting 2 does not bring
    // the lower one with it.
    EXPECT_TRUE(TestTagRuntimeFlagForward(tag, 2));
    EXPECT_FALSE(TestTagRuntimeFlagForward(tag, 1));
    EXPECT_FALSE(TestTagRuntimeFlagForward(nullptr, 2));
    tag->State().side = 5;  // tension and EX actions belong to player squads only
    EXPECT_EQ(GetTagBattleCounterCapped(tag), 0);
}

TEST(UnitStatesTest, IconStates) {
    SortWorld world;
    SortUnit& leader = world.Make();
    rask::mt::TagDun* tag = world.MakeTag(1, &leader);
    EXPECT_EQ(GetUnitIconState(nullptr), 0);
    EXPECT_EQ(GetUnitIconState(&leader.unit), 1);
    // The states are ranked, and the steps build on each other to show it: bit 12 of the robot's
    // state word gives 4, and adding bit 18 of the pilot's lock flags raises that to 5.
    leader.robotData.stateWord = 1u << 12;
    EXPECT_EQ(GetUnitIconState(&leader.unit), 4);
    leader.pilotData.lockFlags = 1u << 18;
    EXPECT_EQ(GetUnitIconState(&leader.unit), 5);
    // Both words are cleared first, so that the 4 which follows can come from the squad's kind
    // alone.
    leader.robotData.stateWord = 0;
    leader.pilotData.lockFlags = 0;
    tag->State().kind = 2;
    EXPECT_EQ(GetUnitIconState(&leader.unit), 4);

    SortUnit& carrier = world.Make();
    carrier.robotDefinition.flags = kRobotCarrier;
    EXPECT_EQ(GetUnitIconState(&carrier.unit), 2) << "a carrier without a squad";
    // The carrier's own state 2 gives way as soon as bit 16 of the state word is set.
    carrier.robotData.stateWord = 1u << 16;
    EXPECT_EQ(GetUnitIconState(&carrier.unit), 5);
    EXPECT_TRUE(vela::mt::IsTagLeader(&leader.unit));
    EXPECT_FALSE(vela::mt::IsTagLeader(&carrier.unit));
}

TEST(UnitStatesTest, SpiritSlotsAndThePairTable) {
    SortWorld world;
    SortUnit& u = world.Make();
    // Bit n of the mask switches on slot n. 0x04 is bit 2, so slot 2 with spirit 17 is usable,
    // while slot 1 holds spirit 12 but counts as not there.
    u.pilotData.learnedSpiritMask = 0x04;
    u.pilotData.spirits[1] = {12, 0, 5, {}};  // disabled
    u.pilotData.spirits[2] = {17, 0, 30, {}};
    const PilotObject* pilot = u.unit.pilot;
    EXPECT_EQ(FindPilotSpiritSlot(pilot, 17), 2);
    EXPECT_EQ(FindPilotSpiritSlot(pilot, 12), -1);
    EXPECT_EQ(FindPilotSpiritSlot(nullptr, 17), -1);
    EXPECT_FALSE(PilotCanUseSpirit(pilot, 17, false)) << "0 SP";
    // Passing true leaves out the check of the pilot's SP, but not the check of the slot: spirit
    // 12 is still refused on the next line.
    EXPECT_TRUE(PilotCanUseSpirit(pilot, 17, true));
    EXPECT_FALSE(PilotCanUseSpirit(pilot, 12, true)) << "only a disabled slot holds it";
    // Having exactly the cost is enough: 30 SP for a spirit that costs 30.
    u.pilotData.sp = 30;
    EXPECT_TRUE(PilotCanUseSpirit(pilot, 17, false));
    EXPECT_EQ(GetPilotSpiritCost(pilot, 17, true), 30);
    // A spirit the pilot cannot use costs -1 and not 0, so the cost has to be tested before it is
    // subtracted or added up.
    EXPECT_EQ(GetPilotSpiritCost(pilot, 12, true), -1);
    EXPECT_FALSE(PilotHasPairedSpirit(pilot, 17));
    // An id that the pair table does not hold comes back unchanged from both mappings, so callers
    // can pass any id through without asking first.
    EXPECT_EQ(MapIdThroughPairTable(17), 17);
    EXPECT_EQ(MapIdThroughPairTableB(17), 17);
    EXPECT_FALSE(IsKeyInPairTable(17));
}

}  // namespace

#include "app/progress/game_progress.h"
#include "data/windows/progress_values.h"

namespace {

TEST(ProgressValuesTest, ShownValuesAreCapped) {
    GameProgress& progress = GetGameProgress();
    // The whole progress object is copied because it is global and several of its fields are
    // overwritten below. It is put back before the last two checks.
    const GameProgress saved = progress;
    const struct {
        int32_t money;
        uint16_t turn;
        int32_t shownMoney;
        int32_t shownTurn;
    } cases[] = {{123456789, 1000, 99999999, 999}, {99999999, 999, 99999999, 999}, {5, 12, 5, 12}};
    for (const auto& test : cases) {
        progress.money = test.money;
        progress.stageTurn = test.turn;
        progress.totalTurn = test.turn;
        EXPECT_EQ(GetMoneyCapped(), test.shownMoney);
        EXPECT_EQ(GetTurnNumberCapped(), test.shownTurn);
        EXPECT_EQ(GetTotalTurnsCapped(), test.shownTurn);
    }
    // The counter is read back as a signed byte, so values above 127 turn negative: 200 - 256 =
    // -56.
    progress.comboCount = 200;
    EXPECT_EQ(GetGameStateFlagByte(), -56);
    progress = saved;
    EXPECT_FALSE(FeatureOffWrapped());
    EXPECT_FALSE(UnitPredicateFalse(nullptr));
}

TEST(UnitQueriesTest, PilotSetters) {
    SortWorld world;
    SortUnit& u = world.Make();
    // The value is reduced when it is stored and not when it is read, since the record itself
    // already holds 1. That fits a wrap at three variants, as 7 = 2 x 3 + 1.
    SetUnitPilotVariant(&u.unit, 7);
    EXPECT_EQ(u.pilotData.variant, 1);
    EXPECT_EQ(GetUnitPilotVariant(&u.unit), 1);
    u.pilotData.spiritDisplayStates[2] = 0x35;
    // Only the low nibble of the value is used, and it goes into the high nibble of the byte. 0x1C
    // supplies 0xC, the old low nibble 5 stays, and 0x35 becomes 0xC5.
    SetUnitPilotNibble(&u.unit, 2, 0x1C);
    EXPECT_EQ(u.pilotData.spiritDisplayStates[2], 0xC5);
    SetUnitPilotNibble(&u.unit, 6, 0xF);  // outside the six bytes: nothing
    // The setters accept a null unit. Nothing can be read back from these two calls, so returning
    // at all is what is tested.
    SetUnitPilotNibble(nullptr, 0, 1);
    SetUnitPilotVariant(nullptr, 1);
    EXPECT_EQ(GetRobotCarrierKey(nullptr), -1);
    // For a null unit the terrain query still returns something that can be indexed, and its
    // fourth byte reads 0.
    EXPECT_EQ(GetUnitRobotTerrainBytes(nullptr)[3], 0);
    EXPECT_EQ(GetPilotObjectPilotId(nullptr), 0);
}

}  // namespace

namespace {

TEST(UnitStatesTest, MovementFormsOfASquad) {
    SortWorld world;
    SortUnit& special = world.Make();
    special.robotData.movement = 7;
    special.robotData.movementCaps = 0x05;            // air and water
    special.robotDefinition.flags = 0x10 | 0x1 | 0x4;  // special form of air + water: code 82
    rask::mt::TagDun* specialTag = world.MakeTag(1, &special);
    SortUnit& plain = world.Make();
    plain.robotData.movement = 30;
    plain.robotData.movementCaps = 0x02;  // ground only
    plain.robotDefinition.flags = 0x2;
    rask::mt::TagDun* plainTag = world.MakeTag(1, &plain);

    // The bytes are the movement range, the movement types and a mark for the special form. They
    // start at 9 so that a byte left unwritten shows up.
    uint8_t bytes[3] = {9, 9, 9};
    GetUnitFormIconBytes(specialTag, bytes);
    EXPECT_EQ(bytes[0], 7);
    EXPECT_EQ(bytes[1], 5);
    EXPECT_EQ(bytes[2], 1);
    GetUnitFormIconBytes(plainTag, bytes);
    EXPECT_EQ(bytes[0], 20) << "the range is capped";
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_EQ(bytes[2], 0);
    // A null squad zeroes the three bytes. The array still holds 20 and 2 from the plain squad, so
    // returning early without writing would fail the check.
    GetUnitFormIconBytes(nullptr, bytes);
    EXPECT_EQ(bytes[0] | bytes[1] | bytes[2], 0);

    // State 3 marks the special form. The same query gives 0 for the plain unit, while State1 is
    // the other way round and answers only for the unit that moves on the ground.
    EXPECT_EQ(GetUnitSpecialCommandState2(&special.unit), 3);
    EXPECT_EQ(GetUnitSpecialCommandState3(&special.unit), 3);
    EXPECT_EQ(GetUnitSpecialCommandState1(&special.unit), 0);
    EXPECT_EQ(GetUnitSpecialCommandState1(&plain.unit), 1);
    EXPECT_EQ(GetUnitSpecialCommandState2(&plain.unit), 0);
    EXPECT_EQ(GetUnitSpecialCommandState0(&plain.unit), 0);

    // Squad rows 26 and 28 read the special form as class 4; row 27 the ground level (2 for the plain squad, 0 for the special one).
    TagListMng list;
    // The plain squad goes in first, so row 26 has to swap the two and row 27 has to swap them
    // back. A sort that did nothing would fail both times.
    for (rask::mt::TagDun* tag : {plainTag, specialTag}) ASSERT_TRUE(list.Append(tag));
    SortTagList(list, &TagSortRows[26], nullptr, 0);
    EXPECT_EQ(sorttest::TagOrder(list), (std::vector<rask::mt::TagDun*>{specialTag, plainTag}));
    SortTagList(list, &TagSortRows[27], nullptr, 0);
    EXPECT_EQ(sorttest::TagOrder(list), (std::vector<rask::mt::TagDun*>{plainTag, specialTag}));
}

TEST(UnitStatesTest, PanelFlagsAndSquadPredicates) {
    SortWorld world;
    SortUnit& u = world.Make();
    // Arm hands back a reference to the weapon it made in that slot, so the fields can be set in
    // place.
    SortWorld::Arm(u, 0, 100).mapWeaponKind = 1;
    SortWorld::Arm(u, 1, 100).attributes = 0x20 | 0x40 | 0x1000 | 0x2000;
    EXPECT_EQ(GetUnitPanelFlags(&u.unit, 0), 0x100);
    // The four attribute bits of weapon 1 turn into four other bits of the panel value, so the two
    // sets must not be compared directly. Slot 2 was never armed and gives 0.
    EXPECT_EQ(GetUnitPanelFlags(&u.unit, 1), 0x04 | 0x08 | 0x10 | 0x20);
    EXPECT_EQ(GetUnitPanelFlags(&u.unit, 2), 0);

    // A unit without a squad counts as having a zero counter, but a null unit does not.
    EXPECT_TRUE(IsUnitTagActionCounterZero(&u.unit)) << "no squad";
    EXPECT_FALSE(IsUnitTagActionCounterZero(nullptr));
    rask::mt::TagDun* tag = world.MakeTag(1, &u);
    // 0x10 makes the action counter nonzero and 0x400000 is the map flag. Both sit in the same
    // word, so each query has to mask out its own bits.
    tag->State().stateFlags = 0x10 | 0x400000;
    EXPECT_FALSE(IsUnitTagActionCounterZero(&u.unit));
    EXPECT_TRUE(IsTagMapFlag400000(tag));
    EXPECT_FALSE(IsUnitTagMapFlag40000000(&u.unit));
    SetUnitTagOnMapFlag(&u.unit, 1);
    EXPECT_TRUE(IsUnitOnMap(&u.unit));
    // A null squad is accepted and ignored.
    SetTagOnMapFlag(nullptr, 1);
    // Ability bit 34 belongs to kind 3. Kinds 1 and 4 stay false, so the test picks out one kind
    // and does not ask whether the robot has any ability at all.
    u.robotData.abilityBits.Set(34, true);
    EXPECT_TRUE(TestUnitRobotAbilityKind(tag, 3));
    EXPECT_FALSE(TestUnitRobotAbilityKind(tag, 1));
    EXPECT_FALSE(TestUnitRobotAbilityKind(tag, 4));
}

}  // namespace
