// The use-parts command's map windows (the squad target and the whole-squad confirmation), their callbacks, the
// pane callbacks of the parts list and part panel, and the command's list definitions.
#include "base/utf8.h"
#include "data/squads/carriers.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin.h"
#include "draw2d/text/text_style.h"
#include "map/map_camera.h"
#include "map/map_target_services.h"
#include "ui/providers/map_window_services.h"
#include "map/plates/tag_animation_builders.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/map_sequence.h"
#include "map/spirits/spirit_target_draw.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/targets/target_commands.h"
#include "map/windows/command_list_panes.h"
#include "ui/dialogs/dialog_panes.h"
#include "map/windows/unit_pilot_select.h"
#include "map/windows/use_parts_window.h"
#include "rules/parts/part_use.h"
#include "rules/pilots/pilot_skills.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <array>

namespace {

using namespace dialoginput;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Has to stay equal to kPartRangeSkill in use_parts_window.cpp. ConfirmPartChoice uses that one to
// decide whether the target map opens, while DrawPartRows uses this one to draw the mark;
// different values would make the mark disagree with what Ok does.
constexpr int32_t kPartsRangeSkill = 8;
// A part text line is at most 511 bytes; longer lines are cut at a character boundary.
constexpr std::size_t kPartLineBytes = 512;

// The search starts at the task itself and climbs the parent links, so it works from the parts
// window and from a map window opened over it. A null task, or a chain without a parts window,
// gives null.
KZT_UIT_Cmd_UseParts* PartsWindowOf(KZT_UITask* task) {
    for (KZT_UITask* t = task; t != nullptr; t = t->parent) {
        if (auto* window = dynamic_cast<KZT_UIT_Cmd_UseParts*>(t)) return window;
    }
    return nullptr;
}

// The part row a pane is drawn for: the panel's data, or the row under the cursor of the map window's parts window.
const PartListRow* PanelRow(const DrawParam* param) {
    // The cast is unchecked. It holds for the panel drawn by KZT_UIT_Cmd_UseParts::Update, which
    // puts the current part row into userData; a pane of the map windows has to go through
    // MapWindowRow instead.
    return param != nullptr ? static_cast<const PartListRow*>(param->userData) : nullptr;
}
// Here userData has to be a task, not a part row. The row is looked up again on each draw, so the
// text follows the cursor of the parts window.
const PartListRow* MapWindowRow(const DrawParam* param) {
    auto* task = param != nullptr ? static_cast<KZT_UITask*>(param->userData) : nullptr;
    KZT_UIT_Cmd_UseParts* window = PartsWindowOf(task);
    return window != nullptr ? window->CurrentPartRow() : nullptr;
}

// The first two lines of the row's description, each cut to 511 bytes; the number of lines the text has.
struct PartLines {
    // Both buffers start zeroed, so a line that is not written reads as an empty string.
    std::array<char, kPartLineBytes> first{};
    std::array<char, kPartLineBytes> second{};
    int32_t count = 0;
};
// The count belongs to the text, not to the buffers: a text of three lines gives 3 while two lines
// are kept. A null row is allowed, since PartRowDescription turns it into an empty text.
PartLines SplitPartText(const PartListRow* row) {
    PartLines lines;
    char* buffers[2] = {lines.first.data(), lines.second.data()};
    lines.count = utf8::SplitTextLines(PartRowDescription(row), buffers, kPartLineBytes);
    return lines;
}

void DrawGuide(SkinRecord record, DrawParam* param, const char* key) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    // The text is held in a local string so that the pointer from c_str() stays valid during the
    // draw call. A missing window or row ends up as an empty part name.
    const std::string text = GuideTextWithName(key, PartRowName(MapWindowRow(param)));
    skin->DrawTextSubPart(text.c_str(), part, 0, param, 0);
}

constexpr SkinCallback kTargetWindowParts[] = {nullptr, DrawGuideFriend, DrawPartFixedStyle};
constexpr SkinCallback kConfirmWindowParts[] = {nullptr, DrawGuideAction, DrawPartFixedStyle};

// Builds what the two map windows share: skin, key help and cancel. Being constexpr, it lets both
// definitions be constants of static lifetime.
constexpr MapTargetDefinition PartsWindow(uint32_t type, SkinCallbacks parts, MapTargetCallback ok) {
    MapTargetDefinition d;
    d.type = type;
    d.windowSkin = "KZFK_MapG_Parts2";
    d.windowParts = parts;
    d.keyHelpKey = kTargetInfoKeyHelp;
    d.onOk = ok;
    d.onCancel = CancelPartTarget;
    return d;
}
constexpr MapTargetDefinition kPartTargets = PartsWindow(kMapTargetParts, kTargetWindowParts, ConfirmPartTargetTag);
constexpr MapTargetDefinition kPartConfirm = PartsWindow(kMapTargetPartsConfirm, kConfirmWindowParts, UsePartOnOwnUnit);

