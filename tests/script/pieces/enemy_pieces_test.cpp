// The enemy piece commands run as an event's script, frame by frame: after each poll the event layer's frame drawing
// updates the pieces, then a recording effect layer plays the pieces' effects (each a fixed number of frames).
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/memory.h"
#include "contentkit/demo_master_data.h"
#include "data/records/data_model_state.h"
#include "map/camera/map_camera_matrices.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_phase_context.h"
#include "map/sequence/map_effect_layer.h"
#include "map/view/map_view.h"
#include "map/providers/enemy_pieces.h"
#include "script/enemy_placement.h"
#include "script/event_view.h"
#include "script/event_view_record.h"
#include "data/lua/event_skip.h"
#include "script/mapview/script_runner.h"
#include "support/master_data_fixture.h"
#include "support/running_event.h"
#include "support/kept_input.h"

namespace {

constexpr int32_t kCarrier = contentkit::kDemoCarrierRobotId;
constexpr int32_t kFixed = contentkit::kDemoFixedRobotId;

// x * 65536 + y as a script writes it.
std::string Pos(int x, int y) { return std::to_string(x * 65536 + y); }

// One record of an enemy placement table in its Lua layout (the unit's other values left plain).
std::string Record(const char* robot, int side, int x, int y, int layerMode, int mapMode) {
    return "1, " + std::to_string(side) + ", 0, " + std::to_string(x) + ", " + std::to_string(y) + ", " +
           std::to_string(layerMode) + ", " + std::to_string(mapMode) + ", 0, '" + robot +
           "', '', 1, 1, '', 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0";
}

std::string Table(int header, const std::vector<std::string>& records) {
    std::string text = "{'100', " + std::to_string(records.size()) + ", " + std::to_string(header);
    for (const std::string& record : records) text += ", " + record;
    return text + "}";
}

std::vector<EnemyPiece*> ListedPieces() {
    std::vector<EnemyPiece*> pieces;
    for (EnemyPiece* piece = GetMapEffectObjectList(); piece != nullptr; piece = piece->next) pieces.push_back(piece);
    return pieces;
}

// The recording effect layer: a start takes the lowest free of eight slots, which plays for `length` frames,
// advancing by its frame step at each frame's end. Each start notes the pieces' shown flags at that moment.
struct FakeEffects {
    struct Start {
        int id;
        float x, y, z;
        std::vector<int32_t> shownAtStart;
    };
    std::vector<Start> starts;
    std::array<int, 8> frame{};
    std::array<int, 8> step{};
    std::array<bool, 8> playing{};
    int length = 20;
    bool refuse = false;
};

FakeEffects& Effects() {
    static FakeEffects effects;
    return effects;
}

int FakeStart(int id, float x, float y, float z, bool) {
    FakeEffects& e = Effects();
    if (e.refuse) return -1;
    std::vector<int32_t> shown;
    for (const EnemyPiece* piece : ListedPieces()) shown.push_back(piece->shown);
    e.starts.push_back({id, x, y, z, shown});
    for (int slot = 0; slot < 8; ++slot) {
        if (e.playing[slot]) continue;
        e.playing[slot] = true;
        e.frame[slot] = 0;
        e.step[slot] = 1;
        return slot;
    }
    return -1;
}

const MapEffectLayer kFakeEffectLayer = {
    FakeStart,
    [](int slot) { return Effects().playing[slot] ? 1 : 0; },
    [](int slot, int step) { Effects().step[slot] = step; },
    [](int) { return 1; },
    [](int) { return 0; },
    [](int) {},
    [](int slot) { return Effects().playing[slot] ? Effects().frame[slot] : -1; },
};

void AdvanceEffects() {
    FakeEffects& e = Effects();
    for (int slot = 0; slot < 8; ++slot) {
        if (!e.playing[slot]) continue;
        e.frame[slot] += e.step[slot];
        if (e.frame[slot] >= e.length) e.playing[slot] = false;
    }
}

// The event layer's frame drawing (which updates the pieces), the effects' frame and the camera's.
void EndFrame() {
    DrawEventOverlays();
    AdvanceEffects();
    UpdateMapCamera();
}

EnemyPiece* Piece(int32_t robot, int32_t number, int32_t x, int32_t y, int32_t side = 4, int32_t layer = 1) {
    EnemyPiece* piece = CreateEnemyPiece({robot, x, y, side, layer, 1, static_cast<int16_t>(number), 0, 0});
    UpdateEnemyPiece(*piece);
    return piece;
}

class EnemyPiecesTest : public testing::Test {
protected:
    testsupport::KeptInput input_;
    static void SetUpTestSuite() { testsupport::LoadMasterDataInMemory(contentkit::BuildDemoMasterData("EN")); }
    static void TearDownTestSuite() { testsupport::ResetMasterData(); }

