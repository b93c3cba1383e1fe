// The gunner's Bulwark crewed by two in the demo game, as a new game reaches the first map's player phase: the
// stage's entry table makes the loader's unit the last member of the crew the gunner heads (her entry right after
// his, ride mode 2), the sortie launches his squad. His squad stands on one cell and holds his unit; the loader's
// unit flies the same Bulwark, is a sub unit of his, takes his squad as its owner and stands in no squad of its own;
// the squad's crew is the two pilots, and the spirit window opened on the squad lists the loader's command on her own
// crew page. A map save made there, loaded again through the title's "Continue", brings the crew back. In the
// intermission the pilot list shows both pilots, the robot list the Bulwark once (its sub unit left out).
#include "campaign/intermission/campaign_road.h"

#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/input/input_actions.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/crews/pilot_relation.h"
#include "data/records/master_rows.h"
#include "data/records/unit_objects.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "intermission/topmenu/top_scene.h"
#include "map/spirit_window.h"
#include "map/spirits/map_list_cache.h"
#include "rules/pilots/pilot_values.h"
#include "rules/script_rules/name_lookups.h"
#include "rules/unit_container.h"
#include "save/screens/map_save_dialog.h"
#include "save/screens/save_load_session.h"
#include "save/screens/slot_screens.h"
#include "data/providers/command_menu_row.h"
#include "ui/task_manager.h"
#include "unitdev/topmenu/top_phases.h"

#include <gtest/gtest.h>

#include <vector>

namespace campaign {
namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr int32_t kCrewSpiritItem = 21;
constexpr int32_t kCrewMapSaveItem = 8;
// The top menu's pilot list and robot list.
constexpr int32_t kCrewPilotListItem = 0;
constexpr int32_t kCrewRobotListItem = 5;

// The unit of (robot, pilot) among the data model's two unit containers; null when none.
Coordinator* CrewContainerUnit(int32_t robotId, int32_t pilotId) {
    CoordinatorListMng units;
    CollectContainerUnits(units);
    for (int32_t i = 0; i < units.Count(); ++i) {
        auto* unit = static_cast<Coordinator*>(units.GetAt(i));
        if (unit->MatchesRobotAndPilotId(robotId, pilotId)) return unit;
    }
    return nullptr;
}

class GunnerCrewRunTest : public IntermissionFixture {};

TEST_F(GunnerCrewRunTest, TheGunnersSquadIsOneSquadOnOneCellCrewedByHimAndTheLoader) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());

    Coordinator* gunner = CrewContainerUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoPairPilotId);
    Coordinator* loader = CrewContainerUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoLoaderPilotId);
    ASSERT_NE(gunner, nullptr);
    ASSERT_NE(loader, nullptr) << "the loader's entry made no unit";
    TagDun* squad = gunner->owner;
    ASSERT_NE(squad, nullptr);
    ASSERT_EQ(squad->Unit(), gunner);
    EXPECT_EQ(squad->State().onMap, 1);

    // Two units, one robot: the loader's is the gunner's sub unit and takes his squad.
    EXPECT_EQ(loader->robot, gunner->robot);
    vela::mt::PilotRelationInfo* relations = vela::mt::PilotRelationInfo::Instance();
    EXPECT_TRUE(relations->HasUnlinkedEntry(gunner));
    EXPECT_TRUE(relations->HasLinkedEntry(loader));
    EXPECT_EQ(loader->owner, squad);
    PilotObject* crew[kCrewCapacity] = {};
    ASSERT_EQ(ListCrew(gunner, crew, true), 2);
    EXPECT_EQ(crew[0], gunner->pilot);
    EXPECT_EQ(crew[1], loader->pilot);
    EXPECT_STREQ(GetPilotNameById(contentkit::kDemoLoaderPilotId), contentkit::kDemoLoaderName) << "in English";

    // One map squad: the three player squads the sortie launched, on three cells, none of them holding the
    // loader's unit; the gunner's cell is his squad's alone.
    int playerSquads = 0;
    int onGunnersCell = 0;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        EXPECT_NE(tag->Unit(), loader);
        playerSquads += tag->State().side == 0 ? 1 : 0;
        onGunnersCell += tag->State().x == squad->State().x && tag->State().y == squad->State().y ? 1 : 0;
    }
    EXPECT_EQ(playerSquads, 3);
    EXPECT_EQ(onGunnersCell, 1);

    // The spirit window of the gunner's squad: two crew pages, the loader's with the one command she has learned at
    // level 1 (her first slot); "Next" turns to her page.
    ASSERT_TRUE(WalkCursorTo(squad->State().x, squad->State().y));
    PressSettled(kActionOpenMapMenu);
    ASSERT_TRUE(ChooseMenuItem(kFreeCursorMenuRow, kCrewSpiritItem));
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kSpiritWindowTask) != nullptr; }, 120));
    auto* window = dynamic_cast<KZT_UIT_Com_Spirit*>(GetMapTaskMng().FindTaskByKind(kSpiritWindowTask));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(GetCrewCount(window->unitIndex), 2);
    EXPECT_EQ(GetCrewPilot(window->unitIndex, 0), gunner->pilot);
    EXPECT_EQ(GetCrewPilot(window->unitIndex, 1), loader->pilot);
    const SpiritSlot& first = loader->pilot->definition->spirits[0];
    EXPECT_EQ(first.learningLevel, 1);
    EXPECT_EQ(loader->pilot->definition->spirits[1].learningLevel, 7);
    EXPECT_EQ(GetSpiritEntryCount(window->unitIndex, 1), 1);
    EXPECT_EQ(GetSpiritEntryCode(window->unitIndex, 1, 0), first.kind);
    EXPECT_EQ(window->crewPage, 0);
    PressSettled(kActionNext);
    EXPECT_EQ(window->crewPage, 1);
}

