/*
 * Runs the factory's buy screen, its sell screen and a product list that can also be opened by
 * itself. The current window's handler answers the frame's input, works on one shared state record
 * and names the next current window; a negative result travels up through the step call to the top
 * menu phase, which then leaves the shop. Buying goes from list to question to award notices and
 * back, while selling puts a count window before the question and can detour through the parts
 * scene. Opening has to come first because it fills the entries the state points into, and buy
 * mode needs its closing call because it may have added a unit for the preview alone.
 */
#include "unitdev/shop/factory_shop.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "data/lists/unit_list_mng.h"
#include "data/progress_display.h"
#include "intermission/scenekit/draw_config.h"
#include "intermission/scenekit/notice_dialogs.h"
#include "intermission/scenekit/scene_text_format.h"
#include "intermission/scenekit/scene_window_set.h"
#include "rules/providers/text_table.h"
#include "intermission/topmenu/effect_backdrop.h"
#include "data/providers/im_resources.h"
#include "intermission/topmenu/top_scene.h"
#include "rules/parts/parts_stock.h"
#include "rules/unit_container.h"
#include "ui/key_help.h"
#include "unitdev/progress/production_unlocks.h"
#include "data/unlock_tracking.h"
#include "unitdev/scenes/parts_scene.h"
#include "unitdev/scenes/pilot_transfer.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/scenes/shop_take_off_mode.h"
#include "unitdev/shop/shop_panes.h"
#include "unitdev/shop/shop_robot_unit.h"
#include "unitdev/training/crystal_scene.h"

using vela::mt::Coordinator;
using namespace unitdev_scene;

