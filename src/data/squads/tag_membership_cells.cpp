// Squads on map cells: positions and layers at a cell, the per-action update, carriers' cargo following and leaving.
#include <vector>

#include "data/records/tag_map_state.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/squads/tag_list_ops.h"
#include "data/squads/tag_membership.h"
#include "data/squads/tag_registry.h"
#include "data/providers/map_layers.h"
#include "data/unit_rules.h"
#include "data/providers/placement_search.h"
#include "data/providers/tag_map_ops.h"
#include "data/providers/command_menu_row.h"
#include "ui/task_manager.h"
#include "data/unlock_tracking.h"

namespace rask::mt {

namespace {

constexpr uint32_t kPendingBit = 1u << 31;
constexpr uint32_t kMarkBit = 0x400;
constexpr uint32_t kModeBit10 = 1u << 10;
// The counter is a two-bit field in bits 3 and 4 of stateFlags, so it holds 0 to 3; flags of 0x10
// read as 2.
constexpr uint32_t kCounterShift = 3;
constexpr uint32_t kCounterMask = 3u << kCounterShift;
constexpr uint8_t kNoLayer = 255;
constexpr int32_t kSpaceTerrain = 2;
constexpr int32_t kSpiritKeepsAction = 11;
constexpr uint32_t kFreeCellFlags = 0x12;
constexpr uint32_t kFreeCellFlagsAfterFirst = 0x16;
constexpr int32_t kCargoMoveSpeed = 128;

// The squad's position for cell checks: its own (its carrier's when aboard) while in play, else (0, 0).
void ReferencePosition(TagDun* tag, int16_t& x, int16_t& y) {
    if (!GetTagMapPosition(tag, x, y)) x = y = 0;
}

// The layer a terrain mode gives; -1 outside 0..4.
int32_t LayerOfTerrainMode(int32_t mode, int32_t currentLayer) {
    switch (mode) {
        case 0: return currentLayer;
        case 1: return 0;
        case 2: return 1;
        case 3: return 2;
        case 4: return 3;
        default: return -1;
    }
}

// The layer the cell's move flags offer for the asked layer; -1 when they offer none of it.
int32_t LayerOfCellFlags(int32_t layer, uint8_t flags) {
    if (layer == 0) return (flags & 0x03) != 0 ? 0 : -1;
    if (layer == 3) return (flags & 0xC0) != 0 ? 3 : -1;
    if (layer == 1 || layer == 2) {
        if ((flags & 0x0C) != 0) return 1;
        if ((flags & 0x30) != 0) return 2;
    }
    return -1;
}

bool IsFreeCursorCommandMenu(KZT_UITask* task) { return GetCommandMenuRow(task) == kFreeCursorMenuRow; }

}  // namespace

// Answers with a layer, or -1 when none fits. A coordinate of -1 is replaced by the squad's
// reference position, each axis on its own. The cell's move flags are asked first and the terrain
// mode only when they offer nothing; layer 255 skips the flags.
int32_t CheckUnitCellAction(TagDun* tag, int32_t layer, int32_t x, int32_t y) {
    if (tag == nullptr) return -1;
    if (GetTagCellTerrainValue(tag) == kSpaceTerrain) return 1;
    int16_t refX = 0;
    int16_t refY = 0;
    ReferencePosition(tag, refX, refY);
    if (x == -1) x = refX;
    if (y == -1) y = refY;
    if (layer != kNoLayer) {
        const int32_t offered = LayerOfCellFlags(layer, GetCellMoveFlags(tag, x, y));
        // The offered layer can differ from the asked one: asking for layer 1 on flags 0x30 gives
        // 2, while flags 0x03 offer it nothing and fall through to the terrain mode.
        if (offered >= 0) return offered;
    }
    // The terrain mode lookup takes no coordinates, so the asked cell is put in the squad's state
    // before the call.
    TagMapState& state = tag->State();
    state.x = static_cast<int16_t>(x);
    state.y = static_cast<int16_t>(y);
    const int32_t mode = GetTagCellTerrainMode(tag, 0);
    state.x = refX;
    state.y = refY;
    return LayerOfTerrainMode(mode, state.layer);
}

// The position is stored before the check, because the check is asked with -1, -1 and so works
// from the squad's own position. A result of -1 leaves the layer as it was.
void SetTagMapPosition(TagDun* tag, int16_t x, int16_t y) {
    if (tag == nullptr) return;
    tag->State().x = x;
    tag->State().y = y;
    const int32_t layer = CheckUnitCellAction(tag, tag->State().layer, -1, -1);
    if (layer >= 0 && layer != tag->State().layer) SetTagLayer(tag, layer);
}

bool TestTagCellAction(TagDun* tag) {
    if (tag == nullptr) return false;
    const int32_t current = tag->State().layer;
    const int32_t layer = CheckUnitCellAction(tag, current, -1, -1);
    if (layer < 0 || layer == current) return false;
    const int32_t action = GetLayerTransition(current, layer);
    // -1 must be caught here, since the narrowing below would store it as action 255.
    if (action == -1) return false;
    tag->State().pendingAction = static_cast<uint8_t>(action);
    return true;
}

int32_t GetTagMoveState(TagDun* tag) {
    if (tag == nullptr) return -1;
    // Only the low two bits of the move value count: 6 gives 2 and so state 0, 5 gives 1 and so
    // state 1.
    if (IsTagOnCellKind2(&tag->State())) return (GetCellMoveValue(tag) & 3) != 2 ? 1 : 0;
    return tag->State().layer;
}

void SetTagLayer(TagDun* tag, int32_t layer) {
    if (tag != nullptr) SetUnitLayer(tag, layer);
}

// The unit matters only when no squad is given; its owning squad is then used.
void ForwardTagState3Action(TagDun* tag, vela::mt::Coordinator* unit) {
    if (tag == nullptr && unit != nullptr) tag = GetUnitOwningTag(unit);
    if (tag != nullptr && tag->State().layer == 3) SetTagLayer(tag, 1);
}

void ClearTagState9(TagDun* tag) {
    if (tag != nullptr) tag->State().stateFlags &= ~kMarkBit;
}

// With flag 1, the squad whose free-cursor command menu is open is left where it is. Carriers and
// squads without a carrier link are passed over.
void FollowCarrierPositions(int32_t flag) {
    TagDun* skipped = nullptr;
    if (flag == 1) {
        if (KZT_UITask* menu = GetMapTaskMng().FindTaskByKind(kCommandMenuTask, IsFreeCursorCommandMenu)) {
            skipped = menu->link.tag;
        }
    }
    for (TagDun* tag : TagsInList(InPlayTagList())) {
        if (tag == skipped || IsTagCarrier(tag) || tag->State().carrierLink == -1) continue;
        MoveTagToCarrierPosition(tag);
    }
}

// For a carrier, each squad aboard disembarks and is sent to a free cell near it; another squad
// just disembarks itself. The carrier is detached last, because its position is still needed for
// placing the cargo.
bool MoveCarrierCargo(TagDun* tag, int32_t mode) {
    if (tag == nullptr) return false;
    if (IsTagCarrier(tag)) {
        TagListMng aboard;
        CollectTagsAboard(tag, aboard);
        int16_t carrierX = 0;
        int16_t carrierY = 0;
        int32_t placed = 0;
        for (TagDun* cargo : TagsInList(aboard)) {
            if (!DisembarkTag(cargo)) continue;
            // The bitmap and the carrier's position are set up once, at the first squad that
            // really disembarks, so a carrier without cargo costs no search. The count rises even
            // when no cell is found, so later squads use the second flag set.
            if (placed == 0) {
                BuildBlockedCellBitmap();
                ReferencePosition(tag, carrierX, carrierY);
                UnblockCell(carrierX, carrierY);
            }
            const uint32_t flags = placed == 0 ? kFreeCellFlags : kFreeCellFlagsAfterFirst;
            ++placed;
            // The destination found is blocked for the next squad.
            const MoveTarget cell = ResolveMoveTarget(cargo, carrierX, carrierY, flags);
            if (!cell.found) continue;
            if (cell.x != carrierX || cell.y != carrierY) {
                MoveTagTo(cargo, cell.x, cell.y, kCargoMoveSpeed, 0, 0, 0);
            }
        }
    } else {
        DisembarkTag(tag);
    }
    return DetachTag(tag, mode);
}

}  // namespace rask::mt

