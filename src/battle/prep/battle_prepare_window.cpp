/*
 * Runs the screen shown before a map battle, where either side's squad may be the player's, and
 * hands the battle over to the map sequence. Open copies the parameters, works out which side the
 * player has and loads the shared battle-preparation state, which the later commands read and
 * change through global setters. Each Update turns at most one input into a command number,
 * RunCommand carries it out, and child windows for spirits, weapons, responses or the map suspend
 * this one while they are open. Starting a battle only arms a countdown; when it runs out,
 * StartBattle records the two squads and asks the task manager to close everything. The free
 * functions at the end open the window for a computer attack, find it, update it and refresh it.
 */
#include "base/design_screen.h"
#include "ui/providers/battle_prepare_window.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "battle/prep/battle_action_menus.h"
#include "battle/prep/battle_prep.h"
#include "battle/prep/battle_weapon_select.h"
#include "data/ai/ai_bridge.h"
#include "data/progress_display.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/windows/unit_states.h"
#include "data/windows/window_lists.h"
#include "draw2d/screen_fade.h"
#include "draw2d/skin/skin.h"
#include "map/command_targets.h"
#include "map/geometry/squad_marks.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "ui/providers/select_map_target.h"
#include "map/sequence/computer_turns.h"
#include "map/sequence/map_sequence.h"
#include "map/spirit_window.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/windows/map_window_input.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <algorithm>
#include <limits>

namespace {

using namespace dialoginput;
using rask::mt::TagDun;
using vela::mt::Coordinator;

// Indexed by button position, which is also the index into buttonDisabled, buttonTops and the
// layout's sub-parts. Refresh disables positions 1, 3 and 4 by number, so reordering this table
// means changing Refresh as well.
constexpr int32_t kButtonsWithPlayer[kPrepButtonCount] = {kPrepButtonStart, kPrepButtonSpirit, kPrepButtonScene,
                                                          kPrepButtonSupport, kPrepButtonResponse};
// Used when neither squad is the player's. Start and Scene keep the positions they have in the
// other table, so the same measured rectangles serve both.
constexpr int32_t kButtonsWithoutPlayer[kPrepButtonCount] = {kPrepButtonStart, kPrepButtonEmpty, kPrepButtonScene,
                                                             kPrepButtonEmpty, kPrepButtonEmpty};
// The order matters: GetMemberStatus returns a reason from 0 to 3 that picks the text, so reason 1
// shows the NOTARGET message.
constexpr const char* kRefusalKeys[4] = {"BTKW_BP_NOCHANGEACT_NOACTION", "BTKW_BP_NOCHANGEACT_NOTARGET",
                                         "BTKW_BP_NOCHANGEACT_NOWEAPON", "BTKW_BP_NOCHANGEACT_CANNOTBATTLE"};
constexpr const char* kPrepMainLayout = "KZFK_BattlePrep_Main_ExV";
constexpr uint32_t kResponseLocked = 0x400000u;
constexpr uint32_t kMapViewMark = 0x20u;
constexpr int kStartCue = 71;
constexpr int kMapViewType = 6;
constexpr int kActionMenuTaskKind = 16;
constexpr int kSupportSelectTaskKind = 15;

struct BattlePair {
    TagDun* attacker = nullptr;
    TagDun* defender = nullptr;
};
// Lives outside the window because the pair is read through GetBattlePair after StartBattle has
// closed the window. It holds plain pointers and owns neither squad.
BattlePair g_battlePair;

// The map view the window opens over itself: both squads of the battle, nothing to do on Ok.
const MapTargetDefinition& MapViewDefinition() {
    // Static because OpenMapView passes the view a pointer to this definition, which must not die
    // when that call returns.
    static const MapTargetDefinition definition = [] {
        MapTargetDefinition d;
        d.type = kMapViewType;
        d.keyHelpKey = "__KZKW_OPT1";
        return d;
    }();
    return definition;
}

// A null squad counts as not the player's, so Open can test both sides without checking them
// first.
bool UnderPlayerControl(const TagDun* tag) { return tag != nullptr && !IsTagMapFlag143Bit0(tag); }

// Forces slot 0 when there is no squad, so all links without a squad look the same whatever slot
// was asked for.
KZT_TagCoordSet LinkOf(TagDun* tag, int32_t slot) {
    KZT_TagCoordSet link;
    link.tag = tag;
    link.slot = tag != nullptr ? slot : 0;
    return link;
}

}  // namespace

