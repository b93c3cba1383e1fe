// Drawing of the sortie selection list: the list layouts, the header, the rows, the ship list's rows and pane and
// the ship-select help.
#include "app/input/input_actions.h"
#include "data/director/director_of_coordinator.h"
#include "data/units/container_of_coordinator.h"
#include "data/windows/unit_states.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/text/text_style.h"
#include "data/providers/im_resources.h"
#include "map/spirits/spirit_window_draw.h"
#include "data/providers/sys_text.h"
#include "unitdev/lists/list_row_draw.h"
#include "unitdev/sortie/select_list.h"

namespace {

using namespace listdraw;
using rask::mt::TagDun;

// OR-ed into the draw flags of the sortie list's layouts while the list's input is off.
constexpr uint32_t kPulseOff = 0x100000;
constexpr uint16_t kShipListHidden = 4;
constexpr const char* kShipSelectLayout = "KZFK_MapG_Bokan";
constexpr const char* kShipSelectHelp = "BTKW_COMMANDHELP_SHIPSELECT";
constexpr const char* kNoPilotName = "BTKW_DISPNAME_NOPILOT";

// Null when the window behind the param is of another type, so callers test the result before use.
KZT_UIT_SortieSelectList* SortieListOf(const DrawParam* param) {
    return dynamic_cast<KZT_UIT_SortieSelectList*>(ListOf(param));
}

// Draws the main layout first and the current column page second, both with one param, so the page
// follows the same slide offset. The list itself travels to the callbacks in userData.
void DrawListLayouts(KZT_UIT_SortieSelectList& list, uint32_t extraFlags) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || list.definition == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(list, param.x, param.y, 0, 0);
    param.alpha = 256;
    param.brightness = 256;
    param.flags |= extraFlags;
    param.userData = &list;
    skin->DrawPartByName(list.definition->layoutKey, &param, list.definition->callbacks);
    if (const ListColumnPage* page = list.CurrentColumnPage()) {
        skin->DrawPartByName(page->layoutKey, &param, page->callbacks);
    }
}

// The ability window drawn alone while it is open; true when it was.
bool DrawOpenChild(KZT_UIT_SortieSelectList& list) {
    if (list.openChild == nullptr) return false;
    // Both flags are set again on every draw, so the Update below runs with the child's input off
    // and its drawing on, whatever state the child was left in.
    list.openChild->AddStateFlags(kTaskInputOff);
    list.openChild->RemoveStateFlags(kTaskDrawOff);
    list.openChild->Update(0);
    return true;
}

// Image 3 of the header: number 0 of its part shows the free slots.
void FreeSlotsImage(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || cell == nullptr) return;
    skin->DrawNumberSubPart(CountFreeSortieSlots(), skin->GetSubPartTarget(cell), 0, param);
}

// Fixes the last argument of DrawSelectedEntryPane so that it fits the callback signature used by
// the header.
void SquadEntryPane(SkinRecord cell, DrawParam* param) { DrawSelectedEntryPane(cell, param, true); }

// Returns true on every path, also for a row skipped because its unit, the skin or the list type
// does not fit.
bool DrawSortieListRow(KZT_UIT_SF_ListWindow* window, vela::mt::Coordinator* unit, SkinRecord part,
                       DrawParam* param, void*) {
    auto* list = dynamic_cast<KZT_UIT_SortieSelectList*>(window);
    KZT_Skin* skin = GetSystemSkin();
    if (list == nullptr || skin == nullptr || unit == nullptr) return true;
    // Dim changes the param in place. Without this copy, put back at the end, one greyed row would
    // leave the caller's param dimmed.
    const DrawParam saved = *param;
    // Greyed: the colour channels scaled to the dim level (flags 0xE0 read the brightness, not the alpha).
    if (IsUnitTagMapFlag40000000(unit)) Dim(param, listrow::kDimBrightness);
    // The selection is looked up by the unit's owning squad, not by the unit. The index is
    // zero-based and negative when not selected, so index 0 sets image 3 to state 1 and shows the
    // number 1.
    const int32_t selected = list->SelectionIndexOf(unit->owner);
    Text(*skin, part, 0, GetUnitRobotName(unit), param);
    Image(*skin, part, 0, GetUnitIconState(unit), param);
    Image(*skin, part, 1, GetUnitRelationState(unit, nullptr), param);
    Image(*skin, part, 4, GetUnitPilotVariant(unit), param);
    Image(*skin, part, 2, 0, param);
    Image(*skin, part, 3, selected >= 0 ? 1 : 0, param);
    if (selected >= 0) Number(*skin, part, 0, selected + 1, param, false);
    UnitElement(*skin, part, 1, unit, param);
    *param = saved;
    return true;
}

