/*
 * Runs the action menu, weapon, support and formation selections of the battle preparation as
 * tasks whose Open copies parameters and whose Update handles input. A window that opens a child
 * makes itself the child's parent and suspends itself; on ending, it resumes its own parent
 * through NotifyParent before returning kTaskFinished. A chosen weapon slot travels back as a
 * message to the parent, while choices are written through setters to the shared preparation
 * state, which the drawing callbacks read again. The callbacks reach their window through
 * DrawParam::userData, so a callback table must be paired with the window type it casts to.
 */
#include "base/design_screen.h"
#include "battle/prep/battle_select_windows.h"

#include "app/input/input_actions.h"
#include "battle/prep/battle_prep.h"
#include "battle/prep/weapon_list.h"
#include "battle/prep/weapon_name.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "data/squads/map_cursor.h"
#include "data/tag_crew.h"
#include "data/unit_marks.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "draw2d/glib.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/windows/map_window_input.h"
#include "ui/providers/mini_info_window.h"
#include "rules/weapons/combo_weapons.h"
#include "rules/weapons/weapon_values.h"
#include "rules/weapons/weapon_usability.h"
#include "ui/ability_window.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/menus/skin_geometry.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <array>

namespace {

using namespace dialoginput;
using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr const char* kAssistAttackerLayout = "KZFK_DL_Select_Senjun_Engo_KOU";
constexpr const char* kAssistDefenderLayout = "KZFK_DL_Select_Senjun_Engo_HAN";
constexpr const char* kFormationLayout = "KZFK_DL_Select_Attack";
constexpr int32_t kMaxAttackerRows = 6;
constexpr int32_t kMaxDefenderRows = 5;
constexpr float kAssistListLeft = -0.85f;
constexpr float kAssistListWidth = 1.75f;
constexpr float kAssistRowHeight = 0.225f;
// The tops are 0.24 to 0.25 apart while a row is 0.225 high, so small gaps lie between the rows
// where the pointer hits nothing. The array length is tied to the row limit that AssistRowCount
// applies, so the two must change together.
constexpr float kAttackerRowTops[kMaxAttackerRows] = {-0.78f, -0.53f, -0.29f, -0.04f, 0.2f, 0.44f};
constexpr float kDefenderRowTops[kMaxDefenderRows] = {-0.78f, -0.49f, -0.2f, 0.09f, 0.38f};
constexpr float kMenuLeft = 1.26f;
constexpr float kMenuRight = 1.57f;
constexpr float kMenuTop = 0.52f;
constexpr float kMenuRowHeight = 0.09f;
constexpr int kBattlePrepareKind = 14;

// The value is carried in the pointer itself, not behind it, so the receiver casts it back to an
// integer and must not dereference it. A null target is ignored, which lets callers pass a missing
// parent or a failed window cast.
void Send(KZT_UITask* target, int operation, intptr_t value) {
    if (target != nullptr) target->OnMessage(0, operation, reinterpret_cast<void*>(value));
}

// Gives null both for a null task and for a task of another window type, so callers test the
// result before using it.
KZT_UIT_BattlePrepare* AsPrepareWindow(KZT_UITask* task) { return dynamic_cast<KZT_UIT_BattlePrepare*>(task); }

constexpr uint32_t kAllPowerSources = 63;  // upgrades, parts and effects all count
constexpr int32_t kRowNameLimit = 17;
constexpr int32_t kRowSpacingCap = 21;
constexpr const char* kAmmunitionLabel = "BTKW_BPAA_BULLET";
// The attacker's own follow-up row shows no support-attack pair when its pilot has this skill.
constexpr int32_t kNoSupportPairSkill = 1;

Coordinator* MemberUnit(int32_t side, int32_t row) {
    const BattleSide* record = GetCurrentBattlePrepState().SideRecord(side);
    return record != nullptr ? record->Participant(row) : nullptr;
}

// Draws a layout at the window's slide with the window as the callbacks' data.
void DrawLayout(KZT_UITask_Wnd& window, const char* key, SkinCallbacks callbacks) {
    // Without a system skin or a key the layout is left out without an error. The callbacks cast
    // userData back to a concrete window class, so the key and the callback table have to belong
    // to the window passed in.
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || key == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(window, param.x, param.y, 0, 0);
    param.userData = &window;
    skin->DrawPartByName(key, &param, callbacks);
}

// A cancel that closes the window: its parent shown and taking input again, with the cancel cue.
int CloseOnCancel(KZT_UITask* window) {
    // The parent is resumed here because the window does not run again after kTaskFinished;
    // without this the parent would stay suspended.
    KZT_UITask::NotifyParent(window, kTaskSuspended);
    PlayCue(kCueCancel);
    return kTaskFinished;
}

enum class PointerPick { kNone, kMoved, kClicked };

// The pointer over a window's rows (rowAt: the row at a screen point, -1 for none): a click on a row makes it the
// cursor and decides it; moving onto another row makes that the cursor, with the cursor cue.
template <class RowAt>
PointerPick PickRowByPointer(int32_t& cursor, RowAt rowAt) {
    const Pointer pointer = ReadPointer();
    // Rows are looked up only when the pointer moved or clicked. A pointer resting on row 0
    // therefore does not pull the cursor back while the player moves it to row 2 with the buttons.
    const int32_t hit = pointer.moved || pointer.click ? rowAt(pointer.x, pointer.y) : -1;
    // Moving within the current row does nothing, but a click on it still counts, since that is
    // how the row under the cursor is decided.
    if (hit < 0 || (!pointer.click && hit == cursor)) return PointerPick::kNone;
    cursor = hit;
    // No cursor cue on a click: the callers go straight on to Decide, which plays its own cue.
    if (pointer.click) return PointerPick::kClicked;
    PlayCue(kCueCursor);
    return PointerPick::kMoved;
}

}  // namespace

