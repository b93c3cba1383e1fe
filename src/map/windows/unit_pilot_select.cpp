/*
 * Supplies the rows, the drawing and the Ok action of two lists, one showing a robot and one its
 * crew, and the window that holds them side by side. RegisterUnitPilotSelectLists binds the
 * callbacks to their list ids. The unit comes from the window's link, so the link slot has to be
 * right before a fill runs. Crew rows are written into the shared PilotSelectEntries and the list
 * items point at them; the draw pane and OpenSpiritCommandForPilot read them back through those
 * items.
 */
#include "map/windows/unit_pilot_select.h"

#include "data/crews/pilot_relation.h"
#include "data/squads/carriers.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin.h"
#include "map/command_targets.h"
#include "map/spirit_window.h"
#include "map/windows/command_list_panes.h"
#include "rules/pilots/pilot_values.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/task_manager.h"

#include <algorithm>

// Shared storage behind the list items: a new crew walk overwrites the rows that an earlier walk
// handed out.
std::array<PilotRingEntry, kPilotSelectRowCount> PilotSelectEntries{};

namespace {

using namespace dialoginput;

constexpr uint16_t kDimmedBrightness = 96;

// The pilot rows: name at text 0, SP and maximum SP at numbers 0 and 1, one row pitch apart; disabled rows dimmed.
void DrawSelectPilotRows(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || subPart == nullptr || param == nullptr) return;
    SkinRecord part = ImagePartOf(skin, subPart);
    const KZT_UIT_ListDialog* list = CommandPaneList(param);
    if (part == nullptr || list == nullptr) return;
    // The count is clamped before items and itemFlags are indexed, so a negative count draws
    // nothing.
    const int count = std::clamp(list->itemCount, 0, kListItemCapacity);
    for (int i = 0; i < count; ++i) {
        const auto* entry = static_cast<const PilotRingEntry*>(list->items[i]);
        if (entry == nullptr) continue;
        // Each row works on its own copy, so the offset and dimming of one row do not carry over
        // to the next; row 2 is drawn two pitches below param->y.
        DrawParam row = *param;
        row.y += static_cast<float>(i) * list->rowPitch;
        if ((list->itemFlags[i] & kListItemDisabled) != 0) {
            row.brightness = kDimmedBrightness;
            row.flags |= drawflag::kBrightness;
        }
        skin->DrawTextSubPart(entry->pilotName != nullptr ? entry->pilotName : "", part, 0, &row, 0);
        skin->DrawNumberSubPart(entry->sp, part, 0, &row);
        skin->DrawNumberSubPart(GetPilotMaxSp(entry->pilot), part, 1, &row);
    }
}

// The cursor is the list family's; the rows are the pilot rows above.
const SkinCallback kSelectPilotPanes[3] = {nullptr, ListCursorPane, DrawSelectPilotRows};

}  // namespace

// The items array needs room for kPilotSelectRowCount pointers. A window that is not a
// KZT_UIT_ListDialog still gets its rows, just without the flag reset.
int32_t ListUnitCrewForSelect(KZT_UIT_MultiLineSelectDlg* window, void** items, void*) {
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
    vela::mt::Coordinator* unit = window != nullptr ? GetTagSetUnit(&window->link) : nullptr;
    PilotObject* first = unit != nullptr ? unit->pilot : nullptr;
    if (first == nullptr || items == nullptr) return 0;
    const int32_t robotId = vela::mt::Coordinator::GetRobotId(unit);
    int32_t count = 0;
    for (PilotObject* pilot = first; pilot != nullptr && count < kPilotSelectRowCount;) {
        vela::mt::Coordinator* carrier = rask::mt::FindLinkedUnitWithPilotObject(unit, pilot);
        PilotRingEntry& entry = PilotSelectEntries[static_cast<std::size_t>(count)];
        FillPilotRow(entry, pilot, carrier);
        items[count] = &entry;
        // Flags start at zero here so that a caller such as BuildPartPilotList can add its own
        // disabled bits afterwards.
        if (list != nullptr) list->itemFlags[count] = 0;
        ++count;
        pilot = vela::mt::PilotRelationInfo::Instance()->FindRelated(pilot, robotId);
        // Relations may form a ring: A to B to C and back to A stops with three rows. A ring that
        // never returns to the first pilot ends at the row limit in the loop condition.
        if (pilot == first) break;
    }
    return count;
}

