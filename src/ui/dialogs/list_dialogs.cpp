/*
 * Runs selection lists from a table of definitions that name a layout, a pane table and the fill,
 * input, decide and cancel callbacks. Opening a window copies its definition, works out the row
 * pitch and lets the fill callback supply the items; each Update then runs the input handler
 * before it draws. In the common handlers a decide callback that returns 1 lets the window write
 * its result and wake the parent, and another value goes back to the caller with the window still
 * open. Items point into arrays shared by all windows, so a later fill overwrites entries an
 * earlier list still shows.
 */
#include "ui/dialogs/list_dialogs.h"

#include "base/design_screen.h"
#include "data/crews/pilot_relation.h"
#include "data/lists/unit_list_mng.h"
#include "data/squads/carriers.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "map/command_targets.h"
#include "draw2d/providers/map_loop.h"
#include "ui/providers/select_map_target.h"
#include "map/spirit_window.h"
#include "map/targets/extra_orders.h"
#include "rules/pilots/pilot_values.h"
#include "rules/squad_queries.h"
#include "rules/unit_container.h"
#include "ui/exec_tasks.h"
#include "ui/menus/command_handlers.h"
#include "ui/menus/command_menu.h"
#include "base/pulse_timers.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/dialog_panes.h"
#include "ui/dialogs/window_tables.h"
#include "ui/task_manager.h"
#include "ui/providers/list_rows.h"
#include "unitdev/sortie/select_list.h"

#include <algorithm>
#include <array>

