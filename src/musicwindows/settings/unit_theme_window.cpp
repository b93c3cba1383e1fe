/*
 * Runs the window that assigns music to a unit's main theme and weapons, and can spread one
 * setting over robots of the same theme slot. SetUnit builds the list: index 0 is the main theme
 * and has no stored row, weapons follow from index 1, and WeaponRowAt answers null for the main
 * theme. Titles and files are looked up while drawing, so a stored change shows without a rebuild.
 * The chooser's result comes back through choice and the assignment message, and ApplyChoice puts
 * it on the row under the cursor. The change flags outlast a step to another unit and are reported
 * by Leave.
 */
#include "musicwindows/settings/unit_theme_window.h"

#include "app/input/input_actions.h"
#include "app/sound/sound_manager.h"
#include "battle/prep/weapon_name.h"
#include "base/pulse_timers.h"
#include "data/coordinator.h"
#include "data/master/runtime_build.h"
#include "data/resources/resource_tables.h"
#include "data/window_queries.h"
#include "data/windows/bgm_numbers.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "data/providers/im_resources.h"
#include "music/screens/bgm_title_draw.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_usability.h"
#include "rules/weapons/weapon_values.h"
#include "unitdev/lists/list_row_draw.h"
#include "music/slots/bgm_display.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "ui/providers/bgm_requests.h"
#include "music/screens/bgm_select_window.h"
#include "music/slots/bgm_slots.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <cstdio>