// ---- open ----------------------------------------------------------------------------------------------------------

int32_t KZT_UIT_BattlePrepare::ButtonKind(int32_t position) const {
    // Before Open has chosen a table, and for positions out of range, the answer is the empty
    // kind, which callers treat as a button that can't be used.
    if (buttonKinds == nullptr || position < 0 || position >= kPrepButtonCount) return kPrepButtonEmpty;
    return buttonKinds[position];
}

// The kind test must come first: it rejects a bad position before that position is used as an
// index into buttonDisabled.
bool KZT_UIT_BattlePrepare::IsButtonEnabled(int32_t position) const {
    return ButtonKind(position) != kPrepButtonEmpty && buttonDisabled[static_cast<size_t>(position)] == 0;
}

// The lock is a state bit on the target squad. It blocks the response button, the counter weapon
// shortcut and quick stepping of the response.
bool KZT_UIT_BattlePrepare::IsResponseLocked() const {
    return params.target != nullptr && (params.target->State().stateFlags & kResponseLocked) != 0;
}

// Without parameters the window opens on default values, so the squads are null-checked wherever
// they are used here. The order of the second half matters: the shared state receives attacker,
// weapon, defender and target member before the final Refresh counts the support candidates again.
int KZT_UIT_BattlePrepare::Open(void* parameters, const KZT_TagCoordSet* source) {
    TakeOpenLink(source);
    ResetBattlePair();  // the pair of an earlier battle is not this one's
    for (size_t i = 0; i < refusalTexts.size(); ++i) refusalTexts[i] = GetSysText(kRefusalKeys[i], 0);
    params = parameters != nullptr ? *static_cast<const BattlePrepareParams*>(parameters) : BattlePrepareParams{};
    TagDun* squads[2] = {params.attacker, params.target};
    for (int32_t side = 0; side < 2; ++side) {
        participants[side][0] = LinkOf(squads[side], 0);
        // The second member's link is filled only if the squad really has a unit in slot 1;
        // otherwise it stays empty.
        participants[side][1] =
            GetTagSlotUnit(squads[side], 1) != nullptr ? LinkOf(squads[side], 1) : KZT_TagCoordSet{};
        // Entry 2 belongs to the support unit and stays empty until the support toggle selects
        // one.
        participants[side][2] = KZT_TagCoordSet{};
    }
    // The attacker is tested first, so if both squads are under player control the window acts for
    // the attacker. The result is 0 for attacker, 1 for target and -1 for neither, and it also
    // indexes participants.
    playerSide = UnderPlayerControl(params.attacker) ? 0 : UnderPlayerControl(params.target) ? 1 : -1;
    supportCount = 0;
    if (PlayerAttacks()) {
        supportCount = EvaluateWeaponOnTarget(params.attacker, params.weaponSlot, params.target, 0, params.valueA,
                                              supportRows);
    } else if (PlayerDefends()) {
        supportCount = GetSupportDefenderCandidateCount();
    }
    buttonKinds = playerSide >= 0 ? kButtonsWithPlayer : kButtonsWithoutPlayer;
    for (int32_t side = 0; side < 2; ++side) {
        sideGroups[static_cast<size_t>(side)] = GetWindowUnitSideGroup(GetTagSlotUnit(squads[side], 0));
    }
    // -1 means no support has been switched off yet, so there is nothing for the support toggle to
    // bring back.
    rememberedSupport = -1;
    buttonCursor = 0;
    Refresh();
    StartSlide(*this, 1, 0.0f, -0.1f, 0, 0, 0);
    mapViewSquads.Clear();
    countdown = 0;
    armed = false;
    forComputerAttack = false;
    SetAttackerGlobal(params.attacker, params.valueA, params.valueB);
    SelectWeaponGlobal(params.weaponSlot);
    SetDefenderGlobal(params.target);
    // The parameter counts members from 1 while the state counts from 0: 2 selects member 1, and
    // any other value selects member 0.
    SelectTargetMemberGlobal(params.targetMember == 2 ? 1 : 0);
    // Selecting the weapon clears the formation flag: a Formation battle chosen before the window opened is kept.
    if (params.formationChoice != 0) SetFormationGlobal(1);
    // The support-defence candidates exist only now that the state has the defender: count them again.
    Refresh();
    MeasureButtons();
    return 0;
}

