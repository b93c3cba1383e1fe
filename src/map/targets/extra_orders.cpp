/*
 * Runs an extra order from its list row to its effect on the map. DecideExtraOrder writes the
 * chosen order into one shared target definition and open block, then opens the squad target
 * window on them. The window's Ok and its target list both read the order back with OrderOfWindow
 * and start the order's plate, whose end callback, FinishExtraOrder, issues the order. As the
 * definition and block are single static objects, they describe one order at a time.
 */
#include "map/targets/extra_orders.h"

#include <algorithm>

#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/windows/unit_states.h"
#include "draw2d/glib.h"
#include "map/plates/tag_animation_builders.h"
#include "map/sequence/map_sequence.h"
#include "draw2d/providers/map_loop.h"
#include "draw2d/skin/image_part.h"
#include "map/targets/target_commands.h"
#include "map/targets/target_list_request.h"
#include "map/windows/command_list_panes.h"
#include "ui/providers/mini_info_window.h"
#include "rules/command_availability.h"
#include "rules/squads/ex_commands.h"
#include "rules/squads/squad_tension.h"
#include "rules/commands/command_events.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/dialogs/list_dialogs.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

namespace {

using dialoginput::PlayCue;
using rask::mt::TagDun;

// Orders 0 to 3 are added to this base and to the effect base below, so the rows of
// kExtraOrderTexts must stay in the order of the target rules and plate effects.
constexpr int32_t kFirstOrderRule = kMapTargetDCommandKind0;
constexpr int32_t kFirstOrderEffect = 83;
constexpr uint16_t kDimmedAlpha = 128;
constexpr const char* kGuideLayout = "KZFK_MapG_Dcom_1";
constexpr const char* kTargetListKeyHelp = "KHKW_SPIRIT_TARGET_UNIT";

// Read when the list is filled, not when it is drawn: a flag changed while the list is up shows
// only after FillExtraOrderList runs again.
int32_t g_unavailable[kExtraOrderCount] = {};

bool IsOrder(int32_t order) { return order >= 0 && order < kExtraOrderCount; }

// Draws the rows with a copy of the parameters that moves down by the row pitch, so the counter
// image after the loop still uses the untouched position and alpha.
void DrawOrderRows(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_ListDialog* list = CommandPaneList(param);
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || list == nullptr) return;
    DrawParam row = *param;
    // The smaller of the two counts keeps the index inside the text table even if the list holds
    // more items.
    for (int32_t i = 0; i < std::min(list->itemCount, kExtraOrderCount); ++i) {
        row.alpha = (list->itemFlags[i] & kListItemDisabled) != 0 ? kDimmedAlpha : param->alpha;
        const char* text = GetSysText(kExtraOrderTexts[i].menuKey, 0);
        // A missing text is drawn as an empty string, so the cost and the spacing of the rows
        // below stay in place.
        skin->DrawTextSubPart(text != nullptr ? text : "", part, 0, &row, 0);
        skin->DrawNumberSubPart(GetExOrderCost(i), part, 0, &row);
        row.y += list->rowPitch;
    }
    const TagDun* tag = list->link.tag;
    // The value is an image index from 0 to 10: a counter of 12 draws image 10, and a list without
    // a squad or unit draws image 0.
    const int32_t counter = tag != nullptr && tag->Unit() != nullptr ? std::clamp(GetTagTension(tag), 0, 10) : 0;
    skin->DrawImageSubPart(counter, part, 0, param);
}

// The guide key of the order under the cursor; null for none.
const char* OrderGuideKey(const DrawParam* param) {
    KZT_UIT_ListDialog* list = CommandPaneList(param);
    return list != nullptr && IsOrder(list->Cursor()) ? kExtraOrderTexts[list->Cursor()].guideKey : nullptr;
}
void DrawOrderGuideOneLine(SkinRecord record, DrawParam* param) {
    DrawCommandGuide(record, param, OrderGuideKey(param), false);
}
void DrawOrderGuideLines(SkinRecord record, DrawParam* param) {
    DrawCommandGuide(record, param, OrderGuideKey(param), true);
}

