// The seven window rows of the top scene and their binding to its window set.
#include "intermission/seams/combat_records.h"
#include "intermission/topmenu/top_panes.h"
#include "intermission/topmenu/top_scene.h"
#include "script/addons/store_menu.h"

#include <array>

namespace {

constexpr int32_t kWindowAfterStoreCancel = 4;
constexpr int32_t kStoreMenuArgument = 1;

int32_t CombatRecordWaitRow() { return ImTopScene::CombatRecordWait(); }
int32_t StoreMenuRow() { return ImTopScene::StoreMenuInput(); }
int32_t MenuRow() { return ImTopScene::MenuInput(); }
int32_t SystemRow() { return ImTopScene::SystemMenuInput(); }
int32_t FactoryRow() { return ImTopScene::FactoryMenuInput(); }

std::array<SceneWindowDef, kImTopWindowCount> g_windows;

}  // namespace

// Every row hidden with its animation cleared; the set bound to row 0 with 0 current.
void InitImTopWindows() {
    BuildImTopPaneTables();
    g_windows = {{
        {.layoutKey = "KZFK_InterMission_TOP_Under", .panes = ImTopEmptyPanes()},
        {.layoutKey = "KZFK_InterMission_TOP", .panes = ImTopMenuPanes(), .callback = MenuRow},
        {.layoutKey = "KZFK_DL_Command_ImTop", .panes = ImTopSystemPanes(), .callback = SystemRow},
        {.layoutKey = "KZFK_DL_Command_ImTop", .panes = ImTopFactoryPanes(), .callback = FactoryRow},
        {.layoutKey = "KZFK_DL_Command_ImTop", .panes = ImTopEmptyPanes()},
        {.callback = StoreMenuRow},
        {.callback = CombatRecordWaitRow},
    }};
    ImTopScene::State().windows.Init(g_windows.data(), kImTopWindowCount, 0);
}

const SceneWindowDef& GetImTopWindow(int32_t n) { return g_windows[static_cast<std::size_t>(n)]; }

// The store menu while its window is current: Cancel makes window 4 current, a choice goes to the store's phase
// with the menu kept to come back to.
int32_t ImTopScene::StoreMenuInput() {
    const int32_t chosen = RunStoreMenu(kStoreMenuArgument);
    if (chosen == -2) {
        State().windows.SetCurrent(kWindowAfterStoreCancel);
    } else if (chosen >= 0) {
        PushHistory(kImPhaseMenu);
        ChangePhase(kImPhaseStoreFirst + chosen, 0, false, false);
    }
    return 0;
}

// Once the combat-record screen reports its end, it is closed and the menu window opens again.
int32_t ImTopScene::CombatRecordWait() {
    if (!StepCombatRecords()) return 0;
    EndCombatRecords();
    State().windows.Open(1);
    State().windows.SetCurrent(1);
    return 0;
}
