/*
 * Lists the parts a squad member carries, lets the player choose a part with its target or pilot,
 * and carries out the use. The confirm callbacks either open a further window or call UsePart,
 * which stores the choice in g_job, opens an animation wait task and hides the windows. When the
 * wait ends, FinishPartUse or FinishAreaPartUse applies the effect through ApplyJob, clears the
 * job and hands the focus back to the unit command menu. The job, the effect record and the squad
 * lists are globals shared by these steps, so a second use must not start before the first has
 * ended.
 */
#include "map/windows/use_parts_window.h"

#include "data/master/runtime_build.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "map/command_targets.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "ui/providers/map_window_services.h"
#include "map/plates/tag_animation_builders.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/map_sequence.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/windows/map_anim_waits.h"
#include "map/windows/unit_pilot_select.h"
#include "rules/parts/part_use.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/pilots/pilot_values.h"
#include "rules/robots/part_bonus.h"
#include "rules/commands/command_events.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/exec_tasks.h"
#include "ui/task_manager.h"
#include "rules/robots/robot_values.h"

#include <algorithm>

namespace {

using namespace dialoginput;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Request bit in the task state flags. The cancel callbacks and CloseTasksUpTo set it, and the
// parts window answers it at the start of its next Update.
constexpr uint16_t kCloseRequest = 0x80;
constexpr int32_t kPartRangeSkill = 8;
constexpr int32_t kUnitCommandMenuRow = 7;
// Size of the state arrays given to ListUsablePartSlots, and therefore also the upper bound for
// the slot loop in ListUsableParts.
constexpr int32_t kSlotCount = 4;
// The menu's camera wait after a use that started a motion.
constexpr intptr_t kMotionCameraWait = 2;

// The use in progress, as its wait task's end reads it (one use runs at a time).
struct PartUseJob {
    KZT_UIT_Cmd_UseParts* window = nullptr;
    TagDun* userTag = nullptr;
    Coordinator* user = nullptr;
    TagDun* targetTag = nullptr;
    Coordinator* target = nullptr;
    // Held as a copy, because partRows is cleared whenever the list is rebuilt, while the job has
    // to last until the animation has ended.
    PartListRow row;
    PilotObject* pilot = nullptr;
};
PartUseJob g_job;
PartUseRecord g_record;
// The animation wait receives the address of this list, so its content has to stay until
// FinishAreaPartUse clears it.
CoordinatorListMng g_areaUnits;
// Scratch list for UsePart, cleared before and after it is filled there.
TagListMng g_plateSquads;

KZT_UIT_Cmd_UseParts* UsePartsOf(KZT_UITask* task) { return dynamic_cast<KZT_UIT_Cmd_UseParts*>(task); }

// Starting with the task itself lets UsePart accept the parts window, a map window over it or a
// pilot list over either as its caller.
KZT_UIT_Cmd_UseParts* UsePartsAbove(KZT_UITask* task) {
    for (KZT_UITask* t = task; t != nullptr; t = t->parent) {
        if (KZT_UIT_Cmd_UseParts* window = UsePartsOf(t)) return window;
    }
    return nullptr;
}

// The rules' effect of the job's part, computed for its user and target.
bool ComputeJobEffect() {
    if (IsMultiTargetPart(g_job.row.code)) {
        // Both output lists are null, so the call is made for the state it leaves behind, not for
        // a result. It has to come before the preparation.
        ListPartTargets(g_job.userTag, g_job.user, g_job.row.code, nullptr, nullptr);
        return PrepareMultiTargetPartUse(g_job.userTag, g_job.user, g_job.row.code, g_record) == 0;
    }
    return PreparePartUse(g_job.userTag, g_job.user, g_job.row.code, g_record, g_job.targetTag, g_job.target,
                          g_job.pilot) == 0;
}

// Applies the job's part and marks its slot used.
void ApplyJob() {
    if (ComputeJobEffect()) ApplyPartUse(g_record);
    MarkPartSlotUsed(g_job.user, g_job.row.slot);
    ClearTagCandidateMarks();
}

bool StartMotionScanIfAvailable() {
    if (!IsAnyMotionAvailable()) return false;
    // The current state is read as an argument, before the change, so the sequence is given the
    // state it is leaving.
    SetMapSequenceState(kMapSeqMotionScan, GetMapSequenceState());
    return true;
}

// Every task from `from` up to (not including) the menu closes without waking its parent.
void CloseTasksUpTo(KZT_UITask* from, const KZT_UITask* menu) {
    for (KZT_UITask* task = from; task != nullptr && task != menu;) {
        // The parent has to be read now, because the link is cut further down.
        KZT_UITask* next = task->parent;
        task->OnMessage(0, 6, nullptr);
        // Suspension is lifted together with the close request, since the parts window answers the
        // request from its own Update.
        task->ClearStateFlags(kTaskSuspended);
        task->SetStateFlags(kCloseRequest);
        // With no parent left, the closing window skips its notice in Update, so it cannot wake a
        // task that is closing as well.
        task->parent = nullptr;
        task = next;
    }
}

// The unit command menu takes the focus back two frames on and rebuilds its items.
void RefocusMenu(KZT_UITask* menu, bool motion) {
    const uint64_t wake = reinterpret_cast<uintptr_t>(menu);
    KZT_UITask::OpenWaitExec(menu, 2, ReactivateAfterWait, &wake, 1);
    menu->OnMessage(0, 3, nullptr);
    // The value is a plain number carried in the pointer argument, not an address.
    if (motion) menu->OnMessage(0, 4, reinterpret_cast<void*>(kMotionCameraWait));
}

// The task kind alone is not enough: the menu's table row has to match too. When this fails, the
// finish callbacks return kTaskCloseToFocus instead of closing the window chain themselves.
bool IsUnitCommandMenu(KZT_UITask* task) {
    return task != nullptr && task->kind == kCommandMenuTask && GetCommandMenuRow(task) == kUnitCommandMenuRow;
}

// The wait task hides the caller and its ancestors up to the free cursor.
void HideForWait(KZT_UITask* caller) {
    caller->AddStateFlags(kTaskSuspended);
    AddStateFlagsUpToKind(caller, kTaskSuspended, kFreeCursorTask);
}

// One plate per squad of the list, each for the squad's first member, with the part's effect and name and the
// gauges of the use when the table row asks for them.
struct PlateContext {
    const UsablePartRow* table;
    const char* name;
};
void FillPartPlate(TagMapAnimation& animation, TagDun* squad, const void* context) {
    const auto* plate = static_cast<const PlateContext*>(context);
    if (animation.records.size() == 0) return;
    TagGaugeRecord gauges;
    const TagGaugeRecord* shown = nullptr;
    if ((plate->table->flags & kPartUseShowsGauges) != 0) {
        // The gauges start from the unit's present values, because the effect is not applied until
        // the plate has ended; the change is added on top.
        FillGaugeRecord(gauges, squad->Unit());
        int32_t hp = g_record.hp;
        int32_t en = g_record.en;
        for (int32_t i = 0; i < g_record.areaCount; ++i) {
            // An area entry for this squad replaces the general values. With g_record.hp at 500
            // and an entry of 300 for the squad, the gauge changes by 300; without an entry it
            // changes by 500.
            if (g_record.area[i].tag != squad) continue;
            hp = g_record.area[i].hp;
            en = g_record.area[i].en;
        }
        AddToGaugeRecord(gauges, hp, en);
        shown = &gauges;
    }
    FillOneTagAnimation(animation.records[0], squad, 0, plate->table->effect, plate->name, "1", shown, nullptr);
}

// FinishPartUse is registered as the end callback, so a successful open also schedules the effect.
// A null result means nothing was opened, and UsePart then refuses.
KZT_UITask* OpenPlates(KZT_UITask* caller, const TagListMng& squads, const UsablePartRow& table) {
    const PlateContext context{&table, PartRowName(&g_job.row)};
    TagAnimationSet set;
    if (!BuildTagAnimationsPerSquad(set, squads, 1, FillPartPlate, &context, FinishPartUse, &g_job)) return nullptr;
    return OpenTagAnimationWait(set, caller);
}

}  // namespace

