// The unit search's grid window (task kind 27): on the map it is opened by the command menu with the category to
// show and searches the player's units on the map; in the intermission the top menu opens it on the auxiliary task
// manager with its candidate lists (OpenUnitSearch), polls it each frame and closes it. A chosen item with results
// opens the result list (task kind 28) on the same manager, and the grid waits blocked until that list wakes it.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "ui/ui_task.h"
#include "unitdev/search/search_grid_input.h"

inline constexpr int kSearchMainTaskKind = 27;
inline constexpr int kSearchResultTaskKind = 28;
inline constexpr int kSearchRefreshSpiritsOp = 26;
inline constexpr int kSearchRebuildCacheOp = 27;

// The open record of the map's command menu.
struct SearchMainOpenRecord {
    int32_t category = 0;
};

class KZT_UIT_SearchMain : public KZT_UITask_Wnd {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    int Update(int unused) override;
    void Close(int unused) override;
    // After the base handling, message 0 op 26 reads the spirit states again (map mode); op 27 rebuilds the map
    // window list cache, on the map context in map mode.
    int OnMessage(int message, int operation, void* value) override;

    // Intermission mode over the menu's lists.
    void StartInIntermission(const CoordinatorListMng* units, const CoordinatorListMng* abilityUnits,
                             CoordinatorListMng* results, const SearchHighlightTable* highlight);

    SearchGridSession session;
    // The grid's item pitch (normalised): the text pitch of its layout once drawn.
    float itemPitch = 17.0f;
    // Map mode: the map cursor cell when the grid opened, where the camera goes back on closing.
    int32_t savedCellX = 0;
    int32_t savedCellY = 0;
    // Map mode's own lists: the spirit and skill candidates, the ability candidates, the results.
    CoordinatorListMng mapUnits;
    CoordinatorListMng mapAbilityUnits;
    CoordinatorListMng mapResults;
};

// Registers task kind 27 with the UI task factory.
void RegisterUnitSearchTaskClass();

// Opens the grid on the auxiliary task manager in intermission mode, the spirit category shown, items marked by the
// highlight table (may be null) highlighted; every candidate pilot's six spirit display states reset (state 6, no
// windows). 1, or 0 when no task was created.
int32_t OpenUnitSearch(const CoordinatorListMng* units, const CoordinatorListMng* abilityUnits,
                       CoordinatorListMng* results, const SearchHighlightTable* highlight);
// One update of the auxiliary task manager: -2 when it closed everything; the index in the result list of a row
// chosen since the last poll (reported once); otherwise -1.
int32_t PollUnitSearchResult();
// Closes every task of the auxiliary manager.
void CloseUnitSearch();
// The category of the open grid window; -1 when none is open.
int32_t GetUnitSearchCategory();
