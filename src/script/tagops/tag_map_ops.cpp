// The tag-control table and the operations on a squad's map state.
#include "data/providers/tag_map_ops.h"

#include <array>
#include <cstdlib>

#include "data/coordinator.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/records/group_record.h"
#include "data/squads/carriers.h"
#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_slots.h"
#include "data/onmap/map_grid.h"
#include "map/movement/unit_route.h"
#include "data/providers/unit_map_effects.h"
#include "rules/squad_queries.h"
#include "script/script_camera.h"

namespace {

// Keeps the tag-control table, whose entries pair a squad with one of its units, and carries out
// what scripts ask of a squad on the map: moves, withdrawals, layer changes, turns, flags and
// sides. An animated change only writes pendingAction into the squad's state, and the busy checks
// read that field until it is 0 again. The single g_tagCtrlWatch names the slot, or all slots,
// being polled, so it has to be set before the poll starts. An entry stays taken until it is
// released, and a full table makes an assignment return -1.
std::array<TagCtrlEntry, kTagCtrlSlotCount> g_tagCtrl{};
TagCtrlWatch g_tagCtrlWatch;
rask::mt::TagDun* g_currentScriptTag = nullptr;

// Kind 2 has no constant here: like any value outside 0 to 5, it takes the default branch of
// GetLayerChangeTarget.
constexpr int32_t kLayerKindCell = 0;
constexpr int32_t kLayerKindAir = 1;
constexpr int32_t kLayerKindWater = 3;
constexpr int32_t kLayerKindUnder = 4;
constexpr int32_t kLayerKindNone = 5;
constexpr int32_t kAnyLayer = -1;

// The event layer's move flags: cross everything, a direct route, keep the facing.
constexpr uint32_t kMoveCrossAll = 0x20;
constexpr uint32_t kMoveStraight = 0x10;
constexpr uint32_t kMoveKeepFacing = 0x08;
constexpr int32_t kMoveKindRoute = 1;
constexpr int32_t kDefaultMoveSpeed = 32;

// Flags-word bits 12..18 and the rest of SetTagFlags' mask.
constexpr uint32_t kFlagsWordMaskBits = 0x07F;
// Mask bit n, for n from 0 to 6, stands for bit 12 + n of stateFlags.
constexpr int32_t kFlagsWordFirstBit = 12;
constexpr uint32_t kMaskSecondWord11 = 0x080;
constexpr uint32_t kMaskOnMap = 0x100;
constexpr uint32_t kMaskSecondWord28 = 0x200;
constexpr uint32_t kMaskGroupRecord9 = 0x400;

bool ValidSlot(int32_t slot) { return slot >= 0 && slot < kTagCtrlSlotCount; }

// No squad counts as idle, so an empty or released slot never holds up a wait.
bool IsAnimating(const rask::mt::TagDun* tag) { return tag != nullptr && tag->State().pendingAction != 0; }

void SetBit(uint32_t& word, uint32_t bit, bool on) { word = on ? word | bit : word & ~bit; }

// The cell's answer for a layer when it is 1 or 2; -1 otherwise.
int32_t CellLayer12(rask::mt::TagDun* tag, int32_t layer) {
    // Any answer other than 1 or 2 becomes -1, which lets the caller put its own default layer in
    // its place.
    const int32_t answer = rask::mt::CheckUnitCellAction(tag, layer, kAnyLayer, kAnyLayer);
    return answer == 1 || answer == 2 ? answer : -1;
}

// The map's move of the squad to (x, y) along a route (the event layer's move kind 1) with its flags.
void StartTagMove(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, uint32_t flags) {
    // The straight and cross-all bits pass through unchanged; the keep-facing bit has to be
    // translated into two map flags instead.
    uint32_t mapFlags = flags & (kMoveStraight | kMoveCrossAll);
    if ((flags & kMoveKeepFacing) != 0) mapFlags |= kUnitMoveKeepFacing | kUnitMoveRouteKeepsFacing;
    // MoveTagTo comes here only with a speed other than 0, so the default of 32 replaces negative
    // speeds.
    StartUnitMoveEx(tag, x, y, speed < 1 ? kDefaultMoveSpeed : speed, kUnitMoveRoute, mapFlags);
}

}  // namespace

// ---- the tag-control table ------------------------------------------------------------------------------------------

