/*
 * Draws the panes of the unit search's result layouts and of its map target selections. Each
 * result pane takes its list from the draw parameter, while the target pane with the item name
 * asks for the list whose selection is open; without a list these panes draw nothing. The rows go
 * through the list window's row walk to one function that branches on the result kind. Values are
 * read from units and pilots at every draw, and a missing pilot or robot shows as blank text or 0.
 */
#include "unitdev/search/search_result_panes.h"

#include <algorithm>

#include "data/records/pilot_data.h"
#include "data/unit_marks.h"
#include "data/windows/unit_states.h"
#include "data/window_queries.h"
#include "intermission/scenekit/pane_draw_context.h"
#include "rules/pilots/pilot_skills.h"
#include "map/spirits/map_list_cache.h"
#include "map/spirits/spirit_window_draw.h"
#include "data/providers/sys_text.h"
#include "unitdev/lists/list_row_draw.h"
#include "unitdev/search/search_grid_panes.h"
#include "unitdev/search/search_items.h"
#include "unitdev/search/search_result_list.h"

using vela::mt::Coordinator;

namespace {

constexpr int kSpiritSlots = 6;
constexpr int kResultRowPulseTimer = 6;
constexpr int kResultCursorImage = 4;
constexpr int kMarkerFrames = 3;
constexpr uint8_t kResultHighlightColour = 4;
constexpr int32_t kSkillOwnPairGroup1 = 1;
constexpr int32_t kSkillOwnPairGroup4 = 4;
constexpr int32_t kSkillPairCap = 9;
// The four value flags of the map target keys.
int32_t g_searchKeyFlags[4] = {1, 1, 1, 1};

// The cast yields null when the window is some other kind of list, and the panes then return
// without drawing.
KZT_UIT_SearchResultList* ResultListOf(const DrawParam* param) {
    return dynamic_cast<KZT_UIT_SearchResultList*>(listdraw::ListOf(param));
}

const char* ResultPilotName(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? SearchTextOrBlank(GetPilotName(unit->pilot)) : "";
}
const char* ResultRobotName(const Coordinator* unit) {
    return unit != nullptr && unit->robot != nullptr ? SearchTextOrBlank(GetRobotName(unit->robot)) : "";
}
const PilotData* PilotDataOf(const Coordinator* unit) {
    return unit != nullptr && unit->pilot != nullptr ? unit->pilot->data : nullptr;
}

// The SP cost of the spirit in the pilot's slots; 0 when the pilot lacks it.
int32_t SpiritCostOf(const Coordinator* unit, int32_t code) {
    // A missing unit gives -1 here; the clamp below turns any negative cost into 0, so the row
    // never shows a minus number.
    const int32_t cost = unit != nullptr ? GetPilotSpiritCost(unit->pilot, code, true) : -1;
    return std::max(cost, 0);
}

// Spirit results: the unit under the cursor with its six slots, the searched spirit highlighted.
void DrawSpiritUnit(PaneDrawContext& ctx, const Coordinator* unit, int32_t code) {
    const PilotData* data = PilotDataOf(unit);
    DrawPaneText(ctx, ResultPilotName(unit), 0, 0, false);
    DrawPaneNumber(ctx, data != nullptr ? data->sp : 0, 0);
    for (int slot = 0; slot < kSpiritSlots; ++slot) {
        // Without pilot data every slot counts as kind 0 and is skipped, so the reads of data
        // further down are reached only with a valid pointer. Sub-part 0 holds the pilot's name
        // and SP, which puts slot 0 at sub-part 1 and slot 5 at sub-part 6.
        const int32_t kind = data != nullptr ? data->spirits[slot].kind : 0;
        if (kind == 0) continue;
        const char* name = SearchTextOrBlank(GetSearchItemName(0, kind));
        if (kind == code) {
            DrawTextInColour(ctx, name, 1 + slot, kResultHighlightColour);
        } else {
            DrawPaneText(ctx, name, 1 + slot, 0, false);
        }
        DrawPaneNumber(ctx, data->spirits[slot].cost, 1 + slot);
    }
}

// Carries the list through the untyped user pointer of the row walk. It lives on the caller's
// stack, so a row function must not keep its address.
struct SearchRowUser {
    KZT_UIT_SearchResultList* list;
};

// One row of the list: names, then the values of the kind.
bool DrawSearchRow(KZT_UIT_SF_ListWindow*, Coordinator* unit, SkinRecord cell, DrawParam* param, void* user) {
    const KZT_UIT_SearchResultList& list = *static_cast<SearchRowUser*>(user)->list;
    PaneDrawContext row(cell, param);
    const PilotData* data = PilotDataOf(unit);
    const int32_t id = list.SearchedId();
    const bool dimmed = DimListRowForUnit(unit, param, &list);
    if (dimmed) row.BeginDim();
    switch (list.resultKind) {
    case 0: {
        // Only map mode shows these images, and only for a pilot with an entry for this spirit;
        // intermission rows go straight on to the status image.
        if (list.resultMode == 0 && unit != nullptr && PilotHasSpiritEntry(unit->pilot, id)) {
            // The availability images of the pilot's entry in the map window list cache, and the row in its colour.
            const int32_t state = GetPilotSpiritState(unit->pilot, id);
            row.DrawImage(0, 2, false);
            // Dimming wins over the state: a dimmed row passes image -1, a spirit without effect
            // image 1, any other state image 0.
            row.DrawImage(dimmed ? -1 : state == kSpiritShowNoEffect ? 1 : 0, 3, false);
            if (row.Skin() != nullptr) SetSpiritStatusElementColour(*row.Skin(), state, *param);
        }
        // The pilot's status image by its marker.
        if (data != nullptr) row.DrawImage(data->variant % kMarkerFrames, 1, false);
        DrawPaneText(row, ResultPilotName(unit), 0, 0, false);
        DrawPaneText(row, ResultRobotName(unit), 1, 0, false);
        DrawPaneNumber(row, SpiritCostOf(unit, id), 0);
        DrawPaneText(row, SearchTextOrBlank(GetSysText("BTKW_SEARCHSPIRITSIGN_BLANK", 0)), 2, 0, false);
        int32_t sp = data != nullptr ? data->sp : 0;
        // On the map the planned SP replaces the pilot's stored SP, under the same condition as
        // the availability images above.
        if (list.resultMode == 0 && unit != nullptr && PilotHasSpiritEntry(unit->pilot, id)) {
            sp = GetPilotPlanSp(unit->pilot);
        }
        DrawPaneNumber(row, sp, 1);
        DrawPaneNumber(row, data != nullptr ? data->maxSp : 0, 2);
        break;
    }
    case 1: {
        DrawPaneText(row, ResultPilotName(unit), 0, 0, false);
        DrawPaneText(row, ResultRobotName(unit), 1, 0, false);
        DrawPaneNumber(row, data != nullptr ? data->level : 0, 0);
        const SearchSkillRowValues values = GetSearchSkillRowValues(unit, id);
        DrawPaneNumber(row, values.level, 1);
        // Unpaired groups leave number 2 undrawn instead of showing a 0.
        if (values.paired) DrawPaneNumber(row, values.own, 2);
        break;
    }
    // Abilities, and any kind outside 0 and 1, put the robot's name first and the pilot's second,
    // the reverse of the other kinds.
    default:
        DrawPaneText(row, ResultRobotName(unit), 0, 0, false);
        DrawPaneText(row, ResultPilotName(unit), 1, 0, false);
        DrawPaneNumber(row, data != nullptr ? data->level : 0, 0);
        break;
    }
    return true;
}

}  // namespace

