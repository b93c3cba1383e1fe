/*
 * Draws the shop's windows from the shop state and the entry lists, without changing either. The
 * functions at the end return tables of pane callbacks; a callback receives its skin record and
 * draw parameters, wraps them in a PaneDrawContext and fills the layout's numbered texts, numbers,
 * images and programs. Repeated rows reuse one set of layout items by shifting the parameters'
 * position, and DimScope darkens rows or images that are out of play. The entries, the selection
 * and the sell list must be up to date before drawing, as nothing is rebuilt here.
 */
#include "unitdev/shop/shop_panes.h"

#include <algorithm>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/master/master_lookups.h"
#include "data/progress_display.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "intermission/pictures/status_pictures.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/parts/parts_stock.h"
#include "rules/robots/part_bonus.h"
#include "unitdev/scenes/scene_panes.h"
#include "unitdev/shop/factory_shop.h"

using vela::mt::Coordinator;

namespace shoppanes {
namespace {

using scenepanes::DrawKeyHint;
using scenepanes::PilotNameOrNone;

// Row pitches and offsets as the pointer regions place the rows (normalised units, 2 a screen height or width).
constexpr float kBuyRowPitch = 0.088f;
constexpr float kLineupRowsOffset = 0.56f + 0.75f;  // line-up row 0 below product row 0
constexpr float kProductRowPitch = 0.089f;
constexpr float kProductColumnPitch = 0.72f;
constexpr float kSellRowPitch = 0.09f;
constexpr float kPreviewRowPitch = 0.09f;
constexpr int32_t kShownCategories = 5;
constexpr int32_t kDetailFillerKind = 44;
constexpr uint32_t kSmallPictureRobot = 0x3e00204u;
// The fixed images of the buy list: the key items of actions 0 and 26.
constexpr int32_t kFixedImageActionA = 0;
constexpr int32_t kFixedImageActionB = 26;

// Fetched anew at each use, so a pane draws the state as it stands in that frame.
FactoryShopState& State() { return GetFactoryShopState(); }
// Names can be null, for example on a product entry without a production row.
const char* Safe(const char* text) { return text != nullptr ? text : ""; }

// The category icon of a part: its category + 1 for categories 0..4, else 0.
int CategoryIcon(const ShopEntry& entry) {
    // An entry without a part, such as a robot, has category -1 and so gets image 0.
    const int32_t category = GetShopPartCategory(entry);
    return category >= 0 && category < kShownCategories ? category + 1 : 0;
}

// The buy list's row r (0..14): an entry of the page's products or of the line-up.
const ShopEntry& BuyRowEntry(int32_t row) {
    // On page 1, row 3 is product 15. Rows 12 to 14 ignore the page, so the same line-up stands
    // under both pages.
    return row < kShopProductRowsPerPage ? GetShopProductEntry(row + kShopProductRowsPerPage * State().page)
                                         : GetShopLineupEntry(row - kShopProductRowsPerPage);
}
float BuyRowOffset(int32_t row) {
    // Row 13, the second line-up row, lies at 1.31 + 0.088 = 1.398.
    return row < kShopProductRowsPerPage
               ? kBuyRowPitch * static_cast<float>(row)
               : kLineupRowsOffset + kBuyRowPitch * static_cast<float>(row - kShopProductRowsPerPage);
}

// Half brightness while it lives (nothing when `on` is false).
class DimScope {
public:
    // The condition is settled once and kept as the pointer, so the destructor undoes exactly what
    // was begun, also when a loop leaves its body through continue.
    DimScope(DrawParam* param, bool on) : param_(on ? param : nullptr) { DrawParam::DimOn(param_); }
    ~DimScope() { DrawParam::DimOff(param_); }
    // A copy would end the dimming a second time in its own destructor.
    DimScope(const DimScope&) = delete;
    DimScope& operator=(const DimScope&) = delete;

private:
    DrawParam* param_;
};

// The offsets stay in param on return, so the bar has to be the last thing a caller draws.
void DrawCursorBar(SkinRecord sub, DrawParam* param, float dx, float dy) {
    PaneDrawContext ctx(sub, param);
    param->x += dx;
    param->y += dy;
    ctx.DrawImage(0, 0, true);
}

void DrawTwoFixedImages(SkinRecord sub, DrawParam* param, bool dimSecond) {
    PaneDrawContext ctx(sub, param);
    ctx.DrawImage(0, 0, false);
    // Starts after the first image, which therefore keeps full brightness.
    DimScope dim(param, dimSecond);
    ctx.DrawImage(0, 1, false);
}

// ---- Buy list ----

// Number 0 TacP; per row: text 0 the name, number 1 the price, image 0 the category icon, program 0 a robot's
// element; program 1 the page {page + 1, 2}.
void PaneBuyRows(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    // Read once, so the total shown and the colour of all prices rest on the same amount.
    const int32_t tacp = GetChips();
    DrawPaneNumber(ctx, tacp, 0);
    // Row positions are computed from this saved origin, not added up from row to row, and the
    // origin is put back after the loop.
    const float y = param->y;
    for (int32_t row = 0; row < kShopBuyRows; ++row) {
        const ShopEntry& entry = BuyRowEntry(row);
        param->y = y + BuyRowOffset(row);
        DimScope dim(param, entry.bought != 0);
        ctx.DrawText(Safe(entry.name), 0, 0, false);
        if (IsShopRobotEntry(&entry)) {
            ctx.DrawElementWithValue(entry.lineup->id, 0, 0);
        } else {
            ctx.DrawImage(CategoryIcon(entry), 0, false);
        }
        // A bought row shows no price; PaneBuyBoughtMarks puts its mark there instead.
        if (entry.bought != 0) continue;
        const int32_t price = GetShopEntryPrice(entry);
        // Does not add to the dimming above: past the continue the entry is not bought, so the
        // outer scope is inactive.
        DimScope unavailable(param, entry.available == 0);
        // A price equal to the player's TacP is affordable and keeps the normal colour.
        if (tacp < price) {
            DrawNumberInColour(ctx, price, 1, kAlertColour);
        } else {
            DrawPaneNumber(ctx, price, 1);
        }
    }
    // Without this the page element would be drawn at the offset of row 14, 1.486 below its place.
    param->y = y;
    ctx.DrawElementWithPair(State().page, kShopBuyPages, 0, 1);
}

// The cursor is split over two panes with origins of their own; the row decides which of them
// draws, so one bar is visible at a time.
void PaneBuyCursorProducts(SkinRecord sub, DrawParam* param) {
    if (State().buyRow >= kShopProductRowsPerPage) return;
    DrawCursorBar(sub, param, 0.0f, BuyRowOffset(State().buyRow));
}

void PaneBuyCursorLineup(SkinRecord sub, DrawParam* param) {
    if (State().buyRow < kShopProductRowsPerPage) return;
    // This pane's origin is already line-up row 0, so the offset to the line-up is taken off
    // again: row 14 gives 1.486 - 1.31 = 0.176.
    DrawCursorBar(sub, param, 0.0f, BuyRowOffset(State().buyRow) - kLineupRowsOffset);
}

// Image 0 on every bought row.
void PaneBuyBoughtMarks(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const float y = param->y;
    for (int32_t row = 0; row < kShopBuyRows; ++row) {
        if (BuyRowEntry(row).bought == 0) continue;
        // Uses the same offsets as PaneBuyRows, which keeps the marks level with their rows; a
        // change of pitch must go through BuyRowOffset.
        param->y = y + BuyRowOffset(row);
        ctx.DrawImage(0, 0, false);
    }
    param->y = y;
}

void PaneBuyFixedImages(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    DrawKeyHint(ctx, kFixedImageActionA, 0);
    DrawKeyHint(ctx, kFixedImageActionB, 1);
}

// ---- Details ----

// Numbers 0..6 the seven figures and 7 the held count; images 0..3 plain, 4 the grade; program 0 the terrain
// marks; text 0 the entry's text.
void PanePartDetails(SkinRecord sub, DrawParam* param) {
    const ShopEntry* entry = State().selected;
    // For a locked item, a robot or no selection the panel is filled with the figures of part 44
    // instead, so the item's own values stay hidden. The text further down still comes from the
    // entry, which for a locked item is the hint.
    const bool shown = entry != nullptr && entry->available != 0 && entry->part != nullptr;
    const BoostPartRow* row = shown ? entry->part : GetPartMasterRow(kDetailFillerKind);
    PaneDrawContext ctx(sub, param);
    if (row != nullptr) {
        // The last figure falls back to the all-weapons range when the non-melee range is 0:
        // values 0 and 1 show 1, values 2 and 1 show 2.
        const int32_t figures[7] = {row->movement, row->maxHp,    row->maxEn,
                                    row->armour,   row->mobility, row->sight,
                                    row->rangeNonMelee != 0 ? row->rangeNonMelee : row->rangeAll};
        for (int n = 0; n < 7; ++n) DrawPaneNumber(ctx, figures[n], n);
        for (int n = 0; n < 4; ++n) ctx.DrawImage(0, n, false);
        // The grant value doubles as the image index; values outside 1 to 3 leave the grade empty.
        if (row->movementGrant >= 1 && row->movementGrant <= 3) ctx.DrawImage(row->movementGrant, 4, false);
        std::array<uint8_t, 4> marks = ShopTerrainMarks(row->terrainOverride);
        ctx.DrawElementWithData(marks.data(), 0, 0);
    }
    // Left out for the filler, whose count would belong to another part; a negative count shows as
    // 0.
    if (shown) DrawPaneNumber(ctx, std::max(GetPartStockCount(entry->partKind), 0), 7);
    if (entry != nullptr && entry->text != nullptr) ctx.DrawText(entry->text, 0, 0, entry->textIsKey != 0);
}

// Text 0 the entry's text; the robot picture at its place.
void PaneRobotDetails(SkinRecord sub, DrawParam* param) {
    const ShopEntry* entry = State().selected;
    // The lines below read entry->lineup, which product and sell entries leave null.
    if (!IsShopRobotEntry(entry)) return;
    PaneDrawContext ctx(sub, param);
    if (entry->text != nullptr) ctx.DrawText(entry->text, 0, 0, entry->textIsKey != 0);
    const RobotDefinition* definition = FindRobotMasterRecord(entry->lineup->id);
    // The text is already drawn at this point, so a robot without a master record loses just its
    // picture.
    if (definition == nullptr) return;
    // This one robot id has its own picture placement, (-280, -106) with 0.8 in place of (-340,
    // -170) with 1.0.
    const bool small = static_cast<uint32_t>(entry->lineup->id) == kSmallPictureRobot;
    DrawRobotPicture(definition->pictureNumber, small ? -280.0f : -340.0f, small ? -106.0f : -170.0f, 0.0f,
                     small ? 0.8f : 1.0f, 1.0f, 1.0f, definition->pictureMirror != 0);
}

// ---- Product list ----

// Text 0 the selected product's second text (a key); per product (12 rows, two columns): text 1 the name, image 0
// its category icon, bright when bought.
void PaneProductColumns(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    const ShopEntry* selected = State().selectedProduct;
    // Always passed as a key, because RefreshShopEntries gives product entries a key in both the
    // locked and the unlocked case.
    if (selected != nullptr && selected->secondText != nullptr) ctx.DrawText(selected->secondText, 0, 0, true);
    const float x = param->x;
    const float y = param->y;
    for (int32_t i = 0; i < kShopProductCount; ++i) {
        const ShopEntry& entry = GetShopProductEntry(i);
        // Entries run down the first column, then the second: entry 15 is column 1, row 3, at x +
        // 0.72 and y + 0.267.
        param->x = x + kProductColumnPitch * static_cast<float>(i / kShopProductRowsPerPage);
        param->y = y + kProductRowPitch * static_cast<float>(i % kShopProductRowsPerPage);
        // The reverse of the buy list: here the items not yet bought are the dark ones.
        DimScope dim(param, entry.bought == 0);
        ctx.DrawText(Safe(entry.name), 1, 0, false);
        ctx.DrawImage(CategoryIcon(entry), 0, false);
    }
    param->x = x;
    param->y = y;
}

// Both columns have a cursor pane of their own, so the bar is shifted vertically and needs no
// column pitch.
void PaneProductCursorColumn0(SkinRecord sub, DrawParam* param) {
    if (State().productColumn != 0) return;
    DrawCursorBar(sub, param, 0.0f, kProductRowPitch * static_cast<float>(State().productRow));
}

void PaneProductCursorColumn1(SkinRecord sub, DrawParam* param) {
    if (State().productColumn != 1) return;
    DrawCursorBar(sub, param, 0.0f, kProductRowPitch * static_cast<float>(State().productRow));
}

void PaneProductFixedImages(SkinRecord sub, DrawParam* param) { DrawTwoFixedImages(sub, param, false); }

// ---- Preview list ----

int32_t PreviewPageCount() {
    const int32_t count = GetShopPreviewList().Count();
    // Rounds up: 10 units make one page, 11 make two. An empty list still counts as one page.
    return count > 0 ? (count - 1) / kShopPreviewRowsPerPage + 1 : 1;
}

// Images 0..2 the sort tabs.
void PanePreviewSortTabs(SkinRecord sub, DrawParam* param) {
    PaneDrawContext ctx(sub, param);
    for (int32_t k = 0; k < kShopPreviewSortModes; ++k) ctx.DrawImage(k == State().previewSort ? 1 : 0, k, false);
}

// Per unit of the page: text 0 the pilot name, programs 0 and 1 the tag elements, images 0 and 1 the icon state,
// number 0 the pilot's level.
void PanePreviewUnits(SkinRecord sub, DrawParam* param) {
    CoordinatorListMng& list = GetShopPreviewList();
    PaneDrawContext ctx(sub, param);
    const float y = param->y;
    for (int32_t r = 0; r < kShopPreviewRowsPerPage; ++r) {
        const int32_t index = State().previewPage * kShopPreviewRowsPerPage + r;
        // The end of the list ends the page, whereas a null unit below leaves its row blank and
        // the following rows keep their places.
        if (index >= list.Count()) break;
        const auto* unit = static_cast<const Coordinator*>(list.GetAt(index));
        if (unit == nullptr) continue;
        param->y = y + kPreviewRowPitch * static_cast<float>(r);
        ctx.DrawText(PilotNameOrNone(unit), 0, 0, false);
        ctx.DrawTagElement(unit, 0, 0, 0);
        ctx.DrawTagElement(unit, 0, 0, 1);
        const int icon = GetUnitIconState(unit);
        ctx.DrawImage(icon, 0, false);
        ctx.DrawImage(icon, 1, false);
        DrawPaneNumber(ctx, GetUnitPilotLevel(unit), 0);
    }
    param->y = y;
}

// Program 0 the pilot element, text 0 the name, number 0 the level of the current unit.
void PanePreviewCurrent(SkinRecord sub, DrawParam* param) {
    const Coordinator* unit = State().previewCurrent;
    if (unit == nullptr) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawUnitPilotIdElement(unit, 0, 0);
    ctx.DrawText(PilotNameOrNone(unit), 0, 0, false);
    DrawPaneNumber(ctx, GetUnitPilotLevel(unit), 0);
}

void PanePreviewPage(SkinRecord sub, DrawParam* param) {
    // The page element is left out while everything fits on one page.
    if (PreviewPageCount() <= 1) return;
    PaneDrawContext ctx(sub, param);
    ctx.DrawElementWithPair(State().previewPage, PreviewPageCount(), 0, 0);
}

void PanePreviewCursor(SkinRecord sub, DrawParam* param) {
    // The row is 0 for an empty list too, so the count has to decide whether there is anything to
    // point at.
    if (GetShopPreviewList().Count() <= 0) return;
    DrawCursorBar(sub, param, 0.0f, kPreviewRowPitch * static_cast<float>(State().previewRow));
}

// ---- Sell list and sell count ----

bool NothingEquipped(const ShopEntry* entry) { return entry != nullptr && entry->held == entry->unequipped; }

// The same rounding as PreviewPageCount: 21 kinds make three pages, none make one.
int32_t SellPageCount() {
    const int32_t count = State().sellList.count;
    return count > 0 ? (count - 1) / kShopSellRowsPerPage + 1 : 1;
}

// Number 0 TacP (the total in the count); images 0..4 the category tabs, 5 and 6 the selected part's images, 7 a
// row's category icon, 8..11 the sort orders; text 0 the selected entry's text, 1 a row's name, 2 the notice;
// per row numbers 1 sell value, 2 the count, 3 unequipped, 4 held; program 0 the page, 1 the count arrows.
void DrawSellList(SkinRecord sub, DrawParam* param, bool counting) {
    // Both sell windows draw through here. With counting set, the total replaces the player's
    // TacP, the chosen row stays bright and the count arrows appear.
    FactoryShopState& s = State();
    const ShopEntry* selected = GetSelectedSellEntry();
    PaneDrawContext ctx(sub, param);
    const int32_t chosen = s.chosenCount;
    // Three copies worth 50 show 150. Without a selected entry the player's TacP is shown even
    // while counting.
    DrawPaneNumber(ctx, counting && selected != nullptr ? GetShopSellValue(*selected) * chosen : GetChips(), 0);
    // Tab 0 stands for all categories, since BuildShopSellList filters from category 1 up.
    for (int32_t c = 0; c < kShopSellCategories; ++c) ctx.DrawImage(c == s.sellCategory ? 1 : 0, c, false);
    if (selected != nullptr) {
        if (selected->text != nullptr) ctx.DrawText(selected->text, 0, 0, false);
        // Dark when held equals unequipped, as with 3 and 3: no copy is there to be taken off a
        // unit. With 3 held and 1 unequipped the images stay bright. The scope ends with this
        // block, so the rows are not affected.
        DimScope dim(param, NothingEquipped(selected));
        ctx.DrawImage(0, 5, false);
        ctx.DrawImage(0, 6, false);
    }
    const float y = param->y;
    for (int32_t r = 0; r < kShopSellRowsPerPage; ++r) {
        const int32_t index = s.sellPage * kShopSellRowsPerPage + r;
        if (index >= s.sellList.count) break;
        const ShopEntry* entry = s.sellList.entries[static_cast<size_t>(index)];
        if (entry == nullptr) continue;
        param->y = y + kSellRowPitch * static_cast<float>(r);
        // Comparing pointers is enough, because the list refers to one static entry per kind.
        const bool isSelected = entry == selected;
        // While counting, the other rows are dark; otherwise the rows with no copy free to sell
        // are.
        DimScope dim(param, counting ? !isSelected : entry->unequipped <= 0);
        ctx.DrawText(Safe(entry->name), 1, 0, false);
        ctx.DrawImage(CategoryIcon(*entry), 7, false);
        // Parts outside the five shown categories get 0 here in place of their sell value.
        DrawPaneNumber(ctx, CategoryIcon(*entry) != 0 ? GetShopSellValue(*entry) : 0, 1);
        DrawPaneNumber(ctx, counting && isSelected ? chosen : 0, 2);
        DrawPaneNumber(ctx, entry->unequipped, 3);
        // An entry whose counts have not been read holds -1, which is shown as 0.
        DrawPaneNumber(ctx, std::max(entry->held, 0), 4);
    }
    param->y = y;
    for (int32_t o = 0; o < kShopSellOrders; ++o) ctx.DrawImage(o == s.sellOrder ? 1 : 0, 8 + o, false);
    if (SellPageCount() > 1) ctx.DrawElementWithPair(s.sellPage, SellPageCount(), 0, 0);
    ctx.DrawText(counting ? "ShopSell_Notice_02" : "ShopSell_Notice_01", 2, 0, true);
    // The element takes a zero-based first value, as with the pages: 3 chosen of 5 is passed as 2
    // and 5.
    if (counting && selected != nullptr) ctx.DrawElementWithPair(chosen - 1, selected->unequipped, 0, 1);
}

void PaneSellList(SkinRecord sub, DrawParam* param) { DrawSellList(sub, param, false); }
void PaneSellCount(SkinRecord sub, DrawParam* param) { DrawSellList(sub, param, true); }

void PaneSellCursor(SkinRecord sub, DrawParam* param) {
    if (State().sellList.count <= 0) return;
    DrawCursorBar(sub, param, 0.0f, kSellRowPitch * static_cast<float>(State().sellRow));
}

void PaneSellFixedImages(SkinRecord sub, DrawParam* param) {
    // Follows the same rule as the selected part's images in DrawSellList, so both darken
    // together.
    DrawTwoFixedImages(sub, param, NothingEquipped(GetSelectedSellEntry()));
}

}  // namespace
}  // namespace shoppanes

