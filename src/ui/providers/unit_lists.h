// The unit screens' services that map windows use: refilling a unit list window and the list windows' parameters.
#pragma once
#include <cstdint>

class KZT_UITask;
namespace vela::mt {
class Coordinator;
}

// Refills a list window's unit list from its open parameters, sorts it and puts the cursor on the unit.
void ReloadTeamUnitList(KZT_UITask* listWindow, vela::mt::Coordinator* unit);

// The open parameters of the team list windows (task kind 7) for a side group (0..3) and pane (0, 1).
void* TeamListParams(int32_t group, int32_t pane);
// Links a team list window to the next one of its chain (the other pane, or the next group's window).
void LinkTeamListWindows(KZT_UITask* window, KZT_UITask* next);
// The team list pane the cursor memory keeps (0 or 1).
int32_t GetRememberedTeamListPane();