namespace {

using namespace dialoginput;
using namespace bgmwindows;

constexpr const char* kLayoutKey = "KZFK_DL_Select_Sys_BGM_Theme";
constexpr float kPointerArea[4] = {-0.95f, -0.58f, 1.0f, 0.113f};
constexpr int kPartnerPulseTimer = 2;  // the combination partners' icons
// A weapon name of more than 34 bytes, in text sub-part 0, takes the text record with its spacing capped at 21.
constexpr int kWeaponNameLimit = 17;
constexpr int kWeaponNameSpacingCap = 21;

// A row's user file: the weapon's, or the theme slot's for the main row.
const char* RowFile(const UnitThemeRow* row, const vela::mt::Coordinator* unit) {
    if (row != nullptr) return GetWeaponSlotFile(row->weapon, false);
    return GetSlotFile(kSlotKindRobot, RobotRefOf(unit), false, -1);
}

// The three change tests of a chosen result against a target's current setting.
bool ResultDiffers(const BgmChoiceResult& result, bool hasFile, int32_t value, const char* file) {
    if ((result.userFile != 0) != hasFile) return true;
    // Two built-in settings differ by id: 12 against 12 is no change, 12 against 15 is one. Past
    // this line both sides are files, and the records decide.
    if (!hasFile) return result.value != value;
    return !IsSameUserMusicFile(result.record, file);
}

// ---- drawing ----------------------------------------------------------------------------------------------------

// A row's title in 14/2 (style 14/2 built-in, 14/3 user file), coloured when a replaced built-in; the mark in 14/1.
void DrawRowTitle(KZT_Skin& skin, SkinRecord part, const vela::mt::Coordinator* unit, const WeaponRecord* weapon,
                  DrawParam* param) {
    uint8_t custom = 0;
    uint8_t alternate = 0;
    const char* text = GetBgmDisplayText(unit, &custom, 0, nullptr, weapon, -1, &alternate);
    // Without a weapon the row is the main theme, whose id is resolved from the unit.
    const int32_t value = weapon != nullptr ? GetWeaponBgmId(weapon)
                                            : ResolveBgmId(kBgmSourceRobotTheme, unit, false, nullptr, 0);
    // The colour goes into a copy, so the mark below is drawn with the caller's parameters.
    DrawParam title = *param;
    ApplyReplacedMarkColour(custom != 0, value, &title);
    DrawBgmTitleInTextPart(custom != 0, text, TextOf(skin, part, 2), &title, GetSubPartWidth(part, 0),
                           TextOf(skin, part, custom != 0 ? 3 : 2));
    DrawMusicMark(alternate != 0, TextOf(skin, part, 1), param);
}

void DrawWeaponRow(KZT_Skin& skin, SkinRecord part, vela::mt::Coordinator* unit, const UnitThemeRow& row,
                   DrawParam* param) {
    listdraw::Image(skin, part, 0, GetWeaponKind(unit, row.weapon), param);
    listdraw::Image(skin, part, 1, IsMapWeapon(row.weapon) ? 1 : 0, param);
    if (IsComboWeapon(row.weapon)) {
        ComboWeaponMembers members{};
        GetComboWeaponMembers(unit, row.weaponNumber, members);
        if (members.count > 1) {
            // Holds until PopPulse below; the two calls must stay paired, or the pulse would carry
            // on into the name and title.
            DrawParam::PushPulse(param, kPartnerPulseTimer, false, false, false, 256, 0);
            listdraw::Image(skin, part, 1, 3, param);
            // One icon for a pair and two for a larger group, with the unit's own robot left out.
            // With three members and the own robot second, members 0 and 2 go to sub-parts 1 and
            // 2: drawn, not i, picks the place, so the skipped member leaves no gap.
            const int shown = members.count == 2 ? 1 : 2;
            int drawn = 0;
            for (int32_t i = 0; i < members.count && drawn < shown; ++i) {
                if (members.isOwnRobot[i]) continue;
                int32_t robotId = members.robotIds[i];
                DrawParam icon = *param;
                skin.DrawSubPart21WithData(&robotId, 0, part, 1 + drawn, &icon);
                ++drawn;
            }
            DrawParam::PopPulse(param, false);
        }
    }
    DrawWeaponName(row.weapon, TextOf(skin, part, 0), param, kWeaponNameLimit, kWeaponNameSpacingCap, -1, 0);
    DrawRowTitle(skin, part, unit, row.weapon, param);
}

// Skin callback 1: the main row and the weapon rows of the current page.
void DrawThemeRows(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_RobotBGMSelect* w = DrawnTask<KZT_UIT_RobotBGMSelect>(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (skin == nullptr || w == nullptr || part == nullptr || w->unit == nullptr) return;
    const int32_t first = w->cursor.page * kUnitThemeRowsPerPage;
    DrawParam row = *param;
    for (int32_t i = 0; i < kUnitThemeRowsPerPage && first + i < w->rowCount; ++i, row.y += w->rowPitch) {
        // The loop stays below rowCount, so null means index 0 here, and that row goes on to the
        // main theme drawing below.
        if (const UnitThemeRow* weapon = w->WeaponRowAt(first + i)) {
            DrawWeaponRow(*skin, part, w->unit, *weapon, &row);
            continue;
        }
        listdraw::UnitElement(*skin, part, 0, w->unit, &row);
        listdraw::Text(*skin, part, 0, GetSysText("BTKW_RBS_ITEM_MAINTHEME", 0), &row);
        DrawRowTitle(*skin, part, w->unit, nullptr, &row);
    }
}

// Skin callback 2: the unit's picture and names, then the page numbers.
void DrawThemeHeader(SkinRecord cell, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    KZT_UIT_RobotBGMSelect* w = DrawnTask<KZT_UIT_RobotBGMSelect>(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), cell);
    if (skin == nullptr || w == nullptr || part == nullptr || w->unit == nullptr) return;
    if (SkinRecord header = skin->GetSubPartTarget(skin->FindSubPart(part, skinfmt::kTablePartGroup, 0))) {
        listdraw::UnitElement(*skin, header, 0, w->unit, param);
        if (const char* pilot = GetUnitPilotName(w->unit)) listdraw::Text(*skin, header, 0, pilot, param);
        listdraw::Text(*skin, header, 1, GetUnitRobotName(w->unit), param);
    }
    int32_t values[2] = {w->cursor.page + 1, w->cursor.pageCount};
    listdraw::ValueElement(*skin, part, 0, values, param);
}

// The position is the skin callback number, with slot 0 left null, so the order is bound to the
// layout.
constexpr SkinCallback kThemeCallbacks[] = {nullptr, DrawThemeRows, DrawThemeHeader,
                                             DrawPulsedCursorRow<KZT_UIT_RobotBGMSelect>, DrawFramedPartElements,
                                             DrawFramedPartElementsAlt};

}  // namespace