int32_t ListRobotForSelect(KZT_UIT_MultiLineSelectDlg* window, void** items, void*) {
    vela::mt::Coordinator* unit = window != nullptr ? GetTagSetUnit(&window->link) : nullptr;
    if (unit == nullptr || items == nullptr) return 0;
    // The family's unit choice record holds the row: the unit with its HP and EN.
    CoordinatorListMng one;
    one.Append(unit);
    const int32_t count = FillTargetUnitChoice(window, items, &one);
    one.Clear();
    if (auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window)) {
        // The flag is assigned, not or-ed, so a row disabled by an earlier fill becomes selectable
        // again once IsTagNotDone holds.
        list->itemFlags[0] = vela::mt::IsTagNotDone(unit) ? 0u : kListItemDisabled;
    }
    return count;
}

int OpenSpiritCommandForPilot(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
    if (list == nullptr || list->owner == nullptr) return 0;
    // A row outside the listed items gives a null entry, and the spirit window is then opened with
    // a null pilot.
    const auto* entry = row >= 0 && row < std::min(list->itemCount, kListItemCapacity)
                            ? static_cast<const PilotRingEntry*>(list->items[row])
                            : nullptr;
    SpiritWindowParams params;
    params.link = list->link;
    params.pilot = entry != nullptr ? entry->pilot : nullptr;
    params.target = -1;
    params.option = 0;
    SpiritWindowParams::SetContextFlags(&params, 1);
    KZT_UITask* spirit = OpenUITask(*list->owner, kSpiritWindowTask, &params, &list->link);
    // No state of the list has changed up to here, so a failed open leaves it active.
    if (spirit == nullptr) {
        PlayCue(kCueRefuse);
        return 0;
    }
    spirit->parent = list;
    list->AddStateFlags(kTaskSuspended);
    if (list->parent != nullptr) list->parent->AddStateFlags(kTaskSuspended);
    PlayCue(kCueDecide);
    return 0;
}

// The definitions are static, so the addresses handed to AddListDialogDefinition stay valid after
// the return.
void RegisterUnitPilotSelectLists() {
    // The family's robot choice (its decide gives the pilots the focus) and pilot list (its cancel gives it back).
    static const ListDialogDefinition robots =
        CommandListDefinition(kSelectRobotListId, nullptr, 2, ListRobotForSelect, nullptr);
    static const ListDialogDefinition pilots =
        CommandListDefinition(kSelectPilotListId, kSelectPilotPanes, 7, ListUnitCrewForSelect, OpenSpiritCommandForPilot);
    AddListDialogDefinition(&robots);
    AddListDialogDefinition(&pilots);
}

int KZT_UIT_UnitPilotSelect::Open(void* parameters, const KZT_TagCoordSet* source) {
    ResetPanes();
    KZT_UIT_UserSelectCmd::Open(parameters, source);
    StartSlide(*this, 1, 0.2f, 0.0f, 0.0f, 0.0f, 0);
    StartSlide(embedded, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    // Only a definition without its own fill gets the crew walk here. If the walk finds 9 pilots
    // and the definition allows 7, itemCount becomes 7.
    if (definition != nullptr && definitionCopy.fill == nullptr) {
        itemCount = std::clamp(std::min(ListUnitCrewForSelect(this, items, listData), definitionCopy.itemCount), 0,
                               kListItemCapacity);
    }
    return 0;
}

void KZT_UIT_UnitPilotSelect::RebuildCandidates(int32_t memberIndex) {
    // The slot is set first because the fill finds its unit through the link.
    link.slot = link.tag != nullptr ? memberIndex : 0;
    // A fill writes just the rows it finds, so pointers and flags of a longer previous crew would
    // otherwise remain behind the new ones.
    std::fill(std::begin(items), std::end(items), nullptr);
    std::fill(std::begin(itemFlags), std::end(itemFlags), 0u);
    const ListFillCallback fill =
        definition != nullptr && definitionCopy.fill != nullptr ? definitionCopy.fill : ListUnitCrewForSelect;
    // Without a definition the limit is 0 and the list comes out empty, although the fill still
    // runs.
    const int32_t limit = definition != nullptr ? definitionCopy.itemCount : 0;
    itemCount = std::clamp(std::min(fill(this, items, listData), limit), 0, kListItemCapacity);
    Cursor() = 0;
}

