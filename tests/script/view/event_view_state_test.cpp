// The event view state against a map view without models (its lens, view state and camera): what a full start
// saves and sets, what a light start leaves alone, what the end gives back, the stage reset's flag words and the
// camera state of a map save.
#include <gtest/gtest.h>

#include <deque>

#include "data/lists/unit_list_mng.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "map/camera/map_camera_matrices.h"
#include "map/geometry/squad_marks.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "map/view/map_view.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view.h"
#include "script/event_view_record.h"
#include "script/event_view_services.h"
#include "support/map_display_options.h"
#include "script/frame/event_covers.h"
#include "data/lua/event_skip.h"
#include "rules/providers/side_relations.h"
#include "script/view/event_view_state.h"

#include "data/records/data_model_state.h"
#include "script/work/local_work.h"

namespace {

class EventViewStateTest : public testing::Test {
protected:
    void SetUp() override {
        InitUnitListNodePool();
        rask::mt::ResetGlobalTagListsKeepingNodes();
        testsupport::ClearMapDisplayOptions();
        ResetEventState(0);
    }
    void TearDown() override {
        mapview::ReleaseMapView();
        mapview::GetMapViewObjects().hidden = true;
        rask::mt::InPlayTagList().Clear();
        rask::mt::AllTagList().Clear();
        ResetEventState(0);
        testsupport::ClearMapDisplayOptions();
        ClearEventSkip();
    }

    // A shown map view whose camera faces `facing` at `zoom`, settled.
    MapCameraCtrl& ShowView(int32_t facing, int32_t zoom) {
        CreateMapProjection(1);
        MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
        mapview::GetMapViewObjects().exists = true;
        ShowMapView();
        camera.SetRotation(facing, 3, 2, 0);
        MapCameraCtrl::SetZoom(&camera, zoom, 3);
        Settle(camera);
        return camera;
    }
    // Camera frames until its turn and zoom have ended.
    static void Settle(MapCameraCtrl& camera) {
        for (int i = 0; i < 400 && !(camera.IsZoomIdle() && camera.IsRotationIdle()); ++i) UpdateMapCamera();
        ASSERT_TRUE(camera.IsZoomIdle() && camera.IsRotationIdle());
    }
    rask::mt::TagDun& AddSquad(uint8_t side) {
        rask::mt::TagDun& tag = squads_.emplace_back();
        tag.State().side = side;
        EXPECT_TRUE(rask::mt::InPlayTagList().Append(&tag));
        EXPECT_TRUE(rask::mt::AllTagList().Append(&tag));
        return tag;
    }
    static void SetOptions(uint8_t a0, uint8_t a1, uint8_t b0) {
        SetMapDisplayOption(MapDisplayOption::A0, a0);
        SetMapDisplayOption(MapDisplayOption::A1, a1);
        SetMapDisplayOption(MapDisplayOption::B0, b0);
    }
    static std::array<uint8_t, 3> Options() {
        return {GetMapDisplayOption(MapDisplayOption::A0), GetMapDisplayOption(MapDisplayOption::A1),
                GetMapDisplayOption(MapDisplayOption::B0)};
    }
    static uint32_t Flags() { return GetEventStageRecord().stageFlags; }