namespace {

constexpr int kSeBought = 15;
constexpr int kSeCountConfirmed = 16;
constexpr int kQuestionStyle = 3;
constexpr uint32_t kCoverColour = 6;
constexpr int32_t kPhaseBuy = 23;
constexpr int32_t kPhaseSell = 24;

// Shared by the handlers here and handed out by GetFactoryShopState. Its entry pointers refer to
// entries held elsewhere, so a change of row, page or list has to be followed by a new `selected`.
FactoryShopState g_factory;
CoordinatorListMng g_shopPreview;
SceneWindowSet g_shopWindows;
SceneWindowSet g_productSet;

// The rows are addressed by the kShopWin constants, so their order has to match. Several rows
// share a resource name and differ in panes or handler, which is why a window is told apart by its
// row and not by its name.
SceneWindowDef g_shopRows[kShopWindowCount] = {
    {"KZFK_D_Trader_A_Buy_Main", ShopBuyListPanes(), ShopBuyListInput},
    {"KZFK_D_Trader_A_Buy_Sub_a", ShopPartDetailPanes(), nullptr},
    {"KZFK_D_Trader_A_Buy_Sub_b", ShopRobotDetailPanes(), nullptr},
    {"KZFK_DL_Hanyo_TradeList", ShopProductListPanes(), ShopProductHostInput},
    {"KZFK_DL_Select_D_Trader", ShopPreviewListPanes(), ShopPreviewListInput},
    {"KZFK_DL_Hanyo_Question", nullptr, ShopBuyQuestionInput},
    {"KZFK_DL_Hanyo_Caution", nullptr, ShopCautionInput},
    {"KZFK_DL_Hanyo_Caution", nullptr, ShopBuyNoticesInput},
    {"KZFK_D_Trader_B_Sell", ShopSellListPanes(), ShopSellListInput},
    {"KZFK_D_Trader_B_Sell", ShopSellCountPanes(), ShopSellCountInput},
    {"KZFK_DL_Hanyo_Question", nullptr, ShopSellQuestionInput},
    {"KZFK_DL_Hanyo_Question", nullptr, ShopEquipmentVisitInput},
    {"KZFK_DL_Hanyo_BonusCustom", nullptr, ShopSellNoticesInput},
    {"KZFK_DL_Hanyo_TradeList_P", ShopProductListPanes(), ProductListInput},
};

// A second, nested set: the buy screen steps it from inside its product host window, and
// StepProductList steps it directly. A change to a handler here therefore shows in both uses.
SceneWindowDef g_productSetRows[2] = {
    {"KZFK_DL_Hanyo_TradeList_P", ShopProductListPanes(), ProductListInput},
    {"KZFK_DL_Hanyo_TradeList_Z", kTacOptionsListPanes, ProductListTacOptionsInput},
};

// Both ends are excluded, so a point exactly on the edge shared by two neighbouring regions hits
// neither of them.
bool Within(float v, float low, float high) { return v > low && v < high; }
// The pointer as x / 960 and y / 540 - 1.
float RefX() { return PointerX() + 1.0f; }
// The screen centre (960, 540) becomes (1, 0), and the screen spans 0 to 2 across and -1 to 1
// down. The hit regions at the end use this frame, so raw PointerX values must not be passed to
// them.
float RefY() { return PointerY(); }


// The line-up slot of an entry, -1 for a product.
int32_t LineupSlotOf(const ShopEntry* entry) {
    // Compares addresses, not contents: a copy of a line-up entry would come out as -1.
    for (int32_t s = 0; s < kShopLineupCount; ++s) {
        if (&GetShopLineupEntry(s) == entry) return s;
    }
    return -1;
}

// The sell order's byte among the game progress record's window bytes.
uint8_t& SellOrderByte() {
    // kShopSellOrderByte counts from the start of the whole record, so the offset of windowBytes
    // is taken off to get an array index. A constant lying before the array would wrap to a huge
    // unsigned value and fail the assertion too.
    constexpr std::size_t kIndex = kShopSellOrderByte - offsetof(GameProgress, windowBytes);
    static_assert(kIndex < sizeof(GameProgress::windowBytes));
    return GetGameProgress().windowBytes[kIndex];
}

bool LeaveAllowed() { return GetSoundManager().IsBgmPlayIdle() != 0; }

void OpenHelp(const char* key) { OpenHelpMessageWithResult(key); }

// The lists' Cancel (-2 to leave, refused without a sound while a BGM play request is pending) and Help; whether
// either acted.
bool LeaveOrHelp(const char* helpKey, int32_t& result) {
    // `result` is what the calling handler should return, and the return value says that the input
    // was used up. A refused Cancel and Help give true with 0, so the list stays open and looks at
    // no further input in that frame.
    result = 0;
    if (Pressed(kActionCancel)) {
        if (!LeaveAllowed()) return true;
        PlaySe(kImSeCancel);
        result = -2;
        return true;
    }
    if (!Pressed(kActionHelp)) return false;
    OpenHelp(helpKey);
    return true;
}

void ShowBuyWindows() {
    g_shopWindows.Show(kShopWinBuyList);
    g_shopWindows.Show(IsShopRobotEntry(g_factory.selected) ? kShopWinRobotDetails : kShopWinPartDetails);
    g_shopWindows.SetCurrent(kShopWinBuyList);
}

// The pages do not wrap: a step past either end is refused and leaves the page alone. Selecting
// the same row again moves `selected` to the new page's product; on a line-up row it stays on the
// same entry, as the page does not enter into that lookup.
void ChangeBuyPage(int32_t step) {
    const int32_t page = g_factory.page + step;
    if (page < 0 || page >= kShopBuyPages) {
        PlaySe(kImSeRefuse);
        return;
    }
    g_factory.page = page;
    PlaySe(kImSeMove);
    SelectShopBuyRow(g_factory.buyRow);
}

// Products are numbered down the first column and then down the second. Cursor moves go through
// here so that row, column and selectedProduct stay in step.
void SelectProductCell(int32_t row, int32_t column) {
    g_factory.productRow = row;
    g_factory.productColumn = column;
    g_factory.selectedProduct = &GetShopProductEntry(row + kShopProductRowsPerPage * column);
}

// The product list's set for one frame: the screen covered and the backdrop stepped under the TAC options list.
int32_t DrawProductListSet() {
    if (g_productSet.IsCurrent(kProductListRowTacOptions)) {
        DrawRect(0.0f, 0.0f, 0.0f, 1920.0f, 1080.0f, kCoverColour);
        EffectBackdrop::StartOrStep();
    }
    return g_productSet.Draw();
}

void ResetProductCursor() {
    SelectProductCell(0, 0);
    g_productSet.ShowOnly(kProductListRowProducts);
}

int32_t SellRowsOnPage() {
    // The clamp gives 0 for an empty list and a short count on the last page. If a page held 10
    // rows, 23 entries would leave 23 - 20 = 3 rows on page 2.
    return std::clamp(g_factory.sellList.count - g_factory.sellPage * kShopSellRowsPerPage, 0, kShopSellRowsPerPage);
}
// The count is lowered by one before dividing so that a full last page adds no empty one: at 10
// rows a page, 20 entries end on page 1 and 21 on page 2.
int32_t SellLastPage() { return g_factory.sellList.count > 0 ? (g_factory.sellList.count - 1) / kShopSellRowsPerPage : 0; }

// Does not refresh `selected`, so callers read it again afterwards. The row is pulled up because
// the last page can be shorter. On an empty list the page clamps to 0 and the early return
// normally keeps the row from becoming -1.
void ChangeSellPage(int32_t page) {
    page = std::clamp(page, 0, SellLastPage());
    if (page == g_factory.sellPage) return;
    g_factory.sellPage = page;
    g_factory.sellRow = std::min(g_factory.sellRow, SellRowsOnPage() - 1);
    PlaySe(kImSeMove);
}

void ChangeSellCategory(int32_t category) {
    g_factory.sellCategory = category;
    RebuildShopSellList();
}

void StartEquipmentVisit() {
    ShopEntry* entry = GetSelectedSellEntry();
    // The visit needs a part that sits on some unit, which shows as held differing from
    // unequipped. With 5 held and 3 unequipped there are 2 to take off; with 5 and 5 the request
    // is refused.
    if (entry == nullptr || entry->held <= 0 || entry->held == entry->unequipped) {
        PlaySe(kImSeRefuse);
        return;
    }
    CoordinatorListMng& units = ImTopScene::State().lists[1];
    units.Begin(units.First());
    // Set before the holder list is built, so IsShopTakeOffMode already reports true during that
    // call. When no holder is found the flag has to go back to 0, since no visit follows that
    // would clear it.
    g_factory.equipmentVisit = 1;
    if (OpenPartHolderList(entry->partKind, 0) > 0) {
        g_shopWindows.HideAll();
        g_shopWindows.SetCurrent(kShopWinEquipmentVisit);
        PlaySe(kImSeConfirm);
        return;
    }
    g_factory.equipmentVisit = 0;
    PlaySe(kImSeRefuse);
}

// Moves from the list to the count window. Parts still equipped cannot be sold, so an entry with 4
// held and 0 unequipped is refused; otherwise the count starts at 1, which is sure to be in stock.
void DecideSale() {
    const ShopEntry* entry = GetSelectedSellEntry();
    if (entry == nullptr || entry->unequipped <= 0) {
        PlaySe(kImSeRefuse);
        return;
    }
    g_factory.chosenCount = 1;
    g_shopWindows.Hide(kShopWinSellList);
    g_shopWindows.Open(kShopWinSellCount);
    PlaySe(kImSeConfirm);
}

void OpenSellQuestion() {
    const ShopEntry* entry = GetSelectedSellEntry();
    PlaySe(kSeCountConfirmed);
    g_factory.questionOpen = 1;
    char text[1024];
    FormatShopSellQuestion(text, sizeof(text), TextTable::GetLine("Com_FactorySell", 0, {}), g_factory.chosenCount,
                           entry != nullptr ? entry->name : nullptr);
    OpenNoticeDialog(kQuestionStyle, text);
    g_shopWindows.Open(kShopWinSellQuestion);
}

void ChangeSellCount(int32_t step) {
    const ShopEntry* entry = GetSelectedSellEntry();
    const int32_t limit = entry != nullptr ? entry->unequipped : 1;
    // The upper bound is raised to at least 1 because std::clamp is undefined when its high bound
    // lies below the low one. With 3 unequipped and a count of 3, a step of +1 stays at 3 and
    // returns without a sound.
    const int32_t count = std::clamp(g_factory.chosenCount + step, 1, std::max(limit, 1));
    if (count == g_factory.chosenCount) return;
    g_factory.chosenCount = count;
    PlaySe(kImSeMove);
}

// The top menu's phases. Entering the intermission fills the line-up from what its stage package part produced.
void BuildLineupOfIntermission() {
    // The source has to be set before the build, which takes no argument of its own.
    SetShopLineupSourceData(ImTopScene::StagePartData());
    BuildShopLineup();
}
void EnterBuyPhase() {
    OpenFactoryBuy();
    BgmPlay(kImBgmFactory, 0);
}
void EnterSellPhase() {
    OpenFactorySell();
    BgmPlay(kImBgmFactory, 0);
}
int32_t ShopPhaseFrame() {
    // Any negative step result ends the shop, such as the -2 that LeaveOrHelp gives for Cancel.
    // Handlers that merely switch windows must therefore return 0.
    if (StepFactoryShop() < 0) {
        ImTopScene::ChangePhase(-1, 0, false, false);
        BgmPlay(kImBgmIntermission, 0);
    }
    return 0;
}
// The order is stored apart from the closing call because CloseFactoryShop returns early when
// there is no preview unit. It is written whether or not cursor memory is on; that setting is
// looked at when the sell screen opens.
void LeaveSellPhase() {
    CloseFactoryShop();
    StoreShopSellOrder();
}

}  // namespace