// A row with code 0 ends the table. An unknown code yields the first row, so the reference is
// always valid, but a caller that must know whether the code was found has to compare the row's
// code.
const UsablePartRow& FindUsablePartRow(int32_t code) {
    for (const UsablePartRow& row : kUsablePartTable) {
        if (row.code == 0) break;
        if (row.code == code) return row;
    }
    return kUsablePartTable[0];
}

// Returns an empty string, not null, for a missing row, record or text; DrawPartRows relies on
// this when it reads the first character.
const char* PartRowName(const PartListRow* row) {
    const char* name = row != nullptr && row->record != nullptr ? MasterText(row->record->texts[0]) : nullptr;
    return name != nullptr ? name : "";
}

const char* PartRowDescription(const PartListRow* row) {
    if (row == nullptr || row->record == nullptr) return "";
    // A selector of zero takes text 4, another value takes text 7.
    const char* text = MasterText(row->record->texts[row->descriptionSelector != 0 ? 7 : 4]);
    return text != nullptr ? text : "";
}

KZT_UIT_Cmd_UseParts* FindUsePartsWindow(KZT_UI_TaskMng& manager) {
    return UsePartsOf(manager.FindTaskByKind(kUsePartsTask));
}

bool CountUsableParts(TagDun* tag, Coordinator* unit) {
    if (tag == nullptr || unit == nullptr) return false;
    int32_t states[kSlotCount] = {};
    return ListUsablePartSlots(tag, unit, states) > 0;
}