namespace {

using namespace dialoginput;
using skinfmt::Read;

// The pulse timer restarted whenever a cursor moves, so that the highlight begins its cycle anew
// on the new row.
constexpr int kListCursorPulse = 1;
// State flag with which a list closes itself: KZT_UIT_ListDialog::Update tests it first and
// returns 1 on the next step.
constexpr uint16_t kCloseRequest = 0x80;

// ---- fill, decide and cancel callbacks of the common windows' definitions ----------------------------------------

// One entry per unit of the data list, in order; the entries hold 16 units, so the fill stops there.
int32_t FillPilotChoice(KZT_UIT_MultiLineSelectDlg*, void** items, void* data) {
    auto* list = static_cast<CoordinatorListMng*>(data);
    if (list == nullptr) return 0;
    int32_t count = 0;
    // The list keeps its own reading position, so Begin has to come before the first Next, and a
    // walk here disturbs any other walk in progress on the same list.
    list->Begin(nullptr);
    for (vela::mt::Coordinator* unit = list->Next(); unit != nullptr && count < kUnitChoiceEntryCount;
         unit = list->Next()) {
        // The four value fields stay 0, unlike in FillTargetUnitChoice. Definition 20 caps the
        // list at 2, so with five units this returns 5 and Open keeps two rows.
        UnitChoiceEntries[static_cast<std::size_t>(count)] = {unit, 0, 0, 0, 0};
        items[count] = &UnitChoiceEntries[static_cast<std::size_t>(count)];
        ++count;
    }
    return count;
}

// Tells the parent which unit was chosen: its squad and its crew slot there (message 0, op 30).
void SendChosenUnit(KZT_UIT_MultiLineSelectDlg* window, vela::mt::Coordinator* unit) {
    if (window->parent == nullptr) return;
    // The record lives on this stack frame, so the parent has to copy what it wants to keep before
    // OnMessage returns.
    KZT_TagCoordSet chosen;
    chosen.tag = GetUnitTag(unit);
    chosen.slot = GetTagCrewSlot(chosen.tag, unit);
    window->parent->OnMessage(0, 30, &chosen);
}

// Whether a unit of the squads is in group mode 2.
bool AnyUnitInGroupMode2(TagListMng& tags) {
    tags.Begin(nullptr);
    for (rask::mt::TagDun* tag = tags.Next(); tag != nullptr; tag = tags.Next()) {
        for (int32_t slot = 0; slot < GetTagSlotCount(tag); ++slot) {
            if (rask::mt::IsUnitGroupMode2(GetTagSlotUnit(tag, slot))) return true;
        }
    }
    return false;
}

// The chosen unit went to the command: both windows wait behind it (cue 18), or nothing went on (cue 6).
int AfterTargetChosen(KZT_UIT_MultiLineSelectDlg* window, bool continued) {
    // Both outcomes return 0, so DecideItem neither writes a result nor closes the list. After a
    // refusal the player can pick again at once.
    if (!continued) {
        PlayCue(kCueRefuse);
        return 0;
    }
    // The parent is not tested here: continued can be true only when the caller found its target
    // through window->parent.
    window->parent->AddStateFlags(kTaskSuspended);
    window->AddStateFlags(kTaskSuspended);
    PlayCue(kCueDecide);
    return 0;
}

// Definition 17: the map target selection goes on with its chosen squads when one of their units is in group
// mode 2, else with the chosen unit.
int DecideTargetUnit(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t) {
    vela::mt::Coordinator* unit = ListItemUnit(window, item);
    // The message goes out before the target is asked to continue, so the parent has the squad and
    // slot by then, and it has them even when the target refuses.
    SendChosenUnit(window, unit);
    // A null parent gives a null cast, so a list without a parent ends in the refusal as well.
    auto* target = dynamic_cast<KZT_UIT_SelectMapTarget*>(window->parent);
    if (target == nullptr) return AfterTargetChosen(window, false);
    TagListMng* tags = KZT_UIT_SelectMapTarget::GetSelectedTags(target);
    const bool continued =
        AnyUnitInGroupMode2(*tags) ? target->ContinueWithTags(tags) : target->ContinueWithUnit(unit);
    return AfterTargetChosen(window, continued);
}

// Definition 18: the command two levels up goes on with the chosen unit.
int DecideTargetUnitTwoUp(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t) {
    vela::mt::Coordinator* unit = ListItemUnit(window, item);
    SendChosenUnit(window, unit);
    // The direct parent still receives the message from SendChosenUnit; the window above it is the
    // one that continues.
    auto* target = window->parent != nullptr ? dynamic_cast<KZT_UIT_SelectMapTarget*>(window->parent->parent)
                                             : nullptr;
    return AfterTargetChosen(window, target != nullptr && target->ContinueWithUnit(unit));
}

// Definition 18's cancel: the parent is asked to close and forgotten, and this window closes by itself.
int CancelTargetUnitTwoUp(KZT_UIT_MultiLineSelectDlg* window, int32_t, int32_t) {
    PlayCue(kCueCancel);
    if (window->parent != nullptr) window->parent->AddStateFlags(kCloseRequest);
    // With the parent forgotten, the closing step in KZT_UIT_ListDialog::Update sends it no
    // notice; the parent is closing under its own request.
    window->parent = nullptr;
    window->SetStateFlags(kCloseRequest);
    // A nonzero value other than 0 or 1: StandardListInput hands it through, so the caller of
    // Update sees it in this same step, before the close request takes effect.
    return kCloseRequest;
}

// Definition 19: the parent gets the unit's squad and slot (message 0, op 31); a squad selection (kind 13) parent
// is forgotten before this window closes by itself.
int DecideTargetUnitMessage(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t) {
    if (KZT_UITask* parent = window->parent) {
        KZT_TagCoordSet chosen;
        KZT_TagCoordSet::SetUnit(chosen, ListItemUnit(window, item));
        parent->OnMessage(0, 31, &chosen);
        // Other parents stay linked and get the close-to-focus notice on the next Update. The test
        // follows OnMessage, so the message is delivered in both cases.
        if (parent->kind == kSelectMapTagTask) window->parent = nullptr;
    }
    window->SetStateFlags(kCloseRequest);
    PlayCue(kCueDecide);
    // DecideItem takes 0 as not finished and writes no result; the window ends through the close
    // request instead.
    return 0;
}

// The pilot ring of the linked unit: its own pilot first (disabled), then the related pilots in ring order until
// the ring comes back or 16 are listed.
int32_t FillPilotRing(KZT_UIT_MultiLineSelectDlg* window, void** items, void*) {
    // Walks from the linked unit's pilot through PilotRelationInfo and records for each pilot the
    // unit that currently holds it. A ring A, B, C, back to A gives rows 0 to 2. Without a unit, a
    // pilot or a list window the ring is empty.
    vela::mt::Coordinator* unit = GetTagSetUnit(&window->link);
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
    PilotObject* start = unit != nullptr ? unit->pilot : nullptr;
    if (start == nullptr || list == nullptr) return 0;
    CoordinatorListMng units;
    CollectContainerUnits(units);
    const int32_t robotId = vela::mt::Coordinator::GetRobotId(unit);
    // Read once from the linked unit and copied into every row: the rows show the values of the
    // robot being piloted, not those of the unit another pilot sits in.
    const int32_t values[4] = {GetUnitHp(unit), GetUnitMaxHp(unit), GetUnitEn(unit), GetUnitMaxEn(unit)};
    int32_t count = 0;
    for (PilotObject* pilot = start; pilot != nullptr && count < kListItemCapacity;) {
        // The first pilot needs no search, its holder is the linked unit. The others are looked up
        // among the container's units, and the holder stays null when none of them carries the
        // pilot.
        vela::mt::Coordinator* holder = pilot == start ? unit : nullptr;
        units.Begin(nullptr);
        for (vela::mt::Coordinator* u = units.Next(); holder == nullptr && u != nullptr; u = units.Next()) {
            if (u->pilot == pilot) holder = u;
        }
        PilotRingEntry& entry = PilotRingEntries[static_cast<std::size_t>(count)];
        // The array outlives the window, so an entry is emptied first and cannot carry over fields
        // from an earlier ring.
        entry = {};
        entry.pilotId = pilot->definition != nullptr ? pilot->definition->pilotId : -1;
        entry.unit = holder;
        entry.pilotName = GetPilotName(pilot);
        entry.pilot = pilot;
        entry.sp = GetPilotSp(pilot);
        std::copy(std::begin(values), std::end(values), entry.robotValues);
        items[count] = &entry;
        list->itemFlags[count] = count == 0 ? kListItemDisabled : 0u;
        ++count;
        pilot = vela::mt::PilotRelationInfo::Instance()->FindRelated(pilot, robotId);
        // Stops at the start pilot so it is not listed twice. A chain that ends stops on null, and
        // one that circles without passing the start stops at the item capacity. Definition 7 then
        // keeps at most 6 rows.
        if (pilot == start) break;
    }
    return count;
}

// The list embedded in a command window chose an item: the command goes on with it next frame.
int DecideForParentCommand(KZT_UIT_MultiLineSelectDlg* window, int32_t item, int32_t) {
    if (auto* command = dynamic_cast<KZT_UIT_UserSelectCmd*>(window->parent)) {
        // The command reads these fields in its own step, so nothing is opened from here and the
        // list stays open. Without a tag in the link the slot is set to 0 instead of the item.
        command->chosenCounter = 1;
        command->link.slot = command->link.tag != nullptr ? item : 0;
        // KZT_UIT_MultiLineSelectDlg::Update counts this down and skips the input handler for that
        // step, which puts a frame between the press and the next input.
        command->startDelay = 1;
    }
    PlayCue(kCueDecide);
    return 0;
}

// A command window's own cancel: back to choosing, next frame.
int CancelCommandChoice(KZT_UIT_MultiLineSelectDlg* window, int32_t, int32_t) {
    // This is the cancel of the command window itself, hence the cast of window and not of its
    // parent. It returns 0, so the window stays open with no choice made.
    if (auto* command = dynamic_cast<KZT_UIT_UserSelectCmd*>(window)) command->chosenCounter = 0;
    window->startDelay = 1;
    PlayCue(kCueCancel);
    return 0;
}

// Fields not set here keep the defaults of ListDialogDefinition. The builders below take a
// definition by value and return the changed copy, so they can be nested in one expression.
constexpr ListDialogDefinition Definition(int32_t id, const char* layout, SkinCallbacks panes,
                                          ListInputCallback input) {
    ListDialogDefinition d;
    d.id = id;
    d.layoutKey = layout;
    d.panes = panes;
    d.input = input;
    return d;
}

constexpr ListDialogDefinition With(ListDialogDefinition d, int32_t itemCount, ListFillCallback fill,
                                    ListItemCallback decide = nullptr, ListItemCallback cancel = nullptr) {
    // A cap on what the fill returns, not the number of rows: 0 leaves a filled list empty. A
    // nonzero value also makes OpenDefinition measure the row pitch when none is given.
    d.itemCount = itemCount;
    d.fill = fill;
    d.decide = decide;
    d.cancel = cancel;
    return d;
}

constexpr ListDialogDefinition Pitch45(ListDialogDefinition d) {
    // An explicit pitch, in design pixels, takes precedence over the one measured from the layout.
    d.rowPitch = 45;
    return d;
}

constexpr ListDialogDefinition Area(ListDialogDefinition d, float left, float top, float width, float height) {
    // The last value is the height of one row, not of the whole area. With a top of -0.315 and a
    // height of 0.185, row 2 reaches from 0.055 to 0.24.
    d.itemArea[0] = left;
    d.itemArea[1] = top;
    d.itemArea[2] = width;
    d.itemArea[3] = height;
    return d;
}

// Definitions of other owners carry their layout and input handler here; their own callbacks come with them.
// An owner registers its definition in place of the one here (AddListDialogDefinition). Three IDs have an owner
// that builds nothing for them: 5 (the transform command, whose windows open 2, 3 and 4), 10 (a parts selection of
// the extra orders) and 31 (a target unit choice of a map command).
const ListDialogDefinition kDef3 = With(Definition(3, "KZFK_DL_Select_Robot_Ba", nullptr, StandardListInput), 0,
                                        nullptr, nullptr, CancelCommandChoice);
// Without an input handler a window opened under this ID reads no input until an owner has put its
// own definition in this place.
const ListDialogDefinition kDef5 = Definition(5, nullptr, nullptr, nullptr);
const ListDialogDefinition kDef4 = Definition(4, nullptr, nullptr, nullptr);
// The 2 is a cap without a fill to apply it to, so Open by itself leaves this list at 0 items.
const ListDialogDefinition kDef2 = With(Definition(2, "KZFK_DL_Select_Robot_A", kRobotChoicePaneTable, ParentListInput),
                                        2, nullptr, DecideForParentCommand);
// Without a layout key there is nothing to measure, so the pitch stays at the default of 17 design
// pixels.
const ListDialogDefinition kDef7 = With(Definition(7, nullptr, kPilotRingPaneTable, PilotRingInput), 6, FillPilotRing);
const ListDialogDefinition kDef9 = Definition(9, "KZFK_DL_Select_Parts", nullptr, StandardListInput);
const ListDialogDefinition kDef8 = With(Definition(8, "KZFK_DL_Select_Robot_A", kRobotChoicePaneTable, ParentListInput),
                                        1, FillTargetUnitChoice);
const ListDialogDefinition kDef11 =
    With(Definition(11, "KZFK_DL_Select_Robot_C1", kTargetUnitPaneTable, StandardListInput), 1, FillTargetUnitChoice);
const ListDialogDefinition kDef12 =
    With(Definition(12, "KZFK_DL_Select_Pilot_C", kTargetUnitPaneTable, StandardListInput), 1, FillTargetUnitChoice);
const ListDialogDefinition kDef13 = Pitch45(Definition(13, "KZFK_DL_Select_Senjutu", nullptr, VariantListInput));
const ListDialogDefinition kDef14 = Pitch45(Definition(14, "KZFK_DL_Select_TagSp", nullptr, nullptr));
// Built in a lambda because the draw callback has no builder. DrawList calls it in place of
// drawing the layout by name.
const ListDialogDefinition kDef15 = [] {
    ListDialogDefinition d = Area(Pitch45(With(Definition(kExtraOrderListId, "KZFK_DL_Select_D_Command", kExtraOrderListParts,
                                                          StandardListInput),
                                               kExtraOrderCount, FillExtraOrderList, DecideExtraOrder)),
                                  -0.2f, -0.5f, 0.55f, 0.135f);
    d.draw = DrawExtraOrderList;
    return d;
}();
// FillTargetUnitChoice delivers one row at most, so the cap of 2 has no effect on the count; 17,
// 18 and 19 differ mainly in whom their decide callback addresses.
const ListDialogDefinition kDef17 = With(Definition(17, "KZFK_DL_Select_Robot_C1", kTargetUnitPaneTable, StandardListInput),
                                         2, FillTargetUnitChoice, DecideTargetUnit);
const ListDialogDefinition kDef18 = With(Definition(18, "KZFK_DL_Select_Robot_C2", kTargetUnitPaneTable, StandardListInput),
                                         2, FillTargetUnitChoice, DecideTargetUnitTwoUp, CancelTargetUnitTwoUp);
const ListDialogDefinition kDef19 = With(Definition(19, "KZFK_DL_Select_Robot_C1", kTargetUnitPaneTable, StandardListInput),
                                         2, FillTargetUnitChoice, DecideTargetUnitMessage);
// There is no fill: SortieQuestionInput takes the 4 straight from the definition as its number of
// options. They lie one below the other from -0.395 to 0.345.
const ListDialogDefinition kDef0 =
    Area(With(Definition(0, "KZFK_DL_Hanyo_Question_ShutugekiA", kSortieQuestionAPaneTable, SortieQuestionInput), 4,
              nullptr),
         -0.8f, -0.395f, 1.6f, 0.185f);
const ListDialogDefinition kDef1 =
    Area(With(Definition(1, "KZFK_DL_Hanyo_Question_ShutugekiB", kSortieQuestionBPaneTable, SortieQuestionInput), 3,
              nullptr),
         -0.8f, -0.315f, 1.6f, 0.185f);
const ListDialogDefinition kDef20 = With(Definition(20, "KZFK_DL_Select_Pilot_D", kRobotChoicePaneTable, ParentListInput),
                                         2, FillPilotChoice, DecideForParentCommand);
const ListDialogDefinition kDef21 = With(Definition(21, "KZFK_DL_Select_Pilot_B", nullptr, StandardListInput), 0,
                                         nullptr, nullptr, CancelCommandChoice);
const ListDialogDefinition kDef22 = Definition(22, "KZFK_DL_Select_LecturePlate_H", nullptr, nullptr);
const ListDialogDefinition kDef23 = Definition(23, "KZFK_DL_Select_LecturePlate_P", nullptr, nullptr);
const ListDialogDefinition kDef24 = With(Definition(24, "KZFK_DL_Select_Robot_A", kRobotChoicePaneTable, ParentListInput),
                                         0, nullptr, DecideForParentCommand);
// The pilot selections of the unit commands: the family's cursor bar and the list windows' pilot-select rows.
const SkinCallback kPilotSelectPaneTable[3] = {nullptr, ListCursorPane, DrawPilotSelectRows};
const ListDialogDefinition kDef25 =
    With(Definition(25, "KZFK_DL_Select_Pilot_A", kPilotSelectPaneTable, StandardListInput), 0, nullptr, nullptr,
         CancelCommandChoice);
const ListDialogDefinition kDef28 = Definition(28, "KZFK_DL_Select_Robot_A", kRobotChoicePaneTable, StandardListInput);
const ListDialogDefinition kDef29 = Definition(29, "KZFK_DL_Select_Robot_A", kRobotChoicePaneTable, StandardListInput);
const ListDialogDefinition kDef10 = Definition(10, "KZFK_DL_Select_Parts", nullptr, StandardListInput);
const ListDialogDefinition kDef30 = With(Definition(30, "KZFK_DL_Select_Robot_A", kRobotChoicePaneTable, StandardListInput),
                                         1, FillSpecialCommandList, SelectSpecialCommandUnit);
const ListDialogDefinition kDef31 =
    With(Definition(31, "KZFK_DL_Select_Robot_C1", kTargetUnitPaneTable, StandardListInput), 1, FillTargetUnitChoice);
const ListDialogDefinition kDef32 = Pitch45(Definition(32, "KZFK_DL_Select_Senjutu", nullptr, VariantListInput));
const ListDialogDefinition kDef26 = Definition(26, "KZFK_DL_Select_Pilot_A", kPilotSelectPaneTable, StandardListInput);
const ListDialogDefinition kDef27 = Definition(27, "KZFK_DL_Select_Pilot_A", kPilotSelectPaneTable, StandardListInput);

// The built-in table takes 31 places, which leaves 33 for IDs it does not list; replacing an
// existing ID takes none.
constexpr std::size_t kDefinitionCapacity = 64;

// Holds pointers, not copies, so a registered definition has to live as long as it stays in the
// list.
struct DefinitionList {
    std::array<const ListDialogDefinition*, kDefinitionCapacity> entries{};
    std::size_t count = 0;
};

DefinitionList& Definitions() {
    // Built on first use, so an owner may register from its own static initialisation without
    // depending on the order of source files. Just the addresses of the definitions are taken
    // here.
    static DefinitionList list = [] {
        DefinitionList l;
        for (const ListDialogDefinition* d :
             {&kDef3, &kDef5, &kDef4, &kDef2, &kDef7, &kDef9, &kDef8, &kDef11, &kDef12, &kDef13, &kDef14, &kDef15,
              &kDef17, &kDef18, &kDef19, &kDef0, &kDef1, &kDef20, &kDef21, &kDef22, &kDef23, &kDef24, &kDef25,
              &kDef28, &kDef29, &kDef10, &kDef30, &kDef31, &kDef32, &kDef26, &kDef27}) {
            l.entries[l.count++] = d;
        }
        return l;
    }();
    return list;
}

float DesignPixels(float pixels) {
    int32_t width = kDesignWidth, height = kDesignHeight;
    if (const KZT_Skin* skin = GetSystemSkin()) skin->GetScreenSize(width, height);
    // The normalised height of the screen is 2. At a design height of 1000, 17 pixels become
    // 0.034; a height of 0 gives 0 instead of a division by zero.
    return height > 0 ? 2.0f / static_cast<float>(height) * pixels : 0.0f;
}

// The height span of an image part's drawable elements (kinds 5 to 12), from a span of -100 .. 100 up.
bool ImagePartHeight(const KZT_Skin& skin, SkinRecord subPart, float& height) {
    // A null record is accepted, so the result of SubPartWithCallback can be passed in unchecked.
    // On false the height is left as it was.
    if (subPart == nullptr || subPart[14] != skinfmt::kTablePartGroup) return false;
    SkinRecord part = skin.GetSubPartTarget(subPart);
    if (part == nullptr) return false;
    // The start values are reversed so that the first element sets both ends. Elements from -0.03
    // to 0.02 and from -0.01 to 0.04 give a height of 0.07.
    float top = 100.0f, bottom = -100.0f;
    const int count = Read<uint16_t>(part, 6);
    for (int n = 0; n < count; ++n) {
        int32_t kind = 0;
        SkinRecord element = skin.GetElementTarget(part, n, &kind);
        if (element == nullptr || kind < 5 || kind > 12) continue;
        float minX = 0, minY = 0, maxX = 0, maxY = 0;
        skin.GetPartBounds(element, kind, minX, minY, maxX, maxY);
        top = std::min(top, minY);
        bottom = std::max(bottom, maxY);
    }
    height = bottom - top;
    return true;
}

// The first sub-part (kinds 16 and 18) of a named part with the callback index.
SkinRecord SubPartWithCallback(const KZT_Skin& skin, const char* key, int callbackIndex) {
    SkinRecord part = skin.FindByName(2, key);
    if (part == nullptr) return nullptr;
    const int count = Read<uint16_t>(part, 6);
    for (int n = 0; n < count; ++n) {
        int32_t kind = 0;
        SkinRecord element = skin.GetElementTarget(part, n, &kind);
        if (element == nullptr || (kind != skinfmt::kTableSubPart && kind != skinfmt::kTableSubPartEx)) continue;
        // Byte 15 of the sub-part holds its index into the pane table, so this finds the part that
        // a given pane callback fills.
        if (element[15] == callbackIndex) return element;
    }
    return nullptr;
}

// Null for a plain multi-line window such as the sortie question, which has neither items nor
// flags.
KZT_UIT_ListDialog* AsList(KZT_UIT_MultiLineSelectDlg* window) { return dynamic_cast<KZT_UIT_ListDialog*>(window); }

uint32_t ItemFlags(KZT_UIT_MultiLineSelectDlg* window, int32_t item) {
    KZT_UIT_ListDialog* list = AsList(window);
    // Outside a list or its range the answer is 0, which the handlers read as neither disabled nor
    // markable.
    if (list == nullptr || item < 0 || item >= kListItemCapacity) return 0;
    return list->itemFlags[item];
}

void WriteResult(KZT_UIT_MultiLineSelectDlg* window, int32_t value) {
    if (int32_t* result = window->ResultPointer()) *result = value;
}

void NotifyParentClosed(KZT_UIT_MultiLineSelectDlg* window) {
    if (window->parent == nullptr) return;
    KZT_UITask::NotifyParent(window, kTaskCloseToFocus);
    KZT_UITask::NotifyParent(window, kTaskInputOff);
}

// The cursor one row up or down, wrapping; cue 5 and the cursor pulse.
void StepCursor(KZT_UIT_MultiLineSelectDlg* window, int32_t count, int delta) {
    int32_t& cursor = window->Cursor();
    // Needs a count above 0, which the callers check first. With three rows, up from 0 goes to 2
    // and down from 2 goes to 0.
    cursor = delta < 0 ? (cursor > 0 ? cursor - 1 : count - 1) : (cursor + 1 < count ? cursor + 1 : 0);
    PlayCue(kCueCursor);
    RestartPulseTimer(kListCursorPulse, true);
}

// The item row under the pointer (skin space about the centre), or -1.
int32_t RowUnderPointer(const Pointer& pointer, float left, float top, float width, float rowHeight, int32_t count) {
    const auto [x, y] = DesignToSkinCentred(pointer.x, pointer.y);
    if (!(x > left && x < left + width)) return -1;
    for (int32_t i = 0; i < count; ++i) {
        const float rowTop = top + static_cast<float>(i) * rowHeight;
        // Both comparisons are strict, so a pointer exactly on the edge between two rows hits
        // neither. With a top of -0.395 and a height of 0.185, y = 0 lies in row 2, which spans
        // -0.025 to 0.16.
        if (y > rowTop && y < rowTop + rowHeight) return i;
    }
    return -1;
}

int32_t WindowRowUnderPointer(KZT_UIT_MultiLineSelectDlg* window, const Pointer& pointer) {
    return RowUnderPointer(pointer, window->areaLeft, window->areaTop, window->areaWidth, window->areaRowHeight,
                           window->itemCount);
}

// The decide step of the standard and parent-list handlers.
int DecideItem(KZT_UIT_MultiLineSelectDlg* window) {
    // Works on the cursor's row, so a click has to move the cursor before it calls this.
    const int32_t cursor = window->Cursor();
    if ((ItemFlags(window, cursor) & kListItemDisabled) != 0) {
        PlayCue(kCueRefuse);
        return 0;
    }
    // Set ahead of the callback, so that the callback already finds the window marked as decided.
    window->decided = 1;
    if (const ListItemCallback decide = window->definitionCopy.decide) {
        const int result = decide(window, cursor, 0);
        // A callback plays its own cue and ends the window by returning 1; with anything else the
        // result stays unwritten and the parent is not notified.
        if (result != 1) return result;
    } else {
        PlayCue(kCueDecide);
    }
    WriteResult(window, cursor);
    NotifyParentClosed(window);
    return 1;
}

// Cancel without a cancel callback: -1 as the result, the parent woken.
int CancelList(KZT_UIT_MultiLineSelectDlg* window) {
    // -1 cannot be mistaken for a row, since row 0 is a valid answer.
    WriteResult(window, -1);
    NotifyParentClosed(window);
    PlayCue(kCueCancel);
    return 1;
}

}  // namespace