// 1 + the units related to the unit (none counted without a pilot).
int32_t RelatedUnitCount(vela::mt::Coordinator* unit) {
    if (unit == nullptr || unit->pilot == nullptr) return 1;
    vela::mt::DirectorOfCoordinator* director = vela::mt::FindDirector();
    vela::mt::ContainerOfCoordinator* container = director != nullptr ? director->GetContainer() : nullptr;
    // Without a director or container the related units cannot be collected, and the unit counts
    // alone.
    if (container == nullptr) return 1;
    CoordinatorListMng related;
    vela::mt::Coordinator::CollectRelatedUnits(unit, *container->GetLists(), related);
    return 1 + related.Count();
}

// Element m of the part with the input action's key as its glyph.
void KeyElement(KZT_Skin& skin, SkinRecord part, int m, int action, DrawParam* param) {
    const DrawParam saved = *param;
    SkinKeyItem item;
    item.code = action;
    // The param points at a local here, so restoring it before returning also removes a pointer
    // that would otherwise dangle.
    param->userData2 = &item;
    skin.DrawSubPart21(0, part, m, param);
    *param = saved;
}

}  // namespace

void DrawSortieSelectList() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    // The child test comes first: an open ability window replaces the background and the list for
    // this frame, and is drawn even when the list has no definition.
    if (DrawOpenChild(list) || list.definition == nullptr) return;
    // The background is drawn between two shader resets and before the layouts, which therefore
    // land on top of it.
    ResetShadersIfChanged(1, 0);
    DrawIntermissionBgAt(0);
    ResetShadersIfChanged(0, 0);
    DrawListLayouts(list, (list.stateFlags & kTaskInputOff) != 0 ? kPulseOff : 0);
}

void DrawMothershipSelectList() {
    KZT_UIT_SortieSelectList& list = GetSortieSelectList();
    // Either flag alone hides the whole screen, the help as well as the list.
    if ((list.stateFlags & (kShipListHidden | kTaskDrawOff)) != 0 || list.definition == nullptr) return;
    if (KZT_Skin* skin = GetSystemSkin()) {
        // Callbacks are matched by position and the first entry has none. The help uses its own
        // param without ApplySlide, so it stays in place while the list layouts slide.
        static constexpr SkinCallback kHelp[] = {nullptr, DrawShipSelectHelp, DrawShipSelectKeys};
        DrawParam param;
        InitDrawParam(param);
        param.userData = &list;
        skin->DrawPartByName(kShipSelectLayout, &param, kHelp);
    }
    DrawListLayouts(list, 0);
}

void DrawSortieListHeader(SkinRecord cell, DrawParam* param) {
    // The order of the callbacks matters: FreeSlotsImage has to stay last, at index 3, to serve
    // image 3.
    DrawListFrameWith(cell, param, {DrawListImageRowsAlt, DrawListImageRows, SquadEntryPane, FreeSlotsImage});
}

void DrawSortieListRows(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SF_ListWindow* window = ListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr || skin == nullptr) return;
    TakeTextRowPitch(*skin, part, window);
    window->ForEachVisibleRow(part, param, DrawSortieListRow, nullptr);
}

