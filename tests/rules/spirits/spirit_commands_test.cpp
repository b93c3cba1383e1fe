/*
 * Runs spirit commands on units in a small test world and checks the result code, the recorded
 * amounts and what changes on the units. Executing a command picks its targets by the spirit rows,
 * which the fixture installs in the shared master database, and fills a command record. HP and SP
 * gains wait in that record until Apply, whereas spirit flags, extra actions and cures take effect
 * during execution unless only a record is asked for. The last test leaves commands aside and
 * covers slot costs, learned slots and payment.
 */
#include <algorithm>
#include <optional>

#include "data/onmap/map_grid.h"
#include "map/map_phase_context.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/spirits/spirit_rows.h"
#include "rules/spirits/spirit_slots.h"
#include "rules/spirits/unit_commands.h"
#include "rules/status/ailments.h"
#include "rules/values/values_fixture.h"

namespace {

using namespace ruletest;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Kinds 12 and 33 take one ally, 32 every ally (the user's own squad allowed), 13 the user's whole squad, 3 an
// enemy; every other kind the user's own unit.
class SpiritCommandsTest : public ValuesWorld {
protected:
    // Settings read kind, side, scope, flags. Kinds 35 (side 5) and 30 (scope 4) get values
    // outside the defined ones on purpose, to reach the case without a valid target. Rows not
    // listed stay zero, which means the user's own unit.
    void SetUp() override {
        ValuesWorld::SetUp();
        rows_.emplace(std::vector<SpiritRowSetting>{
            {12, 1, 0}, {33, 1, 0}, {32, 1, 2, 1}, {13, 0, 3}, {3, 2, 0}, {35, 5, 0}, {30, 0, 4}, {14, 0, 1}});
        ResetMapPhaseContext();
    }
    // Dropping the rows deletes the master database, and this is done before the base fixture
    // takes down its world, in the reverse order of SetUp.
    void TearDown() override {
        rows_.reset();
        ValuesWorld::TearDown();
    }

    // A unit in a squad of side 0 at (x, 0) with 1000 of 5000 HP.
    Coordinator* Squad(int16_t x, int32_t side = 0) {
        // Make already gives the unit 1000 HP; raising only the maximum leaves it hurt, with 4000
        // missing.
        Coordinator* unit = Make();
        unit->robot->data->maxHp = 5000;
        Place(unit, side, x, 0);
        return unit;
    }

    // The target squad is taken from the target unit, so the two always match here. Tests that
    // need a squad without a unit, or a unit from elsewhere, call the rule directly.
    int32_t Execute(Coordinator* user, int32_t kind, UnitCommandRecord& record, Coordinator* target = nullptr,
                    bool recordOnly = false) {
        return ExecuteUnitCommandOnTarget(user->owner, user, user->pilot, kind, record,
                                          target != nullptr ? target->owner : nullptr, target, recordOnly);
    }

    std::optional<SpiritRowsScope> rows_;
};

TEST_F(SpiritCommandsTest, TargetClassesAndSharedFlagBits) {
    struct Case {
        int32_t kind;
        int32_t expected;
    };
    // Class 9 means no valid target. Kind 0 gets it although its row equals that of kind 1, kinds
    // 35 and 30 through their odd side and scope, and kind 36 because the rows end at 35.
    const Case classes[] = {{0, 9}, {1, 0}, {12, 3}, {32, 5}, {13, 1}, {3, 6}, {35, 9}, {30, 9}, {36, 9}};
    for (const Case& c : classes) EXPECT_EQ(GetSpiritTargetClass(c.kind), c.expected) << c.kind;
    rows_.reset();
    EXPECT_EQ(GetSpiritTargetClass(1), 9);  // no table

    // Bits worked by hand from the flag layout: index -> bit number b, mask 1 << (b - 1).
    for (auto [index, mask] : {std::pair{1, 1u << 0}, std::pair{7, 1u << 6}, std::pair{10, 1u << 7},
                               std::pair{11, 1u << 8}, std::pair{20, 1u << 9}, std::pair{21, 1u << 10},
                               std::pair{22, 1u << 11}, std::pair{24, 1u << 12}, std::pair{27, 1u << 13},
                               std::pair{29, 1u << 14}, std::pair{31, 1u << 15}, std::pair{34, 1u << 2}}) {
        EXPECT_EQ(SpiritFlagMask(index), mask) << index;
        EXPECT_TRUE(TestSpiritFlag(mask, index)) << index;
    }
    // Some indices share a bit, so holding one is the same as holding the other: setting 7 also
    // makes 8 test as held.
    for (auto [shared, owner] : {std::pair{8, 7}, std::pair{28, 27}, std::pair{30, 29}, std::pair{34, 3}}) {
        EXPECT_EQ(SpiritFlagMask(shared), SpiritFlagMask(owner)) << shared;
        EXPECT_NE(SpiritFlagMask(owner), 0u);
    }
    // An index without a bit has mask 0. Index 0 tests false even against a word with all bits
    // set.
    EXPECT_EQ(SpiritFlagMask(9), 0u);
    EXPECT_EQ(SpiritFlagMask(36), 0u);
    EXPECT_FALSE(TestSpiritFlag(~0u, 0));
    EXPECT_EQ(WithoutSpiritFlag(SpiritFlagMask(1) | SpiritFlagMask(2), 2), SpiritFlagMask(1));
    EXPECT_TRUE(IsAmountSpiritKind(35));
    EXPECT_FALSE(IsAmountSpiritKind(17));
}

TEST_F(SpiritCommandsTest, FlagKindsOnTheUsersOwnUnit) {
    struct Case {
        int32_t kind;
        std::vector<int32_t> held;  // indices the crew holds before
        int32_t result;
        std::vector<int32_t> after;
    };
    // A flag kind has no effect only when everything it would give is already there. Kind 8 gives
    // the bit of 7, so a holder of 7 gains nothing; kind 9 gives 7 and 3, so it still works while
    // 3 is missing.
    const Case cases[] = {
        {8, {7}, kCommandNoEffect, {7}},
        {34, {3}, kCommandNoEffect, {3}},
        {8, {}, kCommandDone, {7}},
        {9, {7}, kCommandDone, {7, 3}},
        {9, {7, 3}, kCommandNoEffect, {7, 3}},
        {25, {}, kCommandDone, {7, 3, 2, 29, 27, 10}},
        {26, {10, 7, 4, 1, 22}, kCommandDone, {10, 7, 4, 1, 22, 2}},  // Will is not full yet
        {0, {}, kCommandNoKind, {}},
    };
    // Each case gets a new unit, so flags from one case cannot count as held in the next.
    for (const Case& c : cases) {
        Coordinator* unit = Squad(0);
        for (int32_t index : c.held) SetSpiritFlag(unit->pilot, index);
        UnitCommandRecord record;
        EXPECT_EQ(Execute(unit, c.kind, record), c.result) << c.kind;
        uint32_t expected = 0;
        for (int32_t index : c.after) expected |= SpiritFlagMask(index);
        EXPECT_EQ(unit->pilot->data->activeSpiritFlags, expected) << c.kind;
    }
    // A sub pilot's holding counts for the unit.
    Coordinator* unit = Squad(0);
    // The main pilot holds nothing here; the refusal comes from the sub pilot alone, so the whole
    // crew has to be searched.
    Coordinator* sub = Make();
    MakeCrew(unit, {sub});
    SetSpiritFlag(sub->pilot, 7);
    UnitCommandRecord record;
    EXPECT_EQ(Execute(unit, 8, record), kCommandNoEffect);
}

TEST_F(SpiritCommandsTest, RecordedAmounts) {
    Coordinator* user = Squad(0);
    struct Case {
        int32_t kind;
        int32_t hp;
        int32_t sp;
        int32_t result;
        int32_t recordedHp;
        int32_t recordedSp;
    };
    // The recorded amount is capped by what is missing: kind 12 gives 1500 at 1000 HP, but 200 at
    // 4800 of 5000. For SP the maximum is 50, so 45 leaves room for 5. An amount of -1 means
    // nothing was recorded.
    const Case cases[] = {
        {12, 1000, 20, kCommandDone, 1500, -1},
        {12, 4800, 20, kCommandDone, 200, -1},
        {12, 5000, 20, kCommandNoEffect, -1, -1},
        {33, 1000, 45, kCommandDone, -1, 5},
        {33, 1000, 50, kCommandNoEffect, -1, -1},
    };
    for (const Case& c : cases) {
        Coordinator* target = Squad(2);
        target->robot->data->hp = c.hp;
        target->pilot->data->sp = static_cast<int16_t>(c.sp);
        UnitCommandRecord record;
        EXPECT_EQ(Execute(user, c.kind, record, target), c.result) << c.kind << " " << c.hp;
        EXPECT_EQ(record.hp, c.recordedHp);
        EXPECT_EQ(record.sp[0], c.recordedSp);
        EXPECT_EQ(target->robot->data->hp, c.hp);  // nothing changes before Apply
        if (c.result != kCommandDone) continue;
        EXPECT_EQ(record.Apply(), 0);
        // The -1 of an unused amount is raised to 0, so the same check also proves that the other
        // value did not move.
        EXPECT_EQ(target->robot->data->hp, c.hp + std::max(c.recordedHp, 0));
        EXPECT_EQ(target->pilot->data->sp, c.sp + std::max(c.recordedSp, 0));
    }

    // The target class wants a squad and, for a single target, a unit.
    UnitCommandRecord record;
    // Three refusals in turn: no squad at all, a squad without a unit, and a unit that is not the
    // one in the given squad. The loose unit was made but never placed.
    EXPECT_EQ(Execute(user, 12, record), kCommandNoTargetSquad);
    EXPECT_EQ(ExecuteUnitCommandOnTarget(user->owner, user, user->pilot, 12, record, Squad(4)->owner, nullptr, false),
              kCommandNoTargetUnit);
    Coordinator* loose = Make();
    EXPECT_EQ(ExecuteUnitCommandOnTarget(user->owner, user, user->pilot, 12, record, Squad(6)->owner, loose, false),
              kCommandNotSlotZero);
    EXPECT_EQ(Execute(user, 35, record), kCommandNoKind);  // side 5: no valid target
}

TEST_F(SpiritCommandsTest, RecordOnlyChangesNothing) {
    Coordinator* unit = Squad(0);
    UnitCommandRecord record;
    // The result is the same as for a real run, but neither the pilot's flags nor the reported
    // spirit kind change. The same command without record-only, at the end of the test, does
    // report kind 2.
    EXPECT_EQ(Execute(unit, 2, record, nullptr, true), kCommandDone);
    EXPECT_EQ(unit->pilot->data->activeSpiritFlags, 0u);
    EXPECT_EQ(GetUnlockContext().spiritKind, 0);  // nothing reported
    Coordinator* target = Squad(2);
    EXPECT_EQ(Execute(unit, 12, record, target, true), kCommandDone);
    EXPECT_EQ(record.hp, 1500);
    EXPECT_EQ(target->robot->data->hp, 1000);
    EXPECT_EQ(Execute(unit, 2, record), kCommandDone);
    EXPECT_EQ(GetUnlockContext().spiritKind, 2);
}

TEST_F(SpiritCommandsTest, AllAlliesRecordOneEntryPerSquad) {
    Coordinator* user = Squad(0);
    Coordinator* a = Squad(3);
    Coordinator* b = Squad(5);
    Coordinator* c = Squad(7);
    Coordinator* full = Squad(9);
    Coordinator* enemy = Squad(11, 4);
    // What is missing now differs by squad: 4000 for the user, 1000 for a, 4900 for b, 4000 for c
    // and nothing for the full one. This kind records the whole gap, without the 1500 limit of
    // kind 12.
    a->robot->data->hp = 4000;
    b->robot->data->hp = 100;
    full->robot->data->hp = 5000;
    UnitCommandRecord record;
    ASSERT_EQ(Execute(user, 32, record), kCommandDone);
    // An assertion and not an expectation, since the entries read below exist only if the count is
    // right.
    ASSERT_EQ(record.listedCount, 4);  // the user (allowed by the row), a, b and c; not the full one
    EXPECT_EQ(record.listed[0].tag, user->owner);
    EXPECT_EQ(record.listed[1].hp, 1000);
    EXPECT_EQ(record.listed[2].hp, 4900);
    EXPECT_EQ(record.listed[3].hp, 4000);
    // With many receivers the list holds the targets and the single target stays null, so Apply
    // has to work from the list.
    EXPECT_EQ(record.targetTag, nullptr);
    EXPECT_EQ(record.Apply(), 0);
    for (Coordinator* healed : {user, a, b}) EXPECT_EQ(healed->robot->data->hp, 5000);
    EXPECT_EQ(c->robot->data->hp, 5000);
    EXPECT_EQ(enemy->robot->data->hp, 1000);

    // Nobody left to heal.
    EXPECT_EQ(Execute(user, 32, record), kCommandNoCandidate);
}

TEST_F(SpiritCommandsTest, TheAreaHealRecordsAndHealsEachSquadNextToTheUser) {
    // Neighbours are found through the map cells, so the grid must have its size before the squads
    // are placed on it.
    ResetMapCellGrid(16, 16);
    Coordinator* user = Squad(5);
    Coordinator* near = Squad(6);
    Coordinator* hurt = Squad(4);
    Coordinator* far = Squad(9);
    hurt->robot->data->hp = 4500;
    UnitCommandRecord record;
    ASSERT_EQ(Execute(user, 14, record), kCommandDone);
    ASSERT_EQ(record.listedCount, 2);
    // Only the sum is checked, so the order in which the neighbours are visited does not matter.
    // One gets 3000 of its missing 4000, the other just the 500 it lacks.
    EXPECT_EQ(record.listed[0].hp + record.listed[1].hp, 3000 + 500);
    EXPECT_EQ(record.Apply(), 0);
    EXPECT_EQ(near->robot->data->hp, 4000);
    EXPECT_EQ(hurt->robot->data->hp, 5000);
    EXPECT_EQ(far->robot->data->hp, 1000);
    EXPECT_EQ(user->robot->data->hp, 1000);
    // The grid is global, so it goes back to empty for the tests that run later.
    ResetMapCellGrid(0, 0);
}

TEST_F(SpiritCommandsTest, KindElevenGivesAnotherActionInTheSquadsOwnPhase) {
    struct Case {
        uint8_t phase;
        uint32_t actions;
        uint32_t actionsAfter;
        bool flag;
    };
    // The squad is on side 0. In its own phase with no actions left it gets one at once and no
    // flag; with 2 left, or in the phase of side 2, the count stays and the flag is set instead.
    const Case cases[] = {{0, 0, 1, false}, {0, 2, 2, true}, {2, 0, 0, true}};
    for (const Case& c : cases) {
        GetMapSequenceContext().actingSide = c.phase;
        Coordinator* unit = Squad(0);
        // The action count takes two bits from bit 3 up, so 2 is stored as 2 << 3 = 16. The squad
        // is new in each case, which is why OR is enough to write it.
        unit->owner->State().stateFlags |= c.actions << 3;
        UnitCommandRecord record;
        EXPECT_EQ(Execute(unit, 11, record), kCommandDone);
        EXPECT_EQ(unit->owner->State().stateFlags >> 3 & 3u, c.actionsAfter) << int{c.phase};
        EXPECT_EQ(TestSpiritFlag(unit->pilot->data->activeSpiritFlags, 11), c.flag) << int{c.phase};
    }
}

TEST_F(SpiritCommandsTest, KindThirtyFiveHealsCuresAndSetsSquadFlags) {
    // Replaces the fixture's rows, where kind 35 has no valid target, by plain ones that aim it at
    // the user's own unit. The old scope is destroyed before the new one is built, so its deletion
    // of the database cannot take the new rows with it.
    rows_.emplace(std::vector<SpiritRowSetting>{});
    Coordinator* unit = Squad(0);
    unit->robot->data->hp = 5000;
    SetSpiritFlag(unit->pilot, 27);
    SetSpiritFlag(unit->pilot, 29);
    UnitCommandRecord record;
    // HP is full, both flags are held and there is no ailment to cure, so nothing is left for the
    // command to do.
    EXPECT_EQ(Execute(unit, 35, record), kCommandNoEffect);
    for (uint8_t& levels : unit->robot->data->ailments) levels = 0xFF;
    for (uint8_t& levels : unit->pilot->data->ailments) levels = 0xFF;
    EXPECT_EQ(Execute(unit, 35, record), kCommandDone);
    // The command went through because of the ailments. As HP was already full the recorded heal
    // is 0, not the -1 of an amount that was never recorded.
    EXPECT_EQ(record.hp, 0);
    for (int32_t kind : {2, 4, 7}) EXPECT_EQ(GetRobotAilmentLevel(unit->robot, kind), 0) << kind;
    for (int32_t kind : {5, 8}) EXPECT_EQ(GetPilotAilmentLevel(unit->pilot, kind), 0) << kind;
    // Filling the bytes with 0xFF puts every ailment at level 3, so those the command does not
    // cure must still read 3.
    EXPECT_EQ(GetRobotAilmentLevel(unit->robot, 6), 3);  // other ailments stay
    EXPECT_EQ(GetPilotAilmentLevel(unit->pilot, 1), 3);
    EXPECT_TRUE(TestSpiritFlag(unit->pilot->data->activeSpiritFlags, 29));
}

TEST_F(SpiritCommandsTest, ApplyNeedsAUserAndATarget) {
    Coordinator* unit = Squad(0);
    UnitCommandRecord record;
    EXPECT_EQ(record.Apply(), -1);
    record.userTag = unit->owner;
    record.userUnit = unit;
    EXPECT_EQ(record.Apply(), -1);
    // A squad without a unit is enough of a target: Apply returns 0 although there is nobody to
    // heal.
    TagDun* empty = rask::mt::TagManagerDun::Instance()->Allocate();
    record.targetTag = empty;
    record.hp = 500;
    EXPECT_EQ(record.Apply(), 0);
    // The unit comes from the target squad, as no target unit is set on the record: 1000 + 500 =
    // 1500.
    record.targetTag = unit->owner;
    EXPECT_EQ(record.Apply(), 0);
    EXPECT_EQ(unit->robot->data->hp, 1500);
}

TEST_F(SpiritCommandsTest, SlotCostsLearnedMaskAndPayment) {
    Coordinator* unit = Squad(0);
    PilotObject* pilot = unit->pilot;
    pilot->data->level = 20;
    // Each slot reads kind, level, cost. The pilot is level 20, so the slot for 20 counts as
    // learned and the one for 21 does not, which gives mask 0b011.
    const SpiritSlot slots[3] = {{4, 1, 1, {}}, {7, 20, 40, {}}, {9, 21, 30, {}}};
    for (int i = 0; i < 3; ++i) {
        pilot->definition->spirits[i] = slots[i];
        // The test fills in the kinds itself; the refresh then supplies the costs and the learned
        // mask.
        pilot->data->spirits[i].kind = slots[i].kind;
    }
    RefreshSpiritSlots(pilot);
    EXPECT_EQ(pilot->data->learnedSpiritMask, 0b011);  // slot 2 needs level 21
    EXPECT_EQ(pilot->data->spirits[1].cost, 40);

    // Minus 50 percent on the costs: 40 becomes 20, 30 becomes 15, and 1 would round down to 0 but
    // is held at 1.
    const std::vector<EffectRecord> effects = {Effect(28, -50)};
    const std::vector<EffectClause> clauses = {ClauseOf({}, effects)};
    const AbilityEntry entry = EntryOf(clauses);
    GivePilotAbility(unit, entry);
    // Effects may be cached from the first refresh, so the cache is emptied before the second one
    // to let the new ability count.
    ClearEffectCaches();
    RefreshSpiritSlots(pilot);
    EXPECT_EQ(pilot->data->spirits[0].cost, 1);  // 0 becomes 1
    EXPECT_EQ(pilot->data->spirits[1].cost, 20);
    EXPECT_EQ(pilot->data->spirits[2].cost, 15);

    pilot->data->sp = 30;
    // Payment uses the refreshed cost, so 30 - 20 = 10 remain. Kind 9 then costs 15, more than is
    // left, and SP ends at 0 instead of going negative.
    PaySpiritCost(pilot, 7);
    EXPECT_EQ(pilot->data->sp, 10);
    PaySpiritCost(pilot, 9);  // not learned, paid all the same; SP stops at 0
    EXPECT_EQ(pilot->data->sp, 0);
    pilot->data->sp = 30;
    // No slot holds kind 12, so there is no cost to take and SP stays as it was.
    PaySpiritCost(pilot, 12);
    EXPECT_EQ(pilot->data->sp, 30);
}

}  // namespace
