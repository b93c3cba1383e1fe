// The event layer's operations on a squad's map state: moves with or without animation, withdrawals, layer changes,
// facing, the script-settable flags, and the table of 16 tag-control slots through which commands watch the squads
// they animate. An animation is a number written into the squad's animation byte (TagMapState::pendingAction), which
// the map phase plays and clears; a change made at once marks the unit lists dirty and leaves nothing to wait for.
// Main thread only.
#pragma once
#include <cstdint>

namespace vela::mt {
class Coordinator;
}
namespace rask::mt {
class TagDun;
}

// ---- the tag-control table ------------------------------------------------------------------------------------------

inline constexpr int32_t kTagCtrlSlotCount = 16;
// Every slot, for ReleaseTagCtrlSlot and the watch.
inline constexpr int32_t kTagCtrlAllSlots = -2;

struct TagCtrlEntry {
    rask::mt::TagDun* tag = nullptr;  // null: the slot is free
    vela::mt::Coordinator* unit = nullptr;
};
struct TagCtrlWatch {
    int32_t slot = -1;  // a slot, or kTagCtrlAllSlots
    int32_t removalMode = 0;
};

// The lowest free slot for the unit and its squad; -1 when all are taken, for null or a unit without squad.
int32_t AssignTagCtrlSlot(vela::mt::Coordinator* unit);
// The same for the unit in the squad's current sub-slot.
int32_t AssignTagCtrlSlotForTag(rask::mt::TagDun* tag);
// kTagCtrlAllSlots empties the table, 0..15 one slot; other numbers do nothing.
void ReleaseTagCtrlSlot(int32_t slot);
// The slot's squad; null for a free slot or a number outside 0..15.
rask::mt::TagDun* GetTagCtrlTag(int32_t slot);
const TagCtrlEntry* GetTagCtrlEntry(int32_t slot);
// Watch the slot (or every slot) with removal mode 1.
void WatchTagCtrlSlot(int32_t slot);
const TagCtrlWatch& GetTagCtrlWatch();
// The slot's unit becomes its squad's current sub-slot.
void SelectTagCtrlSubSlot(int32_t slot);
// True while the watched slot's squad (any slot's for kTagCtrlAllSlots) plays an animation.
bool IsWatchedTagCtrlBusy();
// Busy as above; once idle, the watched squad (for kTagCtrlAllSlots the highest occupied slot's) leaves the map with
// its cargo in the watch's removal mode and the answer is false.
bool FinishWatchedWithdraw();

// ---- moves, withdrawals and layers ----------------------------------------------------------------------------------

// The withdrawal animations and the layer-change animations by (target layer, current layer); -1 on the diagonal.
inline constexpr int32_t kWithdrawAnimation0 = 11;
inline constexpr int32_t kWithdrawAnimation1 = 14;
int32_t LayerChangeAnimation(int32_t target, int32_t current);

// Moves the squad to the cell, leaving its carrier first. A speed other than 0 starts the map's move (the camera
// follows with a non-zero speed index, which also puts the cursor on the cell at once; `straight` skips the route
// search, `keepFacing` keeps the facing): true. Speed 0 puts it there at once in the layer the cell asks for: false.
bool MoveTagTo(rask::mt::TagDun* tag, int32_t x, int32_t y, int32_t speed, int32_t speedIndex, int32_t straight,
               int32_t keepFacing);
// Starts the withdrawal of the slot's squad: 1 when its animation must be waited for (kind 0 or 1; any other kind
// but 2 starts none), 0 when it was removed at once (kind 2, or aboard a carrier with cargoCheck 1) or for a free or
// invalid slot. The watch is set to (slot, mode).
int32_t StartTagWithdraw(int32_t slot, int32_t kind, int32_t mode, int32_t cargoCheck);
// The layer a layer change of the kind takes the squad to; -1 when nothing changes. Kind 0 what the cell suggests,
// 1 layer 0, 3 layer 2 (or what the cell gives for it), 4 layer 3, 5 nothing, any other kind layer 1 (or what the
// cell gives for it).
int32_t GetLayerChangeTarget(rask::mt::TagDun* tag, int32_t kind);
// The squad changes layer: with `animate` through the layer-change animation (1), else at once (0); 0 when nothing
// changes.
int32_t ChangeTagLayerBy(rask::mt::TagDun* tag, int32_t kind, int32_t animate);
int32_t ChangeTagCtrlLayer(int32_t slot, int32_t kind, int32_t animate);
bool WouldChangeLayer(rask::mt::TagDun* tag, int32_t kind);

// ---- facing and flags -----------------------------------------------------------------------------------------------

inline constexpr int32_t kNoDirection = 4;
// 0 up, 1 left, 2 down, 3 right by the larger of |dx| and |dy| (16-bit); on a diagonal up-left 1, up-right 0,
// down-left 2, down-right 3; kNoDirection for the same cell.
int32_t DirectionToCell(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Directions 0..3 only.
void SetTagFacing(rask::mt::TagDun* tag, int32_t direction);
// A squad on the map and not aboard turns toward the cell (not for its own cell).
void FaceTagToCell(rask::mt::TagDun* tag, int32_t x, int32_t y);
// Each of the two squads turns to face the other's cell.
void FaceEachOther(rask::mt::TagDun* tagA, rask::mt::TagDun* tagB);
// For each bit of the mask: 0x001..0x040 flags word bits 12..18, 0x080 second flags word bit 11, 0x100 the on-map
// byte, 0x200 second flags word bit 28, 0x400 bit 9 of the slot-0 unit's group record flags.
void SetTagFlags(rask::mt::TagDun* tag, uint32_t mask, int32_t value);

// The squad's side and its slot-0 unit's group-record side.
void SetTagSide(rask::mt::TagDun* tag, uint8_t side);

// The script layer's current squad (null for none).
void SetCurrentScriptTag(rask::mt::TagDun* tag);
rask::mt::TagDun* GetCurrentScriptTag();