int32_t AssignTagCtrlSlot(vela::mt::Coordinator* unit) {
    if (unit == nullptr) return -1;
    rask::mt::TagDun* tag = rask::mt::GetUnitOwningTag(unit);
    if (tag == nullptr) return -1;
    for (int32_t slot = 0; slot < kTagCtrlSlotCount; ++slot) {
        TagCtrlEntry& entry = g_tagCtrl[static_cast<std::size_t>(slot)];
        // The lowest free slot is taken without looking for an earlier entry of the same squad.
        // One squad can therefore hold several slots, and each needs its own release.
        if (entry.tag != nullptr) continue;
        entry = TagCtrlEntry{tag, unit};
        return slot;
    }
    return -1;
}

int32_t AssignTagCtrlSlotForTag(rask::mt::TagDun* tag) {
    if (tag == nullptr) return -1;
    // The entry records the unit in the squad's selected slot at this moment; a later change of
    // selection does not alter it.
    return AssignTagCtrlSlot(rask::mt::TagDun::GetSlot(tag, tag->State().selectedSlot));
}

void ReleaseTagCtrlSlot(int32_t slot) {
    // The watch is not touched by a release. A watched slot that has been emptied simply polls as
    // idle.
    if (slot == kTagCtrlAllSlots) {
        g_tagCtrl.fill(TagCtrlEntry{});
    } else if (ValidSlot(slot)) {
        g_tagCtrl[static_cast<std::size_t>(slot)] = TagCtrlEntry{};
    }
}

const TagCtrlEntry* GetTagCtrlEntry(int32_t slot) {
    // The pointer leads into the table itself, so what it shows changes when the slot is released
    // or assigned again.
    return ValidSlot(slot) ? &g_tagCtrl[static_cast<std::size_t>(slot)] : nullptr;
}

rask::mt::TagDun* GetTagCtrlTag(int32_t slot) {
    const TagCtrlEntry* entry = GetTagCtrlEntry(slot);
    return entry != nullptr ? entry->tag : nullptr;
}

void WatchTagCtrlSlot(int32_t slot) { g_tagCtrlWatch = TagCtrlWatch{slot, 1}; }

const TagCtrlWatch& GetTagCtrlWatch() { return g_tagCtrlWatch; }

void SelectTagCtrlSubSlot(int32_t slot) {
    const TagCtrlEntry* entry = GetTagCtrlEntry(slot);
    // Selects the unit recorded when the slot was assigned, whichever unit the squad has selected
    // since.
    if (entry != nullptr && entry->tag != nullptr) rask::mt::SelectTagSubSlot(entry->tag, entry->unit);
}

bool IsWatchedTagCtrlBusy() {
    if (g_tagCtrlWatch.slot != kTagCtrlAllSlots) return IsAnimating(GetTagCtrlTag(g_tagCtrlWatch.slot));
    for (const TagCtrlEntry& entry : g_tagCtrl) {
        if (IsAnimating(entry.tag)) return true;
    }
    return false;
}

bool FinishWatchedWithdraw() {
    // While the animation runs nothing is changed and true asks for another poll. The first idle
    // poll does the removal and returns false, so polling has to stop there or the removal would
    // be repeated.
    if (IsWatchedTagCtrlBusy()) return true;
    rask::mt::TagDun* tag = nullptr;
    if (g_tagCtrlWatch.slot == kTagCtrlAllSlots) {
        // With all slots watched, one squad is withdrawn: that of the highest occupied slot. With
        // slots 0 and 2 taken it is the squad in slot 2.
        for (int32_t slot = kTagCtrlSlotCount - 1; slot >= 0 && tag == nullptr; --slot) tag = GetTagCtrlTag(slot);
    } else {
        tag = GetTagCtrlTag(g_tagCtrlWatch.slot);
    }
    rask::mt::MoveCarrierCargo(tag, g_tagCtrlWatch.removalMode);
    return false;
}

// ---- moves, withdrawals and layers ----------------------------------------------------------------------------------

// The data model's layer-change table, read from the current layer to the target.
int32_t LayerChangeAnimation(int32_t target, int32_t current) { return rask::mt::GetLayerTransition(current, target); }

