// The unit and squad sort rows, run as the list windows run them.
#include "data/window_queries.h"
#include "data/windows/sort_rows.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/status/ailments.h"
#include "sort_world.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using sorttest::SortUnit;
using sorttest::SortWorld;
using sorttest::UnitOrder;
using vela::mt::Coordinator;

using Setter = std::function<void(SortUnit&, int32_t)>;

// Runs the sort rows over a few hand-made units or squads and compares the result with an order
// worked out by hand. SortUnitList and SortTagList apply a single row; the window helpers take a
// row number and apply it as a list window does, with its tie-breaks. Sorting is stable, so equal
// keys keep the order the list already had, and an earlier sort breaks the ties of a later one.
// Some rows first cache a value in the sortScratch field of the robot or pilot record, where the
// next such row overwrites it.
struct KeyRowCase {
    int32_t row;
    Setter set;
    std::array<int32_t, 4> values;
    std::array<int, 4> expected;  // indices into the four units, in sorted order
};

constexpr std::array<int32_t, 4> kValues{2, 7, 5, 0};
// The values 2, 7, 5, 0 sort as 7, 5, 2, 0, which are units 1, 2, 0 and 3. None of the expected
// orders is 0, 1, 2, 3, so a row cannot pass by leaving the list as it was.
constexpr std::array<int, 4> kLargerFirst{1, 2, 0, 3};
constexpr std::array<int, 4> kSmallerFirst{3, 0, 2, 1};
constexpr std::array<int32_t, 4> kFlags{0, 1, 0, 1};
// Units 1 and 3 have the flag. Within each group the list order stays, as sorting is stable.
constexpr std::array<int, 4> kSetFirst{1, 3, 0, 2};

// Turns a setter for the robot record into one for the whole unit, so that robot, pilot and plain
// unit setters fit in one table. The returned lambda keeps its own copy of f, because the
// parameter is gone once Robot returns.
Setter Robot(std::function<void(RobotData&, int32_t)> f) {
    return [f](SortUnit& u, int32_t v) { f(u.robotData, v); };
}
Setter Pilot(std::function<void(PilotData&, int32_t)> f) {
    return [f](SortUnit& u, int32_t v) { f(u.pilotData, v); };
}
// Any value other than 0 sets the bit, so kFlags can be used as it stands.
Setter AbilityBit(int bit) {
    return Robot([bit](RobotData& d, int32_t v) { d.abilityBits.Set(bit, v != 0); });
}

