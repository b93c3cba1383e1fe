// Selection dialog definition 32: the tactics choice (attack, defence, all-out attack) on the tactics layout, whose
// row element measures the row pitch from the skin on every draw and whose guide explains the order under the
// cursor. Its decide callback is the music selector's start of the music-file choice, which acts only on that
// selector's own window: for any other dialog a choice leaves the dialog open.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

struct DrawParam;
class KZT_UIT_MultiLineSelectDlg;

inline constexpr int32_t kTacticsDialogId = 32;
inline constexpr int32_t kTacticsDialogRows = 3;

// Enters definition 32 in the selection dialogs' definition list.
void RegisterTacticsDialog();

// Row element 2 of "KZFK_DL_Select_Senjutu": the dialog's row pitch becomes the line pitch of the element's text 0,
// which it then draws without a string.
void MeasureTacticsRow(SkinRecord element, DrawParam* param);
// Element 1 of "KZFK_MapG_Senjutu1": line 0 of the guide text of the cursor row.
void DrawTacticsGuide(SkinRecord element, DrawParam* param);
// The draw callback: the definition's layout, then the guide layout, both with the dialog as context.
void DrawTacticsSelectWindow(KZT_UIT_MultiLineSelectDlg* dialog);
