/*
 * Runs the map target window whose candidates are whole squads instead of single units. Each way
 * of setting candidates ends with squadList pointing at the window's own ownSquads, and the
 * lookups, the cursor tests and the marking all walk that list. FillCandidatesByType chooses the
 * squads from the window type and the acting squad in link, and ShowRange later paints the
 * highlights and marks the list. A null squadList means that no candidates were set, which differs
 * from an empty list. Messages that this class does not handle itself go on to the unit-based
 * window.
 */
#include "ui/providers/select_map_target.h"

#include "battle/prep/battle_prep.h"
#include "data/squads/carriers.h"
#include "data/squads/map_cursor.h"
#include "data/tag_crew.h"
#include "data/windows/window_lists.h"
#include "map/geometry/squad_marks.h"
#include "map/map_camera.h"
#include "map/map_target_services.h"
#include "map/sequence/map_sequence.h"
#include "ui/providers/map_window_services.h"
#include "rules/commands/map_command_states.h"
#include "rules/ranges/map_weapon_targeting.h"
#include "rules/ranges/target_lists.h"
#include "ui/task_manager.h"

#include <array>

namespace {

using rask::mt::TagDun;
using vela::mt::Coordinator;

// The candidate lists of the squad commands are at most this long.
constexpr int32_t kSquadCandidateCapacity = 64;

void MoveCameraToSquad(const TagDun* tag) {
    int32_t x = 0;
    int32_t y = 0;
    if (GetTagMapCell(tag, x, y)) RequestMapCameraMove(x, y, 1, 2);
}

}  // namespace

int32_t KZT_UIT_SelectMapTag::CandidateCount() const { return squadList != nullptr ? squadList->Count() : 0; }

// Counts squads during the walk until the counter equals index, so index 0 is the first squad. A
// negative index, one past the end or a missing list gives back a default link, which callers
// recognise by its null tag.
KZT_TagCoordSet KZT_UIT_SelectMapTag::CandidateAt(int32_t index) const {
    KZT_TagCoordSet link;
    int32_t i = 0;
    if (squadList != nullptr) {
        squadList->ForEachInPlace([&](TagDun* tag) {
            if (i++ != index) return false;
            link.tag = tag;
            return true;
        });
    }
    return link;
}

bool KZT_UIT_SelectMapTag::IsCandidateSquad(const TagDun* tag) const {
    if (tag == nullptr || squadList == nullptr) return false;
    bool found = false;
    // The assignment is also the callback's result: true has to end the walk, or the next squad
    // would overwrite found with false.
    squadList->ForEachInPlace([&](TagDun* candidate) { return found = candidate == tag; });
    return found;
}

void KZT_UIT_SelectMapTag::SelectPlacedAt(int32_t x, int32_t y) { Select(FindPlacedTagAt(x, y), 0); }

// The count starts at -1, meaning that no rule exists for the type, and then the present
// candidates stay untouched. A count of 0 is different: it installs an empty list, so
// HasCandidates becomes true although nothing can be picked.
void KZT_UIT_SelectMapTag::FillCandidatesByType() {
    const uint32_t type = Type();
    std::array<TagDun*, kSquadCandidateCapacity> found{};
    int32_t count = -1;
    switch (type) {
    case kMapTargetRepair:
        count = ListRepairTargets(link.tag, 0, found, true);
        MoveCameraToSquad(link.tag);
        break;
    case kMapTargetSupply: count = ListSupplyTargets(link.tag, 1, found, true); break;
    case kMapTargetPersuasion: count = ListPersuasionTargets(link.tag, found, true); break;
    case kMapTargetTactics: {
        // The emptied list must be installed before the area is built around the cursor. This case
        // returns early because the shared tail below would clear ownSquads again.
        ownSquads.Clear();
        SetCandidateSquads(&ownSquads, false);
        int32_t x = 0;
        int32_t y = 0;
        GetMapCursorCell(x, y);
        BuildTacticsCandidatesAt(this, x, y);
        return;
    }
    case kMapTargetDCommand:
        // The unit rule of this D-command gives no candidates.
        count = 0;
        MoveCameraToSquad(link.tag);
        break;
    case kMapTargetDCommandB:
    case kMapTargetDCommandC: count = 0; break;
    default:
        // Kinds 0 to 3 of the D-commands (the extra orders): the squads the order's rule allows, marked in its range.
        if (type >= kMapTargetDCommandKind0 && type <= kMapTargetDCommandKind3) {
            // The order number is the distance from the first kind, so kMapTargetDCommandKind0
            // passes 0 and kMapTargetDCommandKind3 passes 3.
            count = ListExOrderTargets(link.tag, static_cast<int32_t>(type - kMapTargetDCommandKind0), found, true);
        }
        break;
    }
    if (count < 0) return;
    ownSquads.Clear();
    // The second bound protects the fixed array: should a list function report 70 targets, copying
    // still stops after 64.
    for (int32_t i = 0; i < count && i < kSquadCandidateCapacity; ++i) ownSquads.Append(found[static_cast<size_t>(i)]);
    SetCandidateSquads(&ownSquads, false);
}