bool IsShopRobotEntry(const ShopEntry* entry) {
    return entry != nullptr && entry->lineup != nullptr && entry->lineup->kind == kShopLineupRobot;
}

// A product's price takes precedence over a line-up price, and an entry with neither costs 0.
int32_t GetShopEntryPrice(const ShopEntry& entry) {
    if (entry.product != nullptr) return entry.product->price;
    return entry.lineup != nullptr ? entry.lineup->price : 0;
}

FactoryShopState& GetFactoryShopState() { return g_factory; }
SceneWindowSet& GetFactoryShopWindows() { return g_shopWindows; }
SceneWindowSet& GetProductListWindows() { return g_productSet; }
CoordinatorListMng& GetShopPreviewList() { return g_shopPreview; }

bool IsShopTakeOffMode() { return g_factory.equipmentVisit != 0; }

// This also forgets previewUnit, by which CloseFactoryShop knows that a unit may have to be
// removed. An open buy screen should be closed before this is called.
void ResetFactoryShop() {
    g_shopPreview.Clear();
    g_factory = FactoryShopState{};
    g_shopWindows.Init(g_shopRows, kShopWindowCount, -1);
    g_shopWindows.HideAll();
    g_productSet.Init(g_productSetRows, 2, -1);
    g_productSet.HideAll();
}

void RegisterFactoryShopPhases() {
    RegisterImTopPhase(kPhaseBuy,
                       {BuildLineupOfIntermission, EnterBuyPhase, ShopPhaseFrame, CloseFactoryShop, nullptr});
    RegisterImTopPhase(kPhaseSell, {nullptr, EnterSellPhase, ShopPhaseFrame, LeaveSellPhase, nullptr});
}

void StoreShopSellOrder() { SellOrderByte() = static_cast<uint8_t>(g_factory.sellOrder); }

int32_t LoadShopSellOrder() {
    // The byte comes from saved progress and is unsigned, so checking the upper bound is enough; a
    // value outside the known orders falls back to 0 before it can reach the sort.
    const int32_t order = SellOrderByte();
    return order < kShopSellOrders ? order : 0;
}

// ---- Buy mode ----

