// The intermission top scene between two scenarios: a menu of 16 items over the intermission background and a
// machine of 39 phases (the menu, one phase per item, the sub-phases of the scenes reached from them, the opening
// events and the two ways out). A phase change can fade to black and back; a history of phase numbers gives every
// sub-phase its way back. The sortie-preparation menu drives the same phase machine for its entries.
#pragma once
#include "data/coordinator.h"
#include "intermission/scenekit/cursor_base.h"
#include "intermission/scenekit/scene_window_set.h"
#include "intermission/topmenu/im_unit_lists.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>

// A phase: its help key, the callbacks run once for every row when the scene is entered (open) and left (close),
// on becoming and stopping being current (enter, leave) and every frame while current (frame; a row without it is
// not a phase), its default delay and whether its help is the system text "PLAX_INTERMISSION_HELP_BONUS".
struct ImTopPhaseRow {
    const char* helpKey = nullptr;
    void (*open)() = nullptr;
    void (*enter)() = nullptr;
    int32_t (*frame)() = nullptr;
    void (*leave)() = nullptr;
    void (*close)() = nullptr;
    int32_t delay = 0;
    uint8_t helpFromSystemText = 0;
};
inline constexpr int kImTopPhaseCount = 39;
inline constexpr int kImTopItemCount = 16;
inline constexpr int kImTopHistoryCapacity = 32;
inline constexpr int kImTopWindowCount = 7;

inline constexpr int32_t kImPhaseLeaveForNext = 15;
inline constexpr int32_t kImPhaseMenu = 18;
inline constexpr int32_t kImPhaseSystemFirst = 19;
inline constexpr int32_t kImPhaseLeaveForBreak = 21;
inline constexpr int32_t kImPhaseOpeningEvents = 22;
inline constexpr int32_t kImPhaseCrystal = 25;
inline constexpr int32_t kImPhaseStoreFirst = 30;
inline constexpr int32_t kImPackageWaitLimit = 300;

// Row n of the phase table in use; null outside 0..38.
const ImTopPhaseRow* GetImTopPhaseRow(int row);
// The scene's own tables: its phase rows, and its seven window rows (hidden, bound to the scene's window set).
const ImTopPhaseRow* GetImTopPhaseRowFromTable(int row);
void InitImTopWindows();
const SceneWindowDef& GetImTopWindow(int32_t n);
// Tests put rows of their own in place of the scene's table (an empty span puts the scene's own back).
void SetImTopPhaseTableForTest(std::span<const ImTopPhaseRow> rows);
// The callbacks of a phase whose scene lives above the intermission (unit development, the shop): registered at
// start-up by their owners; the row keeps its help key and delay.
struct ImTopPhaseCallbacks {
    void (*open)() = nullptr;
    void (*enter)() = nullptr;
    int32_t (*frame)() = nullptr;
    void (*leave)() = nullptr;
    void (*close)() = nullptr;
};
void RegisterImTopPhase(int row, const ImTopPhaseCallbacks& callbacks);

// The menu cursor's limits: the highest column of rows 0..5 and the highest row of columns 0..2.
inline constexpr int32_t kImTopMenuXMax[6] = {2, 2, 2, 2, 2, 0};
inline constexpr int32_t kImTopMenuYMax[3] = {5, 4, 4};

struct ImTopSceneState {
    std::array<int32_t, kImTopHistoryCapacity> history{};  // oldest first
    int32_t historyCount = 0;
    int32_t countdown = 0;
    int32_t fadeFrames = 0;
    int32_t pendingPhase = -1;
    uint8_t open = 0;
    uint8_t packageReady = 0;
    uint8_t entered = 0;
    uint8_t finalStage = 0;
    uint8_t skipLeave = 0;
    uint8_t skipEnter = 0;
    uint8_t menuMarker = 0;
    int32_t sortieGuard = 0;
    std::array<uint8_t, kImTopItemCount> itemDisabled{};
    TopUnit ace{};
    CoordinatorListMng lists[3];
    std::array<char, 16> scenarioId{};
    int32_t backgroundMode = 0;
    int32_t backgroundColour = 0;
    int32_t packageWait = 0;
    // The bytes of the stage package's part "im" as the package delivers them (the package owns them).
    const uint8_t* stagePartData = nullptr;
    uint32_t stagePartSize = 0;
    std::string caption;
    std::string help;
    int32_t currentPhase = -1;  // -1: no current row
    // state[0]: the current item; state[1]: the sub-menu marker; page: the sub-menu entry.
    pelk::CursorBase cursor{kImTopMenuXMax, kImTopMenuYMax, -1, -1};
    SceneWindowSet windows;
};

class ImTopScene {
public:
    static ImTopSceneState& State();

    // Once per intermission; 1 when already open, -1 for an id without a valid record (entered at once), else 0.
    static int32_t Open(const char* scenarioId);
    static void PollStageChunk();
    // The data the current intermission's stage package part produced (the factory's line-up source); empty when
    // the part is missing or has not loaded.
    static std::span<const uint8_t> StagePartData();
    static bool IsEntered();
    static void Frame();
    static void Init();
    static void Reset();
    static void ResetAll();
    static void Enter();
    static void Prepare();
    static int32_t UpdateItemAvailability();

    static int32_t ChangePhase(int32_t phase, int32_t delay, bool skipLeave, bool skipEnter);
    static void PushHistory(int32_t phase);
    static int32_t PeekHistory();
    static bool IsHistoryTop(int32_t phase);
    static void SetBackgroundNormal();
    static void SetBackgroundDim();
    static int32_t FrameFromSortie();

    // The menu (phase 18) and the window callbacks.
    static int32_t MenuFrame();
    static int32_t MenuInput();
    static int32_t SystemMenuInput();
    static int32_t FactoryMenuInput();
    static int32_t StoreMenuInput();
    static int32_t CombatRecordWait();
    static void SelectItemFromCursor();
    static void ConfirmItem();
    static void ConfirmFactory(int32_t entry);
    // Phase 15 (enter) and phase 21 (frame): the ways out to main-sequence states 49 and 67.
    static void LeaveForNextScenario();
    static int32_t LeaveForBreak();
};

// For other parts of the game.
// Back (phase -1) with the delay (the save layer's rows return through it with 6).
void ChangeImTopPhase(int32_t delay);
bool OpenImTopSceneFor(const char* scenarioId);
bool ResetImTopScene();
bool IsImTopEntered();
int32_t ChangePhaseFromSortie(int32_t phase, int32_t delay);
void DrawImTopBackground();

// The wait flag and the leave flag of the row that waits for the scene (row 30).
void SetImTopRowWaitFlag(uint8_t value);
uint8_t GetImTopRowWaitFlag();
void SetImTopRowLeaveFlag(uint8_t value);
// The sortie preparation's save step: starts the map-save dialog; one frame of it, true while it runs (a quit
// leaves for the interruption sequence).
void StartSortieSaveStep();
bool RunSortieSaveStep();
