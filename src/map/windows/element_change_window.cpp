/*
 * Lets the player exchange one of a unit's two elements through a pair of lists: the elements in
 * the embedded list, the candidates in the window's own. Open asks the service in g_elements
 * whether the unit qualifies and for its options, then fills the candidate rows. Deciding a
 * candidate runs CarryOutElementChange, which calls the service's hook, opens a wait on the
 * animation and suspends the window. When the animation ends, FinishElementChange wakes the
 * command menu and requests the close. The candidate rows are pointers into the shared
 * PilotSelectEntries table, so refilling that table changes what they show.
 */
#include "map/windows/element_change_window.h"

#include "data/onmap/unit_list_on_map.h"
#include "data/roster/servicers.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin.h"
#include "map/command_targets.h"
#include "ui/providers/map_window_services.h"
#include "map/windows/command_list_panes.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/unit_pilot_select.h"
#include "data/event_manager.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/exec_tasks.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <array>

namespace {

using namespace dialoginput;

// State bit that asks the window to close. Open raises it when the unit has no options,
// FinishElementChange once the animation is over.
constexpr uint16_t kElementCloseRequest = 0x80;
constexpr int32_t kElementCount = 2;

bool DataModelCanChange(const vela::mt::Coordinator* unit) { return vela::mt::CanElementChange(unit); }
bool DataModelPrepare(const vela::mt::Coordinator* unit, vela::mt::ElementChangeInfo& info) {
    return vela::mt::PrepareElementChange(unit, info);
}
constexpr ElementChangeService kDataModelElements{DataModelCanChange, DataModelPrepare, ElementChangeHook};
// Never null, because SetElementChangeService swaps a null for the default; the callers therefore
// use it without a test.
const ElementChangeService* g_elements = &kDataModelElements;

KZT_UIT_Cmd_ElementChange* ElementWindowOf(KZT_UIT_MultiLineSelectDlg* window) {
    return dynamic_cast<KZT_UIT_Cmd_ElementChange*>(window);
}

// The animation's end: the unit command menu rebuilt two frames on, the window closed.
int FinishElementChange(KZT_UITask* wait) {
    // A wait task without an owner falls back to the map's task manager, so the command menu can
    // still be looked up.
    KZT_UI_TaskMng& manager = wait->owner != nullptr ? *wait->owner : GetMapTaskMng();
    if (KZT_UITask* menu = manager.FindTaskByKind(kCommandMenuTask)) {
        // The menu's address travels as the single 64-bit argument handed on to
        // ReactivateAfterWait.
        const uint64_t wake = reinterpret_cast<uintptr_t>(menu);
        KZT_UITask::OpenWaitExec(menu, 2, ReactivateAfterWait, &wake, 1);
        menu->OnMessage(0, 0, nullptr);
    }
    // The parent is the element window, stored there by CarryOutElementChange; without it the
    // close request would have nowhere to go.
    if (wait->parent != nullptr) wait->parent->AddStateFlags(kElementCloseRequest);
    return kTaskFinished;
}

// Null for a row outside the filled part of the list, so callers may pass a cursor or loop index
// unchecked. The cast holds only for a list whose items came from FillCandidateRows.
const PilotRingEntry* CandidateRow(const KZT_UIT_ListDialog& list, int32_t row) {
    if (row < 0 || row >= std::min(list.itemCount, kListItemCapacity)) return nullptr;
    return static_cast<const PilotRingEntry*>(list.items[row]);
}

// Candidate decide: the exchange handed to the hook and played at the unit.
int CarryOutElementChange(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    // The cast gives null for any other kind of window, and the decide then ends before anything
    // is exchanged or played.
    KZT_UIT_Cmd_ElementChange* change = ElementWindowOf(window);
    if (change == nullptr || change->owner == nullptr) return 0;
    const int32_t element = change->embedded.Cursor();
    const PilotRingEntry* candidate = CandidateRow(*change, row);
    if (ListItemUnit(&change->embedded, element) != nullptr && candidate != nullptr && candidate->unit != nullptr) {
        // The cursor counts from 0 but the hook takes element 1 or 2, so cursor row 1 is passed as
        // element 2.
        g_elements->hook(element + 1, vela::mt::GetPilotIdOrNone(candidate->pilot));
    }
    change->changed = true;
    vela::mt::MarkUnitListsDirty();
    PlayCue(kElementChangeCue);
    StubCursorHook(-1, 0);
    AnimEndWaitParams params;
    params.animation = kElementChangeEffect;
    params.effectMode = 0;
    params.modeWord = kAnimWaitAtPosition;
    GetTagWorldPosition(change->link.tag, params.x, params.y, params.z);
    params.onEnd = FinishElementChange;
    KZT_UITask* wait = OpenUITask(*change->owner, kAnimEndWaitTask, &params, &change->link);
    if (wait == nullptr) return 0;
    // FinishElementChange reaches this window only through the wait's parent.
    wait->parent = change;
    // Row 0 supplies the first of the two units handed to the wait and the chosen row the second;
    // Open disables row 0, so it serves as the present entry and not as a choice.
    const PilotRingEntry* present = CandidateRow(*change, 0);
    wait->classWords[0] = reinterpret_cast<uintptr_t>(present != nullptr ? present->unit : nullptr);
    wait->classWords[1] = reinterpret_cast<uintptr_t>(candidate != nullptr ? candidate->unit : nullptr);
    // Suspended only once the wait exists, since it is the wait's end that requests the close; if
    // the wait could not be opened, the window stays active.
    change->AddStateFlags(kTaskSuspended);
    KZT_UITask::AddParentStateFlags(change, kTaskSuspended);
    return 0;
}

// ---- drawing ---------------------------------------------------------------------------------------------------

void DrawElementRows(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_ListDialog* list = CommandPaneList(param);
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || list == nullptr) return;
    // Bounded by both the list's own count and the two elements, so a list reporting one item
    // draws one row.
    for (int32_t i = 0; i < std::min(list->itemCount, kElementCount); ++i) {
        vela::mt::Coordinator* unit = ListItemUnit(list, i);
        if (unit == nullptr) continue;
        DrawParam row = CommandListRowParam(*param, *list, i);
        skin->DrawTextSubPart(GetUnitPilotName(unit), part, 0, &row, 0);
        skin->DrawSubPart21WithData(list->items[i], 0, part, 0, &row);
    }
}

