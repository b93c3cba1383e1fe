// The unit parameter operations on a squad's unit: one table over the kinds and ops, the Will lock, the ailment
// table, the ammunition cut and the spirit effects taken away.
#include "script/unit_parameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/records/unit_objects.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/robot_values.h"
#include "rules/spirits/spirit_kinds.h"
#include "rules/status/ailments.h"
#include "rules/weapons/weapon_values.h"
#include "script/tags/tag_command_fixture.h"
#include "data/unlock_tracking.h"

namespace {

// Calls the unit parameter, ailment, ammunition and spirit operations directly on the unit of one
// squad, with no script in between. SetUp takes the unit and the pilot record behind it; a test
// then writes its starting values straight into those records, calls an operation and reads the
// same records back. Where a test changes the unit several times, it sets the values again or
// counts on from the last result. The fixture only borrows both pointers.
class UnitParameterOpsTest : public tagtest::TagCommandTest {
protected:
    void SetUp() override {
        TagCommandTest::SetUp();
        unit_ = SquadAt(1, 1, 1)->Unit();
        pilot_ = vela::mt::PilotRecordOf(unit_);
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use pilot_
        // without a check of their own.
        ASSERT_NE(pilot_, nullptr);
    }
    vela::mt::Coordinator* unit_ = nullptr;
    PilotData* pilot_ = nullptr;
};

TEST_F(UnitParameterOpsTest, KindsAndOpsChangeTheirValues) {
    struct Case {
        std::string name;
        std::function<void(vela::mt::Coordinator*, PilotData&)> before;
        // ok is the return value expected from ChangeUnitParameter: 1 for a change it accepts, 0
        // for a kind or op it refuses.
        int32_t kind, op, value, ok;
        std::function<int32_t(vela::mt::Coordinator*, const PilotData&)> read;
        int32_t expected;
    };
    // A robot of 200 EN.
    auto setEn = [](vela::mt::Coordinator* unit, int32_t en) {
        // The maximum is set along with the current value, so that 120 + 60 = 180 stays below it
        // and no limit hides the result.
        vela::mt::RobotRecordOf(unit)->maxEn = 200;
        vela::mt::RobotRecordOf(unit)->en = static_cast<int16_t>(en);
    };
    // Level and experience must agree, at 500 points a level: level 10 starts with 9 * 500 = 4500.
    // Adding 5 levels gives 14 * 500 = 7000, and the capped 49000 is 98 * 500, the start of level
    // 99.
    auto setLevel = [](PilotData& p, int32_t level) {
        p.level = static_cast<uint8_t>(level);
        p.experience = static_cast<uint16_t>((level - 1) * 500);
    };
    // The rows run in order on one unit with nothing restored between them, so a row that depends
    // on a value sets it in its before step. Op 0 adds, op 1 takes a percent of the current value,
    // op 2 a percent of the maximum, op 3 sets and op 4 fills. Total kills only rise: op 3 with 0
    // reports 1 but leaves 4, while kind 4 goes down from 5 to 2.
    const Case cases[] = {
        {"HP op 3 with 0", [](auto*, auto&) {}, 0, 3, 0, 1, [](auto* u, auto&) { return GetHp(u); }, 0},
        {"EN op 1 with 50 on 120 adds 60", [&](auto* u, auto&) { setEn(u, 120); }, 1, 1, 50, 1,
         [](auto* u, auto&) { return GetEn(u); }, 180},
        {"EN op 0 with -30 on 120", [&](auto* u, auto&) { setEn(u, 120); }, 1, 0, -30, 1,
         [](auto* u, auto&) { return GetEn(u); }, 90},
        {"level op 0 with 5 on 10: level", [&](auto*, auto& p) { setLevel(p, 10); }, 10, 0, 5, 1,
         [](auto*, auto& p) { return int32_t{p.level}; }, 15},
        {"level op 0 with 5 on 10: experience", [&](auto*, auto& p) { setLevel(p, 10); }, 10, 0, 5, 1,
         [](auto*, auto& p) { return int32_t{p.experience}; }, 7000},
        {"level op 3 with 120 caps the experience", [&](auto*, auto& p) { setLevel(p, 10); }, 10, 3, 120, 1,
         [](auto*, auto& p) { return int32_t{p.experience}; }, 49000},
        {"level op 0 with -20 on 10 gives level 1", [&](auto*, auto& p) { setLevel(p, 10); }, 10, 0, -20, 1,
         [](auto*, auto& p) { return int32_t{p.level}; }, 1},
        {"level op 7 fails", [&](auto*, auto& p) { setLevel(p, 10); }, 10, 7, 5, 0,
         [](auto*, auto& p) { return int32_t{p.level}; }, 10},
        {"total kills op 0 with 3 on 4", [](auto*, auto& p) { p.killCount2 = 4; }, 5, 0, 3, 1,
         [](auto*, auto& p) { return int32_t{p.killCount2}; }, 7},
        {"total kills op 3 with 0 leaves it", [](auto*, auto& p) { p.killCount2 = 4; }, 5, 3, 0, 1,
         [](auto*, auto& p) { return int32_t{p.killCount2}; }, 4},
        {"third kills op 3 with 9", [](auto*, auto& p) { p.killCount3 = 2; }, 7, 3, 9, 1,
         [](auto*, auto& p) { return int32_t{p.killCount3}; }, 9},
        {"kills op 2 with 10: a tenth of 1000", [](auto*, auto& p) { p.killCount = 5; }, 4, 2, 10, 1,
         [](auto*, auto& p) { return int32_t{p.killCount}; }, 105},
        {"kills op 3 with 2 on 5 lowers the count", [](auto*, auto& p) { p.killCount = 5; }, 4, 3, 2, 1,
         [](auto*, auto& p) { return int32_t{p.killCount}; }, 2},
        {"SP op 4 fills", [](auto*, auto& p) { p.sp = 0; }, 15, 4, 0, 1,
         [](auto* u, auto& p) { return p.sp == GetPilotMaxSp(u->pilot) ? 1 : 0; }, 1},
        {"Will op 3 with 130", [](auto*, auto& p) { p.will = 100; }, 16, 3, 130, 1,
         [](auto*, auto& p) { return int32_t{p.will}; }, 130},
        {"kind 9 does nothing", [](auto*, auto& p) { p.killCount = 5; }, 9, 0, 3, 0,
         [](auto*, auto& p) { return int32_t{p.killCount}; }, 5},
        {"protagonist value of another pilot, op 0", [](auto*, auto&) {}, 20, 0, 5, 1,
         [](auto*, auto&) { return 0; }, 0},
        {"protagonist value of another pilot, op 3", [](auto*, auto&) {}, 20, 3, 5, 0,
         [](auto*, auto&) { return 0; }, 0},
        {"ammunition op 1 is refused", [](auto*, auto&) {}, 2, 1, 10, 0, [](auto*, auto&) { return 0; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(unit_, *pilot_);
        // EXPECT and not ASSERT, so one wrong row does not hide the rows after it.
        EXPECT_EQ(ChangeUnitParameter(unit_, c.kind, c.op, c.value), c.ok);
        EXPECT_EQ(c.read(unit_, *pilot_), c.expected);
    }
    EXPECT_EQ(ChangeUnitParameter(nullptr, 0, 0, 1), 0);
}

TEST_F(UnitParameterOpsTest, ALockedWillIsForcedToTheChangedValue) {
    // Empties the context first, so the pilot and value read at the end can only come from the
    // changes made here.
    ResetUnlockContext();
    pilot_->will = 100;
    pilot_->lockFlags = 1u << 5;
    ChangeUnitParameter(unit_, kParamWill, kParamOpAdd, 15);
    EXPECT_EQ(pilot_->will, 115);
    EXPECT_EQ(pilot_->lockFlags, 1u << 5) << "the lock is back";
    // Starts from the 115 the first change left: 115 - 100 = 15.
    ChangeUnitParameter(unit_, kParamWill, kParamOpAdd, -100);
    EXPECT_EQ(pilot_->will, 15) << "forced past the floor the normal change keeps";
    // The forced Will is reported to the unlock tracking's Will trigger.
    EXPECT_EQ(GetUnlockContext().pilot, unit_->pilot);
    // The context carries the resulting Will of 15, not the change of -100.
    EXPECT_EQ(GetUnlockContext().valueA, 15);
}

// A level change of a pilot on no robot starts its SP again from its (refreshed) maximum: half of it rounded up, or
// three quarters rounded up with kill rank 2; a pilot on a robot keeps its SP.
TEST_F(UnitParameterOpsTest, ALevelChangeOfAPilotOnNoRobotResetsItsSp) {
    // Kept because ClearRobot drops the unit's link to it, and both the next pass and the final
    // check need the robot back.
    RobotObject* robot = unit_->robot;
    struct Case {
        uint8_t killRank;
        int32_t numerator, denominator;
    };
    for (const Case c : {Case{0, 1, 2}, Case{2, 3, 4}}) {
        pilot_->sp = 3;
        pilot_->killRank = c.killRank;
        pilot_->level = 10;
        pilot_->experience = 4500;
        unit_->ClearRobot();
        EXPECT_EQ(ChangeUnitParameter(unit_, 10, 0, 1), 1);
        // Put back before the checks, since a failing ASSERT leaves the test at once.
        unit_->robot = robot;
        EXPECT_EQ(pilot_->level, 11);
        const int32_t max = pilot_->maxSp;
        ASSERT_GT(max, 4);
        // Integer division rounded up by adding the denominator less one. A maximum of 45 gives
        // (45 + 1) / 2 = 23 for a half and (135 + 3) / 4 = 34 for three quarters.
        const int32_t expected = (max * c.numerator + c.denominator - 1) / c.denominator;
        EXPECT_EQ(pilot_->sp, expected) << "maximum " << max << ", kill rank " << int{c.killRank};
    }
    pilot_->killRank = 0;
    pilot_->sp = 3;
    // The robot is on the unit again, so the level change succeeds but the SP stays at 3.
    EXPECT_EQ(ChangeUnitParameter(unit_, 10, 0, 1), 1);
    EXPECT_EQ(pilot_->sp, 3);
}

TEST_F(UnitParameterOpsTest, OnlyFiveAilmentsChangeAnything) {
    struct Case {
        int32_t ailment;
        int32_t pilotKind;  // 0: none
        int32_t robotKind;
    };
    // Ailments 2, 4 and 7 land on the robot, 5 and 8 on the pilot. The other four set nothing, yet
    // the call still returns true for them.
    const Case cases[] = {{1, 0, 0}, {2, 0, 2}, {3, 0, 0}, {4, 0, 4}, {5, 5, 0},
                          {6, 0, 0}, {7, 0, 7}, {8, 8, 0}, {9, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ailment);
        ClearPilotAilments(unit_->pilot);
        ClearRobotAilments(unit_->robot);
        EXPECT_TRUE(SetUnitAilment(unit_, c.ailment, 1, true));
        // Reads every kind on both pilot and robot, so an ailment on the wrong side or a second
        // one set along with it shows up. Turning an ailment on with 1 stores level 2.
        for (int32_t kind = 1; kind <= kAilmentKindCount; ++kind) {
            EXPECT_EQ(GetPilotAilmentLevel(unit_->pilot, kind), kind == c.pilotKind ? 2 : 0) << kind;
            EXPECT_EQ(GetRobotAilmentLevel(unit_->robot, kind), kind == c.robotKind ? 2 : 0) << kind;
        }
        if (c.pilotKind == 0 && c.robotKind == 0) continue;
        SetUnitAilment(unit_, c.ailment, 0, false);
        // A pilot ailment has robotKind 0, which is no kind to ask for, so the robot is then asked
        // for kind 2 instead.
        EXPECT_EQ(GetPilotAilmentLevel(unit_->pilot, 5) + GetPilotAilmentLevel(unit_->pilot, 8) +
                      GetRobotAilmentLevel(unit_->robot, c.robotKind == 0 ? 2 : c.robotKind),
                  0)
            << "on = 0 clears it";
    }
    EXPECT_FALSE(SetUnitAilment(unit_, 0, 1, true));
    EXPECT_FALSE(SetUnitAilment(nullptr, 2, 1, true));
}

TEST_F(UnitParameterOpsTest, AmmunitionIsCutByANegativePercentOnly) {
    WeaponTable* table = unit_->GetWeaponTable();
    ASSERT_NE(table, nullptr);
    int slot = -1;
    // Takes the first slot with a weapon and a gauge that is present on the unit and uses
    // ammunition. The null checks come first because the calls after them are given the weapon.
    for (int i = 0; i < kWeaponSlotCount && slot < 0; ++i) {
        if (table->weapons[i] != nullptr && table->gauges[i] != nullptr && IsWeaponPresent(unit_, table->weapons[i]) &&
            WeaponUsesAmmo(table->weapons[i])) {
            slot = i;
        }
    }
    // Depends on the demo data, so a robot without such a weapon skips the test and does not fail
    // it.
    if (slot < 0) GTEST_SKIP() << "the demo robot carries no ammunition weapon";
    const WeaponRecord* weapon = table->weapons[slot];
    RefillWeaponGauge(unit_, weapon, *table->gauges[slot]);
    const int32_t full = GetRemainingShots(unit_, weapon, *table->gauges[slot]);
    // The parameter change reports 1 although no shot is lost; ReduceWeaponAmmo with the same 10
    // reports false.
    EXPECT_EQ(ChangeUnitParameter(unit_, 2, kParamOpPercentOfMaximum, 10), 1);
    EXPECT_EQ(GetRemainingShots(unit_, weapon, *table->gauges[slot]), full) << "a positive percent cuts nothing";
    EXPECT_FALSE(ReduceWeaponAmmo(unit_, 10));
    ChangeUnitParameter(unit_, 2, kParamOpPercentOfMaximum, -50);
    // The cut is rounded down: with 5 shots, half is 2 and 3 remain.
    EXPECT_EQ(GetRemainingShots(unit_, weapon, *table->gauges[slot]), full - full / 2);
    ChangeUnitParameter(unit_, 2, kParamOpFill, 0);
    EXPECT_EQ(GetRemainingShots(unit_, weapon, *table->gauges[slot]), full);
}

TEST_F(UnitParameterOpsTest, SpiritEffectsAreTakenAwayByTheirBit) {
    const uint32_t both = SpiritFlagMask(2) | SpiritFlagMask(11);
    pilot_->activeSpiritFlags = both;
    const int32_t none[] = {0, 9};  // spirit 0 and a spirit without a bit
    // Neither number has a flag to clear, so both spirits must stay active.
    ClearSpiritEffects(unit_, none);
    EXPECT_EQ(pilot_->activeSpiritFlags, both);
    const int32_t one[] = {11};
    ClearSpiritEffects(unit_, one);
    EXPECT_EQ(pilot_->activeSpiritFlags, SpiritFlagMask(2));
}

}  // namespace
