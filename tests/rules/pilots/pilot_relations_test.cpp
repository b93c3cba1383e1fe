// Whether a unit uses its pilot's skills: a non-combat pilot (base stat 1 of 0) or one the relation table links to the
// unit; the linked-pilot test wants both. Neither holds without the pilot's records.
#include "rules/pilots/pilot_relations.h"

#include <gtest/gtest.h>

#include "data/crews/pilot_relation.h"
#include "data/lists/unit_fixture.h"
#include "data/records/pilot_data.h"

#include <deque>

namespace {

using vela::mt::Coordinator;
using vela::mt::PilotRelationInfo;

class PilotRelationsTest : public ::testing::Test {
protected:
    void SetUp() override { PilotRelationInfo::Instance()->ClearAll(); }
    void TearDown() override { PilotRelationInfo::Instance()->ClearAll(); }

    // A unit whose pilot has its runtime record; `combat` gives base stat 1 a value.
    Coordinator* Unit(int32_t robotId, int32_t pilotId, bool combat) {
        Coordinator* unit = world_.Make(robotId, pilotId);
        unit->pilot->data = &data_.emplace_back();
        unit->pilot->definition->baseStats[0] = combat ? 120 : 0;
        return unit;
    }

    unittest::UnitWorld world_;
    std::deque<PilotData> data_;
};

TEST_F(PilotRelationsTest, NonCombatOrLinkedPilotsLendTheirSkillsAndALinkedPilotNeedsBoth) {
    Coordinator* fighter = Unit(1, 11, true);
    Coordinator* helper = Unit(2, 12, false);
    EXPECT_FALSE(CanUnitUsePilotSkills(fighter));
    EXPECT_TRUE(CanUnitUsePilotSkills(helper));
    EXPECT_FALSE(CanUnitUsePilotSkillsB(helper)) << "not linked";

    // A crew: the main unit and two linked subs, one a combat pilot and one not.
    Coordinator* main = Unit(5, 20, true);
    Coordinator* combatSub = Unit(5, 21, true);
    Coordinator* nonCombatSub = Unit(5, 22, false);
    PilotRelationInfo* table = PilotRelationInfo::Instance();
    ASSERT_NE(table->AddEntry(main), nullptr);
    ASSERT_TRUE(table->AddSubUnit(main, combatSub));
    ASSERT_TRUE(table->AddSubUnit(main, nonCombatSub));
    EXPECT_FALSE(CanUnitUsePilotSkills(main)) << "the main's entry is not linked";
    EXPECT_TRUE(CanUnitUsePilotSkills(combatSub));
    EXPECT_FALSE(CanUnitUsePilotSkillsB(combatSub));
    EXPECT_TRUE(CanUnitUsePilotSkillsB(nonCombatSub));

    // Without the pilot's runtime record, without a pilot, or without a unit: neither.
    nonCombatSub->pilot->data = nullptr;
    EXPECT_FALSE(CanUnitUsePilotSkills(nonCombatSub));
    EXPECT_FALSE(CanUnitUsePilotSkillsB(nonCombatSub));
    EXPECT_FALSE(CanUnitUsePilotSkills(world_.Make(7, -1)));
    EXPECT_FALSE(CanUnitUsePilotSkills(nullptr));
    EXPECT_FALSE(CanUnitUsePilotSkillsB(nullptr));
}

}  // namespace
