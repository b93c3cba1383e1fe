/*
 * Draws the unit search grid from the state kept in the grid window's session. DrawSearchGrid
 * picks the layout of the current category, measures the row pitch into the window and hands the
 * window to the skin as user data. The skin then calls the panes of kSearchGridPanes, which
 * recover the window from that pointer and work out the visible page from the current item. The
 * pitch has to be stored before the skin draws, since the cursor and item panes both read it.
 * Apart from the pitch, nothing here changes the window.
 */
#include "unitdev/search/search_grid_panes.h"

#include <algorithm>
#include <array>

#include "base/design_screen.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "data/spirit_info_helper.h"
#include "draw2d/skin/skin_format.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "data/providers/spirit_target_type.h"
#include "map/spirits/spirit_window_draw.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/robots/robot_ability_texts.h"
#include "data/providers/sys_text.h"
#include "unitdev/search/search_grid.h"
#include "unitdev/search/search_items.h"
#include "unitdev/search/unit_search_task.h"

namespace {

constexpr int kGridPulseTimer = 6;
constexpr float kAbsentTextSize = 40.0f;
constexpr uint16_t kUnavailableAlpha = 96;
constexpr uint16_t kDimmedAlpha = 128;
constexpr uint8_t kGridHighlightColour = 4;
constexpr int32_t kDrawnAbilityLimit = 44;
constexpr int32_t kDescriptionLines = 3;
constexpr uint16_t kSearchCodeFlag5 = 0x4000;
// Indexed directly by a spirit's timingType, so the order of the keys is part of the data format.
constexpr std::array<const char*, 8> kSpiritCategoryKeys = {
    "BTKW_SPIRITCOMMAND_CTYPE_TURN_START", "BTKW_SPIRITCOMMAND_CTYPE_SOKUJI", "BTKW_SPIRITCOMMAND_CTYPE_BOUGYO",
    "BTKW_SPIRITCOMMAND_CTYPE_DAMAGE",     "BTKW_SPIRITCOMMAND_CTYPE_BATTLE", "BTKW_SPIRITCOMMAND_CTYPE_ATTACK",
    "BTKW_SPIRITCOMMAND_CTYPE_MOVE",       "BTKW_SPIRITCOMMAND_CTYPE_ACTION"};

// The cast cannot check the type: the user data must be the pointer DrawSearchGrid stored, a
// KZT_UIT_SearchMain.
KZT_UIT_SearchMain* GridOf(const DrawParam* param) {
    return param != nullptr ? static_cast<KZT_UIT_SearchMain*>(param->userData) : nullptr;
}

bool IsImagePart(SkinRecord cell) { return cell != nullptr && cell[14] == skinfmt::kTablePartGroup; }

struct GridPage {
    const SearchCategoryRow* row = nullptr;
    int32_t item = 0;
    int32_t perPage = 1;
    int32_t first = 0;
};
// Finds the page that holds the current item. In a 7 by 5 grid perPage is 35, so item 40 gives
// first = 40 / 35 * 35 = 35. A current item of -1 counts as 0, and perPage is at least 1, so the
// divisions here and in the page pane cannot divide by zero. A null row tells the caller to draw
// nothing.
GridPage PageOf(const KZT_UIT_SearchMain& grid) {
    GridPage page;
    page.row = FindSearchCategoryRow(grid.session.category);
    if (page.row == nullptr) return page;
    page.item = std::max(grid.session.currentItem[static_cast<size_t>(grid.session.category)], 0);
    page.perPage = std::max(page.row->itemsPerColumn * page.row->columns, 1);
    page.first = page.item / page.perPage * page.perPage;
    return page;
}

// Runs `draw` with the alpha set; the draw parameters put back.
template <typename Draw>
void WithAlpha(DrawParam* param, uint16_t alpha, Draw draw) {
    // The whole parameter block is saved, not just the alpha, so anything else `draw` changes in
    // it is undone too.
    const DrawParam saved = *param;
    param->alpha = alpha;
    param->flags |= drawflag::kAlpha;
    draw();
    *param = saved;
}

void DrawItem(PaneDrawContext& ctx, const KZT_UIT_SearchMain& grid, const SearchCategoryRow& row, int32_t item,
              int32_t column) {
    const SearchGridSession& s = grid.session;
    // `item` is a position in the category's list, and flags and ids share that position; the id
    // is needed only to look up the name.
    const uint16_t bits = s.flags[static_cast<size_t>(s.category)][static_cast<size_t>(item)];
    const int32_t id = GetSearchItemIds(s.category)[static_cast<size_t>(item)];
    // The state is a two-bit field, so it is compared under its mask instead of testing one bit.
    // Returning here also means that such an item gets no icon.
    if ((bits & kSearchItemStateMask) == kSearchItemUnavailable) {
        WithAlpha(ctx.Param(), kUnavailableAlpha,
                  [&] { DrawPaneText(ctx, SearchTextOrBlank(GetSysText(row.stateText, 0)), column, 0, false); });
        return;
    }
    const char* name = SearchTextOrBlank(GetSearchItemName(s.category, id));
    // The shift binds tighter than the mask: flags of 0x1810 give 0x1810 >> 10 = 6.
    const int32_t code = bits >> 10 & 0xF;
    const uint16_t alpha = (bits & kSearchCodeFlag5) != 0 ? kDimmedAlpha : 256;
    WithAlpha(ctx.Param(), alpha, [&] {
        // The status colour is for map mode only and the highlight colour for mode 0 only, so an
        // item never takes both. Code 0 keeps the layout's own text colour.
        if (s.mode == 1 && s.category == kSearchSpirits && code != 0) {
            DrawParam* param = ctx.Param();
            const DrawParam saved = *param;
            if (ctx.Skin() != nullptr) SetSpiritStatusElementColour(*ctx.Skin(), code, *param);
            DrawPaneText(ctx, name, column, 0, false);
            *param = saved;
        } else if (s.mode == 0 && IsSearchItemHighlighted(s, item)) {
            DrawTextInColour(ctx, name, column, kGridHighlightColour);
        } else {
            DrawPaneText(ctx, name, column, 0, false);
        }
    });
    // Drawn outside WithAlpha, so a dimmed name does not dim its icon. The low four bits choose
    // the icon frame.
    if (row.itemIcons != 0) ctx.DrawImage(bits & 0xF, column, false);
}

// The current item's description below the grid, in the text sub-parts after the columns' texts.
void DrawDescription(PaneDrawContext& ctx, const KZT_UIT_SearchMain& grid, const SearchCategoryRow& row) {
    const int32_t id = CurrentSearchItemId(grid.session);
    // Text sub-parts 0 to columns - 1 belong to the grid columns. With 5 spirit columns the
    // description goes to sub-part 5, the target text to 6 and the timing text to 7; skills use 4
    // to 6 and abilities 3.
    const int first = row.columns;
    switch (grid.session.category) {
    case kSearchSpirits: {
        const SpiritRow* spirit = id >= 1 ? GetSpiritRow(id) : nullptr;
        if (spirit == nullptr) return;
        DrawPaneText(ctx, SearchTextOrBlank(MasterText(spirit->description)), first, 0, false);
        if (row.spiritTexts == 0) return;
        std::array<char, 64> label{};
        GetSpiritTargetTypeText(label, spirit->targetSide, spirit->targetScope);
        DrawPaneText(ctx, label.data(), first + 1, 0, false);
        // A timing type beyond the key table leaves the text undrawn instead of reading past the
        // table.
        if (spirit->timingType < kSpiritCategoryKeys.size()) {
            DrawPaneText(ctx, SearchTextOrBlank(GetSysText(kSpiritCategoryKeys[spirit->timingType], 0)), first + 2, 0, false);
        }
        break;
    }
    case kSearchSkills: {
        std::array<char, kSkillTextSize> line{};
        // One buffer serves all three lines, so each line is drawn before the next is fetched. An
        // id of -1 draws none.
        for (int32_t n = 0; n < kDescriptionLines && id >= 0; ++n) {
            DrawPaneText(ctx, SearchTextOrBlank(GetSkillProgramText(id, n, line)), first + n, 0, false);
        }
        break;
    }
    default:
        DrawPaneText(ctx, SearchTextOrBlank(GetRobotAbilityDescriptionText(id)), first, 0, false);
        break;
    }
}

}  // namespace

