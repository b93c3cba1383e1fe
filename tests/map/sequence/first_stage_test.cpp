// New game from the title to the first stage, in this process on the demo content set as the build makes it: the
// main sequence steps frame by frame (inside the frame brackets of the 2D layer) through the title, the mode
// selection and the naming into the map loop; the demo stage's events run on the stage's Lua state, its map-start
// event sets the map view up and fades it in; the player phase is ended through the map menu's phase end and its
// confirmation, and the enemy phase runs before the next turn's player phase. The map-start event enters the hero
// and places his squad and one enemy squad; the third player phase's start stages the scene at the gate. The music
// the opening event waits for plays on SDL's dummy audio driver, and the map view draws with the test program's GL
// context into small off-screen targets.
#include "app/flow/main_sequence.h"
#include "app/input/input_manager.h"
#include "base/memory.h"
#include "data/coordinator.h"
#include "data/forms/shape_change.h"
#include "data/game_manager.h"
#include "data/resources/resource_tables.h"
#include "data/scenario/scenario_executor.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_registry.h"
#include "rules/parts/parts_stock.h"
#include "rules/parts/part_use.h"
#include "data/records/robot_data.h"
#include "rules/squads/squad_tension.h"
#include "data/window_queries.h"
#include "rules/script_rules/name_lookups.h"
#include "app/flow/title_screen.h"
#include "app/progress/game_progress.h"
#include "app/settings/display_loaders.h"
#include "app/settings/game_options.h"
#include "app/settings/main_graphics.h"
#include "app/sound/sound_manager.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/frame2d.h"
#include "draw2d/glib.h"
#include "draw2d/screen_fade.h"
#include "draw2d/skin/skin.h"
#include "draw2d/state2d.h"
#include "map/command_targets.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/overlays/colour_cycle.h"
#include "rules/providers/persuasion.h"
#include "map/map_phase_context.h"
#include "map/map_resources.h"
#include "map/geometry/map_geometry.h"
#include "map/camera/map_camera_matrices.h"
#include "map/pieces/map_piece_data.h"
#include "map/pieces/unit_sprites.h"
#include "data/providers/map_effect_state.h"
#include "app/progress/option_settings.h"
#include "app/settings/sortie_markers.h"
#include "map/overlays/status_icon_draw.h"
#include "rules/squads/squad_tension.h"
#include "draw2d/texture_group.h"
#include "map/plates/map_plates.h"
#include "map/sequence/map_sequence.h"
#include "data/providers/unit_map_effects.h"
#include "map/view/map_view.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/map_window_input.h"
#include "ui/providers/unit_move_task.h"
#include "map/windows/transform_window.h"
#include "map/windows/use_parts_window.h"
#include "ui/providers/select_map_target.h"
#include "ui/providers/bgm_requests.h"
#include "data/providers/bgm_table.h"
#include "rules/robots/robot_values.h"
#include "script/effects/script_effects.h"
#include "data/event_manager.h"
#include "script/events/event_mng.h"
#include "script/flow/event_flags.h"
#include "script/flow/local_flags.h"
#include "script/map_position.h"
#include "data/providers/tag_map_ops.h"
#include "data/providers/preloaded_scripts.h"
#include "script/script_map_view.h"
#include "script/script_presentation.h"
#include "app/files/stage_package.h"
#include "support/demo_game_world.h"
#include "support/scripted_services.h"
#include "support/opening_input.h"
#include "support/temp_dir.h"
#include "support/map_language_images.h"
#include "data/providers/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"
#include "ui/dialogs/confirm_dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A limit for a sequence that hangs, not for a slow one. It is a time, not a frame count: frames are not paced
// here, and the opening's music starts on the audio thread in real time, which can take any number of frames on a
// loaded machine.
constexpr std::chrono::seconds kHangLimit{240};
// Small targets: the map is drawn into them every frame.
constexpr int32_t kClientWidth = 160;
constexpr int32_t kClientHeight = 90;
// The Shift's triple in the demo set: its base form and the next one.
constexpr int32_t kShiftA = 0x0820000E;
constexpr int32_t kShiftB = 0x0820010E;

// The windows draw with the demo set's skin, as start-up loads it; it goes again with the test.
struct DemoSkinLoaded {
    DemoSkinLoaded() { LoadSkin(); }
    ~DemoSkinLoaded() {
        InitSkinManager();
        GetSkinManager()->Unload();
    }
    DemoSkinLoaded(const DemoSkinLoaded&) = delete;
    DemoSkinLoaded& operator=(const DemoSkinLoaded&) = delete;
};

class FirstStageTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(world_.Start(DUN_DEMO_DATA_DIR, kClientWidth, kClientHeight, error)) << error;
    }

    // One frame of the main sequence inside the 2D layer's frame brackets, as the game's frame pass runs it.
    static void Frame() { testsupport::DemoGameWorld::Frame(); }

    // One frame; on every fourth "Ok" reads on what waits for the player: a map dialogue, and the enemy's attacks (the
    // defence window (44), the shot-down sequences (16, 53) and the result pages (19, 56)); a prologue is skipped
    // and a sortie preparation passed with every squad launched.
    static void ReadOnFrame(int frame) {
        const int32_t state = GetMapSequenceState();
        const bool waits = state == 16 || state == 19 || state == 44 || state == 53 || state == 56;
        if (frame % 4 == 3 && !testsupport::PressTowardsSortieLaunch() && !testsupport::PressToSkipPrologue() &&
            (waits || rask::mt::ScenarioExecutor::Instance()->GetScriptName() != nullptr)) {
            testsupport::Trigger(kActionBitOk);
        }
        Frame();
    }

    // Frames from the current map-sequence state, recording each new one, until `last` is reached again. While a
    // map dialogue plays or an enemy attack waits, "Ok" is pressed every fourth frame to read it on.
    static std::vector<int32_t> WalkMap(int32_t last) {
        std::vector<int32_t> states{GetMapSequenceState()};
        const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
        for (int frame = 0; (states.size() == 1 || states.back() != last) &&
                            std::chrono::steady_clock::now() < deadline;
             ++frame) {
            ReadOnFrame(frame);
            if (GetMapSequenceState() != states.back()) states.push_back(GetMapSequenceState());
        }
        return states;
    }

    // "Ok" pressed for one frame every few frames (a window ignores input while it opens) until `done`; false
    // after a second.
    template <typename Done>
    static bool PressOkUntil(Done done) {
        for (int frame = 0; frame < 60 && !done(); ++frame) {
            if (frame % 4 == 0) testsupport::Trigger(kActionBitOk);
            Frame();
        }
        return done();
    }

    // A press once the camera has settled, a few frames after the last: a window takes input once it has opened and
    // the camera is still.
    static void Press(int action) {
        for (int frame = 0; frame < 4 || (!IsMapCameraSettled() && frame < 600); ++frame) Frame();
        testsupport::Trigger(action);
        Frame();
    }

    // The phase end from the map's command menu (its first item), confirmed on "yes" (where the cursor starts):
    // the menu and the confirmation close and the enemy phase starts.
    static void EndPlayerPhase() {
        CommandMenuOpenParams menu{kMapMenuRow, nullptr};
        ASSERT_NE(OpenUITask(GetMapTaskMng(), kCommandMenuTask, &menu, nullptr), nullptr);
        EXPECT_TRUE(PressOkUntil([] { return FindMapTaskByKind(kConfirmDialogTask) != nullptr; }))
            << "the phase end asks first";
        EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
        EXPECT_TRUE(PressOkUntil([] { return GetMapSequenceState() != kMapSeqPlayerControl; }));
        EXPECT_EQ(FindMapTaskByKind(kCommandMenuTask), nullptr);
        EXPECT_EQ(FindMapTaskByKind(kConfirmDialogTask), nullptr);
        EXPECT_EQ(GetMapSequenceState(), kMapSeqEnemyPhaseStart);
    }

    // The hero's squad and the raider at the gate, the first squad placed of each side (the stage places more).
    static std::vector<rask::mt::TagDun*> HeroAndGateRaider() {
        rask::mt::TagDun* hero = nullptr;
        rask::mt::TagDun* raider = nullptr;
        for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
            rask::mt::TagDun*& first = tag->State().side == 0 ? hero : raider;
            if (first == nullptr) first = tag;
        }
        if (hero == nullptr || raider == nullptr) return {};
        return {hero, raider};
    }

    // The title's menu with the cursor on new game, then the mode selection's first mode: main states up to the map
    // loop.
    static std::vector<MainSeq> StartNewGame() {
        testsupport::ReachTitleMenu();
        EXPECT_EQ(GetTitleState().item, kTitleNewGame);
        testsupport::Scripted().gameModeAnswer = 0;
        testsupport::Scripted().pumpFileLayer = true;  // the stage package loads through the file layer
        testsupport::Trigger(kActionBitOk);
        std::vector<MainSeq> states{GetMainSequence()};
        const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
        while (states.back() != kSeqMapLoop && std::chrono::steady_clock::now() < deadline) {
            testsupport::TriggerProtagonistEntryStart();
            Frame();
            if (GetMainSequence() != states.back()) states.push_back(GetMainSequence());
        }
        return states;
    }

    testsupport::DemoGameWorld world_;
};

TEST_F(FirstStageTest, NewGameReachesThePlayerPhaseOnTheDemoMapAndAnEnemyPhaseLeadsToTheNextTurn) {
    ASSERT_EQ(GetStatusIconSheet(0)->textures, nullptr) << "the title holds no status-icon sheet";
    EXPECT_EQ(StartNewGame(), (std::vector<MainSeq>{kSeqTitle, kSeqModeSelectionOpen, kSeqModeSelection,
                                                     kSeqProtagonistEntryCreate, kSeqProtagonistEntry,
                                                     kSeqFirstScenarioStart, kSeqFirstScenarioLoad, kSeqEnterGame,
                                                     kSeqMapLoop}));
    ASSERT_EQ(GetMainSequence(), kSeqMapLoop);
    EXPECT_STREQ(GetEventManager()->stageId(), "002a");
    EXPECT_FALSE(HasMapView()) << "the map loop starts without a view: the stage's script sets it up";

    // The stage start's event (the opening's music) holds the sequence in state 0; the map start's event sets the
    // view up while the sequence waits in state 1; then the camera would go to the first player squad, and the
    // player takes control.
    EXPECT_EQ(WalkMap(kMapSeqPlayerControl), (std::vector<int32_t>{0, 1, 24, 2, 6, kMapSeqPlayerControl}));
    ASSERT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
    EXPECT_EQ(GetGameProgress().stageTurn, 0);
    EXPECT_EQ(GetMapSequenceContext().actingSide, kActingPlayer);
    // The stage start's event ran to its end: it started the stage and its map, whose start read the stage's
    // one-entry persuasion table.
    EXPECT_FALSE(IsEventRunning());
    ASSERT_EQ(GetPersuadeEntries().size(), 1u);
    EXPECT_EQ(GetPersuadeEntries()[0].event, 8);

    // The demo map (map 1: 24 x 20 cells, three model instances) is up and shown, faded in, at zoom preset 4, the
    // event's last command done (script area 0 shown).
    ASSERT_TRUE(HasMapView());
    EXPECT_FALSE(mapview::IsMapViewHidden());
    EXPECT_EQ(GetScriptMapViewState().mapNumber, 1);
    EXPECT_NE(GetScriptMapViewState().flags & kEventViewMapShown, 0u);
    EXPECT_EQ(mapview::GetMapViewObjects().models.mapNumber, 1);
    EXPECT_EQ(mapview::GetMapViewObjects().models.instanceCount, 3);
    EXPECT_EQ(GetMapGrid().width, 24);
    EXPECT_EQ(GetMapGrid().height, 20);
    EXPECT_NE(GetStatusIconSheet(0)->textures, nullptr) << "the view loaded the status-icon sheets";
    EXPECT_NE(GetStatusIconSheet(1)->textures, nullptr);
    const MapCameraCtrl* camera = GetMapCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->zoomTarget, 20480 + 3 * 45056 / 11);
    EXPECT_EQ(camera->cursorShown, 1);
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);
    EXPECT_EQ(GetScriptMapViewState().areaMask, 1u);
    // The event entered the hero into squad N_01 and placed it in the player's corner, and placed one enemy raider (side 4).
    std::vector<std::string> placed;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        const TagMapState& state = tag->State();
        placed.push_back(std::to_string(state.kind) + " " + GetPilotText24ById(vela::mt::Coordinator::GetPilotId(tag->Unit())) +
                         " side " + std::to_string(state.side) + " at " + std::to_string(state.x) + "," +
                         std::to_string(state.y) + " shown " + std::to_string(state.onMap));
    }
    EXPECT_EQ(placed, (std::vector<std::string>{
                          "1 PL_HEROINE_0 side 0 at 3,12 shown 1", "1 PL_GUNNER side 0 at 4,10 shown 1",
                          "1 PL_SHIFT side 0 at 2,10 shown 1", "5 PL_RAIDER side 4 at 18,6 shown 1",
                          "5 PL_RAIDER side 4 at 8,12 shown 1", "5 PL_RAIDER side 4 at 9,9 shown 1",
                          "5 PL_RAIDER side 4 at 10,11 shown 1"}));
    // Its gifts were added at once (nothing to show) and it marked local flag 20.
    EXPECT_EQ(GetPartStockCount(20), 1);
    EXPECT_EQ(GameFlagGet(40), 1);
    EXPECT_EQ(GetLocalFlag(20), 1);
    // The frame shows the map: the centre of the composed target is not the cleared black.
    CreateGLibInstance().BeginFrame();
    testsupport::RunFrame();
    const draw2dtest::Pixel centre = draw2dtest::TargetPixel(0, kClientWidth / 2, kClientHeight / 2);
    EndFrame2DScaled();
    EXPECT_GT(centre[0] + centre[1] + centre[2], 0) << int{centre[0]} << " " << int{centre[1]} << " " << int{centre[2]};

    // The phase end from the map's command menu (its first item), confirmed on "yes": no computer-controlled
    // friendly squad, so the enemy phase with its banner; its four raiders think in turn and, on their first turn,
    // wait where they stand (nothing in reach); the turn counter advances and the next player phase starts with its
    // banner.
    EndPlayerPhase();
    EXPECT_EQ(GetMapSequenceContext().actingSide, kActingEnemy);
    std::vector<int32_t> enemyPhase{kMapSeqEnemyPhaseStart, 27, 28, 61, 63, kMapSeqComputerPhaseStart};
    for (int raider = 0; raider < 4; ++raider) {
        enemyPhase.insert(enemyPhase.end(), {kMapSeqNextUnit, 31, 33, kMapSeqComputerActionEnd, 59, 60, 62, 63, 34});
    }
    enemyPhase.insert(enemyPhase.end(), {kMapSeqNextUnit, kMapSeqPlayerPhaseStart, 4, 1, 24, 2, 6,
                                         kMapSeqPlayerControl});
    EXPECT_EQ(WalkMap(kMapSeqPlayerControl), enemyPhase);
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    EXPECT_EQ(GetGameProgress().stageTurn, 1);
    EXPECT_EQ(GetMapSequenceContext().actingSide, kActingPlayer);
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);
    EXPECT_TRUE(HasMapView());
    EXPECT_FALSE(mapview::IsMapViewHidden());
}

