// The sortie preparation played as a player plays it, in this process on the demo content set. The first stage's
// map start blocks in it before any enemy is placed: two of the three squads marked, "Start" opens the sortie
// question, whose preset answer launches them onto the stage's start cells. The second stage's map event (reached
// through the first stage's clear and the intermission) forms the hero's and the gunner's squads and blocks in it
// too, over the start positions the stage allows: there the squads marked (the last one opens the sortie question),
// the question's "view map" answer moves a squad to an empty position before the launch, and a quick save from the
// preparation's menu loads back into it. (The launch of every squad from the question's preset answer on the second
// stage is the road's, in tests/road.)
#include "campaign/intermission/intermission_walk.h"

#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/map_cell_writer.h"
#include "data/coordinator.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "intermission/topmenu/top_scene.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "ui/providers/select_map_target.h"
#include "map/targets/sortie_placement.h"
#include "script/event_view.h"
#include "script/script_camera.h"
#include "map/sequence/map_sequence.h"
#include "script/events/event_mng.h"
#include "map/view/map_view.h"
#include "save/screens/map_save_dialog.h"
#include "save/screens/save_load_session.h"
#include "save/screens/slot_screens.h"
#include "support/scripted_services.h"
#include "support/opening_input.h"
#include "ui/dialogs/list_dialogs.h"
#include "ui/menus/command_menu.h"
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/sortie_context.h"
#include "unitdev/sortie/sortie_flow.h"
#include "unitdev/sortie/sortie_menus.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace campaign {
namespace {

using rask::mt::TagDun;

// The squads of the second stage's sortie: the hero's and the gunner's, which the stage forms, and the Shift's.
constexpr int32_t kSortieSquads = 3;
// The side of the stage's two night raiders.
constexpr uint8_t kRaiderSide = 4;

struct Cell {
    int32_t x = -1;
    int32_t y = -1;
    bool operator==(const Cell&) const = default;
};

TagDun* SquadOfPilot(int32_t pilotId) {
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->Unit() != nullptr && vela::mt::Coordinator::GetPilotId(tag->Unit()) == pilotId) return tag;
    }
    return nullptr;
}

class SortieRunTest : public IntermissionFixture {
protected:
    // From the title to the second stage's sortie preparation, its command menu waiting.
    void ReachSortiePreparation() {
        ASSERT_NO_FATAL_FAILURE(ReachFirstPlayerPhase());
        ASSERT_NO_FATAL_FAILURE(ClearFirstStageToTopScene());
        // The way out of the intermission: Cancel puts the cursor on the last item, Ok leaves once the backdrop is
        // ready.
        ASSERT_TRUE(FramesUntil(
            [] { return EffectBackdrop::IsReady() && ImTopScene::State().countdown == 0; }, kImStepLimit));
        for (int i = 0; i < 60; ++i) Frame();
        testsupport::Trigger(kActionBitCancel);
        testsupport::Trigger(kActionBitAnyInput);
        for (int i = 0; i < 4; ++i) Frame();
        testsupport::Trigger(kActionBitOk);
        ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqMapLoop; }, kImStepLimit)) << "no second map";
        // The opening talk read on until the map event blocks in the preparation.
        int n = 0;
        ASSERT_TRUE(FramesUntil(
            [&n] {
                if (GetSortieFlowContext() != nullptr) return true;
                if (++n % 4 == 0 && IsMapScriptRunning()) testsupport::Trigger(kActionBitOk);
                return false;
            },
            kImStepLimit))
            << "the second stage never reached its sortie preparation";
        for (int i = 0; i < 30; ++i) Frame();
    }

    // The launch's outcome: the event goes on to the player phase, the hero's and the gunner's squads stand on the
    // start cells their slots held (`launched[i]` on `cells[i]`), every player squad is in play, the map is watched,
    // and the stage's two raiders are on the map with their units.
    void ExpectPlayerPhaseWithSquadsOn(const std::vector<TagDun*>& launched, const std::vector<Cell>& cells) {
        int n = 0;
        ASSERT_TRUE(FramesUntil(
            [&n] {
                if (++n % 4 == 0 && IsMapScriptRunning()) testsupport::Trigger(kActionBitOk);
                return PlayerControl();
            },
            kImStepLimit))
            << "no player phase after the launch";
        EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
        // The stage's map, its cell grid whole.
        const contentkit::MapCellSource map = contentkit::DemoStageCells();
        EXPECT_EQ(GetMapGrid().width, map.width);
        EXPECT_EQ(GetMapGrid().height, map.height);
        TagDun* hero = SquadOfPilot(contentkit::kDemoHeroinePilotId);
        TagDun* gunner = SquadOfPilot(contentkit::kDemoPairPilotId);
        ASSERT_NE(hero, nullptr) << "the hero's squad is not in play";
        ASSERT_NE(gunner, nullptr) << "the gunner's squad is not in play";
        const auto cellOf = [](const TagDun* squad) { return Cell{squad->State().x, squad->State().y}; };
        const auto slotCell = [&](const TagDun* squad) {
            for (size_t i = 0; i < launched.size() && i < cells.size(); ++i) {
                if (launched[i] == squad) return cells[i];
            }
            return Cell{-1, -1};
        };
        EXPECT_EQ(cellOf(hero), slotCell(hero));
        EXPECT_EQ(cellOf(gunner), slotCell(gunner));
        EXPECT_EQ(hero->State().onMap, 1);
        EXPECT_EQ(gunner->State().onMap, 1);
        // The launch was watched on the map: the question's answer had hidden it.
        EXPECT_FALSE(mapview::IsMapViewHidden());
        int playerSquads = 0;
        std::vector<Cell> raiders;
        for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            playerSquads += tag->State().side == 0 ? 1 : 0;
            if (tag->State().side == kRaiderSide) {
                EXPECT_NE(tag->Unit(), nullptr) << "a raider without its unit";
                raiders.push_back(cellOf(tag));
            }
        }
        EXPECT_EQ(playerSquads, kSortieSquads);
        EXPECT_EQ(raiders, (std::vector<Cell>{{16, 5}, {19, 8}}));
    }
};