int32_t ListUsableParts(KZT_UIT_Cmd_UseParts* window, Coordinator* unit) {
    if (window == nullptr) return 0;
    // Everything is cleared before the first early return, so an unusable unit leaves an empty
    // list and not the rows of the previous one.
    window->partRows = {};
    window->partCount = 0;
    std::fill(std::begin(window->items), std::end(window->items), nullptr);
    std::fill(std::begin(window->itemFlags), std::end(window->itemFlags), 0u);
    window->itemCount = 0;
    TagDun* tag = window->link.tag;
    // The unit also has to belong to the window's squad; a negative crew slot rejects it.
    if (unit == nullptr || unit->robot == nullptr || unit->robot->data == nullptr || GetTagCrewSlot(tag, unit) < 0) {
        return 0;
    }
    int32_t states[kSlotCount] = {};
    ListUsablePartSlots(tag, unit, states);
    const int32_t limit = std::clamp(window->definition != nullptr ? window->definitionCopy.itemCount : kPartRowCapacity,
                                     0, kPartRowCapacity);
    // The states array has kSlotCount entries, so a robot reporting more slots is cut to that
    // number.
    const int32_t slots = std::min(GetPartSlotCount(unit), kSlotCount);
    int32_t count = 0;
    for (int32_t slot = 0; slot < slots && count < limit; ++slot) {
        const PartSlot& part = unit->robot->data->parts[slot];
        const BoostPartRow* record = part.kind != 0 ? GetPartMasterRow(part.kind) : nullptr;
        // Empty slots and kinds without a master row are skipped, so rows and slots can differ:
        // parts in slots 0 and 2 become rows 0 and 1. The row keeps its slot number because
        // MarkPartSlotUsed needs the slot.
        if (record == nullptr) continue;
        PartListRow& row = window->partRows[static_cast<std::size_t>(count)];
        // A slot the rules do not count as a consumable has no target.
        row = PartListRow{record, part.kind, std::max(states[slot], int32_t{0}), slot, part.pool};
        // Of the negative states just -1 survives: -1 stays -1, -2 becomes 0 and 1 stays 1. Both 0
        // and -1 disable the row below.
        if (states[slot] == -1) row.state = -1;
        window->items[count] = &row;
        // A used part stays listed but cannot be used a second time.
        if (row.state <= 0) window->itemFlags[count] |= kListItemDisabled;
        ++count;
    }
    window->partCount = count;
    window->itemCount = count;
    return count;
}

// Empty squad slots are left out of the list. The local list is needed only while
// FillTargetUnitChoice copies its choice into the window's rows.
int32_t ListPartUserRobots(KZT_UIT_MultiLineSelectDlg* window, void** items, void*) {
    const TagDun* tag = window != nullptr ? window->link.tag : nullptr;
    CoordinatorListMng robots;
    for (int32_t slot = 0; slot < GetTagSlotCount(tag); ++slot) {
        if (Coordinator* unit = GetTagSlotUnit(tag, slot)) robots.Append(unit);
    }
    const int32_t count = FillTargetUnitChoice(window, items, &robots);
    robots.Clear();
    return count;
}

// ---- the window ------------------------------------------------------------------------------------------------