// The squads are collected before the source is cleared, as the units are needed to find them.
// With owned set, the caller's unit list is therefore empty when this returns.
void KZT_UIT_SelectMapTag::SetCandidates(CoordinatorListMng* units, bool owned) {
    CollectTagsOfUnits(ownSquads, units);
    squadList = &ownSquads;
    if (owned && units != nullptr) units->Clear();
    candidateIndex = -1;
}

// A unit counts as a candidate when it holds a crew slot in one of the listed squads; a negative
// slot means that it is not in that squad's crew.
bool KZT_UIT_SelectMapTag::IsCandidate(Coordinator* unit) {
    if (unit == nullptr || squadList == nullptr) return false;
    bool found = false;
    squadList->ForEachInPlace([&](TagDun* tag) { return found = rask::mt::GetTagCrewSlot(tag, unit) >= 0; });
    return found;
}

void KZT_UIT_SelectMapTag::SetCandidateSquads(TagListMng* squads, bool owned) {
    // Passing ownSquads itself must skip the copy, since the Clear would wipe the source first. A
    // null list leaves ownSquads empty but still installed.
    if (squads != &ownSquads) {
        ownSquads.Clear();
        if (squads != nullptr) squads->CopyTo(ownSquads);
    }
    squadList = &ownSquads;
    ownsSquads = owned;
    candidateIndex = -1;
}

bool KZT_UIT_SelectMapTag::PickAtCursor() {
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    if (squadList == nullptr) return IsCandidateSquad(FindPlacedTagAt(x, y));
    bool found = false;
    squadList->ForEachInPlace([&](TagDun* tag) {
        // Position alone is not enough here: a squad whose onMap is 0 keeps a cell in its state
        // but cannot be picked.
        return found = tag->State().x == x && tag->State().y == y && tag->State().onMap != 0;
    });
    return found;
}

int32_t KZT_UIT_SelectMapTag::FindCandidateAtCursor() {
    int32_t x = 0;
    int32_t y = 0;
    GetMapCursorCell(x, y);
    int32_t mode = 0;
    if (squadList != nullptr) {
        squadList->ForEachInPlace([&](TagDun* tag) {
            if (tag->State().x != x || tag->State().y != y) return false;
            // Takes bits 8 and 9 of modeWord, so 0x0245 gives 2. The result 0 can mean either a
            // squad with both bits clear or no squad on the cell.
            mode = static_cast<int32_t>((tag->State().modeWord >> 8) & 3u);
            return true;
        });
    }
    return mode;
}

void KZT_UIT_SelectMapTag::ShowRange() {
    if (state == kMapTargetCommandRunning || state == kMapTargetCommandRunningEnd17) return;
    const uint32_t type = Type();
    // The first matching branch decides: these types drop the old highlights, attack and tactics
    // rebuild theirs, and the remaining types leave the map as it is. Tactics comes before the
    // marking below because it rebuilds the candidates that get marked.
    const bool clears = type > 23 || (type >= 6 && type <= kMapTargetSpirit) ||
                        (type >= kMapTargetSearchMember && type <= kMapTargetSearchLast) || type == 21 || type == 22;
    if (clears) {
        ClearTargetHighlights();
    } else if (type == kMapTargetAttack) {
        const auto* block = static_cast<const MapTargetAttackParams*>(parameters);
        BuildWeaponTargetArea(link.tag, block != nullptr ? block->weaponSlot : -1, 0, 0, 0);
    } else if (type == kMapTargetTactics) {
        int32_t x = 0;
        int32_t y = 0;
        GetMapCursorCell(x, y);
        BuildTacticsCandidatesAt(this, x, y);
    }
    if (squadList != nullptr) {
        MarkCandidates();
        MarkAllUnitsSelectable();
    }
}

int KZT_UIT_SelectMapTag::OnMessage(int message, int operation, void* value) {
    if (message == 0 && operation == 32) {
        // Calls the task base directly, passing over the unit-based handler, and a nonzero answer
        // ends the handling. The choice is stored before the part is used, because
        // UsePartOnSelectedTag receives the window and not the chosen link. A null value keeps the
        // earlier selection.
        if (KZT_UITask::OnMessage(message, operation, value) != 0) return 1;
        const auto* chosen = static_cast<const KZT_TagCoordSet*>(value);
        if (chosen != nullptr) Select(chosen->tag, chosen->slot);
        int32_t x = 0;
        int32_t y = 0;
        GetMapCursorCell(x, y);
        UsePartOnSelectedTag(this, x, y);
        return 0;
    }
    return KZT_UIT_SelectMapTarget::OnMessage(message, operation, value);
}
