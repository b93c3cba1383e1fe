/*
 * Drives the window in which the player picks a target on the map, and holds the behaviour that
 * the squad-based variant shares. Open reads the definition from the parameter block, prepares
 * candidates or battle data and runs the open hook; Update then moves through first frame, camera
 * wait and selecting. While selecting, the cursor cell sets the selection, input runs the
 * definition's callbacks, and the info windows are drawn from the result. The selection, the
 * candidate list and the remembered cursor cell are shared by nearly all steps, so a change to one
 * usually has to keep the others in line. Close removes the marks and hides units that were shown
 * while aboard.
 */
#include "ui/providers/select_map_target.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "battle/prep/battle_prep.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/party_queries.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_registry.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "data/windows/unit_states.h"
#include "data/windows/window_lists.h"
#include "draw2d/glib.h"
#include "draw2d/skin/draw_param.h"
#include "map/geometry/squad_marks.h"
#include "map/map_camera.h"
#include "data/onmap/map_grid.h"
#include "draw2d/providers/map_loop.h"
#include "map/map_markers.h"
#include "map/map_target_services.h"
#include "ui/providers/map_window_services.h"
#include "map/spirit_slot_queries.h"
#include "rules/providers/unit_selectable_flags.h"
#include "map/sequence/map_sequence.h"
#include "map/windows/free_cursor.h"
#include "map/windows/map_window_input.h"
#include "ui/providers/mini_info_window.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "rules/ranges/target_lists.h"
#include "data/providers/command_menu_row.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_manager.h"

#include <array>

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

constexpr const char* kTargetInfoOption = "__KZKW_OPT1";
constexpr int32_t kPlayerGroupSides = 0x000F;
// RemoveStateFlags loads this count when the window resumes, and DrawTargetInfo counts it down
// before it draws the unit or squad info again.
constexpr int32_t kRedrawDelayFrames = 2;

bool SameLink(const KZT_TagCoordSet& a, const KZT_TagCoordSet& b) { return a.tag == b.tag && a.slot == b.slot; }

KZT_TagCoordSet LinkOfUnit(const Coordinator* unit) {
    KZT_TagCoordSet link;
    KZT_TagCoordSet::SetUnit(link, unit);
    // Forces the tag to null for a missing unit, so that callers can test link.tag alone.
    if (unit == nullptr) link.tag = nullptr;
    return link;
}

// A squad for which GetTagMapCell fails is on no cell, so it matches no coordinates.
bool LinkOnCell(const KZT_TagCoordSet& link, int32_t x, int32_t y) {
    int32_t cx = 0;
    int32_t cy = 0;
    return link.tag != nullptr && GetTagMapCell(link.tag, cx, cy) && cx == x && cy == y;
}

// An aboard unit is shown on the map while selected (on-map byte 1) and hidden again afterwards.
void ShowIfAboard(Coordinator* unit, bool shown) {
    if (unit != nullptr && rask::mt::IsUnitAboard(unit)) SetUnitTagOnMapFlag(unit, shown ? 1 : 0);
}

bool IsRealSkinKey(const char* key) { return key != nullptr && GetOptionKeyCode(key) >= 0; }

}  // namespace

// ---- queries -------------------------------------------------------------------------------------------------------

int32_t GetSelectMapTargetMode(const KZT_UITask* window) {
    // The cast yields null for a null window and for other kinds of task, and both give 0. A
    // target window without a definition gives 0 as well, so 0 does not prove that the task is of
    // another kind.
    const auto* target = dynamic_cast<const KZT_UIT_SelectMapTarget*>(window);
    return target != nullptr ? static_cast<int32_t>(target->Type()) : 0;
}

uint32_t KZT_UIT_SelectMapTarget::Type() const { return definition != nullptr ? definition->type : 0; }

Coordinator* KZT_UIT_SelectMapTarget::SelectedUnit() const { return GetTagSetUnit(&selection); }

int32_t KZT_UIT_SelectMapTarget::CandidateCount() const { return candidates != nullptr ? candidates->Count() : 0; }

KZT_TagCoordSet KZT_UIT_SelectMapTarget::CandidateAt(int32_t index) const {
    Coordinator* found = nullptr;
    int32_t i = 0;
    if (candidates != nullptr) {
        candidates->ForEachInPlace([&](Coordinator* unit) {
            if (i++ != index) return false;
            found = unit;
            return true;
        });
    }
    return LinkOfUnit(found);
}

// Asks whether a list is attached, not whether it has entries. An empty list still counts, which
// keeps the window from falling back to whatever stands on the cursor cell.
bool KZT_UIT_SelectMapTarget::HasCandidates() const {
    return IsSquadWindow() ? squadList != nullptr : candidates != nullptr;
}