// ---- action menu ---------------------------------------------------------------------------------------------------

int KZT_UIT_BP_ActionMenu::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    record = parameters != nullptr ? *static_cast<const ActionMenuOpenRecord*>(parameters) : ActionMenuOpenRecord{};
    // A null definition is accepted here and gives no items, cursor 0 and pitch 0; the first
    // Update then hands control back to the owner.
    const int32_t items = record.definition != nullptr ? record.definition->itemCount : 0;
    cursor = record.initialItem >= 0 && record.initialItem < items ? record.initialItem : 0;
    // The size used for the pitch conversion when no bound skin can supply the real one.
    int32_t width = 1920;
    int32_t height = 1080;
    if (const KZT_Skin* skin = GetSystemSkin(); skin != nullptr && skin->IsBound()) skin->GetScreenSize(width, height);
    itemPitch = record.definition != nullptr ? PixelsToNormalizedX(record.definition->itemPitch, width) : 0.0f;
    StartSlide(*this, 1, 0.2f, 0.0f, 0, 0, 0);
    return 0;
}

bool KZT_UIT_BP_ActionMenu::IsItemEnabled(int32_t item) const {
    // The range test comes first so that the shift count is never negative or past the item count.
    // The shift binds tighter than the mask: with disabledMask 5 (binary 101) items 0 and 2 are
    // disabled and item 1 is enabled.
    return record.definition != nullptr && item >= 0 && item < record.definition->itemCount &&
           (record.disabledMask >> item & 1u) == 0;
}

int32_t KZT_UIT_BP_ActionMenu::ItemAt(float px, float py) const {
    const float x = DesignXToSkin(px);
    const float y = DesignYToSkinCentred(py);
    if (x < kMenuLeft || x > kMenuRight || record.definition == nullptr) return -1;
    // Item i covers 0.09 from 0.52 + 0.09 * i, so y = 0.75 falls in item 2 (0.70 to 0.79). The
    // rows touch, and on a shared edge the earlier enabled item wins. A disabled item is passed
    // over, so the pointer can neither select nor decide it.
    for (int32_t i = 0; i < record.definition->itemCount; ++i) {
        const float top = kMenuTop + kMenuRowHeight * static_cast<float>(i);
        if (y >= top && y <= top + kMenuRowHeight && IsItemEnabled(i)) return i;
    }
    return -1;
}

int KZT_UIT_BP_ActionMenu::Decide() {
    const ActionMenuItem& item = record.definition->items[cursor];
    // The handler's result decides whether the menu ends: 1 ends it, and an item without a handler
    // counts as 1. With another result the menu stays alive, and it can still be ended later by
    // the weapon message in OnMessage.
    const int result = item.handler != nullptr ? item.handler(this, record.side, record.row) : 1;
    if (result == 1) {
        // The owner's button bar and cursor are reset before it is resumed, so it does not take
        // input with its old cursor. An owner that is not the preparation window gets only the
        // resume.
        if (KZT_UIT_BattlePrepare* owner = AsPrepareWindow(record.owner)) {
            Send(owner, kPrepButtonBarMessage, 0);
            Send(owner, kPrepCursorHomeMessage, 0);
        }
        KZT_UITask::NotifyParent(this, kTaskSuspended);
    }
    PlayCue(kCueDecide);
    return result == 1 ? kTaskFinished : kTaskKeepRunning;
}