// Recounts the support candidates and rebuilds the disabled flags from nothing, so it can be
// called again whenever the weapon, the defender or the spirits in effect have changed. Start and
// Scene, at positions 0 and 2, are never disabled here.
void KZT_UIT_BattlePrepare::Refresh() {
    buttonDisabled.fill(0);
    if (PlayerDefends()) {
        supportCount = GetSupportDefenderCandidateCount();
    } else if (PlayerAttacks()) {
        // Prefers the weapon now selected in the shared state, since it may differ from the one
        // the window was opened with. A negative slot means none is selected, and the opening slot
        // is used instead.
        supportCount = EvaluateWeaponOnTarget(params.attacker, GetMemberWeaponSlot(0, 0) >= 0
                                                                   ? GetMemberWeaponSlot(0, 0)
                                                                   : params.weaponSlot,
                                              params.target, 0, params.valueA, supportRows);
        // Responses are chosen by the defending side, so an attacking player has no use for this
        // button.
        buttonDisabled[4] = 1;
    } else {
        buttonDisabled[1] = buttonDisabled[3] = buttonDisabled[4] = 1;
    }
    // With no candidate the support button is dead; for a side without the player, supportCount is
    // still the 0 set by Open.
    if (supportCount < 1) buttonDisabled[3] = 1;
    if (PlayerDefends() && IsResponseLocked()) buttonDisabled[4] = 1;
}

// The five button rectangles: in sub-part 1's group, the button group of its sub-part 1; each button the bounds of
// its elements of kinds 5 to 13, moved by its sub-part's position.
void KZT_UIT_BattlePrepare::MeasureButtons() {
    buttonLeft = buttonWidth = buttonHeight = 0;
    buttonTops.fill(0);
    const KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    SkinRecord layout = skin->FindByName(2, kPrepMainLayout);
    SkinRecord bar = skin->GetSubPartTarget(skin->FindSubPart(layout, skinfmt::kTablePartGroup, 1));
    SkinRecord group = skin->GetSubPartTarget(skin->FindSubPart(bar, skinfmt::kTablePartGroup, 1));
    if (group == nullptr) return;
    for (int32_t i = 0; i < kPrepButtonCount; ++i) {
        SkinRecord sub = skin->FindSubPart(group, skinfmt::kTablePartGroup, i);
        SkinRecord button = skin->GetSubPartTarget(sub);
        if (button == nullptr) continue;
        // The box starts inside out, so the first accepted element sets all four edges without a
        // special case.
        float minX = std::numeric_limits<float>::max(), minY = minX;
        float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
        bool any = false;
        for (int32_t n = 0;; ++n) {
            int32_t kind = 0;
            SkinRecord element = skin->GetElementTarget(button, n, &kind);
            if (element == nullptr) break;
            if (kind < 5 || kind > 13) continue;
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            skin->GetPartBounds(element, kind, x0, y0, x1, y1);
            minX = std::min(minX, x0);
            minY = std::min(minY, y0);
            maxX = std::max(maxX, x1);
            maxY = std::max(maxY, y1);
            any = true;
        }
        // A button without measurable elements is skipped, so the extreme starting values never
        // reach the stored rectangle.
        if (!any) continue;
        const float partX = skinfmt::Read<float>(sub, 4);
        const float partY = skinfmt::Read<float>(sub, 8);
        // Left, width and height are shared by all buttons and come from the last one measured;
        // only the top is kept per button. Elements spanning y 2 to 30 in a sub-part placed at y
        // 100 give a top of 102 and a height of 28.
        buttonLeft = minX + partX;
        buttonWidth = maxX - minX;
        buttonTops[static_cast<size_t>(i)] = minY + partY;
        buttonHeight = maxY - minY;
    }
}

void KZT_UIT_BattlePrepare::Close(int) {
    // OpenSpiritWindow makes this window the manager's focus, so the focus has to be released
    // before the window goes away.
    if (owner != nullptr) owner->ClearFocus(this);
}

