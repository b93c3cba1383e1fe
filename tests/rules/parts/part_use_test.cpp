// Consumable parts on the map: usefulness, the slot states, the target search, the preparation of the record and
// its application (single target, area, list), and the map window's simple restores.
#include <optional>

#include "data/records/data_model_state.h"
#include "data/onmap/map_grid.h"
#include "rules/commands/candidate_marks.h"
#include "rules/parts/part_use.h"
#include "rules/spirits/spirit_rows.h"
#include "rules/units/unit_grants.h"
#include "rules/values/values_fixture.h"

namespace {

using namespace ruletest;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Gives each test a 16 by 16 grid, blank part records and two unit command rows on top of the base
// world. TearDown undoes these before the base world goes away.
class PartUseTest : public ValuesWorld {
protected:
    void SetUp() override {
        ValuesWorld::SetUp();
        ResetMapCellGrid(16, 16);
        SetBlankParts();
        // Caps what part 47 gives back at 30 SP. It is set after the blanking, which would
        // otherwise wipe it.
        Part(47).displayValue = 30;
        // Unit commands 26 and 28 (parts 51 and 53) target one ally.
        rows_.emplace(std::vector<SpiritRowSetting>{{26, 1, 0}, {28, 1, 0}});
    }
    void TearDown() override {
        rows_.reset();
        ResetMapCellGrid(0, 0);
        ValuesWorld::TearDown();
    }

    // A unit with 10000 maximum HP (2000 left) and four part slots, in a squad of the side at (x, y).
    TagDun* Squad(int16_t x, int16_t y, int32_t side = 0) {
        Coordinator* unit = Make();
        unit->robot->data->maxHp = 10000;
        // 8000 HP are missing, more than any single restore below gives, so the caps show in the
        // results.
        unit->robot->data->hp = 2000;
        unit->robot->definition->basePartSlots = 4;
        return Place(unit, side, x, y);
    }