// The first stage's map start offers its three start positions (the cells its squads stood on before there was a
// preparation) to its three squads; two are marked in list order and "Start" opens the question over them. The
// launched squads stand on the first two positions, the one left in the list stays off the map, and the stage's
// raiders come after the launch.
TEST_F(SortieRunTest, TheFirstStagesMapStartLaunchesTheTwoSquadsChosenOnTheirStartCells) {
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame());
    ASSERT_TRUE(ReadDialoguesUntil([] { return GetSortieFlowContext() != nullptr; }))
        << "the first stage never reached its sortie preparation";
    ASSERT_STREQ(GetEventManager()->stageId(), "002a");
    SortieContext* context = GetSortieFlowContext();
    EXPECT_EQ(GetSortieFlowCurrentTask(), kRobotMenuTask);
    ASSERT_EQ(context->slots.count, 3);
    std::vector<Cell> cells;
    for (int32_t i = 0; i < context->slots.count; ++i) cells.push_back({context->slots.slots[i].x, context->slots.slots[i].y});
    EXPECT_EQ(cells, (std::vector<Cell>{{3, 12}, {4, 10}, {2, 10}}));
    EXPECT_EQ(context->candidates.Count(), 3);
    EXPECT_EQ(CountFilledUnitSlots(context->slots), 0);
    // The raiders come after the launch.
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) EXPECT_NE(tag->State().side, kRaiderSide);

    // Two squads marked: a position and a squad are left, so the question waits for "Start", which takes the
    // selection into the slots in order.
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_TRUE(MarkSortieSquads(2));
    EXPECT_FALSE(testsupport::SortieQuestionOpen());
    PressFor(kActionBitStart, 1);
    ASSERT_TRUE(FramesUntil(testsupport::SortieQuestionOpen, 60));
    TagDun* hero = context->slots.GetAt(0);
    TagDun* gunner = context->slots.GetAt(1);
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(gunner, nullptr);
    EXPECT_EQ(vela::mt::Coordinator::GetPilotId(hero->Unit()), contentkit::kDemoHeroinePilotId);
    EXPECT_EQ(vela::mt::Coordinator::GetPilotId(gunner->Unit()), contentkit::kDemoPairPilotId);
    EXPECT_EQ(context->slots.GetAt(2), nullptr);
    ASSERT_TRUE(LaunchFromSortieQuestion()) << "the launch never ended; task " << GetSortieFlowCurrentTask();

    // The map loop's player phase: both squads on their start cells, the Shift's squad not launched, the raiders
    // placed after the launch.
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl()) << "no player phase after the launch";
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
    EXPECT_EQ(SquadOfPilot(contentkit::kDemoHeroinePilotId), hero);
    EXPECT_EQ(SquadOfPilot(contentkit::kDemoPairPilotId), gunner);
    EXPECT_EQ((Cell{hero->State().x, hero->State().y}), (Cell{3, 12}));
    EXPECT_EQ((Cell{gunner->State().x, gunner->State().y}), (Cell{4, 10}));
    EXPECT_EQ(hero->State().onMap, 1);
    EXPECT_EQ(gunner->State().onMap, 1);
    EXPECT_EQ(SquadOfPilot(contentkit::kDemoTriplePilotId), nullptr) << "the squad left in the list launched";
    std::vector<Cell> raiders;
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->State().side == kRaiderSide) raiders.push_back({tag->State().x, tag->State().y});
    }
    EXPECT_EQ(raiders, (std::vector<Cell>{{18, 6}, {8, 12}, {9, 9}, {10, 11}}));
}