    std::deque<rask::mt::TagDun> squads_;
};

TEST_F(EventViewStateTest, TwoChainedEventsSaveTheViewOnceAndTheEndRestoresWhatWasBeforeTheFirst) {
    MapCameraCtrl& camera = ShowView(2, 30000);
    SetOptions(4, 5, 1);
    rask::mt::TagDun& squad = AddSquad(0);

    BeginEventView(0);
    EXPECT_EQ(Flags(), kViewZoomSaved | kViewOptionB0Saved | kViewOptionsASaved | kViewOptionB0Value |
                           kViewFacingSaved);
    EXPECT_EQ(Options(), (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(camera.cursorShown, 0);
    EXPECT_NE(squad.State().stateFlags & 0x20, 0u);  // not selectable
    Settle(camera);
    EXPECT_EQ(camera.rotationIndex, 0);
    EXPECT_EQ(camera.zoom, kEventViewZoom);

    // The second event of the chain, in a view an event script changed: nothing is saved again.
    camera.SetRotation(1, 3, 2, 0);
    Settle(camera);
    SetOptions(9, 9, 0);
    BeginEventViewLight();
    EndEventPresentation();
    GetDataModelState().unitListRefresh = 0;
    EndEventView();
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0xff) << "every unit list rebuilt";
    EXPECT_EQ(camera.cursorShown, 1);
    Settle(camera);
    EXPECT_EQ(camera.rotationIndex, 2);
    EXPECT_EQ(camera.zoom, 30000);
    EXPECT_EQ(Options(), (std::array<uint8_t, 3>{4, 5, 1}));
}

TEST_F(EventViewStateTest, AStartByNameOrWithTheMapViewHiddenLeavesTheCamera) {
    {
        SCOPED_TRACE("by name");
        MapCameraCtrl& camera = ShowView(3, 40000);
        SetOptions(2, 2, 1);
        BeginEventView(1);
        EXPECT_EQ(Flags(), 0u);
        EXPECT_EQ(Options(), (std::array<uint8_t, 3>{2, 2, 1}));
        Settle(camera);
        EXPECT_EQ(camera.rotationIndex, 3);
        EXPECT_EQ(camera.zoom, 40000);
        EndEventView();
        Settle(camera);
        EXPECT_EQ(camera.rotationIndex, 3);
        EXPECT_EQ(camera.zoom, 40000);
    }
    {
        SCOPED_TRACE("hidden");
        MapCameraCtrl& camera = ShowView(1, 40000);
        SetOptions(2, 3, 0);
        HideMapView();
        BeginEventView(0);
        // The options are still saved and zeroed; the camera is neither saved nor turned.
        EXPECT_EQ(Flags(), kViewOptionB0Saved | kViewOptionsASaved);
        EXPECT_EQ(Options(), (std::array<uint8_t, 3>{0, 0, 0}));
        EXPECT_EQ(camera.moveFlags, 0u);
        ShowMapView();
        camera.SetRotation(2, 3, 2, 0);  // turned meanwhile: the end has nothing to turn back to
        Settle(camera);
        EndEventView();
        Settle(camera);
        EXPECT_EQ(camera.rotationIndex, 2);
        EXPECT_EQ(camera.zoom, 40000);
        EXPECT_EQ(Options(), (std::array<uint8_t, 3>{2, 3, 0}));
    }
}

TEST_F(EventViewStateTest, TheEndShowsMainUnitsRecomputesMarksAndRefreshesListMarkedSquads) {
    rask::mt::TagDun& player = AddSquad(0);
    rask::mt::TagDun& enemy = AddSquad(4);
    player.State().selectedSlot = 1;
    BeginEventView(0);
    EXPECT_EQ(GetTagSelectableMark(&player), 0);
    player.State().stateFlags = 0x400;  // marked by a script's list
    EndEventView();
    EXPECT_EQ(player.State().selectedSlot, 0);
    EXPECT_EQ(GetTagSelectableMark(&player), 1);  // the player's phase: the player's squad with actions left
    EXPECT_EQ(GetTagSelectableMark(&enemy), 0);
    // A full start clears the list mark of every squad.
    BeginEventView(1);
    EXPECT_EQ(player.State().stateFlags & 0x400, 0u);
}

TEST_F(EventViewStateTest, EveryStartResetsThePerEventPresentation) {
    for (const bool light : {false, true}) {
        SCOPED_TRACE(light);
        SetEventCover(true, 1);
        StartEventSkip();
        GetEventStageRecord().deploymentBits = 3;
        if (light) {
            BeginEventViewLight();
        } else {
            BeginEventView(1);
        }
        EXPECT_FALSE(IsEventCoverOn());
        EXPECT_FALSE(IsSkipCoverOn());
        EXPECT_FALSE(IsEventSkipping());
        EXPECT_EQ(GetEventStageRecord().deploymentBits, 0);
    }
}

TEST_F(EventViewStateTest, TheStageResetGivesTheFlagWordsOfItsMode) {
    struct Case {
        int mode;
        uint32_t flags;
        int32_t second;
    };
    for (const Case& c : {Case{1, 0x8000000u, 6}, Case{0, 0u, 0}, Case{kResetKeepSecondFlags, 0u, 6}}) {
        SCOPED_TRACE(c.mode);
        GetEventStageRecord().stageFlags = 0x3F;
        GetEventViewRecord().saved.secondStageFlags = 6;
        GetEventViewRecord().saved.zoom = 1;
        SetLocalWork(63, 9);
        ResetEventState(c.mode);
        EXPECT_EQ(Flags(), c.flags);
        EXPECT_EQ(GetEventViewRecord().saved.secondStageFlags, c.second);
        EXPECT_EQ(GetEventViewRecord().saved.zoom, kEventViewZoom);
        EXPECT_EQ(GetLocalWork(63), 0);
        EXPECT_EQ(GetEventViewRecord().saved.unsetValues[7], -1);
    }
    // The default side relation table: sides 0 and 9 for example.
    EXPECT_EQ(GetSideRelations()[0], 0x7770);
    EXPECT_EQ(GetSideRelations()[9], 0xF5FF);
    // The set-up modes of the event manager.
    EXPECT_EQ(EventStateResetModeOf(1), 0);
    EXPECT_EQ(EventStateResetModeOf(2), kResetKeepSecondFlags);
    EXPECT_EQ(EventStateResetModeOf(3), kResetCarryOver);
}

TEST_F(EventViewStateTest, TheCameraStateOfAMapSave) {
    EXPECT_EQ(GetMapCameraState().zoom, kEventViewZoom);  // no camera
    EXPECT_EQ(GetMapCameraState().facing, 0);
    MapCameraCtrl& camera = ShowView(0, 40000);
    // A facing read from a save as -1 is facing 3.
    SetMapCameraState(MapCameraState{5, 7, 400.0f, 300.0f, 50000, -1});
    Settle(camera);
    const MapCameraState state = GetMapCameraState();
    EXPECT_EQ(state.cursorX, 5);
    EXPECT_EQ(state.cursorY, 7);
    EXPECT_EQ(state.zoom, 50000);
    EXPECT_EQ(state.facing, 3);

    EventViewRecord& record = GetEventViewRecord();
    SnapshotEventViewForSave(record);
    EXPECT_EQ(record.camera.cursorX, 5);
    EXPECT_EQ(record.camera.zoom, 50000);
    EXPECT_EQ(record.camera.facing, 3);
    EXPECT_EQ(record.camera.focusX, state.focusX);
}

}  // namespace
