// The restore after a map save, over hand-made snapshots: the continue-to state that cannot be carried over, the
// interrupted check armed again (and nothing for kind 0 or a kind that names no check), the map view left hidden
// when the saved flags say so, and the DN point query.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "contentkit/demo_master_data.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "draw2d/providers/map_loop.h"
#include "map/sequence/map_sequence.h"
#include "map/view/map_view.h"
#include "map/providers/enemy_pieces.h"
#include "data/event_manager.h"
#include "map/providers/event_stage_record.h"
#include "script/event_view.h"
#include "script/event_view_record.h"
#include "support/map_display_options.h"
#include "script/script_map_view.h"
#include "script/view/event_view_state.h"
#include "ui/providers/view_restore.h"
#include "support/running_event.h"

namespace {

class ViewRestoreTest : public testing::Test {
protected:
    void SetUp() override {
        testsupport::ClearMapDisplayOptions();
        ResetEventState(0);
        record_ = std::make_unique<EventViewRecord>();
        record_->camera.zoom = kEventViewZoom;
        ClearEnemyPieceSaves(record_->savedPieces);
    }
    void TearDown() override {
        checks_.reset();
        DestroyEventManager();
        FreeEnemyPieces();
        mapview::ReleaseMapView();
        mapview::GetMapViewObjects().hidden = true;
        ResetScriptMapViewState();
        ResetEventState(0);
        testsupport::ClearMapDisplayOptions();
    }
    // The checks that run on the frame after the restore.
    std::vector<int32_t> ChecksRunAfterRestore() {
        checks_->Clear();
        RestoreEventViewFromSnapshot(*record_);
        IsEventLayerBusy();
        return checks_->Checks();
    }

    std::unique_ptr<EventViewRecord> record_;
    std::unique_ptr<testsupport::RecordingEventChecks> checks_ = std::make_unique<testsupport::RecordingEventChecks>();
};

TEST_F(ViewRestoreTest, AContinueToStateThatKeepsTheLiveOneBecomesTwoInTheMapAndTheRecord) {
    struct Case {
        int32_t saved;
        int32_t restored;
    };
    // 90 is past the last state; 5 is a state with no name (it does nothing).
    for (const Case c : {Case{kMapSeqKeepContinue, kMapSeqCentreOnPlayer}, Case{90, kMapSeqCentreOnPlayer},
                         Case{kMapSeqComputerAwaitMotions, kMapSeqComputerAwaitMotions}, Case{5, 5}}) {
        GetMapSequenceContext().continueTo = kMapSeqLineStart;
        record_->mapSequence = kMapSeqBattleHandOver;
        record_->continueTo = c.saved;
        RestoreEventViewFromSnapshot(*record_);
        EXPECT_EQ(GetMapSequenceContext().state, kMapSeqBattleHandOver) << c.saved;
        EXPECT_EQ(GetMapSequenceContext().continueTo, c.restored) << c.saved;
        EXPECT_EQ(record_->continueTo, c.restored) << c.saved;
    }
}

// The load's soft reset closed every map window: a map saved under the player's control goes on from the entry into
// it, which opens the free cursor again; any other state goes on as saved.
TEST_F(ViewRestoreTest, AMapSavedUnderThePlayersControlGoesOnFromTheEntryIntoIt) {
    for (const auto& [saved, restored] :
         {std::pair{kMapSeqPlayerControl, kMapSeqPlayerControlEntry},
          std::pair{kMapSeqPlayerControlEntry, kMapSeqPlayerControlEntry},
          std::pair{kMapSeqPlayerPhaseStart, kMapSeqPlayerPhaseStart}, std::pair{kMapSeqAfterCommand, kMapSeqAfterCommand}}) {
        record_->mapSequence = saved;
        record_->continueTo = kMapSeqStageStart;
        RestoreEventViewFromSnapshot(*record_);
        EXPECT_EQ(GetMapSequenceContext().state, restored) << saved;
        EXPECT_EQ(record_->mapSequence, saved) << "the record keeps what was saved";
    }
}

TEST_F(ViewRestoreTest, TheInterruptedCheckIsArmedWithForceAndOnlyWhenItNamesACheck) {
    struct Case {
        int32_t kind;
        std::vector<int32_t> run;
    };
    for (const Case& c : {Case{0, {kEventCheckCommandAfter}}, Case{3, {3}}, Case{10, {10}}, Case{11, {5}},
                          Case{-1, {5}}}) {
        // A check armed before the restore: only a forced arm replaces it.
        ArmEventCheck(kEventCheckCommandAfter, false);
        record_->checkKind = c.kind;
        EXPECT_EQ(ChecksRunAfterRestore(), c.run) << c.kind;
    }
}

TEST_F(ViewRestoreTest, TheMapViewFollowsTheSavedDisplayFlag) {
    CreateMapProjection(1);
    CreateMapCamera(CreateMapViewState());
    mapview::GetMapViewObjects().exists = true;
    ShowMapView();
    GetScriptMapViewState().flags = 0xFFFFFFFFu & ~kEventViewMapShown;
    RestoreEventViewFromSnapshot(*record_);
    EXPECT_TRUE(mapview::IsMapViewHidden());
    GetScriptMapViewState().flags = kEventViewMapShown;
    RestoreEventViewFromSnapshot(*record_);
    EXPECT_FALSE(mapview::IsMapViewHidden());
}

TEST_F(ViewRestoreTest, TheSavedEnemyPiecesReplaceTheLiveOnes) {
    EnemyPieceSave saved{};
    ClearEnemyPieceSaves(std::span<EnemyPieceSave>(&saved, 1));
    saved.robotId = contentkit::kDemoFixedRobotId;
    LoadEnemyPieces(std::span<const EnemyPieceSave>(&saved, 1));
    record_->savedPieces[0] = saved;
    record_->savedPieces[1] = saved;
    RestoreEventViewFromSnapshot(*record_);
    std::array<EnemyPieceSave, kSavedEnemyPieceCount> after{};
    SaveEnemyPieces(after);
    EXPECT_EQ(after[0].robotId, contentkit::kDemoFixedRobotId);
    EXPECT_EQ(after[1].robotId, contentkit::kDemoFixedRobotId);
    EXPECT_EQ(after[2].robotId, -1) << "the piece of before the load is gone";
}

TEST_F(ViewRestoreTest, TheDnPointIsObtainedByBitOneAlone) {
    struct Case {
        int32_t word;
        bool obtained;
    };
    for (const Case c : {Case{0, false}, Case{2, true}, Case{1, false}, Case{-3, false}, Case{0x7FFFFFFD, false},
                         Case{-1, true}}) {
        GetEventStageRecord().dnPointState = c.word;
        EXPECT_EQ(IsStageDnPointObtained(), c.obtained) << c.word;
    }
}

}  // namespace