// The question's "view map" answer opens the placement over the stage's start positions: the first slot's squad is
// picked up on its cell and put down on the empty fourth position, and "Start" there launches it from that cell.
TEST_F(SortieRunTest, ThePlacementOnTheMapMovesASquadToAnEmptyStartPositionBeforeTheLaunch) {
    ReachSortiePreparation();
    ASSERT_FALSE(HasFatalFailure());
    SortieContext* context = GetSortieFlowContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->flowMode, kRobotSortieFlow);
    // The stage's four positions all hold on this road (the bridge was chosen: game flag 31; flag 1200 lies beyond
    // the game flags); the second (4, 11) moved to a free cell next to the first.
    ASSERT_EQ(context->slots.count, 4);
    std::vector<Cell> cells;
    for (int32_t i = 0; i < context->slots.count; ++i) cells.push_back({context->slots.slots[i].x, context->slots.slots[i].y});
    EXPECT_EQ(cells[0], (Cell{4, 11}));
    EXPECT_EQ(cells[2], (Cell{3, 12}));
    EXPECT_EQ(cells[3], (Cell{5, 12}));
    EXPECT_NE(cells[1], cells[0]);
    EXPECT_EQ(std::abs(cells[1].x - 4) + std::abs(cells[1].y - 11), 1) << cells[1].x << "," << cells[1].y;
    ASSERT_TRUE(MarkEverySortieSquad());
    TagDun* moved = context->slots.GetAt(0);
    ASSERT_NE(moved, nullptr);
    ASSERT_EQ(context->slots.GetAt(3), nullptr) << "three squads on four positions";

    // The question's second answer: the map.
    KZT_UIT_MultiLineSelectDlg& question = GetSortieQuestionWindow();
    for (int i = 0; i < 6 && question.Cursor() != 1; ++i) PressFor(kActionBitDown, 4);
    ASSERT_EQ(question.Cursor(), 1);
    ASSERT_TRUE(OkUntil([] { return GetSortieFlowCurrentTask() == kRobotMapTask; }));
    ASSERT_TRUE(FramesUntil([] { return GetSortiePlacementTask().state == kMapTargetSelecting; }, 600))
        << "the placement never took the input";
    for (int i = 0; i < 30; ++i) Frame();
    // The cursor moved onto the cell (the camera serves the request and comes to rest), then Ok there.
    const auto okAt = [this](const Cell& cell) {
        SetMapCursorCell(cell.x, cell.y);
        ASSERT_TRUE(FramesUntil(
            [&cell] {
                int32_t x = -1;
                int32_t y = -1;
                GetMapCursorCell(x, y);
                return Cell{x, y} == cell && !IsMapCameraRequestPending() && !IsCameraBusy();
            },
            600))
            << "the cursor did not reach " << cell.x << "," << cell.y;
        PressFor(kActionBitOk, 4);
    };
    okAt(cells[0]);
    EXPECT_EQ(GetSortiePlacementState().held, moved->Unit()) << "picked up";
    okAt(cells[3]);
    EXPECT_EQ(GetSortiePlacementState().held, nullptr);
    EXPECT_EQ(context->slots.GetAt(0), nullptr);
    EXPECT_EQ(context->slots.GetAt(3), moved);

    // "Start" confirms the placement and launches.
    PressFor(kActionBitStart, 1);
    ASSERT_TRUE(FramesUntil([] { return GetSortieFlowContext() == nullptr; }, kImStepLimit))
        << "the launch never ended; task " << GetSortieFlowCurrentTask();
    int n = 0;
    ASSERT_TRUE(FramesUntil(
        [&n] {
            if (++n % 4 == 0 && IsMapScriptRunning()) testsupport::Trigger(kActionBitOk);
            return PlayerControl();
        },
        kImStepLimit));
    EXPECT_EQ((Cell{moved->State().x, moved->State().y}), cells[3]) << "launched from the position it was put on";
    EXPECT_EQ(moved->State().onMap, 1);
}