// Tag and slot must both match, so two members of one squad have different indexes. Each
// CandidateAt call walks the list from its start, so the cost grows with the square of the list
// length.
int32_t KZT_UIT_SelectMapTarget::IndexOfLink(const KZT_TagCoordSet& link) const {
    if (link.tag == nullptr) return -1;
    const int32_t count = CandidateCount();
    for (int32_t i = 0; i < count; ++i) {
        if (SameLink(CandidateAt(i), link)) return i;
    }
    return -1;
}

bool KZT_UIT_SelectMapTarget::IsCandidateLink(const KZT_TagCoordSet& link) const { return IndexOfLink(link) >= 0; }

// ---- selection -----------------------------------------------------------------------------------------------------

void KZT_UIT_SelectMapTarget::Select(TagDun* tag, int32_t slot) {
    selection.tag = tag;
    // Without a tag the slot is forced to 0, so that SameLink treats all empty selections as equal
    // and no false change is reported.
    selection.slot = tag != nullptr ? slot : 0;
    // A plain selection reduces selectedTags to this one squad; ContinueWithTags puts a longer
    // list in afterwards.
    selectedTags.Clear();
    if (tag != nullptr) selectedTags.Append(tag);
    if (Type() == kMapTargetAttack) UpdateForecast();
}

void KZT_UIT_SelectMapTarget::SelectUnit(Coordinator* unit) {
    const KZT_TagCoordSet link = LinkOfUnit(unit);
    Select(link.tag, link.slot);
}

// The forecast is kept per target squad: choosing another slot of the same squad reuses the value,
// and an empty selection drops it. Entry 0 is the one computed here, and the others stay at -1.
void KZT_UIT_SelectMapTarget::UpdateForecast() {
    if (selection.tag == nullptr) {
        forecast.fill(-1);
        forecastTarget = nullptr;
        return;
    }
    if (selection.tag == forecastTarget) return;
    forecast.fill(-1);
    forecast[0] = GetCurrentBattlePrepState().ForecastHitAgainst(selection.tag);
    forecastTarget = selection.tag;
}

void KZT_UIT_SelectMapTarget::SelectPlacedAt(int32_t x, int32_t y) { SelectUnit(FindPlacedTagMemberAt(x, y)); }

// ---- candidates ----------------------------------------------------------------------------------------------------

void KZT_UIT_SelectMapTarget::SetCandidates(CoordinatorListMng* units, bool owned) {
    // The list is kept by pointer and not copied, so it must stay alive while the window uses it.
    // With owned set, Close empties it.
    candidates = units;
    ownsCandidates = owned;
    // Keeps the matching squads beside the units, because the unit info window is handed ownSquads
    // and not the unit list.
    CollectTagsOfUnits(ownSquads, units);
    candidateIndex = -1;
}

bool KZT_UIT_SelectMapTarget::IsCandidate(Coordinator* unit) {
    if (unit == nullptr || candidates == nullptr) return false;
    bool found = false;
    candidates->ForEachInPlace([&](Coordinator* candidate) { return found = candidate == unit; });
    return found;
}

// Does nothing here, as a unit window takes its candidates through SetCandidates; the squad window
// overrides it.
void KZT_UIT_SelectMapTarget::SetCandidateSquads(TagListMng*, bool) {}

// Works on a copy in ownUnits, so later changes to the caller's list do not reach the window.
void KZT_UIT_SelectMapTarget::CopyCandidates(CoordinatorListMng* units, bool owned) {
    ownUnits.Clear();
    if (units != nullptr && units != &ownUnits) units->CopyTo(ownUnits);
    SetCandidates(&ownUnits, owned);
}

void KZT_UIT_SelectMapTarget::CollectCandidateSquads(CoordinatorListMng* units) { CollectTagsOfUnits(ownSquads, units); }

bool KZT_UIT_SelectMapTarget::PickAtCursor() {
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    if (!HasCandidates()) return IsCandidate(FindPlacedTagMemberAt(x, y));
    const int32_t count = CandidateCount();
    for (int32_t i = 0; i < count; ++i) {
        const KZT_TagCoordSet link = CandidateAt(i);
        // A candidate on the cell must also be on the map; FindCandidateAtCursor below does not
        // ask for that.
        if (LinkOnCell(link, x, y) && link.tag->State().onMap != 0) return true;
    }
    return false;
}

int32_t KZT_UIT_SelectMapTarget::FindCandidateAtCursor() {
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    const int32_t count = CandidateCount();
    for (int32_t i = 0; i < count; ++i) {
        const KZT_TagCoordSet link = CandidateAt(i);
        // Bits 8 and 9 of modeWord from the first candidate on the cell, for example 0x0300 gives
        // 3. Since 0 is also returned for an empty cell, use PickAtCursor to learn whether a
        // candidate is there.
        if (LinkOnCell(link, x, y)) return static_cast<int32_t>((link.tag->State().modeWord >> 8) & 3u);
    }
    return 0;
}

