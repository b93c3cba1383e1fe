// The unit entries' own roster operations run by SC_PLAYER_ENTRY on the demo world: the version-up marks of the
// runtime records, the stage's change notes, the form a version-up reaches, the training reset and the linked forms
// of a placed squad.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "app/progress/game_progress.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/master/master_lookups.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/master_rows.h"
#include "data/records/pilot_data.h"
#include "data/records/robot_data.h"
#include "data/resources/resource_tables.h"
#include "data/director/group_records.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/onmap/map_grid.h"
#include "rules/roster/unit_lists.h"
#include "rules/script_rules/name_lookups.h"
#include "save/stage/stage_state.h"
#include "script/entry/appear_queue.h"
#include "script/entry/unit_entry_model.h"
#include "map/providers/event_stage_record.h"
#include "data/lua/event_skip.h"
#include "script/mapview/script_runner.h"
#include "support/world_fixture.h"

// A namespace of its own: the folder's test files share one unity unit.
namespace unit_entry_roster_test {

using rask::mt::TagDun;
using vela::mt::Coordinator;

void NoFrameEnd() {}

constexpr int32_t kRobotA = contentkit::kDemoRaiderRobotId;
constexpr int32_t kPilotA = contentkit::kDemoRaiderPilotId;
constexpr int32_t kRobotB = contentkit::kDemoFixedRobotId;
constexpr int32_t kPilotB = contentkit::kDemoFixedPilotId;

// Eight conditions that always hold, and the after-entry flag left alone.
const std::string kNoConditions = "-1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1,-1, -1, 0";

std::string RobotName(int32_t id) { return "\"" + std::string(GetRobotRecordPtr24ById(id)) + "\""; }
// No pilot (-1) is a name that names none.
std::string PilotName(int32_t id) {
    return id == -1 ? "\"none\"" : "\"" + std::string(GetPilotText24ById(id)) + "\"";
}

// A one-record table of entry set 7 (each case runs it once).
std::string Table(const std::string& kind, const std::string& values) {
    return "{\"100\", 7, 1, 0, \"" + kind + "\", " + kNoConditions + ", " + values + "}";
}
std::string VersionUp(int32_t robot, int32_t secondRobot, int32_t pilot, int32_t secondPilot) {
    return Table("VERSION_UP", RobotName(robot) + ", " + RobotName(secondRobot) + ", " + PilotName(pilot) + ", " +
                                   PilotName(secondPilot) + ", 0, 0, 0, 0");
}

bool HasChange(int32_t kind, int32_t firstId, int32_t currentId) {
    for (const StageChangeEntry& entry : GetStageState().changes) {
        if (entry.kind == kind && entry.firstId == firstId && entry.currentId == currentId) return true;
    }
    return false;
}

class UnitEntryRosterTest : public testing::Test {
protected:
    void SetUp() override {
        SetUnitEntryModel(nullptr);
        ClearEventSkip();
        ResetEventStageRecord();
        FreeAppearQueue();
        ResetMapCellGrid(20, 20);
        rask::mt::BuildPlayerTags();
        GetStageState().Clear();
        ASSERT_TRUE(runner_.Open());
    }
    void TearDown() override {
        FreeAppearQueue();
        ResetEventStageRecord();
        GetStageState().Clear();
        ResetMapCellGrid(0, 0);
    }
    // A unit of (robot, pilot) in the second unit list.
    Coordinator* SecondListUnit(int32_t robotId, int32_t pilotId) {
        Coordinator* unit = world_.MakeUnit(robotId, pilotId);
        if (unit != nullptr) GetSecondUnitList().Append(unit);
        return unit;
    }

