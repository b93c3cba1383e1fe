// The campaign road's fixture: frames, presses, the frame probe and the state recorder.
#include "campaign/campaign_fixture.h"

#include "app/flow/main_sequence.h"
#include "base/main_sequence_services.h"
#include "app/flow/title_screen.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "data/scenario/scenario_executor.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_registry.h"
#include "dialogue/engine/choice.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "ui/providers/select_map_target.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "map/windows/map_window_input.h"
#include "data/providers/command_menu_row.h"
#include "ui/menus/command_menu.h"
#include "ui/task_manager.h"
#include "draw2d/draw2d_fixture.h"
#include "draw2d/frame2d.h"
#include "draw2d/glib.h"
#include "draw2d/skin/skin.h"
#include "map/sequence/map_sequence.h"
#include "platform/gpu/context.h"
#include "save/screens/save_load_session.h"
#include "support/scripted_services.h"
#include "support/opening_input.h"
#include "unitdev/sortie/select_list.h"
#include "unitdev/sortie/sortie_context.h"
#include "unitdev/sortie/sortie_flow.h"

#include <algorithm>
#include <cstdlib>

namespace campaign {

namespace {

// The map menu's phase end.
constexpr int32_t kPhaseEndItem = 0;
// Map-sequence states that wait for the player to read on, and the computer's simplified battle display.
constexpr int32_t kShotDownState = 16;
constexpr int32_t kResultPagesState = 19;
constexpr int32_t kDefenceWindowState = 44;
// ReadOnUntil holds turbo in this state, while the states around it get OK presses.
constexpr int32_t kComputerEasyBattleState = 50;
constexpr int32_t kComputerShotDownState = 53;
constexpr int32_t kComputerResultPagesState = 56;

// The frames the road steps are drawn only where it reads them: the game's logic does not depend on what was drawn,
// and rasterizing every frame in software was most of a road's time.
void EnableDraws(bool on) {
    // Without a current context there is nothing to switch, so TearDown can call this even after
    // SetUp stopped early.
    if (plat::gpu::Context* context = plat::gpu::Context::Current()) context->SetDrawsEnabled(on);
}

}  // namespace

// GoogleTest finds this overload by argument-dependent lookup and uses it in failure messages:
// machine 'm', state 44, frame 120 prints as m44@120.
void PrintTo(const StateMark& mark, std::ostream* out) {
    *out << mark.machine << mark.state << "@" << mark.frame;
}

// Drops the frame numbers but keeps order and repeats, so two runs can be compared by their path
// alone when their timing differs.
std::vector<std::pair<char, int32_t>> MarksWithoutFrames(const std::vector<StateMark>& marks) {
    std::vector<std::pair<char, int32_t>> states;
    for (const StateMark& mark : marks) states.emplace_back(mark.machine, mark.state);
    return states;
}

// Adds a mark only when a state differs from the one last noted, so a state held for 100 frames
// gives one mark, at the frame it was first seen. When both machines change in one frame, the main
// sequence's mark comes before the map's.
void StateRecorder::Note(int64_t frame) {
    const auto main = static_cast<int32_t>(GetMainSequence());
    // The map sequence's state counts while the map loop runs it.
    const int32_t map = main == kSeqMapLoop ? GetMapSequenceState() : map_;
    if (!started_ || main != main_) marks_.push_back({'M', main, frame});
    // Entering the map loop marks the map state even if its number equals the remembered one. If
    // the loop is left in state 19 and entered again in state 19, the second stay still gets its
    // own 'm' mark.
    if (main == kSeqMapLoop && (!started_ || map != map_ || main != main_)) marks_.push_back({'m', map, frame});
    started_ = true;
    main_ = main;
    map_ = map;
}

// The states in the order they were entered; one that was left and entered again appears twice.
std::vector<int32_t> StateRecorder::States(char machine) const {
    std::vector<int32_t> states;
    for (const StateMark& mark : marks_) {
        if (mark.machine == machine) states.push_back(mark.state);
    }
    return states;
}

// Returns -1 for a state that was never marked. Frame 0 is a real answer, because SetUp notes the
// starting state before a frame has run.
int64_t StateRecorder::FirstFrame(char machine, int32_t state) const {
    for (const StateMark& mark : marks_) {
        if (mark.machine == machine && mark.state == state) return mark.frame;
    }
    return -1;
}

// The world has to start before the skin is loaded. A failed start returns from here at once, with
// no skin loaded and drawing still on, and TearDown has to cope with that half-built state.
void CampaignFixture::SetUp() {
    world_.emplace();
    std::string error;
    ASSERT_TRUE(world_->Start(DUN_DEMO_DATA_DIR, clientWidth_, clientHeight_, error)) << error;
    // The windows draw with the demo set's skin, as start-up loads it.
    LoadSkin();
    // Tells TearDown that there is a skin to unload; it is set only once the load has been made.
    skinLoaded_ = true;
    EnableDraws(false);
    recorder_.Note(frame_);
}

// Also run by RestartWorld in the middle of a test. The sortie preparation and the skin are let go
// first, and the world last.
void CampaignFixture::TearDown() {
    EnableDraws(true);
    // A sortie preparation still open lets go of its squad lists before the world goes.
    AbandonSortieFlow();
    // Clearing the flag keeps a second TearDown from unloading again, as happens when
    // RestartWorld's own SetUp fails and the test framework then tears down once more.
    if (skinLoaded_) {
        InitSkinManager();
        GetSkinManager()->Unload();
        skinLoaded_ = false;
    }
    world_.reset();
}

// The recorder and the frame count are reset before SetUp because SetUp notes the starting state
// at frame_. Otherwise the new world's first mark would be compared with the old world's last
// state and carry its frame number.
void CampaignFixture::RestartWorld() {
    TearDown();
    recorder_ = StateRecorder{};
    frame_ = 0;
    SetUp();
}

// The count rises before the state is noted, so a mark at frame n shows the state after n frames.
void CampaignFixture::Frame() {
    testsupport::DemoGameWorld::Frame();
    ++frame_;
    recorder_.Note(frame_);
}

void CampaignFixture::Press(int action) {
    testsupport::Trigger(action);
    Frame();
}

// Runs one frame by hand with drawing on and copies the off-screen texture before the frame is
// ended. This is a real game frame: it moves the game on and is counted and noted just as in
// Frame, so reading a picture shifts all later frame numbers by one.
std::vector<draw2dtest::Pixel> CampaignFixture::ReadFrame() {
    EnableDraws(true);
    CreateGLibInstance().BeginFrame();
    testsupport::RunFrame();
    std::vector<draw2dtest::Pixel> pixels = draw2dtest::ReadTexture(GetOffScreenTexture(0));
    EndFrame2DScaled();
    EnableDraws(false);
    ++frame_;
    recorder_.Note(frame_);
    return pixels;
}

// A pixel is lit when at least one of its first three components is above 8: (9, 0, 0) counts, (8,
// 8, 8) does not. The fourth component is ignored. Costs one game frame, through ReadFrame.
FrameProbe CampaignFixture::ProbeFrame() {
    const std::vector<draw2dtest::Pixel> pixels = ReadFrame();
    FrameProbe probe;
    probe.total = static_cast<int64_t>(pixels.size());
    for (const draw2dtest::Pixel& p : pixels) probe.lit += p[0] > 8 || p[1] > 8 || p[2] > 8;
    return probe;
}

// Runs at least 4 frames even if the camera is already at rest, then goes on until it is, up to
// 600 in all. Reaching the limit is not reported, so callers have to check the result of what they
// do next.
void CampaignFixture::Settle() {
    for (int frame = 0; frame < 4 || (!IsMapCameraSettled() && frame < 600); ++frame) Frame();
}

void CampaignFixture::PressSettled(int action) {
    Settle();
    Press(action);
}

// Goes diagonally while both axes are off, then straight along the one that is left. From dx 3, dy
// 1 it holds Down first, which brings both nearer, then Right and Down together until dx is 0.
// Needs a map camera; the result tells whether the cursor really stands on the cell.
bool CampaignFixture::WalkCursorTo(int32_t x, int32_t y) {
    const MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return false;
    const auto bit = [](int action) { return uint64_t{1} << action; };
    Settle();  // a camera move still under way takes the cursor with it
    for (int step = 0; step < 64 && (camera->cursorCellX != x || camera->cursorCellY != y); ++step) {
        const int dx = x - camera->cursorCellX;
        const int dy = y - camera->cursorCellY;
        // Right steps (+1, -1), Down (+1, +1), Left (-1, +1), Up (-1, -1); two held together step straight.
        uint64_t held = 0;
        if (dx > 0 && dy > 0) {
            held = bit(kActionDown);
        } else if (dx > 0 && dy < 0) {
            held = bit(kActionRight);
        } else if (dx < 0 && dy > 0) {
            held = bit(kActionLeft);
        } else if (dx < 0 && dy < 0) {
            held = bit(kActionUp);
        } else if (dx > 0) {
            held = bit(kActionRight) | bit(kActionDown);
        } else if (dx < 0) {
            held = bit(kActionLeft) | bit(kActionUp);
        } else if (dy > 0) {
            held = bit(kActionLeft) | bit(kActionDown);
        } else {
            held = bit(kActionRight) | bit(kActionUp);
        }
        // Copies, because the camera's own fields change while the frames below run.
        const int16_t fromX = camera->cursorCellX;
        const int16_t fromY = camera->cursorCellY;
        GetInputManager().held = held;
        // Holds the direction only until the cursor leaves its cell. A step that does not move it
        // gives up after 60 frames and uses up one of the 64 tries.
        for (int frame = 0; frame < 60 && camera->cursorCellX == fromX && camera->cursorCellY == fromY; ++frame) {
            Frame();
        }
        // Released before settling; with the direction still held, the cursor could walk on during
        // those frames and overshoot.
        GetInputManager().held = 0;
        Settle();
    }
    return camera->cursorCellX == x && camera->cursorCellY == y;
}

// The search takes a plain function pointer, so its lambda cannot capture the row. The static
// carries it instead and is set anew on each call. Returns null when no such menu is open.
KZT_CommandMenuMng* CampaignFixture::MenuOfRow(int32_t row) {
    static int32_t wanted = 0;
    wanted = row;
    return dynamic_cast<KZT_CommandMenuMng*>(GetMapTaskMng().FindTaskByKind(
        kCommandMenuTask, +[](KZT_UITask* task) { return GetCommandMenuRow(task) == wanted; }));
}

// Moves down at most 30 times, reading the cursor's item after each press, and confirms only if
// the wanted item was reached. False means that OK was not pressed.
bool CampaignFixture::ChooseMenuItem(int32_t row, int32_t item) {
    Settle();
    KZT_CommandMenuMng* menu = MenuOfRow(row);
    if (menu == nullptr) return false;
    for (int n = 0; n < 30 && KZT_CommandMenuMng::GetCursorItem(menu) != item; ++n) PressSettled(kActionDown);
    if (KZT_CommandMenuMng::GetCursorItem(menu) != item) return false;
    PressSettled(kActionOk);
    return true;
}

// Picks the highlighted free cell with the smallest |dx| + |dy| to the target; the first one found
// wins a tie. For target (5, 5), a cell at (5, 4) with distance 1 beats (3, 5) with distance 2.
// The target's own cell, at distance 0, is left out. If no neighbouring cell is in range, the
// nearest one further off is taken, so true does not prove that the squad ends up adjacent.
bool CampaignFixture::MoveNextTo(int32_t x, int32_t y) {
    const auto distance = [x, y](int32_t cx, int32_t cy) { return std::abs(cx - x) + std::abs(cy - y); };
    int32_t bestX = -1;
    int32_t bestY = -1;
    for (const MapHighlightCell& cell : GetMapAreaHighlight(kRangeHighlight).Cells()) {
        const int32_t d = distance(cell.x, cell.y);
        if (d < 1 || IsCellOccupied(cell.x, cell.y)) continue;
        if (bestX < 0 || d < distance(bestX, bestY)) {
            bestX = cell.x;
            bestY = cell.y;
        }
    }
    if (bestX < 0 || !WalkCursorTo(bestX, bestY)) return false;
    PressSettled(kActionOk);
    return true;
}

// Walks to the squad, opens its menu, chooses the move item, and settles before MoveNextTo reads
// the range highlight. Succeeds only once the after-move menu is open, so the caller can choose
// from it directly.
bool CampaignFixture::MoveSquadNextTo(rask::mt::TagDun* squad, int32_t x, int32_t y) {
    if (squad == nullptr || !WalkCursorTo(squad->State().x, squad->State().y)) return false;
    PressSettled(kActionOpenMapMenu);
    if (!ChooseMenuItem(kFreeCursorMenuRow, kMoveItem)) return false;
    Settle();
    return MoveNextTo(x, y) && FramesUntil([] { return MenuOfRow(kAfterMoveMenuRow) != nullptr; }, 600);
}

// Confirms the weapon under the cursor, then reads the slot back from the target selection that
// opens. On a mismatch it cancels, goes one row down and confirms again, up to four times. If the
// rows hold slots 0, 1, 2 and the cursor starts on the first, slot 2 takes two rounds.
bool CampaignFixture::ChooseAttackWeapon(int32_t slot) {
    const auto chosenSlot = [] {
        auto* select = dynamic_cast<KZT_UIT_SelectMapTarget*>(GetMapTaskMng().FindTaskByKind(kSelectMapTargetTask));
        const auto* block = select != nullptr ? static_cast<const MapTargetAttackParams*>(select->parameters)
                                              : nullptr;
        // -1 stands for no target selection open or one without parameters.
        return block != nullptr ? block->weaponSlot : -1;
    };
    PressSettled(kActionOk);
    for (int row = 0; row < 4 && chosenSlot() != slot; ++row) {
        PressSettled(kActionCancel);
        PressSettled(kActionDown);
        PressSettled(kActionOk);
    }
    return chosenSlot() == slot;
}

// The press is repeated while the menu state is still 1, and the wait ends at state 4 or after 600
// frames.
bool CampaignFixture::ReachTitleMenu() {
    SetConsentGiven(1);
    TitleEnter();
    return FramesUntil(
        [] {
            if (GetTitleState().menuState == 1) testsupport::Trigger(kActionBitAnyInput);
            return GetTitleState().menuState == 4;
        },
        600);
}

// The mode answer and the file pumping must be in place before OK is pressed, since the frames
// that follow rely on them. The protagonist entry is then triggered at each check until the map
// loop runs.
bool CampaignFixture::StartNewGame(int column, int mode) {
    testsupport::Scripted().gameModeAnswer = mode;
    testsupport::Scripted().pumpFileLayer = true;  // the stage package loads through the file layer
    Press(kActionBitOk);
    return FramesUntil([column] {
        testsupport::TriggerProtagonistEntryStart(column);
        return GetMainSequence() == kSeqMapLoop;
    });
}

bool CampaignFixture::PlayerControl() {
    return GetMainSequence() == kSeqMapLoop && GetMapSequenceState() == kMapSeqPlayerControl;
}

bool CampaignFixture::IsMapScriptRunning() {
    return rask::mt::ScenarioExecutor::Instance()->GetScriptName() != nullptr;
}

bool CampaignFixture::IsCellOccupied(int32_t x, int32_t y) {
    for (rask::mt::TagDun* tag : rask::mt::TagsInList(rask::mt::InPlayTagList())) {
        if (tag->State().x == x && tag->State().y == y) return true;
    }
    return false;
}

// The condition counts its own calls and presses OK on every sixth, but only if the game is
// waiting at that moment. Turbo is held only during a simplified battle. Input is set before
// done() is asked, so a press may already be pending when this returns.
bool CampaignFixture::ReadOnUntil(const std::function<bool()>& done, int64_t limit) {
    int n = 0;
    const bool finished = FramesUntil(
        [&] {
            const int32_t state = GetMapSequenceState();
            const bool waits = IsMapScriptRunning() || state == kShotDownState || state == kResultPagesState ||
                               state == kDefenceWindowState || state == kComputerShotDownState ||
                               state == kComputerResultPagesState;
            const bool easyBattle = state == kMapSeqEasyBattle || state == kComputerEasyBattleState;
            GetInputManager().held = easyBattle ? uint64_t{1} << kActionTurbo : 0;
            if (++n % 6 == 0 && waits) testsupport::Trigger(kActionBitOk);
            return done();
        },
        limit);
    // Keeps turbo from staying held in the caller's next frames, also when the limit was reached.
    GetInputManager().held = 0;
    return finished;
}

// Asks done() before pressing anything, so no input is sent once the goal is reached. Every fourth
// call makes one kind of press: towards the sortie launch, else to skip the prologue, else for a
// running script.
bool CampaignFixture::ReadDialoguesUntil(const std::function<bool()>& done) {
    int n = 0;
    return FramesUntil([&] {
        if (done()) return true;
        if (++n % 4 == 0 && !testsupport::PressTowardsSortieLaunch() && !testsupport::PressToSkipPrologue() &&
            IsMapScriptRunning()) {
            // A choice is moved off its first option before it is confirmed. With two options, one
            // press moves the cursor to 1 and the next, four calls later, presses OK there.
            const bool onFirst = GetChoiceState().optionCount > 0 && GetChoiceState().cursor == 0;
            testsupport::Trigger(onFirst ? kActionBitDown : kActionBitOk);
        }
        return false;
    });
}

bool CampaignFixture::ReadDialoguesUntilPlayerControl() { return ReadDialoguesUntil(PlayerControl); }

// Looks for a free cell in the cursor's own column, nearest first: with (7, 4) taken and (7, 3)
// free it goes to (7, 3). If all five cells are taken, the cursor stays and the press is still
// made, so true only says that the press was sent.
bool CampaignFixture::OpenMapMenuOnFreeCell() {
    const MapCameraCtrl* camera = GetMapCamera();
    if (camera == nullptr) return false;
    Settle();
    const int32_t x = camera->cursorCellX;
    int32_t y = camera->cursorCellY;
    for (int32_t dy : {0, -1, 1, -2, 2}) {
        if (!IsCellOccupied(x, y + dy)) {
            y += dy;
            break;
        }
    }
    if (!WalkCursorTo(x, y)) return false;
    PressSettled(kActionOpenMapMenu);
    return true;
}

bool CampaignFixture::ChooseMapMenuItem(int32_t item) {
    return OpenMapMenuOnFreeCell() && ChooseMenuItem(kMapMenuRow, item);
}

// Waits for the confirmation dialog before pressing OK. True once the map sequence has left player
// control, not when the next phase has finished.
bool CampaignFixture::EndPlayerPhase() {
    if (!ChooseMapMenuItem(kPhaseEndItem)) return false;
    if (!FramesUntil([] { return GetMapTaskMng().FindTaskByKind(kConfirmDialogTask) != nullptr; }, 60)) return false;
    PressSettled(kActionOk);
    return FramesUntil([] { return GetMapSequenceState() != kMapSeqPlayerControl; }, 60);
}

// Both triggers are set before the first frame, and the remaining frames run without new input.
void CampaignFixture::PressFor(int action, int count) {
    testsupport::Trigger(action);
    testsupport::Trigger(kActionBitAnyInput);
    for (int i = 0; i < count; ++i) Frame();
}

bool CampaignFixture::SessionIn(int32_t state) {
    const SaveLoadSession* session = GetSaveLoadSession();
    return session != nullptr && session->state == state;
}

// Each press is given 12 frames to take effect, so 5 presses wait about 60 frames at most. One
// press is made before done() is first asked, even if it already holds.
bool CampaignFixture::OkUntil(const std::function<bool()>& done, int presses) {
    for (int i = 0; i < presses; ++i) {
        testsupport::Trigger(kActionBitOk);
        testsupport::Trigger(kActionBitAnyInput);
        if (FramesUntil(done, 12)) return true;
    }
    return false;
}

// True only if the prologue closed and was seen skipping; one that ran out by itself gives false.
// The title is stored only into an empty string, so the first text read is kept.
bool CampaignFixture::SkipPrologue(std::string* title) {
    if (!FramesUntil(testsupport::PrologueOpen, 3000)) return false;
    bool skipped = false;
    int n = 0;
    const bool closed = FramesUntil(
        [&] {
            if (title != nullptr && title->empty()) *title = testsupport::PrologueTitle();
            // Remembered across frames, because the skipping state may be over by the time the
            // prologue has closed.
            skipped = skipped || testsupport::PrologueSkipping();
            if (!testsupport::PrologueOpen()) return true;
            if (++n % 4 == 0) testsupport::PressToSkipPrologue();
            return false;
        },
        3000);
    return closed && skipped;
}

// Done when the sortie context is gone, so it also succeeds at once if no preparation is open.
bool CampaignFixture::PassSortiePreparation(int32_t squads) {
    int n = 0;
    return FramesUntil(
        [&] {
            if (GetSortieFlowContext() == nullptr) return true;
            if (++n % 4 == 0) testsupport::PressTowardsSortieLaunch(squads);
            return false;
        },
        3000);
}

// A negative count means all candidates, and a larger one is cut down: 5 wanted of 3 gives 3. With
// nothing to mark the result is false.
bool CampaignFixture::MarkSortieSquads(int32_t squads) {
    const SortieContext* context = GetSortieFlowContext();
    if (context == nullptr) return false;
    const int32_t candidates = context->candidates.Count();
    const int32_t wanted = squads < 0 ? candidates : std::min(squads, candidates);
    int n = 0;
    return wanted > 0 && FramesUntil(
                             [&] {
                                 // Checked before the press, so that the flow stops on the robot
                                 // list with the squads marked instead of being pressed on towards
                                 // the launch.
                                 if (GetSortieFlowCurrentTask() == kRobotListTask && CountSelectedSquads() >= wanted) {
                                     return true;
                                 }
                                 if (++n % 4 == 0) testsupport::PressTowardsSortieLaunch(squads);
                                 return false;
                             },
                             600);
}

// Passes on the number already marked, so that the presses aim at the same selection.
bool CampaignFixture::LaunchFromSortieQuestion() { return PassSortiePreparation(CountSelectedSquads()); }

}  // namespace campaign
