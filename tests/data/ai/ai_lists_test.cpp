// The AI's unit and weapon lists over units placed by hand on the map list: the fills with their target rules, the
// measures, the cuts to the best and the weapon evaluators.
#include "data/ai/ai_cell_grid.h"
#include "ai/ai_facade.h"
#include "data/ai/ai_flag_word.h"
#include "ai/records/ai_src_data_manager.h"
#include "ai/turn/ai_work.h"
#include "data/ai/ai_services.h"
#include "ai/cells/move_map.h"
#include "ai/paths/path_finding.h"
#include "data/ai/ai_think_data.h"
#include "data/ai/ai_unit_list.h"
#include "data/ai/ai_weapon_list.h"
#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/data_model_state.h"
#include "data/records/master_rows.h"
#include "data/records/robot_data.h"
#include "data/squads/tag_dun.h"
#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "platform/os/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>

namespace {

using vela::mt::CListUnit;
using vela::mt::CListWeapon;
using vela::mt::Coordinator;
using vela::mt::UnitMeasureReference;

// Shared fixture of the unit and weapon list tests. Each unit it builds goes onto the one map list
// as a raw pointer into the deques below, and the list singletons fill themselves from that map
// list. What makes a unit a target is the side of its squad: units start in `tag_`, and moving one
// to `ownTag_` puts it on the opposite side.
class AiListsTest : public testing::Test {
protected:
    void SetUp() override {
        InitUnitListNodePool();
        GetDataModelState().unitListRefresh = 0;
        ResetAiWork();
        // With 32 by 32 cells, 31 is the last valid column and row. The rectangle test depends on
        // this size when it expects a corner at 32 to be refused.
        ResetMapCellGrid(32, 32);
        // A fixed seed makes the draw behind MoveRandomToFront the same on each run.
        plat::os::GameRandom().Seed(7);
        // The units the lists are filled for stand on side 4, their targets on side 0.
        ownTag_.State().side = 4;
        // A sentinel list with the nodes of the pool, so that the map list starts empty.
        vela::mt::UnitListOnMap::Instance()->GetList().Clear();
    }
    // The map list and the singletons outlive a single test, while the units they point to die
    // with the fixture. Clearing the list and destroying the instances here keeps the next test
    // from meeting pointers into freed deques or a think record and target left over from this
    // one.
    void TearDown() override {
        vela::mt::UnitListOnMap::Instance()->GetList().Clear();
        CListUnit::DestroyInstance();
        CListWeapon::DestroyInstance();
        CAiSrcDataManager::DestroyInstance();
        CBattleRes::DestroyInstance();
        ReleaseCPathFinding();
        ReleaseCAiMoveMapManager();
        GetAiFlagWord() = 0;
        ResetAiWork();
        ResetMapPhaseContext();
    }