// One array for all pilot rings: list items point into it, so two rings open at once would show
// the entries of the one filled last.
std::array<PilotRingEntry, kListItemCapacity> PilotRingEntries{};

int32_t FillTargetUnitChoice(KZT_UIT_MultiLineSelectDlg*, void** items, void* data) {
    auto* list = static_cast<CoordinatorListMng*>(data);
    vela::mt::Coordinator* unit = list != nullptr ? list->First() : nullptr;
    if (unit == nullptr) return 0;
    // The values are read once, when the list opens, and do not follow later changes of the unit.
    // Entry 0 is also the first one FillPilotChoice writes.
    UnitChoiceEntries[0] = {unit, GetUnitHp(unit), GetUnitMaxHp(unit), GetUnitEn(unit), GetUnitMaxEn(unit)};
    items[0] = &UnitChoiceEntries[0];
    return 1;
}

vela::mt::Coordinator* ListItemUnit(KZT_UIT_MultiLineSelectDlg* window, int32_t item) {
    auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
    if (list == nullptr || item < 0 || item >= std::min(list->itemCount, kListItemCapacity)) return nullptr;
    // The item is a void pointer taken to be a UnitChoiceEntry. Use this with lists filled from
    // UnitChoiceEntries, not with the pilot ring, whose items are PilotRingEntry records.
    const auto* entry = static_cast<const UnitChoiceEntry*>(list->items[item]);
    return entry != nullptr ? entry->unit : nullptr;
}