    testsupport::World world_;
    mapviewtest::ScriptRunner runner_{NoFrameEnd};
};

// A version-up marks the robot and pilot it replaces on their runtime records and notes both changes in the stage's
// change list; a later new entry of that robot and pilot (with entry value 1 above 0) clears the marks again.
TEST_F(UnitEntryRosterTest, AVersionUpMarksTheRecordsAndNotesTheChanges) {
    ASSERT_NE(SecondListUnit(kRobotA, kPilotA), nullptr);
    RobotData* robot = FindRobotRecord(kRobotA);
    PilotData* pilot = FindPilotRecord(kPilotA);
    ASSERT_TRUE(robot != nullptr && pilot != nullptr);
    robot->eventFlags = 0x80;
    pilot->eventFlags = 0x20;
    runner_.Run("SC_PLAYER_ENTRY(" + VersionUp(kRobotA, kRobotB, kPilotA, kPilotB) + ")");
    EXPECT_EQ(robot->eventFlags, 0x81);
    EXPECT_EQ(pilot->eventFlags, 0x21);
    EXPECT_TRUE(HasChange(2, kRobotA, kRobotB));
    EXPECT_TRUE(HasChange(1, kPilotA, kPilotB));

    ResetEventStageRecord();
    runner_.Run("SC_PLAYER_ENTRY(" +
                Table("NEW_ENTRY", RobotName(kRobotA) + ", " + PilotName(kPilotA) + ", 1, 0, 0, 0, 0, 0, 0, 0, 0, 0") +
                ")");
    EXPECT_EQ(robot->eventFlags, 0x80);
    EXPECT_EQ(pilot->eventFlags, 0x20);
}

// A version-up written for a robot's first form reaches the form the player fields: the main list holds form 1 of
// robot number 901, the record names form 0 and its target form 0 of number 902; the change noted is form 1 to the
// target's form 1.
TEST_F(UnitEntryRosterTest, AVersionUpReachesTheFormThePlayerFields) {
    struct Form {
        int32_t robotId;
        uint16_t number;
        uint8_t form;
    };
    const Form forms[] = {{kRobotA, 901, 0}, {kRobotB, 901, 1}, {contentkit::kDemoCarrierRobotId, 902, 0},
                          {contentkit::kDemoFirstRobotId, 902, 1}};
    for (const Form& form : forms) {
        RobotDefinition* definition = FindRobotMasterRecord(form.robotId);
        ASSERT_NE(definition, nullptr);
        definition->robotNumber = form.number;
        definition->motionForm = form.form;
    }
    // The first form is held (second list), the second is fielded (main list).
    ASSERT_NE(SecondListUnit(kRobotA, kPilotA), nullptr);
    Coordinator* fielded = world_.MakeUnit(kRobotB, kPilotB);
    ASSERT_NE(fielded, nullptr);
    GetMainUnitList().Append(fielded);

    runner_.Run("SC_PLAYER_ENTRY(" + VersionUp(kRobotA, contentkit::kDemoCarrierRobotId, kPilotA, -1) + ")");
    EXPECT_TRUE(HasChange(2, kRobotB, contentkit::kDemoFirstRobotId));
    EXPECT_FALSE(HasChange(2, kRobotA, contentkit::kDemoCarrierRobotId));
    for (const Form& form : forms) {
        RobotDefinition* definition = FindRobotMasterRecord(form.robotId);
        definition->robotNumber = 0;
        definition->motionForm = 0;
    }
}

// The unit a version-up gives its new robot stands in a squad on the map under the surface (layer 3), which its open
// cell does not offer: the conditional entry reports the layer change it started, and the squad's animation byte
// holds it (the map plays it); with the squad aboard a carrier the layer changes at once.
TEST_F(UnitEntryRosterTest, AVersionUpOnTheMapStartsTheSquadsLayerChange) {
    for (const bool aboard : {false, true}) {
        SCOPED_TRACE(aboard);
        Coordinator* unit = world_.MakeUnit(kRobotA, kPilotA);
        ASSERT_NE(unit, nullptr);
        ASSERT_TRUE(ActivateUnitGroup(unit, ActivationRequest{12, 12, 0}));
        GetMainUnitList().Append(unit);
        GetSecondUnitList().Append(unit);
        TagDun* tag = world_.PutInSquad(unit, 1, aboard ? 7 : 6);
        ASSERT_NE(tag, nullptr);
        tag->State().x = 12;
        tag->State().y = 12;
        tag->State().layer = 3;
        const int32_t cellLayer = rask::mt::CheckUnitCellAction(tag, 3, -1, -1);
        ASSERT_GE(cellLayer, 0);
        ASSERT_NE(cellLayer, 3);
        TagDun* carrier = aboard ? world_.PutInSquad(world_.MakeUnit(contentkit::kDemoCarrierRobotId, kPilotB), 3, 0)
                                 : nullptr;
        if (aboard) {
            ASSERT_NE(carrier, nullptr);
            carrier->Unit()->robot->definition->carrierKey = 7;
            ASSERT_TRUE(ActivateUnitGroup(carrier->Unit(), ActivationRequest{2, 2, 0}));
            GetMainUnitList().Append(carrier->Unit());
            vela::mt::MarkUnitListsDirty();
            tag->State().carrierLink = 7;
            ASSERT_EQ(rask::mt::GetTagCarrierTag(tag), carrier);
        }
        ResetEventStageRecord();
        runner_.Run("placed = SC_CONDITIONAL_PLAYER_ENTRY(" + VersionUp(kRobotA, kRobotB, kPilotA, -1) + ")");
        EXPECT_EQ(Coordinator::GetRobotId(unit), kRobotB) << "the version-up ran";
        if (!aboard) {
            EXPECT_EQ(runner_.Global("placed"), 1);
            EXPECT_EQ(tag->State().pendingAction, rask::mt::GetLayerTransition(3, cellLayer));
            EXPECT_EQ(tag->State().layer, 3);
        } else {
            EXPECT_EQ(runner_.Global("placed"), 0);
            EXPECT_EQ(tag->State().pendingAction, 0);
            EXPECT_EQ(tag->State().layer, cellLayer);
        }
        rask::mt::RemoveTagFromPlay(tag);
        GetMainUnitList().Remove(unit);
        GetSecondUnitList().Remove(unit);
    }
}

// A new entry of the demo triple's first form, held in the second list without a group record, while its second
// form is on the map with a group record and upgrades: the new unit joins the form's group and takes its upgrades.
TEST_F(UnitEntryRosterTest, ANewEntryOfALinkedRobotJoinsItsFormOnTheMap) {
    std::vector<Coordinator*> forms;
    for (const contentkit::DemoRosterUnit& member : std::span(contentkit::kDemoRoster).first(3)) {
        forms.push_back(world_.RegisterRosterUnit(member.robotId, member.pilotId, member.crewFlags));
        ASSERT_NE(forms.back(), nullptr);
    }
    Coordinator* entered = forms[0];
    entered->ReleaseGroupRecord();
    GetSecondUnitList().Append(entered);
    vela::mt::RobotRecordOf(forms[1])->weaponUpgradeLevel = 4;
    vela::mt::RobotRecordOf(entered)->weaponUpgradeLevel = 0;
    runner_.Run("SC_PLAYER_ENTRY(" +
                Table("NEW_ENTRY", RobotName(contentkit::kDemoRoster[0].robotId) + ", " +
                                       PilotName(contentkit::kDemoRoster[0].pilotId) + ", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0") +
                ")");
    EXPECT_EQ(entered->GetGroupRecord(), forms[1]->GetGroupRecord());
    EXPECT_EQ(vela::mt::RobotRecordOf(entered)->weaponUpgradeLevel, 4);
}

// RESET_TRAINING gives the second-list unit's pilot the chips its training cost back and clears the training; a
// pilot without such a unit is not touched.
TEST_F(UnitEntryRosterTest, TheTrainingResetRefundsAndClearsThePilotsTraining) {
    Coordinator* unit = SecondListUnit(kRobotA, kPilotA);
    ASSERT_NE(unit, nullptr);
    PilotData* pilot = vela::mt::PilotRecordOf(unit);
    pilot->statTraining[0] = 20;
    pilot->terrainTraining[1] = 2;
    const int32_t chipsBefore = GetChips();
    runner_.Run("SC_PLAYER_ENTRY(" + Table("RESET_TRAINING", PilotName(kPilotA)) + ")");
    EXPECT_EQ(pilot->statTraining[0], 0);
    EXPECT_EQ(pilot->terrainTraining[1], 0);
    EXPECT_GT(GetChips(), chipsBefore);

    Coordinator* elsewhere = world_.MakeUnit(kRobotB, kPilotB);
    ASSERT_NE(elsewhere, nullptr);
    vela::mt::PilotRecordOf(elsewhere)->statTraining[0] = 20;
    ResetEventStageRecord();
    runner_.Run("SC_PLAYER_ENTRY(" + Table("RESET_TRAINING", PilotName(kPilotB)) + ")");
    EXPECT_EQ(vela::mt::PilotRecordOf(elsewhere)->statTraining[0], 20);
}

}  // namespace unit_entry_roster_test