bool MoveTagTo(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, int32_t speedIndex, int32_t straight,
               int32_t keepFacing) {
    TagMapState* state = rask::mt::TagDun::GetMapState(tag);
    // The result says whether a move is under way that the caller has to wait for. It is false
    // both for a squad without map state and for one placed at once.
    if (state == nullptr) return false;
    // A squad aboard leaves its carrier first, for the animated move as well as for the direct
    // placement.
    if (rask::mt::IsTagAboard(tag)) rask::mt::DisembarkTag(tag);
    if (speed != 0) {
        FollowTagWithCamera(tag, speedIndex);
        uint32_t flags = kMoveCrossAll;
        if (straight == 1) flags |= kMoveStraight;
        if (keepFacing == 1) flags |= kMoveKeepFacing;
        StartTagMove(tag, x, y, speed, flags);
        if (speedIndex != 0) SetMapCursorCell(x, y);
        return true;
    }
    // Speed 0 skips the route and writes the cell directly, which is how skipped events reach the
    // same end position.
    state->x = static_cast<int16_t>(x);
    state->y = static_cast<int16_t>(y);
    // The check is given the squad and not a cell, so the new position has to be stored before it.
    // A negative answer leaves the layer as it is.
    const int32_t layer = rask::mt::CheckUnitCellAction(tag, state->layer, kAnyLayer, kAnyLayer);
    if (layer >= 0 && layer != state->layer) rask::mt::SetTagLayer(tag, layer);
    vela::mt::MarkUnitListsDirty();
    return false;
}

int32_t StartTagWithdraw(int32_t slot, int32_t kind, int32_t mode, int32_t cargoCheck) {
    rask::mt::TagDun* tag = GetTagCtrlTag(slot);
    if (tag == nullptr) return 0;
    // Stored before the early return too, so the watch names this slot even when the squad leaves
    // without an animation.
    g_tagCtrlWatch = TagCtrlWatch{slot, mode};
    // Here the squad is removed within the call, and 0 tells the caller that there is nothing to
    // wait for.
    if ((cargoCheck == 1 && rask::mt::IsTagAboard(tag)) || kind == 2) {
        rask::mt::MoveCarrierCargo(tag, mode);
        return 0;
    }
    // Kinds 0 and 1 choose the animation. Any other kind that gets this far sets none but still
    // returns 1, so the removal comes at the first idle poll.
    if (kind == 0) tag->State().pendingAction = kWithdrawAnimation0;
    if (kind == 1) tag->State().pendingAction = kWithdrawAnimation1;
    return 1;
}

int32_t GetLayerChangeTarget(rask::mt::TagDun* tag, int32_t kind) {
    // The result -1 stands for no squad, no suitable layer and a squad already on the target layer
    // alike, so callers need a single test before they change anything.
    if (tag == nullptr) return -1;
    int32_t target = -1;
    switch (kind) {
    case kLayerKindCell: {
        const int32_t moveClass = GetTagCellMoveClass(tag);
        // A cell of any other move class leaves the target at -1, so the squad keeps its layer.
        if (moveClass == 1 || moveClass == 2) target = CellLayer12(tag, moveClass);
        break;
    }
    case kLayerKindAir: target = 0; break;
    case kLayerKindWater: {
        // The cell is asked about layer 2 but may answer 1, and its answer wins. An answer of 0,
        // for instance, is turned into -1 by CellLayer12, and the target falls back to 2.
        const int32_t cell = CellLayer12(tag, 2);
        target = cell >= 0 ? cell : 2;
        break;
    }
    case kLayerKindUnder: target = 3; break;
    case kLayerKindNone: target = -1; break;
    default: {
        const int32_t cell = CellLayer12(tag, 1);
        target = cell >= 0 ? cell : 1;
        break;
    }
    }
    return target == tag->State().layer ? -1 : target;
}

int32_t ChangeTagLayerBy(rask::mt::TagDun* tag, int32_t kind, int32_t animate) {
    const int32_t target = GetLayerChangeTarget(tag, kind);
    if (target < 0) return 0;
    if (animate != 0) {
        // The target comes first here, the reverse of GetLayerTransition's order. The current
        // layer must be read before anything changes it.
        const int32_t animation = LayerChangeAnimation(target, tag->State().layer);
        // Without an animation for this pair of layers the squad stays on its layer and 0 is
        // returned, although a change was asked for.
        if (animation < 0) return 0;
        // Only the animation is requested; the layer field is not written on this path. The result
        // 1 tells the caller to wait for pendingAction to return to 0.
        tag->State().pendingAction = static_cast<uint8_t>(animation);
        return 1;
    }
    rask::mt::SetTagLayer(tag, target);
    return 0;
}

int32_t ChangeTagCtrlLayer(int32_t slot, int32_t kind, int32_t animate) {
    return ChangeTagLayerBy(GetTagCtrlTag(slot), kind, animate);
}