int KZT_UIT_BP_ActionMenu::Update(int) {
    // Tested before IsSuspended because OnMessage sets this flag when the weapon selection reports
    // its choice; the menu then ends without taking more input or drawing again.
    if ((stateFlags & kTaskCloseAtNextUpdate) != 0) {
        KZT_UITask::NotifyParent(this, kTaskSuspended);
        return kTaskFinished;
    }
    if (record.definition == nullptr) {  // nothing to offer: back to the owner
        KZT_UITask::NotifyParent(this, kTaskSuspended);
        return kTaskFinished;
    }
    // This return also skips Draw, so a suspended menu is not shown under the window it opened.
    if (IsSuspended()) return kTaskKeepRunning;
    const int32_t count = record.definition->itemCount;
    if ((stateFlags & kTaskInputOff) == 0) {
        const bool down = Repeated(kActionDown);
        if (down || Repeated(kActionUp)) {
            int32_t item = cursor;
            // Steps over disabled items with wrap-around. Up adds count - 1 to avoid a negative
            // remainder: with 4 items, up from item 0 gives (0 + 3) % 4 = 3. The loop is limited
            // to count steps, so if no other item is enabled it comes full circle and leaves the
            // cursor where it was.
            for (int32_t n = 0; n < count; ++n) {
                item = (item + (down ? 1 : count - 1)) % count;
                if (IsItemEnabled(item)) break;
            }
            cursor = item;
            PlayCue(kCueCursor);
            // The highlight pane pulses on this same timer, so the pulse starts afresh on the
            // newly selected item.
            ResetPulseTimer(kMenuPulseTimer);
        } else if (Triggered(kActionCancel)) {
            return CloseOnCancel(this);
        } else if (Triggered(kActionOk)) {
            return Decide();
        } else {
            const PointerPick pick = PickRowByPointer(cursor, [this](float x, float y) { return ItemAt(x, y); });
            if (pick == PointerPick::kClicked) return Decide();
            if (pick == PointerPick::kMoved) ResetPulseTimer(kMenuPulseTimer);
        }
    }
    Draw();
    return kTaskKeepRunning;
}

int KZT_UIT_BP_ActionMenu::OnMessage(int message, int operation, void* value) {
    // The base class sees the message first, and what it answers with non-zero is not looked at
    // again here. Of the rest only the weapon choice is acted on; kWeaponCancelledMessage does not
    // close the menu, so the player can pick another item.
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message != 0 || operation != kWeaponChosenMessage) return 0;
    const auto slot = static_cast<int32_t>(reinterpret_cast<intptr_t>(value));
    SetStateFlags(kTaskCloseAtNextUpdate);
    KZT_UIT_BattlePrepare* owner = AsPrepareWindow(record.owner);
    // When the player defends, the slot becomes the attack response of the defender in this row.
    // When the player attacks, only row 1 is handled: that member is first joined to the attack
    // and then given the weapon. For the attacker's row 0 nothing is stored here.
    if (owner != nullptr && owner->PlayerDefends()) {
        SetDefenderResponseGlobal(MemberUnit(1, record.row), kMenuActionAttack, slot);
    } else if (owner != nullptr && owner->PlayerAttacks() && record.row == 1 && MemberUnit(0, 1) != nullptr) {
        JoinAttackerMember(1, 1);
        // valueB is read after the join request, so the weapon is set only if the state shows a
        // non-zero value at that point.
        if (GetCurrentBattlePrepState().Data().valueB != 0) SetAttackerMemberWeapon(1, slot);
    }
    Send(owner, kPrepButtonBarMessage, 0);
    Send(owner, kPrepCursorHomeMessage, 0);
    return 0;
}

void KZT_UIT_BP_ActionMenu::Draw() {
    if ((stateFlags & kTaskDrawOff) != 0) return;
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    ApplySlide(*this, param.x, param.y, 0, 0);
    param.userData = this;
    // The definition is used without a test because Update, the only caller, has already returned
    // when it is null.
    skin->DrawPartByName(record.definition->skinKey, &param, record.definition->panes);
    SkinRecord part = skin->FindByName(2, record.definition->skinKey);
    if (part == nullptr) return;
    for (int32_t i = 0; i < record.definition->itemCount; ++i) {
        // Starts from the unshifted parameters for each item, so the offset is i * itemPitch and
        // does not add up from row to row.
        DrawParam row = param;
        row.y += itemPitch * static_cast<float>(i);
        skin->DrawTextSubPart(GetSysText(record.definition->items[i].textKey, 0), part, 0, &row, 0);
    }
}

void ActionMenuHighlightPane(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const auto* menu = param != nullptr ? static_cast<const KZT_UIT_BP_ActionMenu*>(param->userData) : nullptr;
    // Only a record of the table part group has the sub-part target that is drawn below; other
    // records are ignored.
    if (skin == nullptr || menu == nullptr || record == nullptr || record[14] != skinfmt::kTablePartGroup) return;
    DrawParam at = *param;
    at.y += menu->itemPitch * static_cast<float>(menu->cursor);
    // The pulse is pushed on a local copy and popped from that same copy, so it affects only the
    // highlight image. The two calls must stay paired around the draw.
    DrawParam::PushPulse(&at, kMenuPulseTimer, false, false, false, 256, 0);
    skin->DrawImageSubPart(0, skin->GetSubPartTarget(record), 0, &at);
    DrawParam::PopPulse(&at, false);
}