void KZT_UIT_SelectMapTarget::MarkCandidates() {
    // Old marks go first, otherwise squads that have left the list would stay marked beside the
    // new ones.
    ClearTagCandidateMarksA();
    if (IsSquadWindow()) {
        if (squadList != nullptr) SetTagFlag20(*squadList, true);
    } else if (candidates != nullptr) {
        SetTagFlag20(*candidates, true);
    }
    MarkAllUnitsSelectable();
}

void KZT_UIT_SelectMapTarget::ShowRange() {
    // Once a command is running, the highlights are no longer this window's to repaint, so a
    // resume in that state changes nothing.
    if (state == kMapTargetCommandRunning || state == kMapTargetCommandRunningEnd17) return;
    const uint32_t type = Type();
    switch (type) {
    case kMapTargetRepair:
    case kMapTargetSupply:
    case kMapTargetCollect:
    case kMapTargetPersuasion:
    case kMapTargetSpiritOthers:
    // These types keep the highlights that are already on the map; the default branch does the
    // same for the four D-command kinds and clears them for the rest.
    case kMapTargetParts: break;
    case kMapTargetAttack: {
        const auto* block = static_cast<const MapTargetAttackParams*>(parameters);
        BuildWeaponTargetArea(link.tag, block != nullptr ? block->weaponSlot : -1, 0, 0, 1);
        break;
    }
    default:
        if (type >= kMapTargetDCommandKind0 && type <= kMapTargetDCommandKind3) break;
        ClearTargetHighlights();
        break;
    }
    if (HasCandidates()) {
        MarkCandidates();
        MarkAllUnitsSelectable();
    }
}

// Repair fills ownUnits by side. Supply and persuasion attach the list as it stands, which is
// empty during Open, so the open hook can still fill or replace it. A type without a branch leaves
// candidates null, and the window then selects whatever is placed on the cursor cell.
void KZT_UIT_SelectMapTarget::FillCandidatesByType() {
    const uint32_t type = Type();
    if (type == kMapTargetRepair) {
        CollectUnitsBySideMask(ownUnits, kPlayerGroupSides, false);
        SetCandidates(&ownUnits, true);
    } else if (type == kMapTargetSupply || type == kMapTargetPersuasion) {
        SetCandidates(&ownUnits, true);
    } else if (type >= kMapTargetDCommandKind0 && type <= kMapTargetDCommandKind3) {
        // The unit rule of the D-commands for the acting unit gives no candidates.
        ownUnits.Clear();
        SetCandidates(&ownUnits, true);
    }
}

// ---- open and close ------------------------------------------------------------------------------------------------

int KZT_UIT_SelectMapTarget::Open(void* block, const KZT_TagCoordSet* source) {
    BuildAllTagsVectorAndRefresh();
    TakeOpenLink(source);
    redrawDelay = 0;
    stateFlags = 0;
    parameters = block;
    // The block is read as a pointer to a definition pointer, so every parameter structure passed
    // in must have its definition pointer as the first member.
    definition = block != nullptr ? *static_cast<const MapTargetDefinition* const*>(block) : nullptr;
    candidates = nullptr;
    ownsCandidates = false;
    ownUnits.Clear();
    ownSquads.Clear();
    squadList = nullptr;
    ownsSquads = false;
    candidateIndex = -1;
    lastCandidate = KZT_TagCoordSet{};
    selection = KZT_TagCoordSet{};
    selectedTags.Clear();
    preselected = nullptr;
    cursorMoved = false;
    disabledActions = 0;
    openOptions = 0;
    areaChosen = 0;
    if (!IsSquadWindow()) {
        forecast.fill(-1);
        forecastTarget = nullptr;
    }

    windowSlide.Start(1, 0.2f, 0.1f, -0.1f, -0.05f);
    keyHelpSlide = SlideState{};
    if (definition != nullptr && IsRealSkinKey(definition->windowSkin)) keyHelpSlide.Start(1, 0.0f, -0.1f, 0, 0);
    infoSlide.Start(1, 0.2f, 0.0f, 0, 0);

    int32_t x = 0;
    int32_t y = 0;
    // Prefers the acting squad's cell and takes the cursor cell when the squad has none. The start
    // pair is where DefaultCancel returns the camera, while the saved pair is overwritten at each
    // suspension.
    if (!GetTagMapCell(link.tag, x, y)) GetMapCursorCell(x, y);
    startX = savedX = static_cast<int16_t>(x);
    startY = savedY = static_cast<int16_t>(y);

    if (Type() == kMapTargetAttack) {
        const auto* attack = static_cast<const MapTargetAttackParams*>(block);
        const int32_t slot = attack != nullptr ? attack->weaponSlot : -1;
        const int32_t valueA = attack != nullptr ? attack->valueA : 0;
        const int32_t valueB = attack != nullptr ? attack->valueB : 0;
        BattlePrepState& live = GetBattlePrepState();
        // The order matters: the reset would discard an attacker or weapon set before it. Attack
        // windows skip FillCandidatesByType, since their targets come from the weapon targeting
        // calls in StepSelecting.
        live.Reset(kBattlePrepAllParts & 0xFFu);
        if (IsSquadWindow()) {
            live.SetAttacker(link.tag, valueA, valueB);
            live.SelectWeapon(slot);
        } else {
            SetAttackerGlobal(link.tag, valueA, valueB);
            SelectWeaponGlobal(slot);
        }
    } else {
        FillCandidatesByType();
    }
    // RunInput tests one bit per action, so these two bits stop the player from stepping through
    // the candidates of a tactics area.
    if (Type() == kMapTargetTactics) disabledActions |= (1u << kActionNext) | (1u << kActionPrevious);

    // Runs after the lists and the battle data are ready, so the hook may rely on them and may set
    // other candidates. The steps below then work on what the hook left behind.
    if (definition != nullptr && definition->openHook != nullptr) definition->openHook(this, definition->hookValue);

    if (IsSquadWindow()) {
        if (squadList != nullptr) squadList->ResetCursor();
    } else if (candidates != nullptr) {
        candidates->ResetCursor();
        // Collected again because the hook may have changed the units since SetCandidates ran.
        CollectTagsOfUnits(ownSquads, candidates);
    }
    candidateIndex = -1;
    state = kMapTargetFirstFrame;
    infoSide = GetInfoWindowSide(nullptr, 0);
    // Negative values tell TakeFirstSelection to read the cursor, unless MoveCursorTo has stored a
    // cell by then.
    rememberedX = rememberedY = -1;
    return 0;
}

