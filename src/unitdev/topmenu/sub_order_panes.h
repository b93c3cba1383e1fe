// The pane tables of the sub-order scene's windows (callback n of a window's skin part runs entry n).
#pragma once
#include "intermission/scenekit/scene_window_set.h"

// Together these callbacks draw the scene's windows from the shared sub-order state, which they
// read and do not change, so selections and assignments must be settled before drawing.
void DrawSubOrderTopPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderKindPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderItemCursorPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderRemainingPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderFixedPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderListPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderRowCursorPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderSlotCursorPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderRunPane(SkinRecord sub, DrawParam* param);
void DrawSubOrderRunImagePane(SkinRecord sub, DrawParam* param);

// Entry 0 is null in all five tables. DrawSubOrderListPane serves both the list and slot windows,
// at entry 2 of each.
extern const SkinCallback kSubOrderTopPanes[4];
extern const SkinCallback kSubOrderSinglePanes[4];
extern const SkinCallback kSubOrderRunPanes[3];
extern const SkinCallback kSubOrderListPanes[5];
extern const SkinCallback kSubOrderSlotPanes[5];
