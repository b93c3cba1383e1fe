// Form changes on the demo world: the triple of one pilot's three forms.
#include <gtest/gtest.h>

#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/director/director_of_coordinator.h"
#include "data/forms/shape_change.h"
#include "data/forms/shape_change_catalogue.h"
#include "data/forms/shape_change_ops.h"
#include "data/game_manager.h"
#include "data/lists/coordinator_finder.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/data_model_state.h"
#include "data/roster/change_record.h"
#include "data/squads/tag_registry.h"
#include "map/map_phase_context.h"
#include "rules/forms/form_changes.h"
#include "rules/roster/unit_lists.h"
#include "support/running_event.h"
#include "support/world_fixture.h"
#include "unitdev/records/shape_change_services.h"

namespace {

using vela::mt::Coordinator;

constexpr int32_t kTriplePilot = contentkit::kDemoTriplePilotId;
constexpr int32_t kBase = 0x0820000E;
constexpr int32_t kForm1 = 0x0820010E;
constexpr int32_t kForm2 = 0x0820020E;

class FormChangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetMapPhaseContext();
        marker_ = rask::mt::TagManagerDun::Instance()->Allocate();
        ASSERT_NE(marker_, nullptr);
        rask::mt::RegisterTagInPlay(marker_);
        for (int32_t form : {kBase, kForm1, kForm2}) {
            vela::mt::ChangeRecord record;
            vela::mt::InitChangeRecord(record);
            record.kind = 0;
            record.robotId = form;
            record.pilotId = kTriplePilot;
            record.flags = 1;
            ASSERT_TRUE(GameManager::Instance().AddUnit(record)) << std::hex << form;
        }
        GetDataModelState().unitListRefresh = 0;
    }
    static Coordinator* Unit(int32_t robotId) {
        return vela::mt::CoordinatorFinder(&GetMainUnitList()).FindByRobotId(robotId);
    }
    static bool IsCurrent(int32_t robotId) { return vela::mt::ShapeChangeStateHolder::Instance()->HasId(robotId); }
    // Whether the selectable marks were renewed since the last look: a player squad in play with actions gets mark 1.
    bool MarksRenewed() {
        const bool renewed = (marker_->State().nibbles148 & 0x0F) == 1;
        marker_->State().nibbles148 = 0;
        return renewed;
    }

    rask::mt::TagDun* marker_ = nullptr;

    testsupport::World world_;
};

TEST_F(FormChangeTest, TheCurrentFormIsRefusedAndATestChangesNothing) {
    ASSERT_TRUE(IsCurrent(kBase));
    CoordinatorListMng result;
    EXPECT_FALSE(ChangeUnitToForm(kBase, result, 0));
    // Another form of the triple is not current while the base is: a test says it can be reached and changes
    // nothing.
    EXPECT_TRUE(ChangeUnitToForm(kForm1, result, kFormChangeTestOnly));
    EXPECT_EQ(result.Count(), 0);
    EXPECT_TRUE(IsCurrent(kBase));
    EXPECT_FALSE(IsCurrent(kForm1));

    ASSERT_TRUE(vela::mt::RecordChangeIfAllowed3(Unit(kBase), Unit(kForm2)));
    ASSERT_TRUE(IsCurrent(kForm2));
    const int32_t listed = GetMainUnitList().Count();
    EXPECT_TRUE(ChangeUnitToForm(kBase, result, kFormChangeTestOnly));
    EXPECT_TRUE(SquadFormChangeTest(kBase));
    EXPECT_TRUE(IsCurrent(kForm2));
    EXPECT_FALSE(IsCurrent(kBase));
    EXPECT_EQ(result.Count(), 0);
    EXPECT_EQ(GetMainUnitList().Count(), listed);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0);
    EXPECT_FALSE(MarksRenewed());
    // A robot without any form or pair is refused, and there is no pair to separate.
    EXPECT_FALSE(ChangeUnitFormById(contentkit::kDemoFirstRobotId, kFormChangeTestOnly));
    EXPECT_EQ(SeparatePairUnit(kForm1, kFormChangeTestOnly), nullptr);
}

TEST_F(FormChangeTest, AChangeRecordsTheNewFormAndTheTripleGoesBackToItsBase) {
    // From the base into another form of the triple, and back.
    ASSERT_TRUE(ChangeUnitFormById(kForm1, 0));
    EXPECT_TRUE(IsCurrent(kForm1));
    EXPECT_FALSE(IsCurrent(kBase));
    GetDataModelState().unitListRefresh = 0;
    MarksRenewed();
    ASSERT_TRUE(ChangeUnitFormById(kBase, 0));
    EXPECT_TRUE(IsCurrent(kBase));
    EXPECT_FALSE(IsCurrent(kForm1));
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xff);
    EXPECT_TRUE(MarksRenewed());

    // While an event runs the map's flags wait.
    ASSERT_TRUE(vela::mt::RecordChangeIfAllowed3(Unit(kBase), Unit(kForm2)));
    const testsupport::RunningEvent event;
    ResetTripleFormOfPilot();
    EXPECT_TRUE(IsCurrent(kBase));
    EXPECT_FALSE(MarksRenewed());
    // Already the base form: nothing to do.
    GetDataModelState().unitListRefresh = 0;
    ResetTripleFormOfPilot();
    EXPECT_TRUE(IsCurrent(kBase));
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0);
}