const ListDialogDefinition* FindListDialogDefinition(int32_t id) {
    const DefinitionList& list = Definitions();
    for (std::size_t i = 0; i < list.count; ++i) {
        if (list.entries[i]->id == id) return list.entries[i];
    }
    return nullptr;
}

// The pointer is stored, so the caller keeps ownership. Windows that are already open work on
// their own copy and notice a replacement at their next Open. False means a null definition or a
// full list.
bool AddListDialogDefinition(const ListDialogDefinition* definition) {
    DefinitionList& list = Definitions();
    if (definition == nullptr) return false;
    // The owner's definition takes the place of the one listed under its ID.
    for (std::size_t i = 0; i < list.count; ++i) {
        if (list.entries[i]->id != definition->id) continue;
        list.entries[i] = definition;
        return true;
    }
    if (list.count >= list.entries.size()) return false;
    list.entries[list.count++] = definition;
    return true;
}

void RemoveListDialogDefinition(int32_t id) {
    DefinitionList& list = Definitions();
    // Closes the gaps while keeping the order. If an owner had replaced a built-in definition,
    // removing the ID does not bring the built-in one back.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.count; ++i) {
        if (list.entries[i]->id != id) list.entries[kept++] = list.entries[i];
    }
    for (std::size_t i = kept; i < list.count; ++i) list.entries[i] = nullptr;
    list.count = kept;
}