void KZT_UIT_SelectMapTarget::Close(int) {
    // For squads an attached list is enough to undo the marks, and ownsSquads decides later about
    // emptying it. For units the ownership flag decides both.
    const bool listOwned = IsSquadWindow() ? squadList != nullptr : (candidates != nullptr && ownsCandidates);
    if (listOwned) {
        ClearTagCandidateMarksA();
        MarkAllUnitsSelectable();
        // Hiding comes before the lists are emptied; the selected and the preselected unit may
        // differ, so both are handled.
        ShowIfAboard(SelectedUnit(), false);
        ShowIfAboard(preselected, false);
        if (IsSquadWindow()) {
            if (ownsSquads && squadList != nullptr) squadList->Clear();
        } else {
            candidates->Clear();
        }
    }
    if (owner != nullptr) {
        vela::mt::MarkUnitListsDirty();
        RebuildUnitListOnMap(nullptr);
    }
}

// ---- messages and suspension ---------------------------------------------------------------------------------------

int KZT_UIT_SelectMapTarget::OnMessage(int message, int operation, void* value) {
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
    if (message != 0) return 0;
    switch (operation) {
    case 0: return 1;
    case 9: {
        const auto* sender = static_cast<const KZT_UITask*>(value);
        // The preselected unit aboard a carrier is put back on the map when the sending task acts
        // for that same unit; other senders change nothing.
        if (preselected != nullptr && rask::mt::IsUnitAboard(preselected) && sender != nullptr &&
            KZT_UITask::GetTargetUnit(sender) == preselected) {
            SetUnitTagOnMapFlag(preselected, 1);
        }
        return 0;
    }
    case 30:
    case 31: {
        const auto* chosen = static_cast<const KZT_TagCoordSet*>(value);
        if (chosen != nullptr) Select(chosen->tag, chosen->slot);
        // Operation 30 stops after the selection, while 31 also confirms the supply at the cursor
        // cell. The selection is stored first because ConfirmSupply gets the window, not the link.
        if (operation == 31) {
            int32_t x = 0;
            int32_t y = 0;
            GetMapCursorCell(x, y);
            ConfirmSupply(this, x, y);
        }
        return 0;
    }
    default: return 0;
    }
}

void KZT_UIT_SelectMapTarget::AddStateFlags(uint16_t flags) {
    // The cell is noted before the base sets the flag, so that a resume can bring the camera back
    // even if another window has moved the cursor meanwhile.
    if ((flags & kTaskSuspended) != 0) {
        int32_t x = 0;
        int32_t y = 0;
        GetMapCursorCell(x, y);
        savedX = static_cast<int16_t>(x);
        savedY = static_cast<int16_t>(y);
    }
    KZT_UITask::AddStateFlags(flags);
}

void KZT_UIT_SelectMapTarget::RemoveStateFlags(uint16_t flags) {
    if ((flags & kTaskSuspended) != 0) {
        // Unit windows return to the cell saved at suspension; squad windows leave the camera
        // where it now stands.
        if (!IsSquadWindow()) RequestMapCameraMove(savedX, savedY, 0, 2);
        redrawDelay = kRedrawDelayFrames;
        RequestMapViewHidden(false);
        ShowRange();
        MarkCandidates();
        if (Type() == kMapTargetSearchMember) ShowIfAboard(SelectedUnit(), true);
    }
    KZT_UITask::RemoveStateFlags(flags);
}