const PartListRow* KZT_UIT_Cmd_UseParts::CurrentPartRow() const {
    // The lowest bit of the selector picks one of two cursors. In an empty list the cursor is
    // still 0, so the range test below is what turns it into null.
    const int32_t row = cursors[cursorSelector & 1];
    if (row < 0 || row >= std::min(partCount, kPartRowCapacity)) return nullptr;
    const PartListRow& part = partRows[static_cast<std::size_t>(row)];
    return part.record != nullptr ? &part : nullptr;
}

// Worked out from memberIndex on each call, so changing that index is enough to switch the user;
// the part rows have to be listed again separately.
Coordinator* KZT_UIT_Cmd_UseParts::UserUnit() const {
    return link.tag != nullptr && memberIndex >= 0 && memberIndex < GetTagSlotCount(link.tag)
               ? GetTagSlotUnit(link.tag, memberIndex)
               : nullptr;
}

void KZT_UIT_Cmd_UseParts::ReadRobotRows() {
    std::fill(std::begin(embedded.items), std::end(embedded.items), nullptr);
    std::fill(std::begin(embedded.itemFlags), std::end(embedded.itemFlags), 0u);
    const int32_t limit = embedded.definition != nullptr ? embedded.definitionCopy.itemCount : kPartRobotRowCapacity;
    embedded.itemCount = std::clamp(std::min(ListPartUserRobots(&embedded, embedded.items, nullptr), limit), 0,
                                    kPartRobotRowCapacity);
}

// Has to run after ReadRobotRows, which clears the flags this adds to.
void KZT_UIT_Cmd_UseParts::DisableFirstRobotWithoutParts() {
    if (!CountUsableParts(link.tag, GetTagSlotUnit(link.tag, 0))) embedded.itemFlags[0] |= kListItemDisabled;
}

int KZT_UIT_Cmd_UseParts::Open(void* parameters, const KZT_TagCoordSet* source) {
    squads.Clear();
    partRows = {};
    partCount = 0;
    // The dim level goes to the brightness: flags 0xE0 scale the colour channels by it, never by the alpha.
    InitDrawParam(dimmed);
    dimmed.brightness = 128;
    dimmed.flags |= drawflag::kBrightness;
    KZT_UIT_UserSelectCmd::Open(parameters, source);
    // The member and the rows below are read from the link, so they come after the base Open,
    // which is given the source.
    memberIndex = link.tag != nullptr ? link.slot : 0;
    StartSlide(*this, 1, 0.2f, 0.0f, 0.0f, 0.0f, 0);
    ListUsableParts(this, UserUnit());
    ReadRobotRows();
    DisableFirstRobotWithoutParts();
    // Looks for the first robot that is not disabled: with row 0 disabled and row 1 free the
    // cursor starts on 1. If all are disabled the search ends at itemCount and the cursor goes to
    // 0.
    int32_t robot = 0;
    while (robot < embedded.itemCount && (embedded.itemFlags[robot] & kListItemDisabled) != 0) ++robot;
    embedded.Cursor() = robot < embedded.itemCount ? robot : 0;
    RebuildCandidates(embedded.Cursor());
    // The value 1 gives the parts pane the focus, which Update checks; the embedded robot list is
    // suspended to match.
    chosenCounter = 1;
    embedded.AddStateFlags(kTaskSuspended);
    return 0;
}

void KZT_UIT_Cmd_UseParts::RebuildCandidates(int32_t robotRow) {
    // The parts shown are always the user's: the row's unit becomes the member whose part is used.
    if (robotRow >= 0 && robotRow < embedded.itemCount && link.tag != nullptr) {
        // The row is translated through its unit, because memberIndex counts squad slots and not
        // list rows. A unit outside the squad leaves the previous member in place.
        const int32_t slot = GetTagCrewSlot(link.tag, ListItemUnit(&embedded, robotRow));
        if (slot >= 0) memberIndex = slot;
    }
    ListUsableParts(this, UserUnit());
    // The cursor goes to the first usable part: with two used parts before it, that is row 2. With
    // no usable part it falls back to row 0.
    int32_t row = 0;
    while (row < partCount && (itemFlags[row] & kListItemDisabled) != 0) ++row;
    Cursor() = row < partCount ? row : 0;
}

