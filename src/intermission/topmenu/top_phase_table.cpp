// The top scene's tables: the 39 phase rows and the seven window rows. The item rows carry their help keys and
// delays; a row without a frame callback (here or registered from above) is refused as a phase.
#include "intermission/topmenu/im_top_save_rows.h"
#include "intermission/topmenu/opening_events.h"
#include "intermission/topmenu/top_scene.h"

#include "app/input/input_manager.h"

#include <array>

namespace {

int32_t LeaveForNextFrame() { return 0; }
void LeaveForNextEnter() { ImTopScene::LeaveForNextScenario(); }
int32_t LeaveForBreakFrame() { return ImTopScene::LeaveForBreak(); }
int32_t MenuPhaseFrame() { return ImTopScene::MenuFrame(); }
void MenuPhaseEnter() { ImTopScene::Prepare(); }

constexpr ImTopPhaseRow Help(const char* key, int32_t delay) { return {.helpKey = key, .delay = delay}; }
constexpr ImTopPhaseRow Delay(int32_t delay) { return {.delay = delay}; }

constexpr std::array<ImTopPhaseRow, kImTopPhaseCount> kImTopPhases = {{
    Help("ImTop_Help_00", 0),  // 0 pilot list
    Help("ImTop_Help_01", 0),  // 1 training pilot list
    Help("ImTop_Help_02", 0),  // 2 skill-route window
    Help("ImTop_Help_03", 0),  // 3 the factory sub-menu's item
    Help("ImTop_Help_04", 0),  // 4 sub-order scene
    Help("ImTop_Help_05", 0),  // 5 robot list
    Help("ImTop_Help_06", 0),  // 6 upgrade robot list
    Help("ImTop_Help_07", 0),  // 7 parts robot list
    Help("ImTop_Help_08", 0),  // 8 equipment-change robot list
    Help("ImTop_Help_09", 0),  // 9 pilot transfer
    Help("ImTop_Help_10", 0),  // 10 unit search
    Help("ImTop_Help_11", 0),  // 11 the system sub-menu's item
    {.helpKey = "PLAX_INTERMISSION_HELP_BONUS",
     .enter = EnterImTopBonus,
     .frame = StepImTopBonus,
     .leave = LeaveImTopBonus,
     .delay = 6,
     .helpFromSystemText = 1},  // 12 bonus scenarios
    {.helpKey = "ImTop_Help_13", .enter = EnterImTopSave, .frame = StepImTopSave, .delay = 6},  // 13 save
    {.helpKey = "ImTop_Help_14", .enter = EnterImTopLoad, .frame = StepImTopLoad, .delay = 6},  // 14 load
    {.helpKey = "ImTop_Help_15", .enter = LeaveForNextEnter, .frame = LeaveForNextFrame, .delay = 12},  // 15
    Help("ImTop_Help_16", 6),  // 16
    Help("ImTop_Help_17", 6),  // 17
    {.enter = MenuPhaseEnter, .frame = MenuPhaseFrame, .delay = 0},  // 18 the menu
    Delay(6),                                                        // 19 system window, settings mode
    Delay(6),                                                        // 20 system window
    {.frame = LeaveForBreakFrame, .delay = 6},                       // 21 leave for the break
    {.frame = StepOpeningEventsPhase, .delay = 6},                   // 22 opening events
    Delay(0),                                                        // 23 factory shop, buying
    Delay(0),                                                        // 24 factory shop, selling
    Delay(6),                                                        // 25 crystal customisation
    {.enter = EnterImTopSave, .frame = StepImTopSave, .delay = 6},   // 26 save
    {.enter = EnterImTopLoad, .frame = StepImTopLoad, .delay = 6},   // 27 load
    Delay(0),                                                        // 28
    {.enter = EnterImTopBonus, .frame = StepImTopBonus, .leave = LeaveImTopBonus, .delay = 6},  // 29 bonus
    {.enter = EnterImTopWait, .frame = StepImTopWait, .delay = 6},   // 30 wait
    {.frame = StepImTopBackAtOnce, .delay = 6},                      // 31 back at once
    Delay(0),                                                        // 32 parts equipment, one unit
    Delay(0),                                                        // 33 parts equipment, holders of a part
    Delay(0),                                                        // 34 upgrade scene
    Delay(0),                                                        // 35 skill-program scene
    Delay(0),                                                        // 36 equipment change scene
    Delay(0),                                                        // 37 status screen from a list
    Delay(0),                                                        // 38 status screen from a scene
}};

// The rows in use: the table with the callbacks registered from above.
std::array<ImTopPhaseRow, kImTopPhaseCount> g_phases = kImTopPhases;

}  // namespace

const ImTopPhaseRow* GetImTopPhaseRowFromTable(int row) {
    return row >= 0 && row < kImTopPhaseCount ? &g_phases[static_cast<std::size_t>(row)] : nullptr;
}

void RegisterImTopPhase(int row, const ImTopPhaseCallbacks& callbacks) {
    if (row < 0 || row >= kImTopPhaseCount) return;
    ImTopPhaseRow& phase = g_phases[static_cast<std::size_t>(row)];
    phase.open = callbacks.open;
    phase.enter = callbacks.enter;
    phase.frame = callbacks.frame;
    phase.leave = callbacks.leave;
    phase.close = callbacks.close;
}

int32_t ImTopScene::FrameFromSortie() {
    const int32_t newest = PeekHistory();
    State().sortieGuard = 0;
    Frame();
    return State().sortieGuard == 0 && newest == -1 && GetInputManager().IsTriggered(kActionCancel) ? 1 : 0;
}