// ---- going on with a chosen unit -----------------------------------------------------------------------------------

bool KZT_UIT_SelectMapTarget::RunOkAtCursor() {
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    // A callback can act and still return kTaskKeepRunning, for instance by suspending this
    // window. Comparing flags and state with the values from before catches that, so true means
    // that something happened. Callers must have checked that definition is set.
    const uint16_t before = stateFlags;
    const int32_t stateBefore = state;
    const int result = RunCallback(definition->onOk, x, y, 0);
    return result != kTaskKeepRunning || stateFlags != before || state != stateBefore;
}

bool KZT_UIT_SelectMapTarget::ContinueWithUnit(Coordinator* unit) {
    if (unit == nullptr || definition == nullptr || definition->onOk == nullptr) return false;
    // The selection is set before the callback runs, as the callback is given the window and the
    // cursor cell but no unit.
    SelectUnit(unit);
    return RunOkAtCursor();
}

bool KZT_UIT_SelectMapTarget::ContinueWithTags(TagListMng* tags) {
    if (tags == nullptr || tags->Count() == 0) return false;
    TagDun* first = tags->First();
    if (first == nullptr || definition == nullptr || definition->onOk == nullptr) return false;
    Select(first, 0);
    if (tags != &selectedTags) {
        // Select has already put the first squad in, so the list is emptied before the copy to
        // avoid a duplicate. Copying ends as soon as Append returns false.
        selectedTags.Clear();
        tags->ForEachInPlace([&](TagDun* tag) { return !selectedTags.Append(tag); });
    }
    return RunOkAtCursor();
}

// ---- update --------------------------------------------------------------------------------------------------------

void KZT_UIT_SelectMapTarget::DrawSkin(const char* key, SkinCallbacks parts, SlideState& slide) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || key == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    slide.Apply(param.x, param.y, 0);
    // Gives the skin's part callbacks a way back to this window; it must follow InitDrawParam,
    // which sets up the whole structure.
    param.userData = this;
    skin->DrawPartByName(key, &param, parts);
}

// Chooses what is selected when the camera first comes to rest: the preselected unit unless the
// options ignore it, then a candidate on the remembered cell, then whatever is placed there.
void KZT_UIT_SelectMapTarget::TakeFirstSelection() {
    if (rememberedX < 0 || rememberedY < 0) {
        int32_t x = 0;
        int32_t y = 0;
        GetMapCursorCell(x, y);
        rememberedX = static_cast<int16_t>(x);
        rememberedY = static_cast<int16_t>(y);
    }
    if (preselected != nullptr && (openOptions & kMapTargetIgnorePreselected) == 0) {
        SelectUnit(preselected);
    } else if (HasCandidates()) {
        Coordinator* main = preselected != nullptr ? rask::mt::GetMainUnit(preselected) : nullptr;
        KZT_TagCoordSet mainPick;
        KZT_TagCoordSet lastNonCarrier;
        KZT_TagCoordSet carrier;
        const int32_t count = CandidateCount();
        for (int32_t i = 0; i < count; ++i) {
            const KZT_TagCoordSet candidate = CandidateAt(i);
            if (!LinkOnCell(candidate, rememberedX, rememberedY)) continue;
            Coordinator* unit = GetTagSetUnit(&candidate);
            if (main != nullptr && unit == main) {
                mainPick = candidate;
                break;
            }
            // Several candidates can share a cell. The main unit of the preselected one wins at
            // once, then the last non-carrier, then the first carrier. With carrier A, unit B and
            // unit C on the cell, C is taken; with carriers A and D alone, A is.
            if (!rask::mt::IsCarrierUnit(unit)) {
                lastNonCarrier = candidate;
            } else if (carrier.tag == nullptr) {
                carrier = candidate;
            }
        }
        const KZT_TagCoordSet& pick =
            mainPick.tag != nullptr ? mainPick : (lastNonCarrier.tag != nullptr ? lastNonCarrier : carrier);
        Select(pick.tag, pick.slot);
        candidateIndex = IndexOfLink(selection);
    } else {
        SelectPlacedAt(rememberedX, rememberedY);
    }
    Coordinator* unit = SelectedUnit();
    if (unit != nullptr && rask::mt::IsUnitAboard(unit)) {
        ShowIfAboard(unit, true);
        if (IsCandidateLink(selection)) lastCandidate = selection;
    }
    const int32_t side = GetInfoWindowSide(nullptr, infoSide);
    // The info window slides in from the side it is shown on: the start offset is 0.2 for a
    // nonzero side and -0.2 for side 0.
    infoSlide.Start(1, side != 0 ? 0.2f : -0.2f, 0.0f, 0, 0);
}

int KZT_UIT_SelectMapTarget::RunCallback(MapTargetCallback callback, int32_t x, int32_t y, int32_t attackCheck) {
    return callback != nullptr ? callback(this, parameters, x, y, attackCheck) : kTaskKeepRunning;
}

