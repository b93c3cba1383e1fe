// The factory shop's panes: the pane tables its window rows draw with. They read the shop state and its entries
// only. Sub-part numbering of each pane is given beside its function in shop_panes.cpp; the layouts follow it.
#pragma once
#include <array>
#include <cstdint>

#include "intermission/scenekit/scene_window_set.h"

// Buy list ("KZFK_D_Trader_A_Buy_Main"): 1 the rows, 2 and 3 the cursor bar in the product or the line-up rows,
// 4 the bought marks, 5 the two fixed images.
PaneTable ShopBuyListPanes();
// Part details ("KZFK_D_Trader_A_Buy_Sub_a") and robot details ("KZFK_D_Trader_A_Buy_Sub_b"): pane 1.
PaneTable ShopPartDetailPanes();
PaneTable ShopRobotDetailPanes();
// The product list (windows 3 and 13 and the product list's own first row): 1 the columns, 2 and 3 the cursor bar
// in column 0 or 1, 5 the two fixed images.
PaneTable ShopProductListPanes();
// The preview list ("KZFK_DL_Select_D_Trader"): 1 sort tabs, 2 the page's units, 3 the current unit, 4 the page,
// 5 the cursor bar.
PaneTable ShopPreviewListPanes();
// Sell list ("KZFK_D_Trader_B_Sell" as window 8): 1 the list, 2 the cursor bar, 3 the two fixed images.
PaneTable ShopSellListPanes();
// Sell count (the same layout as window 9): pane 1 only.
PaneTable ShopSellCountPanes();

// The terrain marks of the part details for a part's terrain type (byte 105 of its row): 5 each, type 1 clears
// the first, 2 the fourth, 3 the second, 4 the third; type 5 gives all 1, type 6 all 0.
std::array<uint8_t, 4> ShopTerrainMarks(int32_t type);