// Types 1 to 4 put a 0 in one place and 5 in the rest, but not in sequence: type 1 the first
// place, 3 the second, 4 the third, 2 the fourth. Types 5 and 6 fill all four places alike, and an
// unknown type gives all 5.
std::array<uint8_t, 4> ShopTerrainMarks(int32_t type) {
    switch (type) {
    case 1: return {0, 5, 5, 5};
    case 2: return {5, 5, 5, 0};
    case 3: return {5, 0, 5, 5};
    case 4: return {5, 5, 0, 5};
    case 5: return {1, 1, 1, 1};
    case 6: return {0, 0, 0, 0};
    default: return {5, 5, 5, 5};
    }
}

// In these tables the position ties a callback to its pane in the layout, and entry 0 is unused. A
// new callback must go where its pane is. The arrays are static so that they outlive the call.
PaneTable ShopBuyListPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        shoppanes::PaneBuyRows,
        shoppanes::PaneBuyCursorProducts,
        shoppanes::PaneBuyCursorLineup,
        shoppanes::PaneBuyBoughtMarks,
        shoppanes::PaneBuyFixedImages,
    };
    return kPanes;
}

PaneTable ShopPartDetailPanes() {
    static constexpr SkinCallback kPanes[] = {nullptr, shoppanes::PanePartDetails};
    return kPanes;
}