void OpenFactoryBuy() {
    EffectBackdrop::Begin();
    RefreshShopEntries();
    g_productSet.Init(g_productSetRows, 2, -1);
    ResetProductCursor();
    g_shopPreview.Clear();
    // Wipes the product choice that ResetProductCursor has just made, hence the two pointers set
    // again below. It must also stay ahead of the preview code, whose previewUnit and
    // previewBought would otherwise be lost.
    g_factory = FactoryShopState{};
    g_factory.selectedProduct = &GetShopProductEntry(0);
    g_factory.selected = &GetShopProductEntry(0);
    g_shopWindows.Init(g_shopRows, kShopWindowCount, -1);
    // Only the first line-up slot is looked at for a robot to preview.
    const ShopLineupRecord& first = GetShopLineupRecord(0);
    if (first.kind == kShopLineupRobot) {
        // A robot the player already has is previewed as it is and marked bought, so closing
        // leaves it alone. Otherwise a unit is added for the time the screen is open and
        // previewBought stays 0, which tells CloseFactoryShop to remove it unless it is bought
        // meanwhile.
        Coordinator* unit = FindUnitByRobotId(first.id);
        if (unit != nullptr) {
            g_factory.previewBought = 1;
        } else {
            AddOrRemoveRobotUnit(kShopRobotUnitAdd, first.id);
            unit = FindUnitByRobotId(first.id);
        }
        g_factory.previewUnit = unit;
    }
    g_factory.previewSort = 1;
    if (g_factory.previewUnit != nullptr) {
        BuildTransferPilotList(g_shopPreview, g_factory.previewUnit);
        g_factory.previewCurrent = g_shopPreview.First();
        g_shopPreview.Begin(g_factory.previewCurrent);
    }
    g_shopWindows.HideAll();
    g_shopWindows.Show(kShopWinBuyList);
    g_shopWindows.Show(kShopWinPartDetails);
    g_shopWindows.SetCurrent(kShopWinBuyList);
}

// The first rows show the current product page and the rows below them the line-up, which is the
// same on each page. If a page held 14 products, row 3 on page 1 would be product 3 + 14 = 17, and
// row 15 would be line-up slot 1. The details window is swapped to suit the entry's kind.
void SelectShopBuyRow(int32_t row) {
    g_factory.buyRow = row;
    g_factory.selected = row < kShopProductRowsPerPage
                          ? &GetShopProductEntry(row + kShopProductRowsPerPage * g_factory.page)
                          : &GetShopLineupEntry(row - kShopProductRowsPerPage);
    const bool robot = IsShopRobotEntry(g_factory.selected);
    g_shopWindows.Show(robot ? kShopWinRobotDetails : kShopWinPartDetails);
    g_shopWindows.Hide(robot ? kShopWinPartDetails : kShopWinRobotDetails);
}

void DecideShopPurchase() {
    ShopEntry* entry = g_factory.selected;
    // Nothing is paid here; this just decides whether the question may open. A price equal to the
    // chips passes: 500 chips buy an entry at 500 but not one at 501. A robot also needs its
    // preview unit, because that unit is what the player receives.
    const bool refused = entry == nullptr || entry->available == 0 || entry->bought != 0 ||
                         GetShopEntryPrice(*entry) > GetChips() ||
                         (IsShopRobotEntry(entry) && g_factory.previewUnit == nullptr);
    if (refused) {
        PlaySe(kImSeRefuse);
        return;
    }
    char text[1024];
    FormatSceneText(text, TextTable::GetLine("Com_FactoryBuy", 0, {}),
                    {static_cast<uint32_t>(GetShopEntryPrice(*entry)), entry->name});
    OpenNoticeDialog(kQuestionStyle, text);
    g_shopWindows.Open(kShopWinBuyQuestion);
    PlaySe(kImSeConfirm);
}

// Expects DecideShopPurchase to have compared the price with the chips, as that test is not
// repeated. The bought mark is tested again and set here, so a second call for the same entry
// takes no more chips.
void ExecuteShopPurchase() {
    ShopEntry* entry = g_factory.selected;
    if (entry == nullptr || entry->bought != 0) return;
    const bool robot = IsShopRobotEntry(entry);
    if (robot && g_factory.previewUnit == nullptr) return;
    SubtractChips(GetShopEntryPrice(*entry));
    entry->bought = 1;
    if (entry->product != nullptr) {
        // The two sources record a purchase differently: a product has its own game flag, a
        // line-up entry is marked by its slot number.
        GameFlagSet(entry->product->purchasedFlag);
    } else {
        MarkShopLineupBought(LineupSlotOf(entry));
    }
    if (robot) {
        // The unit was already added for the preview, so a robot purchase adds nothing. This mark
        // is what makes CloseFactoryShop keep it.
        g_factory.previewBought = 1;
    } else {
        AddPartStock(entry->partKind, 1);
    }
    if (entry->product != nullptr) NotifyProductionPurchased();
    PlaySe(kSeBought);
}

int32_t ShopBuyListInput() {
    const bool up = Repeat(kActionUp);
    const bool down = Repeat(kActionDown);
    if (up != down) {
        // Going up adds the row count less one instead of subtracting one, since % of a negative
        // number would be negative. From row 0 this gives the last row, and down from the last row
        // gives 0.
        SelectShopBuyRow((g_factory.buyRow + (up ? kShopBuyRows - 1 : 1)) % kShopBuyRows);
        PlaySe(kImSeMove);
        return 0;
    }
    const int32_t wheel = Wheel();
    if (Pressed(kActionLeft) || Pressed(kActionRight) || wheel != 0) {
        // Left outranks Right and both outrank the wheel, whose positive direction means the
        // previous page.
        ChangeBuyPage(Pressed(kActionLeft) || (!Pressed(kActionRight) && wheel > 0) ? -1 : 1);
        return 0;
    }
    if (Pressed(kActionSpecial2)) {
        PlaySe(kImSeConfirm);
        g_shopWindows.HideAll();
        g_productSet.ShowOnly(kProductListRowProducts);
        g_shopWindows.Open(kShopWinProductHost);
        return 0;
    }
    if (int32_t result = 0; LeaveOrHelp("KHKW_FACTORY_BUY", result)) return result;
    const float x = RefX();
    const float y = RefY();
    if (Clicked()) {
        if (const int32_t arrow = ShopBuyPageArrowAt(x, y); arrow != 0) {
            ChangeBuyPage(arrow);
            return 0;
        }
    }
    const int32_t row = ShopBuyRowAt(x, y);
    // A click selects the row and asks the question in one go, while hovering merely selects. The
    // Moved() test below keeps a resting pointer from pulling the cursor back after a key press.
    if (row >= 0 && Clicked()) {
        SelectShopBuyRow(row);
        DecideShopPurchase();
        return 0;
    }
    if (row >= 0 && Moved() && row != g_factory.buyRow) {
        SelectShopBuyRow(row);
        PlaySe(kImSeMove);
        return 0;
    }
    if (Pressed(kActionOk)) DecideShopPurchase();
    return 0;
}