// Group 1 with level 12 and byte 102 at 4 gives level 9, own 4 and paired set. Group 2 with level
// 12 returns early with level 12 uncapped, own 0 and paired clear.
SearchSkillRowValues GetSearchSkillRowValues(const Coordinator* unit, int32_t group) {
    SearchSkillRowValues values;
    values.level = GetUnitPilotSkillLevelByGroup(unit, group);
    if (group != kSkillOwnPairGroup1 && group != kSkillOwnPairGroup4) return values;
    // Groups 1 and 4 sort by their own keys (the pilot's bytes 102 and 103): the level and that value, both capped.
    values.paired = true;
    values.level = std::min(values.level, kSkillPairCap);
    values.own = std::min(group == kSkillOwnPairGroup1 ? GetUnitPilotByte102(unit) : GetUnitPilotFlags103(unit),
                          kSkillPairCap);
    return values;
}

void DrawSearchResultDetails(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SearchResultList* list = ResultListOf(param);
    if (list == nullptr) return;
    PaneDrawContext ctx(cell, param);
    // An empty list may count no pages; the lower bound of 1 keeps the page total from showing as
    // 0.
    ctx.DrawElementWithPair(list->cursor.page, std::max(list->cursor.pageCount, 1), 0, 0);
    // Each sort row is its own sub-part: with four rows and sort row 2 the images are 0, 0, 1, 0.
    for (int32_t row = 0; row < list->TotalSortRows(); ++row) ctx.DrawImage(row == list->sortRow ? 1 : 0, row, false);
    if (list->resultKind == 0) DrawSpiritUnit(ctx, list->GetCurrentUnit(), list->SearchedId());
}