float GetLayoutTextPitch(const char* layoutKey) {
    const float absent = kAbsentTextSize * 2.0f / static_cast<float>(kDesignHeight);
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || layoutKey == nullptr) return absent;
    SkinRecord layout = skin->FindByName(2, layoutKey);
    SkinRecord image = layout != nullptr ? skin->FindSubPart(layout, skinfmt::kTablePartGroup, 4) : nullptr;
    SkinRecord part = image != nullptr ? skin->GetSubPartTarget(image) : nullptr;
    const float pitch = part != nullptr ? GetLayoutLinePitch(skin->FindSubPart(part, skinfmt::kTableText, 0)) : 0.0f;
    // A pitch of zero also takes the fallback; otherwise all rows of a column would be drawn on
    // top of each other.
    return pitch > 0.0f ? pitch : absent;
}

void DrawSearchGridCursor(SkinRecord cell, DrawParam* param) {
    const KZT_UIT_SearchMain* grid = GridOf(param);
    if (grid == nullptr || !IsImagePart(cell)) return;
    const GridPage page = PageOf(*grid);
    if (page.row == nullptr) return;
    // Items run down a column before moving to the next one. Item 17 of the 7-row spirit grid sits
    // at row 17 % 7 = 3 of column 17 / 7 = 2.
    const int32_t onPage = page.item - page.first;
    PaneDrawContext ctx(cell, param);
    param->y += static_cast<float>(onPage % page.row->itemsPerColumn) * grid->itemPitch;
    DrawParam::PushPulse(param, kGridPulseTimer, false, false, true, 256, 0);
    ctx.DrawImage(0, onPage / page.row->itemsPerColumn, false);
    DrawParam::PopPulse(param, true);
}