int32_t ShopBuyQuestionInput() {
    const int answer = DrawAndPollGeneralDialog();
    // A negative answer means the dialog is still open, 0 is yes and other values are no.
    if (answer < 0) return 0;
    g_shopWindows.Hide(kShopWinBuyQuestion);
    if (answer != 0) {
        g_shopWindows.SetCurrent(kShopWinBuyList);
        return 0;
    }
    ExecuteShopPurchase();
    // After a yes, the notices window gets the input next; its handler hands control back to the
    // list once the award notices have closed.
    g_shopWindows.SetCurrent(kShopWinBuyNotices);
    return 0;
}

int32_t ShopCautionInput() {
    if (DrawAndPollGeneralDialog() >= 0) g_shopWindows.SetCurrent(kShopWinBuyList);
    return 0;
}

namespace {

// Once the award notices have closed: back to the list `window` with the entries refreshed.
int32_t ReturnAfterAwardNotices(int32_t window) {
    if (!StepAwardNotices()) return 0;
    g_shopWindows.SetCurrent(window);
    RefreshShopEntries();
    return 0;
}

}  // namespace

int32_t ShopBuyNoticesInput() { return ReturnAfterAwardNotices(kShopWinBuyList); }

int32_t ShopPreviewListInput() {
    const int32_t count = g_shopPreview.Count();
    // Page and row counts are kept at 1 or more, even for an empty list, because both serve as
    // divisors below. If a page held 8 rows, 17 entries would make (17 - 1) / 8 + 1 = 3 pages, the
    // last with one row.
    const int32_t pages = count > 0 ? (count - 1) / kShopPreviewRowsPerPage + 1 : 1;
    const int32_t rows = std::clamp(count - g_factory.previewPage * kShopPreviewRowsPerPage, 1, kShopPreviewRowsPerPage);
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        g_shopWindows.Hide(kShopWinPreviewList);
        g_shopWindows.SetCurrent(kShopWinBuyList);
        return 0;
    }
    if (Repeat(kActionUp) || Repeat(kActionDown)) {
        g_factory.previewRow = (g_factory.previewRow + (Repeat(kActionUp) ? rows - 1 : 1)) % rows;
    } else if (Repeat(kActionLeft) || Repeat(kActionRight)) {
        g_factory.previewPage = (g_factory.previewPage + (Repeat(kActionLeft) ? pages - 1 : 1)) % pages;
        // `rows` was worked out for the page just left, so the new page is counted afresh before
        // the row is limited to it.
        const int32_t onPage = std::clamp(count - g_factory.previewPage * kShopPreviewRowsPerPage, 1,
                                          kShopPreviewRowsPerPage);
        g_factory.previewRow = std::min(g_factory.previewRow, onPage - 1);
    } else if (Pressed(kActionNext) || Pressed(kActionPrevious)) {
        g_factory.previewSort = (g_factory.previewSort + (Pressed(kActionPrevious) ? kShopPreviewSortModes - 1 : 1)) %
                             kShopPreviewSortModes;
    } else {
        return 0;
    }
    PlaySe(kImSeMove);
    g_shopPreview.SetCursor(g_factory.previewPage * kShopPreviewRowsPerPage + g_factory.previewRow);
    g_factory.previewCurrent = g_shopPreview.Current();
    return 0;
}

// ---- The product list ----

int32_t ShopProductHostInput() {
    // The nested set's -1 closes the list and brings the buy windows back. It is not passed on,
    // since a negative result from this handler would leave the whole shop.
    if (DrawProductListSet() == -1) {
        g_shopWindows.Hide(kShopWinProductHost);
        ShowBuyWindows();
    }
    return 0;
}

