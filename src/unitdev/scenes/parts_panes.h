// The parts equipment scene's drawing: the two layouts of the mode ("KZFK_Jikko_KyoP_A" and "_B" in modes 0, 1, 3
// and 4, "KZFK_Jikko_KyoP_Dasshu_A" and "_B" in mode 2) with their pane tables. The callback numbers are those of the
// layouts: KyoP_A 1 header, 2 hints; KyoP_B 1 slot cursor, 2 list cursor, 3 slots, description and values, 4 tabs,
// 5 the list page, 6 page numbers, 7 slot frames; Dasshu_A 1 and 2 the hints; Dasshu_B 1 holder cursor, 2 the unit
// under the cursor, 3 holder rows, 4 page, 5 slot frames, 6 sort tabs, 7 marks.
#pragma once
#include <cstdint>

#include "intermission/scenekit/scene_window_set.h"

// Palette colours of the scene: an after-value lower or higher than before, the remove entry and the slot a holder
// gives up.
inline constexpr uint8_t kPartsLowerColour = 1;
inline constexpr uint8_t kPartsHigherColour = 2;
inline constexpr uint8_t kPartsRemoveColour = 7;

// Draws the two layouts of the current mode (nothing without a skin).
void DrawPartsScene();
PaneTable PartsSlotsHeaderPanes();
PaneTable PartsSlotsBodyPanes();
PaneTable PartsHoldersHeaderPanes();
PaneTable PartsHoldersBodyPanes();
// The palette colour of an after-value against its value before: 0 equal.
uint8_t PartsCompareColour(int32_t before, int32_t after);
