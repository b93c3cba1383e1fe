// The Will skill test and the "sk-pri" rows over the demo master data, where units come from the director.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/director/group_records.h"
#include "data/master/runtime_build.h"
#include "rules/demo_world_fixture.h"
#include "rules/units/unit_grants.h"

namespace {

using vela::mt::Coordinator;

using UnitGrantsWorldTest = ruletest::DemoWorldTest;

// Each block breaks one condition and leaves the others met, so a result of 0 can be traced to
// that condition alone.
TEST_F(UnitGrantsWorldTest, WillSkillNeedsSkillWillAndAnActiveUnit) {
    Coordinator* unit = world.MakeUnit(contentkit::kDemoFirstRobotId, contentkit::kDemoFirstPilotId);
    ASSERT_TRUE(unit != nullptr && unit->pilot != nullptr);
    if (unit->group == nullptr) AttachGroupRecord(unit);
    ASSERT_NE(unit->group, nullptr);
    PilotData& pilot = *unit->pilot->data;
    // The demo pilot may bring skills of its own. They are emptied so that skill 16 in the first
    // slot is the only one that can count.
    for (SkillEntry& entry : pilot.effectiveSkills) entry = SkillEntry{};
    pilot.effectiveSkills[0] = SkillEntry{16, 0, 1, 0};
    unit->group->active = 1;
    unit->group->stateWord &= ~1u;

    // The limit is inclusive: 130 is enough and 129 is not.
    pilot.will = 130;
    EXPECT_EQ(IsWillSkillActive(unit->pilot), 1);
    pilot.will = 129;
    EXPECT_EQ(IsWillSkillActive(unit->pilot), 0);
    // Will is well above the limit from here on, so the following zeros come from the group state
    // or the missing skill.
    pilot.will = 150;
    unit->group->stateWord |= 1u;  // absent
    EXPECT_EQ(IsWillSkillActive(unit->pilot), 0);
    unit->group->stateWord &= ~1u;
    unit->group->active = 0;
    EXPECT_EQ(IsWillSkillActive(unit->pilot), 0);
    unit->group->active = 1;
    pilot.effectiveSkills[0] = SkillEntry{};
    EXPECT_EQ(IsWillSkillActive(unit->pilot), 0);
    EXPECT_EQ(IsWillSkillActive(nullptr), 0);
}

TEST_F(UnitGrantsWorldTest, SkPriRowsOutsideTheTableAreNull) {
    SkPriRow* begin = nullptr;
    SkPriRow* end = nullptr;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->GetSkPriTable(begin, end));
    // The table is a half-open range, so the last valid index is count - 1, and count itself must
    // already give null.
    const auto count = static_cast<int32_t>(end - begin);
    ASSERT_GT(count, 0);
    EXPECT_EQ(GetSkPriRow(0), begin);
    EXPECT_EQ(GetSkPriRow(count - 1), end - 1);
    EXPECT_EQ(GetSkPriRow(count), nullptr);
    EXPECT_EQ(GetSkPriRow(-1), nullptr);
}

}  // namespace