// Returns true only when the counter is running and mode bit 10 is set; the counter then stays as
// it is. Otherwise it steps down: flags 0x18 (counter 3) become 0x10 (counter 2) with bit 31 set.
// A counter of 1 drops to 0 unless spirit effect 11 holds it.
bool UpdateTagActionBits(rask::mt::TagDun* tag) {
    using namespace rask::mt;
    // Cleared first so that an early return does not leave the previous squad as the script's
    // current one.
    SetCurrentScriptTag(nullptr);
    if (tag == nullptr || tag->Unit() == nullptr) return false;
    SetCurrentScriptTag(tag);
    TagMapState& state = tag->State();
    state.stateFlags &= ~kPendingBit;
    bool result = false;
    const uint32_t counter = (state.stateFlags & kCounterMask) >> kCounterShift;
    if (counter != 0) {
        if ((state.modeWord & kModeBit10) != 0) {
            state.pendingAction = 50;
            result = true;
        } else if (counter >= 2) {
            state.stateFlags = (state.stateFlags & ~kCounterMask) | ((counter - 1) << kCounterShift) | kPendingBit;
        } else if (!HasCrewSpiritEffect(tag->Unit(), kSpiritKeepsAction)) {
            state.stateFlags &= ~kCounterMask;
        }
    }
    ClearTagState9(tag);
    // Bit 31 must still be set here if the counter stepped down, so it is cleared only after this
    // call.
    NotifyTagActionForUnlocks(tag, result);
    state.stateFlags &= ~kPendingBit;
    return result;
}