int KZT_UIT_SelectMapTarget::DefaultCancel() {
    dialoginput::PlayCue(dialoginput::kCueCancel);
    // An attack window leaves the selectable flags and the range highlight alone, while other
    // types reset both. In either case the target highlights go and the camera returns to the
    // start cell.
    if (Type() != kMapTargetAttack) {
        UpdateUnitSelectableFlags();
        RangeHighlight().Clear();
    }
    ClearTargetHighlights();
    RequestMapCameraMove(startX, startY, 0, 2);
    KZT_UITask::NotifyParent(this, kTaskSuspended);
    return kTaskFinished;
}

void KZT_UIT_SelectMapTarget::StepCandidate(bool forward) {
    const int32_t count = CandidateCount();
    if (count <= 0) return;
    // After a cursor move the index may no longer be usable, so it is looked up from the
    // selection, then from the last candidate, and finally set to 0. The step is applied after
    // that, so moving forward from the fallback picks entry 1 when there are several.
    if (candidateIndex < 0 || candidateIndex >= count) {
        candidateIndex = IndexOfLink(selection);
        if (candidateIndex < 0) candidateIndex = IndexOfLink(lastCandidate);
        if (candidateIndex < 0) candidateIndex = 0;
    }
    // Adding count before subtracting keeps the remainder from going negative: with 3 candidates,
    // stepping back from 0 gives (0 + 3 - 1) % 3 = 2.
    candidateIndex = forward ? (candidateIndex + 1) % count : (candidateIndex + count - 1) % count;
    const KZT_TagCoordSet next = CandidateAt(candidateIndex);
    if (next.tag == nullptr || SameLink(next, selection)) return;
    Select(next.tag, next.slot);
    int32_t x = 0;
    int32_t y = 0;
    if (GetTagMapCell(next.tag, x, y)) {
        RequestMapCameraMove(x, y, 1, 2);
        // Remembering the target cell makes StepSelecting see no cursor move once the cursor is
        // there. Otherwise it would select by cell again and could replace this choice with
        // another unit on the same cell.
        rememberedX = static_cast<int16_t>(x);
        rememberedY = static_cast<int16_t>(y);
    }
}

int KZT_UIT_SelectMapTarget::RunInput(int32_t x, int32_t y, int32_t attackCheck) {
    if (definition == nullptr) return kTaskKeepRunning;
    InputManager& input = GetInputManager();
    // The shift binds tighter than the mask, so this reads the single bit that belongs to the
    // action.
    const auto enabled = [&](int action) { return (disabledActions >> action & 1u) == 0; };
    const auto pressed = [&](int action) { return input.IsTriggered(action) && enabled(action); };
    // The checks run in order of priority and the first match returns, so one call handles at most
    // one action. A pointer click counts as OK and is blocked by the same disable bit.
    if ((input.IsTriggered(kActionOk) || IsMapPointerClicked()) && enabled(kActionOk)) {
        return RunCallback(definition->onOk, x, y, attackCheck);
    }
    if (pressed(kActionSpecial1)) return RunCallback(definition->onSpecial1, x, y, attackCheck);
    if (pressed(kActionSpecial2)) return RunCallback(definition->onSpecial2, x, y, attackCheck);
    if (pressed(kActionCancel)) {
        if (definition->onCancel != nullptr) {
            return RunCallback(definition->onCancel, x, y, attackCheck);
        }
        // A nonzero attackCheck holds back the default cancel, so the window stays open in that
        // frame; a definition's own cancel callback gets the value and decides for itself.
        return attackCheck == 0 ? DefaultCancel() : kTaskKeepRunning;
    }
    if (pressed(kActionPrevious)) {
        StepCandidate(false);
        return kTaskKeepRunning;
    }
    if (pressed(kActionNext)) {
        StepCandidate(true);
        return kTaskKeepRunning;
    }
    if (definition->onStart != nullptr && pressed(kActionStart)) {
        return RunCallback(definition->onStart, x, y, attackCheck);
    }
    if (enabled(kActionStart)) UpdateMarkers();
    return kTaskKeepRunning;
}

void KZT_UIT_SelectMapTarget::AfterSelectionChange(const KZT_TagCoordSet& previous) {
    if (SameLink(previous, selection)) return;
    // Hide first, then show: if the old and the new unit belong to the same squad, the reverse
    // order would leave the squad hidden.
    ShowIfAboard(GetTagSetUnit(&previous), false);
    ShowIfAboard(SelectedUnit(), true);
    const int32_t index = IndexOfLink(selection);
    // A selection outside the list leaves both values alone, so StepCandidate can later go on from
    // the last real candidate.
    if (index >= 0) {
        lastCandidate = selection;
        candidateIndex = index;
    }
}