// Walks the current page itself instead of using ForEachVisibleRow. Each row stands for a squad
// but shows the unit in its slot 0.
void DrawMothershipListRows(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SortieSelectList* list = SortieListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    KZT_Skin* skin = GetSystemSkin();
    if (list == nullptr || part == nullptr || skin == nullptr || list->tags == nullptr) return;
    // Has to run before the loop, which moves down by list->rowPitch after each drawn row.
    TakeTextRowPitch(*skin, part, list);
    // The page is zero-based in the cursor and one-based on screen: page 0 of 3 is passed as 1 and
    // 3.
    std::array<int32_t, 2> pages = {list->cursor.page + 1, list->cursor.pageCount};
    ValueElement(*skin, part, 1, pages.data(), param);
    const DrawParam saved = *param;
    // Page 2 with 5 rows per page starts at entry 10 and covers entries 10 to 14.
    const int32_t first = list->cursor.page * list->cursor.rowsPerPage;
    for (int32_t i = 0; i < list->cursor.rowsPerPage; ++i) {
        auto* squad = static_cast<TagDun*>(list->tags->GetAt(first + i));
        vela::mt::Coordinator* unit = squad != nullptr ? GetTagSlotUnit(squad, 0) : nullptr;
        // A missing squad or unit ends the page, while a unit without a robot is only skipped. The
        // skip also bypasses the step of y, so the next row closes the gap and the page shows one
        // row fewer.
        if (unit == nullptr) break;
        if (unit->robot == nullptr) continue;
        const int32_t selected = list->SelectionIndexOf(squad);
        Image(*skin, part, 0, 0, param);
        Image(*skin, part, 1, selected >= 0 ? 1 : 0, param);
        UnitElement(*skin, part, 0, unit, param);
        if (selected >= 0) Number(*skin, part, 0, selected + 1, param, false);
        Text(*skin, part, 0, GetUnitRobotName(unit), param);
        Number(*skin, part, 1, GetUnitMovement(unit), param, false);
        Number(*skin, part, 2, RelatedUnitCount(unit), param, false);
        param->y += list->rowPitch;
    }
    *param = saved;
}

// Shows the unit in slot 0 of the squad under the cursor. Without a squad, a unit or a pilot, the
// name falls back to the no-pilot text and the second number is drawn with its last argument true.
void DrawMothershipListPane(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SortieSelectList* list = SortieListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    KZT_Skin* skin = GetSystemSkin();
    if (list == nullptr || part == nullptr || skin == nullptr) return;
    TagDun* squad = list->GetCurrentTag();
    vela::mt::Coordinator* unit = squad != nullptr ? GetTagSlotUnit(squad, 0) : nullptr;
    const bool piloted = unit != nullptr && unit->pilot != nullptr;
    Text(*skin, part, 0, piloted ? GetPilotName(unit->pilot) : GetSysText(kNoPilotName, 0), param);
    Number(*skin, part, 0, GetUnitPilotLevel(unit), param, true);
    Number(*skin, part, 1, GetUnitPilotWill(unit), param, !piloted);
    UnitElement(*skin, part, 0, unit, param);
    UnitElement(*skin, part, 1, unit, param);
}

void DrawShipSelectHelp(SkinRecord cell, DrawParam* param) {
    KZT_UIT_SortieSelectList* list = SortieListOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    KZT_Skin* skin = GetSystemSkin();
    if (list == nullptr || part == nullptr || skin == nullptr) return;
    Text(*skin, part, 0, GetSysText(kShipSelectHelp, 0), param);
    // The start key's glyph is shown only while the list accepts input; the help text and the
    // number stay visible either way.
    if ((list->stateFlags & kTaskInputOff) == 0) DrawSpiritKeyGlyph(*skin, part, 0, kActionStart, param);
    // This number comes from the list's own slot count, whereas the sortie list's header uses
    // CountFreeSortieSlots.
    Number(*skin, part, 0, list->CountFreeSlots(), param, false);
}

void DrawShipSelectKeys(SkinRecord cell, DrawParam* param) {
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    KZT_Skin* skin = GetSystemSkin();
    if (part == nullptr || skin == nullptr) return;
    // Saved only after the null checks, so each save is paired with the restore below and the key
    // glyphs leave the caller's text style as it was.
    SaveTextStyleExtras();
    KeyElement(*skin, part, 0, kActionOk, param);
    KeyElement(*skin, part, 1, kActionSpecial1, param);
    RestoreTextStyleBackup();
}