int32_t ProductListInput() {
    const bool up = Repeat(kActionUp);
    const bool down = Repeat(kActionDown);
    const bool left = Repeat(kActionLeft);
    const bool right = Repeat(kActionRight);
    if (up || down || left || right) {
        int32_t row = g_factory.productRow;
        int32_t column = g_factory.productColumn;
        // Opposite keys cancel out, while one vertical and one horizontal key together move
        // diagonally. With two columns, 1 - column serves for both left and right.
        if (up != down) row = (row + (up ? kShopProductRowsPerPage - 1 : 1)) % kShopProductRowsPerPage;
        if (left != right) column = 1 - column;
        if (row != g_factory.productRow || column != g_factory.productColumn) {
            SelectProductCell(row, column);
            PlaySe(kImSeMove);
        }
        return 0;
    }
    if (Pressed(kActionNext) || Pressed(kActionPrevious)) {
        PlaySe(kImSeMove);
        g_productSet.ShowOnly(kProductListRowTacOptions);
        return 0;
    }
    if (Pressed(kActionCancel)) {
        // Cancel is refused until the backdrop reports ready, so the list cannot be closed before
        // then.
        if (!EffectBackdrop::IsReady()) {
            PlaySe(kImSeRefuse);
            return 0;
        }
        PlaySe(kImSeCancel);
        return -1;
    }
    if (Pressed(kActionHelp)) {
        OpenHelp("KHKW_PRODUCTLIST_2");
        return 0;
    }
    if (Moved()) {
        const int32_t cell = ProductListCellAt(RefX(), RefY());
        if (cell >= 0) {
            const int32_t row = cell % kShopProductRowsPerPage;
            const int32_t column = cell / kShopProductRowsPerPage;
            if (row != g_factory.productRow || column != g_factory.productColumn) {
                SelectProductCell(row, column);
                PlaySe(kImSeMove);
            }
        }
    }
    return 0;
}

int32_t ProductListTacOptionsInput() {
    // Back from the options returns to the products inside the same set. Other results go out
    // unchanged, so a -1 closes the product list just as Cancel on the products does.
    const int32_t result = TacOptionsListInput();
    if (result == kTacOptionsListBack) {
        g_productSet.ShowOnly(kProductListRowProducts);
        return 0;
    }
    return result;
}

// Opens the list outside the shop: StepProductList then runs it frame by frame and
// CloseProductList ends it. It shares the product cursor and entries with the buy screen, but
// leaves that screen's window set alone.
void OpenProductList() {
    EffectBackdrop::Begin();
    RefreshShopEntries();
    g_productSet.Init(g_productSetRows, 2, -1);
    ResetProductCursor();
}

int32_t StepProductList() { return DrawProductListSet(); }

void CloseProductList() {
    g_productSet.HideAll();
    g_productSet.ClearCurrent();
    // While the top scene is entered the backdrop is left running; it is stopped just for a list
    // opened outside that scene.
    if (!ImTopScene::IsEntered()) EffectBackdrop::Stop();
}

// ---- Sell mode ----

void OpenFactorySell() {
    FillShopSellEntries();
    // Unlike OpenFactoryBuy, this resets single fields and keeps the rest of the record, among it
    // previewUnit and the product cursor.
    g_factory.chosenCount = 0;
    g_factory.questionOpen = 0;
    g_factory.equipmentVisit = 0;
    g_factory.buyRow = 0;
    g_factory.page = 0;
    g_factory.sellRow = 0;
    g_factory.sellPage = 0;
    // The stored order has to be read before RebuildShopSellList at the end, which sorts by it.
    g_factory.sellOrder = IsCursorMemoryEnabled() ? LoadShopSellOrder() : 0;
    g_factory.sellCategory = 0;
    g_shopWindows.Init(g_shopRows, kShopWindowCount, -1);
    g_shopWindows.HideAll();
    g_shopWindows.Open(kShopWinSellList);
    RebuildShopSellList();
}

void RebuildShopSellList() {
    BuildShopSellList(g_factory.sellList, g_factory.sellCategory, g_factory.sellOrder);
    // Row and page go back to 0 before the entry is looked up, as the lookup uses both; the other
    // way round it would apply the old position to the new list. An empty category leaves
    // `selected` null.
    g_factory.sellRow = 0;
    g_factory.sellPage = 0;
    g_factory.selected = GetSelectedSellEntry();
}

ShopEntry* GetSelectedSellEntry() {
    // With 10 rows a page, page 2 and row 3 would give index 23. A list of 23 entries ends at 22,
    // so the result would be null, and callers have to allow for that.
    const int32_t index = g_factory.sellPage * kShopSellRowsPerPage + g_factory.sellRow;
    return index >= 0 && index < g_factory.sellList.count ? g_factory.sellList.entries[static_cast<size_t>(index)] : nullptr;
}

void FormatShopSellQuestion(char* out, int32_t size, const char* format, int32_t count, const char* name) {
    // Translated lines may put the name before the number, so the arguments follow the order found
    // in the text: "%d x %s" gets count then name, "%s: %d" gets name then count. A line without
    // "%d" gets the name first.
    const char* number = format != nullptr ? std::strstr(format, "%d") : nullptr;
    const char* text = format != nullptr ? std::strstr(format, "%s") : nullptr;
    // A negative size becomes an empty buffer; cast directly to size_t it would turn into a huge
    // length.
    const std::span<char> buffer(out, static_cast<size_t>(std::max(size, 0)));
    if (number != nullptr && (text == nullptr || number < text)) {
        FormatSceneText(buffer, format, {count, name});
    } else {
        FormatSceneText(buffer, format, {name, count});
    }
}