int KZT_UIT_Cmd_UseParts::Update(int argument) {
    // The close request is answered first, so a closing window neither takes input nor draws.
    // CloseTasksUpTo has already cut the parent, in which case no notice is sent.
    if ((stateFlags & kCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        return kTaskFinished;
    }
    if ((stateFlags & kTaskDrawOff) != 0) return kTaskKeepRunning;
    // Without the focus the pane takes no input and is drawn through the dimmed template prepared
    // in Open; both settings are renewed on each update because the focus can move in between.
    const bool active = chosenCounter == 1;
    if (active) {
        ClearStateFlags(kTaskInputOff);
        drawTemplate = nullptr;
    } else {
        SetStateFlags(kTaskInputOff);
        drawTemplate = &dimmed;
    }
    const int result = KZT_UIT_ListDialog::Update(argument);
    // The draw flag is tested a second time because the list update above may have set it through
    // a callback.
    if (active && (stateFlags & kTaskDrawOff) == 0) {
        if (KZT_Skin* skin = GetSystemSkin()) {
            DrawParam param;
            InitDrawParam(param);
            ApplySlide(*this, param.x, param.y, 0, 0);
            // The panel panes read this pointer back as a part row through PanelRow. The const is
            // cast away to fit userData; those panes only read the row.
            param.userData = const_cast<PartListRow*>(CurrentPartRow());
            static const SkinCallback panel[4] = {nullptr, DrawPartTextOneLine, DrawPartTextTwoLines, DrawPartPlain};
            skin->DrawPartByName("KZFK_MapG_Parts1", &param, panel);
        }
    }
    return result;
}

void KZT_UIT_Cmd_UseParts::Close(int) {
    squads.Clear();
    // The job holds a pointer to its window, so it must not outlive it. A job that belongs to
    // another window is left alone.
    if (g_job.window == this) g_job = PartUseJob{};
}

int KZT_UIT_Cmd_UseParts::OnMessage(int message, int operation, void* value) {
    // The pointer argument carries state flags in its low 16 bits.
    const auto flags = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value) & 0xFFFFu);
    if (message == 1 && operation == 1 && (flags & kTaskSuspended) == kTaskSuspended) {
        // The robot rows are read again before the base class handles the message, and the
        // disabled flag is then added anew because reading the rows clears it.
        ReadRobotRows();
        DisableFirstRobotWithoutParts();
    }
    return KZT_UIT_ListDialog::OnMessage(message, operation, value);
}

// ---- list callbacks ----------------------------------------------------------------------------------------------

namespace {

// Opens the map window of the definition over the window: the squads holding a valid target as its candidates.
bool OpenPartMapWindow(KZT_UIT_Cmd_UseParts* window, const MapTargetDefinition& definition) {
    Coordinator* user = window->UserUnit();
    const PartListRow* row = window->CurrentPartRow();
    if (window->owner == nullptr || row == nullptr) return false;
    // Static, because the opened task is given its address and goes on after this function
    // returns. The next open overwrites it.
    static SelectMapTagRecord record;
    record.definition = &definition;
    record.layoutKey = nullptr;
    KZT_TagCoordSet link = window->link;
    link.slot = window->memberIndex;
    KZT_UITask* task = OpenUITask(*window->owner, kSelectMapTagTask, &record, &link);
    auto* target = dynamic_cast<KZT_UIT_SelectMapTarget*>(task);
    // A failed open returns before any flag is set, so the parts window stays usable.
    if (target == nullptr) return false;
    target->parent = window;
    PlayCue(kCueDecide);
    // The squads have to be listed before they are handed over as candidates. The list is a member
    // of the parts window, which stays open beneath the map window.
    ListPartTargets(window->link.tag, user, row->code, &window->squads, &RangeHighlight());
    target->SetCandidateSquads(&window->squads, false);
    window->AddStateFlags(kTaskSuspended);
    if (window->parent != nullptr) window->parent->AddStateFlags(kTaskDrawOff);
    return true;
}

const PilotRingEntry* PilotRow(KZT_UIT_MultiLineSelectDlg* window, int32_t row) {
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
    if (list == nullptr || row < 0 || row >= std::min(list->itemCount, kListItemCapacity)) return nullptr;
    return static_cast<const PilotRingEntry*>(list->items[row]);
}

}  // namespace