    // A deployed unit on the map at (x, y).
    Coordinator* Unit(int32_t x, int32_t y, int32_t hp = 100, uint8_t side = 5) {
        // Units join the map list in the order of the calls, so the first call gives map index 0,
        // and `units_` has the same order. Tests rely on both. The `side` argument goes only into
        // the group record; the squad's side is not touched. The squad is set as owner but is not
        // told about the unit, so a test that needs it as a member calls AddUnit itself.
        RobotGroupRecord& record = records_.emplace_back();
        record.stateWord = 0x8;
        record.active = 1;
        record.cellX = static_cast<uint16_t>(x);
        record.cellY = static_cast<uint16_t>(y);
        record.carrierLink = -1;
        record.side = side;
        RobotDefinition& definition = definitions_.emplace_back();
        // The size is read after the new definition was added, so the first unit gets 70001 and no
        // two units of a test share an id.
        definition.robotId = 70000 + static_cast<int32_t>(definitions_.size());
        RobotData& data = data_.emplace_back();
        data.hp = hp;
        data.maxHp = 200;
        data.en = 50;
        WeaponTable& table = tables_.emplace_back();
        RobotObject& robot = robots_.emplace_back(RobotObject{&definition, &data, &table});
        Coordinator& unit = units_.emplace_back();
        unit.robot = &robot;
        unit.group = &record;
        unit.owner = &tag_;
        EXPECT_TRUE(vela::mt::UnitListOnMap::Instance()->GetList().Append(&unit));
        return &unit;
    }
    // A present weapon in the unit's slot.
    WeaponRecord* Weapon(Coordinator* unit, int32_t slot, uint32_t attributes = 0, uint8_t enCost = 0) {
        WeaponRecord& weapon = weapons_.emplace_back();
        weapon.basePower = 1000;
        weapon.slotNumber = static_cast<uint8_t>(slot);
        weapon.attributes = attributes;
        weapon.baseEnCost = enCost;
        // The range follows from the slot: slot 0 reaches one cell, slot 3 reaches four. The reach
        // and longest-range tests count on this.
        weapon.maxRange = static_cast<uint8_t>(slot + 1);
        unit->robot->weapons->weapons[slot] = &weapon;
        return &weapon;
    }
    // A unit on the map that thinks: in a squad of its own, on side 4.
    Coordinator* Thinker(int32_t x, int32_t y) {
        // The unit is on the map list like the others and only its owner differs. All units made
        // this way share `ownTag_`, so a change to that squad's state affects each of them.
        Coordinator* unit = Unit(x, y);
        unit->owner = &ownTag_;
        return unit;
    }
    void GivePilot(Coordinator* unit, int32_t pilotId) {
        PilotDefinition& definition = pilotDefinitions_.emplace_back();
        definition.pilotId = pilotId;
        // The pilot has an id but no pilot data. That is enough for matching by id; a test that
        // forecasts damage has to supply the data itself.
        unit->pilot = &pilots_.emplace_back(PilotObject{&definition, nullptr});
    }
    // Collects the entries as a set, so comparisons ignore the list's order. A set would also hide
    // a unit listed twice, so check GetCount as well where the number matters.
    std::set<Coordinator*> ListedUnits() {
        std::set<Coordinator*> units;
        CListUnit* list = CListUnit::Instance();
        for (int32_t i = 0; i < list->GetCount(); ++i) units.insert(list->GetUnit(i));
        return units;
    }

