// The free cursor (task kind 2), the root task of the player phase: it reads the player's input on the map, moves
// the camera between squads, shows the skill area of the squad under the cursor and the marked cells, and opens
// the windows of the player phase: the unit command menu, the map menu, the information window, the ability
// window, the help window and the quick actions. While a window it opened runs, it is switched off (no input, no
// drawing) and the window's end switches it on again.
#pragma once
#include <array>
#include <cstdint>

#include "ui/providers/mini_info_window.h"
#include "ui/menus/command_menu.h"

// Messages (0, n) the free cursor answers: its information window closed; reopen it after a delay (the value the
// frame count); a squad was chosen elsewhere (the value the squad).
inline constexpr int kFreeCursorInfoClosed = kMiniInfoClosedMessage;
inline constexpr int kFreeCursorInfoDelay = 8;
inline constexpr int kFreeCursorTagChosen = 29;
// Message (1, 2): a unit chosen in another window (the value the unit).
inline constexpr int kFreeCursorUnitChosen = 2;

// The filters of the squad cycling.
enum class CycleFilter { Enemies, Allies };

// The free cursor runs the command items' handlers as a command menu would (the quick actions), so it is a command
// menu window that draws nothing of its own.
class KZT_UIT_FreeCursor : public KZT_CommandMenuMng {
public:
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // Always 0, or the result of a quick action's handler.
    int Update(int unused) override;
    void Close(int unused) override;
    int OnMessage(int message, int operation, void* value) override;

    std::array<int32_t, 4> openParameters{};
    KZT_UITask* infoWindow = nullptr;
    rask::mt::TagDun* rangeTag = nullptr;  // the squad whose range a first "Open_Map_Menu" shows
    uint8_t delayFrames = 0;
    MiniInfoLandRecord landRecord;

private:
    int HandleInput(KZT_UI_TaskMng& manager);
    void OpenInfoWindow();
    void CloseInfoWindow();
    int OpenMenuOrRange(KZT_UI_TaskMng& manager, bool click);
    void OpenCommandMenu(KZT_UI_TaskMng& manager, rask::mt::TagDun* tag);
    int RunQuickAction(KZT_UI_TaskMng& manager);
    void CentreOn(rask::mt::TagDun* tag);
};

// The next (or previous) squad after `current` among the squads of the all-squads list the filter takes, wrapping
// around; the first one when `current` is not among them; null when none is, or when the only one is `current` and
// it no longer qualifies.
rask::mt::TagDun* CycleUnit(bool next, CycleFilter filter, rask::mt::TagDun* current);
// The terrain values and name of the cell under the map cursor (entry 0 without a camera) into the record.
void FillCursorTerrainInfo(MiniInfoLandRecord& record);
// The land window at height y showing the terrain of the cell under the map cursor (the target selections' land
// window: they keep no record of their own).
void DrawCursorLandWindow(float y);
// The quick action's command for an option value (1..3) on a unit or an empty cell; -1 for none.
int32_t QuickActionCommand(uint8_t option, bool onUnit);
// The unit commands a quick action may use, from the squad's command availability (one bit per command code):
// transform and spirit removed for a squad of none of the sides 0 to 3, the ability always there, transform
// replaced by its toggle.
uint64_t QuickActionUnitCommands(uint64_t available, bool outsidePlayerSides);
