// The map's team lists (task kind 7): the units or the squads of one side group as a list window. The map's menu
// opens a unit view and a squad view per side group present; the lists of one view are chained over the groups
// and "Start" steps from the shown list to the next (from the last back to the first). The two views of a group
// are each other's companion. Closing any list closes every list of its chain and their companions. Choosing an
// entry hands its unit to the window that opened the lists.
//
// The launch list (a plain list window) shows the units aboard a carrier; choosing one launches it and opens its
// command menu.
#pragma once
#include <cstdint>

#include "ui/providers/list_window.h"

class KZT_UIT_TeamList : public KZT_UIT_SF_ListWindow {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    void Close(int unused) override;

    int32_t sideGroupIndex = 0;
    int32_t drawSkip = 0;  // frames whose drawing is skipped
    KZT_UIT_TeamList* firstOfChain = nullptr;
    KZT_UIT_TeamList* nextOfChain = nullptr;
    KZT_UITask* companion = nullptr;

protected:
    bool TakeDrawSkip() override;
};

inline constexpr int kTeamListTask = 7;
inline constexpr uint16_t kTeamListCloseRequest = 0x80;

// The game-state words of the team lists: the view of the last shown list (0 units, 1 squads) and the key of its
// last sort row.
int32_t GetTeamListViewMemory();
int32_t GetTeamListSortKeyWord();

// Action handlers of definitions 0 and 1 (unit view, squad view) and the hold handler of Special1.
int TeamListChooseUnit(KZT_UIT_SF_ListWindow* window, void* parameter);
int TeamListChooseSquad(KZT_UIT_SF_ListWindow* window, void* parameter);
int TeamListNextGroup(KZT_UIT_SF_ListWindow* window, void* parameter);
int ConfirmClearTeamMarkers(KZT_UIT_SF_ListWindow* window, void* parameter);
// The answer "yes" of the marker question: every marker of the dialog's parent list cleared. Returns 1.
int ClearTeamMarkers(KZT_UITask* dialog);

// The launch list's Ok (launch the unit at the cursor) and Special2 (its detail window) handlers, and the detail
// window's return: the list's cursor goes to the unit it ended on.
int LaunchFromCarrier(KZT_UIT_SF_ListWindow* window, void* parameter);
int OpenLaunchDetail(KZT_UIT_SF_ListWindow* window, void* parameter);
class KZT_UIT_AbilityWindow;
void SelectReturnedUnit(KZT_UIT_AbilityWindow* detail, vela::mt::Coordinator* unit);
