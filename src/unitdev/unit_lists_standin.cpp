// Stand-in: reloads and links are only noted; the parameter records are blank.
#include "unitdev/unit_lists.h"
#include "unitdev/unit_lists_standin.h"

// Records the unit-list calls in one static control object, made on first use, which the reload
// and link functions write and ResetUnitLists replaces with a fresh one.
standin::UnitListControl& standin::UnitLists() {
    static UnitListControl control;
    return control;
}

void standin::ResetUnitLists() { UnitLists() = UnitListControl{}; }

void ReloadTeamUnitList(KZT_UITask* listWindow, vela::mt::Coordinator*) {
    ++standin::UnitLists().reloads;
    standin::UnitLists().lastReloaded = listWindow;
}

void* TeamListParams(int32_t group, int32_t pane) {
    // Static, so the returned pointers stay valid; callers share these records, and ResetUnitLists
    // does not blank them again.
    static int32_t records[4][2][4] = {};
    if (group < 0 || group > 3 || pane < 0 || pane > 1) return nullptr;
    return records[group][pane];
}

void LinkTeamListWindows(KZT_UITask* window, KZT_UITask* next) { standin::UnitLists().links.emplace_back(window, next); }

int32_t GetRememberedTeamListPane() { return 0; }