// The stage's opening dialogue on the demo skin: while its first line waits for the player, the map talk window's
// art (the skin's "KZFK_SinarioDemo_Txt_MAP": a dark blue panel from (-0.9, 0.45) to (0.9, 0.95)) lies over the
// bottom of the frame and nowhere above it; once the dialogue has been read on, the panel is gone.
TEST_F(FirstStageTest, TheOpeningDialogueDrawsTheMapTalkWindowOfTheDemoSkin) {
    const DemoSkinLoaded skinLoaded;
    ASSERT_EQ(StartNewGame().back(), kSeqMapLoop);
    for (int frame = 0; frame < 2000 && rask::mt::ScenarioExecutor::Instance()->GetScriptName() == nullptr; ++frame) {
        if (frame % 4 == 3) testsupport::PressToSkipPrologue();
        Frame();
    }
    ASSERT_NE(rask::mt::ScenarioExecutor::Instance()->GetScriptName(), nullptr) << "the opening dialogue starts";
    // The window opens and its first line waits: no input.
    for (int frame = 0; frame < 90; ++frame) Frame();
    ASSERT_NE(rask::mt::ScenarioExecutor::Instance()->GetScriptName(), nullptr) << "the line waits for the player";
    // (0.6, 0.88) lies in the panel clear of its name, body and face; (0.6, 0.2) above it.
    constexpr int kInX = (kClientWidth * 8) / 10;
    constexpr int kInY = (kClientHeight * 94) / 100;
    constexpr int kAboveY = (kClientHeight * 6) / 10;
    const auto probe = [](int x, int y) {
        CreateGLibInstance().BeginFrame();
        testsupport::RunFrame();
        const draw2dtest::Pixel pixel = draw2dtest::TargetPixel(0, x, y);
        EndFrame2DScaled();
        return pixel;
    };
    // The panel's fill 101830 at alpha C0 over the black the frame is cleared to: each channel times 192 / 255.
    using Pixel = draw2dtest::Pixel;
    const auto near = [](const Pixel& p, int r, int g, int b) {
        return std::abs(p[0] - r) <= 1 && std::abs(p[1] - g) <= 1 && std::abs(p[2] - b) <= 1;
    };
    const Pixel inWindow = probe(kInX, kInY);
    EXPECT_TRUE(near(inWindow, 12, 18, 36)) << int{inWindow[0]} << " " << int{inWindow[1]} << " " << int{inWindow[2]};
    const Pixel above = probe(kInX, kAboveY);
    EXPECT_TRUE(near(above, 0, 0, 0)) << int{above[0]} << " " << int{above[1]} << " " << int{above[2]};

    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    EXPECT_EQ(rask::mt::ScenarioExecutor::Instance()->GetScriptName(), nullptr);
    const Pixel after = probe(kInX, kInY);
    EXPECT_FALSE(near(after, 12, 18, 36)) << "the window closed with the dialogue";
}