    // Deques, not vectors: emplace_back on a deque leaves references to earlier elements valid.
    // The units, the map list and the pointers returned to the tests all hold such addresses while
    // more elements are added.
    std::deque<RobotGroupRecord> records_;
    std::deque<RobotDefinition> definitions_;
    std::deque<RobotData> data_;
    std::deque<WeaponTable> tables_;
    std::deque<RobotObject> robots_;
    std::deque<Coordinator> units_;
    std::deque<WeaponRecord> weapons_;
    std::deque<PilotDefinition> pilotDefinitions_;
    std::deque<PilotObject> pilots_;
    rask::mt::TagDun tag_;
    rask::mt::TagDun ownTag_;
};

TEST_F(AiListsTest, KeepNearestKeepsTheTiesAtTheShortestDistance) {
    Coordinator* reference = Thinker(0, 0);
    Coordinator* far = Unit(3, 0);
    Coordinator* nearA = Unit(0, 1);
    Coordinator* nearB = Unit(1, 0);
    Coordinator* farther = Unit(2, 3);
    CListUnit* list = CListUnit::Instance();
    ASSERT_TRUE(list->FillFromMap(reference, nullptr));
    EXPECT_EQ(ListedUnits(), (std::set<Coordinator*>{far, nearA, nearB, farther}));
    // The distances from (0, 0) are 3, 1, 1 and 5. Both units at distance 1 stay and the return
    // value is the new count.
    EXPECT_EQ(list->KeepNearest(reference), 2);
    EXPECT_EQ(ListedUnits(), (std::set<Coordinator*>{nearA, nearB}));
    EXPECT_EQ(list->GetUnit(2), nullptr);
}

TEST_F(AiListsTest, FillFromMapTakesOnlyTargetsTheAiMayChoose) {
    Coordinator* reference = Thinker(10, 10);
    Coordinator* target = Unit(11, 10);
    Unit(12, 10, 100, 2);  // on the side group 0-3 that the source data names
    records_.emplace_back();
    Coordinator* aboard = Unit(13, 10);
    aboard->group->carrierLink = 4;
    Coordinator* undeployed = Unit(14, 10);
    undeployed->group->stateWord = 0;
    Coordinator* second = Unit(15, 10);
    Coordinator* named = Unit(16, 10);
    Coordinator* refused = Unit(17, 10);

    // The think record excludes class group 0-3 and protects `named`; the work block's escort is `second`.
    GivePilot(named, static_cast<int32_t>(0x80000042u));
    rask::mt::AiThinkData record;
    record.bytes[rask::mt::AiThinkData::kClassRule] = 124;
    record.values[2] = 0x80000042u;
    ASSERT_TRUE(GetCAiSrcDataManager()->SelectRecord(&record));
    // Indices count from 0 and include the reference itself, which was placed first.
    EXPECT_EQ(CAiSrcDataManager::Instance()->GetUnitIndex(), 6);  // `named`, seventh on the map
    GetAiWork().escortUnit = second;
    // A static local can be used in a lambda without being captured, and only a lambda without
    // captures converts to a plain function pointer.
    static Coordinator* s_refused = nullptr;
    s_refused = refused;
    CListUnit* list = CListUnit::Instance();
    // Each unit but `target` breaks one rule: excluded side group, aboard a carrier, not deployed,
    // escort, protected pilot, or refused by the filter. A rule that stopped working would show up
    // as one extra unit in the set.
    ASSERT_TRUE(list->FillFromMap(reference, [](Coordinator* unit) { return unit != s_refused; }));
    EXPECT_EQ(ListedUnits(), (std::set<Coordinator*>{target}));
    EXPECT_NE(named, nullptr);

    // A squad whose action byte is 3 is no target.
    tag_.State().layer = 3;
    // The targets share one squad, so the single write to its state rules them all out. The failed
    // fill also leaves the list empty instead of keeping the earlier result.
    EXPECT_FALSE(list->FillFromMap(reference, nullptr));
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_FALSE(list->FillFromMap(nullptr, nullptr));
}

TEST_F(AiListsTest, FillWithinDistanceCountsInSignedBytes) {
    Coordinator* reference = Thinker(10, 10);
    Coordinator* two = Unit(12, 10);
    Coordinator* three = Unit(10, 13);
    Unit(10, 14);
    // 266 is 0x10A, and its low byte 0x0A is 10. The unit therefore counts as standing on the
    // reference's own cell, at distance 0, and is listed although it is 256 columns away.
    Coordinator* wrapped = Unit(266, 10);  // 266 is 10 as a signed byte
    CListUnit* list = CListUnit::Instance();
    // The limit is inclusive: the unit at distance 3 is taken, the one at distance 4 is not.
    ASSERT_TRUE(list->FillWithinDistance(reference, 3));
    EXPECT_EQ(ListedUnits(), (std::set<Coordinator*>{two, three, wrapped}));
    // A limit of 0 is refused outright, even though `wrapped` measures distance 0.
    EXPECT_FALSE(list->FillWithinDistance(reference, 0));
    EXPECT_FALSE(list->FillWithinDistance(nullptr, 3));
}

TEST_F(AiListsTest, A128thCandidateFailsWithAnEmptyList) {
    Coordinator* reference = Thinker(0, 0);
    // The rows run up to 127, beyond the 32 rows of the grid. Only the number of candidates
    // matters here.
    for (int i = 0; i < 128; ++i) Unit(1, i);
    CListUnit* list = CListUnit::Instance();
    // Too many candidates do not give a shortened list: the fill fails and drops what it had
    // gathered. FillAllMapUnits fails likewise, with the reference as a 129th unit.
    EXPECT_FALSE(list->FillFromMap(reference, nullptr));
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetUnit(0), nullptr);
    EXPECT_FALSE(list->FillAllMapUnits());

    vela::mt::UnitListOnMap::Instance()->GetList().Clear();
    // Index 0 is the reference, so this puts exactly the 127 units after it back on the map. The
    // fill accepts a reference that is not on the map list itself.
    for (int i = 0; i < 127; ++i) vela::mt::UnitListOnMap::Instance()->GetList().Append(&units_[i + 1]);
    EXPECT_TRUE(list->FillFromMap(reference, nullptr));
    EXPECT_EQ(list->GetCount(), 127);
    EXPECT_TRUE(list->FillAllMapUnits());
    EXPECT_EQ(list->GetCount(), 127);
}