void ActionMenuNumbersPane(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const auto* menu = param != nullptr ? static_cast<const KZT_UIT_BP_ActionMenu*>(param->userData) : nullptr;
    if (skin == nullptr || menu == nullptr || record == nullptr || record[14] != skinfmt::kTablePartGroup) return;
    SkinRecord part = skin->GetSubPartTarget(record);
    const BattleSide* side = GetCurrentBattlePrepState().SideRecord(menu->record.side);
    Coordinator* unit = side != nullptr ? side->Participant(menu->record.row) : nullptr;
    if (unit == nullptr) return;
    // The weapon's power is shown only while the cursor is on item 0, and is left out if the
    // member has no weapon. The two combat stats are drawn for whichever item is selected.
    if (menu->cursor == 0) {
        const WeaponRecord* weapon = side->Weapon(menu->record.row);
        if (weapon != nullptr) skin->DrawNumberSubPart(GetComboWeaponPower(unit, weapon, kAllPowerSources), part, 0,
                                                    param);
    }
    skin->DrawNumberSubPart(GetUnitCombatStat1(unit), part, 1, param);
    skin->DrawNumberSubPart(GetUnitCombatStat2(unit), part, 2, param);
}

// ---- weapon selection ----------------------------------------------------------------------------------------------

int32_t KZT_UIT_BattleWeaponSelect::ListStyle(int32_t mode) {
    static constexpr int32_t kStyles[6] = {1, 5, 3, 4, 6, 7};
    // A mode outside the table falls back to style 1, the style of mode 0, instead of reading past
    // the array.
    return mode >= 0 && mode < 6 ? kStyles[mode] : 1;
}

void KZT_UIT_BattleWeaponSelect::SetUpList(int32_t startSlot) {
    // The opponent arrives as a unit but the list wants its squad, so the owner is taken; without
    // an opponent the list is set up with no target.
    rask::mt::TagDun* target = record.opponent != nullptr ? record.opponent->owner : nullptr;
    SetUpWeaponList(GetTargetUnit(this), ListStyle(record.mode), showAll ? 1 : 0, target, startSlot,
                    static_cast<int16_t>(record.extra));
}

int KZT_UIT_BattleWeaponSelect::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    KZT_UI_TaskMng& manager = MapWindowManager(this);
    if (parameters != nullptr) {
        record = *static_cast<const BattleWeaponSelectParams*>(parameters);
    } else {
        record = BattleWeaponSelectParams{};
        // Opened without parameters, the window takes its mode from the manager: a non-zero
        // spareByte selects the combination attack, zero the plain attack.
        record.mode = manager.spareByte != 0 ? kWeaponSelectCombination : kWeaponSelectAttack;
    }
    slotCount = 0;
    Coordinator* unit = GetTargetUnit(this);
    WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    // Packs the occupied slot numbers to the front: weapons in slots 0, 3 and 5 give slots = {0,
    // 3, 5} and slotCount = 3. No unit or no weapon table leaves the count at 0.
    for (int32_t slot = 0; table != nullptr && slot < kWeaponSlotCount; ++slot) {
        if (table->weapons[static_cast<size_t>(slot)] != nullptr) slots[static_cast<size_t>(slotCount++)] = slot;
    }
    showAll = false;  // the manager keeps no show-all option
    // These two modes pick a target on the map afterwards, so the surround levels of the linked
    // squad's side are brought up to date before the list is set up.
    if (record.mode == kWeaponSelectAttack || record.mode == kWeaponSelectCombination) {
        const MapGrid& grid = GetMapGrid();
        UpdateSurroundLevelsForSide(link.tag, grid.width, grid.height);
    }
    SetUpList(record.startSlot);
    return 0;
}

int KZT_UIT_BattleWeaponSelect::OnMessage(int message, int operation, void* value) {
    // For a task state message the value holds flags in its low 16 bits. The resume is recognised
    // before the base class handles the message, but the list is rebuilt only afterwards, starting
    // from the slot the list last held.
    const auto flags = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value) & 0xFFFFu);
    const bool resumed = message == 1 && operation == 1 && (flags & kTaskSuspended) != 0;
    const int answer = KZT_UITask::OnMessage(message, operation, value);
    if (resumed) SetUpList(GetWeaponListSlot());
    return answer;
}