// The third player phase's start stages the scene at the gate (the stage's event 5), which runs to its end before
// the player takes control: its music plays, the map is changed (set up again) and shown with both squads where they
// were, the camera ends over the raider's cell zoomed in to preset 7, the gate's area is revealed beside area 0, the
// earthquake has settled, and the date caption has closed. An off-map pilot's cursor goes beside the hero's squad
// through the stage's cursor table.
TEST_F(FirstStageTest, TheThirdPlayerPhaseStagesTheSceneAtTheGateToItsEnd) {
    ASSERT_EQ(StartNewGame().back(), kSeqMapLoop);
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    EndPlayerPhase();
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    EXPECT_EQ(GetGameProgress().stageTurn, 1);
    EXPECT_FALSE(IsEventStarted(5)) << "the scene waits for the third player phase";
    EXPECT_EQ(GetScriptMapViewState().areaMask, 1u);

    // The scene from its start to its end, frame by frame.
    EndPlayerPhase();
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    for (int frame = 0; !IsEventStarted(5) && std::chrono::steady_clock::now() < deadline; ++frame) ReadOnFrame(frame);
    ASSERT_TRUE(IsEventStarted(5));
    EXPECT_EQ(GetGameProgress().stageTurn, 2);
    while (IsEventRunning() && std::chrono::steady_clock::now() < deadline) Frame();
    ASSERT_FALSE(IsEventRunning());
    EXPECT_EQ(GetMainSequence(), kSeqMapLoop);

    // Music: BGM 2 is cue 2 of the demo's table.
    EXPECT_EQ(GetSoundManager().Bgm().cueId, 2);
    // Map: map 1 set up again and shown, its squads kept in their cells.
    ASSERT_TRUE(HasMapView());
    EXPECT_FALSE(mapview::IsMapViewHidden());
    EXPECT_EQ(GetScriptMapViewState().mapNumber, 1);
    EXPECT_NE(GetScriptMapViewState().flags & kEventViewMapShown, 0u);
    EXPECT_EQ(mapview::GetMapViewObjects().models.mapNumber, 1);
    EXPECT_EQ(GetMapGrid().width, 24);
    std::vector<std::string> placed;
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        placed.push_back(std::to_string(tag->State().x) + "," + std::to_string(tag->State().y));
    }
    // The player's squads where they were; the raiders where the second enemy phase left them, and the
    // reinforcements the scene's end brought in on (11, 8).
    EXPECT_EQ(placed, (std::vector<std::string>{"3,12", "4,10", "2,10", "17,10", "4,12", "6,10", "11,8"}));
    // Camera: the cursor on the gate's cell (18, 6), where the spiral of the gate's area ends, no shake left. The
    // scene zoomed to preset 7 (20480 + 6 x 45056 / 11 = 45056), and the zoom stays there after the reinforcements'
    // appearance that ends the scene.
    const MapCameraCtrl* camera = GetMapCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cursorCellX, 18);
    EXPECT_EQ(camera->cursorCellY, 6);
    EXPECT_EQ(camera->cursorShown, 1);
    EXPECT_EQ(camera->zoomTarget, 45056);
    EXPECT_EQ(GetScriptEffectState().quakeActive, 0);
    EXPECT_EQ(GetMapShakeOffset().x, 0.0f);
    EXPECT_EQ(GetMapShakeOffset().y, 0.0f);
    // Areas 0 and 1 shown; the caption and its fade over.
    EXPECT_EQ(GetScriptMapViewState().areaMask, 3u);
    EXPECT_FALSE(StepDateDisplay()) << "the caption has closed";
    EXPECT_EQ(GetScreenFadeState(), kScreenFadeOff);

    // Then the player takes control, the camera on the first player squad and the zoom kept.
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    EXPECT_EQ(camera->cursorCellX, 3);
    EXPECT_EQ(camera->cursorCellY, 12);
    EXPECT_EQ(camera->zoomTarget, 45056);

    // A pilot off the map: the stage's row puts the cursor, hidden, on the cell above the hero's squad.
    int32_t x = -1;
    int32_t y = -1;
    bool shown = true;
    bool fast = true;
    ASSERT_TRUE(FindPilotCursorCell(PilotIdFromName("PL_HERO_0"), x, y, shown, fast));
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 11);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(fast);
}

// The fourth player phase's start sends the hero forward and the raider of the gate away (the stage's event 6): the
// hero's squad walks two cells east to (5, 12) and the raider withdraws with its animation and leaves play; a
// carrier squad joins on (7, 10), and the hero's squad, as a tag list, boards it and launches again to the first free
// cell of the ring around it, (7, 11). The other squads stay where the enemy's phases left them.
TEST_F(FirstStageTest, TheFourthPlayerPhaseMovesTheHeroWithTheCameraAndWithdrawsTheRaider) {
    ASSERT_EQ(StartNewGame().back(), kSeqMapLoop);
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    for (int turn = 1; turn <= 2; ++turn) {
        EndPlayerPhase();
        ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl) << turn;
    }
    EXPECT_FALSE(IsEventStarted(6));
    const std::vector<rask::mt::TagDun*> pair = HeroAndGateRaider();
    ASSERT_EQ(pair.size(), 2u);
    rask::mt::TagDun* hero = pair[0];
    rask::mt::TagDun* raider = pair[1];

    // The event from its start to its end, frame by frame, noting each cell the cursor comes to.
    EndPlayerPhase();
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    for (int frame = 0; !IsEventStarted(6) && std::chrono::steady_clock::now() < deadline; ++frame) ReadOnFrame(frame);
    ASSERT_TRUE(IsEventStarted(6));
    EXPECT_EQ(GetGameProgress().stageTurn, 3);
    const MapCameraCtrl* camera = GetMapCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<std::pair<int, int>> cursorCells;
    bool boarded = false;
    while (IsEventRunning() && std::chrono::steady_clock::now() < deadline) {
        Frame();
        boarded = boarded || rask::mt::IsTagAboard(hero);
        const std::pair<int, int> cell{camera->cursorCellX, camera->cursorCellY};
        if (cursorCells.empty() || cursorCells.back() != cell) cursorCells.push_back(cell);
    }
    ASSERT_FALSE(IsEventRunning());
    // The third enemy phase ended on a raider's attack shown by the simplified display, which hid the map view; the
    // player phase's event runs before the free cursor shows it again, so the camera stays where the attack left it.
    EXPECT_EQ(cursorCells, (std::vector<std::pair<int, int>>{{6, 10}}));

    const rask::mt::TagSnapshot inPlay = rask::mt::TagsInList(rask::mt::InPlayTagList());
    std::vector<std::string> placed;
    for (rask::mt::TagDun* tag : inPlay) {
        const char* pilot = GetPilotText24ById(vela::mt::Coordinator::GetPilotId(tag->Unit()));
        placed.push_back(std::string(pilot != nullptr ? pilot : "no pilot") + " at " +
                         std::to_string(tag->State().x) + "," + std::to_string(tag->State().y) + " shown " +
                         std::to_string(tag->State().onMap));
    }
    EXPECT_EQ(placed, (std::vector<std::string>{"PL_HEROINE_0 at 7,11 shown 1", "PL_GUNNER at 4,10 shown 1",
                                                "PL_SHIFT at 2,10 shown 1", "PL_RAIDER at 4,12 shown 1",
                                                "PL_RAIDER at 11,8 shown 1", "PL_FIXED at 7,10 shown 1"}))
        << "the raider of the gate left play";
    EXPECT_TRUE(boarded) << "the hero's squad was aboard between boarding and launch";
    EXPECT_FALSE(rask::mt::IsTagAboard(hero));
    EXPECT_EQ(raider->Unit(), nullptr);
    EXPECT_EQ(hero->State().pendingAction, 0);
    for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) EXPECT_EQ(GetTagCtrlTag(slot), nullptr) << slot;
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
}