TEST_F(AiListsTest, KeepInRectChecksTheRectangleAndKeepsTheUnitsInside) {
    Unit(1, 1);
    Unit(3, 4);
    Unit(6, 6);
    CListUnit* list = CListUnit::Instance();
    const struct {
        int16_t x0, y0, x1, y1;
    } refused[] = {{5, 0, 2, 9}, {0, 5, 9, 2}, {-1, 0, 2, 2}, {0, 0, 32, 2}, {0, 0, 2, 32}};
    // The cases are a reversed x range, a reversed y range, a negative corner, and a far corner
    // one past the last column or row. The result -1 means refused with the list untouched, unlike
    // 0, which means a valid rectangle that left no unit.
    for (const auto& r : refused) {
        ASSERT_TRUE(list->FillAllMapUnits());
        EXPECT_EQ(list->KeepInRect(r.x0, r.y0, r.x1, r.y1), -1) << r.x0 << " " << r.y0 << " " << r.x1 << " " << r.y1;
        EXPECT_EQ(list->GetCount(), 3);
    }
    // The corners belong to the rectangle: the two units that stay stand exactly on (1, 1) and (3,
    // 4).
    EXPECT_EQ(list->KeepInRect(1, 1, 3, 4), 2);
    EXPECT_EQ(ListedUnits(), (std::set<Coordinator*>{&units_[0], &units_[1]}));
    EXPECT_EQ(list->KeepInRect(10, 10, 12, 12), 0);
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(AiListsTest, MeasuresSortsAndTheRandomFront) {
    Coordinator* a = Unit(0, 0, 150);
    Coordinator* b = Unit(4, 0, 50);
    Coordinator* c = Unit(0, 4, 150);
    CListUnit* list = CListUnit::Instance();
    ASSERT_TRUE(list->FillAllMapUnits());
    // Measure numbers 0 and 14 are both outside the accepted range. The sorting call reports that
    // as false and the counting call as -1.
    EXPECT_FALSE(list->EvaluateAndSort(14, true, nullptr, -1));
    EXPECT_FALSE(list->EvaluateAndSort(0, true, nullptr, -1));
    EXPECT_EQ(list->EvaluateSortCount(14, true, nullptr, -1), -1);

    const UnitMeasureReference point{3, 1, b};  // y 3, x 1
    // Sorted ascending, the distances to x 1, y 3 are 2 for `c`, 4 for `a` and 6 for `b`.
    ASSERT_TRUE(list->EvaluateAndSort(vela::mt::kMeasureDistanceToPoint, true, &point, -1));
    EXPECT_EQ(list->GetUnit(0), c);  // |4 - 3| + |0 - 1|
    EXPECT_EQ(list->EvaluateSortCount(vela::mt::kMeasureIsReference, false, &point, -1), 1);
    EXPECT_EQ(list->GetUnit(0), b);
    // With a maximum of 200 HP, `a` and `c` stand at 75 percent and `b` at 25, so descending order
    // puts a 75 in front.
    EXPECT_EQ(list->EvaluateSortCount(vela::mt::kMeasureHpPercent, false, nullptr, 2), 2);
    int32_t value = 0;
    ASSERT_TRUE(list->GetValue(0, value));
    EXPECT_EQ(value, 75);
    EXPECT_EQ(list->FindFirstAbove(74), 0);
    EXPECT_EQ(list->FindFirstAbove(100), -1);
    // `a` and `c` tie at 150 HP, and a tie for the top keeps both.
    EXPECT_EQ(list->KeepTopByHp(false), 2);
    EXPECT_EQ(ListedUnits(), (std::set<Coordinator*>{a, c}));

    // One entry: nothing moves. Several: entry 0 swaps with entry rand() % count.
    ASSERT_TRUE(list->SetSingle(b));
    EXPECT_TRUE(list->MoveRandomToFront());
    EXPECT_EQ(list->GetUnit(0), b);
    ASSERT_TRUE(list->FillAllMapUnits());
    plat::os::CrtRandom expected;
    // Copies the game generator's state before the call under test, so that `expected` yields the
    // number the list is about to draw. Taken after MoveRandomToFront, it would be one step ahead.
    expected.Seed(plat::os::GameRandom().State());
    const int32_t r = expected.Next() % 3;
    // A fresh fill lists the units in map order, so entry r before the swap is the unit expected
    // in front.
    Coordinator* const order[] = {a, b, c};
    EXPECT_TRUE(list->MoveRandomToFront());
    EXPECT_EQ(list->GetUnit(0), order[r]);
    list->Clear();
    EXPECT_FALSE(list->MoveRandomToFront());
    EXPECT_FALSE(list->SetSingle(nullptr));
}

TEST_F(AiListsTest, TruncateRecountsAndRefusesBadRanges) {
    for (int i = 0; i < 5; ++i) Unit(i, 0);
    CListUnit* list = CListUnit::Instance();
    ASSERT_TRUE(list->FillAllMapUnits());
    EXPECT_FALSE(list->Truncate(128));
    EXPECT_TRUE(list->Truncate(3));
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_EQ(list->GetUnit(3), nullptr);
    const struct {
        int32_t n, end;
        bool ok;
    } ranges[] = {{-1, 2, false}, {2, 2, false}, {0, 129, false}, {1, 128, true}};
    // The start must not be negative and must lie below the end, and the end may be at most 128.
    // Only the last row passes, and it leaves one entry.
    for (const auto& r : ranges) EXPECT_EQ(list->TruncateRange(r.n, r.end), r.ok) << r.n << " " << r.end;
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetEntry(128), nullptr);
}