void DrawCandidateRows(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_ListDialog* list = CommandPaneList(param);
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr || list == nullptr) return;
    for (int32_t i = 0; i < std::min(list->itemCount, kListItemCapacity); ++i) {
        const PilotRingEntry* entry = CandidateRow(*list, i);
        if (entry == nullptr) continue;
        DrawParam row = CommandListRowParam(*param, *list, i);
        skin->DrawTextSubPart(entry->pilotName != nullptr ? entry->pilotName : "", part, 0, &row, 0);
        skin->DrawNumberSubPart(GetUnitPilotLevel(entry->unit), part, 0, &row);
        skin->DrawNumberSubPart(GetUnitPilotWill(entry->unit), part, 1, &row);
        skin->DrawNumberSubPart(entry->sp, part, 2, &row);
        // The sub part takes its data by address, so the sort key is copied into a local that
        // lives through the call.
        int32_t zero = entry->sortKey;
        skin->DrawSubPart21WithData(&zero, 0, part, 0, &row);
    }
}

void DrawCandidatePanel(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const KZT_UIT_ListDialog* list = CommandPaneList(param);
    SkinRecord part = ImagePartOf(skin, record);
    // The selector's lowest bit picks one of the list's two cursors; a cursor outside the filled
    // rows gives a null entry and the panel is not drawn.
    const PilotRingEntry* entry = list != nullptr ? CandidateRow(*list, list->cursors[list->cursorSelector & 1]) : nullptr;
    if (part == nullptr || entry == nullptr || entry->pilot == nullptr) return;
    skin->DrawSubPart21WithData(entry->pilot, 0, part, 0, param);
}

const SkinCallback kElementPanes[3] = {nullptr, ListCursorPane, DrawElementRows};
const SkinCallback kCandidatePanes[4] = {nullptr, ListCursorPane, DrawCandidateRows, DrawCandidatePanel};

void DrawElementGuideText(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    const char* text = GetSysText("BTKW_MAPGUIDE_COMMENT_ELEMENTCHANGE", 0);
    skin->DrawTextSubPart(text != nullptr ? text : "", part, 0, param, 0);
}
const SkinCallback kElementGuidePanes[2] = {nullptr, DrawElementGuideText};

void DrawElementGuide(KZT_UIT_Cmd_ElementChange& window) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    // The guide takes its position from the window's slide, so the two move in together.
    KZT_UITask_Wnd::ApplySlide(window, param.x, param.y, 0, 1);
    param.alpha = 256;
    param.userData = &window;
    skin->DrawPartByName("KZFK_MapG_E_Change", &param, kElementGuidePanes);
}