// The spirit target keeps the acting unit visible while it waits aboard a carrier.
void KZT_UIT_SelectMapTarget::KeepActingUnitShown() {
    Coordinator* acting = GetTargetUnit(this);
    if (acting == nullptr || !rask::mt::IsUnitAboard(acting) || IsCandidate(acting) ||
        rask::mt::IsCarrierUnit(acting)) {
        return;
    }
    if (FindMapTaskByKind(14) != nullptr) return;
    const bool elsewhere = selection.tag != nullptr && !LinkOnCell(selection, link.tag->State().x, link.tag->State().y);
    // The acting squad is hidden in just one case: another squad is selected on the very cell
    // where it stands, and showing both would overlap them.
    const bool shown = selection.tag == nullptr || selection.tag == link.tag || elsewhere;
    SetTagOnMapFlag(link.tag, shown ? 1 : 0);
    if (KZT_UITask* menu = FindMapTaskByKind(kCommandMenuTask); menu != nullptr && selection.tag != nullptr) {
        Coordinator* menuUnit = GetTargetUnit(menu);
        // The command menu may belong to a different unit aboard; it is hidden too when the
        // selection lies on its cell.
        if (menuUnit != nullptr && menuUnit != acting && rask::mt::IsUnitAboard(menuUnit)) {
            const KZT_TagCoordSet menuLink = LinkOfUnit(menuUnit);
            if (LinkOnCell(menuLink, selection.tag->State().x, selection.tag->State().y)) ShowIfAboard(menuUnit, false);
        }
    }
}

int KZT_UIT_SelectMapTarget::StepSelecting() {
    if ((stateFlags & kTaskInputOff) == 0) {
        RequestMapViewHidden(false);
        StubCursorHook(-1, 0);
        GrantMapCameraControl();  // the player moves the map cursor while the window selects
    }
    // Taken before the cursor, the targeting or a callback can change the selection, so that
    // AfterSelectionChange compares the frame's start with its end.
    const KZT_TagCoordSet previous = selection;
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    cursorMoved = false;
    // Selecting by cell happens on a move and not in every frame, which lets a choice made by
    // stepping or by a message survive while the cursor rests.
    if (x != rememberedX || y != rememberedY) {
        SelectPlacedAt(x, y);
        rememberedX = static_cast<int16_t>(x);
        rememberedY = static_cast<int16_t>(y);
        cursorMoved = true;
    }
    int32_t attackCheck = 0;
    if (Type() == kMapTargetAttack) {
        const auto* block = static_cast<const MapTargetAttackParams*>(parameters);
        const int32_t slot = block != nullptr ? block->weaponSlot : -1;
        UpdateTargetingCursor(x, y, link.tag, slot);
        // For attacks the targeting candidate replaces the selection made by cell above, in every
        // frame, and a null candidate clears it.
        Select(GetTargetCandidateAt(x, y), 0);
        attackCheck = CycleTargetCandidate();
        attackCheck |= HandleTargetingConfirm(link.tag, slot, x, y);
    }
    int result = kTaskKeepRunning;
    // No input is taken while the camera still travels, since x and y would name a cell in
    // passing.
    if ((stateFlags & kTaskInputOff) == 0 && IsMapCameraSettled()) result = RunInput(x, y, attackCheck);
    // Runs after the input, so an area chosen in this same frame is not rebuilt under the cursor.
    if (Type() == kMapTargetTactics && IsSquadWindow() && cursorMoved && areaChosen == 0) {
        BuildTacticsCandidatesAt(this, x, y);
    }
    AfterSelectionChange(previous);
    if (Type() == kMapTargetSpirit) KeepActingUnitShown();
    DrawTargetInfo();
    return result;
}

int KZT_UIT_SelectMapTarget::Update(int) {
    if (IsSuspended()) return kTaskKeepRunning;
    // A requested close is honoured before anything is drawn or any state runs, but not while the
    // window is suspended, as that check comes first.
    if ((stateFlags & kTaskCloseAtNextUpdate) != 0) {
        UpdateUnitSelectableFlags();
        ClearTargetHighlights();
        KZT_UITask::NotifyParent(this, kTaskSuspended);
        return kTaskFinished;
    }
    if ((stateFlags & kTaskDrawOff) == 0 && definition != nullptr) {
        DrawSkin(definition->windowSkin, definition->windowParts, windowSlide);
    }
    switch (state) {
    case kMapTargetFirstFrame:
        ShowRange();
        if (preselected != nullptr && (openOptions & kMapTargetIgnorePreselected) == 0) SelectUnit(preselected);
        state = kMapTargetWaitCamera;
        ResetTagInfoCache();
        // The first frame goes straight on into the camera wait, so with a settled camera the
        // first selection is made in the same update.
        [[fallthrough]];
    case kMapTargetWaitCamera:
        if ((stateFlags & kTaskInputOff) != 0) return kTaskKeepRunning;
        RequestMapViewHidden(false);
        StubCursorHook(-1, 0);
        // The first selection waits for the camera to rest, because it reads the cursor cell when
        // none has been remembered.
        if (GetMapCamera() != nullptr && GetMapCamera()->IsSettled()) {
            TakeFirstSelection();
            state = kMapTargetSelecting;
        }
        if ((openOptions & kMapTargetInfoFromFirstFrame) != 0) DrawTargetInfo();
        return kTaskKeepRunning;
    case kMapTargetSelecting: return StepSelecting();
    // The running states last one more update and then become finished states. The next update
    // closes: the plain one through the default branch, the other after setting the map sequence
    // state.
    case kMapTargetCommandRunning: state = kMapTargetFinished; return kTaskKeepRunning;
    case kMapTargetCommandRunningEnd17: state = kMapTargetFinishedEnd17; return kTaskKeepRunning;
    case kMapTargetFinishedEnd17: SetMapSequenceState(kMapSeqAfterCommand, kMapSeqKeepContinue); return kTaskCloseAll;
    default: return kTaskCloseToFocus;
    }
}