int KZT_UIT_RobotBGMSelect::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    TakeOpenLink(openLink);
    rowPitch = MeasureBgmRowPitch(kLayoutKey);
    rowCount = 0;
    changed = 0;
    secondChanged = 0;
    choice = BgmChoiceResult{};
    // Cleared first because SetUnit runs only with both a link and parameters. Otherwise the
    // window opens without a unit and with no rows, a state the other methods test for.
    unit = nullptr;
    const auto* params = static_cast<const UnitThemeOpenParams*>(parameters);
    units = params != nullptr ? params->units : nullptr;
    for (UnitThemeRow& row : rows) row = UnitThemeRow{};
    if (openLink != nullptr && params != nullptr) SetUnit(params->unit);
    cursor.Init(0, rowCount, kUnitThemeRowsPerPage, 0, 0);
    return 0;
}

bool IsWeaponListedForUnit(const vela::mt::Coordinator* unit, int32_t weaponNumber) {
    if (unit == nullptr || weaponNumber < 0 || weaponNumber >= kWeaponSlotCount) return false;
    // The const is cast away for the rule functions below, which are handed a mutable unit.
    auto* user = const_cast<vela::mt::Coordinator*>(unit);
    uint32_t reasons = 0;
    // A result of -1 rejects the weapon outright. Otherwise the reason bits decide:
    // kWeaponComboNotReady alone is masked out and passes, while another bit beside it still hides
    // the weapon.
    if (CanUseWeapon(user->owner, user, weaponNumber, 0, kUseOwnAttack, -1, &reasons) == -1) return false;
    // Whether the combination could be fired from where the members stand is the map's question, not this list's.
    return (reasons & ~kWeaponComboNotReady) == 0 && IsComboWeaponReady(user, weaponNumber);
}

// Switches the window to a unit and rebuilds its rows; null keeps the current one. rowCount
// includes the main theme, so weapons go to rows[rowCount - 1]: with table slots 0, 2 and 5
// listed, they land in rows[0] to rows[2] and rowCount ends at 4. The cursor returns to the main
// theme.
void KZT_UIT_RobotBGMSelect::SetUnit(vela::mt::Coordinator* shown) {
    if (shown == nullptr) return;
    for (UnitThemeRow& row : rows) row = UnitThemeRow{};
    unit = shown;
    rowCount = 1;
    const WeaponTable* table = shown->robot != nullptr ? shown->robot->weapons : nullptr;
    for (int32_t i = 0; table != nullptr && i < kWeaponSlotCount; ++i) {
        if (table->weapons[i] == nullptr || table->gauges[i] == nullptr || !IsWeaponListedForUnit(shown, i)) continue;
        // The stored number is the table slot, which differs from the list position once a slot
        // has been skipped.
        rows[rowCount - 1] = {i, table->weapons[i], table->gauges[i]};
        ++rowCount;
    }
    cursor.Init(0, rowCount, kUnitThemeRowsPerPage, 0, 0);
}

// Index 1 gives rows[0]. Null covers both the main theme and an index outside the list, so callers
// that read null as the main theme depend on the cursor staying within rowCount.
const UnitThemeRow* KZT_UIT_RobotBGMSelect::WeaponRowAt(int32_t index) const {
    if (index < 1 || index >= rowCount) return nullptr;
    return &rows[index - 1];
}