// The parts list: the cursor bar of the family, then the part rows.
const SkinCallback kPartsListPanes[3] = {nullptr, ListCursorPane, DrawPartRows};

}  // namespace

// OpenPartMapWindow stores the address of the returned definition in its static record, so these
// two accessors have to return references to objects that live as long as the program.
const MapTargetDefinition& PartTargetDefinition() { return kPartTargets; }
const MapTargetDefinition& PartConfirmDefinition() { return kPartConfirm; }

// ---- map window callbacks ----------------------------------------------------------------------------------------

int CancelPartTarget(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    UpdateUnitSelectableFlags();
    ClearTargetHighlights();
    RequestCameraMoveToUnit(window->link.tag != nullptr ? window->link.tag->Unit() : nullptr, 0, 2);
    // The parts window is fetched first because two notices follow: one from the map window to the
    // parts window, then one from the parts window to its own parent, the task on which
    // OpenPartMapWindow set kTaskDrawOff.
    KZT_UITask* parts = window->parent;
    KZT_UITask::NotifyParent(window, kTaskCloseToFocus);
    if (parts != nullptr && parts->parent != nullptr) KZT_UITask::NotifyParent(parts, kTaskDrawOff);
    PlayCue(kCueCancel);
    return kTaskFinished;
}

int ConfirmPartTargetTag(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    KZT_UIT_Cmd_UseParts* parts = PartsWindowOf(window);
    Coordinator* member = window->SelectedUnit();
    const PartListRow* row = parts != nullptr ? parts->CurrentPartRow() : nullptr;
    // The refusal leaves the map window running, so the player can move on to another unit. A null
    // row is not refused here, but UsePart turns it down.
    if (parts == nullptr || member == nullptr || !IsSelectionCandidate(window)) {
        PlayCue(kCueRefuse);
        return kTaskKeepRunning;
    }
    // A part of the crew class needs one more choice, the pilot, so nothing is used yet;
    // ConfirmPartPilotOther completes the use.
    if (row != nullptr && GetPartUseClass(row->code) == kPartUseCrew) {
        KZT_TagCoordSet link = window->selection;
        // The pilot window reads its crew from the link slot, and ConfirmPartPilotOther takes the
        // target from it, so the slot has to name the chosen member. A negative result of
        // GetTagCrewSlot becomes slot 0.
        link.slot = std::max(GetTagCrewSlot(link.tag, member), int32_t{0});
        OpenPartPilotWindow(window, kPartPilotOtherListId, link, kTaskInputOff);
        return kTaskKeepRunning;
    }
    // The window keeps running whatever the result: after a started use FinishPartUse or
    // FinishAreaPartUse deals with the windows, and after a refused one the player can choose
    // again.
    UsePart(window, parts->UserUnit(), member, row, nullptr);
    return kTaskKeepRunning;
}

// There is no selection to check here: the user is passed as its own target, and for a part of the
// area class UsePart works out the squads reached from the user.
int UsePartOnOwnUnit(KZT_UIT_SelectMapTarget* window, void*, int32_t, int32_t, int32_t) {
    KZT_UIT_Cmd_UseParts* parts = PartsWindowOf(window);
    if (parts == nullptr) return kTaskKeepRunning;
    Coordinator* user = parts->UserUnit();
    UsePart(window, user, user, parts->CurrentPartRow(), nullptr);
    return kTaskKeepRunning;
}

int UsePartOnSelectedTag(KZT_UIT_SelectMapTarget* window, int32_t, int32_t) {
    KZT_UIT_Cmd_UseParts* parts = window != nullptr ? PartsWindowOf(window) : nullptr;
    if (parts == nullptr || !IsSelectionCandidate(window)) {
        PlayCue(kCueRefuse);
        return kTaskKeepRunning;
    }
    const PartListRow* row = parts->CurrentPartRow();
    if (row == nullptr) return kTaskFinished;
    UsePart(window, parts->UserUnit(), window->SelectedUnit(), row, nullptr);
    return kTaskFinished;
}

// ---- pane callbacks ----------------------------------------------------------------------------------------------

void DrawPartTextOneLine(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    const PartLines lines = SplitPartText(PanelRow(param));
    // This pane and DrawPartTextTwoLines exclude each other through the line count: 1 draws here,
    // 2 or more draws there, and 0 draws nothing in either.
    if (lines.count == 1) skin->DrawTextSubPart(lines.first.data(), part, 0, param, 0);
}

void DrawPartTextTwoLines(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    const PartLines lines = SplitPartText(PanelRow(param));
    // A text of three or more lines also passes, and its first two lines are shown.
    if (lines.count < 2) return;
    skin->DrawTextSubPart(lines.first.data(), part, 0, param, 0);
    skin->DrawTextSubPart(lines.second.data(), part, 1, param, 0);
}

void DrawPartPlain(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (SkinRecord part = ImagePartOf(skin, record)) skin->RunPart(part, param);
}