// A quick save from the sortie menu, continued from the title: the stage's registered sortie function runs again
// and the preparation resumes with the assignment it had, shown in the list.
TEST_F(SortieRunTest, AQuickSaveDuringThePreparationLoadsBackIntoItWithTheAssignment) {
    ReachSortiePreparation();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(MarkEverySortieSquad());
    SortieContext* context = GetSortieFlowContext();
    ASSERT_NE(context, nullptr);
    std::vector<Cell> assigned;
    for (int32_t i = 0; i < kSortieSquads; ++i) {
        const TagDun* squad = context->slots.GetAt(i);
        ASSERT_NE(squad, nullptr);
        assigned.push_back({context->slots.slots[i].x, context->slots.slots[i].y});
    }
    // The question's last answer goes back to the menu with the assignment kept; the menu's fifth item saves.
    KZT_UIT_MultiLineSelectDlg& question = GetSortieQuestionWindow();
    for (int i = 0; i < 6 && question.Cursor() != 3; ++i) PressFor(kActionBitDown, 4);
    ASSERT_EQ(question.Cursor(), 3);
    ASSERT_TRUE(OkUntil([] { return GetSortieFlowCurrentTask() == kRobotMenuTask; }));
    KZT_SortieCommandMenu& menu = GetSortieCommandMenu();
    for (int i = 0; i < 8 && KZT_CommandMenuMng::GetCursorItem(&menu) != 4; ++i) PressFor(kActionBitDown, 6);
    ASSERT_EQ(KZT_CommandMenuMng::GetCursorItem(&menu), 4);
    ASSERT_TRUE(OkUntil([] { return GetSortieFlowCurrentTask() == kRobotQuickSaveTask; }));
    EXPECT_EQ(GetSortieStateTable().count, 4);

    // The map-save dialog: "save" on its selector, the second slot, yes, the notice closed; back to the menu.
    ASSERT_TRUE(FramesUntil([] { return GetMapSaveDialog().state == kMapSaveSelector; }, 600));
    for (int i = 0; i < 3 && GetSlotListState().selector != 0; ++i) PressFor(kActionBitUp, 4);
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return SessionIn(kSessionList); }, kImStepLimit)) << "no slot list";
    ASSERT_TRUE(SaveInSecondListedSlot());
    ASSERT_TRUE(FramesUntil([] { return GetSortieFlowCurrentTask() == kRobotMenuTask; }, kImStepLimit))
        << "the save did not come back to the menu";
    EXPECT_EQ(GetMapSaveDialog().saveResult, 1);

    // The soft reset to the title, and the save continued from there.
    ASSERT_TRUE(SoftResetToTitleMenu());
    // After a map save the title offers "Continue", which loads it.
    ASSERT_EQ(GetTitleState().item, kTitleContinue);
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return GetSortieFlowContext() != nullptr && GetMainSequence() == kSeqMapLoop; },
                            kImStepLimit))
        << "the load did not resume the preparation";
    context = GetSortieFlowContext();
    EXPECT_EQ(GetSortieFlowCurrentTask(), kRobotMenuTask);
    ASSERT_EQ(CountFilledUnitSlots(context->slots), kSortieSquads) << "the stored assignment";
    for (int32_t i = 0; i < kSortieSquads; ++i) {
        EXPECT_EQ((Cell{context->slots.slots[i].x, context->slots.slots[i].y}), assigned[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(CountSelectedSquads(), kSortieSquads) << "the list shows it";

    // "Start" on the menu launches the stored assignment as it would have launched without the save.
    std::vector<TagDun*> launched;
    for (int32_t i = 0; i < kSortieSquads; ++i) launched.push_back(context->slots.GetAt(i));
    for (int i = 0; i < 30; ++i) Frame();
    PressFor(kActionBitStart, 1);
    ASSERT_TRUE(FramesUntil([] { return GetSortieFlowContext() == nullptr; }, kImStepLimit))
        << "the launch never ended; task " << GetSortieFlowCurrentTask();
    ExpectPlayerPhaseWithSquadsOn(launched, assigned);
}

}  // namespace
}  // namespace campaign