PaneTable ShopRobotDetailPanes() {
    static constexpr SkinCallback kPanes[] = {nullptr, shoppanes::PaneRobotDetails};
    return kPanes;
}

// NoOpPane holds position 4, which keeps the fixed images at position 5.
PaneTable ShopProductListPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        shoppanes::PaneProductColumns,
        shoppanes::PaneProductCursorColumn0,
        shoppanes::PaneProductCursorColumn1,
        NoOpPane,
        shoppanes::PaneProductFixedImages,
    };
    return kPanes;
}

PaneTable ShopPreviewListPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        shoppanes::PanePreviewSortTabs,
        shoppanes::PanePreviewUnits,
        shoppanes::PanePreviewCurrent,
        shoppanes::PanePreviewPage,
        shoppanes::PanePreviewCursor,
    };
    return kPanes;
}

// ShopSellCountPanes uses the same layout, so a pane added or moved here has to be matched there.
PaneTable ShopSellListPanes() {
    static constexpr SkinCallback kPanes[] = {
        nullptr,
        shoppanes::PaneSellList,
        shoppanes::PaneSellCursor,
        shoppanes::PaneSellFixedImages,
    };
    return kPanes;
}

PaneTable ShopSellCountPanes() {
    // The layout is the sell list's: its cursor and fixed images are not drawn under the count.
    static constexpr SkinCallback kPanes[] = {nullptr, shoppanes::PaneSellCount, NoOpPane, NoOpPane};
    return kPanes;
}