int KZT_UIT_BattleWeaponSelect::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    // The map is requested visible while this list runs, whereas the formation selection asks for
    // it to be hidden; each asks again on every update that is not suspended.
    RequestMapViewHidden(false);
    if ((stateFlags & kTaskInputOff) != 0) return kTaskKeepRunning;
    // Runs one step of the shared weapon list. A result that is neither cancelled nor chosen means
    // the player is still browsing, and the window simply continues.
    const int32_t result = RunWeaponList();
    KZT_UITask* owner = GetParent(this, true);
    if (result == kWeaponListResultCancelled) {
        // Coming from the support selection the camera is left where it is; otherwise it moves
        // back to the linked squad, whose cell the list may have been opened for.
        const bool fromSupport = owner != nullptr && owner->kind == kAssistSelectTask;
        if (!fromSupport && link.tag != nullptr) RequestMapCameraMove(link.tag->State().x, link.tag->State().y, 0, 2);
        Send(owner, kWeaponCancelledMessage, 0);
        KZT_UITask::NotifyParent(this, kTaskSuspended);
        PlayCue(kCueCancel);
        // Leaving the list also refreshes the selectable flags of the units and removes the range
        // highlight, so that the map does not keep showing the range of a weapon that was not
        // taken.
        UpdateUnitSelectableFlags();
        RangeHighlight().Clear();
        return kTaskFinished;
    }
    if (result != kWeaponListResultChosen) return kTaskKeepRunning;
    const int32_t slot = GetWeaponListSlot();
    // In the attack modes choosing a weapon does not end this window. It opens the target
    // selection as a child and waits suspended, so that returning from there leads back to the
    // list through OnMessage.
    if (record.mode == kWeaponSelectAttack || record.mode == kWeaponSelectCombination) {
        KZT_UI_TaskMng& manager = MapWindowManager(this);
        manager.spareWord = slot;
        // Reset first so that nothing from an earlier targeting remains. The block is a member
        // rather than a local, so its address stays valid after this function returns, for as long
        // as the window exists.
        targetBlock = MapTargetAttackParams{};
        targetBlock.definition = &AttackTargetDefinition();
        targetBlock.weaponSlot = slot;
        // The window suspends itself only if the child was really opened; otherwise no child would
        // exist to resume it.
        if (KZT_UITask* target = OpenUITask(manager, kSelectMapTargetTask, &targetBlock, &link)) {
            target->parent = this;
            AddStateFlags(kTaskSuspended);
        }
        PlayCue(kCueDecide);
        return kTaskKeepRunning;
    }
    KZT_UITask::NotifyParent(this, kTaskSuspended);
    // Who opened the list decides where the slot goes. The preparation window gets a defender
    // response for the linked member, and the attacker's support list gets the weapon of its
    // current candidate. The action menu matches neither branch and stores the slot itself when
    // the message below reaches it.
    if (owner != nullptr && owner->kind == kBattlePrepareKind) {
        SetDefenderResponseGlobal(MemberUnit(1, link.slot), kMenuActionAttack, slot);
    } else if (auto* support = dynamic_cast<KZT_UIT_AssistSelect*>(owner);
               support != nullptr && support->attackerList && support->row > 0) {
        SelectSupportWeaponGlobal(support->row - 1, slot);
    }
    Send(owner, kWeaponChosenMessage, slot);
    PlayCue(kCueDecide);
    return kTaskFinished;
}

// ---- support selection ---------------------------------------------------------------------------------------------

int32_t AssistRowCount(bool attackerList, int32_t candidates) {
    // At least one row always remains, the one for no support, and the cursor arithmetic in Update
    // divides by this count. No candidates give 1 row, 3 defenders give 4, and 9 attackers give
    // min(10, 6) = 6, so the candidates past the fifth are not offered.
    return std::min(std::max(candidates, 0) + 1, attackerList ? kMaxAttackerRows : kMaxDefenderRows);
}

float KZT_UIT_AssistSelect::RowTop(bool attacker, int32_t row) {
    // A row outside the table gives 0.0 instead of reading past the array.
    if (row < 0) return 0.0f;
    if (attacker) return row < kMaxAttackerRows ? kAttackerRowTops[row] : 0.0f;
    return row < kMaxDefenderRows ? kDefenderRowTops[row] : 0.0f;
}

int KZT_UIT_AssistSelect::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    // The parameter must point to a KZT_UITask, since it is converted from void* before its window
    // type can be checked. If it is null or another window, the selection works as the defender's
    // list.
    owner = AsPrepareWindow(static_cast<KZT_UITask*>(parameters));
    attackerList = owner != nullptr && owner->PlayerAttacks();
    const int32_t candidates = attackerList ? GetSupportAttackerSlotCount() : GetSupportDefenderCandidateCount();
    rowCount = AssistRowCount(attackerList, candidates);
    rememberedSupport = attackerList ? GetSelectedSupportAttacker() : GetSelectedSupportDefender();
    // Candidates count from 0 and rows from 1 after the no-support row, so remembered candidate 2
    // puts the cursor on row 3. With nothing remembered (-1), or a candidate beyond the visible
    // rows, the cursor starts on row 0.
    row = rememberedSupport >= 0 && rememberedSupport + 1 < rowCount ? rememberedSupport + 1 : 0;
    supportWeaponSlot = attackerList && rememberedSupport >= 0 ? GetSupportAttacker(rememberedSupport).slot : -1;
    StartSlide(*this, 1, 0.2f, 0.0f, 0, 0, 0);
    return 0;
}

void KZT_UIT_AssistSelect::Close(int) {
    if (owner != nullptr) owner->buttonCursor = 0;
}

int32_t KZT_UIT_AssistSelect::RowAt(float px, float py) const {
    const float x = DesignXToSkinCentred(px);
    const float y = DesignYToSkinCentred(py);
    // Both edges are excluded here and in the row test. In the attacker's list row 1 ends at -0.53
    // + 0.225 = -0.305 and row 2 begins at -0.29, so y = -0.30 hits no row and gives -1.
    if (!(x > kAssistListLeft && x < kAssistListLeft + kAssistListWidth)) return -1;
    for (int32_t i = 0; i < rowCount; ++i) {
        const float top = RowTop(attackerList, i);
        if (y > top && y < top + kAssistRowHeight) return i;
    }
    return -1;
}