TEST(UnitSortRowsTest, KeyRowsOrderFourUnits) {
    // The constants mixed into some setters are bits or amounts the key must ignore. Row 10 stores
    // 0x40 or 0x49, so a byte other than 0 is not yet a set flag. Row 11 reads the low three bits
    // while bits 3 to 6 are set; row 79 reads from bit 3 up while the low three are set, so 5 is
    // stored as 0x2F. Row 69 adds 1,000, two whole levels of 500, which leaves the value itself as
    // the experience within the level.
    const std::vector<KeyRowCase> cases = {
        {2, [](SortUnit& u, int32_t v) { SortWorld::Arm(u, 1, static_cast<uint16_t>(v)); }, kValues, kLargerFirst},
        {3, Robot([](RobotData& d, int32_t v) { d.en = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {4, Robot([](RobotData& d, int32_t v) { d.hp = v; }), kValues, kLargerFirst},
        {5, Robot([](RobotData& d, int32_t v) { d.maxHp = v; }), kValues, kLargerFirst},
        {6, AbilityBit(25), kFlags, kSetFirst},
        {7, AbilityBit(24), kFlags, kSetFirst},
        {8, AbilityBit(63), kFlags, kSetFirst},
        {9, AbilityBit(23), kFlags, kSetFirst},
        {10, Robot([](RobotData& d, int32_t v) { d.kindSummary = static_cast<uint8_t>(v * 9 | 0x40); }), kFlags,
         kSetFirst},
        {11, Robot([](RobotData& d, int32_t v) { d.subKindSummary = static_cast<uint8_t>(v | 0x78); }), kValues,
         kLargerFirst},
        {17, [](SortUnit& u, int32_t v) { u.robotDefinition.value58 = static_cast<uint16_t>(v); }, kValues,
         kLargerFirst},
        {22, Robot([](RobotData& d, int32_t v) { d.terrainRanks[0] = static_cast<uint8_t>(v); }), kValues,
         kSmallerFirst},
        {25, Robot([](RobotData& d, int32_t v) { d.terrainRanks[3] = static_cast<uint8_t>(v); }), kValues,
         kSmallerFirst},
        {26, Pilot([](PilotData& d, int32_t v) { d.experience = static_cast<uint16_t>(v); }), kValues, kLargerFirst},
        {29, Pilot([](PilotData& d, int32_t v) { d.sp = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {30, Pilot([](PilotData& d, int32_t v) { d.killCount2 = static_cast<uint16_t>(v); }), kValues, kLargerFirst},
        {33, Pilot([](PilotData& d, int32_t v) { d.terrainRanks[1] = static_cast<uint8_t>(v); }), kValues,
         kSmallerFirst},
        {38, Pilot([](PilotData& d, int32_t v) { d.supportAttackCount = static_cast<uint8_t>(v); }), kValues,
         kLargerFirst},
        {39, Pilot([](PilotData& d, int32_t v) { d.supportDefenceCount = static_cast<uint8_t>(v); }), kValues,
         kLargerFirst},
        // The stats are stored in the order 1, 2, 5, 6, 3, 4.
        {40, Pilot([](PilotData& d, int32_t v) { d.stats[0] = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {41, Pilot([](PilotData& d, int32_t v) { d.stats[1] = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {42, Pilot([](PilotData& d, int32_t v) { d.stats[5] = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {43, Pilot([](PilotData& d, int32_t v) { d.stats[4] = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {44, Pilot([](PilotData& d, int32_t v) { d.stats[2] = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {45, Pilot([](PilotData& d, int32_t v) { d.stats[3] = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {46, Pilot([](PilotData& d, int32_t v) { d.killCount = static_cast<uint16_t>(v); }), kValues, kLargerFirst},
        {47, Pilot([](PilotData& d, int32_t v) { d.will = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {53, Pilot([](PilotData& d, int32_t v) { d.maxSp = static_cast<int16_t>(v); }), kValues, kLargerFirst},
        {57, Robot([](RobotData& d, int32_t v) { d.weaponUpgradeLevel = static_cast<uint8_t>(v); }), kValues,
         kLargerFirst},
        {59, [](SortUnit& u, int32_t v) { u.robotDefinition.orderKey = static_cast<uint16_t>(v); }, kValues,
         kSmallerFirst},
        {60, [](SortUnit& u, int32_t v) { u.name.sortValue = static_cast<int16_t>(v); }, kValues, kSmallerFirst},
        {61, Pilot([](PilotData& d, int32_t v) { d.killCount = static_cast<uint16_t>(v); }), kValues, kLargerFirst},
        {66, Pilot([](PilotData& d, int32_t v) { d.experience = static_cast<uint16_t>(v); }), kValues, kSmallerFirst},
        {68, Pilot([](PilotData& d, int32_t v) { d.killCount = static_cast<uint16_t>(v); }), kValues, kSmallerFirst},
        {69, Pilot([](PilotData& d, int32_t v) { d.experience = static_cast<uint16_t>(1000 + v); }), kValues,
         kLargerFirst},
        {70, Pilot([](PilotData& d, int32_t v) { d.experience = static_cast<uint16_t>(v); }), kValues, kSmallerFirst},
        // Variant mod 3: 4 reads as 1.
        {78, Pilot([](PilotData& d, int32_t v) { d.variant = static_cast<uint8_t>(v); }), {0, 4, 2, 0}, {2, 1, 0, 3}},
        {79, Robot([](RobotData& d, int32_t v) { d.subKindSummary = static_cast<uint8_t>(v << 3 | 0x07); }), kValues,
         kLargerFirst},
    };
    for (const KeyRowCase& test : cases) {
        SCOPED_TRACE("row " + std::to_string(test.row));
        // A new world for each row keeps the values set for one row out of the next.
        SortWorld world;
        std::vector<SortUnit*> units;
        for (size_t i = 0; i < 4; ++i) {
            // The pointers are kept while more units are made, so Make must not move the units it
            // has already handed out.
            units.push_back(&world.Make());
            test.set(*units.back(), test.values[i]);
        }
        CoordinatorListMng list;
        sorttest::FillUnits(list, units);
        sorttest::WindowSortUnits(list, test.row, 0, nullptr, false);
        std::vector<Coordinator*> expected;
        for (int index : test.expected) expected.push_back(&units[static_cast<size_t>(index)]->unit);
        EXPECT_EQ(UnitOrder(list), expected);
    }
}

TEST(UnitSortRowsTest, MovementAndCombatStatRowsSortTheRulesValues) {
    // Unit 1's robot has the armour (-200), mobility (-30) and sight (-30) ailments; unit 3's robot has Will system 1
    // (variant A at Will 100: armour +100, mobility and sight +10) and its squad, in play and charged, the TAC move
    // bonus of 1.
    struct Case {
        int32_t row;
        std::function<void(RobotData&, int32_t)> set;
        std::array<int32_t, 4> stored;
        std::array<int, 4> expected;  // rules' values in the comment
    };
    // The stored values alone would give another order in each row, so a row that read the record
    // instead of the rules would fail. For armour the stored order is 1, 2, 0, 3; after -200 for
    // unit 1 and +100 for unit 3 the values are 300, 500, 600 and 350, and unit 2 leads.
    const Case cases[] = {
        {16, [](RobotData& d, int32_t v) { d.movement = static_cast<uint8_t>(v); }, {5, 7, 6, 7}, {3, 1, 2, 0}},
        // 5, 7, 6, 8
        {18, [](RobotData& d, int32_t v) { d.armour = static_cast<int16_t>(v); }, {300, 700, 600, 250}, {2, 1, 3, 0}},
        // 300, 500, 600, 350
        {19, [](RobotData& d, int32_t v) { d.mobility = static_cast<int16_t>(v); }, {42, 70, 50, 35}, {2, 3, 0, 1}},
        // 42, 40, 50, 45
        {20, [](RobotData& d, int32_t v) { d.sight = static_cast<int16_t>(v); }, {42, 70, 50, 35}, {2, 3, 0, 1}},
        // 42, 40, 50, 45
    };
    for (const Case& test : cases) {
        SCOPED_TRACE("row " + std::to_string(test.row));
        SortWorld world;
        std::vector<SortUnit*> units;
        for (size_t i = 0; i < 4; ++i) {
            units.push_back(&world.Make());
            test.set(units.back()->robotData, test.stored[i]);
            units.back()->pilotData.will = 100;
        }
        // Kinds 2 and 4 lower armour and mobility, as the next test shows, which leaves kind 7 for
        // sight.
        for (int32_t kind : {2, 4, 7}) SetRobotAilmentLevel(&units[1]->robotData, kind, 1);
        units[3]->robotData.abilityBits.Set(42, true);
        testsupport::MakeMotionReady(7);
        // Unit 3 alone joins a squad, and the squad has to be charged and in play before the sort
        // for the movement bonus to count: 7 + 1 = 8 puts it ahead of unit 1, which has the same
        // stored movement.
        rask::mt::TagDun* tag = world.MakeTag(1, units[3]);
        SortWorld::ChargeWithTacMove(tag);
        world.PutInPlay(tag);
        CoordinatorListMng list;
        sorttest::FillUnits(list, units);
        sorttest::WindowSortUnits(list, test.row, 0, nullptr, false);
        std::vector<Coordinator*> expected;
        for (int index : test.expected) expected.push_back(&units[static_cast<size_t>(index)]->unit);
        EXPECT_EQ(UnitOrder(list), expected);
    }
}

TEST(UnitSortRowsTest, StatusValuesAreTheRulesValues) {
    SortWorld world;
    SortUnit& u = world.Make();
    u.robotData.armour = 1000;
    u.robotData.mobility = 100;
    u.robotData.sight = 50;
    u.robotData.movement = 5;
    u.pilotData.will = 100;
    SetRobotAilmentLevel(&u.robotData, 4, 1);
    SetRobotAilmentLevel(&u.robotData, 2, 1);
    // 1000 - 200 = 800 and 100 - 30 = 70; sight has no ailment here and stays 50.
    EXPECT_EQ(GetUnitCombatStat1(&u.unit), 800);
    EXPECT_EQ(GetUnitCombatStat2(&u.unit), 70);
    EXPECT_EQ(GetUnitCombatStat3(&u.unit), 50);
    EXPECT_EQ(GetUnitMovement(&u.unit), 5);

    u.robotData.abilityBits.Set(42, true);  // Will system 1, variant A at Will 100
    testsupport::MakeMotionReady(7);
    // The ailments stay and the bonus is added on top: 800 + 100, 70 + 10 and 50 + 10.
    EXPECT_EQ(GetUnitCombatStat1(&u.unit), 900);
    EXPECT_EQ(GetUnitCombatStat2(&u.unit), 80);
    EXPECT_EQ(GetUnitCombatStat3(&u.unit), 60);

    // In play and charged: the TAC move bonus (1) joins the movement; spirit effect 10 (+3) and EX action 0 (+2) the
    // move range, which stops at 20.
    rask::mt::TagDun* tag = world.MakeTag(1, &u);
    SortWorld::ChargeWithTacMove(tag);
    world.PutInPlay(tag);
    // The move range starts from this raised movement: 6, then 6 + 3 = 9 and 9 + 2 = 11 below.
    EXPECT_EQ(GetUnitMovement(&u.unit), 6);
    EXPECT_EQ(GetTagMoveRange(tag), 6);
    SetSpiritFlag(u.unit.pilot, 10);
    EXPECT_EQ(GetTagMoveRange(tag), 9);
    tag->State().exActionFlags = 1;
    EXPECT_EQ(GetTagMoveRange(tag), 11);
    u.robotData.movement = 15;
    // 15 + 1 + 3 + 2 is 21, which is cut to 20.
    EXPECT_EQ(GetTagMoveRange(tag), 20);
}

TEST(UnitSortRowsTest, EqualKeysKeepTheirOrder) {
    SortWorld world;
    std::vector<SortUnit*> units;
    // The two units with 300 come out in the order they went in, ahead of 100 and 50. Breaking
    // ties by an earlier sort rests on this.
    for (int32_t hp : {100, 300, 300, 50}) {
        units.push_back(&world.Make());
        units.back()->robotData.hp = hp;
    }
    CoordinatorListMng list;
    sorttest::FillUnits(list, units);
    SortUnitList(list, &UnitSortRows[4], nullptr, 0);
    EXPECT_EQ(UnitOrder(list), (std::vector<Coordinator*>{&units[1]->unit, &units[2]->unit, &units[0]->unit,
                                                          &units[3]->unit}));
}

TEST(UnitSortRowsTest, OrderKeepingRowsChangeNothing) {
    SortWorld world;
    std::vector<SortUnit*> units;
    for (int32_t i = 0; i < 4; ++i) {
        SortUnit& u = world.Make();
        // Experience alternates between 0 and 100 and the spirits differ, so a row that did sort
        // by one of these would move units.
        u.pilotData.experience = static_cast<uint16_t>(100 * (i % 2));
        u.pilotData.learnedSpiritMask = 1;
        u.pilotData.spirits[0].kind = static_cast<uint8_t>(5 + i);
        units.push_back(&u);
    }
    int32_t spiritCode = 6;
    for (int32_t row : {0, 51, 67, 71}) {
        SCOPED_TRACE(row);
        CoordinatorListMng list;
        sorttest::FillUnits(list, units);
        const std::vector<Coordinator*> before = UnitOrder(list);
        SortUnitList(list, &UnitSortRows[static_cast<size_t>(row)], &spiritCode, 0);
        EXPECT_EQ(UnitOrder(list), before);
    }
}

TEST(UnitSortRowsTest, NameRowAfterExperienceRowBreaksTies) {
    SortWorld world;
    const char* names[] = {"Dana", "Bo", "Cy", "Al"};
    const uint16_t experience[] = {10, 30, 10, 30};
    std::vector<SortUnit*> units;
    for (size_t i = 0; i < 4; ++i) {
        SortUnit& u = world.Make();
        u.name.texts[0] = names[i];
        u.pilotData.experience = experience[i];
        units.push_back(&u);
    }
    CoordinatorListMng list;
    sorttest::FillUnits(list, units);
    // The tie-break row runs first and the main key second. The names give Al, Bo, Cy, Dana;
    // experience then splits them into 30 (Al, Bo) and 10 (Cy, Dana) and keeps the name order in
    // each group. The other way round, the names would decide everything.
    SortUnitList(list, &UnitSortRows[31], nullptr, 0);
    SortUnitList(list, &UnitSortRows[26], nullptr, 0);
    EXPECT_EQ(UnitOrder(list), (std::vector<Coordinator*>{&units[3]->unit, &units[1]->unit, &units[2]->unit,
                                                          &units[0]->unit}));
}

TEST(UnitSortRowsTest, UnitWithoutPilotCountsZeroAndRankFive) {
    SortWorld world;
    SortUnit& none = world.Make(false);
    SortUnit& zeroSp = world.Make();
    SortUnit& tenSp = world.Make();
    tenSp.pilotData.sp = 10;
    CoordinatorListMng bySp;
    // The unit without a pilot counts as 0 SP and so ties with zeroSp, which it precedes in the
    // list.
    sorttest::FillUnits(bySp, {&none, &zeroSp, &tenSp});
    SortUnitList(bySp, &UnitSortRows[29], nullptr, 0);
    EXPECT_EQ(UnitOrder(bySp), (std::vector<Coordinator*>{&tenSp.unit, &none.unit, &zeroSp.unit}));

    for (int32_t row = 32; row <= 35; ++row) {
        SCOPED_TRACE(row);
        SortUnit& missing = world.Make(false);
        SortUnit& rankFive = world.Make();
        SortUnit& rankFour = world.Make();
        SortUnit& greyed = world.Make();  // byte 45 clear: counts 5 whatever its rank
        // Rows 32 to 35 read the four terrain ranks in order, at index row - 32, and the smaller
        // rank goes first.
        rankFive.pilotData.terrainRanks[row - 32] = 5;
        rankFour.pilotData.terrainRanks[row - 32] = 4;
        greyed.pilotDefinition.baseStats[0] = 0;
        CoordinatorListMng list;
        // Three of the four count as 5 and keep their list order, so rankFour alone moves to the
        // front.
        sorttest::FillUnits(list, {&missing, &rankFive, &greyed, &rankFour});
        SortUnitList(list, &UnitSortRows[static_cast<size_t>(row)], nullptr, 0);
        EXPECT_EQ(UnitOrder(list),
                  (std::vector<Coordinator*>{&rankFour.unit, &missing.unit, &rankFive.unit, &greyed.unit}));
    }
}

TEST(UnitSortRowsTest, TagKindRowsSortLeadersFirstWithinAKind) {
    SortWorld world;
    SortUnit& loose = world.Make();       // no squad: order 2, crew slot none
    SortUnit& playerLead = world.Make();  // leader of a player squad: order 2, crew slot 0
    SortUnit& carrierLead = world.Make();
    SortUnit& enemyLead = world.Make();
    world.MakeTag(1, &playerLead);
    world.MakeTag(3, &carrierLead);
    world.MakeTag(5, &enemyLead);
    for (int32_t key : {49, 63, 77}) {
        SCOPED_TRACE(key);
        CoordinatorListMng list;
        // The loose unit stands before the player leader at the start and both have kind order 2,
        // so their swap shows that the crew slot decides within a kind: slot 0 goes before none.
        sorttest::FillUnits(list, {&enemyLead, &loose, &playerLead, &carrierLead});
        sorttest::WindowSortUnits(list, key, 0, nullptr, false);
        EXPECT_EQ(UnitOrder(list), (std::vector<Coordinator*>{&carrierLead.unit, &playerLead.unit, &loose.unit,
                                                              &enemyLead.unit}));
    }
    // Row 75 alone: crew slot first, a unit without one (byte 255) last.
    CoordinatorListMng list;
    sorttest::FillUnits(list, {&loose, &enemyLead});
    // This row looks at the crew slot and not at the squad's kind, so the enemy leader passes the
    // loose unit, though the window sorts above put it last.
    SortUnitList(list, &UnitSortRows[75], nullptr, 0);
    EXPECT_EQ(UnitOrder(list), (std::vector<Coordinator*>{&enemyLead.unit, &loose.unit}));
    EXPECT_EQ(enemyLead.robotData.sortScratch & 0xFFFF, 0);
    // The cached pair has the crew slot in its high byte, 0xFF for none, so a unit without a crew
    // slot compares larger and goes last.
    EXPECT_EQ(loose.robotData.sortScratch & 0xFFFF, 0xFF01);
    // Row 62 breaks ties by the pilot pair, which row 76 caches in the pilot record.
    CoordinatorListMng byPilot;
    sorttest::FillUnits(byPilot, {&loose, &playerLead});
    sorttest::WindowSortUnits(byPilot, 62, 0, nullptr, false);
    EXPECT_EQ(UnitOrder(byPilot), (std::vector<Coordinator*>{&playerLead.unit, &loose.unit}));
    // The pair has the same form as in the robot record but lies in the pilot's own scratch field.
    EXPECT_EQ(loose.pilotData.sortScratch & 0xFFFF, 0xFF01);
}

TEST(UnitSortRowsTest, CategoryRows) {
    SortWorld world;
    std::vector<SortUnit*> units;
    for (uint8_t category : {0, 3, 1, 4, 3, 2}) {
        units.push_back(&world.Make());
        units.back()->pilotData.subOrder = static_cast<uint8_t>(category | 0x08);  // slot bits do not count
    }
    CoordinatorListMng list;
    sorttest::FillUnits(list, units);
    SetCurrentSortIndex(2);
    // Row 64 takes its category from the current sort index: with index 2 the units of category 3,
    // units 1 and 4, move to the front and the rest keep their order.
    SortUnitList(list, &UnitSortRows[64], nullptr, 0);
    EXPECT_EQ(UnitOrder(list), (std::vector<Coordinator*>{&units[1]->unit, &units[4]->unit, &units[0]->unit,
                                                          &units[2]->unit, &units[3]->unit, &units[5]->unit}));
    // The index is shared state that outlives the list, so it goes back to 0 for later sorts.
    SetCurrentSortIndex(0);

    CoordinatorListMng byOrder;
    sorttest::FillUnits(byOrder, units);
    // Row 65 sorts the categories upwards, but 0 goes after the highest: 1, 2, 3, 3, 4, 0.
    SortUnitList(byOrder, &UnitSortRows[65], nullptr, 0);
    EXPECT_EQ(UnitOrder(byOrder), (std::vector<Coordinator*>{&units[2]->unit, &units[5]->unit, &units[1]->unit,
                                                            &units[4]->unit, &units[3]->unit, &units[0]->unit}));
}

TEST(UnitSortRowsTest, RowsWithTheirOwnRules) {
    SortWorld world;
    // Row 27: only fixed pilots count; experience 1,230 leaves 270 to the next level.
    SortUnit& fixedNear = world.Make();
    fixedNear.pilotDefinition.flags = kPilotFixed;
    fixedNear.pilotData.experience = 1230;
    SortUnit& notFixed = world.Make();
    // Counted like the others, 10 experience would leave 490, as much as fixedFar has, and the
    // earlier place in the list would put this unit first.
    notFixed.pilotData.experience = 10;
    SortUnit& fixedFar = world.Make();
    fixedFar.pilotDefinition.flags = kPilotFixed;
    fixedFar.pilotData.experience = 1010;
    CoordinatorListMng byNext;
    sorttest::FillUnits(byNext, {&notFixed, &fixedNear, &fixedFar});
    // The larger rest goes first: 1010 leaves 490 and 1230 leaves 270.
    SortUnitList(byNext, &UnitSortRows[27], nullptr, 0);
    EXPECT_EQ(UnitOrder(byNext), (std::vector<Coordinator*>{&fixedFar.unit, &fixedNear.unit, &notFixed.unit}));

    // Rows 28 and 46: pilots whose definition byte 45 is 0 go last.
    SortUnit& greyed = world.Make();
    greyed.pilotDefinition.baseStats[0] = 0;
    // These 50 kills would win row 46 if the pilot counted.
    greyed.pilotData.killCount = 50;
    SortUnit& plain = world.Make();
    for (int32_t row : {28, 46}) {
        CoordinatorListMng list;
        sorttest::FillUnits(list, {&greyed, &plain});
        SortUnitList(list, &UnitSortRows[static_cast<size_t>(row)], nullptr, 0);
        EXPECT_EQ(UnitOrder(list), (std::vector<Coordinator*>{&plain.unit, &greyed.unit})) << row;
    }

    // Row 52: cheapest first, a pilot without the spirit (-1) first of all; no argument changes nothing.
    SortUnit& cheap = world.Make();
    SortUnit& dear = world.Make();
    SortUnit& without = world.Make();
    for (SortUnit* u : {&cheap, &dear}) {
        u->pilotData.learnedSpiritMask = 0x02;
        u->pilotData.spirits[1].kind = 9;
    }
    cheap.pilotData.spirits[1].cost = 10;
    dear.pilotData.spirits[1].cost = 40;
    int32_t code = 9;
    CoordinatorListMng byCost;
    sorttest::FillUnits(byCost, {&dear, &cheap, &without});
    SortUnitList(byCost, &UnitSortRows[52], nullptr, 0);
    EXPECT_EQ(UnitOrder(byCost), (std::vector<Coordinator*>{&dear.unit, &cheap.unit, &without.unit}));
    // The list still stands as dear, cheap, without, and this sort turns it round completely: -1,
    // 10, 40.
    SortUnitList(byCost, &UnitSortRows[52], &code, 0);
    EXPECT_EQ(UnitOrder(byCost), (std::vector<Coordinator*>{&without.unit, &cheap.unit, &dear.unit}));

    // Row 56: the upgrade percent (the five upgrade levels' sum x 100 / 50), larger first; on equal percents a set
    // nibble first.
    SortUnit& nibble = world.Make();
    // The value 3 lies outside the five levels. Were it counted, this unit would reach 6 percent
    // too and stay ahead of sixPercent, which comes later in the list.
    nibble.robotData.upgrades[3] = 0x03;
    SortUnit& sixPercent = world.Make();
    // The levels are packed as nibbles; here 2 + 1 gives 3 x 100 / 50 = 6 percent.
    sixPercent.robotData.upgrades[0] = 0x20;  // HP level 2
    sixPercent.robotData.upgrades[1] = 0x01;  // EN level 1
    SortUnit& twoPercent = world.Make();
    twoPercent.robotData.upgrades[2] = 0x10;  // armour level 1
    CoordinatorListMng byUpgrade;
    sorttest::FillUnits(byUpgrade, {&plain, &twoPercent, &nibble, &sixPercent});
    SortUnitList(byUpgrade, &UnitSortRows[56], nullptr, 0);
    EXPECT_EQ(UnitOrder(byUpgrade),
              (std::vector<Coordinator*>{&sixPercent.unit, &twoPercent.unit, &nibble.unit, &plain.unit}));

    // Row 57: a kind-4 pilot counts -1.
    SortUnit& kind4 = world.Make();
    kind4.pilotDefinition.kind = 4;
    // The pilot's kind overrides this stored level, and the -1 puts the unit behind plain.
    kind4.robotData.weaponUpgradeLevel = 9;
    CoordinatorListMng byLevel;
    sorttest::FillUnits(byLevel, {&kind4, &plain});
    SortUnitList(byLevel, &UnitSortRows[57], nullptr, 0);
    EXPECT_EQ(UnitOrder(byLevel), (std::vector<Coordinator*>{&plain.unit, &kind4.unit}));

    // Row 58: filled part slots, then the number of slots.
    SortUnit& twoOfFour = world.Make();
    twoOfFour.robotDefinition.basePartSlots = 4;
    twoOfFour.robotData.parts[0].kind = 3;
    twoOfFour.robotData.parts[3].kind = 5;
    SortUnit& twoOfTwo = world.Make();
    twoOfTwo.robotDefinition.basePartSlots = 2;
    twoOfTwo.robotData.parts[0].kind = 1;
    twoOfTwo.robotData.parts[1].kind = 1;
    SortUnit& emptyThree = world.Make();
    emptyThree.robotDefinition.basePartSlots = 3;
    emptyThree.robotData.parts[3].kind = 7;  // beyond its slot count
    // Three slots and the custom bonus that adds a fourth: its part in slot 3 counts.
    SortUnit& customFourth = world.Make();
    customFourth.robotDefinition.basePartSlots = 3;
    // This bit is what separates the unit from emptyThree, which has the same three base slots and
    // the same part in slot 3.
    customFourth.robotData.upgrades[3] = 0x08;
    customFourth.robotData.parts[3].kind = 7;
    CoordinatorListMng bySlots;
    // The list starts in the reverse of the expected order. Two filled slots beat one and one
    // beats none; between the two units with two filled slots the larger slot count, 4 against 2,
    // decides.
    sorttest::FillUnits(bySlots, {&emptyThree, &customFourth, &twoOfTwo, &twoOfFour});
    SortUnitList(bySlots, &UnitSortRows[58], nullptr, 0);
    EXPECT_EQ(UnitOrder(bySlots), (std::vector<Coordinator*>{&twoOfFour.unit, &twoOfTwo.unit, &customFourth.unit,
                                                             &emptyThree.unit}));

    // Row 69: experience within the level; level 99 counts -100.
    SortUnit& top = world.Make();
    top.pilotData.level = 99;
    // Without the rule for level 99 this unit would count 499, the same as within (1499 - 2 x
    // 500), and stay ahead of it.
    top.pilotData.experience = 499;
    SortUnit& within = world.Make();
    within.pilotData.experience = 1499;
    CoordinatorListMng byInLevel;
    sorttest::FillUnits(byInLevel, {&top, &plain, &within});
    SortUnitList(byInLevel, &UnitSortRows[69], nullptr, 0);
    EXPECT_EQ(UnitOrder(byInLevel), (std::vector<Coordinator*>{&within.unit, &plain.unit, &top.unit}));
}

TEST(UnitSortRowsTest, WeaponPrepassesCacheInTheRobotScratch) {
    SortWorld world;
    SortUnit& strongMap = world.Make();
    SortWorld::Arm(strongMap, 0, 900).mapWeaponKind = 1;
    SortWorld::Arm(strongMap, 1, 300).attributes = 0x20;
    SortUnit& combo = world.Make();
    SortWorld::Arm(combo, 0, 2000).attributes = 0x10;  // combination weapons never count
    SortWorld::Arm(combo, 2, 100).attributes = 0x40;
    SortUnit& unarmed = world.Make();
    CoordinatorListMng list;
    sorttest::FillUnits(list, {&unarmed, &combo, &strongMap});
    SortUnitList(list, &UnitSortRows[2], nullptr, 0);
    EXPECT_EQ(UnitOrder(list), (std::vector<Coordinator*>{&strongMap.unit, &combo.unit, &unarmed.unit}));
    // Row 2 counts the map weapon of 900, leaves out the combination weapon of 2000 and caches 0
    // for a unit with no weapon.
    EXPECT_EQ(strongMap.robotData.sortScratch, 900);
    EXPECT_EQ(combo.robotData.sortScratch, 100);
    EXPECT_EQ(unarmed.robotData.sortScratch, 0);

    // Row 21 uses the same scratch field for a value made from the weapon attributes, which
    // replaces the powers. Attribute 0x20 caches 0x20 but 0x40 caches 0x01, so the order does not
    // follow the raw attribute numbers.
    SortUnitList(list, &UnitSortRows[21], nullptr, 0);
    EXPECT_EQ(strongMap.robotData.sortScratch, 0x20);
    EXPECT_EQ(combo.robotData.sortScratch, 0x01);
    EXPECT_EQ(UnitOrder(list), (std::vector<Coordinator*>{&strongMap.unit, &combo.unit, &unarmed.unit}));

    // The window query skips map weapons too: a unit armed only with them has no weapon power.
    SortUnit& mapOnly = world.Make();
    SortWorld::Arm(mapOnly, 0, 500).mapWeaponKind = 2;
    // The query gives -1 for no usable weapon, where row 2 caches 0. For strongMap it gives the
    // 300 of slot 1, since the 900 in slot 0 is a map weapon.
    EXPECT_EQ(GetUnitMaxWeaponPower(&mapOnly.unit), -1);
    EXPECT_EQ(GetUnitMaxWeaponPower(&strongMap.unit), 300);
}

// ---- squads ----

using sorttest::TagOrder;
using rask::mt::TagDun;

TEST(TagSortRowsTest, OrderKeepingRowsAndSlotKeys) {
    SortWorld world;
    SortUnit& high = world.Make();
    high.pilotData.level = 40;
    high.robotData.hp = 10;
    SortUnit& noPilotData = world.Make();
    // The unit keeps its robot and still takes part in the robot keys; the level key finds no
    // pilot record and counts 0.
    noPilotData.unit.pilot->data = nullptr;
    noPilotData.robotData.hp = 30;
    SortUnit& low = world.Make();
    low.pilotData.level = 3;
    low.robotData.hp = 20;
    TagDun* empty = world.MakeTag(1, nullptr);
    TagDun* a = world.MakeTag(1, &low);
    TagDun* b = world.MakeTag(1, &noPilotData);
    TagDun* c = world.MakeTag(1, &high);
    const std::vector<TagDun*> start{empty, a, b, c};
    for (int32_t row : {0, 19, 7}) {  // row 7 reads slot 1, which no squad has
        TagListMng list;
        for (TagDun* tag : start) ASSERT_TRUE(list.Append(tag));
        SortTagList(list, &TagSortRows[static_cast<size_t>(row)], nullptr, 0);
        EXPECT_EQ(TagOrder(list), start) << row;
    }
    TagListMng byLevel;
    for (TagDun* tag : start) ASSERT_TRUE(byLevel.Append(tag));
    SortTagList(byLevel, &TagSortRows[4], nullptr, 0);
    EXPECT_EQ(TagOrder(byLevel), (std::vector<TagDun*>{c, a, b, empty}));  // 40, 3, 0 (no record), -1 (empty)
    // The same list is sorted again, so each sort starts from the order the last one left. HP 30,
    // 20 and 10 give b, a, c, and the empty squad goes last.
    SortTagList(byLevel, &TagSortRows[2], nullptr, 0);
    EXPECT_EQ(TagOrder(byLevel), (std::vector<TagDun*>{b, a, c, empty}));
    SortTagList(byLevel, &TagSortRows[10], nullptr, 0);
    EXPECT_EQ(TagOrder(byLevel), (std::vector<TagDun*>{b, a, c, empty}));
}

TEST(TagSortRowsTest, KindOrderWithOrderKeyTieBreak) {
    SortWorld world;
    SortUnit& carrierUnit = world.Make();
    SortUnit& markedCarrier = world.Make();
    SortUnit& enemy = world.Make();
    SortUnit& enemyCarrier = world.Make();
    SortUnit& playerLate = world.Make();
    SortUnit& playerEarly = world.Make();
    SortUnit& kind4 = world.Make();
    SortUnit& kind2 = world.Make();
    // The carrier flag lifts this enemy squad from the end, where enemyTag stays, to the front.
    enemyCarrier.robotDefinition.flags = kRobotCarrier;  // icon state 2
    playerLate.robotDefinition.orderKey = 30;
    playerEarly.robotDefinition.orderKey = 10;
    TagDun* carrier = world.MakeTag(3, &carrierUnit);
    TagDun* marked = world.MakeTag(3, &markedCarrier);
    // This flag puts marked behind the other carrier squad, although marked comes first in the
    // list.
    marked->State().stateFlags = 0x10000000;
    TagDun* enemyTag = world.MakeTag(5, &enemy);
    TagDun* enemyCarrierTag = world.MakeTag(5, &enemyCarrier);
    TagDun* late = world.MakeTag(1, &playerLate);
    TagDun* early = world.MakeTag(1, &playerEarly);
    TagDun* fourth = world.MakeTag(4, &kind4);
    TagDun* second = world.MakeTag(2, &kind2);
    // A missing squad has order 2, the same as a unit that belongs to no squad.
    EXPECT_EQ(GetTagKindOrder(nullptr), 2);
    TagListMng list;
    for (TagDun* tag : {enemyTag, late, fourth, marked, early, second, enemyCarrierTag, carrier})
        ASSERT_TRUE(list.Append(tag));
    // Between the two player squads the kind is equal and the robot's order key decides, smaller
    // first: 10 before 30.
    sorttest::WindowSortTags(list, 1, 0, nullptr, false);
    EXPECT_EQ(TagOrder(list),
              (std::vector<TagDun*>{enemyCarrierTag, carrier, marked, second, early, late, fourth, enemyTag}));
}

TEST(TagSortRowsTest, WindowPositionsAndVariantRow) {
    SortWorld world;
    std::vector<TagDun*> tags;
    for (uint8_t variant : {0, 2, 1}) {
        SortUnit& u = world.Make();
        u.pilotData.variant = variant;
        tags.push_back(world.MakeTag(1, &u));
    }
    TagDun* const windowElements[] = {tags[2], tags[0]};
    SortWindowElements window{windowElements, 2};
    TagListMng list;
    for (TagDun* tag : tags) ASSERT_TRUE(list.Append(tag));
    SortTagList(list, &TagSortRows[32], nullptr, 0);  // no window: nothing moves
    EXPECT_EQ(TagOrder(list), tags);
    // Row 32 sorts by the place in the window, so squad 2 goes before squad 0; squad 1 is not in
    // the window and goes last.
    SortTagList(list, &TagSortRows[32], &window, 0);
    EXPECT_EQ(TagOrder(list), (std::vector<TagDun*>{tags[2], tags[0], tags[1]}));
    SortTagList(list, &TagSortRows[39], nullptr, 0);
    EXPECT_EQ(TagOrder(list), (std::vector<TagDun*>{tags[1], tags[2], tags[0]}));
}

TEST(TagSortRowsTest, MoveRangeRowSortsTheRulesMoveRange) {
    // Movements 5, 8, 19, 4; squad 2 has EX action 0 (+2, capped at 20), squad 3's pilot spirit effect 10 (+3).
    SortWorld world;
    std::vector<TagDun*> tags;
    std::vector<SortUnit*> units;
    for (uint8_t movement : {5, 8, 19, 4}) {
        SortUnit& u = world.Make();
        u.robotData.movement = movement;
        units.push_back(&u);
        tags.push_back(world.MakeTag(1, &u));
    }
    tags[2]->State().exActionFlags = 1;
    // By movement alone squad 3 would be last with 4; 4 + 3 = 7 takes it past squad 0 with 5.
    SetSpiritFlag(units[3]->unit.pilot, 10);
    TagListMng list;
    for (TagDun* tag : tags) ASSERT_TRUE(list.Append(tag));
    sorttest::WindowSortTags(list, 20, 0, nullptr, false);
    EXPECT_EQ(TagOrder(list), (std::vector<TagDun*>{tags[2], tags[1], tags[3], tags[0]}));  // 20, 8, 7, 5
}

TEST(TagSortRowsTest, WeaponPrepassesCacheTheFirstUnit) {
    SortWorld world;
    SortUnit& weak = world.Make();
    SortWorld::Arm(weak, 0, 100);
    SortUnit& strong = world.Make();
    SortWorld::Arm(strong, 0, 700).attributes = 0x40;
    TagDun* weakTag = world.MakeTag(1, &weak);
    TagDun* strongTag = world.MakeTag(1, &strong);
    TagListMng list;
    for (TagDun* tag : {weakTag, strongTag}) ASSERT_TRUE(list.Append(tag));
    SortTagList(list, &TagSortRows[35], nullptr, 0);
    EXPECT_EQ(TagOrder(list), (std::vector<TagDun*>{strongTag, weakTag}));
    EXPECT_EQ(strong.robotData.sortScratch, 700);
    // Row 36 writes the attribute value into the scratch field that held the power of 700. The
    // weapon of weak is given no attribute, so that unit caches 0.
    SortTagList(list, &TagSortRows[36], nullptr, 0);
    EXPECT_EQ(strong.robotData.sortScratch, 0x01);
    EXPECT_EQ(weak.robotData.sortScratch, 0);
}

}  // namespace