// The base class sees each message first, and one it handles goes no further. The remaining
// operations are how other windows tell this one to recompute, resume or reset its cursor.
int KZT_UIT_BattlePrepare::OnMessage(int message, int operation, void* value) {
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message != 0) return 0;
    switch (operation) {
    case kPrepRecomputeMessage:
        // Skipped while the owning manager is closing; without an owner the recompute still runs.
        if (owner == nullptr || owner->closing == 0) GetCurrentBattlePrepState().Recompute();
        return 0;
    // Undoes the suspension added when a child window was opened, so input and updates can resume.
    case kPrepButtonBarMessage: ClearStateFlags(kTaskSuspended); return 0;
    case kPrepCursorHomeMessage: buttonCursor = 0; return 0;
    default: return 0;
    }
}

// ---- commands ------------------------------------------------------------------------------------------------------

int32_t KZT_UIT_BattlePrepare::ButtonAt(float px, float py) const {
    const float x = DesignXToSkinCentred(px);
    const float y = DesignYToSkinCentred(py);
    if (x < buttonLeft || x > buttonLeft + buttonWidth) return -1;
    for (int32_t i = 0; i < kPrepButtonCount; ++i) {
        const float top = buttonTops[static_cast<size_t>(i)];
        if (y >= top && y <= top + buttonHeight && IsButtonEnabled(i)) return i;
    }
    return -1;
}

// The first match wins and the rest of that frame's input is dropped, so the order of the tests is
// the priority. Pointer input is read last, and a click outranks movement. 0 means no command.
int32_t KZT_UIT_BattlePrepare::ReadCommand() {
    const bool locked = IsResponseLocked();
    if (Triggered(kActionSupport)) return kPrepToggleSupport;
    if (Triggered(kActionDemoSwitch)) return kPrepToggleScene;
    if (Triggered(kActionDown)) return kPrepNextButton;
    if (Triggered(kActionUp)) return kPrepPreviousButton;
    if (Triggered(kActionCancel)) return kPrepCancel;
    if (Triggered(kActionStart)) return kPrepStart;
    if (Triggered(kActionOk)) return kPrepPress;
    if (Triggered(kActionSpecial1)) {
        // The same key means spirits for an attacking player and the counter weapon for a
        // defending one. If neither applies, the method returns here and doesn't go on to the
        // pointer.
        if (PlayerAttacks()) return kPrepSpirit;
        if (PlayerDefends() && !locked) return kPrepCounterWeapon;
        return 0;
    }
    if (Triggered(kActionHelp)) return kPrepHelp;
    const bool nextAlly = Triggered(kActionNextAlly);
    if (nextAlly || Triggered(kActionPrevAlly)) {
        if (PlayerDefends() && !locked) return nextAlly ? kPrepNextResponse : kPrepPreviousResponse;
        // Switching targets makes sense only when the defender has a second participant.
        if (PlayerAttacks() && GetCurrentBattlePrepState().Data().defender.Participant(1) != nullptr) {
            return nextAlly ? kPrepNextTarget : kPrepLastTarget;
        }
        return 0;
    }
    const Pointer pointer = ReadPointer();
    if (pointer.click) return kPrepClick;
    if (pointer.moved) return kPrepHover;
    return 0;
}

void KZT_UIT_BattlePrepare::MoveCursor(int32_t step) {
    bool any = false;
    for (int32_t i = 0; i < kPrepButtonCount; ++i) any = any || IsButtonEnabled(i);
    // Without this check the search loop below would never end, as it stops only on an enabled
    // button.
    if (!any) {
        buttonCursor = 0;
    } else {
        int32_t position = buttonCursor;
        do {
            // Adding the count before the remainder keeps a step of -1 from going negative: from 0
            // it gives (0 - 1 + 5) % 5 = 4. For an attacking player position 4 is disabled, so the
            // loop goes on to 3, or to 2 if there is no support. If only the current button is
            // enabled, the search comes full circle to it.
            position = (position + step + kPrepButtonCount) % kPrepButtonCount;
        } while (!IsButtonEnabled(position));
        buttonCursor = position;
    }
    PlayCue(kCueCursor);
}