int KZT_UIT_AssistSelect::Decide() {
    KZT_UITask::NotifyParent(this, kTaskSuspended);
    if (attackerList) {
        if (owner != nullptr) {
            // The owner keeps its own copy of the support squad as the third participant of side
            // 0, so it is updated along with the preparation state. Row 0 stores a null squad and
            // thereby clears an earlier choice.
            KZT_TagCoordSet support;
            support.tag = row > 0 ? GetSupportAttacker(row - 1).squad : nullptr;
            owner->participants[0][2] = support;
        }
        // Row 0 passes -1 here, which stands for no support; the defender's branch uses the same
        // conversion.
        SelectSupportAttackerGlobal(row - 1);
    } else {
        SelectSupportDefenderGlobal(row - 1);
    }
    PlayCue(kCueDecide);
    return kTaskFinished;
}

int KZT_UIT_AssistSelect::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    // Drawn before the input is read, so a frame that decides, cancels or opens a child still
    // shows the list. A cursor change becomes visible in the next update.
    Draw();
    if ((stateFlags & kTaskInputOff) != 0) return kTaskKeepRunning;
    const bool down = Repeated(kActionDown);
    if (down || Repeated(kActionUp)) {
        // Up adds rowCount - 1 to wrap without a negative value: with 4 rows, up from row 0 gives
        // row 3. Unlike the action menu there are no disabled rows to step over.
        row = (row + (down ? 1 : rowCount - 1)) % rowCount;
        PlayCue(kCueCursor);
        return kTaskKeepRunning;
    }
    if (Triggered(kActionCancel)) return CloseOnCancel(this);
    if (Triggered(kActionOk)) return Decide();
    // Row 0 has no unit behind it, so the ability window opens only from a candidate row. The two
    // lists find the unit differently: the attacker's view holds it directly, the defender's holds
    // a squad whose slot 0 is taken.
    if (Triggered(kActionSpecial2) && row > 0) {
        Coordinator* unit = attackerList ? GetSupportAttacker(row - 1).unit
                                         : GetTagSlotUnit(GetSupportDefenderCandidate(row - 1).squad, 0);
        AbilityWindowParams ability;
        ability.startUnit = unit;
        // The ability window is handed the address of a pointer to its parameters, not of the
        // parameters themselves, so this extra variable is needed.
        const AbilityWindowParams* abilityRecord = &ability;
        KZT_TagCoordSet unitLink;
        KZT_TagCoordSet::SetUnit(unitLink, unit);
        if (KZT_UITask* window = OpenUITask(MapWindowManager(this), kAbilityWindowTask, &abilityRecord, &unitLink)) {
            window->parent = this;
            AddStateFlags(kTaskSuspended);
        }
        PlayCue(kCueDecide);
        return kTaskKeepRunning;
    }
    // Only the attacker's list lets the player change a candidate's weapon; in the defender's list
    // this button falls through to the checks below.
    if (Triggered(kActionSpecial1) && row > 0 && attackerList) {
        const SupportAttackerView candidate = GetSupportAttacker(row - 1);
        // Set before the window is opened, because the weapon list is already set up in that
        // window's Open.
        SetWeaponListEvaluation(GetSupportAttackerCandidate(row - 1));
        BattleWeaponSelectParams weapons;
        weapons.opponent = MemberUnit(1, 0);
        weapons.startSlot = candidate.slot;
        // A candidate from the attacking squad itself has the first member's weapon slot passed
        // along, as that attack is made before the support attack. For another squad -1 says that
        // no slot is taken into account.
        const bool ownSquad = owner != nullptr && candidate.squad == owner->link.tag;
        weapons.mode = ownSquad ? kWeaponSelectSupportOwn : kWeaponSelectSupportOther;
        weapons.extra = ownSquad ? GetMemberWeaponSlot(0, 0) : -1;
        KZT_TagCoordSet unitLink;
        KZT_TagCoordSet::SetUnit(unitLink, candidate.unit);
        if (KZT_UITask* window = OpenUITask(MapWindowManager(this), kBattleWeaponSelectTask, &weapons, &unitLink)) {
            window->parent = this;
            AddStateFlags(kTaskSuspended);
        }
        PlayCue(kCueDecide);
        return kTaskKeepRunning;
    }
    // The help button ends the update here, so the pointer is not read in that frame.
    if (Triggered(kActionHelp)) return kTaskKeepRunning;
    if (PickRowByPointer(row, [this](float x, float y) { return RowAt(x, y); }) == PointerPick::kClicked) return Decide();
    return kTaskKeepRunning;
}

void KZT_UIT_AssistSelect::Draw() {
    if ((stateFlags & kTaskDrawOff) != 0) return;
    DrawLayout(*this, attackerList ? kAssistAttackerLayout : kAssistDefenderLayout, kAssistPanes);
}