void DrawSearchResultRows(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SearchResultList* list = ResultListOf(param);
    if (list == nullptr) return;
    {
        // The cursor bar: image sub-part 4, one row pitch down per row, pulsing.
        PaneDrawContext ctx(cell, param);
        // The offset goes into the shared draw parameter before the pulse is pushed: with a pitch
        // of 20, cursor row 3 lowers the bar by 60. Push and pop enclose this one image, so the
        // pop has to stay ahead of the row walk below.
        param->y += static_cast<float>(list->cursor.row) * list->rowPitch;
        DrawParam::PushPulse(param, kResultRowPulseTimer, false, false, true, 256, 0);
        ctx.DrawImage(0, kResultCursorImage, false);
        DrawParam::PopPulse(param, true);
    }
    SearchRowUser user{list};
    list->ForEachVisibleRow(cell, param, DrawSearchRow, &user);
}

void DrawSearchResultItemName(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SearchResultList* list = ResultListOf(param);
    if (list == nullptr) return;
    PaneDrawContext ctx(cell, param);
    ctx.DrawImage(0, 0, false);
    // The name is looked up at each draw, so it follows the searched item when the list moves on
    // to another one.
    DrawPaneText(ctx, SearchTextOrBlank(GetSearchItemName(list->resultKind, list->SearchedId())), 0, 0, false);
}

void DrawSearchTargetItemName(SkinRecord cell, DrawParam* param) {
    // This pane belongs to the target selection, not to the list window, so the list comes from
    // the open selection instead of the draw parameter.
    const KZT_UIT_SearchResultList* list = GetSearchTargetList();
    if (list == nullptr) return;
    PaneDrawContext ctx(cell, param);
    DrawPaneText(ctx, SearchTextOrBlank(GetSearchItemName(list->resultKind, list->SearchedId())), 0, 0, false);
}

void DrawSearchTargetConfirm(SkinRecord cell, DrawParam* param) {
    PaneDrawContext ctx(cell, param);
    DrawPaneText(ctx, SearchTextOrBlank(GetSysText("BTKW_SEARCHUNIT_CONFIRM", 0)), 0, 0, false);
}

void DrawSearchTargetKeys(SkinRecord cell, DrawParam* param) {
    PaneDrawContext ctx(cell, param);
    // Both elements read the same four flags, so a change to the array shows in both.
    ctx.DrawElementWithData(g_searchKeyFlags, 0, 0);
    ctx.DrawElementWithData(g_searchKeyFlags, 0, 1);
}

// The position is the table number of the layout, 1 to 3, and entry 0 has no pane; reordering the
// entries would draw panes in the wrong tables.
const SkinCallback kSearchResultPanes[4] = {nullptr, DrawSearchResultDetails, DrawSearchResultRows,
                                            DrawSearchResultItemName};
const SkinCallback kSearchTargetPanes[4] = {nullptr, DrawSearchTargetItemName, DrawSearchTargetConfirm,
                                            DrawSearchTargetKeys};