int32_t ShopSellListInput() {
    // Changing the category and leaving are handled ahead of the empty-list return below, so the
    // player can still get out of a category with no parts.
    if (Pressed(kActionPrevCatPage) || Pressed(kActionNextCatPage)) {
        ChangeSellCategory((g_factory.sellCategory + (Pressed(kActionPrevCatPage) ? kShopSellCategories - 1 : 1)) %
                           kShopSellCategories);
        return 0;
    }
    if (int32_t result = 0; LeaveOrHelp("KHKW_FACTORY_SALE", result)) return result;
    const float x = RefX();
    const float y = RefY();
    if (Clicked()) {
        if (const int32_t tab = ShopSellCategoryTabAt(x, y); tab >= 0) {
            if (tab != g_factory.sellCategory) ChangeSellCategory(tab);
            return 0;
        }
    }
    // The row movement below takes % of the rows on the page, which is 0 for an empty list, so
    // nothing past this point may run without entries.
    if (g_factory.sellList.count <= 0) return 0;
    const bool up = Repeat(kActionUp);
    if (up || Repeat(kActionDown)) {
        const int32_t rows = SellRowsOnPage();
        g_factory.sellRow = (g_factory.sellRow + (up ? rows - 1 : 1)) % rows;
        g_factory.selected = GetSelectedSellEntry();
        PlaySe(kImSeMove);
        return 0;
    }
    const int32_t wheel = Wheel();
    if (Repeat(kActionLeft) || Repeat(kActionRight) || wheel != 0) {
        ChangeSellPage(g_factory.sellPage + (Repeat(kActionLeft) || (!Repeat(kActionRight) && wheel > 0) ? -1 : 1));
        g_factory.selected = GetSelectedSellEntry();
        return 0;
    }
    if (Pressed(kActionNext) || Pressed(kActionPrevious)) {
        PlaySe(kImSeMove);
        g_factory.sellOrder = (g_factory.sellOrder + (Pressed(kActionPrevious) ? kShopSellOrders - 1 : 1)) % kShopSellOrders;
        // The entries stay the same, so the list is sorted in place rather than rebuilt, and the
        // cursor goes back to the top.
        SortShopSellList(g_factory.sellList, g_factory.sellOrder);
        g_factory.sellRow = 0;
        g_factory.sellPage = 0;
        g_factory.selected = GetSelectedSellEntry();
        return 0;
    }
    if (Pressed(kActionSpecial1)) {
        StartEquipmentVisit();
        return 0;
    }
    if (Clicked()) {
        if (const int32_t arrow = ShopSellPageArrowAt(x, y); arrow != 0) {
            ChangeSellPage(g_factory.sellPage + arrow);
            g_factory.selected = GetSelectedSellEntry();
            return 0;
        }
    }
    const int32_t row = ShopSellRowAt(x, y);
    // The hit test knows the bands of a full page, so a band below the last entry of a short page
    // has to be ruled out here.
    const bool onRow = row >= 0 && row < SellRowsOnPage();
    // A click counts even on the row already selected and goes on to the sale; hovering acts just
    // when it reaches another row.
    if (onRow && (Clicked() || (Moved() && row != g_factory.sellRow))) {
        if (row != g_factory.sellRow) PlaySe(kImSeMove);
        g_factory.sellRow = row;
        g_factory.selected = GetSelectedSellEntry();
        if (!Clicked()) return 0;
        DecideSale();
        return 0;
    }
    if (Pressed(kActionOk)) DecideSale();
    return 0;
}

int32_t ShopSellCountInput() {
    const int32_t wheel = Wheel();
    if (Repeat(kActionLeft) || Repeat(kActionRight) || wheel != 0) {
        // Here a negative wheel lowers the count, whereas in the lists a positive wheel goes to
        // the lower page.
        ChangeSellCount(Repeat(kActionLeft) || (!Repeat(kActionRight) && wheel < 0) ? -1 : 1);
        return 0;
    }
    if (Pressed(kActionCancel)) {
        PlaySe(kImSeCancel);
        g_shopWindows.HideAll();
        g_shopWindows.Open(kShopWinSellList);
        return 0;
    }
    bool confirm = Pressed(kActionOk);
    if (!confirm && Clicked()) {
        const ShopEntry* entry = GetSelectedSellEntry();
        const int32_t limit = entry != nullptr ? entry->unequipped : 0;
        // An arrow clicked when the count is already at its end confirms instead. With 3
        // unequipped, the right arrow goes from 1 to 2, then to 3, and the next click opens the
        // question. The hit regions lie on the selected row, hence the row argument.
        switch (ShopSellCountHitAt(RefX(), RefY(), g_factory.sellRow)) {
        case -1:
            if (g_factory.chosenCount > 1) {
                --g_factory.chosenCount;
            } else {
                confirm = true;
            }
            break;
        case 1:
            if (g_factory.chosenCount < limit) {
                ++g_factory.chosenCount;
            } else {
                confirm = true;
            }
            break;
        case 2: confirm = true; break;
        default: break;
        }
    }
    if (confirm) OpenSellQuestion();
    return 0;
}

int32_t ShopSellQuestionInput() {
    const int answer = DrawAndPollGeneralDialog();
    if (answer < 0) return 0;
    g_factory.questionOpen = 0;
    if (answer == 0) {
        // The count was limited to the unequipped parts while it was chosen, and the selection has
        // not moved since, so the entry here is the one named in the question.
        if (ShopEntry* entry = GetSelectedSellEntry()) SellShopPart(*entry, g_factory.chosenCount);
        PlaySe(kSeBought);
    } else {
        PlaySe(kImSeCancel);
    }
    g_shopWindows.HideAll();
    g_shopWindows.Show(kShopWinSellList);
    // A sale passes through the notices window, which refreshes the entries on its way back. A no
    // goes straight to the list, not to the count window.
    g_shopWindows.SetCurrent(answer == 0 ? kShopWinSellNotices : kShopWinSellList);
    return 0;
}

int32_t ShopSellNoticesInput() { return ReturnAfterAwardNotices(kShopWinSellList); }