void KZT_UIT_BattlePrepare::OpenMapView() {
    // The view receives a pointer to this list, so it is a member and is refilled on each opening.
    mapViewSquads.Clear();
    for (TagDun* tag : {params.attacker, params.target}) {
        if (tag == nullptr) continue;
        mapViewSquads.Append(tag);
        tag->State().stateFlags |= kMapViewMark;
    }
    const MapTargetDefinition* definition = &MapViewDefinition();
    const KZT_TagCoordSet* viewLink = link.tag != nullptr ? &link : nullptr;
    if (link.tag != nullptr) {
        RequestMapCameraMove(link.tag->State().x, link.tag->State().y, 1, 1);
    }
    auto* view = dynamic_cast<KZT_UIT_SelectMapTarget*>(
        OpenUITask(MapWindowManager(this), kSelectMapTagTask, &definition, viewLink));
    if (view == nullptr) return;
    view->parent = this;
    view->SetCandidateSquads(&mapViewSquads, false);
    // Reached only when the view really opened; otherwise the window would stay suspended with
    // nothing to wake it.
    AddStateFlags(kTaskSuspended);
}

// Only an attacking player can back out of the battle. In the other cases the key opens the map
// view and the window stays.
int KZT_UIT_BattlePrepare::Cancel() {
    if (!PlayerAttacks()) {
        OpenMapView();
        PlayCue(kCueDecide);
        buttonCursor = 0;
        return kTaskKeepRunning;
    }
    // A window opened for a computer attack must not be cancelled, since that attack is already
    // under way.
    if (forComputerAttack) return kTaskKeepRunning;
    if (parent != nullptr) KZT_UITask::NotifyParent(this, kTaskSuspended);
    PlayCue(kCueCancel);
    return kTaskFinished;
}

// Starts the fade and the countdown together and shuts off input, so no further command can change
// the setup. The battle itself begins from Update.
void KZT_UIT_BattlePrepare::ArmStart() {
    countdown = kBattleStartFrames;
    armed = true;
    StartScreenFade(FadeColor{0, 0, 0, 0}, FadeColor{0, 0, 0, 1}, 30, 0.0f, 1);
    SetStateFlags(kTaskInputOff);
    PlayCue(kStartCue);
}

void KZT_UIT_BattlePrepare::OpenSpiritWindow() {
    if (owner != nullptr) owner->focus = this;
    // When the attacker isn't the player's, the spirits are those of the target squad.
    TagDun* side = PlayerAttacks() ? params.attacker : params.target;
    SpiritWindowParams spirit;
    spirit.link = LinkOf(side, 0);
    SpiritWindowParams::SetContextFlags(&spirit, 1);
    if (KZT_UITask* window = OpenUITask(MapWindowManager(this), kSpiritWindowTask, &spirit, &spirit.link)) {
        window->parent = this;
        AddStateFlags(kTaskSuspended);
    }
    PlayCue(kCueDecide);
    buttonCursor = 0;
}

// The member's status decides which menu applies. No menu means the response can't be changed, and
// the reason picks the text for the report dialog; a reason outside 0 to 3 shows an empty line.
void KZT_UIT_BattlePrepare::OpenActionMenu(int32_t side, int32_t row) {
    int32_t reason = 0;
    const int32_t id = GetCurrentBattlePrepState().GetMemberStatus(side, row, reason);
    const ActionMenuDefinition* menu = GetActionMenuDefinition(id);
    if (menu == nullptr) {
        PlayCue(kCueRefuse);
        const char* text = reason >= 0 && reason < 4 ? refusalTexts[static_cast<size_t>(reason)] : nullptr;
        const char* lines[1] = {text != nullptr ? text : ""};
        OpenReportDialog(this, lines, 1, nullptr, true, 0, 0);
        return;
    }
    menuDefinition = menu;
    ActionMenuOpenRecord record;
    record.definition = menu;
    record.owner = this;
    // The menu opens with the cursor on the response the member has now.
    record.initialItem = InitialActionMenuItem(*menu, CurrentMemberResponse(side, row));
    record.side = side;
    record.row = row;
    if (KZT_UITask* window = OpenUITask(MapWindowManager(this), kActionMenuTaskKind, &record, &link)) {
        window->parent = this;
        AddStateFlags(kTaskSuspended);
    }
}

