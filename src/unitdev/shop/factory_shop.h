// The factory shop: the intermission's trade in TacP. Buy mode lists the 24 production items (two pages of 12) and
// the three line-up items, asks before each purchase and shows the award notices after it; its product list is a
// read-only overview of the production items, also opened from the combat records. Sell mode lists the part kinds
// ever obtained by category and sort order, sells any number of a kind's unequipped copies and can send the player
// to the parts scene to take off equipped copies first. The shop is a window set whose window callbacks take the
// input; its state is one static record.
#pragma once
#include <cstdint>

#include "unitdev/shop/shop_entries.h"

class CoordinatorListMng;
class SceneWindowSet;
namespace vela::mt {
class Coordinator;
}

// Windows of the shop's window set (4, 6 and 13 are reached by no path of the shop; they exist as data).
enum FactoryShopWindow : int32_t {
    kShopWinBuyList = 0,
    kShopWinPartDetails = 1,
    kShopWinRobotDetails = 2,
    kShopWinProductHost = 3,
    kShopWinPreviewList = 4,
    kShopWinBuyQuestion = 5,
    kShopWinCaution = 6,
    kShopWinBuyNotices = 7,
    kShopWinSellList = 8,
    kShopWinSellCount = 9,
    kShopWinSellQuestion = 10,
    kShopWinEquipmentVisit = 11,
    kShopWinSellNotices = 12,
    kShopWinProductList = 13,
    kShopWindowCount = 14,
};
// Rows of the product list's own window set: the production items and the TAC options list.
inline constexpr int32_t kProductListRowProducts = 0;
inline constexpr int32_t kProductListRowTacOptions = 1;

inline constexpr int32_t kShopBuyRows = 15;  // 12 product rows of the page, then the three line-up rows
inline constexpr int32_t kShopProductRowsPerPage = 12;
inline constexpr int32_t kShopBuyPages = 2;
inline constexpr int32_t kShopPreviewRowsPerPage = 10;
inline constexpr int32_t kShopPreviewSortModes = 3;

struct FactoryShopState {
    int32_t buyRow = 0;
    int32_t page = 0;
    int32_t chosenCount = 0;
    uint8_t questionOpen = 0;
    ShopEntry* selected = nullptr;
    int32_t sellOrder = 0;
    int32_t sellCategory = 0;
    ShopSellList sellList{};
    int32_t sellRow = 0;  // row within the page
    int32_t sellPage = 0;
    float rowStep = 0;
    vela::mt::Coordinator* previewUnit = nullptr;
    uint8_t previewBought = 0;
    int32_t previewRow = 0;
    int32_t previewPage = 0;
    int32_t previewSort = 0;
    vela::mt::Coordinator* previewCurrent = nullptr;
    int32_t productColumn = 0;
    int32_t productRow = 0;
    ShopEntry* selectedProduct = nullptr;
    uint8_t equipmentVisit = 0;
};

FactoryShopState& GetFactoryShopState();
// A line-up entry that sells a robot.
bool IsShopRobotEntry(const ShopEntry* entry);
// The entry's price in TacP (products and line-up entries; 0 for a sell entry).
int32_t GetShopEntryPrice(const ShopEntry& entry);
SceneWindowSet& GetFactoryShopWindows();
SceneWindowSet& GetProductListWindows();
CoordinatorListMng& GetShopPreviewList();
// Zeroes the state and both window sets (soft reset, tests).
void ResetFactoryShop();

void OpenFactoryBuy();
void OpenFactorySell();
// One frame: the shop window set's result (-2: the player leaves).
int32_t StepFactoryShop();
void CloseFactoryShop();
// The sell order the top menu keeps in the game progress record when the player leaves sell mode, and reads back.
void StoreShopSellOrder();
int32_t LoadShopSellOrder();

// The product list outside the shop: 0 while it stays open, -1 once the player leaves it.
void OpenProductList();
int32_t StepProductList();
void CloseProductList();

// The top menu's phases 23 (buying) and 24 (selling) and the line-up refresh of its entry, installed at start-up.
void RegisterFactoryShopPhases();

// The buy list's row: rows 0..11 select product row + 12 x page, rows 12..14 the line-up entries; window 2 is shown
// for a robot entry, window 1 otherwise.
void SelectShopBuyRow(int32_t row);
// Ok on the selected entry: the buy question when it is available, not bought, affordable (and, for a robot, has a
// preview unit to hand over), else the buzzer.
void DecideShopPurchase();
// The purchase the buy question agreed to.
void ExecuteShopPurchase();
// The sell list rebuilt for the current category and order, the first entry selected.
void RebuildShopSellList();
// The entry under the sell cursor, null for an empty list.
ShopEntry* GetSelectedSellEntry();
// The text of the sell question for the chosen count and entry ("Com_FactorySell": the count goes where "%d" stands,
// before or after the name).
void FormatShopSellQuestion(char* out, int32_t size, const char* format, int32_t count, const char* name);

// The window callbacks.
int32_t ShopBuyListInput();
int32_t ShopProductHostInput();
int32_t ShopPreviewListInput();
int32_t ShopBuyQuestionInput();
int32_t ShopCautionInput();
int32_t ShopBuyNoticesInput();
int32_t ShopSellListInput();
int32_t ShopSellCountInput();
int32_t ShopSellQuestionInput();
int32_t ShopEquipmentVisitInput();
int32_t ShopSellNoticesInput();
int32_t ProductListInput();
int32_t ProductListTacOptionsInput();

// Pointer regions on the 1920 x 1080 reference as x / 960 and y / 540 - 1 (bounds exclusive); -1 outside.
int32_t ShopBuyRowAt(float x, float y);
// -1 previous, +1 next, 0 neither.
int32_t ShopBuyPageArrowAt(float x, float y);
// The cell as row + 12 x column.
int32_t ProductListCellAt(float x, float y);
int32_t ShopSellRowAt(float x, float y);
int32_t ShopSellPageArrowAt(float x, float y);
int32_t ShopSellCategoryTabAt(float x, float y);
// On the selected row's line of the sell count: -1 the minus button, +1 the plus button, 2 elsewhere on the row,
// 0 off the row.
int32_t ShopSellCountHitAt(float x, float y, int32_t row);