// Adds nothing to the fixture; it gives the weapon tests a suite name of their own.
class AiWeaponListTest : public AiListsTest {};

TEST_F(AiWeaponListTest, DropFirstAndTheYesNoKeep) {
    Coordinator* unit = Unit(0, 0);
    WeaponRecord* first = Weapon(unit, 0);
    WeaponRecord* second = Weapon(unit, 1, 0x1);
    WeaponRecord* third = Weapon(unit, 2);
    CListWeapon* list = CListWeapon::Instance();
    ASSERT_TRUE(list->FillUsableNormalWeapons(unit, false));
    ASSERT_EQ(list->GetCount(), 3);
    // The arguments act as a half-open range from 0: (0, 1) drops one entry and (0, 2) drops two.
    // An empty range such as (1, 1) and an end beyond the three entries are refused, and the list
    // stays as it was.
    EXPECT_FALSE(list->DropFirst(1, 1));
    EXPECT_FALSE(list->DropFirst(0, 4));
    EXPECT_TRUE(list->DropFirst(0, 1));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetWeapon(0), second);
    EXPECT_EQ(list->GetWeapon(1), third);

    // Only the weapon with attribute bit 0 set survives. The keep really shortens the list, which
    // is why it is filled again before the next check.
    EXPECT_EQ(list->EvaluateSortKeep(vela::mt::kEvaluateFlagBit0, false, unit), 1);
    EXPECT_EQ(list->GetWeapon(0), second);
    ASSERT_TRUE(list->FillUsableNormalWeapons(unit, false));
    list->DropFirst(0, 2);
    EXPECT_EQ(list->GetWeapon(0), third);
    // No remaining weapon has the bit, so the result is 0 and the list ends up empty.
    EXPECT_EQ(list->EvaluateSortKeep(vela::mt::kEvaluateFlagBit0, false, unit), 0);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetWeapon(0), nullptr);
    EXPECT_NE(first, nullptr);
}