namespace {

// The weapon slot the attacker's own follow-up has already committed: its first attack's (-1 for another squad's
// candidate, which spends nothing before its support attack).
int32_t CommittedSlotOf(int32_t candidate) {
    return GetSupportAttackerOrigin(candidate) == 1 ? GetMemberWeaponSlot(0, 0) : -1;
}

// An attacker's support candidate: robot, weapon name and kind icon, panel flags, the pilot's support-attack pair
// (attacks left and the skill's level; not for the attacker's own follow-up when its pilot has skill key 1), hit
// rate, the ammunition label with the shots left (dimmed for a weapon without ammunition), EN cost, the unit's EN and
// the weapon's power. Shots and EN are what stays after the first attack of the attacker's own follow-up.
void DrawAttackerCandidateRow(KZT_Skin& skin, SkinRecord row, DrawParam* param, int32_t candidate) {
    const SupportAttackerView view = GetSupportAttacker(candidate);
    if (view.unit == nullptr) return;
    const int32_t committed = CommittedSlotOf(candidate);
    skin.DrawTextSubPart(GetUnitRobotName(view.unit), row, 0, param, 0);
    DrawWeaponName(view.weapon, skin.FindSubPart(row, skinfmt::kTableText, 1), param, kRowNameLimit,
                   kRowSpacingCap, -1, 1);
    if (GetSupportAttackerOrigin(candidate) != 1 || GetUnitPilotSkill(view.unit, kNoSupportPairSkill) == 0) {
        std::array<int32_t, 2> pair = {GetUnitPilotByte102(view.unit), GetUnitPilotSkill32(view.unit)};
        skin.DrawSubPart21WithData(pair.data(), 0, row, 1, param);
    }
    // A negative forecast means there is no hit rate to show, so the number is left out. Others
    // are limited to the range 0 to 100: a forecast of 135 is shown as 100.
    if (view.forecastHit >= 0) skin.DrawNumberSubPart(std::clamp(view.forecastHit, 0, 100), row, 0, param);
    // With 120 EN and a committed first attack costing 30, the row shows 90.
    skin.DrawNumberSubPart(GetUnitEn(view.unit) - GetCommittedEnCost(view.unit, committed), row, 3, param);
    // Without a weapon the row keeps its robot name, skill pair, hit rate and EN; everything below
    // reads the weapon record and is skipped.
    if (view.weapon == nullptr) return;
    skin.DrawImageSubPart(view.weapon->weaponKind, row, 0, param);
    int32_t panelFlags = GetUnitPanelFlags(view.unit, view.slot);
    skin.DrawSubPart21WithData(&panelFlags, 0, row, 0, param);
    // A separate copy carries the dimming, so only the ammunition label and the shots are affected
    // and the remaining numbers keep their brightness.
    DrawParam ammo = DimmedParam(*param, view.weapon->baseAmmo == 0);
    skin.DrawTextSubPart(GetSysText(kAmmunitionLabel, 0), row, 2, &ammo, 0);
    const WeaponTable* table = view.unit->GetWeaponTable();
    // The table and the slot range are checked before the gauge pointer is read; if one of them
    // fails, the gauge counts as 0.
    const uint16_t gauge = table != nullptr && view.slot >= 0 && view.slot < kWeaponSlotCount &&
                                   table->gauges[view.slot] != nullptr
                               ? *table->gauges[view.slot]
                               : uint16_t{0};
    // A negative remaining count is raised to 0 before the committed attack is taken into account.
    const int32_t shots = ShotsLeftAfterCommitted(std::max(GetRemainingShots(view.unit, view.weapon, gauge), 0),
                                                  GetWeaponAmmo(view.unit, view.weapon, false), view.slot, committed);
    skin.DrawNumberSubPart(shots, row, 1, &ammo);
    skin.DrawNumberSubPart(GetWeaponEnCost(view.unit, view.weapon, kAllPowerSources), row, 2, param);
    skin.DrawNumberSubPart(GetComboWeaponPower(view.unit, view.weapon, kAllPowerSources), row, 4, param);
}

// A defender's support candidate: robot, the pilot's support-defence pair (defences left and the skill's level) as its
// marks, three defence marks (the first `outcome` bright) and the first combat stat.
void DrawDefenderCandidateRow(KZT_Skin& skin, SkinRecord row, DrawParam* param, int32_t candidate) {
    const SupportDefenderCandidateView view = GetSupportDefenderCandidate(candidate);
    Coordinator* unit = GetTagSlotUnit(view.squad, 0);
    if (unit == nullptr) return;
    skin.DrawTextSubPart(GetUnitRobotName(unit), row, 0, param, 0);
    std::array<int32_t, 2> pair = {GetUnitPilotFlags103(unit), GetUnitPilotSkill36(unit)};
    skin.DrawSubPart21WithData(pair.data(), 0, row, 0, param);
    for (int32_t mark = 0; mark < 3; ++mark) {
        // An outcome of 2 leaves marks 0 and 1 bright and dims mark 2; with 0 all three are
        // dimmed.
        DrawParam at = DimmedParam(*param, mark >= view.outcome);
        skin.DrawImageSubPart(0, row, mark, &at);
    }
    skin.DrawNumberSubPart(GetUnitCombatStat1(unit), row, 0, param);
}

}  // namespace