bool WouldChangeLayer(rask::mt::TagDun* tag, int32_t kind) {
    const int32_t target = GetLayerChangeTarget(tag, kind);
    // A null squad gives target -1, so the left test must come first: it keeps the right one from
    // reading through a null pointer.
    return target != -1 && target != tag->State().layer;
}

// ---- facing and flags -----------------------------------------------------------------------------------------------

int32_t DirectionToCell(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const auto dx = static_cast<int16_t>(x1 - x0);
    const auto dy = static_cast<int16_t>(y1 - y0);
    const int32_t ax = std::abs(dx);
    const int32_t ay = std::abs(dy);
    // The longer axis decides: 0 is toward smaller y, 1 smaller x, 2 larger y and 3 larger x. From
    // (5, 5) to (7, 4), dx is 2 and dy is -1, so the result is 3.
    if (ax < ay) return dy < 0 ? 0 : 2;
    if (ax > ay) return dx < 0 ? 1 : 3;
    // The distances are equal here, so a dx of 0 means both are 0 and the two cells are the same.
    if (dx == 0) return kNoDirection;
    // Exact diagonals get one direction each: (-1, -1) gives 1, (1, -1) gives 0, (-1, 1) gives 2
    // and (1, 1) gives 3.
    if (dy < 0) return dx < 0 ? 1 : 0;
    return dx < 0 ? 2 : 3;
}

void SetTagFacing(rask::mt::TagDun* tag, int32_t direction) {
    // kNoDirection doubles as the exclusive upper bound, so the answer for equal cells is ignored
    // here along with other values out of range.
    if (tag != nullptr && direction >= 0 && direction < kNoDirection) {
        tag->State().facing = static_cast<uint8_t>(direction);
    }
}

void FaceTagToCell(rask::mt::TagDun* tag, int32_t x, int32_t y) {
    if (tag == nullptr || rask::mt::IsTagAboard(tag) || tag->State().onMap == 0) return;
    const int32_t direction = DirectionToCell(tag->State().x, tag->State().y, x, y);
    if (direction != kNoDirection) SetTagFacing(tag, direction);
}

void FaceEachOther(rask::mt::TagDun* tagA, rask::mt::TagDun* tagB) {
    if (tagA == nullptr || tagB == nullptr) return;
    // Each turn depends on the other squad being on the map, since that squad's cell is the point
    // to face; one may turn while the other does not.
    if (tagB->State().onMap != 0) FaceTagToCell(tagA, tagB->State().x, tagB->State().y);
    if (tagA->State().onMap != 0) FaceTagToCell(tagB, tagA->State().x, tagA->State().y);
}

void SetTagFlags(rask::mt::TagDun* tag, uint32_t mask, int32_t value) {
    if (tag == nullptr) return;
    // The mask picks the flags and the one value sets or clears all of them; flags outside the
    // mask keep their state. Mask 0x081 with value 1 sets bit 12 of stateFlags and bit 11 of
    // modeWord.
    const bool on = value != 0;
    TagMapState& state = tag->State();
    for (int32_t bit = 0; bit < 7; ++bit) {
        if ((mask & kFlagsWordMaskBits & (1u << bit)) != 0) {
            SetBit(state.stateFlags, 1u << (kFlagsWordFirstBit + bit), on);
        }
    }
    if ((mask & kMaskSecondWord11) != 0) SetBit(state.modeWord, 1u << 11, on);
    if ((mask & kMaskOnMap) != 0) state.onMap = on ? 1 : 0;
    if ((mask & kMaskSecondWord28) != 0) SetBit(state.modeWord, 1u << 28, on);
    if ((mask & kMaskGroupRecord9) != 0) {
        if (RobotGroupRecord* record = tag->GetLeadGroupRecord()) SetBit(record->flagsWord, 1u << 9, on);
    }
}

void SetTagSide(rask::mt::TagDun* tag, uint8_t side) {
    if (tag == nullptr) return;
    tag->State().side = side;
    vela::mt::Coordinator* unit = tag->Unit();
    // The side is held both in the squad's state and in its unit's group record, so the two are
    // written together to stay equal.
    if (unit != nullptr && unit->GetGroupRecord() != nullptr) unit->GetGroupRecord()->side = side;
}

void SetCurrentScriptTag(rask::mt::TagDun* tag) { g_currentScriptTag = tag; }
rask::mt::TagDun* GetCurrentScriptTag() { return g_currentScriptTag; }