TEST_F(AiWeaponListTest, FillsFromTheUsableMarksReachAndTargetRecord) {
    Coordinator* unit = Unit(0, 0);
    Weapon(unit, 0, 0, 10);
    WeaponRecord* afterMove = Weapon(unit, 1, 0x20, 10);
    WeaponRecord* mapWeapon = Weapon(unit, 2, 0, 10);
    mapWeapon->mapWeaponKind = 1;
    Weapon(unit, 3, 0, 200);  // more EN than the robot ever has
    CListWeapon* list = CListWeapon::Instance();
    unit->robot->data->en = 0;
    EXPECT_FALSE(list->FillUsableNormalWeapons(unit, false));  // no EN: nothing usable
    unit->robot->data->en = 50;
    ASSERT_TRUE(list->FillUsableNormalWeapons(unit, false));
    EXPECT_EQ(list->GetCount(), 2);
    int32_t value = 0;
    // A fill gives its entries the value 255 until an evaluator writes another.
    ASSERT_TRUE(list->GetValue(1, value));
    EXPECT_EQ(value, 255);
    // With the second argument true only weapons usable after a move count, here the one with
    // attribute 0x20.
    ASSERT_TRUE(list->FillUsableNormalWeapons(unit, true));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetWeapon(0), afterMove);
    ASSERT_TRUE(list->FillUsableMapWeapons(unit, false));
    EXPECT_EQ(list->GetWeapon(0), mapWeapon);
    EXPECT_FALSE(list->FillUsable(nullptr, false, false));

    CAiTargetRecord record;
    record.unit = unit;
    record.robot = unit->robot;
    EXPECT_FALSE(list->FillForTarget(&record, false, false));  // no target
    // A hostile squad two cells away: of the usable weapons slot 1 (range 2) reaches it, slot 0 (range 1) does not.
    record.target = Thinker(2, 0);
    // The squad keeps a position apart from its unit's cell, and the helper does not set it, so it
    // is moved to match.
    ownTag_.State().x = 2;
    // Slot 2 would reach with range 3 but is a map weapon, and slot 3 costs more EN than there is.
    ASSERT_TRUE(list->FillForTarget(&record, false, false));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetWeapon(0)->slotNumber, 1);
    // The attack list of the map-attack evaluation has no weapon that reaches.
    EXPECT_FALSE(list->FillForTarget(&record, true, false));
}

TEST_F(AiWeaponListTest, KeepAffordableAfterMoveWeighsTheEnLeftAtTheDestination) {
    Coordinator* unit = Unit(0, 0);
    WeaponRecord* free = Weapon(unit, 0, 0x20, 0);
    WeaponRecord* cheap = Weapon(unit, 1, 0x20, 25);
    Weapon(unit, 2, 0x20, 40);
    GetAiWork().currentUnit = unit;
    // The path search's result: (3, 2), reachable through the only land, (0..3, 0) and (3, 1..2), is the goal it
    // plans for; the rest is sea, where no walker goes.
    for (MapCell& cell : GetMapGrid().cells) {
        cell.terrainType = 9;
        cell.terrainRow = 5;
    }
    for (const auto& [x, y] : {std::pair{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}}) {
        GetMapGrid().At(x, y)->terrainType = 4;  // plain land: a walker's point a cell
    }
    ASSERT_TRUE(tag_.AddUnit(unit));
    tag_.State().layer = 1;
    // The land path from (0, 0) to (3, 2) takes five steps of one point each, so 5 is just enough.
    unit->robot->data->movement = 5;
    unit->robot->data->movementCaps = 0x2;  // walks
    GetCAiMoveMapManager();
    ASSERT_EQ(GetCPathFinding()->SetupAndPlanMoveToward(unit, 3, 2, nullptr), 1);
    int32_t width = 0;
    // Cells are stored row by row, so this is x 3, y 2. Holding a reference lets the test change
    // the destination's cost later without planning again.
    AiCell& cell = GetAiCellGrid(width)[2 * width + 3];
    cell = {1, 20};  // EN 50 less a move cost of 20 leaves 30

    CListWeapon* list = CListWeapon::Instance();
    // Each KeepAffordableAfterMove cuts the list, so every case starts from a new fill. The ASSERT
    // leaves only the lambda, not the test.
    auto fill = [&] {
        list->FillUsableNormalWeapons(unit, false);
        ASSERT_EQ(list->GetCount(), 3);
    };
    fill();
    // 30 EN pays for the weapons costing 0 and 25 but not for the one costing 40.
    EXPECT_EQ(list->KeepAffordableAfterMove(), 2);
    EXPECT_EQ(list->GetWeapon(0), free);
    EXPECT_EQ(list->GetWeapon(1), cheap);

    fill();
    cell = {1, 50};  // nothing left
    // With 50 less 50 nothing remains, and then even the weapon that costs no EN is dropped. This
    // case returns -1, not 0.
    EXPECT_EQ(list->KeepAffordableAfterMove(), -1);
    EXPECT_EQ(list->GetCount(), 0);

    fill();
    cell = {-1, 20};  // no cost known: nothing to weigh
    EXPECT_EQ(list->KeepAffordableAfterMove(), 3);
    cell = {0, 0};

    // The usable weapons after a move keep the ones it can pay for at the destination.
    cell = {1, 20};
    // All three weapons carry 0x20, so the count of 2 comes from the EN left at the destination
    // and not from the after-move mark.
    ASSERT_TRUE(list->FillUsableNormalWeapons(unit, true));
    EXPECT_EQ(list->GetCount(), 2);
    cell = {0, 0};
}