void AssistListRowsPane(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const auto* list = param != nullptr ? static_cast<const KZT_UIT_AssistSelect*>(param->userData) : nullptr;
    if (skin == nullptr || list == nullptr || record == nullptr || record[14] != skinfmt::kTablePartGroup) return;
    SkinRecord rows = skin->GetSubPartTarget(record);
    for (int32_t i = 0; i < list->rowCount; ++i) {
        // Works on a fresh copy for each row, so neither the dimming nor the row offset carries
        // over to the next one.
        DrawParam at = DimmedParam(*param, i != list->row);
        at.y += KZT_UIT_AssistSelect::RowTop(list->attackerList, i);
        // Row 0 is only an image with no candidate behind it. From row 1 on the candidate is i -
        // 1, the same conversion that Decide uses, so the row drawn and the row chosen agree.
        if (i == 0) {
            skin->DrawImageSubPart(0, rows, 0, &at);
            continue;
        }
        AtImageSubPart(*skin, rows, 1, &at, [&](SkinRecord row) {
            if (list->attackerList) {
                DrawAttackerCandidateRow(*skin, row, &at, i - 1);
            } else {
                DrawDefenderCandidateRow(*skin, row, &at, i - 1);
            }
        });
    }
}

// ---- formation selection -------------------------------------------------------------------------------------------

void FormationCursorPane(SkinRecord record, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const auto* window =
        param != nullptr ? static_cast<const KZT_UIT_BattleFormationSelect*>(param->userData) : nullptr;
    if (skin == nullptr || window == nullptr || record == nullptr || record[14] != skinfmt::kTablePartGroup) return;
    DrawParam at = *param;
    at.y += window->rowPitch * static_cast<float>(window->choice);
    skin->DrawImageSubPart(0, skin->GetSubPartTarget(record), 0, &at);
}

int KZT_UIT_BattleFormationSelect::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    record = parameters != nullptr ? *static_cast<const FormationSelectParams*>(parameters) : FormationSelectParams{};
    // Reduces a non-zero stored choice to 1, since the cursor knows only the rows 0 and 1.
    choice = record.prepare.formationChoice != 0 ? 1 : 0;
    const KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = skin != nullptr ? skin->FindByName(2, kFormationLayout) : nullptr;
    // The pitch is taken from the layout's own text lines so that the cursor follows them. If the
    // skin or the layout is missing it is 0, and the cursor image would stay on the first row.
    rowPitch = part != nullptr ? GetLayoutLinePitch(skin->FindSubPart(part, skinfmt::kTableText, 0)) : 0.0f;
    return 0;
}

int KZT_UIT_BattleFormationSelect::OnMessage(int message, int operation, void* value) {
    const auto flags = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(value) & 0xFFFFu);
    const int answer = KZT_UITask::OnMessage(message, operation, value);
    // The flags are cut from the value as in the weapon selection, and the base class has already
    // handled the resume. With the squad on (4, 7) and the cursor on (5, 7) the camera is sent to
    // (4, 7).
    if (message == 1 && operation == 1 && (flags & kTaskSuspended) == kTaskSuspended && link.tag != nullptr) {
        int32_t x = 0;
        int32_t y = 0;
        GetMapCursorCell(x, y);
        if (link.tag->State().x != x || link.tag->State().y != y) {
            RequestMapCameraMove(link.tag->State().x, link.tag->State().y, 1, 1);
        }
    }
    return answer;
}

int KZT_UIT_BattleFormationSelect::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    RequestMapViewHidden(true);
    if ((stateFlags & kTaskInputOff) == 0) {
        if (Repeated(kActionUp) || Repeated(kActionDown)) {
            // With two choices up and down do the same: 0 becomes 1, and 1 becomes (1 + 1) % 2 =
            // 0.
            choice = (choice + 1) % 2;
            PlayCue(kCueCursor);
        } else if (Triggered(kActionCancel)) {
            return CloseOnCancel(this);
        } else if (Triggered(kActionOk)) {
            // The choice goes into the record handed to the preparation window and into the
            // preparation state, both before that window opens. This window stays suspended as its
            // parent, so ending the preparation returns here with the choice kept.
            record.prepare.formationChoice = choice;
            SetFormationGlobal(choice == 1 ? 1 : 0);
            if (KZT_UITask* prepare = OpenUITask(MapWindowManager(this), kBattlePrepareTask, &record.prepare, &link)) {
                prepare->parent = this;
                AddStateFlags(kTaskSuspended);
            }
            PlayCue(kCueDecide);
            return kTaskKeepRunning;
        }
    }
    if ((stateFlags & kTaskDrawOff) == 0) DrawLayout(*this, kFormationLayout, kFormationPanes);
    return kTaskKeepRunning;
}