TEST_F(FormChangeTest, TheResultListHoldsTheUnitChangedInto) {
    ASSERT_TRUE(vela::mt::RecordChangeIfAllowed3(Unit(kBase), Unit(kForm2)));
    CoordinatorListMng result;
    ASSERT_TRUE(ChangeUnitToFormVia(kBase, result, kFormChangeNoLinkedRefresh));
    ASSERT_EQ(result.Count(), 1);
    EXPECT_EQ(result.First(), Unit(kBase));
}

// The combine and separate confirmations' change: the unit changed into comes back and is listed after what the
// list held; a robot already in its current form gives nothing and lists nothing.
TEST_F(FormChangeTest, TheConfirmedShapeChangeYieldsTheUnitChangedInto) {
    CoordinatorListMng result;
    result.Append(Unit(kForm1));
    EXPECT_EQ(PerformShapeChange(kBase, result), nullptr);
    EXPECT_EQ(result.Count(), 1);

    ASSERT_TRUE(vela::mt::RecordChangeIfAllowed3(Unit(kBase), Unit(kForm2)));
    Coordinator* changed = PerformShapeChange(kBase, result);
    EXPECT_EQ(changed, Unit(kBase));
    EXPECT_TRUE(IsCurrent(kBase));
    EXPECT_FALSE(IsCurrent(kForm2));
    ASSERT_EQ(result.Count(), 2);
    EXPECT_EQ(result.Last(), Unit(kBase));
    EXPECT_EQ(PerformShapeChange(-1, result), nullptr);
}

TEST_F(FormChangeTest, ATestSeparationAnswersTheSquadAndChangesNothing) {
    constexpr int32_t kPairFirst = 0x03800004;
    constexpr int32_t kPairSecond = 0x03800104;
    ASSERT_EQ(vela::mt::PairSet1FirstToSecond(kPairFirst), kPairSecond);
    for (int32_t robotId : {kPairFirst, kPairSecond}) {
        vela::mt::ChangeRecord record;
        vela::mt::InitChangeRecord(record);
        record.robotId = robotId;
        record.pilotId = contentkit::kDemoPairPilotId;
        record.flags = 1;
        ASSERT_TRUE(GameManager::Instance().AddUnit(record)) << std::hex << robotId;
    }
    rask::mt::TagDun* squad = world_.PutInSquad(Unit(kPairFirst), 1, 0);
    ASSERT_NE(squad, nullptr);
    rask::mt::RebuildPartyLists();  // gives the unit its squad
    ASSERT_EQ(Unit(kPairFirst)->owner, squad);
    const bool firstCurrent = IsCurrent(kPairFirst);
    const bool secondCurrent = IsCurrent(kPairSecond);
    GetDataModelState().unitListRefresh = 0;
    MarksRenewed();

    EXPECT_EQ(SeparatePairUnit(kPairFirst, kFormChangeTestOnly), squad);
    EXPECT_EQ(IsCurrent(kPairFirst), firstCurrent);
    EXPECT_EQ(IsCurrent(kPairSecond), secondCurrent);
    EXPECT_EQ(Unit(kPairFirst)->owner, squad);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0);
    EXPECT_FALSE(MarksRenewed());
}

// The pair's first-member robot for its second member standing in a squad on the map; -1 for the first member itself
// and for a unit without squad.
TEST_F(FormChangeTest, PairFirstRobotOfAMovableSecondMember) {
    constexpr int32_t kPairFirst = 0x03800004;
    constexpr int32_t kPairSecond = 0x03800104;
    for (int32_t robotId : {kPairFirst, kPairSecond}) {
        vela::mt::ChangeRecord record;
        vela::mt::InitChangeRecord(record);
        record.robotId = robotId;
        record.pilotId = contentkit::kDemoPairPilotId;
        record.flags = 1;
        ASSERT_TRUE(GameManager::Instance().AddUnit(record)) << std::hex << robotId;
    }
    Coordinator* second = Unit(kPairSecond);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetPairFirstRobotIdIfMovable(second), -1) << "no squad";
    ASSERT_NE(world_.PutInSquad(second, 1, 0), nullptr);
    rask::mt::RebuildPartyLists();
    EXPECT_EQ(GetPairFirstRobotIdIfMovable(second), kPairFirst);
    ASSERT_NE(world_.PutInSquad(Unit(kPairFirst), 1, 1), nullptr);
    rask::mt::RebuildPartyLists();
    EXPECT_EQ(GetPairFirstRobotIdIfMovable(Unit(kPairFirst)), -1) << "the first member itself";
    EXPECT_EQ(GetPairFirstRobotIdIfMovable(nullptr), -1);
}

}  // namespace
