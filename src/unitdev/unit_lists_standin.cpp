// Stand-in: reloads, links, titles and cursor clears are only noted; the parameter records are blank.
#include "unitdev/unit_lists.h"
#include "unitdev/unit_lists_standin.h"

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
    static int32_t records[4][2][4] = {};
    if (group < 0 || group > 3 || pane < 0 || pane > 1) return nullptr;
    return records[group][pane];
}

void LinkTeamListWindows(KZT_UITask* window, KZT_UITask* next) { standin::UnitLists().links.emplace_back(window, next); }

void SetListWindowTitle(KZT_UITask* window, const char* key) {
    standin::UnitLists().titles.emplace_back(window, key != nullptr ? key : "");
}

void* TakeOffListParams() {
    static int32_t record[4] = {};
    return record;
}

void* SituationListParams(int32_t which, CoordinatorListMng* units) {
    // {list definition, unit list}; the real record belongs to the list windows.
    struct Record {
        int32_t definition;
        CoordinatorListMng* units;
    };
    static Record records[2] = {};
    Record& record = records[which == 0 ? 0 : 1];
    record = {which == 0 ? 0 : 1, units};
    return &record;
}

void SetListWindowKeyHelp(KZT_UITask* window, const char* key) {
    standin::UnitLists().keyHelps.emplace_back(window, key != nullptr ? key : "");
}

void SetListWindowFlags(KZT_UITask* window, uint32_t flags) { standin::UnitLists().flags.emplace_back(window, flags); }

void ClearTakeOffListCursors() { ++standin::UnitLists().takeOffCursorClears; }

int32_t GetRememberedTeamListPane() { return 0; }