TEST_F(GunnerCrewRunTest, AMapSaveOnTheFirstMapLoadsBackWithTheCrew) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    const CrewRecord crew{{contentkit::kDemoPairPilotId, contentkit::kDemoLoaderPilotId}, true};
    ASSERT_EQ(GunnerCrew(), crew);

    // The map menu's save item: "save" on the selector, the second slot, yes, the notice closed.
    ASSERT_TRUE(ChooseMapMenuItem(kCrewMapSaveItem));
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kQuickSaveTask) != nullptr; }, 120));
    for (int i = 0; i < 30; ++i) Frame();
    for (int i = 0; i < 3 && GetSlotListState().selector != 0; ++i) PressFor(kActionBitUp, 4);
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return SessionIn(kSessionList); }, kImStepLimit)) << "no slot list";
    ASSERT_TRUE(SaveInSecondListedSlot());
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kQuickSaveTask) == nullptr; }, kImStepLimit));
    ASSERT_EQ(GetMapSaveDialog().saveResult, 1);

    // The soft reset to the title, whose "Continue" loads the map save back onto the map.
    ASSERT_TRUE(SoftResetToTitleMenu());
    ASSERT_EQ(GetTitleState().item, kTitleContinue);
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqMapLoop; }, kImStepLimit)) << "the load never ended";
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    EXPECT_EQ(GunnerCrew(), crew) << "the crew did not come back with the map save";
}

// The intermission's lists over the army the first stage's clear forms: the pilot list (units that pass its mask,
// which does not look at crews) holds the gunner's and the loader's units; the robot list's mask leaves out a sub
// unit, so it holds the Bulwark once, by the gunner's unit.
TEST_F(GunnerCrewRunTest, TheIntermissionsPilotListShowsBothPilotsAndItsRobotListTheBulwarkOnce) {
    ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
    ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene(true));
    ASSERT_NO_FATAL_FAILURE(SettleAtMenu());
    Coordinator* gunner = CrewContainerUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoPairPilotId);
    Coordinator* loader = CrewContainerUnit(contentkit::kDemoFixedRobotId, contentkit::kDemoLoaderPilotId);
    ASSERT_NE(gunner, nullptr);
    ASSERT_NE(loader, nullptr);
    ASSERT_EQ(GunnerCrew(), (CrewRecord{{contentkit::kDemoPairPilotId, contentkit::kDemoLoaderPilotId}, true}));

    ASSERT_EQ(ChooseTopItem(kCrewPilotListItem), kPhasePilotList);
    EXPECT_NE(ImTopList1().FindNode(gunner), nullptr);
    EXPECT_NE(ImTopList1().FindNode(loader), nullptr);
    ASSERT_TRUE(BackToMenu());

    ASSERT_EQ(ChooseTopItem(kCrewRobotListItem), kPhaseRobotList);
    int bulwarks = 0;
    for (int32_t i = 0; i < ImTopList1().Count(); ++i) {
        bulwarks += Coordinator::GetRobotId(static_cast<Coordinator*>(ImTopList1().GetAt(i))) ==
                            contentkit::kDemoFixedRobotId
                        ? 1
                        : 0;
    }
    EXPECT_EQ(bulwarks, 1);
    EXPECT_NE(ImTopList1().FindNode(gunner), nullptr);
    EXPECT_EQ(ImTopList1().FindNode(loader), nullptr);
    ASSERT_TRUE(BackToMenu());
}

}  // namespace
}  // namespace campaign