void DrawSearchGridItems(SkinRecord cell, DrawParam* param) {
    const KZT_UIT_SearchMain* grid = GridOf(param);
    if (grid == nullptr || !IsImagePart(cell)) return;
    const GridPage page = PageOf(*grid);
    if (page.row == nullptr) return;
    PaneDrawContext ctx(cell, param);
    const DrawParam start = *param;
    // Abilities are capped separately from the item count; the present list of 36 ids stays below
    // the cap.
    const int32_t count = grid->session.category == kSearchAbilities
                              ? std::min(grid->session.itemCount, kDrawnAbilityLimit)
                              : grid->session.itemCount;
    for (int32_t i = 0; i < page.perPage && page.first + i < count; ++i) {
        // The y is computed from the saved start each time and not added up, because every new
        // column begins again at the top row.
        param->y = start.y + static_cast<float>(i % page.row->itemsPerColumn) * grid->itemPitch;
        DrawItem(ctx, *grid, *page.row, page.first + i, i / page.row->itemsPerColumn);
    }
    *param = start;
    // The parameters are back at their start here, so the description does not inherit the y of
    // the last item.
    DrawDescription(ctx, *grid, *page.row);
}

void DrawSearchGridPages(SkinRecord cell, DrawParam* param) {
    const KZT_UIT_SearchMain* grid = GridOf(param);
    if (grid == nullptr || !IsImagePart(cell)) return;
    const GridPage page = PageOf(*grid);
    if (page.row == nullptr) return;
    const int32_t pages = SearchGridPageCount({grid->session.itemCount, page.row->itemsPerColumn, page.row->columns});
    PaneDrawContext ctx(cell, param);
    // The page index passed here counts from 0, while `pages` is a count.
    ctx.DrawElementWithPair(page.item / page.perPage, pages, 0, 0);
}

// The array position is the callback number the layouts use, so entries cannot be reordered
// freely.
const SkinCallback kSearchGridPanes[4] = {nullptr, DrawSearchGridCursor, DrawSearchGridItems, DrawSearchGridPages};

void DrawSearchGrid(KZT_UIT_SearchMain& grid) {
    KZT_Skin* skin = GetSystemSkin();
    const SearchCategoryRow* row = FindSearchCategoryRow(grid.session.category);
    if (skin == nullptr || row == nullptr) return;
    // Measured on each draw, because the category, and with it the layout, can change between
    // frames.
    grid.itemPitch = GetLayoutTextPitch(row->gridLayout);
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(grid, param.x, param.y, 0, 0);
    param.userData = &grid;
    skin->DrawPartByName(row->gridLayout, &param, kSearchGridPanes);
}
