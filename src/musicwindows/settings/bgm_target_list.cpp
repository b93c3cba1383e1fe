/*
 * Runs the list that assigns music to the whole team or to single units. Open collects and sorts
 * the units, the column callbacks draw them, and HandleInput turns keys and clicks into choosing,
 * resetting, previewing or sorting. Child windows and dialogs report back through OnMessage and
 * the static callbacks, which find the list through the parent pointer. List rows and unit indices
 * differ by the two fixed rows, so each conversion must add or subtract kBgmTargetFixedRows. Edits
 * set the changed mark, which decides whether Leave tells the parent and opens the report.
 */
#include "musicwindows/settings/bgm_target_list.h"

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "app/sound/sound_manager.h"
#include "base/pulse_timers.h"
#include "data/coordinator.h"
#include "data/progress_display.h"
#include "data/records/unit_objects.h"
#include "data/windows/bgm_numbers.h"
#include "data/windows/sort_rows.h"
#include "data/lists/list_sort.h"
#include "music/slots/bgm_display.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/bgm_select_window.h"
#include "music/slots/bgm_slots.h"
#include "rules/roster/unit_lists.h"
#include "map/providers/script_bgm.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/task_factory.h"
#include "ui/task_manager.h"
#include "data/squads/carriers.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "music/screens/bgm_title_draw.h"
#include "unitdev/lists/list_row_draw.h"
#include "ui/providers/list_rows.h"
#include "musicwindows/settings/preset_bgm_window.h"
#include "musicwindows/settings/unit_theme_window.h"

#include <cstdio>