void KZT_UIT_RobotBGMSelect::Preview() {
    const UnitThemeRow* row = WeaponRowAt(cursor.Index());
    if (row == nullptr && unit == nullptr) {
        PlayCue(kCueRefuse);
        return;
    }
    // The id is needed even when a user file plays, because PlayUserMusicAsBgm takes both; an id
    // outside 0 to kHighestBgmId is therefore refused for files too. The checks come before
    // StopBgm, so a refused preview does not stop the current music.
    const int32_t value = row != nullptr ? ResolveBgmId(kBgmSourceWeapon, unit, true, row->weapon, 0)
                                         : ResolveBgmId(kBgmSourceRobotTheme, unit, true, nullptr, 0);
    if (value < 0 || value > kHighestBgmId) {
        PlayCue(kCueRefuse);
        return;
    }
    GetSoundManager().StopBgm(0);
    if (const char* file = RowFile(row, unit)) {
        PlayUserMusicAsBgm(file, value, 0, 0);
    } else {
        PlayBgmById(value, 0, 0);
    }
}

void KZT_UIT_RobotBGMSelect::ResetRow() {
    PlayCue(kCueDecide);
    if (const UnitThemeRow* row = WeaponRowAt(cursor.Index())) {
        const int32_t fallback = WeaponBgm::GetDefaultValue(row->weapon);
        // Tested before writing, since the write replaces what is tested. A weapon already at its
        // default without a file is left alone and does not set changed.
        if (GetWeaponSlotFile(row->weapon, false) != nullptr || GetWeaponBgmId(row->weapon) != fallback) {
            WeaponBgm::SetValue(row->weapon, fallback);
            changed = 1;
        }
        return;
    }
    if (unit == nullptr) return;
    const RobotDefinition* const* robot = RobotRefOf(unit);
    // Also tested before the writes, but here they follow in either case. The value stored is -1,
    // not the default id used in the comparison.
    if (GetSlotFile(kSlotKindRobot, robot, false, -1) != nullptr ||
        GetRobotThemeBgmId(robot) != GetUnitDefaultThemeValue(unit)) {
        changed = 1;
    }
    ClearSlotFile(kSlotKindRobot, robot);
    SetUnitThemeValue(unit, -1);
}

void KZT_UIT_RobotBGMSelect::StepUnit(bool forward) {
    if (units == nullptr || unit == nullptr) return;
    // The list's own cursor is moved to the shown unit first, so that next and previous count from
    // it. Without a neighbour the window stays as it is, and no cue plays.
    units->SetCursorTo(unit);
    auto* next = static_cast<vela::mt::Coordinator*>(forward ? units->NextCyclic() : units->PrevCyclic());
    if (next == nullptr) return;
    SetUnit(next);
    PlayCue(kCueCursor);
}

void KZT_UIT_RobotBGMSelect::Leave() {
    PlayCue(kCueCancel);
    if (parent == nullptr) return;
    // The parent hears in this order of the changes, if there were some, of the unit now shown,
    // which may differ from the one the window opened with, and of the finish.
    if (changed != 0 || secondChanged != 0) parent->OnMessage(0, kBgmAssignmentChangedOp, nullptr);
    parent->OnMessage(0, kBgmShowUnitOp, unit);
    NotifyParent(this, kFinished);
}

int KZT_UIT_RobotBGMSelect::Update(int) {
    bool choosing = false;
    // While the sound manager is busy no input is taken, pointer included; drawing goes on below.
    if ((stateFlags & kTaskInputOff) == 0 && GetSoundManager().IsSoundIdle() != 0) {
        const bool clicked =
            cursor.HandlePointer(kPointerArea[0], kPointerArea[1], kPointerArea[2], kPointerArea[3], true, 0) == 1;
        if (Triggered(kActionSpecial2)) {
            Preview();
        } else if (Triggered(kOk) || clicked) {
            PlayCue(kCueDecide);
            OpenChoice();
            // Opening the chooser suspends the window; this gets it drawn in the same frame
            // whatever flags that sets.
            choosing = true;
        } else if (Triggered(kCancel)) {
            Leave();
            return kTaskFinished;
        } else if (Triggered(kActionPrevious)) {
            StepUnit(false);
        } else if (Triggered(kActionNext)) {
            StepUnit(true);
        } else if (Triggered(kActionStart)) {
            PlayCue(kCueDecide);
            OpenBgmQuestion(*this, {"BTKW_RBS_LUMP_ALL", "BTKW_RBS_LUMP_ALL_CNF"}, OnApplyToSameRobotsConfirmed);
        } else if (Triggered(kSpecial1)) {
            ResetRow();
        } else if (Triggered(kActionHelp)) {
            OpenHelpMessage("KHKW_UNIT_THEME");
        } else {
            const int32_t before = cursor.Index();
            cursor.HandleInput(nullptr, nullptr, 0);
            if (cursor.Index() != before) {
                PlayCue(kCueCursor);
                ResetPulseTimer(kRowPulseTimer);
            }
        }
    }
    if ((stateFlags & kTaskDrawOff) == 0 || choosing) {
        DrawBgmWindow(*this, kLayoutKey, kThemeCallbacks);
    }
    return 0;
}

