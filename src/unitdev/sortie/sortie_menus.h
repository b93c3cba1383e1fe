// The menus of the sortie preparation: the sortie command menu (Select, Prepare, Operation, Relocate, Quick save)
// and one plain command menu shared by the prepare menu (intermission screens over the sortie) and the mothership
// menu (the upgrade or parts equipment scene for the chosen ship). Each is one static object, never listed in a task
// manager: the sortie tasks open, step and draw it themselves every frame.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"
#include "ui/menus/command_menu.h"

// State flag 4 of the sortie windows: hidden while a screen runs over them.
inline constexpr uint16_t kSortieWindowHidden = 4;

// The sub-menu's step state: -1 choosing, -2 a screen has just ended, 0 or more the screen running.
inline constexpr int16_t kSubMenuChoosing = -1;
inline constexpr int16_t kSubMenuScreenEnded = -2;
inline constexpr int16_t kMothershipUpgradeRunning = 6;
inline constexpr int16_t kMothershipPartsRunning = 7;

struct SortieSubMenuState {
    int16_t stepState = kSubMenuChoosing;
    uint8_t drawn = 0;  // drawn this frame; cleared when hidden or cancelled
};

KZT_SortieCommandMenu& GetSortieCommandMenu();
KZT_CommandMenuMng& GetSortiePrepareMenu();
SortieSubMenuState& GetSortieSubMenuState();

// Sortie command menu. Step: -1 nothing chosen (or hidden), else 4 Select, 5 Prepare, 6 Operation, 7 Relocate,
// 8 Quick save.
void OpenSortieCommandMenu(int32_t slotCount);
int32_t StepSortieCommandMenu();
void DrawSortieCommandMenu();
void SetSortieFilledCount(int32_t filled);
void ReleaseSortieCommandMenu();

// Sub-menus: row 5 the prepare menu, row 6 the mothership menu.
void OpenSortieSubMenu(int32_t row);
void OpenSortiePrepareMenu();
void OpenMothershipCommandMenu();
// One frame of input: -1 nothing, -2 cancelled, n >= 0 the chosen item's value minus 1.
int32_t HandleSortieSubMenuInput();
// -2 when the menu was left, else -1.
int32_t StepSortiePrepareMenu();
int32_t StepMothershipCommandMenu();
void DrawSortieSubMenu();

// The intermission top-menu row each prepare item opens (parts, parts exchange, pilot change, upgrade, skill route,
// skill program, search).
inline constexpr int32_t kPrepareItemTopRows[7] = {7, 8, 9, 6, 2, 1, 10};

// The panes of "KZFK_MapG_Shutugeki1" (entries 1 and 2): the help line with the "Start" glyph while a squad is
// assigned and the menu is active, and the "Ok" glyph.
void DrawSortieMenuHelpPane(SkinRecord cell, DrawParam* param);
void RunSortieMenuOkHint(SkinRecord cell, DrawParam* param);
