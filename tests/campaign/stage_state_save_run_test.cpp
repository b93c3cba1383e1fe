// The stage's own state across a map save, as a player meets it in the demo game: on the first map's player phase an
// event of the stage takes the stage's DN point, shows the gate's operation with eight turns to go, forbids a special
// motion, withholds the battle rewards and sets the map's music; the player marks two cells and last stands the
// cursor on the hero's squad; the map menu's save item writes the map save. The soft reset to the title leaves a fresh
// stage, and the title's "Continue" loads the save: the markers, the motion, the stage flags, the DN point, the
// operation and the entry sets that ran are back, the map centres on the hero's squad, the saved music plays; the DN
// point and the stage's entry set do not pay or run a second time; the player has the map again (its menu ends the
// phase) and the saved music is the map's music at the next phase.
#include "campaign/intermission/intermission_walk.h"

#include "base/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "base/main_sequence_services.h"
#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "base/main_sequence_state.h"
#include "contentkit/demo_master_data.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "map/sequence/map_sequence.h"
#include "rules/unit_container.h"
#include "save/screens/map_save_dialog.h"
#include "save/screens/save_load_session.h"
#include "save/screens/slot_screens.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "rules/providers/operation_display.h"
#include "script/script_music.h"
#include "data/stage_rules.h"
#include "ui/providers/view_restore.h"
#include "ui/task_manager.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <utility>
#include <vector>

namespace campaign {
namespace {

using rask::mt::TagDun;

constexpr int32_t kStateMapSaveItem = 8;
constexpr int kStateStandardMode = 1;  // the mode prompt's second row
constexpr int32_t kStateDnPointMoney = 10000;  // what taking a stage's DN point pays
constexpr int16_t kStateSecondBgm = 2;         // BGM_002; the stage opened with BGM_001
constexpr int32_t kStateForbiddenMotion = 3;   // motion 3 is alone in its group 3
constexpr int32_t kStateGateOperation = 1;

// The stage's event: the DN point taken (no notice), the gate's operation (1) built with eight turns left, motion
// group 3 forbidden, the battle rewards withheld (stage rule 5), BGM_002 made the map's music and played.
constexpr const char* kStateEvent = R"(
function stage_state_event()
  SC_DN_POINT_ADD(0)
  SC_OPERATION_REST_TURN_SET(8)
  SC_OPERATION_START_B(1, 0)
  SC_MOTION_FLAG_SET(3, 1)
  SC_STAGE_RULE_SET(5, 1)
  SC_SOUND_MAPBGM_SET(BGM_002)
end
)";

TagDun* StateHeroSquad() {
    for (TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (vela::mt::Coordinator::GetPilotId(tag->Unit()) == contentkit::kDemoHeroinePilotId) return tag;
    }
    return nullptr;
}

std::vector<std::pair<int, int>> StateMarkedCells() {
    std::vector<std::pair<int, int>> cells;
    for (const MapMarker& marker : GetEventStageRecord().markers) {
        if (marker.x != kEmptyMapMarker) cells.emplace_back(marker.x, marker.y);
    }
    return cells;
}

std::vector<std::pair<int, int>> StateHighlightedMarkers() {
    std::vector<std::pair<int, int>> cells;
    for (const MapHighlightCell& cell : GetMapAreaHighlight(kMarkerHighlight).Cells()) {
        cells.emplace_back(cell.x, cell.y);
    }
    return cells;
}

// The units of the data model's two unit containers.
int32_t StateContainerUnits() {
    CoordinatorListMng units;
    CollectContainerUnits(units);
    return units.Count();
}

class StageStateSaveRunTest : public IntermissionFixture {
protected:
    // A chunk run in the stage's Lua state (commands that do not wait); false with the error.
    static bool RunLua(const char* chunk) {
        lua_State* lua = GetEventLuaState();
        if (lua == nullptr) return false;
        if (luaL_dostring(lua, chunk) == 0) return true;
        ADD_FAILURE() << lua_tostring(lua, -1);
        lua_pop(lua, 1);
        return false;
    }
    // The cursor walked to the cell and "Marker" pressed there.
    bool MarkCell(int32_t x, int32_t y) {
        if (!WalkCursorTo(x, y)) return false;
        PressSettled(kActionMarker);
        return true;
    }
};

TEST_F(StageStateSaveRunTest, AMapSaveLoadedFromTheTitleBringsBackTheStagesStateItsMusicAndTheCentredSquad) {
    // A new game on the standard mode (a beginner's stage has no DN point to take) up to the first player phase.
    ASSERT_TRUE(ReachTitleMenu());
    ASSERT_TRUE(StartNewGame(0, kStateStandardMode));
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl()) << "no player phase on the first map";
    ASSERT_TRUE(RunLua(kStateEvent));
    const int32_t moneyBefore = GetGameProgress().money;
    ASSERT_TRUE(StartNamedEvent("stage_state_event", nullptr, 0, 1, false));
    ASSERT_TRUE(ReadOnUntil([] { return !IsEventRunning() && PlayerControl(); }));
    ASSERT_EQ(GetGameProgress().money, moneyBefore + kStateDnPointMoney) << "the DN point paid";
    ASSERT_EQ(GetOperationNumber(), kStateGateOperation);