int32_t ShopEquipmentVisitInput() {
    // Anything but -1 means the parts scene is still running, and the shop windows stay hidden
    // meanwhile.
    if (StepPartsScene() != -1) return 0;
    g_shopWindows.HideAll();
    g_shopWindows.Open(kShopWinSellList);
    g_factory.equipmentVisit = 0;
    // Parts may have been taken off during the visit, so the counts are read again before the list
    // is drawn; the next sale is limited by them.
    if (ShopEntry* entry = GetSelectedSellEntry()) RereadShopSellCounts(*entry);
    // The sell list is drawn in the frame the visit ended, with its new counts, but takes no input until the next
    // frame: the Cancel that closed the parts scene must not leave the shop as well.
    g_shopWindows.DrawShown();
    return 0;
}

// ---- Open, step, close ----

int32_t StepFactoryShop() { return g_shopWindows.Draw(); }

// Does nothing without a preview unit, and clears the pointer at the end, so calling it twice is
// harmless.
void CloseFactoryShop() {
    if (g_factory.previewUnit == nullptr) return;
    g_shopPreview.Clear();
    if (g_factory.previewBought == 0) {
        // The unit is removed by the id in line-up slot 0, the same slot OpenFactoryBuy took it
        // from. The line-up must not be rebuilt while the buy screen is open, or another id would
        // be removed.
        const ShopLineupRecord& first = GetShopLineupRecord(0);
        AddOrRemoveRobotUnit(kShopRobotUnitRemove, first.id);
    }
    g_factory.previewUnit = nullptr;
    g_factory.previewCurrent = nullptr;
}

// ---- Pointer regions ----

namespace {

// The row of `rows` rows `pitch` high from `top` that y falls in; -1 for none.
int32_t RowBandAt(float y, float top, float pitch, int32_t rows) {
    // With top -0.75 and pitch 0.088, y = -0.6 lies between -0.662 and -0.574 and gives row 1.
    for (int32_t i = 0; i < rows; ++i) {
        if (Within(y, pitch * static_cast<float>(i) + top, pitch * static_cast<float>(i + 1) + top)) return i;
    }
    return -1;
}

}  // namespace

int32_t ShopBuyRowAt(float x, float y) {
    if (!Within(x, 1.1f, 2.0f)) return -1;
    const int32_t product = RowBandAt(y, -0.75f, 0.088f, kShopProductRowsPerPage);
    if (product >= 0) return product;
    // The lower block is numbered on from the products, so its first band returns
    // kShopProductRowsPerPage, as SelectShopBuyRow expects.
    const int32_t below = RowBandAt(y, 0.56f, 0.088f, kShopBuyRows - kShopProductRowsPerPage);
    if (below >= 0) return below + kShopProductRowsPerPage;
    return -1;
}

int32_t ShopBuyPageArrowAt(float x, float y) {
    // The result is already a page step, -1 or 1, with 0 for no arrow, and goes straight into
    // ChangeBuyPage.
    if (!Within(y, -0.89f, -0.79f)) return 0;
    if (Within(x, 1.43f, 1.5f)) return -1;
    return Within(x, 1.58f, 1.65f) ? 1 : 0;
}

int32_t ProductListCellAt(float x, float y) {
    for (int32_t c = 0; c < 2; ++c) {
        // Column 0 spans x 0.38 to 1.10 and column 1 spans 1.10 to 1.82. The point (1.3, -0.5)
        // falls in column 1, row 2, and returns 2 + kShopProductRowsPerPage, which
        // ProductListInput splits again with % and /.
        if (!Within(x, 1.0f + 0.72f * static_cast<float>(c) - 0.62f, 1.0f + 0.72f * static_cast<float>(c + 1) - 0.62f)) {
            continue;
        }
        const int32_t r = RowBandAt(y, -0.69f, 0.089f, kShopProductRowsPerPage);
        if (r >= 0) return r + kShopProductRowsPerPage * c;
    }
    return -1;
}

int32_t ShopSellRowAt(float x, float y) {
    if (!Within(x, 0.12f, 1.88f)) return -1;
    return RowBandAt(y, -0.45f, 0.09f, kShopSellRowsPerPage);
}

int32_t ShopSellPageArrowAt(float x, float y) {
    if (!Within(y, -0.75f, -0.66f)) return 0;
    if (Within(x, 1.7f, 1.78f)) return -1;
    return Within(x, 1.86f, 1.94f) ? 1 : 0;
}

int32_t ShopSellCategoryTabAt(float x, float y) {
    if (!Within(y, 0.53f, 0.62f)) return -1;
    for (int32_t i = 0; i < kShopSellCategories; ++i) {
        // The tabs are 0.13 wide from 1.245, so x = 1.55 lies between 1.505 and 1.635 and gives
        // tab 2.
        if (Within(x, 1.245f + 0.13f * static_cast<float>(i), 1.245f + 0.13f * static_cast<float>(i + 1))) return i;
    }
    return -1;
}

int32_t ShopSellCountHitAt(float x, float y, int32_t row) {
    if (!Within(y, 0.089f * static_cast<float>(row) - 0.45f, 0.089f * static_cast<float>(row + 1) - 0.45f)) return 0;
    // The arrows are tested before the row because they overlap its span of 0.12 to 1.88; tested
    // later, a click on the left arrow would come back as 2, the confirmation.
    if (Within(x, 1.7f, 1.77f)) return -1;
    if (Within(x, 1.86f, 1.93f)) return 1;
    return Within(x, 0.12f, 1.88f) ? 2 : 0;
}