std::span<const ListDialogDefinition* const> ListDialogDefinitions() {
    const DefinitionList& list = Definitions();
    // The length is fixed when the span is made; after an add or remove the caller has to fetch a
    // new one.
    return {list.entries.data(), list.count};
}

// ---- multi-line select -------------------------------------------------------------------------------------------

void KZT_UIT_MultiLineSelectDlg::OpenDefinition(int32_t id) {
    decided = 1;
    // Stays null for an unknown ID, and Update then does nothing, so a failed lookup leaves an
    // inert window and reports no error.
    definition = nullptr;
    rowPitch = DesignPixels(17.0f);
    cursorSelector = 0;
    cursors[0] = cursors[1] = 0;
    startDelay = 0;
    if (const ListDialogDefinition* found = FindListDialogDefinition(id)) {
        // The window runs on a copy, so replacing or removing the definition later does not change
        // a window that is open.
        definitionCopy = *found;
        definition = &definitionCopy;
        // The pitch comes from the first source available: the definition's own value, then the
        // measured height of the layout's sub-part with callback index 1, then the 17 pixels set
        // above.
        if (definitionCopy.rowPitch != 0) {
            rowPitch = DesignPixels(static_cast<float>(definitionCopy.rowPitch));
        } else if (definitionCopy.itemCount != 0 && definitionCopy.layoutKey != nullptr) {
            if (const KZT_Skin* skin = GetSystemSkin()) {
                float height = 0;
                if (ImagePartHeight(*skin, SubPartWithCallback(*skin, definitionCopy.layoutKey, 1), height)) {
                    rowPitch = height;
                }
            }
        }
        ApplyItemLayout(definitionCopy.layoutKey);
    }
    StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
}

int KZT_UIT_MultiLineSelectDlg::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    // The parameter is a bare 32-bit ID here, while KZT_UIT_ListDialog::Open expects a
    // ListDialogOpenParams; the block must fit the class being opened. Null becomes -1, which the
    // built-in table does not contain.
    OpenDefinition(parameters != nullptr ? *static_cast<const int32_t*>(parameters) : -1);
    return 0;
}

void KZT_UIT_MultiLineSelectDlg::ApplyItemLayout(const char*) {
    areaLeft = definitionCopy.itemArea[0];
    areaTop = definitionCopy.itemArea[1];
    areaWidth = definitionCopy.itemArea[2];
    areaRowHeight = definitionCopy.itemArea[3];
}