// The squad target window's definition and open block, rewritten for each order.
MapTargetDefinition g_orderTargets = [] {
    MapTargetDefinition d;
    d.type = kFirstOrderRule;
    d.frameSkin = "KZFK_MapG_Dcom_2";
    d.keyHelpKey = kTargetInfoKeyHelp;
    d.onOk = ConfirmExtraOrderTarget;
    d.onSpecial2 = RequestExtraOrderTargetList;
    return d;
}();
// Static because the target window reads it through its parameters long after DecideExtraOrder has
// returned.
ExtraOrderTargetBlock g_orderBlock{&g_orderTargets, 0};

// The cast holds only for a target window opened with an ExtraOrderTargetBlock. Without a window
// or block the result is -1, which IsOrder rejects, so callers need just that one test.
int32_t OrderOfWindow(const KZT_UIT_SelectMapTarget* window) {
    const auto* block = window != nullptr ? static_cast<const ExtraOrderTargetBlock*>(window->parameters) : nullptr;
    return block != nullptr ? block->order : -1;
}

}  // namespace

const SkinCallback kExtraOrderListParts[6] = {nullptr, ListCursorPane, DrawOrderRows, nullptr,
                                              DrawOrderGuideOneLine, DrawOrderGuideLines};

// Order 2, for example, gives effect 85.
int32_t ExtraOrderMapEffect(int32_t order) { return IsOrder(order) ? kFirstOrderEffect + order : 0; }

int32_t* ExtraOrderUnavailableFlags() { return g_unavailable; }

int32_t FillExtraOrderList(KZT_UIT_MultiLineSelectDlg* window, void** items, void*) {
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
    for (int32_t i = 0; i < kExtraOrderCount; ++i) {
        // The item array must have room for four pointers. They point into the constant table, so
        // the const_cast only fits the array's type and the texts must not be written through it.
        items[i] = const_cast<ExtraOrderTexts*>(&kExtraOrderTexts[i]);
        // The flag word is assigned, not combined, so bits from an earlier fill are dropped.
        if (list != nullptr) list->itemFlags[i] = g_unavailable[i] != 0 ? kListItemDisabled : 0u;
    }
    return kExtraOrderCount;
}

int DecideExtraOrder(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t) {
    PlayCue(dialoginput::kCueDecide);
    if (!IsOrder(item)) return 0;
    window->classWords[1] = static_cast<uintptr_t>(item);
    // The rule must be in the definition before the window opens, because the block passed to it
    // only points there. Item 2 becomes rule 19.
    g_orderTargets.type = static_cast<uint32_t>(kFirstOrderRule + item);
    g_orderBlock = ExtraOrderTargetBlock{&g_orderTargets, item};
    KZT_UITask* target = OpenUITask(GetMapTaskMng(), kSelectMapTagTask, &g_orderBlock, &window->link);
    if (target != nullptr) target->parent = window;
    if (KZT_UITask* info = FindMapTaskByKind(kMiniInfoTask)) info->OnMessage(0, kMiniInfoCloseMessage, nullptr);
    // Suspended rather than finished: the returned 0 keeps the list task alive behind the target
    // window.
    window->AddStateFlags(kTaskSuspended);
    if (window->parent != nullptr) window->parent->AddStateFlags(kTaskSuspended);
    return 0;
}

// Draws the list and the guide as two layouts with separate parameters, since each takes its own
// slide offset. Both use the same callback table and carry the window in userData for the part
// callbacks.
void DrawExtraOrderList(KZT_UIT_MultiLineSelectDlg* window) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || window->definition == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(*window, param.x, param.y, 0, 0);
    param.alpha = 256;
    param.userData = window;
    skin->DrawPartByName(window->definition->layoutKey, &param, kExtraOrderListParts);
    DrawParam guide;
    InitDrawParam(guide);
    KZT_UITask_Wnd::ApplySlide(*window, guide.x, guide.y, 0, 1);
    guide.alpha = 256;
    guide.userData = window;
    skin->DrawPartByName(kGuideLayout, &guide, kExtraOrderListParts);
}