// The candidate rows of a unit list: one pilot row per unit.
int32_t FillCandidateRows(KZT_UIT_ListDialog& list, CoordinatorListMng* units) {
    // Counts the rows written. Each row is filled in the shared table first and the list then
    // stores its address, so the list does not own its rows.
    int32_t count = 0;
    if (units != nullptr) {
        units->Begin(nullptr);
        for (vela::mt::Coordinator* unit = units->Next(); unit != nullptr && count < kPilotSelectRowCount;
             unit = units->Next()) {
            PilotRingEntry& entry = PilotSelectEntries[static_cast<std::size_t>(count)];
            FillPilotRow(entry, unit->pilot, unit);
            list.items[count] = &entry;
            ++count;
        }
    }
    // The list shows no more rows than its definition allows: three units against a limit of 2
    // give 2. Without a definition the limit is 0 and the list is empty.
    const int32_t limit = list.definition != nullptr ? list.definitionCopy.itemCount : 0;
    return std::clamp(std::min(count, limit), 0, kListItemCapacity);
}

}  // namespace

void SetElementChangeService(const ElementChangeService* service) {
    // Only the pointer is kept, so the service must outlive its use here, and its three functions
    // must be set because they are called without a null test.
    g_elements = service != nullptr ? service : &kDataModelElements;
}

bool ElementChangeHook(int32_t, int32_t) { return true; }

void RegisterElementChangeLists() {
    // The family's pilot choice (one row per unit of its list; its decide gives the candidates the focus) drawn with
    // the element rows, and the candidate list (its cancel gives the focus back).
    static const ListDialogDefinition elements = CommandListDefinition(kElementListId, kElementPanes, 2, nullptr, nullptr);
    static const ListDialogDefinition candidates =
        CommandListDefinition(kElementCandidateListId, kCandidatePanes, 6, nullptr, CarryOutElementChange);
    // The definitions are registered by address, which is why they are static and not locals of
    // this call.
    AddListDialogDefinition(&elements);
    AddListDialogDefinition(&candidates);
}

int KZT_UIT_Cmd_ElementChange::Open(void* parameters, const KZT_TagCoordSet* source) {
    elementUnits.Clear();
    vela::mt::InitElementChangeInfo(info);
    ResetPanes();
    changed = false;
    // A copy, because the slot is worked out again below and the caller's link is const; with no
    // source it stays at its defaults.
    KZT_TagCoordSet acting;
    if (source != nullptr) acting = *source;
    vela::mt::Coordinator* unit = acting.tag != nullptr ? acting.tag->Unit() : nullptr;
    // The tests run in order, so prepare is asked to fill the info only for a unit that exists and
    // may change.
    const bool options = unit != nullptr && g_elements->canChange(unit) && g_elements->prepare(unit, info);
    if (unit != nullptr) acting.slot = GetTagCrewSlot(acting.tag, unit);
    if (info.first != nullptr) elementUnits.Append(info.first);
    if (info.second != nullptr) elementUnits.Append(info.second);
    KZT_UIT_ListDialog::Open(parameters, &acting);
    // A unit without options still gets a fully opened window, with the close requested at once.
    if (!options) SetStateFlags(kElementCloseRequest);
    const auto* params = static_cast<const ListDialogOpenParams*>(parameters);
    embedded.owner = owner;
    embedded.parent = this;
    // The embedded list takes its definition from the opener's second id, or -1 when no parameters
    // came, and its rows from elementUnits, which therefore has to be filled before this point.
    ListDialogOpenParams elements{params != nullptr ? params->secondDefinitionId : -1, &elementUnits, -1, 0};
    embedded.Open(&elements, &link);
    embedded.spare[0] = static_cast<uint32_t>(info.firstRobotId);
    embedded.spare[1] = static_cast<uint32_t>(info.secondRobotId);
    chosenCounter = 0;
    StartSlide(*this, 1, 0.2f, 0.0f, 0.0f, 0.0f, 0);
    StartSlide(embedded, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    // Row 0 of the candidates is the present entry and cannot be decided.
    itemFlags[0] |= kListItemDisabled;
    RebuildCandidates(0);
    return 0;
}

// Element 0 takes the first unit list and element 1 the second; a higher number gives an empty
// list, and a negative one leaves the rows as they are.
void KZT_UIT_Cmd_ElementChange::RebuildCandidates(int32_t element) {
    if (element >= 0) {
        // Cleared first so that no old rows stay behind a shorter list: going from five candidates
        // to two leaves rows 2 to 4 null.
        std::fill(std::begin(items), std::end(items), nullptr);
        itemCount = FillCandidateRows(*this, element == 0 ? &info.firstUnits : element == 1 ? &info.secondUnits : nullptr);
    }
    Cursor() = 0;
}

void KZT_UIT_Cmd_ElementChange::BeforePanes() {
    DrawElementGuide(*this);
    // Any chosenCounter other than 1 means that the candidates do not have the focus.
    if (chosenCounter != 1) Cursor() = 0;
}

void KZT_UIT_Cmd_ElementChange::Close(int) {
    if (changed) ArmEventCheck(kEventCheckCommandAfter, false);
    elementUnits.Clear();
    info.firstUnits.Clear();
    info.secondUnits.Clear();
}