// ---- target info ---------------------------------------------------------------------------------------------------

void KZT_UIT_SelectMapTarget::DrawTargetInfo() {
    if ((stateFlags & kTaskDrawOff) != 0 || definition == nullptr) return;
    const auto sideOffset = [&](DrawParam& param) {
        // The side is worked out again after a cursor move; in other frames the stored side is
        // reused, which keeps the window from jumping.
        if (cursorMoved) {
            infoSide = GetInfoWindowSide(&param, infoSide);
        } else if (infoSide != 0) {
            param.x += GetInfoWindowRightOffset();
        }
    };
    KZT_Skin* skin = GetSystemSkin();
    if (definition->frameSkin != nullptr && skin != nullptr) {
        DrawParam param;
        InitDrawParam(param);
        sideOffset(param);
        infoSlide.Apply(param.x, param.y, 0);
        skin->DrawPartByName(definition->frameSkin, &param, definition->frameParts);
    }
    const char* key = definition->keyHelpKey;
    // Three outcomes follow from the key: a real skin part is drawn and ends the function,
    // kTargetInfoOption goes on to the info windows, and anything else draws nothing more.
    if (IsRealSkinKey(key) && skin != nullptr) {
        DrawParam param;
        InitDrawParam(param);
        sideOffset(param);
        keyHelpSlide.Apply(param.x, param.y, 0);
        skin->DrawPartByName(key, &param, definition->keyHelpParts);
        return;
    }
    if (key == nullptr || !StringsEqual(key, kTargetInfoOption)) return;  // no key help: no info windows
    const uint32_t type = Type();
    float y = 0.0f;
    if (type >= kMapTargetSpirit && type <= kMapTargetSearchLast) {
        int32_t width = 1920;
        int32_t height = 1080;
        if (skin != nullptr && skin->IsBound()) skin->GetScreenSize(width, height);
        y = PixelsToNormalizedX(64, height);
    } else {
        DrawCursorLandWindow(0.0f);
    }
    const int32_t* shownForecast = nullptr;
    std::array<int32_t, 4> squadForecast{-1, -1, -1, -1};
    // Squad windows ask for the forecast at each draw, after naming the defender, whereas unit
    // windows show the array that UpdateForecast keeps.
    if (type == kMapTargetAttack && IsSquadWindow()) {
        GetBattlePrepState().SetDefender(selection.tag);
        if (SelectedUnit() != nullptr) {
            squadForecast[0] = GetBattlePrepState().ForecastHitAgainst(selection.tag);
            shownForecast = squadForecast.data();
        }
    } else if (type == kMapTargetAttack) {
        shownForecast = forecast.data();
    }
    // Values above 5 are dropped instead of counted down. With the usual 2, two draws leave out
    // the info window and the third shows it, while the side is kept up to date meanwhile.
    if (redrawDelay > 5) redrawDelay = 0;
    if (redrawDelay > 0) {
        --redrawDelay;
        infoSide = GetInfoWindowSide(nullptr, infoSide);
        return;
    }
    if (IsSquadWindow()) {
        infoSide = DrawTagInfoWindow(selection.tag, squadList, true, infoSide, shownForecast, cursorMoved, y,
                                     &infoSlide);
    } else {
        infoSide = DrawUnitTagInfoWindow(SelectedUnit(), candidates != nullptr ? &ownSquads : nullptr, true,
                                         infoSide, shownForecast, cursorMoved, y, &infoSlide);
    }
}

// ---- lookups -------------------------------------------------------------------------------------------------------

void KZT_UIT_SelectMapTarget::MoveCursorTo(int32_t x, int32_t y, int32_t exact, int32_t stepMode) {
    // Moves the start cell too, so a later default cancel returns here and not to where the window
    // opened. Setting the remembered cell keeps the arrival from counting as a cursor move.
    startX = rememberedX = static_cast<int16_t>(x);
    startY = rememberedY = static_cast<int16_t>(y);
    RequestMapCameraMove(x, y, exact, stepMode);
}