// The player's turn on the demo map through the game's frames and scripted input. The map-menu button over the hero's
// squad opens its unit menu with the cursor on "Move"; "Ok" opens the move window and its range; the held direction
// keys walk the cursor two cells east and "Ok" sends the squad along its route. On arrival the after-move menu opens:
// its cancel takes the move back to choosing (the EN the move cost given back: none for a walker on land), the move
// window's cancel puts the squad on its start cell and leads back to the unit menu, whose cancel gives the map back to
// the free cursor. Then a command's squad plates play through the tag-animation wait on the demo skin's plate: the
// hero's with the spirit effect and the HP gauge, a caption of his and one of the raider's, in order; the wait calls
// back once and frees what it held.
TEST_F(FirstStageTest, ThePlayerMovesTheHerosSquadTakesTheMoveBackAndATagAnimationWaitPlaysItsPlates) {
    const DemoSkinLoaded skinLoaded;
    ASSERT_EQ(StartNewGame().back(), kSeqMapLoop);
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    // The hero's squad (the first placed) and the raider at the gate (the first enemy placed).
    const std::vector<rask::mt::TagDun*> squads = HeroAndGateRaider();
    ASSERT_EQ(squads.size(), 2u);
    rask::mt::TagDun* hero = squads[0];
    rask::mt::TagDun* raider = squads[1];
    const MapCameraCtrl* camera = GetMapCamera();
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->cursorCellX, 3);
    ASSERT_EQ(camera->cursorCellY, 12);
    const int32_t en = GetEn(hero->Unit());
    auto menuOfRow = [](int32_t row) -> KZT_CommandMenuMng* {
        bool (*const ofRow)(KZT_UITask*) = row == kAfterMoveMenuRow
                                               ? +[](KZT_UITask* t) { return GetCommandMenuRow(t) == kAfterMoveMenuRow; }
                                               : +[](KZT_UITask* t) { return GetCommandMenuRow(t) == kFreeCursorMenuRow; };
        return dynamic_cast<KZT_CommandMenuMng*>(GetMapTaskMng().FindTaskByKind(kCommandMenuTask, ofRow));
    };

    Press(kActionOpenMapMenu);
    KZT_CommandMenuMng* unitMenu = menuOfRow(kFreeCursorMenuRow);
    ASSERT_NE(unitMenu, nullptr) << "the hero's unit menu";
    EXPECT_EQ(unitMenu->link.tag, hero);
    EXPECT_EQ(KZT_CommandMenuMng::GetCursorItem(unitMenu), kMoveItem);
    Press(kActionOk);
    auto* move = dynamic_cast<KZT_UIT_UnitMove*>(FindMapTaskByKind(kUnitMoveTask));
    ASSERT_NE(move, nullptr) << "the move window";
    EXPECT_EQ(move->parent, unitMenu);

    // Right and down together step east on the screen-axes style; the cursor settles on (5, 12).
    for (int frame = 0; frame < 4; ++frame) Frame();
    GetInputManager().held = (uint64_t{1} << kActionRight) | (uint64_t{1} << kActionDown);
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (camera->cursorCellX < 5 && std::chrono::steady_clock::now() < deadline) Frame();
    GetInputManager().held = 0;
    ASSERT_EQ(camera->cursorCellX, 5);
    EXPECT_EQ(camera->cursorCellY, 12);
    Press(kActionOk);
    EXPECT_EQ(move->state, KZT_UIT_UnitMove::kMoving);
    EXPECT_EQ(move->enCost, 0) << "a walker pays no EN on land";
    EXPECT_EQ(GetEn(hero->Unit()), en - move->enCost);
    int movingFrames = 0;
    while (menuOfRow(kAfterMoveMenuRow) == nullptr && std::chrono::steady_clock::now() < deadline) {
        Frame();
        if (GetMapEffectStep(hero) != 0) ++movingFrames;
    }
    ASSERT_NE(menuOfRow(kAfterMoveMenuRow), nullptr) << "the after-move menu";
    EXPECT_GT(movingFrames, 1) << "the squad walks its route";
    EXPECT_EQ(hero->State().x, 5);
    EXPECT_EQ(hero->State().y, 12);

    // The after-move menu's cancel: choosing again from the start cell, the move's EN given back.
    Press(kActionCancel);
    EXPECT_EQ(menuOfRow(kAfterMoveMenuRow), nullptr);
    for (int frame = 0; frame < 4; ++frame) Frame();
    EXPECT_EQ(move->state, KZT_UIT_UnitMove::kChoose);
    EXPECT_EQ(GetEn(hero->Unit()), en);
    // The move window's cancel puts the squad back and wakes the unit menu; the unit menu's cancel the free cursor.
    Press(kActionCancel);
    Frame();
    EXPECT_EQ(FindMapTaskByKind(kUnitMoveTask), nullptr);
    EXPECT_EQ(hero->State().x, 3);
    EXPECT_EQ(hero->State().y, 12);
    EXPECT_EQ(GetEn(hero->Unit()), en);
    ASSERT_EQ(menuOfRow(kFreeCursorMenuRow), unitMenu);
    EXPECT_FALSE(unitMenu->IsSuspended());
    Press(kActionCancel);
    Frame();
    EXPECT_EQ(FindMapTaskByKind(kCommandMenuTask), nullptr);
    EXPECT_TRUE(IsFreeCursorActive());
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    // The free cursor takes the player's input again: the button opens the unit menu once more.
    Press(kActionOpenMapMenu);
    EXPECT_NE(menuOfRow(kFreeCursorMenuRow), nullptr);
    Press(kActionCancel);
    Frame();
    EXPECT_TRUE(IsFreeCursorActive());

    // The plates of a command that acted on both squads, on the demo skin's plate and programs.
    const KZT_Skin* skin = GetSystemSkin();
    ASSERT_NE(skin, nullptr);
    EXPECT_NE(skin->FindByName(2, "KZFK_MapPlate_SpiritCommand"), nullptr);
    EXPECT_NE(skin->FindByName(1, "KZPK_HP_SJ_28"), nullptr);
    EXPECT_NE(skin->FindByName(1, "KZPK_HP_Gauge_SS21"), nullptr);
    vela::mt::Coordinator* unit = hero->Unit();
    TagMapAnimationArray animations;
    ASSERT_TRUE(animations.Allocate(2));
    animations[0].squad = hero;
    ASSERT_TRUE(animations[0].AllocRecords(2));
    OneTagAnimation& spirit = animations[0].records[0];
    spirit.name = "Vigor";
    spirit.effectId = 48;
    spirit.executed = 1;
    spirit.gauge = 1;
    spirit.hpBefore = GetUnitMaxHp(unit) / 2;
    spirit.hpAfter = GetUnitMaxHp(unit);
    spirit.hpMax = GetUnitMaxHp(unit);
    spirit.enBefore = spirit.enAfter = GetEn(unit);
    spirit.enMax = GetUnitMaxEn(unit);
    animations[0].records[1].name = "Focus";
    animations[1].squad = raider;
    ASSERT_TRUE(animations[1].AllocRecords(1));
    animations[1].records[0].name = "Scan";
    static int ends = 0;
    ends = 0;
    const int registered = CountRegisteredAllocations();
    TagAnimationWaitParams params{&animations, 2, [](KZT_UITask*, void*) { return ++ends, kTaskFinished; }, nullptr};
    ASSERT_NE(OpenUITask(GetMapTaskMng(), kTagAnimationWaitTask, &params, nullptr), nullptr);
    std::vector<std::string> plates;
    bool effectPlayed = false;
    int32_t gaugeStage = PlateGauge::kNumbers;
    int frames = 0;
    while (FindMapTaskByKind(kTagAnimationWaitTask) != nullptr && std::chrono::steady_clock::now() < deadline) {
        Frame();
        ++frames;
        if (const MapPlateState* state = GetMapPlateState()) {
            if (plates.empty() || plates.back() != state->record->name) plates.emplace_back(state->record->name);
            effectPlayed = effectPlayed || state->effectHandle >= 0;
            if (state->record == &spirit) gaugeStage = std::max(gaugeStage, state->gauge.outerStage);
        }
    }
    EXPECT_EQ(FindMapTaskByKind(kTagAnimationWaitTask), nullptr);
    EXPECT_EQ(plates, (std::vector<std::string>{"Vigor", "Focus", "Scan"}));
    EXPECT_TRUE(effectPlayed) << "effect 48 of the demo set";
    EXPECT_EQ(gaugeStage, PlateGauge::kDone);
    EXPECT_GT(frames, 4 * kPlatePhaseFrames) << "the gauge's four phases";
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(GetMapPlateState(), nullptr);
    EXPECT_LT(CountRegisteredAllocations(), registered) << "the wait released the squads' records";
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    EXPECT_TRUE(IsFreeCursorActive());
}