void KZT_UIT_BattlePrepare::CounterWeapon() {
    const int32_t member = GetTargetMember();
    if (member < 0) return;
    const BattlePrepData& d = GetCurrentBattlePrepState().Data();
    Coordinator* unit = d.defender.Participant(member);
    // Picking a counter weapon implies attacking back, so the response becomes attack, with -1
    // passed for the weapon, before the selection opens. A nonzero keepResponse leaves the earlier
    // response alone.
    if (params.keepResponse == 0) SetDefenderResponseGlobal(unit, kMenuActionAttack, -1);
    BattleWeaponSelectParams record;
    record.opponent = d.attacker.Participant(0);
    record.mode = kWeaponSelectCounter;
    record.startSlot = GetMemberWeaponSlot(1, member);
    const KZT_TagCoordSet selectLink = LinkOf(params.target, member);
    if (KZT_UITask* window = OpenUITask(MapWindowManager(this), kBattleWeaponSelectTask, &record, &selectLink)) {
        window->parent = this;
        AddStateFlags(kTaskSuspended);
    }
    PlayCue(kCueDecide);
}

// Changes the first defender's response without opening the menu, by calling the handlers that the
// menu's own items use.
void KZT_UIT_BattlePrepare::QuickStepResponse(int32_t step) {
    int32_t reason = 0;
    const int32_t id = GetCurrentBattlePrepState().GetMemberStatus(1, 0, reason);
    const ActionMenuDefinition* menu = GetActionMenuDefinition(id);
    if (menu == nullptr) {
        OpenActionMenu(1, 0);  // reports the refusal
        return;
    }
    if (menu->itemCount < 2) {
        PlayCue(kCueRefuse);
        return;
    }
    const int32_t count = menu->itemCount;
    const int32_t current = InitialActionMenuItem(*menu, CurrentMemberResponse(1, 0));
    // Wraps at both ends: with three items, stepping +1 from item 2 gives (2 + 1 + 3) % 3 = 0.
    int32_t item = (current + step + count) % count;
    menu->items[item].handler(this, 1, 0);
    // If the response still maps to the old item, the handler changed nothing, so the next item in
    // the same direction gets one try. With two items that next one would be the current item
    // again, hence the test for more than two.
    if (count > 2 && InitialActionMenuItem(*menu, CurrentMemberResponse(1, 0)) == current) {
        item = (item + step + count) % count;
        menu->items[item].handler(this, 1, 0);
    }
    PlayCue(kCueDecide);
}

// Stepping forward goes from member 0 to 1 and from any other back to 0; stepping the other way
// goes straight to the last participant. Participants are counted up to the first gap.
void KZT_UIT_BattlePrepare::StepTargetMember(bool next) {
    const BattleSide& defender = GetCurrentBattlePrepState().Data().defender;
    int32_t members = 0;
    while (members < kBattleParticipantCount && defender.Participant(members) != nullptr) ++members;
    int32_t member = 0;
    if (next) {
        member = GetTargetMember() == 0 && members >= 2 ? 1 : 0;
    } else {
        member = members > 0 ? members - 1 : 0;
    }
    SelectTargetMemberGlobal(member);
    PlayCue(kCueDecide);
}

// Acts on the button under the cursor and is shared by the Ok key and pointer clicks, so both
// follow the same rules.
int KZT_UIT_BattlePrepare::PressButton() {
    if (!IsButtonEnabled(buttonCursor)) return kTaskKeepRunning;  // disabled and empty positions ignore presses
    switch (ButtonKind(buttonCursor)) {
    case kPrepButtonStart: ArmStart(); return kTaskKeepRunning;
    case kPrepButtonScene: return RunCommand(kPrepToggleScene);
    case kPrepButtonSupport:
        if (supportCount > 0) {
            if (KZT_UITask* window = OpenUITask(MapWindowManager(this), kSupportSelectTaskKind, this, &link)) {
                window->parent = this;
                // Only input is turned off here, not the whole window: Update skips reading
                // commands but goes on drawing behind the support list.
                SetStateFlags(kTaskInputOff);
            }
            PlayCue(kCueDecide);
        }
        return kTaskKeepRunning;
    case kPrepButtonSpirit: OpenSpiritWindow(); return kTaskKeepRunning;
    case kPrepButtonResponse: OpenActionMenu(1, 0); return kTaskKeepRunning;
    default: PlayCue(kCueRefuse); return kTaskKeepRunning;
    }
}

