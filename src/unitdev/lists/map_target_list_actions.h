// The Ok and Special1 handlers of the map's spirit target lists (the squad and unit layouts of
// "KZFK_List_TaishouUNIT"): they work on cast 0 of the spirit window the list was opened under, through the map's
// selection and execution services.
#pragma once
#include "ui/providers/list_window.h"

// Ok: with selected targets, the command runs on their squads; otherwise, under a spirit window, the squad at the
// list cursor is selected and the command runs on it alone (a squad that cannot be selected is refused with cue 6).
// Cue 18 otherwise. Returns 0.
int SpiritTargetList_OnConfirm(KZT_UIT_SF_ListWindow* window, void* parameter);
// Special1: toggles the first unit of the squad at the list cursor as a target of cast 0 (the list needs a parent):
// selected -> squad mode 2; deselected -> squad mode 1 and cue 18; beyond the SP budget -> cue 6. Returns 0.
int SpiritTargetList_OnToggle(KZT_UIT_SF_ListWindow* window, void* parameter);