// The caller decides how far it steps back: the parts window passes kTaskSuspended, the target map
// kTaskInputOff. The flags are added only once the window is open, so a failure leaves the caller
// as it was.
bool OpenPartPilotWindow(KZT_UITask* caller, int32_t definitionId, const KZT_TagCoordSet& link, uint16_t callerFlags) {
    if (caller->owner == nullptr) return false;
    static ListDialogOpenParams params;
    params = ListDialogOpenParams{definitionId, nullptr, -1, 0};
    KZT_UITask* task = OpenUITask(*caller->owner, kUnitPilotSelectTask, &params, &link);
    auto* pilots = dynamic_cast<KZT_UIT_UnitPilotSelect*>(task);
    if (pilots == nullptr) return false;
    pilots->parent = caller;
    // Focus value 1 is the pilot pane, so input starts on the pilots and not on the robot.
    pilots->chosenCounter = 1;
    KZT_UITask_Wnd::StartSlide(*pilots, 1, 0.0f, 0.1f, 0.0f, 0.0f, 1);
    caller->AddStateFlags(callerFlags);
    return true;
}

int ConfirmPartChoice(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    KZT_UIT_Cmd_UseParts* dialog = UsePartsOf(window);
    if (dialog == nullptr || row < 0 || row >= dialog->partCount) return kTaskKeepRunning;
    const PartListRow* part = &dialog->partRows[static_cast<std::size_t>(row)];
    if (part->record == nullptr) return kTaskKeepRunning;
    Coordinator* user = dialog->UserUnit();
    const int32_t useClass = GetPartUseClass(part->code);
    const bool ranged = user != nullptr && PilotHasSkill(user->pilot, kPartRangeSkill) != 0;
    // The range skill is tested before the class. A targetable crew part therefore goes to the
    // target map when the user's pilot has the skill, and straight to the user's own pilot list
    // otherwise.
    if (ranged && IsTargetablePartClass(part->code)) {
        OpenPartMapWindow(dialog, PartTargetDefinition());
        return kTaskKeepRunning;
    }
    switch (useClass) {
    case kPartUseCrew: {
        KZT_TagCoordSet link = dialog->link;
        // The crew walk reads its unit from the link slot, so the slot has to be that of the
        // current user.
        link.slot = dialog->memberIndex;
        OpenPartPilotWindow(dialog, kPartPilotOwnListId, link, kTaskSuspended);
        break;
    }
    case kPartUseArea: OpenPartMapWindow(dialog, PartConfirmDefinition()); break;
    default: UsePart(dialog, user, user, part, nullptr); break;
    }
    return kTaskKeepRunning;
}

int CancelPartChoice(KZT_UIT_MultiLineSelectDlg* window, int32_t, int32_t) {
    // A result of -1 reports that no row was chosen.
    if (int32_t* result = window->ResultPointer()) *result = -1;
    if (window->parent != nullptr) {
        KZT_UITask::NotifyParent(window, kTaskCloseToFocus);
        KZT_UITask::NotifyParent(window, kTaskInputOff);
    }
    // The window is closed by its own Update, which sees this bit; that is why the callback
    // returns kTaskKeepRunning.
    window->AddStateFlags(kCloseRequest);
    PlayCue(kCueCancel);
    return kTaskKeepRunning;
}

int ConfirmPartUserRobot(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    if (KZT_UIT_Cmd_UseParts* dialog = UsePartsOf(window->parent)) {
        dialog->memberIndex = dialog->link.tag != nullptr ? row : 0;
        dialog->chosenCounter = 1;
    }
    PlayCue(kCueDecide);
    return kTaskKeepRunning;
}

int CancelPartPilot(KZT_UIT_MultiLineSelectDlg* window, int32_t, int32_t) {
    window->AddStateFlags(kCloseRequest);
    if (window->parent != nullptr) KZT_UITask::NotifyParent(window, kTaskCloseToFocus);
    PlayCue(kCueCancel);
    return kTaskKeepRunning;
}

// The user is passed as its own target. A row without an entry passes a null pilot on to UsePart.
int ConfirmPartPilotOwn(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    KZT_UIT_Cmd_UseParts* dialog = UsePartsAbove(window);
    const PilotRingEntry* entry = PilotRow(window, row);
    if (dialog == nullptr) return kTaskKeepRunning;
    Coordinator* user = dialog->UserUnit();
    UsePart(window, user, user, dialog->CurrentPartRow(), entry != nullptr ? entry->pilot : nullptr);
    return kTaskKeepRunning;
}