void KZT_UIT_MultiLineSelectDlg::PrepareDrawParam(DrawParam& param) {
    InitDrawParam(param);
    ApplySlide(*this, param.x, param.y, 0, 0);
    param.alpha = 256;
    param.brightness = 256;
}

void KZT_UIT_MultiLineSelectDlg::DrawList() {
    if (definitionCopy.draw != nullptr) {
        definitionCopy.draw(this);
        return;
    }
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    PrepareDrawParam(param);
    // The pane callbacks get the window through this pointer and read cursor, items and pitch from
    // it.
    param.userData = this;
    skin->DrawPartByName(definitionCopy.layoutKey, &param, definitionCopy.panes);
}

int KZT_UIT_MultiLineSelectDlg::Update(int) {
    // A suspended window is not even drawn, unlike one with input off, which skips its handler but
    // still draws.
    if (IsSuspended() || definition == nullptr) return 0;
    int result = 0;
    if (startDelay > 0) {
        --startDelay;
    } else if ((stateFlags & kTaskInputOff) == 0 && definitionCopy.input != nullptr) {
        // Runs ahead of the drawing, so a cursor moved in this step already appears in its new
        // place. The window is still used afterwards, so a handler must not delete it.
        result = definitionCopy.input(this);
    }
    if ((stateFlags & kTaskDrawOff) != 0 || GetOptionKeyCode(definitionCopy.layoutKey) != 1) return result;
    DrawList();
    return result;
}

// ---- list dialog -------------------------------------------------------------------------------------------------

int KZT_UIT_ListDialog::Open(void* parameters, const KZT_TagCoordSet* source) {
    const auto* params = static_cast<const ListDialogOpenParams*>(parameters);
    listData = params != nullptr ? params->listData : nullptr;
    openValue = params != nullptr ? params->openValue : 0;
    int32_t id = params != nullptr ? params->definitionId : -1;
    // Comes before the fill because it copies the definition that holds the fill callback and
    // takes over the link that fills such as the pilot ring read.
    KZT_UIT_MultiLineSelectDlg::Open(&id, source);
    std::fill(std::begin(items), std::end(items), nullptr);
    // Cleared ahead of the fill, which may set flags itself; FillPilotRing disables row 0 that
    // way.
    std::fill(std::begin(itemFlags), std::end(itemFlags), 0u);
    std::fill(std::begin(marks), std::end(marks), 0u);
    itemCount = 0;
    if (definition != nullptr && definitionCopy.fill != nullptr) {
        const int32_t filled = definitionCopy.fill(this, items, listData);
        // A fill that returns 10 under a cap of 6 leaves 6 rows, and a negative return counts as
        // 0. Entries beyond the count may be set but are not reached by the cursor.
        itemCount = std::clamp(std::min(filled, definitionCopy.itemCount), 0, kListItemCapacity);
    }
    if (GetOptionKeyCode(definitionCopy.layoutKey) != 1) AddStateFlags(kTaskDrawOff);
    return 0;
}

int KZT_UIT_ListDialog::Update(int argument) {
    // Tested before the base class looks at suspension or input flags, so a window waiting behind
    // another one can still be closed. Callbacks that set parent to null suppress the notice here.
    if ((stateFlags & kCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseToFocus);
        return 1;
    }
    return KZT_UIT_MultiLineSelectDlg::Update(argument);
}

void KZT_UIT_ListDialog::PrepareDrawParam(DrawParam& param) {
    // An owner that supplies a template places the list itself. Without one the list is drawn at
    // the default position, since the slide of the base class is not applied here.
    if (drawTemplate != nullptr) {
        param = *drawTemplate;
        return;
    }
    InitDrawParam(param);
    param.alpha = 256;
    param.brightness = 256;
}

int KZT_UIT_ListDialog::OnMessage(int message, int operation, void* value) {
    // For message 1 the pointer carries no address: its low 16 bits are the state flags
    // themselves.
    const auto flags = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value) & 0xFFFFu);
    if (message == 1 && operation == 0) {
        if ((flags & kTaskDrawOff) != 0) RestartSlide(*this, false, 0);
        SetStateFlags(flags);
        return 1;
    }
    // The base class gets the remaining messages first, and the cases below see just what it did
    // not handle.
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message != 0) return 0;
    if (operation == 6) {
        // The window is not closed inside the message; its own next Update ends it.
        AddStateFlags(kCloseRequest);
        return 1;
    }
    if (operation == 9) {
        if (parent != nullptr) NotifyParent(this, kTaskCloseAll);
        return 1;
    }
    return 0;
}

int KZT_UIT_UnitSelect::Open(void* parameters, const KZT_TagCoordSet* source) {
    KZT_UIT_ListDialog::Open(parameters, source);
    classWords[0] = 0;
    return 0;
}

int KZT_UIT_UserSelectCmd::Open(void* parameters, const KZT_TagCoordSet* source) {
    KZT_UIT_ListDialog::Open(parameters, source);
    const auto* params = static_cast<const ListDialogOpenParams*>(parameters);
    embedded.owner = owner;
    // DecideForParentCommand and ParentListInput cast the embedded list's parent back to this
    // class. The link is set before the embedded Open so that a fill callback can already rely on
    // it.
    embedded.parent = this;
    ListDialogOpenParams second;
    second.definitionId = params != nullptr ? params->secondDefinitionId : -1;
    // Both lists work on the same data, and the embedded one takes this window's link, which the
    // Open above has just received.
    second.listData = listData;
    embedded.Open(&second, &link);
    chosenCounter = 0;
    return 0;
}

// ---- input handlers ----------------------------------------------------------------------------------------------

int StandardListInput(KZT_UIT_MultiLineSelectDlg* window) {
    const int32_t count = window->itemCount;
    // One action a step, in the order up, down, cancel, OK, mark and pointer; the first that
    // applies ends the handler.
    for (const int delta : {-1, 1}) {
        if (!Repeated(delta < 0 ? kUp : kDown)) continue;
        if (count == 0) {
            RestartPulseTimer(kListCursorPulse, true);
            return 0;
        }
        StepCursor(window, count, delta);
        return 0;
    }
    if (Triggered(kCancel)) {
        window->decided = 0;
        // The callback takes the place of CancelList entirely, including the cue, the -1 result
        // and the notice to the parent. That is how CancelCommandChoice keeps its window open.
        if (const ListItemCallback cancel = window->definitionCopy.cancel) return cancel(window, window->Cursor(), 0);
        return CancelList(window);
    }
    if (Triggered(kOk)) return DecideItem(window);
    const int32_t cursor = window->Cursor();
    if (Triggered(kSpecial1)) {
        const uint32_t flags = ItemFlags(window, cursor);
        if ((flags & kListItemDisabled) != 0 || (flags & kListItemMarkable) == 0) {
            PlayCue(kCueRefuse);
        } else if (KZT_UIT_ListDialog* list = AsList(window); list != nullptr && cursor >= 0 && cursor < 16) {
            // Flips bit 0, so a second press removes the mark again.
            list->marks[cursor] ^= 1u;
        }
        return 0;
    }
    const Pointer pointer = ReadPointer();
    const int32_t row = WindowRowUnderPointer(window, pointer);
    if (pointer.click) {
        if (row < 0) return 0;
        window->Cursor() = row;
        return DecideItem(window);
    }
    // Hovering counts only when the pointer has moved; a resting one would otherwise pull the
    // cursor back after each key press.
    if (pointer.moved && row >= 0 && row != cursor) {
        window->Cursor() = row;
        PlayCue(kCueCursor);
        RestartPulseTimer(kListCursorPulse, true);
    }
    return 0;
}