// The demo stage's frame at 640 x 360 with the piece data and sheets loaded as start-up does: by side, the hero's
// piece is drawn in the player group's light blue and the raider's in the first enemy group's yellow (the marked
// sheet's white disc times the side colour); with the normal display both are the plain sheet's grey disc; hidden
// squads draw no piece. The pieces are looked for in a window around the point their sprite stands on. The same
// frame shows the hero's shadow, a status icon in front of his piece and a placement marker, each told by the pixels
// it changes against a frame without it.
TEST_F(FirstStageTest, TheDemoStagesFrameShowsThePiecesInTheirSideColoursWithShadowsIconsAndMarkers) {
    ASSERT_EQ(StartNewGame().back(), kSeqMapLoop);
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    constexpr int32_t kWidth = 640;
    constexpr int32_t kHeight = 360;
    GameOptions& options = GetGameOptions();
    options.clientWidth = kWidth;
    options.clientHeight = kHeight;
    CreateGLibInstance().ReleaseOffScreenTargets();
    CreateGLibInstance().CreateOffScreenTargets();
    LoadMapPieces();
    UnpackMapIconSheetsNow();  // the game-size sheets are otherwise unpacked aside while the first frames run
    LoadCommonTextures();
    struct ImagesLoaded {
        ~ImagesLoaded() {
            ReleaseCommonTextures();
            ReleaseMapPieces();
        }
    } images;
    for (int frame = 0; frame < 600 && !IsMapCameraSettled(); ++frame) Frame();
    ASSERT_TRUE(IsMapCameraSettled());
    std::vector<rask::mt::TagDun*> squads = HeroAndGateRaider();
    ASSERT_EQ(squads.size(), 2u);

    using Pixel = draw2dtest::Pixel;
    static constexpr Pixel kBlue{64, 176, 255, 255};
    static constexpr Pixel kYellow{255, 255, 32, 255};
    static constexpr Pixel kGrey{160, 160, 160, 255};
    // Pixels near each colour (and pure black ones) in a window from 12 pixels left to 12 right and 24 up to 4 down of the squad's foot point.
    struct Counts {
        int blue = 0, yellow = 0, grey = 0, black = 0;
    };
    auto count = [](const std::vector<Pixel>& pixels, int fx, int fy) {
        auto near = [](const Pixel& p, const Pixel& c) {
            for (int k = 0; k < 3; ++k) {
                if (std::abs(p[static_cast<size_t>(k)] - c[static_cast<size_t>(k)]) > 8) return false;
            }
            return true;
        };
        Counts counts;
        for (int y = std::max(fy - 24, 0); y <= std::min(fy + 4, kHeight - 1); ++y) {
            for (int x = std::max(fx - 12, 0); x <= std::min(fx + 12, kWidth - 1); ++x) {
                const Pixel& p = pixels[static_cast<size_t>(y * kWidth + x)];
                counts.blue += near(p, kBlue);
                counts.yellow += near(p, kYellow);
                counts.grey += near(p, kGrey);
                counts.black += p[0] + p[1] + p[2] == 0;
            }
        }
        return counts;
    };
    // The screen point under a world point of the map (map pixels x, z and the height).
    auto screenPoint = [](float x, float height, float z) {
        SetBillboardTransform(x, height, z, 1.0f, 0.0f, false);
        const BillboardPoint p = ProjectBillboardPoint(0.0f, 0.0f, 0.0f);
        return std::pair<int, int>{static_cast<int>(p.x * kWidth / GetProjectionScreenWidth()),
                                   static_cast<int>(p.y * kHeight / GetProjectionScreenHeight())};
    };
    auto footOf = [&](rask::mt::TagDun* tag) {
        float position[3];
        mapfx::GetDrawingPosition(tag->State(), position);
        const MapVector world = PixelToWorld(position[0], position[2]);
        return screenPoint(world.x, position[1], world.z);
    };
    // One drawn frame with the given piece display.
    auto drawFrame = [&](uint8_t option) {
        SetOptionByte(OptionByte::PieceDisplay, option);
        CreateGLibInstance().BeginFrame();
        testsupport::RunFrame();
        std::vector<Pixel> pixels = draw2dtest::ReadTexture(GetOffScreenTexture(0));
        EndFrame2DScaled();
        EXPECT_EQ(pixels.size(), static_cast<size_t>(kWidth * kHeight));
        if (pixels.size() != static_cast<size_t>(kWidth * kHeight)) pixels.assign(kWidth * kHeight, Pixel{});
        return pixels;
    };
    // Each squad's counts around its sprite's foot.
    auto frame = [&](uint8_t option) {
        const std::vector<Pixel> pixels = drawFrame(option);
        std::vector<Counts> counts;
        for (rask::mt::TagDun* tag : squads) {
            const auto [fx, fy] = footOf(tag);
            counts.push_back(count(pixels, fx, fy));
        }
        return counts;
    };
    // Pixels of the window around (fx, fy) that are darker, and lighter, in `after` than in `before` (by more than
    // 24 over the three channels), and those that differ either way.
    struct Change {
        int darker = 0, lighter = 0;
        int Changed() const { return darker + lighter; }
    };
    auto change = [](const std::vector<Pixel>& before, const std::vector<Pixel>& after, int fx, int fy) {
        Change c;
        for (int y = std::max(fy - 24, 0); y <= std::min(fy + 4, kHeight - 1); ++y) {
            for (int x = std::max(fx - 12, 0); x <= std::min(fx + 12, kWidth - 1); ++x) {
                const Pixel& a = before[static_cast<size_t>(y * kWidth + x)];
                const Pixel& b = after[static_cast<size_t>(y * kWidth + x)];
                const int d = (b[0] + b[1] + b[2]) - (a[0] + a[1] + a[2]);
                c.darker += d < -24;
                c.lighter += d > 24;
            }
        }
        return c;
    };

    const std::vector<Counts> bySide = frame(kPieceDisplayBySide);
    EXPECT_GT(bySide[0].blue, 20) << "the hero's piece in the player group's colour";
    EXPECT_EQ(bySide[0].yellow, 0);
    EXPECT_GT(bySide[1].yellow, 20) << "the raider's piece in the enemy group's colour";
    EXPECT_EQ(bySide[1].blue, 0);
    const std::vector<Counts> normal = frame(kPieceDisplayNormal);
    for (const Counts& squad : normal) {
        EXPECT_GT(squad.grey, 20) << "the plain sheet's disc, white";
        EXPECT_EQ(squad.blue + squad.yellow, 0);
    }
    // Bit 28 of the map state's mode word hides a squad.
    // Every squad hidden (the others stand near enough to reach into the windows).
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) tag->State().modeWord |= 1u << 28;
    const std::vector<Counts> hidden = frame(kPieceDisplayBySide);
    for (size_t n = 0; n < squads.size(); ++n) {
        EXPECT_EQ(hidden[n].blue + hidden[n].yellow + hidden[n].grey, 0) << "a hidden squad draws no piece";
        // The cells around the disc are transparent: the piece blends over the map, it does not blacken its quad.
        EXPECT_LE(bySide[n].black, hidden[n].black) << "squad " << n;
        EXPECT_LE(normal[n].black, hidden[n].black) << "squad " << n;
    }
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) tag->State().modeWord &= ~(1u << 28);

    // Two frames with nothing changed are the same around the pieces: what differs below is what was changed.
    const std::vector<Pixel> still = drawFrame(kPieceDisplayBySide);
    const std::vector<Pixel> stillAgain = drawFrame(kPieceDisplayBySide);
    for (rask::mt::TagDun* tag : squads) {
        const auto [fx, fy] = footOf(tag);
        EXPECT_EQ(change(still, stillAgain, fx, fy).Changed(), 0);
    }
    // The shadows: without the common texture group's shadow image the ground at the hero's foot is lighter. (The
    // raider stands where the demo map's ground is black, so its shadow cannot be seen; it must not lighten.)
    ReleaseCommonTextures();
    const std::vector<Pixel> noShadow = drawFrame(kPieceDisplayBySide);
    LoadCommonTextures();
    const std::vector<Pixel> shadowed = drawFrame(kPieceDisplayBySide);
    for (size_t n = 0; n < squads.size(); ++n) {
        const auto [fx, fy] = footOf(squads[n]);
        const Change c = change(noShadow, shadowed, fx, fy);
        if (n == 0) {
            EXPECT_GT(c.darker, 10) << "the hero's shadow";
        }
        EXPECT_EQ(c.lighter, 0) << "squad " << n;
    }
    // The status icons, from the language pack's sheets as the map view loads them: a battle counter of 2 puts the
    // battle-count icon at the hero's foot, beside his piece (the piece's colour all seen).
    LoadLanguageImages();
    struct LanguageImagesLoaded {
        ~LanguageImagesLoaded() { testsupport::ReleaseMapLanguageImages(); }
    } languageImages;
    const TagMapState heroState = squads[0]->State();
    AddTagTension(squads[0], 2);
    // The icons pulse: the frame is drawn at the cycle's full alpha (85 rising steps of 3 from a reset), not at
    // whatever phase the frames before left it.
    ResetColourCycle();
    for (int step = 0; step < 85; ++step) StepMapOverlayColours();
    ASSERT_EQ(GetColourCycleValue(), 255);
    const std::vector<Pixel> withIcon = drawFrame(kPieceDisplayBySide);
    squads[0]->State() = heroState;
    {
        const auto [fx, fy] = footOf(squads[0]);
        EXPECT_GT(change(shadowed, withIcon, fx, fy).Changed(), 15) << "the icon drew";
        EXPECT_EQ(count(withIcon, fx, fy).blue, bySide[0].blue) << "the icon leaves the piece seen";
        const auto [rx, ry] = footOf(squads[1]);
        EXPECT_EQ(change(shadowed, withIcon, rx, ry).Changed(), 0) << "the raider has no icon";
    }
    // The placement markers: one over the raider's cell while they are shown, none once hidden.
    const SortieMarkerEntry markers[] = {
        {static_cast<uint8_t>(squads[1]->State().x), static_cast<uint8_t>(squads[1]->State().y), 1},
        {kSortieMarkerListEnd, 0, 0}};
    ShowSortieMarkers(markers);
    const std::vector<Pixel> withMarker = drawFrame(kPieceDisplayBySide);
    HideSortieMarkers();
    const std::vector<Pixel> markerHidden = drawFrame(kPieceDisplayBySide);
    float x = 0, height = 0, z = 0;
    GetMapCellWorldPosition(markers[0].x, markers[0].y, x, height, z);
    const auto [mx, my] = screenPoint(x, height, z);
    EXPECT_GT(change(shadowed, withMarker, mx, my).Changed(), 20) << "the marker drew";
    EXPECT_EQ(change(shadowed, markerHidden, mx, my).Changed(), 0);
}

