// The map-weapon target selection state and its cursor, confirm, cancel and cycling.
#include "rules/ranges/map_weapon_targeting.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "base/main_sequence_services.h"
#include "app/input/input_actions.h"
#include "data/squads/map_cursor.h"
#include "data/squads/tag_dun.h"
#include "map/command_targets.h"
#include "data/onmap/map_grid.h"
#include "rules/ranges/target_lists.h"

namespace {

using rask::mt::TagDun;

// Holds one shared targeting state and carries it through building the area, following the cursor,
// confirming or cancelling, and stepping through the candidates. BuildWeaponTargetArea picks the
// listing by the weapon's map kind and records what is being aimed; UpdateTargetingCursor turns
// the squad and rebuilds the area for the kinds that follow the cursor. Kind 2 takes two
// confirmations, one to place a point and one on an attack-marked cell. Stepping relies on the
// kind, the placed flag and the candidate list that the earlier calls left behind.
constexpr int kCueRefused = 6;
constexpr int kCueCancelled = 7;
constexpr int kCuePlaced = 18;

MapWeaponTargeting g_targeting;

// A missing squad, unit or table and a slot out of range all give null, which the callers treat as
// map weapon kind 0 or as no kind 2 weapon.
const WeaponRecord* WeaponOf(const TagDun* tag, int32_t slot) {
    const vela::mt::Coordinator* unit = tag != nullptr ? tag->Unit() : nullptr;
    const WeaponTable* table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    return table != nullptr && slot >= 0 && slot < kWeaponSlotCount ? table->weapons[slot] : nullptr;
}

// This spans the whole buffer, not just the counted part, because the listing functions fill it
// and their result becomes the count.
std::span<TagDun*> Candidates() { return g_targeting.candidates; }

// The direction a facing byte stands for: facing (d + 1) mod 4.
int16_t DirectionOfFacing(uint8_t facing) { return static_cast<int16_t>((facing + 3) % 4); }

bool Triggered(int action) { return GetMainSequenceServices().isTriggered(action); }

// The candidate list was rebuilt with `count` squads: the current index stays on the list (the last candidate when it
// was past the new end, 0 for an empty list).
void SetCandidateCount(int32_t count) {
    g_targeting.candidateCount = count;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With
    // current 5, a count of 3 gives 2 and a count of 0 gives 0.
    g_targeting.current = std::clamp(g_targeting.current, 0, std::max(count - 1, 0));
}

// The area is about to be rebuilt: the cell buffer empties and the unit-by-cell grid is rebuilt.
void ResetCellsAndUnitGrid() {
    g_targeting.cells.fill(MapCellXY{0, 0});
    RebuildUnitGrid();
}

// Lists the targets as if the point were set on this cell, or empties marks and candidates when
// the cell is off the map or has no placement mark. The squad must not be null; the callers check
// it.
void PointAreaAt(int32_t x, int32_t y, TagDun* tag, int32_t slot) {
    ResetCellsAndUnitGrid();
    const MapCell* cell = GetMapGrid().At(x, y);
    if (cell != nullptr && cell->placementMark != 0) {
        const MapWeaponPoint point{static_cast<int16_t>(x), static_cast<int16_t>(y), true, -1};
        SetCandidateCount(ListMapWeaponTargets(tag, tag->Unit(), slot, &point, Candidates(), true));
        return;
    }
    ClearAreaMarks(false);
    ClearTargetMarks();
    SetCandidateCount(0);
}

}  // namespace

MapWeaponTargeting& GetMapWeaponTargeting() { return g_targeting; }
void ResetMapWeaponTargeting() { g_targeting = MapWeaponTargeting{}; }

// The axis with the larger distance decides: from (5, 5) to (8, 4), dx = 3 beats dy = -1 and gives
// direction 2. On a tie the y axis wins when keepOnTie is 0, otherwise the stored direction stays.
// Only a non-zero keepOnTie writes the result to the targeting state.
void FaceTowardCell(int32_t x, int32_t y, TagDun* tag, int32_t keepOnTie) {
    if (tag == nullptr) return;
    const int32_t dx = x - tag->State().x;
    const int32_t dy = y - tag->State().y;
    int16_t direction = 0;
    if (std::abs(dx) > std::abs(dy)) {
        direction = dx > 0 ? 2 : 0;
    } else if (std::abs(dy) > std::abs(dx) || keepOnTie == 0) {
        direction = dy > 0 ? 1 : 3;
    } else {
        direction = g_targeting.direction;
    }
    // Facing runs one ahead of direction, so direction 3 is stored as facing 0, which
    // DirectionOfFacing reverses. On the squad's own cell there is nothing to turn to, and the
    // facing stays.
    if (dx != 0 || dy != 0) tag->State().facing = static_cast<uint8_t>((direction + 1) % 4);
    if (keepOnTie != 0) {
        g_targeting.direction = direction;
        g_targeting.savedDirection = direction;
    }
}