int VariantListInput(KZT_UIT_MultiLineSelectDlg* window) {
    const int32_t count = window->itemCount;
    if (Repeated(kUp)) {
        if (count == 0) {
            window->Cursor() = 0;
            return 0;
        }
        StepCursor(window, count, -1);
        return 0;
    }
    if (Repeated(kDown)) {
        if (count == 0) {
            RestartPulseTimer(kListCursorPulse, true);
            return 0;
        }
        StepCursor(window, count, 1);
        return 0;
    }
    // Differs from DecideItem in two ways: the item flags are not consulted, and the decide cue
    // plays ahead of the callback even if that callback then keeps the window open.
    const auto decide = [window]() {
        window->decided = 1;
        PlayCue(kCueDecide);
        if (const ListItemCallback callback = window->definitionCopy.decide) {
            const int result = callback(window, window->Cursor(), 0);
            if (result != 1) return result;
        }
        WriteResult(window, window->Cursor());
        NotifyParentClosed(window);
        return 1;
    };
    if (Triggered(kCancel)) {
        window->decided = 0;
        if (const ListItemCallback cancel = window->definitionCopy.cancel) {
            // Written before the callback runs, so a cancel callback may still replace the -1 with
            // a value of its own.
            WriteResult(window, -1);
            const int result = cancel(window, window->Cursor(), 0);
            PlayCue(kCueCancel);
            return result;
        }
        return CancelList(window);
    }
    if (Triggered(kOk)) return decide();
    const Pointer pointer = ReadPointer();
    const int32_t row = WindowRowUnderPointer(window, pointer);
    if (pointer.click) {
        if (row < 0) return 0;
        window->Cursor() = row;
        return decide();
    }
    if (pointer.moved && row >= 0 && row != window->Cursor()) {
        window->Cursor() = row;
        PlayCue(kCueCursor);
        RestartPulseTimer(kListCursorPulse, true);
    }
    return 0;
}

int ParentListInput(KZT_UIT_MultiLineSelectDlg* window) {
    const int32_t count = window->itemCount;
    for (const int delta : {-1, 1}) {
        if (!Repeated(delta < 0 ? kUp : kDown)) continue;
        // Without items there is no row to move to.
        if (count > 0) {
            StepCursor(window, count, delta);
            if (auto* command = dynamic_cast<KZT_UIT_UserSelectCmd*>(window->parent)) {
                // The command's candidates depend on the row under the cursor, so they are rebuilt
                // after the cursor has moved. This handler does not read the pointer.
                command->RebuildCandidates(window->Cursor());
            }
        }
        return 0;
    }
    if (Triggered(kCancel)) {
        window->decided = 0;
        if (const ListItemCallback cancel = window->definitionCopy.cancel) {
            PlayCue(kCueCancel);
            return cancel(window, window->Cursor(), 0);
        }
        return CancelList(window);
    }
    if (Triggered(kOk)) return DecideItem(window);
    return 0;
}

int SortieQuestionInput(KZT_UIT_MultiLineSelectDlg* window) {
    // The window is a plain multi-line one whose itemCount no fill sets, so the number of options
    // and the area come from the definition.
    const ListDialogDefinition& d = window->definitionCopy;
    const int32_t count = d.itemCount;
    if (Repeated(kUp) && count > 0) {
        StepCursor(window, count, -1);
        return -1;
    }
    if (Repeated(kDown) && count > 0) {
        StepCursor(window, count, 1);
        return -1;
    }
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        // The return values differ from the other handlers: -1 means still open, -2 cancelled, and
        // 0 or more is the option chosen.
        return -2;
    }
    const auto decide = [](int32_t option) {
        // Option 0 is refused while no squad is selected, and the question stays open with -1.
        if (option == 0 && CountSelectedSquads() == 0) {
            PlayCue(kCueRefuse);
            return -1;
        }
        PlayCue(kCueDecide);
        return static_cast<int>(option);
    };
    if (Triggered(kOk)) return decide(window->Cursor());
    const Pointer pointer = ReadPointer();
    const int32_t row = RowUnderPointer(pointer, d.itemArea[0], d.itemArea[1], d.itemArea[2], d.itemArea[3], count);
    if (pointer.click && row >= 0) {
        window->Cursor() = row;
        return decide(row);
    }
    if (pointer.moved && row >= 0 && row != window->Cursor()) {
        window->Cursor() = row;
        PlayCue(kCueCursor);
        RestartPulseTimer(kListCursorPulse, true);
    }
    return -1;
}

int PilotRingInput(KZT_UIT_MultiLineSelectDlg* window) {
    const int32_t count = window->itemCount;
    for (const int delta : {-1, 1}) {
        if (!Repeated(delta < 0 ? kUp : kDown)) continue;
        if (count > 0) StepCursor(window, count, delta);
        return 0;
    }
    if (Triggered(kCancel)) {
        // Cancelling ends the ring here and does not look at a cancel callback of the definition.
        WriteResult(window, -1);
        if (window->parent != nullptr) KZT_UITask::NotifyParent(window, kTaskCloseToFocus);
        PlayCue(kCueCancel);
        return 1;
    }
    if (Triggered(kOk)) {
        // The spirit command window of the cursor pilot: a ring's pilot when the unit has a crew entry, otherwise
        // the unit's own.
        vela::mt::Coordinator* unit = GetTagSetUnit(&window->link);
        SpiritWindowParams params;
        params.link = window->link;
        if (unit != nullptr && vela::mt::PilotRelationInfo::Instance()->HasEntry(unit)) {
            const int32_t cursor = window->Cursor();
            auto* list = dynamic_cast<KZT_UIT_ListDialog*>(window);
            // The cursor is checked against the rows in use as well as the array size, so an empty
            // ring leads to a null pilot instead of a stale entry.
            const auto* entry = list != nullptr && cursor >= 0 && cursor < std::min(count, kListItemCapacity)
                                    ? static_cast<const PilotRingEntry*>(list->items[cursor])
                                    : nullptr;
            params.pilot = entry != nullptr ? entry->pilot : nullptr;
        } else {
            params.pilot = unit != nullptr ? unit->pilot : nullptr;
        }
        params.target = -1;
        params.option = 0;
        SpiritWindowParams::SetContextFlags(&params, 1);
        if (window->owner != nullptr) {
            // Suspension follows a successful open. If the task could not be made, the ring keeps
            // taking input instead of waiting for a window that does not exist.
            if (KZT_UITask* spirit = OpenUITask(*window->owner, kSpiritWindowTask, &params, &window->link)) {
                // Makes the ring the parent, so that notices the spirit window sends upward reach
                // the window waiting behind it.
                spirit->parent = window;
                window->AddStateFlags(kTaskSuspended);
                KZT_UITask::AddParentStateFlags(window, kTaskSuspended);
            }
        }
        PlayCue(kCueDecide);
    }
    return 0;
}