// A part used from the hero's unit menu on the demo map. The hero's robot carries a battle flag (part 50, which
// raises the squad's battle counter by 5), given with the hero's entry in the stage's unit entry table.
// The map-menu button opens the unit menu, "Down" walks its cursor to the parts item and "Ok" opens the parts
// window; "Ok" on the part opens the map's target window (the hero has the part-range skill), where "Ok" on his own
// squad plays its plate (effect 60 of the demo set, with the part's name) over the hero's squad,
// and afterwards the squad's counter is up by 5, the part is marked used, and the unit menu, rebuilt, takes input
// again with nothing left to use.
TEST_F(FirstStageTest, APartIsUsedFromTheHerosUnitMenuItsPlatePlaysAndThePartIsMarkedUsed) {
    constexpr int32_t kTensionFlag = 50;
    constexpr int32_t kPartsItem = 13;
    const DemoSkinLoaded skinLoaded;
    ASSERT_EQ(StartNewGame().back(), kSeqMapLoop);
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    const std::vector<rask::mt::TagDun*> squads = HeroAndGateRaider();
    ASSERT_EQ(squads.size(), 2u);
    rask::mt::TagDun* hero = squads[0];
    vela::mt::Coordinator* unit = hero->Unit();
    // The stage's entry table put the part into the robot's first slot.
    constexpr int32_t slot = 0;
    ASSERT_EQ(unit->robot->data->parts[slot].kind, kTensionFlag);
    ASSERT_FALSE(IsPartSlotUsed(unit, slot));
    const int32_t tension = GetTagTension(hero);
    ASSERT_LT(tension, 10) << "the part has something to do";

    Press(kActionOpenMapMenu);
    auto* menu = dynamic_cast<KZT_CommandMenuMng*>(FindMapTaskByKind(kCommandMenuTask));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->link.tag, hero);
    ASSERT_NE(menu->selectable >> kPartsItem & 1u, 0u) << "the parts item is offered";
    for (int step = 0; step < 16 && KZT_CommandMenuMng::GetCursorItem(menu) != kPartsItem; ++step) {
        Press(kActionDown);
    }
    ASSERT_EQ(KZT_CommandMenuMng::GetCursorItem(menu), kPartsItem);
    Press(kActionOk);
    auto* parts = dynamic_cast<KZT_UIT_Cmd_UseParts*>(FindMapTaskByKind(kUsePartsTask));
    ASSERT_NE(parts, nullptr) << "the parts window";
    ASSERT_EQ(parts->partCount, 1);
    EXPECT_EQ(parts->partRows[0].state, 1);
    // The hero has the part-range skill: the part goes to a squad chosen on the map, the cursor on his own.
    Press(kActionOk);
    ASSERT_NE(FindMapTaskByKind(kSelectMapTagTask), nullptr) << "the map target window";
    Press(kActionOk);
    ASSERT_NE(FindMapTaskByKind(kTagAnimationWaitTask), nullptr) << "the part's plate";

    std::vector<std::string> plates;
    bool effectPlayed = false;
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while (FindMapTaskByKind(kTagAnimationWaitTask) != nullptr && std::chrono::steady_clock::now() < deadline) {
        Frame();
        if (const MapPlateState* state = GetMapPlateState()) {
            if (state->tag != nullptr) {
                EXPECT_EQ(state->tag->squad, hero);
            }
            if (plates.empty() || plates.back() != state->record->name) plates.emplace_back(state->record->name);
            effectPlayed = effectPlayed || (state->effectHandle >= 0 && state->record->effectId == 60);
        }
    }
    EXPECT_EQ(plates, (std::vector<std::string>{"Battle Flag"}));
    EXPECT_TRUE(effectPlayed) << "effect 60 of the demo set";
    EXPECT_EQ(GetTagTension(hero), tension + 5);
    EXPECT_TRUE(IsPartSlotUsed(unit, slot));
    for (int frame = 0; frame < 8; ++frame) Frame();
    EXPECT_EQ(FindMapTaskByKind(kUsePartsTask), nullptr);
    EXPECT_EQ(FindMapTaskByKind(kSelectMapTagTask), nullptr);
    ASSERT_EQ(FindMapTaskByKind(kCommandMenuTask), menu) << "back to the unit menu";
    EXPECT_FALSE(menu->IsSuspended());
    EXPECT_EQ(menu->selectable >> kPartsItem & 1u, 0u) << "rebuilt: the used part leaves nothing to use";
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
}