    // Optional because the rows must begin in SetUp and end in TearDown, not live as long as the
    // fixture object.
    std::optional<SpiritRowsScope> rows_;
};

TEST_F(PartUseTest, ClassesAndUsefulnessByUnitState) {
    EXPECT_EQ(GetPartUseClass(41), kPartUseNone);
    EXPECT_EQ(GetPartUseClass(46), kPartUseArea);
    EXPECT_EQ(GetPartUseClass(48), kPartUseCrew);
    EXPECT_TRUE(IsMultiTargetPart(52));
    EXPECT_TRUE(IsMultiTargetPart(53));
    EXPECT_FALSE(IsMultiTargetPart(50));
    EXPECT_FALSE(IsMultiTargetPart(54));

    TagDun* tag = Squad(1, 1);
    Coordinator* unit = tag->Unit();
    RobotData& robot = *unit->robot->data;
    PilotData& pilot = *unit->pilot->data;
    struct Case {
        int32_t kind;
        bool hpFull;
        bool enFull;
        bool spFull;
        int32_t tension;
        bool useful;
    };
    // Parts 42 and 45 answer to missing EN, 44 to missing HP and 48 to missing SP; 46 accepts
    // missing HP but not SP alone. Part 50 is useful up to tension 9 and no longer at 10. Kinds 41
    // and 54 stay useless even with everything low.
    const Case cases[] = {
        {42, false, true, true, 0, false}, {42, true, false, true, 0, true},  {44, false, true, true, 0, true},
        {44, true, false, true, 0, false}, {45, true, true, true, 0, false},  {45, true, false, true, 0, true},
        {46, true, true, false, 0, false}, {46, false, true, true, 0, true},  {47, true, true, true, 0, false},
        {48, true, true, false, 0, true},  {50, true, true, true, 9, true},   {50, true, true, true, 10, false},
        {41, false, false, false, 0, false}, {54, false, false, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind);
        robot.hp = c.hpFull ? robot.maxHp : 1;
        robot.en = c.enFull ? robot.maxEn : 1;
        pilot.sp = c.spFull ? pilot.maxSp : 1;
        tag->State().tensionGauge = static_cast<uint8_t>(c.tension);
        EXPECT_EQ(IsPartUsefulOnUnit(c.kind, unit, tag), c.useful);
        // The squad holds just this unit, so asking about the squad must give the same answer as
        // asking about the unit.
        EXPECT_EQ(IsPartUsefulOnSquad(c.kind, tag), c.useful);
    }
}

TEST_F(PartUseTest, HpPartRestoresAtMostSixThousand) {
    TagDun* tag = Squad(1, 1);
    Coordinator* unit = tag->Unit();
    PartUseRecord record;
    ASSERT_EQ(PreparePartUse(tag, unit, 44, record, tag, unit, nullptr), 0);
    // Of the 8000 missing HP the part covers 6000, which takes the unit from 2000 to 8000.
    EXPECT_EQ(record.hp, 6000);
    EXPECT_EQ(ApplyPartUse(record), 0);
    EXPECT_EQ(unit->robot->data->hp, 8000);

    unit->robot->data->hp = 9900;
    ASSERT_EQ(PreparePartUse(tag, unit, 44, record, tag, unit, nullptr), 0);
    // The record holds the amount really restored, not the cap: 10000 - 9900 = 100.
    EXPECT_EQ(record.hp, 100);
    ApplyPartUse(record);
    EXPECT_EQ(unit->robot->data->hp, 10000);

    // A record that was never prepared is refused.
    PartUseRecord empty;
    EXPECT_EQ(ApplyPartUse(empty), -1);
}

TEST_F(PartUseTest, PreparationRefusals) {
    TagDun* tag = Squad(1, 1);
    TagDun* other = Squad(2, 1);
    Coordinator* unit = tag->Unit();
    PartUseRecord record;
    const struct {
        int32_t kind;
        TagDun* targetTag;
        Coordinator* targetUnit;
        PilotObject* pilot;
    } refused[] = {
        {0, tag, unit, nullptr},                  // kind 0
        {87, tag, unit, nullptr},                 // beyond the part kinds
        {20, tag, unit, nullptr},                 // not a consumable
        {52, tag, unit, nullptr},                 // a list part
        {44, other, unit, nullptr},               // not the target squad's slot-0 unit
        {47, tag, unit, other->Unit()->pilot},    // a pilot outside the crew
        {47, tag, unit, nullptr},                 // no pilot chosen
    };
    for (const auto& c : refused) {
        // A leftover value, so that the -1 below proves a refused preparation still clears the
        // record.
        record.hp = 99;
        EXPECT_EQ(PreparePartUse(tag, unit, c.kind, record, c.targetTag, c.targetUnit, c.pilot), -1) << c.kind;
        EXPECT_EQ(record.hp, -1);  // reset all the same
    }

    unit->pilot->data->sp = 40;  // of 50: missing 10, the part gives up to 30
    ASSERT_EQ(PreparePartUse(tag, unit, 47, record, tag, unit, unit->pilot), 0);
    EXPECT_EQ(record.sp[0], 10);
    ApplyPartUse(record);
    EXPECT_EQ(unit->pilot->data->sp, 50);

    // Part 50 works without a chosen pilot, unlike part 47 above.
    ASSERT_EQ(PreparePartUse(tag, unit, 50, record, tag, unit, nullptr), 0);
    EXPECT_EQ(record.tensionGain, 5);
}

TEST_F(PartUseTest, AreaPartRestoresTheUserAndFourMarkedAllies) {
    TagDun* user = Squad(8, 8);
    TagDun* allies[7];
    for (int16_t i = 0; i < 7; ++i) {
        allies[i] = Squad(static_cast<int16_t>(i), 0);
        allies[i]->Unit()->robot->data->en = 150;  // 50 of 200 missing
        SetCandidateMark(allies[i]);
    }
    // Marked and right next to the user, yet on side 4: a mark alone does not bring an enemy into
    // the area.
    TagDun* enemy = Squad(9, 9, 4);
    SetCandidateMark(enemy);

    PartUseRecord record;
    ASSERT_EQ(PreparePartUse(user, user->Unit(), 46, record, nullptr, nullptr, nullptr), 0);
    ASSERT_EQ(record.areaCount, kPartAreaEntries);
    EXPECT_EQ(record.area[0].tag, user);
    // The area part gives at most 5000 HP, less than the 8000 missing, while EN is filled by what
    // is missing: 100 for the user and 50 for an ally at 150 of 200.
    EXPECT_EQ(record.area[0].hp, 5000);
    EXPECT_EQ(record.area[0].en, 100);
    EXPECT_EQ(record.area[1].en, 50);
    ASSERT_EQ(ApplyPartUse(record), 0);
    // The user takes the first entry, which leaves four for seven marked allies. Those at columns
    // 0 to 3 are chosen although they stand farthest from (8, 8), so the order is not by nearness.
    // Each goes from 2000 to 7000 HP.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(allies[i]->Unit()->robot->data->hp, 7000) << i;
    EXPECT_EQ(allies[4]->Unit()->robot->data->hp, 2000);
    EXPECT_EQ(enemy->Unit()->robot->data->hp, 2000);
    EXPECT_EQ(user->Unit()->robot->data->en, 200);

    // Entry setters: a listed squad is replaced in place, and no sixth is taken.
    record.AddAreaEntry(allies[0], 1, 2);
    record.AddAreaEntry(allies[6], 3, 4);
    EXPECT_EQ(record.areaCount, kPartAreaEntries);
    EXPECT_EQ(record.area[1].hp, 1);
    EXPECT_EQ(record.area[1].en, 2);
}

TEST_F(PartUseTest, ListPartsReachEveryMarkedSquad) {
    TagDun* user = Squad(1, 1);
    TagDun* enemies[2] = {Squad(10, 10, 4), Squad(12, 12, 4)};
    TagDun* ally = Squad(3, 3);
    enemies[0]->Unit()->pilot->data->will = 150;
    enemies[1]->Unit()->pilot->data->will = 120;

    PartUseRecord record;
    EXPECT_EQ(PrepareMultiTargetPartUse(user, user->Unit(), 44, record), -1);
    // Listing also sets the candidate marks, which the preparation below reads; both output
    // pointers may be null.
    EXPECT_EQ(ListPartTargets(user, user->Unit(), 52, nullptr, nullptr), 2);
    EXPECT_FALSE(HasCandidateMark(ally));
    ASSERT_EQ(PrepareMultiTargetPartUse(user, user->Unit(), 52, record), 0);
    EXPECT_EQ(record.multiCount, 2);
    ApplyPartUse(record);
    // Part 52 lowers will by 10 on each marked enemy.
    EXPECT_EQ(enemies[0]->Unit()->pilot->data->will, 140);
    EXPECT_EQ(enemies[1]->Unit()->pilot->data->will, 110);

    // Part 53 runs unit command 28 on every marked ally.
    EXPECT_EQ(ListPartTargets(user, user->Unit(), 53, nullptr, nullptr), 2);  // the user's squad is an ally too
    ASSERT_EQ(PrepareMultiTargetPartUse(user, user->Unit(), 53, record), 0);
    ApplyPartUse(record);
    EXPECT_NE(ally->Unit()->pilot->data->activeSpiritFlags, 0u);
    // The listing for part 53 replaced the earlier marks, or the enemies would have received the
    // command too.
    EXPECT_EQ(enemies[0]->Unit()->pilot->data->activeSpiritFlags, 0u);
}

TEST_F(PartUseTest, SlotStatesAndTheRangeSkill) {
    TagDun* tag = Squad(5, 5);
    Coordinator* unit = tag->Unit();
    TagDun* neighbour = Squad(5, 6);
    unit->robot->data->parts[0] = PartSlot{44, 1, 0, 0};
    unit->robot->data->parts[1] = PartSlot{44, 0, 0, 0};
    unit->robot->data->parts[2] = PartSlot{20, 0, 0, 0};
    // Cuts the fixture's four slots to three, so that the part in the last one must be ignored.
    unit->robot->definition->basePartSlots = 3;
    unit->robot->data->parts[3] = PartSlot{42, 0, 0, 0};  // beyond the slot count

    int32_t states[4] = {};
    // Returns how many slots can be used now, and writes a state for each: 1 usable, 0 without a
    // target, -1 already used, -2 not a consumable or beyond the slot count.
    EXPECT_EQ(ListUsablePartSlots(tag, unit, states), 1);
    EXPECT_EQ(states[0], -1);
    EXPECT_EQ(states[1], 1);
    EXPECT_EQ(states[2], -2);
    EXPECT_EQ(states[3], -2);
    EXPECT_TRUE(IsPartSlotUsed(unit, 0));
    EXPECT_FALSE(IsPartSlotUsed(unit, 1));
    int32_t flag = 0;
    EXPECT_TRUE(HasUsablePart(tag, &flag));
    EXPECT_EQ(flag, 1);

    // Without the range skill only the user itself; with it, the useful allies in range too.
    TagListMng out;
    EXPECT_EQ(ListPartTargets(tag, unit, 44, &out, nullptr), 1);
    EXPECT_EQ(out.First(), tag);
    GiveSkill(unit, 0, 8);
    EXPECT_EQ(ListPartTargets(tag, unit, 44, &out, nullptr), 2);
    EXPECT_TRUE(HasCandidateMark(neighbour));

    MarkPartSlotUsed(unit, 1);
    MarkPartSlotUsed(unit, 2);  // not a consumable: left alone
    EXPECT_EQ(unit->robot->data->parts[2].used, 0);
    EXPECT_EQ(ListUsablePartSlots(tag, unit, states), 0);
    EXPECT_FALSE(HasUsablePart(tag, &flag));
    EXPECT_EQ(flag, 0);

    // Nothing left to heal: the slot has no target.
    unit->robot->data->parts[1].used = 0;
    unit->robot->data->hp = unit->robot->data->maxHp;
    // Takes the range skill away again; with it, the neighbour at 2000 HP would still be a target
    // and the slot would stay usable.
    GiveSkill(unit, 0, 0);
    EXPECT_EQ(ListUsablePartSlots(tag, unit, states), 0);
    EXPECT_EQ(states[1], 0);
}

TEST_F(PartUseTest, SimpleRestoresNeedTheUnitInTheSquad) {
    TagDun* tag = Squad(1, 1);
    TagDun* other = Squad(2, 2);
    Coordinator* unit = tag->Unit();
    PartUseRecord record;
    // The unit does not belong to this squad, so the preparation fails and leaves a record that
    // cannot be applied.
    EXPECT_EQ(PrepareSimpleRestore(other, unit, 0, record), -1);
    EXPECT_EQ(ApplySimpleRestore(record), -1);

    unit->robot->data->en = 10;
    // The fourth argument's neighbour before the record picks the restore: 1 for EN, 0 for HP.
    ASSERT_EQ(PrepareSimpleRestore(tag, unit, 1, record), 0);
    EXPECT_EQ(record.en, 190);  // missing 190, below 250
    ASSERT_EQ(PrepareSimpleRestore(tag, unit, 0, record), 0);
    EXPECT_EQ(record.hp, 6000);
    // Cleared first, so the comparison below shows that applying sets the restored flag and no
    // other.
    GetDataModelState().gameStateFlags = 0;
    EXPECT_EQ(ApplySimpleRestore(record), 0);
    EXPECT_EQ(unit->robot->data->hp, 8000);
    EXPECT_EQ(GetDataModelState().gameStateFlags, kGameStateRestored);
}

}  // namespace
