// The unit and pilot selection window (task kind 47): the acting squad's robot on the left, the pilots aboard it on
// the right, one pane taking input while the other is drawn dimmed. The pilot pane's Ok opens the spirit command
// window for the chosen pilot; the parts command opens the same window with its own pilot lists.
#pragma once
#include "map/windows/command_list_panes.h"
#include "ui/dialogs/list_dialogs.h"

#include <array>
#include <cstdint>

inline constexpr int kUnitPilotSelectTask = 47;
// The list definitions of the window: the robot pane and the pilot pane.
inline constexpr int32_t kSelectRobotListId = 24;
inline constexpr int32_t kSelectPilotListId = 25;
// Pilot rows a crew walk fills at most.
inline constexpr int kPilotSelectRowCount = kListItemCapacity;

// The focus (KZT_UIT_TwoPaneCommand) is 0 on the robot pane (the embedded list), 1 on the pilot pane.
class KZT_UIT_UnitPilotSelect : public KZT_UIT_TwoPaneCommand {
public:
    // `parameters` points at a ListDialogOpenParams: the pilot pane's definition first, the robot pane's second.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    void Close(int) override {}
    // The pilot rows anew for that member of the acting squad, the cursor on the first row.
    void RebuildCandidates(int32_t memberIndex) override;
};

// The pilot rows of the window's crew walks (the window is the only one open at a time).
extern std::array<PilotRingEntry, kPilotSelectRowCount> PilotSelectEntries;

// The crew of the unit in the window's link slot: its main pilot, then each pilot related to the previous one by
// the unit's robot id, until the chain ends, comes back to the main pilot or 16 rows are filled; each row with the
// unit carrying the pilot and that unit's values. The number of rows.
int32_t ListUnitCrewForSelect(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
// The unit of the window's link as the one robot row, its Ok disabled once the unit's squad has acted; 1, or 0
// without a unit.
int32_t ListRobotForSelect(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
// The pilot pane's Ok: the spirit command window (kind 23) for the chosen pilot as the window's child; the window
// and its parent wait behind it.
int OpenSpiritCommandForPilot(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t argument);

// Registers the window's list definitions (24 and 25) with the list family.
void RegisterUnitPilotSelectLists();