    void SetUp() override {
        ResetMapPhaseContext();
        ResetMapCellGrid(24, 16);
        ResetEventSkipState();
        FreeEnemyPieces();
        Effects() = FakeEffects{};
        SetMapEffectLayer(&kFakeEffectLayer);
        GetDataModelState().unitListRefresh = 0;
        ASSERT_TRUE(script_.Open());
    }
    void TearDown() override {
        FreeEnemyPieces();
        SetMapEffectLayer(nullptr);
        mapview::ReleaseMapView();
        mapview::GetMapViewObjects().hidden = true;
        ClearEventSkip();
        ResetEventSkipState();
        ResetMapPhaseContext();
    }

    // A shown map view's camera, without models.
    static MapCameraCtrl& ShowCamera() {
        CreateMapProjection(1);
        MapCameraCtrl& camera = CreateMapCamera(CreateMapViewState());
        mapview::GetMapViewObjects().exists = true;
        ShowMapView();
        return camera;
    }

    int Run(const std::string& body) { return script_.Run(body); }

    mapviewtest::ScriptRunner script_{EndFrame};
};

TEST_F(EnemyPiecesTest, PlacingAtOnceTakesFreeCellsLayersAndMapModesFromTheTable) {
    GetMapGrid().At(6, 2)->terrainType = 12;  // space: terrain value 2
    // Offset (1, 2): the first two records both ask for (4, 6); the third names no robot; the fourth stands on
    // space, which gives layer 1 whatever the layer mode.
    const std::string table = Table(40, {Record("RB_CARRIER", 9, 3, 4, 3, 2), Record("RB_CARRIER", 2, 3, 4, 4, 7),
                                         Record("RB_NOSUCH", 1, 8, 8, 0, 0), Record("RB_CARRIER", 5, 5, 0, 3, 1)});
    EXPECT_EQ(Run("SC_EPIECE_SCRAMBLE(" + table + ", 0, " + Pos(1, 2) + ")"), 0);

    const std::vector<EnemyPiece*> pieces = ListedPieces();
    ASSERT_EQ(pieces.size(), 3u);
    struct Expected {
        int32_t side, layer;
        uint8_t mapMode;
    };
    const Expected expected[] = {{9, 2, 2}, {2, 3, 0}, {5, 1, 1}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        const EnemyPiece& piece = *pieces[i];
        EXPECT_EQ(piece.robotId, kCarrier) << i;
        EXPECT_EQ(piece.side, expected[i].side) << i;
        EXPECT_EQ(piece.layer, expected[i].layer) << i;
        EXPECT_EQ(piece.mapMode, expected[i].mapMode) << i;
        EXPECT_EQ(piece.placementValue, 40) << i;
        EXPECT_EQ(piece.shown, 1) << i;
        EXPECT_EQ(piece.colourFlag, 0) << i;
        EXPECT_EQ(piece.state, kPieceIdle) << i;
    }
    EXPECT_EQ(pieces[0]->x, 4);
    EXPECT_EQ(pieces[0]->y, 6);
    // The second record's cell was taken: it goes to a neighbouring free cell.
    EXPECT_EQ(std::abs(pieces[1]->x - 4) + std::abs(pieces[1]->y - 6), 1);
    EXPECT_EQ(pieces[2]->x, 6);
    EXPECT_EQ(pieces[2]->y, 2);
    // Updated once: drawn on the cell (x and z half a unit a cell).
    EXPECT_FLOAT_EQ(pieces[0]->worldX, 2.0f);
    EXPECT_FLOAT_EQ(pieces[0]->worldZ, 3.0f);
    EXPECT_TRUE(Effects().starts.empty());
    EXPECT_NE(GetDeploymentBits() & kDeployedEnemies, 0);

    // A table below version 100, or no table, places nothing.
    FreeEnemyPieces();
    Run("SC_EPIECE_SCRAMBLE({'99', 1, 40, " + Record("RB_CARRIER", 9, 3, 4, 3, 2) + "}, 0)");
    Run("SC_EPIECE_SCRAMBLE(5, 0)");
    EXPECT_EQ(GetMapEffectObjectList(), nullptr);
}

TEST_F(EnemyPiecesTest, PlacingWithAppearShowsThePiecesOneAfterAnother) {
    const std::string table = Table(7, {Record("RB_CARRIER", 9, 3, 4, 0, 0), Record("RB_CARRIER", 2, 10, 4, 0, 0)});
    const int frames = Run("SC_EPIECE_SCRAMBLE(" + table + ")");
    EXPECT_GT(frames, 20);  // the command waited for both appear effects

    const std::vector<EnemyPiece*> pieces = ListedPieces();
    ASSERT_EQ(pieces.size(), 2u);
    ASSERT_EQ(Effects().starts.size(), 2u);
    // Side 9 comes in with effect 7, side 2 with effect 4, at the cell raised by layer 0's height (-8 x -0.01).
    EXPECT_EQ(Effects().starts[0].id, 7);
    EXPECT_FLOAT_EQ(Effects().starts[0].x, 1.5f);
    EXPECT_FLOAT_EQ(Effects().starts[0].y, 0.08f);
    EXPECT_FLOAT_EQ(Effects().starts[0].z, 2.0f);
    EXPECT_EQ(Effects().starts[1].id, 4);
    // Both start hidden; the second appears only once the first is shown.
    EXPECT_EQ(Effects().starts[0].shownAtStart, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(Effects().starts[1].shownAtStart, (std::vector<int32_t>{1, 0}));
    for (const EnemyPiece* piece : pieces) {
        EXPECT_EQ(piece->shown, 1);
        EXPECT_EQ(piece->state, kPieceIdle);
    }

    // The sequence holds sixteen pieces: a seventeenth is shown at once instead of never.
    FreeEnemyPieces();
    Effects().starts.clear();
    std::vector<std::string> seventeen;
    for (int i = 0; i < 17; ++i) seventeen.push_back(Record("RB_CARRIER", 0, i, 8, 0, 0));
    Run("SC_EPIECE_SCRAMBLE(" + Table(7, seventeen) + ")");
    ASSERT_EQ(Effects().starts.size(), 16u);
    ASSERT_EQ(Effects().starts[0].shownAtStart.size(), 17u);
    EXPECT_EQ(Effects().starts[0].shownAtStart[15], 0);
    EXPECT_EQ(Effects().starts[0].shownAtStart[16], 1);
    for (const EnemyPiece* piece : ListedPieces()) EXPECT_EQ(piece->shown, 1);

    // Under the skip flag the pieces are placed shown, without effects or waiting.
    FreeEnemyPieces();
    Effects().starts.clear();
    StartEventSkip();
    EXPECT_EQ(Run("SC_EPIECE_SCRAMBLE(" + table + ", 1)"), 0);
    EXPECT_EQ(ListedPieces().size(), 2u);
    EXPECT_EQ(ListedPieces()[1]->shown, 1);
    EXPECT_TRUE(Effects().starts.empty());
}

TEST_F(EnemyPiecesTest, TheAppearEffectFollowsTheSideAndTheShownFlagFollowsTheEffectFrames) {
    const std::pair<int32_t, int> sides[] = {{0, 4}, {3, 4}, {4, 6}, {7, 6}, {8, 7}, {9, 7}, {11, 7}, {12, 5}, {15, 5}};
    for (const auto& [side, effect] : sides) {
        Effects() = FakeEffects{};
        EnemyPiece* piece = Piece(kCarrier, 1, 2, 2, side);
        piece->state = kPieceAppearStart;
        UpdateEnemyPiece(*piece);
        ASSERT_EQ(Effects().starts.size(), 1u) << side;
        EXPECT_EQ(Effects().starts[0].id, effect) << side;
        EXPECT_EQ(piece->shown, 0) << side;
        EXPECT_EQ(piece->state, kPieceAppearing) << side;
        RemoveEnemyPiece(piece);
    }

    // Appearing: shown from the effect's frame 10; withdrawing: hidden from frame 15; idle when the effect ends.
    struct Case {
        EnemyPieceState start;
        int effect;
        int switchFrame;
        int32_t before, after;
    };
    const Case cases[] = {{kPieceAppearStart, 6, 10, 0, 1},
                          {kPieceWithdrawStart, 8, 15, 1, 0},
                          {kPieceVanishStart, 1, 15, 1, 0}};
    for (const Case& c : cases) {
        Effects() = FakeEffects{};
        EnemyPiece* piece = Piece(kCarrier, 1, 2, 2, 5);
        piece->state = c.start;
        UpdateEnemyPiece(*piece);
        EXPECT_EQ(Effects().starts.at(0).id, c.effect);
        int frame = 0;
        while (piece->state != kPieceIdle && frame < 100) {
            AdvanceEffects();
            ++frame;
            UpdateEnemyPiece(*piece);
            if (frame < 20) {
                EXPECT_EQ(piece->shown, frame < c.switchFrame ? c.before : c.after) << c.effect << " frame " << frame;
            }
        }
        EXPECT_EQ(frame, 20) << c.effect;
        EXPECT_EQ(piece->shown, c.after);
        RemoveEnemyPiece(piece);
    }

    // An effect that cannot be had ends the step at once.
    Effects() = FakeEffects{};
    Effects().refuse = true;
    EnemyPiece* piece = Piece(kCarrier, 1, 2, 2, 9);
    piece->state = kPieceAppearStart;
    UpdateEnemyPiece(*piece);
    EXPECT_EQ(piece->state, kPieceIdle);
    EXPECT_EQ(piece->shown, 1);
}

TEST_F(EnemyPiecesTest, AMoveTakesTheDistanceOverTheSpeedInFramesAndTheWaitHoldsUntilItEnds) {
    EnemyPiece* piece = Piece(kCarrier, 7, 2, 2, 4, 3);
    // (2, 2) to (2, 12): 5 world units at speed 1 are 5 frames; layer 3 becomes layer 1.
    EXPECT_EQ(Run("SC_EPIECE_MOVE_N(1, 7, " + Pos(2, 12) + ", 0, 1)"), 0);
    EXPECT_EQ(piece->layer, 1);
    EXPECT_EQ(piece->state, kPieceMoving);
    EXPECT_EQ(piece->frames, 5);
    UpdateEnemyPiece(*piece);
    EXPECT_FLOAT_EQ(piece->worldX, 1.0f);
    EXPECT_FLOAT_EQ(piece->worldZ, 2.0f);  // a fifth of the way from 1.0 to 6.0
    for (int i = 0; i < 4; ++i) UpdateEnemyPiece(*piece);
    EXPECT_FLOAT_EQ(piece->worldZ, 6.0f);
    EXPECT_EQ(piece->y, 2);
    UpdateEnemyPiece(*piece);
    EXPECT_EQ(piece->y, 12);
    EXPECT_EQ(piece->state, kPieceIdle);
    EXPECT_NE(GetDataModelState().unitListRefresh & 0x04, 0);  // the unit grid is out of date

    struct Case {
        std::string body;
        int frames;
    };
    EnemyPiece* other = Piece(kFixed, 8, 20, 2);
    const Case cases[] = {
        // Five frames of the move, then the frame it arrives.
        {"SC_EPIECE_MOVE_N(1, 7, " + Pos(2, 2) + ", 0, 1) SC_EPIECE_WAIT_B(1, 7)", 6},
        // Shorter than the speed (16 by default): it arrives on the next frame.
        {"SC_EPIECE_MOVE_N(1, 7, " + Pos(2, 4) + ", 0) SC_EPIECE_WAIT_B(1, 7)", 1},
        // Without arguments, and with key kind 2, the wait is for every piece: the longer move.
        {"SC_EPIECE_MOVE_N(1, 7, " + Pos(2, 14) + ", 0, 1) SC_EPIECE_MOVE_N(1, 8, " + Pos(20, 4) +
             ", 0, 1) SC_EPIECE_WAIT_B()",
         6},
        {"SC_EPIECE_MOVE_N(1, 7, " + Pos(2, 4) + ", 0, 1) SC_EPIECE_MOVE_N(1, 8, " + Pos(20, 2) +
             ", 0, 1) SC_EPIECE_WAIT_B(2, 0)",
         6},
        {"SC_EPIECE_MOVE_N(1, 7, " + Pos(2, 14) + ", 0, 1) SC_EPIECE_MOVE_N(1, 8, " + Pos(20, 4) +
             ", 0, 1) SC_EPIECE_WAIT_B(1, 8)",
         2},
        // A key that finds nothing neither moves nor blocks.
        {"SC_EPIECE_MOVE_N(1, 99, " + Pos(2, 14) + ", 0, 1) SC_EPIECE_WAIT_B(1, 99)", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Run(c.body), c.frames) << c.body;
    EXPECT_EQ(other->state, kPieceIdle);
}

TEST_F(EnemyPiecesTest, FastForwardShortensAMoveAndRunsEffectsTenFramesAFrameAndSkipEndsTheMove) {
    testsupport::RunningEvent event;  // the skip modes count only while an event runs
    InputManager& input = GetInputManager();
    input.enabled = 1;
    // A 5-frame move: normally 5 steps and the arrival; fast-forward gains 2 and drops 2 from the count, then steps
    // (2 of 3, then 3, then 5 of 1: it arrives on the second update); skip arrives on the first.
    struct Case {
        uint64_t held;
        int skipHolds;
        int updates;
        int effectStep;
    };
    // Fast-forward while "Skip" is held; skip once "Cancel" has been held past the hold frames (it latches after).
    const Case cases[] = {{0, 0, 6, 1},
                          {uint64_t{1} << kActionSkip, 0, 2, 10},
                          {uint64_t{1} << kActionCancel, kSkipHoldFrames + 2, 1, 10}};
    for (const Case& c : cases) {
        input.held = c.held;
        for (int i = 0; i < std::max(c.skipHolds, 1); ++i) PollSkipInput();
        EnemyPiece* piece = Piece(kCarrier, 7, 2, 2);
        StartPieceMove(*piece, 2, 12, 1, 0);
        int updates = 0;
        while (piece->state != kPieceIdle && updates < 100) {
            UpdateEnemyPiece(*piece);
            ++updates;
        }
        EXPECT_EQ(updates, c.updates) << c.held;
        EXPECT_EQ(piece->y, 12);
        piece->state = kPieceWithdrawStart;
        UpdateEnemyPiece(*piece);
        UpdateEnemyPiece(*piece);
        EXPECT_EQ(Effects().step[static_cast<size_t>(piece->effectSlot)], c.effectStep) << c.held;
        RemoveEnemyPiece(piece);
        Effects() = FakeEffects{};
        input.held = 0;
        ResetSkipState();
    }
}

TEST_F(EnemyPiecesTest, AMoveTargetsAFreeCellUnlessToldToGoExactly) {
    Piece(kFixed, 8, 6, 12);  // shown: its cell is blocked for the search
    struct Case {
        int flags;
        int32_t distanceFromTarget;
    };
    const Case cases[] = {{0, 1}, {1, 0}, {8, 0}};
    for (const Case& c : cases) {
        EnemyPiece* piece = Piece(kCarrier, 7, 6, 2);
        Run("SC_EPIECE_MOVE_N(1, 7, " + Pos(6, 12) + ", 0, 0, " + std::to_string(c.flags) + ")");
        EXPECT_EQ(std::abs(piece->x - 6) + std::abs(piece->y - 12), c.distanceFromTarget) << c.flags;
        RemoveEnemyPiece(piece);
    }
    // A target off the map is clamped to it.
    EnemyPiece* piece = Piece(kCarrier, 7, 6, 2);
    Run("SC_EPIECE_MOVE_N(1, 7, " + Pos(-3, 5) + ", 0, 0, 1)");
    EXPECT_EQ(piece->x, 0);
    EXPECT_EQ(piece->y, 5);
}

TEST_F(EnemyPiecesTest, SpeedZeroAndTheSkipFlagPutThePieceThereAtOnce) {
    EnemyPiece* piece = Piece(kCarrier, 7, 2, 2);
    EXPECT_EQ(Run("SC_EPIECE_MOVE_N(1, 7, " + Pos(9, 9) + ", 0, 0, 1)"), 0);
    EXPECT_EQ(piece->x, 9);
    EXPECT_EQ(piece->y, 9);
    EXPECT_EQ(piece->state, kPieceIdle);
    EXPECT_EQ(GetDataModelState().unitListRefresh, 0x0D);

    StartEventSkip();
    EXPECT_EQ(Run("SC_EPIECE_MOVE_N(1, 7, " + Pos(3, 3) + ", 3, 1, 1) SC_EPIECE_WAIT_B()"), 1);
    EXPECT_EQ(piece->x, 3);
    EXPECT_EQ(piece->y, 3);
}

TEST_F(EnemyPiecesTest, TheCameraFollowsAMoveOnlyWithASpeedIndex) {
    MapCameraCtrl& camera = ShowCamera();
    EnemyPiece* piece = Piece(kCarrier, 7, 2, 2);
    const int32_t preset = camera.framePreset;
    Run("SC_EPIECE_MOVE_N(1, 7, " + Pos(2, 12) + ", 0, 1) SC_EPIECE_WAIT_B()");
    EXPECT_EQ(piece->y, 12);
    EXPECT_EQ(camera.followMode, kFollowCursor);
    EXPECT_EQ(camera.framePreset, preset);
    EXPECT_EQ(camera.QueuedCount(), 0);

    // Index 4 is speed preset 1; the camera follows the point that glides with the piece and ends on its cell.
    Run("SC_EPIECE_MOVE_N(1, 7, " + Pos(8, 12) + ", 4, 1) SC_EPIECE_WAIT_B()");
    for (int i = 0; i < 10; ++i) UpdateMapCamera();
    EXPECT_EQ(piece->x, 8);
    EXPECT_EQ(camera.framePreset, 1);
    EXPECT_EQ(camera.followMode, kFollowMark);
    EXPECT_EQ(camera.markCellX, 8);
    EXPECT_EQ(camera.markCellY, 12);
}

TEST_F(EnemyPiecesTest, WithdrawingPlaysItsEffectThenRemovesThePiece) {
    struct Case {
        std::string mode;
        int effect;  // -1: none
        bool waits;
    };
    const Case cases[] = {{"", 8, true}, {"0", 8, true}, {"1", 1, true}, {"2", -1, false}, {"5", -1, false}};
    for (const Case& c : cases) {
        Effects() = FakeEffects{};
        Piece(kCarrier, 3, 4, 4);
        Piece(kFixed, 7, 5, 5);
        const int frames = Run("SC_EPIECE_ESCAPE_B(1, 7" + (c.mode.empty() ? "" : ", " + c.mode) + ")");
        EXPECT_EQ(frames > 1, c.waits) << c.mode;
        ASSERT_EQ(ListedPieces().size(), 1u) << c.mode;
        EXPECT_EQ(ListedPieces()[0]->placementValue, 3);
        if (c.effect >= 0) {
            ASSERT_EQ(Effects().starts.size(), 1u) << c.mode;
            EXPECT_EQ(Effects().starts[0].id, c.effect) << c.mode;
        } else {
            EXPECT_TRUE(Effects().starts.empty()) << c.mode;
        }
        FreeEnemyPieces();
    }

    // Under the skip flag the piece vanishes at once, whatever the mode; an unknown key does nothing.
    Piece(kCarrier, 7, 4, 4);
    StartEventSkip();
    EXPECT_EQ(Run("SC_EPIECE_ESCAPE_B(1, 99, 1) SC_EPIECE_ESCAPE_B(1, 7, 1)"), 0);
    EXPECT_EQ(GetMapEffectObjectList(), nullptr);
}

TEST_F(EnemyPiecesTest, KeysFindTheFirstPieceByRobotOrNumberAndTheColourFollowsTheArgument) {
    EnemyPiece* first = Piece(kCarrier, 3, 1, 1);
    EnemyPiece* second = Piece(kCarrier, 4, 2, 1);
    EnemyPiece* third = Piece(kFixed, 5, 3, 1);
    struct Case {
        const char* call;
        uint8_t colours[3];
    };
    const Case cases[] = {
        {"SC_EPIECE_PIECE_COL_SET(0, 'RB_CARRIER', 2)", {1, 0, 0}},
        {"SC_EPIECE_PIECE_COL_SET(1, 5, 0)", {1, 0, 1}},
        {"SC_EPIECE_PIECE_COL_SET(1, 3, 1)", {0, 0, 1}},
        {"SC_EPIECE_PIECE_COL_SET(0, 'RB_NOSUCH', 2)", {0, 0, 1}},
        {"SC_EPIECE_PIECE_COL_SET(2, 4, 2)", {0, 0, 1}},
        {"SC_EPIECE_PIECE_COL_SET(7, 4, 2)", {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Run(c.call);
        EXPECT_EQ(first->colourFlag, c.colours[0]) << c.call;
        EXPECT_EQ(second->colourFlag, c.colours[1]) << c.call;
        EXPECT_EQ(third->colourFlag, c.colours[2]) << c.call;
    }
    int32_t x = 0;
    int32_t y = 0;
    GetEnemyPiecePosition(*FindEnemyPiece({kPieceKeyByRobot, 0, kFixed}), x, y);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 1);
    EXPECT_TRUE(IsEnemyPieceAt(2, 1));
    EXPECT_FALSE(IsEnemyPieceAt(4, 1));
}

TEST_F(EnemyPiecesTest, TheFirstEightPiecesSurviveASaveAndLoadWithCellColourAndVisibility) {
    for (int i = 0; i < 9; ++i) {
        EnemyPiece* piece = CreateEnemyPiece({i < 5 ? kCarrier : kFixed, i, 10 - i, i % 4, i % 3, i % 2,
                                              static_cast<int16_t>(100 + i), static_cast<uint8_t>(i % 2), 2});
        piece->state = kPieceMoving;  // a running move is not kept
    }
    std::array<EnemyPieceSave, kSavedEnemyPieceCount> saved{};
    SaveEnemyPieces(saved);
    FreeEnemyPieces();
    LoadEnemyPieces(saved);

    const std::vector<EnemyPiece*> pieces = ListedPieces();
    ASSERT_EQ(pieces.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        const EnemyPiece& piece = *pieces[static_cast<size_t>(i)];
        EXPECT_EQ(piece.robotId, i < 5 ? kCarrier : kFixed) << i;
        EXPECT_EQ(piece.x, i) << i;
        EXPECT_EQ(piece.y, 10 - i) << i;
        EXPECT_EQ(piece.side, i % 4) << i;
        EXPECT_EQ(piece.layer, i % 3) << i;
        EXPECT_EQ(piece.shown, i % 2) << i;
        EXPECT_EQ(piece.placementValue, 100 + i) << i;
        EXPECT_EQ(piece.colourFlag, i % 2) << i;
        EXPECT_EQ(piece.mapMode, 2) << i;
        EXPECT_EQ(piece.state, kPieceIdle) << i;
        EXPECT_FLOAT_EQ(piece.worldX, static_cast<float>(i) * 0.5f) << i;  // updated once at the load
    }

    // Fewer pieces than records: the rest of the records are empty and load nothing.
    FreeEnemyPieces();
    Piece(kCarrier, 1, 3, 3);
    SaveEnemyPieces(saved);
    EXPECT_EQ(saved[1].robotId, -1);
    FreeEnemyPieces();
    LoadEnemyPieces(saved);
    EXPECT_EQ(ListedPieces().size(), 1u);

    // The stage reset forgets the pieces and empties the record's saved pieces.
    GetEventViewRecord().savedPieces[0] = saved[0];
    FreeEnemyPieces();
    Piece(kCarrier, 1, 3, 3);
    EnemyPiece* kept = GetMapEffectObjectList();
    ResetEventState(1);
    EXPECT_EQ(GetMapEffectObjectList(), nullptr);
    EXPECT_EQ(GetEventViewRecord().savedPieces[0].robotId, -1);
    // The node is left to the allocation registry; the test releases it.
    UnregisterAllocation(kept);
    AlignedFree(kept);
}

}  // namespace