int ConfirmExtraOrderTarget(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    const int32_t order = OrderOfWindow(window);
    if (!IsOrder(order)) return kTaskKeepRunning;
    PlayCue(dialoginput::kCueDecide);
    // The order is not issued here. The plate has to end first, and its end callback then takes
    // the target from the window's selection.
    StartTagAnimationOnTargetTag(window, kExtraOrderPlateValueA, ExtraOrderMapEffect(order),
                                 GetSysText(kExtraOrderTexts[order].nameKey, 0), FinishExtraOrder);
    return kTaskKeepRunning;
}

int RequestExtraOrderTargetList(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    const int32_t order = OrderOfWindow(window);
    if (!IsOrder(order)) return kTaskKeepRunning;
    SelectTargetListParams request;
    // The list works on the target window's own candidates, so both offer the same squads.
    request.squads = window->squadList;
    request.keyHelpKey = kTargetListKeyHelp;
    request.title = GetSysText(kExtraOrderTexts[order].nameKey, 0);
    request.onChoose = ChooseExtraOrderTarget;
    KZT_UITask* list = OpenUITask(GetMapTaskMng(), kSelectTargetListTagTask, &request, &window->link);
    if (list == nullptr) {
        PlayCue(dialoginput::kCueRefuse);
        return kTaskKeepRunning;
    }
    // ChooseExtraOrderTarget finds the target window, and through it the order, by this parent
    // pointer. The window is suspended only once the list exists, so a failed open leaves it
    // usable.
    list->parent = window;
    window->AddStateFlags(kTaskSuspended);
    PlayCue(dialoginput::kCueDecide);
    return kTaskKeepRunning;
}

int ChooseExtraOrderTarget(KZT_UITask* list, TagDun* squad, vela::mt::Coordinator* unit) {
    auto* window = list != nullptr ? dynamic_cast<KZT_UIT_SelectMapTarget*>(list->parent) : nullptr;
    const int32_t order = OrderOfWindow(window);
    if (!IsOrder(order) || squad == nullptr || unit == nullptr) return kTaskKeepRunning;
    // Must run before SelectUnit, while the selection still names the earlier squad; otherwise a
    // carried squad brought onto the map for display would stay there.
    if (TagDun* previous = window->selection.tag; previous != nullptr && rask::mt::IsUnitAboard(previous->Unit())) {
        SetTagOnMapFlag(previous, 0);
    }
    window->SelectUnit(unit);
    if (window->Type() == kMapTargetAttack) window->ShowRange();
    // A refused plate (cue 6) keeps the list up for another choice.
    if (StartTagAnimationOnTargetTag(window, kExtraOrderPlateValueA, ExtraOrderMapEffect(order),
                                     GetSysText(kExtraOrderTexts[order].nameKey, 0), FinishExtraOrder) == nullptr) {
        return kTaskKeepRunning;
    }
    PlayCue(dialoginput::kCueDecide);
    // Ends only the list. The target window lives on because FinishExtraOrder still needs its
    // block and selection.
    return kTaskFinished;
}

int FinishExtraOrder(KZT_UITask*, void* targetWindow) {
    auto* window = static_cast<KZT_UIT_SelectMapTarget*>(targetWindow);
    const int32_t order = OrderOfWindow(window);
    if (window == nullptr || !IsOrder(order)) return kTaskCloseToFocus;
    // The acting squad comes from the window's link and the target from its selection, so neither
    // may change while the plate plays.
    TagDun* acting = window->link.tag;
    TagDun* target = window->selection.tag;
    IssueExOrder(acting, target, order);
    // Salvage needs two further steps after the order is issued: the target is recovered with the
    // acting squad as carrier, then linked to the acting squad's unit.
    if (order == kExOrderSalvage && acting != nullptr && target != nullptr) {
        RecoverInCarrier(target, acting);
        rask::mt::LinkTagToCarrier(target, acting->Unit());
    }
    window->AddStateFlags(kTaskSuspended);
    // The current sequence state is passed along with the new one, so it has to be read before the
    // switch.
    if (IsAnyMotionAvailable()) SetMapSequenceState(kMapSeqMotionScan, GetMapSequenceState());
    return kTaskCloseToFocus;
}