    ASSERT_TRUE(MarkCell(2, 12));
    ASSERT_TRUE(MarkCell(5, 9));
    const std::vector<std::pair<int, int>> marked{{2, 12}, {5, 9}};
    ASSERT_EQ(StateMarkedCells(), marked);
    TagDun* hero = StateHeroSquad();
    ASSERT_NE(hero, nullptr);
    const int32_t heroX = hero->State().x;
    const int32_t heroY = hero->State().y;
    ASSERT_TRUE(WalkCursorTo(heroX, heroY));
    for (int i = 0; i < 10; ++i) Frame();
    ASSERT_EQ(GetMapTaskMng().lastAlly, hero) << "the cursor's last squad";

    const EventStageRecord before = GetEventStageRecord();
    ASSERT_NE(before.entrySetMask & 1u, 0u) << "the stage's entry set 0 ran at its map start";
    ASSERT_EQ(GetScriptMusicState().currentMusicId, kStateSecondBgm);
    ASSERT_EQ(GetScriptMusicState().stageMapBgm, kStateSecondBgm);
    const int32_t cueBefore = GetSoundManager().Bgm().cueId;
    const int32_t unitsBefore = StateContainerUnits();

    // The map menu's save item: "save" on the selector, the second slot, yes, the notice closed.
    ASSERT_TRUE(ChooseMapMenuItem(kStateMapSaveItem));
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kQuickSaveTask) != nullptr; }, 120));
    for (int i = 0; i < 30; ++i) Frame();
    for (int i = 0; i < 3 && GetSlotListState().selector != 0; ++i) PressFor(kActionBitUp, 4);
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return SessionIn(kSessionList); }, kImStepLimit)) << "no slot list";
    ASSERT_TRUE(SaveInSecondListedSlot());
    ASSERT_TRUE(FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kQuickSaveTask) == nullptr; }, kImStepLimit));
    ASSERT_EQ(GetMapSaveDialog().saveResult, 1);
    int32_t cursorX = 0, cursorY = 0;
    GetMapCursorCell(cursorX, cursorY);
    ASSERT_NE(std::make_pair(cursorX, cursorY), std::make_pair(heroX, heroY)) << "the map menu opened on a free cell";

    // The soft reset to the title leaves a fresh stage; its "Continue" loads the map save.
    ASSERT_TRUE(SoftResetToTitleMenu());
    EXPECT_TRUE(StateMarkedCells().empty());
    EXPECT_EQ(GetOperationNumber(), -1);
    EXPECT_EQ(GetScriptMusicState().stageMapBgm, -1);
    ASSERT_EQ(GetTitleState().item, kTitleContinue);
    PressFor(kActionBitOk, 1);
    ASSERT_TRUE(FramesUntil([] { return GetMainSequence() == kSeqMapLoop; }, kImStepLimit)) << "the load never ended";
    ASSERT_TRUE(ReadDialoguesUntilPlayerControl());
    ASSERT_TRUE(FramesUntil([] { return !IsMapCameraRequestPending(); }, 600));

    const EventStageRecord& after = GetEventStageRecord();
    EXPECT_EQ(StateMarkedCells(), marked);
    EXPECT_EQ(StateHighlightedMarkers(), marked) << "the markers are shown again";
    EXPECT_EQ(after.motions[kStateForbiddenMotion].forbidden, 1);
    EXPECT_EQ(std::memcmp(after.motions, before.motions, sizeof before.motions), 0);
    EXPECT_EQ(after.stageFlags, before.stageFlags);
    EXPECT_TRUE(IsStageRuleOn(kStageRuleNoBattleRewards)) << "a stage without rewards stays one";
    EXPECT_TRUE(IsStageDnPointObtained());
    EXPECT_EQ(after.entrySetMask, before.entrySetMask);
    EXPECT_EQ(GetOperationNumber(), kStateGateOperation) << "the operation display is rebuilt for the gate's operation";
    EXPECT_EQ(after.remainingTurns.count, 8);
    EXPECT_EQ(after.remainingTurns.valueWhenSet, before.remainingTurns.valueWhenSet);
    // The gate's operation lists two main objectives, the opening one only the first.
    EXPECT_EQ(GetOperationDisplay().main[1].present, 1);

    // The map centres on the hero's squad, not on the free cell the save was made on.
    GetMapCursorCell(cursorX, cursorY);
    EXPECT_EQ(std::make_pair(cursorX, cursorY), std::make_pair(heroX, heroY));

    EXPECT_EQ(GetScriptMusicState().currentMusicId, kStateSecondBgm);
    EXPECT_EQ(GetSoundManager().Bgm().cueId, cueBefore) << "the saved music plays";

    // Neither the DN point nor the stage's entry set gives anything a second time.
    const int32_t moneyAfterLoad = GetGameProgress().money;
    ASSERT_TRUE(RunLua("SC_DN_POINT_ADD(0)"));
    EXPECT_EQ(GetGameProgress().money, moneyAfterLoad);
    ASSERT_TRUE(RunLua("SC_CONDITIONAL_PLAYER_ENTRY(ENTRY_TBL)"));
    EXPECT_EQ(StateContainerUnits(), unitsBefore);

    // The player has the map (the free cursor opens the map menu) and the next phase plays the saved map music.
    ASSERT_TRUE(EndPlayerPhase());
    ASSERT_TRUE(FramesUntil([] { return GetMapSequenceContext().actingSide == kActingEnemy; }, 600));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(GetScriptMusicState().stageMapBgm, kStateSecondBgm);
    EXPECT_EQ(GetSoundManager().Bgm().cueId, cueBefore);
}

}  // namespace
}  // namespace campaign