TEST_F(AiWeaponListTest, EvaluatorsSortKeysAndCopies) {
    Coordinator* unit = Unit(0, 0);
    WeaponRecord* weapons[4] = {};
    for (int slot = 0; slot < 4; ++slot) weapons[slot] = Weapon(unit, slot, slot == 2 ? 0x2 : 0);
    CListWeapon* list = CListWeapon::Instance();
    ASSERT_TRUE(list->FillUsableNormalWeapons(unit, false));
    // Evaluators and sort keys are numbered separately: 8 is refused as an evaluator, 7 as a sort
    // key.
    EXPECT_FALSE(list->Evaluate(8, unit));
    EXPECT_FALSE(list->EvaluateAndSort(7, false, unit, -1));
    EXPECT_EQ(list->EvaluateSortCount(7, false, unit, -1), -1);
    EXPECT_EQ(list->GetLongestRange(unit), 4);  // slot 3 has range 4
    EXPECT_EQ(list->EvaluateSortCount(5, false, unit, -1), 1);  // sort key 5 = flag bit 1
    EXPECT_EQ(list->GetWeapon(0)->slotNumber, 2);

    // Simulated attacks on the target set in the attack context: only the weapon whose estimate reaches its HP (100)
    // destroys it. With stat 1 at 100 and Will 100 the pilot forecasts a weapon of rank 1 on every terrain at its
    // power against a target without armour in the open.
    PilotDefinition pilotDefinition{};
    // The unit keeps pointers to these locals, so they must stay in scope for as long as the lists
    // evaluate it.
    PilotData pilotData{};
    pilotData.stats[0] = 100;
    pilotData.will = 100;
    PilotObject pilot{&pilotDefinition, &pilotData};
    unit->pilot = &pilot;
    for (WeaponRecord* weapon : weapons) {
        weapon->basePower = 10;
        for (uint8_t& rank : weapon->terrainRanks) rank = 1;
    }
    // Sorting has changed the order, so the slot is looked up through the list. A power of 100
    // just destroys the target with 100 HP, while 99 falls one short and must not count.
    weapons[list->GetWeapon(3)->slotNumber]->basePower = 100;
    weapons[list->GetWeapon(1)->slotNumber]->basePower = 99;
    Coordinator* target = Unit(1, 0, 100);
    GetCBattleRes()->target = target;
    EXPECT_EQ(list->EvaluateSortCount(6, false, unit, -1), 1);
    CListUnit* units = CListUnit::Instance();
    ASSERT_TRUE(units->SetSingle(unit));
    EXPECT_EQ(units->EvaluateSortCount(vela::mt::kMeasureCanAttack, false, nullptr, -1), 1);

    // The list has two separate stores. Each is filled with the four entries here and then checked
    // by cutting the list and bringing it back.
    list->SaveEntries();
    list->StoreBackup();
    EXPECT_TRUE(list->Truncate(1));
    EXPECT_EQ(list->GetCount(), 1);
    list->RestoreEntries();
    EXPECT_NE(list->GetWeapon(3), nullptr);
    EXPECT_EQ(list->GetCount(), 4);  // the count comes back with the entries
    list->Truncate(0);
    list->LoadBackup();
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_FALSE(list->Truncate(21));
    EXPECT_EQ(list->AddBonusByTrait(8, 10), 1);
    EXPECT_EQ(list->AddBonusByTrait(3, 10), 0);
}

}  // namespace