int KZT_UIT_BattlePrepare::RunCommand(int32_t command) {
    switch (command) {
    case kPrepToggleSupport: {
        if (playerSide < 0) return kTaskKeepRunning;
        const int32_t selected = PlayerAttacks() ? GetSelectedSupportAttacker() : GetSelectedSupportDefender();
        // Reads the state anew at each call, so calling it before and after the switch shows
        // whether the support unit really changed.
        const auto supportUnit = [&] {
            const BattlePrepData& d = GetCurrentBattlePrepState().Data();
            const int32_t i = PlayerAttacks() ? d.selectedSupportAttacker : d.selectedSupportDefender;
            if (i < 0 || i >= kBattleSupportSlots) return static_cast<Coordinator*>(nullptr);
            return (PlayerAttacks() ? d.supportAttackers : d.supportDefenders)[i].Participant(0);
        };
        const Coordinator* before = supportUnit();
        if (selected >= 0) {
            // Remembered so that the next toggle brings the same support back: with 2 selected,
            // one press selects -1 and the next selects 2 again.
            rememberedSupport = selected;
            PlayerAttacks() ? SelectSupportAttackerGlobal(-1) : SelectSupportDefenderGlobal(-1);
        } else {
            PlayerAttacks() ? SelectSupportAttackerGlobal(rememberedSupport)
                            : SelectSupportDefenderGlobal(rememberedSupport);
        }
        const BattlePrepData& d = GetCurrentBattlePrepState().Data();
        const int32_t now = PlayerAttacks() ? d.selectedSupportAttacker : d.selectedSupportDefender;
        // Keeps the window's own link in step with the state, using the selection the state ended
        // up with rather than the one requested.
        participants[playerSide][2] =
            now >= 0 ? LinkOf((PlayerAttacks() ? d.supportAttackers : d.supportDefenders)[now].tag, 0)
                     : KZT_TagCoordSet{};
        // No sound when nothing changed, for example when no support was ever selected and -1 is
        // requested again.
        if (supportUnit() != before) PlayCue(kCueDecide);
        return kTaskKeepRunning;
    }
    case kPrepToggleScene:
        SetGameStateFlagByteB(params.easyDisplay);
        params.easyDisplay = params.easyDisplay != 0 ? 0 : 1;
        PlayCue(kCueDecide);
        return kTaskKeepRunning;
    case kPrepNextButton: MoveCursor(1); return kTaskKeepRunning;
    case kPrepPreviousButton: MoveCursor(-1); return kTaskKeepRunning;
    case kPrepCancel: return Cancel();
    case kPrepStart: ArmStart(); return kTaskKeepRunning;
    case kPrepPress: return PressButton();
    case kPrepSpirit: OpenSpiritWindow(); return kTaskKeepRunning;
    case kPrepCounterWeapon: CounterWeapon(); return kTaskKeepRunning;
    case kPrepHelp: OpenHelpMessage(PlayerAttacks() ? "KHKW_P_BTLRDY" : "KHKW_E_BTLRDY"); return kTaskKeepRunning;
    case kPrepNextResponse: QuickStepResponse(1); return kTaskKeepRunning;
    case kPrepPreviousResponse: QuickStepResponse(-1); return kTaskKeepRunning;
    case kPrepNextTarget: StepTargetMember(true); return kTaskKeepRunning;
    case kPrepLastTarget: StepTargetMember(false); return kTaskKeepRunning;
    case kPrepHover:
    case kPrepClick: {
        const Pointer pointer = ReadPointer();
        const int32_t hit = ButtonAt(pointer.x, pointer.y);
        // A pointer over no enabled button leaves the cursor where it is.
        if (hit < 0) return kTaskKeepRunning;
        if (command == kPrepHover) {
            // Moving within the same button must not repeat the cursor sound.
            if (hit != buttonCursor) {
                buttonCursor = hit;
                PlayCue(kCueCursor);
            }
            return kTaskKeepRunning;
        }
        buttonCursor = hit;
        return PressButton();
    }
    default: return kTaskKeepRunning;
    }
}