int ConfirmPartPilotOther(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    KZT_UIT_Cmd_UseParts* dialog = UsePartsAbove(window);
    const PilotRingEntry* entry = PilotRow(window, row);
    if (dialog == nullptr) return kTaskKeepRunning;
    // The target is the unit in the pilot window's link, whose slot ConfirmPartTargetTag set to
    // the member chosen on the map.
    UsePart(window, dialog->UserUnit(), GetTagSetUnit(&window->link), dialog->CurrentPartRow(),
            entry != nullptr ? entry->pilot : nullptr);
    return kTaskKeepRunning;
}

int ConfirmPartTargetUnit(KZT_UIT_MultiLineSelectDlg* window, int32_t row, int32_t) {
    KZT_UIT_Cmd_UseParts* dialog = UsePartsAbove(window);
    if (dialog == nullptr) return kTaskKeepRunning;
    UsePart(window, dialog->UserUnit(), ListItemUnit(window, row), dialog->CurrentPartRow(), nullptr);
    return kTaskKeepRunning;
}

int32_t BuildPartPilotList(KZT_UIT_MultiLineSelectDlg* window, void** items, void* data) {
    // This call goes first: it writes the rows and resets their flags, and the loop below then
    // adds the disabled bit.
    const int32_t count = ListUnitCrewForSelect(window, items, data);
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
    Coordinator* unit = window != nullptr ? GetTagSetUnit(&window->link) : nullptr;
    // The parts window is looked up through the task manager because OpenPartPilotWindow sets the
    // parent only after OpenUITask has returned; a fill that runs during opening could not climb
    // to it.
    KZT_UIT_Cmd_UseParts* dialog = window != nullptr && window->owner != nullptr ? FindUsePartsWindow(*window->owner)
                                                                                  : nullptr;
    const PartListRow* part = dialog != nullptr ? dialog->CurrentPartRow() : nullptr;
    if (list == nullptr || unit == nullptr) return count;
    // A pilot is valid when the part does something for it: its crew position is flagged by the rules.
    int16_t flags[kCrewCapacity] = {};
    PilotObject* crew[kCrewCapacity] = {};
    if (part != nullptr) ListPartCrewTargets(part->code, unit, flags);
    const int32_t crewCount = ListCrew(unit, crew, true);
    for (int32_t i = 0; i < count; ++i) {
        const auto* entry = static_cast<const PilotRingEntry*>(items[i]);
        bool valid = false;
        // Pilots are matched by pointer, since the crew array and the rows need not have the same
        // order. With crew A and B flagged 0 and 1, the row of A is disabled and that of B stays
        // free; a pilot missing from the crew array is disabled too.
        for (int32_t c = 0; c < crewCount && entry != nullptr; ++c) valid = valid || (crew[c] == entry->pilot && flags[c] != 0);
        if (!valid) list->itemFlags[i] |= kListItemDisabled;
    }
    return count;
}

// ---- the use -----------------------------------------------------------------------------------------------------