namespace {

using namespace dialoginput;
using namespace bgmwindows;

// Set on the list once the changed report is closed, together with lifting its suspension.
constexpr uint16_t kFinishRequest = 0x80;
constexpr uint8_t kIntermissionFlag = 0x01;
constexpr uint8_t kClosingFlag = 0x04;
constexpr int32_t kSettingsByte = 2;
constexpr int32_t kBaseSortKey = 59;
constexpr int32_t kPilotVariantRow = 78;  // the stable pass by pilot variant
constexpr const char* kKeyHelp = "KHKW_BGM_SETTEI";

// The scene's own music: {track, group} in the intermission and on the map.
constexpr int32_t kSceneTrackIntermission = -2;
constexpr int32_t kSceneGroupIntermission = -1;
constexpr int32_t kSceneTrackMap = -4;
constexpr int32_t kSceneGroupMap = -5;

using L = KZT_UIT_BGMTargetList;

// ---- drawing ----------------------------------------------------------------------------------------------------

L* DrawnList(const DrawParam* param) { return dynamic_cast<L*>(listdraw::ListOf(param)); }

// A target's title in 14/1: the user file's style 14/3, else 14/1 or 14/2 by the title layout; coloured when a
// replaced built-in; the music mark in 14/4.
void DrawTitle(KZT_Skin& skin, SkinRecord part, const vela::mt::Coordinator* unit, DrawParam* param) {
    uint8_t custom = 0;
    uint8_t alternate = 0;
    int32_t layout = 0;
    const char* text = GetBgmDisplayText(unit, &custom, 0, &layout, nullptr, -1, &alternate);
    // A null unit stands for the whole-team row, whose title comes from the global source instead
    // of a robot theme.
    const int32_t source = unit != nullptr ? kBgmSourceRobotTheme : kBgmSourceGlobal1;
    const int32_t value = ResolveBgmId(source, unit, false, nullptr, 0);
    // A user file wins over the layout. Otherwise style 2 needs both a nonzero layout and a value
    // up to kHighestBgmId: layout 1 with a higher value falls back to style 1.
    const int style = custom != 0 ? 3 : (layout != 0 && value <= kHighestBgmId ? 2 : 1);
    // The replaced colour goes onto a copy, so the music mark below is drawn with the row's own
    // parameters.
    DrawParam title = *param;
    ApplyReplacedMarkColour(custom != 0, value, &title);
    DrawBgmTitleInTextPart(custom != 0, text, TextOf(skin, part, 1), &title, GetSubPartWidth(part, 0),
                           TextOf(skin, part, style));
    DrawMusicMark(alternate != 0, TextOf(skin, part, 4), param);
}

// A unit without a robot leaves its line empty; the caller still moves on to the next line, so the
// rows below keep their places.
void DrawUnitRow(KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit, DrawParam* param) {
    if (unit == nullptr || unit->robot == nullptr) return;
    listdraw::Text(skin, part, 0, GetRobotName(unit->robot), param);
    DrawTitle(skin, part, unit, param);
    listdraw::Image(skin, part, 2, GetUnitPilotVariant(unit), param);
    listdraw::WordElement(skin, part, 1, GetUnitRobotId(unit), param);
    listdraw::UnitElement(skin, part, 0, unit, param);
    listdraw::Image(skin, part, 0, GetUnitIconState(unit), param);
    listdraw::Image(skin, part, 1, GetUnitRelationState(unit, unit->pilot), param);
    if (unit->owner != nullptr) {
        vela::mt::Coordinator* carrier = rask::mt::GetCarrierUnitOfTag(unit->owner);
        // The carrier element is left out when the carrier is the unit in the tag's own slot 0,
        // since the row would then point at its own group.
        if (carrier != nullptr && carrier != GetTagSlotUnit(unit->owner, 0)) {
            DrawUnitSubPart(carrier, skin.FindSubPart(part, skinfmt::kTableProgramPart, 2), param);
        }
    }
}

// Column callback 1: the rows of the current page, the fixed rows first on page 0.
void DrawTargetRows(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    L* list = DrawnList(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (skin == nullptr || list == nullptr || part == nullptr) return;
    // The pitch has to be taken before the loop, which moves each row down by list->rowPitch.
    listdraw::TakeTextRowPitch(*skin, part, list);
    const int32_t first = list->cursor.page * kListRowsPerPage;
    DrawParam row = *param;
    // itemCount includes the fixed rows: 5 units give 7 items, with the units at indices 2 to 6.
    // The second test ends a partly filled last page.
    for (int32_t i = 0; i < kListRowsPerPage && first + i < list->cursor.itemCount; ++i, row.y += list->rowPitch) {
        const int32_t index = first + i;
        if (index == 0) {
            listdraw::Text(*skin, part, 0, GetSysText("BTKW_BSTL_ALL_NAME", 0), &row);
            listdraw::Text(*skin, part, 1, GetSysText("BTKW_BSTL_ALL_TITLE", 0), &row);
            listdraw::Text(*skin, part, 4, GetSysText("BTKW_BSTL_ALL_MARK", 0), &row);
        } else if (index == 1) {
            listdraw::Text(*skin, part, 0, GetSysText("BTKW_BSTL_TEAM_NAME", 0), &row);
            DrawTitle(*skin, part, nullptr, &row);
        } else {
            DrawUnitRow(*skin, part, list->UnitAtRow(index), &row);
        }
    }
    // The walk leaves the unit list's own cursor reset, as ResortKeepingCursor does after sorting.
    if (list->units != nullptr) list->units->ResetCursor();
}

// Column callback 2: the detail of the row under the cursor and the page marks.
void DrawTargetDetail(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    L* list = DrawnList(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (skin == nullptr || list == nullptr || part == nullptr) return;
    const int32_t index = list->cursor.Index();
    // UnitAtRow gives null for rows 0 and 1, which sends them to the description branch. The page
    // marks after both branches are drawn for whatever row is current.
    if (vela::mt::Coordinator* unit = list->UnitAtRow(index)) {
        if (SkinRecord detail = skin->GetSubPartTarget(skin->FindSubPart(part, skinfmt::kTablePartGroup, 0))) {
            listdraw::Image(*skin, detail, 0, 0, param);
            listdraw::Image(*skin, detail, 1, 0, param);
            listdraw::Text(*skin, detail, 0, GetUnitPilotName(unit), param);
            const RobotDefinition* robot = unit->robot != nullptr ? unit->robot->definition : nullptr;
            // The group is checked against the table before its name is looked up; a robot with a
            // group outside it shows no group name.
            if (robot != nullptr && IsBgmGroupInTable(robot->bgmGroup)) {
                listdraw::Text(*skin, detail, 1, GetBgmGroupName(robot->bgmGroup), param);
            }
            int32_t robotId = GetUnitRobotId(unit);
            // The picture call gets its own copy, so nothing it changes in the parameters reaches
            // the page marks drawn afterwards.
            DrawParam picture = *param;
            skin->DrawSubPart21WithData(&robotId, 0, detail, 0, &picture);
        }
    } else if (index == 0 || index == 1) {
        if (SkinRecord desc = skin->GetSubPartTarget(skin->FindSubPart(part, skinfmt::kTablePartGroup, 2))) {
            const char* key = index == 0 ? "BTKW_BSTL_DETAIL_DESC_INITIAL" : "BTKW_BSTL_DETAIL_DESC_TEAM";
            listdraw::Text(*skin, desc, 0, GetSysText(key, 0), param);
        }
    }
    if (SkinRecord marks = skin->FindSubPart(part, skinfmt::kTablePartGroup, 1)) {
        DrawListImageRows(marks, param);
        if (SkinRecord pages = skin->GetSubPartTarget(marks)) {
            // The page counts from 0 inside and from 1 on screen: page 0 of 3 is drawn as 1 and 3.
            int32_t values[2] = {list->cursor.page + 1, list->cursor.pageCount};
            listdraw::ValueElement(*skin, pages, 0, values, param);
        }
    }
}

// The position is the column callback number, so the null entry at 0 must stay for the others to
// keep their numbers.
constexpr SkinCallback kColumns[] = {nullptr, DrawTargetRows, DrawTargetDetail, DrawListCursorBar,
                                      DrawFramedPartElements};
constexpr int32_t kSortKeys[] = {63, 59, 55};

// Open hands the address of this object to BindDefinition; its static storage keeps it valid for
// as long as a window uses it.
constexpr ListDefinition kDefinition = {"KZFK_List_Sys_BGM_Target",
                                        kColumns,
                                        L::HandleInput,
                                        3,
                                        10,
                                        nullptr,
                                        kSortKeys,
                                        nullptr,
                                        {nullptr, nullptr, nullptr, nullptr, nullptr},
                                        19,
                                        kBaseSortKey,
                                        kListGroupByMarker,
                                        {-0.96f, -0.58f, 1.91f, 0.1115f}};

uint8_t SettingsByte() { return GetGameProgress().options[kSettingsByte]; }

// Gives null for a missing dialog and for a parent of another class, so both dialog callbacks test
// the result before touching the list.
L* OwnerList(KZT_UITask* dialog) { return dialog != nullptr ? dynamic_cast<L*>(dialog->parent) : nullptr; }

bool HasTeamFile() { return GetSlotFile(kSlotKindGlobal1, nullptr, false, -1) != nullptr; }

}  // namespace

// The static object outlives each list window, which is how the sort choice survives from one
// opening to the next.
BgmTargetListMemory& GetBgmTargetListMemory() {
    static BgmTargetListMemory memory;
    return memory;
}

// The base class is opened with null, since the parameter word is read only here. An opening
// resets the changed mark, the gate and the last choice, so results of an earlier use cannot be
// applied again.
int KZT_UIT_BGMTargetList::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    KZT_UIT_SF_ListWindow::Open(nullptr, openLink);
    BindDefinition(&kDefinition);
    keyHelpKey = kKeyHelp;
    changed = 0;
    soundIdle = 0;
    choice = BgmChoiceResult{};
    const auto* word = static_cast<const int32_t*>(parameters);
    // The assignment replaces the whole byte, which also clears the closing bit.
    flags = word != nullptr && (*word & kBgmOpenInIntermission) != 0 ? kIntermissionFlag : 0;
    // Kept as the reference for NotifySettingsByte, which reports only a byte that differs from
    // this one.
    rememberedSettingsByte = SettingsByte();

    // The inherited pointer is aimed at the list's own storage before sorting, because ApplySort
    // and UnitAtRow work through it.
    units = &ownUnits;
    const int32_t count = CollectPlayerUnits(InIntermission(), ownUnits);

    // Remembered values come from an earlier opening: anything out of range starts over.
    const BgmTargetListMemory& memory = GetBgmTargetListMemory();
    sortRow = IsCursorMemoryEnabled() ? memory.sortKeyIndex : 0;
    columnPage = IsCursorMemoryEnabled() ? memory.columnBlock : 0;
    // The upper bound is itself out of range: with 3 sort rows, a remembered 3 becomes 0 while 2
    // is kept.
    if (sortRow >= TotalSortRows()) sortRow = 0;
    if (columnPage >= columnPageCount) columnPage = 0;

    ApplySort(sortRow, this);
    units->SetCursor(0);
    // The fixed rows are added to the unit count, so an empty force still gives a list of 2 rows.
    cursor.Init(0, count + kBgmTargetFixedRows, kListRowsPerPage, 0, 0);
    return 0;
}

// The gate is only ever raised here, never lowered: one idle moment after Leave cleared it is
// enough to let the report close, even if sound starts again.
int KZT_UIT_BGMTargetList::Update(int) {
    if (GetSoundManager().IsSoundIdle() != 0) soundIdle = 1;
    return Step(nullptr);
}

// Row 2 is unit 0. Rows below 2 are rejected first, since the subtraction would give a negative
// index.
vela::mt::Coordinator* KZT_UIT_BGMTargetList::UnitAtRow(int32_t row) const {
    if (row < kBgmTargetFixedRows || units == nullptr) return nullptr;
    return static_cast<vela::mt::Coordinator*>(units->GetAt(row - kBgmTargetFixedRows));
}

// The remembered byte is not updated, so a further call while the two still differ sends the
// message again.
void KZT_UIT_BGMTargetList::NotifySettingsByte() {
    if (parent != nullptr && SettingsByte() != rememberedSettingsByte) {
        parent->OnMessage(0, kBgmSettingsByteChangedOp, nullptr);
    }
}

// Starts the closing but does not end the task. HandleInput finishes it on a later call, once the
// closing bit is set and the sound is idle.
void KZT_UIT_BGMTargetList::Leave() {
    PlayCue(kCueCancel);
    if (InIntermission()) {
        RequestScriptBgm(kSceneTrackIntermission, kSceneGroupIntermission, 0);
    } else {
        RequestScriptBgm(kSceneTrackMap, kSceneGroupMap, 0);
    }
    // Set before the early return, because a list without changes also relies on this bit to
    // finish.
    flags = static_cast<uint8_t>(flags | kClosingFlag);
    if (changed == 0) return;
    if (parent != nullptr) parent->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    KZT_UIT_ReportDialog* report =
        OpenReportDialogText(this, GetSysText("BTKW_BSW_CHANGED", 0), OnBgmChangedReportClosed, 0, 0);
    // Cleared after the music request so that the report waits for an idle moment that comes
    // later. Update raises it again.
    soundIdle = 0;
    // The report holds a pointer into this list, so the list must live at least as long as the
    // report does.
    if (report != nullptr) report->gate = &soundIdle;
}

// Row 0 asks first and changes nothing until OnResetAllBgmConfirmed runs. The decide cue sounds
// for whichever row was chosen, even if no window could be opened.
void KZT_UIT_BGMTargetList::ChooseRow(int32_t row) {
    if (row == 0) {
        OpenBgmQuestion(*this, {"BTKW_BSW_TODEFAULT_1", "BTKW_BSW_TODEFAULT_2", "BTKW_BSW_TODEFAULT_CNF"},
                        OnResetAllBgmConfirmed);
    } else if (row == 1) {
        OpenTeamChoice();
    } else if (vela::mt::Coordinator* unit = UnitAtRow(row)) {
        KZT_TagCoordSet unitLink;
        KZT_TagCoordSet::SetUnit(unitLink, unit);
        // The new task receives a pointer to these parameters, so they are static and stay valid
        // after this method returns. Each opening overwrites them.
        static UnitThemeOpenParams params;
        params = {units, unit};
        KZT_UITask* task = owner != nullptr ? OpenUITask(*owner, kUnitThemeWindowKind, &params, &unitLink) : nullptr;
        // The list is suspended only when the window exists; otherwise nothing would be there to
        // resume it. The parent link is what brings the window's messages to OnMessage.
        if (task != nullptr) {
            task->parent = this;
            AddStateFlags(kTaskSuspended);
        }
    }
    PlayCue(kCueDecide);
}

// Describes the team's present music to the chooser and gives it the address of choice, which
// OnMessage reads when the assignment message arrives.
void KZT_UIT_BGMTargetList::OpenTeamChoice() {
    static BgmChoiceRequest request;
    // The request is static, so it is cleared first; otherwise a file entered at the last opening
    // would still be set when the team now uses a built-in value.
    request = BgmChoiceRequest{};
    request.mode = 1;
    request.result = &choice;
    request.title = GetSysText("BTKW_BSTL_TEAM_NAME", 0);
    request.robotId = -1;
    request.fallbackTitle = GetSysText("BTKW_BSTL_UNKNOWN_TITLE", 0);
    request.weaponNumber = -1;
    request.presetId = -1;
    request.slotFlag = 0;
    request.currentTitle = GetBgmDisplayText(nullptr, &request.currentCustom, 0, nullptr, nullptr, -1,
                                             &request.currentAlternate);
    request.currentCaption = GetBgmGroupCaption(kBgmSourceGlobal1, nullptr, nullptr, -1);
    // Either the file or the built-in value is filled in, never both, with the file taking
    // precedence.
    if (const char* file = GetSlotFile(kSlotKindGlobal1, nullptr, false, -1)) {
        request.hasUserFile = 1;
        request.file = file;
    } else {
        request.currentValue = GetGlobalSlot1BgmId();
    }
    KZT_UITask* task = owner != nullptr ? OpenUITask(*owner, kCustomBgmSelectKind, &request, nullptr) : nullptr;
    if (task != nullptr) {
        task->parent = this;
        AddStateFlags(kTaskSuspended);
    }
}

// Puts the row's music back to its defaults and sets the changed mark only if something differed,
// so resetting a row already at its defaults causes no report on leaving. Row 0 is ignored without
// a cue.
void KZT_UIT_BGMTargetList::ResetRow(int32_t row) {
    if (row == 0) return;
    if (row == 1) {
        // The comparison must come before the clearing below, after which file and value would
        // both look like the default.
        if (HasTeamFile() || GetGlobalSlot1BgmId() != kGlobalSlot1DefaultBgm) changed = 1;
        ClearSlotFile(kSlotKindGlobal1, nullptr);
        SetGlobalSlot1BgmId(kGlobalSlot1DefaultBgm);
        PlayCue(kCueDecide);
        return;
    }
    vela::mt::Coordinator* unit = UnitAtRow(row);
    if (unit == nullptr) return;
    const RobotDefinition* const* robot = RobotRefOf(unit);
    const int32_t themeDefault = GetUnitDefaultThemeValue(unit);
    // A user file counts as a difference even when the theme value behind it already equals the
    // default.
    if (GetSlotFile(kSlotKindRobot, robot, false, -1) != nullptr || GetRobotThemeBgmId(robot) != themeDefault) {
        changed = 1;
    }
    ClearSlotFile(kSlotKindRobot, robot);
    SetUnitThemeValue(unit, themeDefault);
    const WeaponTable* table = unit->robot != nullptr ? unit->robot->weapons : nullptr;
    // A unit without a robot or weapon table skips the loop, but its theme has been reset by then.
    for (int i = 0; table != nullptr && i < kWeaponSlotCount; ++i) {
        const WeaponRecord* weapon = table->weapons[i];
        // Empty slots and weapons without a gauge entry are passed over, so their music is left
        // alone.
        if (weapon == nullptr || table->gauges[i] == nullptr) continue;
        const int32_t weaponDefault = WeaponBgm::GetDefaultValue(weapon);
        // A weapon already at its default and without a file is skipped, so it does not set the
        // changed mark.
        if (GetWeaponSlotFile(weapon, false) == nullptr && GetWeaponBgmId(weapon) == weaponDefault) continue;
        WeaponBgm::SetValue(weapon, weaponDefault);
        changed = 1;
    }
    PlayCue(kCueDecide);
}

// Row 0 has no music of its own and is refused. Row 1 keeps the null unit and the global source,
// while later rows switch to the unit's robot theme.
void KZT_UIT_BGMTargetList::PreviewRow(int32_t row) {
    if (row == 0) {
        PlayCue(kCueRefuse);
        return;
    }
    vela::mt::Coordinator* unit = nullptr;
    int32_t source = kBgmSourceGlobal1;
    if (row >= kBgmTargetFixedRows) {
        unit = UnitAtRow(row);
        if (unit == nullptr) {
            PlayCue(kCueRefuse);
            return;
        }
        source = kBgmSourceRobotTheme;
    }
    const char* file = GetSlotFile(SourceToSlotKind(source), RobotRefOf(unit), false, -1);
    const int32_t value = ResolveBgmId(source, unit, true, nullptr, 0);
    // The value is checked even when a user file exists, because it is passed along with the file
    // as well.
    if (value < 0 || value > kHighestBgmId) {
        PlayCue(kCueRefuse);
        return;
    }
    // Stopping comes after all the checks, so a refused preview leaves the current music playing.
    GetSoundManager().StopBgm(0);
    if (file != nullptr) {
        PlayUserMusicAsBgm(file, value, 0, 0);
    } else {
        PlayBgmById(value, 0, 0);
    }
}

// Sorts again by the current sort row without losing the selected unit. The passes run from least
// to most significant: base key, chosen key, pilot variant. Each later pass must be stable, so
// units end up grouped by variant, within it by the chosen key, and ties fall back to the base
// key.
void KZT_UIT_BGMTargetList::ResortKeepingCursor() {
    const int32_t key = SortKeyOfRow(sortRow);
    if (key >= kListNoSortKey || units == nullptr) return;
    const int32_t index = cursor.Index();
    // The unit is remembered by pointer before sorting, because its index no longer identifies it
    // afterwards.
    vela::mt::Coordinator* keep = UnitAtRow(index);
    SortByKey(kBaseSortKey, this);
    SortUnitList(*units, &UnitSortRows[static_cast<std::size_t>(key)], this, 0);
    SortUnitList(*units, &UnitSortRows[kPilotVariantRow], nullptr, 0);
    units->ResetCursor();
    // A unit now at index 3 puts the cursor on row 5. On a fixed row there is no unit to follow
    // and the cursor stays put.
    if (keep != nullptr) cursor.SetIndex(units->IndexOf(keep) + kBgmTargetFixedRows);
}

// Handles at most one key action per call, in the order of the branches below, so cancel wins over
// ok when both are triggered.
int KZT_UIT_BGMTargetList::HandleInput(KZT_UIT_SF_ListWindow* window, void*) {
    auto* list = dynamic_cast<L*>(window);
    if (list == nullptr) return 0;
    const float* area = list->pointerArea;
    // The pointer is handled before the sound check, so it still reaches the cursor while keys are
    // being held back.
    const bool clicked = list->cursor.HandlePointer(area[0], area[1], area[2], area[3], true, 0) == 1;
    const int32_t sortRowOnEntry = list->sortRow;
    // While sound is busy neither keys nor the closing go on, so a list that is leaving waits here
    // for its music request.
    if (GetSoundManager().IsSoundIdle() == 0) return 0;
    if (list->Closing()) {
        // Raises the gate before finishing, so a report still tied to it is not left waiting.
        list->soundIdle = 1;
        list->NotifySettingsByte();
        if (list->parent != nullptr) NotifyParent(list, kFinished);
        return kTaskFinished;
    }
    // Read after the pointer was handled, so a click acts on the row it selected.
    const int32_t row = list->cursor.Index();
    if (Triggered(kCancel)) {
        list->Leave();
    } else if (Triggered(kOk) || clicked) {
        list->ChooseRow(row);
    } else if (Triggered(kSpecial1)) {
        list->ResetRow(row);
    } else if (Triggered(kActionSpecial2)) {
        list->PreviewRow(row);
    } else if (Repeated(kActionPrevious)) {
        list->SortRowBack();
        PlayCue(kCueCursor);
    } else if (Repeated(kActionNext)) {
        list->SortRowForward();
        PlayCue(kCueCursor);
    } else if (Triggered(kActionStart)) {
        list->cursor.ToggleFirstLast();
        PlayCue(kCueCursor);
    } else if (Triggered(kActionHelp)) {
        OpenHelpMessage(kKeyHelp);
    } else {
        list->cursor.HandleInput(nullptr, nullptr, 0);
        // The cue and the restart of the row pulse follow only a real move; a key that leaves the
        // cursor where it was stays silent.
        if (list->cursor.Index() != row) {
            PlayCue(kCueCursor);
            ResetPulseTimer(kRowPulseTimer);
        }
    }
    // Comparing with the value on entry covers both sort keys in one place and skips the sorting
    // when the sort row did not change.
    if (list->sortRow != sortRowOnEntry) {
        BgmTargetListMemory& memory = GetBgmTargetListMemory();
        memory.columnBlock = static_cast<uint8_t>(list->columnPage);
        memory.sortKeyIndex = static_cast<uint8_t>(list->sortRow);
        list->ResortKeepingCursor();
    }
    return 0;
}

// Takes the results of the child windows. An assignment message stores the team choice if one is
// complete and has no unit; in each case it marks the list as changed and sorts it again.
int KZT_UIT_BGMTargetList::OnMessage(int message, int operation, void* value) {
    if (message == 0 && operation == kBgmAssignmentChangedOp) {
        if (choice.done != 0 && choice.unit == nullptr) {
            const int32_t kind = choice.slotFlag != 0 ? kSlotKindGlobal0 : kSlotKindGlobal1;
            if (choice.userFile != 0) {
                SetSlotFromRecord(kind, choice.record, nullptr, -1);
            } else {
                // The old file is removed before the built-in value is set, since PreviewRow would
                // otherwise still prefer the file.
                ClearSlotFile(kind, nullptr);
                if (kind == kSlotKindGlobal0) {
                    SetGlobalSlot0BgmId(choice.value);
                } else {
                    SetGlobalSlot1BgmId(choice.value);
                }
            }
        }
        changed = 1;
        ResortKeepingCursor();
        return 1;
    }
    if (message == 0 && operation == kBgmShowUnitOp) {
        if (units != nullptr && value != nullptr) {
            const int32_t at = units->IndexOf(value);
            // An index at or past the count leaves the cursor alone. Otherwise the unit at index 0
            // selects row 2.
            if (at < units->Count()) cursor.SetIndex(at + kBgmTargetFixedRows);
        }
        return 1;
    }
    return KZT_UITask::OnMessage(message, operation, value);
}

// Lifts the suspension along with requesting the finish, so the list can run again and act on the
// request.
int KZT_UIT_BGMTargetList::OnBgmChangedReportClosed(KZT_UITask* report) {
    L* list = OwnerList(report);
    if (list == nullptr) return 1;
    list->RemoveStateFlags(kTaskSuspended);
    list->AddStateFlags(kFinishRequest);
    list->NotifySettingsByte();
    return 1;
}

// The defaults are applied even if the owning list cannot be found; only the mark and the
// suspension need it. Unlike ResetRow, this sets the changed mark without comparing.
int KZT_UIT_BGMTargetList::OnResetAllBgmConfirmed(KZT_UITask* dialog) {
    L* list = OwnerList(dialog);
    ApplyDefaultRobotBgm();
    ResetGlobalSlots();
    if (list != nullptr) {
        list->changed = 1;
        list->RemoveStateFlags(kTaskSuspended);
    }
    return 1;
}

// Must run before a list or one of these windows is opened by its kind number. The team chooser's
// kind is not among those registered here.
void RegisterBgmSettingsTaskClasses() {
    RegisterUITaskClass<KZT_UIT_BGMTargetList>(kBgmTargetListKind);
    RegisterUITaskClass<KZT_UIT_RobotBGMSelect>(kUnitThemeWindowKind);
    RegisterUITaskClass<KZT_UIT_ReplacePresetBGM>(kPresetBgmWindowKind);
}