void DrawGuideFriend(SkinRecord record, DrawParam* param) { DrawGuide(record, param, "BTKW_SPTARGET_MAPGUIDE_FRIEND"); }
void DrawGuideAction(SkinRecord record, DrawParam* param) { DrawGuide(record, param, "BTKW_COMMANDHELP_SPACTION"); }

void DrawPartFixedStyle(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    if (part == nullptr) return;
    // Saving and restoring enclose the element run, so style extras it changes do not reach the
    // panes drawn later. The early return stands before the save, which keeps the pair balanced.
    SaveTextStyleExtras();
    skin->RunPartElement(part, 0, param);
    RestoreTextStyleBackup();
}

// Rows are read from partRows, while the disabled state comes from itemFlags; both use the same
// index because ListUsableParts fills them together. The cast to the parts window fails for
// another list, and then nothing is drawn.
void DrawPartRows(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(skin, record);
    auto* window = dynamic_cast<KZT_UIT_Cmd_UseParts*>(CommandPaneList(param));
    if (part == nullptr || window == nullptr) return;
    Coordinator* user = window->UserUnit();
    const bool ranged = user != nullptr && PilotHasSkill(user->pilot, kPartsRangeSkill) != 0;
    // The mark for a user with the range skill goes on the cursor row and is drawn before the
    // rows, so the row text lies over it. An empty list has no current row and gets no mark.
    if (ranged && window->CurrentPartRow() != nullptr) {
        DrawParam mark = *param;
        mark.y += static_cast<float>(window->Cursor()) * window->rowPitch;
        skin->DrawImageSubPart(1, part, 1, &mark);
    }
    for (int32_t i = 0; i < std::min(window->partCount, kPartRowCapacity); ++i) {
        const PartListRow& row = window->partRows[static_cast<std::size_t>(i)];
        if (row.record == nullptr) continue;
        DrawParam line = *param;
        line.y += static_cast<float>(i) * window->rowPitch;
        if ((window->itemFlags[i] & kListItemDisabled) != 0) {
            // Alpha is capped at 256 and then halved: 256 gives 128, 300 also gives 128, and 100
            // gives 50. A list that is itself fading thus keeps its disabled rows at half of the
            // fading level.
            line.alpha = static_cast<uint16_t>(std::min<uint16_t>(param->alpha, 256) / 2);
            line.flags |= drawflag::kAlpha;
        }
        const char* name = PartRowName(&row);
        // PartRowName does not return null, so its first character can be read without a test. The
        // substitute text can be null, which the draw call below replaces with an empty string.
        if (*name == '\0') name = GetSysText("BTKW_UNNAMABLE", 0);
        skin->DrawTextSubPart(name != nullptr ? name : "", part, 0, &line, 0);
        // A row stands for one part slot, so the amount is the constant 1; two equal parts appear
        // as two rows.
        skin->DrawNumberSubPart(1, part, 0, &line);
    }
}

// ---- list definitions ----------------------------------------------------------------------------------------------

void RegisterUsePartsLists() {
    static const ListDialogDefinition robots =
        CommandListDefinition(kPartUserRobotListId, nullptr, 2, ListPartUserRobots, ConfirmPartUserRobot);
    // This list has no fill callback: the parts window writes its own rows through ListUsableParts
    // when it opens and when the robot changes.
    static const ListDialogDefinition parts = [] {
        ListDialogDefinition d = CommandListDefinition(kPartsListId, kPartsListPanes, kPartRowCapacity, nullptr,
                                                       ConfirmPartChoice);
        d.cancel = CancelPartChoice;
        d.itemArea[0] = -0.43f;
        d.itemArea[1] = -0.22f;
        d.itemArea[2] = 0.64f;
        d.itemArea[3] = 0.11f;
        return d;
    }();
    // The target lists keep the family's fill: the first unit of the list they are given.
    static const ListDialogDefinition targetRobots =
        CommandListDefinition(kPartTargetRobotListId, nullptr, 2, nullptr, ConfirmPartTargetUnit);
    static const ListDialogDefinition targetPilots =
        CommandListDefinition(kPartTargetPilotListId, nullptr, 2, nullptr, ConfirmPartTargetUnit);
    // The two pilot lists share fill and cancel and differ in id and Ok: this one targets the unit
    // in the pilot window's link, the other one the user itself.
    static const ListDialogDefinition pilotsOther = [] {
        ListDialogDefinition d =
            CommandListDefinition(kPartPilotOtherListId, nullptr, 7, BuildPartPilotList, ConfirmPartPilotOther);
        d.cancel = CancelPartPilot;
        return d;
    }();
    static const ListDialogDefinition pilotsOwn = [] {
        ListDialogDefinition d =
            CommandListDefinition(kPartPilotOwnListId, nullptr, 7, BuildPartPilotList, ConfirmPartPilotOwn);
        d.cancel = CancelPartPilot;
        return d;
    }();
    for (const ListDialogDefinition* d : {&robots, &parts, &targetRobots, &targetPilots, &pilotsOther, &pilotsOwn}) {
        AddListDialogDefinition(d);
    }
}
