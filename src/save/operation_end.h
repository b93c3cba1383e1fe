// The operation-end report of the save layer (general dialog 0): its open hook and its pane.
#pragma once
#include "draw2d/skin/skin.h"

#include <cstdint>

class KZT_UIT_DispDialog;

// Asks the script layer to build the current operation's list ("SC_OPERATION_BUILD").
void OperationEndOpenHook(KZT_UIT_DispDialog* dialog, int32_t id);
// Draws the operation title and list.
void OperationEndPane(SkinRecord subPart, DrawParam* param);