void KZT_UIT_RobotBGMSelect::OpenChoice() {
    if (unit == nullptr) return;
    const UnitThemeRow* row = WeaponRowAt(cursor.Index());
    const WeaponRecord* weapon = row != nullptr ? row->weapon : nullptr;
    const int32_t source = row != nullptr ? kBgmSourceWeapon : kBgmSourceRobotTheme;
    // Static because the chooser is handed the address and runs on after this call.
    static BgmChoiceRequest request;
    request = BgmChoiceRequest{};
    request.mode = 1;
    request.result = &choice;
    request.unit = unit;
    request.slotFlag = 0;
    request.presetId = -1;
    request.robotId = GetUnitRobotId(unit);
    request.fallbackTitle = GetSysText("BTKW_BSTL_UNKNOWN_TITLE", 0);
    request.weapon = weapon;
    request.weaponNumber = row != nullptr ? row->weaponNumber : -1;
    request.title = weapon != nullptr ? MasterText(weapon->displayName) : GetSysText("BTKW_RBS_ITEM_MAINTHEME", 0);
    request.currentTitle =
        GetBgmDisplayText(unit, &request.currentCustom, 0, nullptr, weapon, -1, &request.currentAlternate);
    request.currentCaption = GetBgmGroupCaption(source, unit, weapon, -1);
    // The request carries either a file or a built-in id. A weapon's id is read directly, the main
    // theme's is resolved from the unit.
    if (HasCustomBgmFile(source, unit, weapon, -1)) {
        request.hasUserFile = 1;
        request.file = RowFile(row, unit);
    } else {
        request.currentValue = row != nullptr ? GetWeaponBgmId(weapon) : ResolveBgmId(source, unit, false, nullptr, 0);
    }
    KZT_UITask* task = owner != nullptr ? OpenUITask(*owner, kCustomBgmSelectKind, &request, nullptr) : nullptr;
    // Without a task there is no chooser to wait for, so the window is left running.
    if (task != nullptr) {
        task->parent = this;
        AddStateFlags(kTaskSuspended);
    }
}

// Takes over the chooser's result. The target is found through the cursor again, not through the
// request, so the cursor must not move between OpenChoice and this call. In both branches the
// comparison comes before the write, because it reads the old setting.
void KZT_UIT_RobotBGMSelect::ApplyChoice() {
    if (choice.done == 0) return;
    if (const UnitThemeRow* row = WeaponRowAt(cursor.Index())) {
        if (row->weapon == nullptr) return;
        const char* file = GetWeaponSlotFile(row->weapon, false);
        if (ResultDiffers(choice, file != nullptr, GetWeaponBgmId(row->weapon), file)) changed = 1;
        if (choice.record != nullptr) {
            SetWeaponSlotFromRecord(row->weapon, choice.record);
        } else {
            WeaponBgm::SetValue(row->weapon, choice.value);
        }
        return;
    }
    // From here on the target is the main theme, which belongs to a robot; a result for a unit
    // without one is dropped.
    if (choice.unit == nullptr || choice.unit->robot == nullptr || unit == nullptr) return;
    const RobotDefinition* const* robot = RobotRefOf(unit);
    const char* file = GetSlotFile(kSlotKindRobot, robot, false, -1);
    if (ResultDiffers(choice, HasCustomBgmFile(kBgmSourceRobotTheme, choice.unit, nullptr, -1),
                      ResolveBgmId(kBgmSourceRobotTheme, choice.unit, false, nullptr, 0), file)) {
        changed = 1;
    }
    if (choice.userFile != 0) {
        SetSlotFromRecord(kSlotKindRobot, choice.record, robot, -1);
    } else {
        ClearSlotFile(kSlotKindRobot, robot);
        SetUnitThemeValue(unit, choice.value);
    }
}

