// The handlers of the command-menu items and the callbacks of the windows they open. A handler gets the menu, the
// item's task kind or mode and its parameter; most open a child window in the menu's manager with the menu's
// target, make the menu its parent and switch the menu off until the child ends. The result is the menu's update
// result: 0 keep running, 1 done, 2 close every map task, 3 close back to the focus window; the sortie-side menus
// return the chosen mode.
#pragma once
#include "ui/menus/command_menu.h"

int32_t OpenItemTask(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenAttackItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenSearchItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t ConfirmPhaseEnd(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenTeamLists(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t ReturnItemMode(KZT_CommandMenuMng* menu, int32_t mode, void* parameter);
int32_t OpenSpiritItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t EndUnitAction(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenAbilityItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenListDialogItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenPartsItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenTransformItem(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenTakeOffList(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t LoadIntoCarrier(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t ChangeMoveLayer(KZT_CommandMenuMng* menu, int32_t layer, void* parameter);
int32_t SingleSeparate(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenSeparationDialog(KZT_CommandMenuMng* menu, int32_t row, int32_t index);
int32_t ConfirmSpecialCommand(KZT_CommandMenuMng* menu, int32_t command, void* parameter);
int32_t SpecialCommandByCrew(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);
int32_t OpenSystemCommand(KZT_CommandMenuMng* menu, int32_t kind, void* parameter);

// The move-layer code for a movement type (0..3) and the layer asked for (0..3); -1: no change (also outside the
// table).
int32_t MoveLayerCode(int32_t movementType, int32_t layer);
// The number of confirmation lines of special command n (0..5); 0 outside.
int32_t SpecialCommandLineCount(int32_t command);

// The ability window (kind 8) for a link's target from the free cursor, which becomes its parent; true when it
// opened.
bool OpenAbilityWindowForTarget(KZT_UITask* freeCursor, const KZT_TagCoordSet* link, bool withList);
// The special-command group (1..3) of the unit's crew slot in its squad; -1 for none.
int32_t GetSpecialCommandGroup(rask::mt::TagDun* tag, vela::mt::Coordinator* unit);

class KZT_UIT_MultiLineSelectDlg;
// List definition 30 (the units that may give a special command): the first unit of the data list as item 0,
// disabled while the map's special commands may not be used; 1, or 0 for an empty list.
int32_t FillSpecialCommandList(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data);
// The chosen unit's special command is confirmed on the window's parent menu, the window waiting behind the
// confirmation; a unit without special command leaves the list (3) unless the free cursor's unit menu is open (0).
int SelectSpecialCommandUnit(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t argument);