// The quick-command setting "transform" on the Shift's squad, which the stage placed in its base form: the quick
// action toggles it to the next form of its triple, the squad holds that form's unit on its cell and layer, the
// triple's current form is the new one, and the free cursor has the input again.
TEST_F(FirstStageTest, TheQuickActionTogglesTheShiftIntoItsNextFormOnItsCellAndLayer) {
    const DemoSkinLoaded skinLoaded;
    ASSERT_EQ(StartNewGame().back(), kSeqMapLoop);
    ASSERT_EQ(WalkMap(kMapSeqPlayerControl).back(), kMapSeqPlayerControl);
    rask::mt::TagDun* shift = rask::mt::FindTagAtPosition(2, 10);
    ASSERT_NE(shift, nullptr) << "the stage places the Shift's squad on (2, 10)";
    vela::mt::Coordinator* base = shift->Unit();
    ASSERT_EQ(vela::mt::Coordinator::GetRobotId(base), kShiftA);
    const uint8_t layer = shift->State().layer;
    SetOptionByte(OptionByte::QuickCommandUnit, 3);  // the quick-command settings' "transform"

    SetMapCursorCell(2, 10);
    Press(kActionMapAction);
    const auto deadline = std::chrono::steady_clock::now() + kHangLimit;
    while ((FindMapTaskByKind(kTransformTask) != nullptr || !IsFreeCursorActive()) &&
           std::chrono::steady_clock::now() < deadline) {
        Frame();
    }
    EXPECT_EQ(FindMapTaskByKind(kTransformTask), nullptr);
    EXPECT_EQ(rask::mt::FindTagAtPosition(2, 10), shift);
    vela::mt::Coordinator* form = shift->Unit();
    ASSERT_NE(form, base) << "the squad holds another unit";
    EXPECT_EQ(vela::mt::Coordinator::GetRobotId(form), kShiftB);
    EXPECT_EQ(form->owner, shift);
    EXPECT_EQ(shift->State().layer, layer);
    EXPECT_TRUE(vela::mt::ShapeChangeStateHolder::Instance()->HasId(kShiftB));
    EXPECT_FALSE(vela::mt::ShapeChangeStateHolder::Instance()->HasId(kShiftA));
    EXPECT_TRUE(IsFreeCursorActive());
    EXPECT_EQ(GetMapSequenceState(), kMapSeqPlayerControl);
    SetOptionByte(OptionByte::QuickCommandUnit, 0);
}

}  // namespace