// ---- update --------------------------------------------------------------------------------------------------------

int KZT_UIT_BattlePrepare::StartBattle() {
    RequestMapViewHidden(true);
    GetCurrentBattlePrepState().Recompute();
    UpdateUnitSelectableFlags();
    GetMapAreaHighlight(kRangeHighlight).Clear();
    GetMapAreaHighlight(kTargetOutlineHighlight).Clear();
    // The target's first unit is marked as engaged only when the player isn't the one defending.
    if (!PlayerDefends()) mt::SetAiEngaged(GetTagSlotUnit(params.target, 0));
    g_battlePair = {params.attacker, params.target};
    SetMapSequenceState(kMapSeqResume, kMapSeqKeepContinue);
    StartMapAttack(params.easyDisplay == 0 ? 1 : 0, nullptr);
    return kTaskCloseAll;
}

// While armed, only the countdown runs and no input is read. It is lowered before the test, so a
// countdown of 3 starts the battle on the third update. A result other than keep running is
// returned at once, without drawing a window that is about to go.
int KZT_UIT_BattlePrepare::Update(int) {
    if (armed) {
        if (--countdown <= 0) return StartBattle();
    } else if ((stateFlags & kTaskInputOff) == 0) {
        const int32_t command = ReadCommand();
        if (command != 0) {
            const int result = RunCommand(command);
            if (result != kTaskKeepRunning) return result;
        }
    }
    if ((stateFlags & kTaskDrawOff) == 0) Draw();
    return kTaskKeepRunning;
}

// ---- the battle-preparation manager ---------------------------------------------------------------------------------

KZT_UIT_BattlePrepare* FindBattlePrepareWindow() {
    // The window can live in either manager, as a computer attack opens it in the battle one; that
    // one is searched first.
    for (KZT_UI_TaskMng* manager : {&GetBattleTaskMng(), &GetMapTaskMng()}) {
        if (auto* window = dynamic_cast<KZT_UIT_BattlePrepare*>(manager->FindTaskByKind(kBattlePrepareTask))) {
            return window;
        }
    }
    return nullptr;
}

// Prepares the shared state, then clears the battle manager before opening, so no earlier window
// there remains beside the new one.
void OpenBattlePrepareForAttack(const BattlePrepareParams& params) {
    BattlePrepState& prep = GetBattlePrepState();
    prep.Reset(kBattlePrepAllParts & 0xFFu);
    prep.SetAttacker(params.attacker, 0, 0);
    prep.SelectWeapon(params.weaponSlot);
    prep.SetDefender(params.target);
    KZT_UI_TaskMng& manager = GetBattleTaskMng();
    manager.CloseAll();
    BattlePrepareParams record = params;
    record.valueA = 0;
    record.valueB = 0;
    // Reduces the member to 1 or 2, the form Open expects: 0 becomes 1, which Open turns into
    // member 0.
    record.targetMember = params.targetMember == 2 ? 2 : 1;
    record.keepResponse = 0;
    auto* window = dynamic_cast<KZT_UIT_BattlePrepare*>(OpenUITask(manager, kBattlePrepareTask, &record, nullptr));
    // Must come after the window is opened, because Open resets this flag to false.
    if (window != nullptr) window->forComputerAttack = true;
}

// Returns 1 when the manager reports that everything is to close, the result StartBattle passes
// up, and 0 otherwise.
int32_t UpdateBattlePrepareWindows() { return GetBattleTaskMng().Update() == kTaskCloseAll ? 1 : 0; }

void CloseGlobalWindowList() { GetBattleTaskMng().CloseAll(); }

void GetBattlePair(TagDun*& attacker, TagDun*& defender) {
    attacker = g_battlePair.attacker;
    defender = g_battlePair.defender;
}

void ResetBattlePair() { g_battlePair = BattlePair{}; }

// The support is reapplied before the refresh so that the buttons are judged on the updated state.
// If the given window is null or of another type, only the support step runs.
void RefreshBattlePrepareAfterSpirit(KZT_UITask* window) {
    ReapplySupportAfterSpirits();
    if (auto* prepare = dynamic_cast<KZT_UIT_BattlePrepare*>(window)) prepare->Refresh();
}