void BuildWeaponTargetArea(TagDun* tag, int32_t slot, int32_t direction, int32_t keepPoint, int32_t mode) {
    if (tag == nullptr) return;
    // Mode 1 ignores the direction passed in: kind 4 takes it from the squad's facing, and the
    // default case turns the squad towards the map cursor.
    if (mode != 1) g_targeting.direction = static_cast<int16_t>(direction);
    ResetCellsAndUnitGrid();
    vela::mt::Coordinator* unit = tag->Unit();
    const WeaponRecord* weapon = WeaponOf(tag, slot);
    const int32_t kind = weapon != nullptr ? weapon->mapWeaponKind : 0;
    switch (kind) {
        case 1:
            SetCandidateCount(ListMapWeaponTargets(tag, unit, slot, nullptr, Candidates(), true));
            break;
        case 2: {
            const MapWeaponPoint unplaced{};
            // Only the range cells are built here. The candidates of kind 2 depend on a point and
            // are listed by PointAreaAt, so the old count stays until then.
            BuildWeaponRangeCells(tag, unit, slot, &unplaced, true);
            break;
        }
        case 4: {
            if (mode == 1) g_targeting.direction = DirectionOfFacing(tag->State().facing);
            const MapWeaponPoint facing{0, 0, false, g_targeting.direction};
            SetCandidateCount(ListMapWeaponTargets(tag, unit, slot, &facing, Candidates(), true));
            break;
        }
        default: {
            if (mode == 1) {
                int32_t x = 0;
                int32_t y = 0;
                GetMapCursorCell(x, y);
                FaceTowardCell(x, y, tag, 0);
            }
            SetCandidateCount(ListWeaponTargets(tag, unit, slot, Candidates(), true));
            break;
        }
    }
    // A non-zero keepPoint lets a rebuild leave a placed point in force.
    if (keepPoint == 0) g_targeting.pointPlaced = false;
    g_targeting.mapWeaponKind = kind;
    g_targeting.tag = tag;
    g_targeting.unit = unit;
    g_targeting.state = rask::mt::TagDun::GetMapState(tag);
    g_targeting.table = unit != nullptr ? unit->GetWeaponTable() : nullptr;
    g_targeting.weapon = weapon;
    g_targeting.slot = slot;
}

void UpdateTargetingCursor(int32_t x, int32_t y, TagDun* tag, int32_t slot) {
    g_targeting.cursorX = static_cast<int16_t>(x);
    g_targeting.cursorY = static_cast<int16_t>(y);
    // This must come before the kind 4 rebuild below, which reads the direction it stores.
    FaceTowardCell(x, y, tag, 1);
    if (tag == nullptr) return;
    const WeaponRecord* weapon = WeaponOf(tag, slot);
    const int32_t kind = weapon != nullptr ? weapon->mapWeaponKind : 0;
    // Once the point is placed, moving the cursor no longer moves the area, so the player can pick
    // a target inside it.
    if (kind == 2 && !g_targeting.pointPlaced) {
        PointAreaAt(x, y, tag, slot);
    } else if (kind == 4) {
        // Mode 0 keeps the direction just worked out from the cursor.
        BuildWeaponTargetArea(tag, slot, g_targeting.direction, 1, 0);
    }
}

// Unlike UpdateTargetingCursor, this checks neither the weapon's kind nor a placed point, and a
// force of 0 does nothing.
void PreviewPointArea(int32_t x, int32_t y, TagDun* tag, int32_t slot, int32_t force) {
    if (tag == nullptr || force == 0) return;
    PointAreaAt(x, y, tag, slot);
}

int32_t HandleTargetingConfirm(TagDun* tag, int32_t slot, int32_t x, int32_t y) {
    const WeaponRecord* weapon = WeaponOf(tag, slot);
    const MapCell* cell = GetMapGrid().At(x, y);
    const bool attackMarked = cell != nullptr && cell->attackMark != 0;
    if (weapon == nullptr || weapon->mapWeaponKind != 2) {
        // Without a point to place, the answer is 0 on a cancel press or an attack-marked cell and
        // 1 otherwise.
        return Triggered(kActionCancel) || attackMarked ? 0 : 1;
    }
    if (Triggered(kActionOk)) {
        if (g_targeting.pointPlaced) {
            if (attackMarked) return 0;
            PlaySystemSe(kCueRefused);
            return 1;
        }
        if (cell != nullptr && cell->placementMark != 0) {
            PlaySystemSe(kCuePlaced);
            RangeHighlight().Clear();
            // From here on the cursor stops rebuilding the area, and CycleTargetCandidate starts
            // to work for kind 2.
            g_targeting.pointPlaced = true;
            g_targeting.pointX = static_cast<int16_t>(x);
            g_targeting.pointY = static_cast<int16_t>(y);
        } else {
            PlaySystemSe(kCueRefused);
        }
        return 1;
    }
    // Cancel takes back only the placed point and returns to choosing one; with none placed it
    // falls through to 0.
    if (Triggered(kActionCancel) && g_targeting.pointPlaced) {
        PlaySystemSe(kCueCancelled);
        g_targeting.pointPlaced = false;
        BuildWeaponTargetArea(tag, slot, 0, 0, 0);
        return 1;
    }
    return 0;
}

int32_t CycleTargetCandidate() {
    const int32_t count = g_targeting.candidateCount;
    // Before a kind 2 point is placed, the candidates only preview the cell under the cursor or
    // remain from an earlier build, so stepping is refused.
    if (count <= 0 || (g_targeting.mapWeaponKind == 2 && !g_targeting.pointPlaced)) return 0;
    if (Triggered(kActionPrevious)) {
        // Both directions wrap: with 3 candidates, previous goes from 0 to 2 and next from 2 to 0.
        g_targeting.current = g_targeting.current <= 0 ? count - 1 : g_targeting.current - 1;
    } else if (Triggered(kActionNext)) {
        g_targeting.current = g_targeting.current >= count - 1 ? 0 : g_targeting.current + 1;
    } else {
        return 0;
    }
    const TagDun* target = g_targeting.candidates[static_cast<size_t>(g_targeting.current)];
    if (target != nullptr) SetMapCursorCell(target->State().x, target->State().y);
    return 1;
}

// The answer comes from the unit grid and the squad's mark, not from the candidate list, so it is
// as current as the last grid rebuild and marking.
TagDun* GetTargetCandidateAt(int32_t x, int32_t y) {
    TagDun* tag = GetUnitGridTag(x, y);
    return tag != nullptr && (tag->State().stateFlags & kTargetCandidateMark) != 0 ? tag : nullptr;
}