// ---- lookups -------------------------------------------------------------------------------------------------------

vela::mt::Coordinator* KZT_UIT_SelectMapTarget::GetSelectedCandidate(const KZT_UITask* task) {
    const auto* window = dynamic_cast<const KZT_UIT_SelectMapTarget*>(task);
    if (window == nullptr || window->candidates == nullptr || window->candidateIndex < 0) return nullptr;
    CoordinatorListMng& list = *window->candidates;
    list.Begin(nullptr);
    vela::mt::Coordinator* unit = list.Next();
    // Index 0 is the first Next above, and index 2 takes two more steps. An index past the end
    // gives null. The walk moves the candidate list's reading position.
    for (int32_t i = 0; i < window->candidateIndex && unit != nullptr; ++i) unit = list.Next();
    return unit;
}

TagListMng* KZT_UIT_SelectMapTarget::GetSelectedTags(KZT_UITask* task) {
    auto* window = dynamic_cast<KZT_UIT_SelectMapTarget*>(task);
    // Callers such as DecideTargetUnit use the pointer without a null test, so another kind of
    // task gets this empty list. It is shared by all such calls and has to stay empty.
    static TagListMng none;
    return window != nullptr ? &window->selectedTags : &none;
}

// ---- move-layer change ---------------------------------------------------------------------------------------------

KZT_UITask* KZT_UITask::OpenMoveLayerChange(KZT_UITask* task, vela::mt::Coordinator* unit, ExecStep step, void* data,
                                            const KZT_TagCoordSet* link, int32_t layer) {
    // The layer each terrain mode asks for.
    static constexpr int32_t kLayerOfMode[5] = {1, 0, 1, 2, 3};
    if (task == nullptr || task->owner == nullptr) return nullptr;
    rask::mt::TagDun* tag = GetUnitTag(unit);
    const int32_t movementType = GetTagMovementType(tag);
    const auto* menu = dynamic_cast<const KZT_CommandMenuMng*>(task);
    const int32_t mode = GetTagCellTerrainMode(tag, menu != nullptr && menu->menuRow == kFreeCursorMenuRow ? 1 : 0);
    // Mode 0 opens nothing by itself; an explicit layer is needed there, and it overrides the
    // table in the other modes too.
    if (mode == 0 && layer < 0) return nullptr;
    if (layer < 0 && (mode < 0 || mode > 4)) return nullptr;
    // A movement type outside the table, or no change of layer, opens nothing.
    const int32_t code = MoveLayerCode(movementType, layer >= 0 ? layer : kLayerOfMode[mode]);
    if (code < 0) return nullptr;
    ExFuncExecParams params;
    params.step = step;
    params.expected = 1;
    params.userWord1 = reinterpret_cast<uintptr_t>(data);
    const ExFuncExecParams* record = &params;
    // The task's parameter is the address of a pointer to the record, hence &record and not
    // &params.
    KZT_UITask* change = OpenUITask(*task->owner, kExFuncExecTask, &record, link);
    if (change == nullptr) return nullptr;
    // Done after the task exists, so a failed open leaves the unit on its old layer.
    SetUnitMoveLayer(unit, code);
    return change;
}

// ---- shared sortie question --------------------------------------------------------------------------------------

KZT_UIT_MultiLineSelectDlg& GetSortieQuestionWindow() {
    // Belongs to no task manager: the sortie phase opens, polls and draws it through the functions
    // below.
    static KZT_UIT_MultiLineSelectDlg window;
    return window;
}

namespace {

// Kept apart from the window because opening resets the window's cursors to 0. The value stays
// until the next preset; the player's own choice is not written back.
int32_t& SortieQuestionPreset() {
    static int32_t answer = 0;
    return answer;
}

void OpenSortieQuestion(int32_t id) {
    KZT_UIT_MultiLineSelectDlg& window = GetSortieQuestionWindow();
    window.Open(&id, nullptr);
    // Has to follow Open, which would overwrite it.
    window.Cursor() = SortieQuestionPreset();
}

}  // namespace

void PresetSortieQuestionAnswer(int32_t answer) {
    SortieQuestionPreset() = answer;
    // Moves the live cursor too, so a preset works whether the question is already open or is
    // opened afterwards.
    GetSortieQuestionWindow().Cursor() = answer;
}

void OpenSortieQuestionA() { OpenSortieQuestion(0); }
void OpenSortieQuestionB() { OpenSortieQuestion(1); }

int PollSortieQuestion() {
    KZT_UIT_MultiLineSelectDlg& window = GetSortieQuestionWindow();
    window.SetStateFlags(kTaskDrawOff);
    const int result = window.Update(0);
    window.ClearStateFlags(kTaskDrawOff);
    // An answer and a cancel (-2) both end the question: the sortie list takes input again and the
    // map view is asked to hide. On -1 neither is touched.
    if (result != -1) {
        SetSortieListInputBlocked(false);
        RequestMapViewHidden(true);
    }
    return result;
}

void DrawSortieQuestion() {
    KZT_UIT_MultiLineSelectDlg& window = GetSortieQuestionWindow();
    window.SetStateFlags(kTaskInputOff);
    ResetShaders2D();
    // With input off the handler is skipped and Update returns 0, which is not an answer of option
    // 0, so the value is dropped.
    window.Update(0);
    ResetShaders2D();
    window.ClearStateFlags(kTaskInputOff);
}

void MeasureListRowPitch(KZT_UIT_MultiLineSelectDlg* window, const char* partKey, int callbackIndex) {
    const KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || skin == nullptr) return;
    float height = 0;
    // When the part is not found or is of another type, the window keeps the pitch it got on
    // opening.
    if (ImagePartHeight(*skin, SubPartWithCallback(*skin, partKey, callbackIndex), height)) window->rowPitch = height;
}