bool UsePart(KZT_UITask* caller, Coordinator* user, Coordinator* target, const PartListRow* row, PilotObject* pilot) {
    KZT_UIT_Cmd_UseParts* window = UsePartsAbove(caller);
    if (row == nullptr || row->record == nullptr || caller == nullptr || window == nullptr || caller->owner == nullptr) {
        ClearTagCandidateMarks();
        return false;
    }
    const UsablePartRow& table = FindUsablePartRow(row->code);
    TagDun* targetTag = target != nullptr ? GetUnitTag(target) : nullptr;
    ClearTargetHighlights();
    RequestCameraMoveToUnit(target, 1, 2);
    // The job is complete before any wait task is opened, because the end callbacks read nothing
    // but the job and the globals.
    g_job = PartUseJob{window, window->link.tag, user, targetTag, target, *row, pilot};
    const int32_t useClass = GetPartUseClass(row->code);
    KZT_UITask* wait = nullptr;
    if (IsMultiTargetPart(row->code)) {
        static AnimEndWaitParams request;
        // The request is static and keeps the values of the last use, so it is reset before the
        // fields are set.
        request = AnimEndWaitParams{};
        request.animation = table.effect;
        request.effectMode = 0;
        request.modeWord = static_cast<uint32_t>(table.flags) | kAnimWaitAtPosition;
        rask::mt::GetUnitWorldPosition(target, request.x, request.y, request.z);
        g_areaUnits.Clear();
        // Only table rows with this flag hand the animation a list of units; otherwise the pointer
        // keeps its reset value.
        if ((table.flags & kPartUseListsAreaUnits) != 0) {
            ListPartTargets(g_job.userTag, user, row->code, &g_plateSquads, nullptr);
            g_plateSquads.ForEachInPlace([](TagDun* tag) {
                if (tag->Unit() != nullptr) g_areaUnits.Append(tag->Unit());
                return false;
            });
            g_plateSquads.Clear();
            request.units = &g_areaUnits;
        }
        request.onEnd = FinishAreaPartUse;
        request.command = row->code;
        wait = OpenUITask(*caller->owner, kAnimEndWaitTask, &request, &caller->link);
    } else if (useClass == kPartUseArea) {
        // The user's own squad and unit stand in for the target, whatever was passed in. A nonzero
        // result leaves wait null, so the refusal below handles it.
        if (PreparePartUse(g_job.userTag, user, row->code, g_record, g_job.userTag, user, nullptr) == 0) {
            g_plateSquads.Clear();
            for (int32_t i = 0; i < g_record.areaCount; ++i) g_plateSquads.Append(g_record.area[i].tag);
            wait = OpenPlates(caller, g_plateSquads, table);
            g_plateSquads.Clear();
        }
    } else {
        if (GetTagCrewSlot(targetTag, target) < 0) return false;
        // The record has to be ready before the plate is built, because FillPartPlate takes the
        // gauge changes from it.
        PreparePartUse(g_job.userTag, user, row->code, g_record, targetTag, target, pilot);
        g_plateSquads.Clear();
        g_plateSquads.Append(targetTag);
        wait = OpenPlates(caller, g_plateSquads, table);
        g_plateSquads.Clear();
    }
    if (wait == nullptr) {
        // Nothing is used; the windows stay as they are.
        g_areaUnits.Clear();
        g_job = PartUseJob{};
        PlayCue(kCueRefuse);
        return false;
    }
    // The end callbacks find the caller through this link. The windows are hidden only after a
    // wait exists; otherwise nothing would bring them back.
    wait->parent = caller;
    HideForWait(caller);
    return true;
}

int FinishPartUse(KZT_UITask* wait, void*) {
    // The job is read here and may be cleared only afterwards.
    ApplyJob();
    g_job = PartUseJob{};
    const bool motion = StartMotionScanIfAvailable();
    KZT_UITask* caller = wait != nullptr ? wait->parent : nullptr;
    if (caller == nullptr) return kTaskCloseToFocus;
    caller->AddStateFlags(kTaskDrawOff);
    // The menu is looked up before CloseTasksUpTo runs, since that cuts the parent links this
    // search climbs.
    KZT_UITask* menu = KZT_UITask::FindAncestorByKind(wait, kCommandMenuTask, nullptr);
    if (!IsUnitCommandMenu(menu)) return kTaskCloseToFocus;
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
    RequestCameraMoveToUnit(menu->link.tag != nullptr ? menu->link.tag->Unit() : nullptr, 0, 2);
    CloseTasksUpTo(caller, menu);
    // The caller is closing by now, so the wait is detached from it before it finishes.
    wait->parent = nullptr;
    RefocusMenu(menu, motion);
    return kTaskFinished;
}

// Drops a use in progress without applying it: no effect takes place and no slot is marked used.
// The wait task itself is not closed here.
void AbandonPartUse() {
    g_job = PartUseJob{};
    g_areaUnits.Clear();
    g_plateSquads.Clear();
}

int FinishAreaPartUse(KZT_UITask* wait) {
    rask::mt::SetAllTagsModeBits(0);
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
    ApplyJob();
    g_job = PartUseJob{};
    // The animation has ended, so the unit list its request pointed to can be emptied.
    g_areaUnits.Clear();
    const bool motion = StartMotionScanIfAvailable();
    KZT_UITask* caller = wait != nullptr ? wait->parent : nullptr;
    // Just the caller's direct parent is considered as the menu here, while FinishPartUse searches
    // all ancestors.
    KZT_UITask* menu = caller != nullptr ? caller->parent : nullptr;
    if (!IsUnitCommandMenu(menu)) return kTaskCloseToFocus;
    RequestCameraMoveToUnit(menu->link.tag != nullptr ? menu->link.tag->Unit() : nullptr, 0, 2);
    CloseTasksUpTo(caller, menu);
    // A menu was found through the wait, so the wait cannot be null at this point.
    wait->parent = nullptr;
    RefocusMenu(menu, motion);
    return kTaskFinished;
}