// Copies the setting under the cursor, a weapon's or the main theme's, to the robot theme and to
// the weapons of robots sharing its theme slot. With BGM 12 on a weapon row, the theme and those
// weapons become 12. The return value tells whether something was written, not whether a setting
// differed.
bool KZT_UIT_RobotBGMSelect::ApplyToSameRobots() {
    if (unit == nullptr) return false;
    const UnitThemeRow* row = WeaponRowAt(cursor.Index());
    const RobotDefinition* const* robot = RobotRefOf(unit);
    const int32_t theme = GetRobotThemeSlot(robot);
    if (theme < 0) return false;  // a robot without theme slot takes nothing
    // File and id are both read before the first write, because the writes below change the
    // settings they come from.
    const char* file = RowFile(row, unit);
    const int32_t value = row != nullptr ? ResolveBgmId(kBgmSourceWeapon, unit, false, row->weapon, 0)
                                         : ResolveBgmId(kBgmSourceRobotTheme, unit, false, nullptr, 0);
    bool written = false;
    if (file != nullptr) {
        written = CopySlotFile(kSlotKindRobot, file, robot, -1);
    } else {
        ClearSlotFile(kSlotKindRobot, robot);
        SetUnitThemeValue(unit, value);
        written = true;
    }
    RobotObject* begin = nullptr;
    RobotObject* end = nullptr;
    GetRobotSlots(begin, end);
    for (RobotObject* other = begin; other != nullptr && other != end; ++other) {
        if (other->definition == nullptr || other->weapons == nullptr) continue;
        // Theme slots are compared, not definitions, so robots with different definitions are
        // included when they share the slot.
        if (GetRobotThemeSlot(other->definition) != theme) continue;
        // Goes through the robot's weapon table itself, so weapons that IsWeaponListedForUnit
        // keeps off the list are written too.
        for (const WeaponRecord* weapon : other->weapons->weapons) {
            if (weapon == nullptr) continue;
            if (file != nullptr) {
                // The copy must stay on the left of the ||: with written already true, the other
                // order would skip the call.
                written = CopyWeaponSlotFile(weapon, file) || written;
            } else {
                WeaponBgm::SetValue(weapon, value);
                written = true;
            }
        }
    }
    return written;
}

int KZT_UIT_RobotBGMSelect::OnApplyToSameRobotsConfirmed(KZT_UITask* dialog) {
    // The callback is static, so the window is recovered from the dialog's parent; the cast gives
    // null for a parent of another kind, and nothing is applied then.
    auto* window = dialog != nullptr ? dynamic_cast<KZT_UIT_RobotBGMSelect*>(dialog->parent) : nullptr;
    if (window == nullptr) return 1;
    if (window->ApplyToSameRobots()) window->changed = 1;
    window->RemoveStateFlags(kTaskSuspended);
    return 1;
}

int KZT_UIT_RobotBGMSelect::OnMessage(int message, int operation, void* value) {
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message != 0) return 0;
    switch (operation) {
    case kBgmAssignmentChangedOp:
        // ApplyChoice tests done itself, so a message without a finished choice changes nothing
        // but still counts as handled. No rows are rebuilt, since they hold weapon records and no
        // titles.
        ApplyChoice();
        return 1;
    case 13:
        changed = 1;
        return 1;
    case 15:
    case 17:
        // Kept apart from changed, though Leave reports both with the same operation.
        secondChanged = 1;
        return 1;
    default:
        return 0;
    }
}
