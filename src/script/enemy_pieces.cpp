// The enemy piece list, its per-frame update, its saving and the placement, move, wait and withdraw operations
// behind the piece commands.
#include "map/providers/enemy_pieces.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "base/memory.h"
#include "data/onmap/unit_list_on_map.h"
#include "data/providers/map_effect_state.h"
#include "map/geometry/map_geometry.h"
#include "map/geometry/unit_grid.h"
#include "map/map_camera.h"
#include "map/sequence/map_effect_layer.h"
#include "rules/squad_queries.h"
#include "script/enemy_placement.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "data/providers/placement_search.h"
#include "script/script_camera.h"

namespace {

// Also the length of the appearing array, so the placement loop tests against it before it writes
// an entry.
constexpr int32_t kAppearQueueCapacity = 16;
constexpr int32_t kAppearQueueIdle = -1;
constexpr int32_t kAppearCameraSpeedIndex = 3;
constexpr int32_t kScrollBySetting = 0;
constexpr int32_t kSkippedFrameStep = 10;
constexpr int32_t kFastMoveGain = 2;
constexpr int32_t kWithdrawHideFrame = 15;
constexpr int32_t kAppearShowFrame = 10;
constexpr int32_t kWithdrawEffect = 8;
constexpr int32_t kVanishEffect = 1;
constexpr int32_t kSpaceTerrain = 2;

// The list behind head owns its nodes. The waited, withdrawn and appearing pointers only borrow
// them, so a node has to be dropped from all of these before it is freed, which ForgetPiece does.
struct PieceState {
    EnemyPiece* head = nullptr;
    EnemyPiece* waited = nullptr;     // null: every piece
    EnemyPiece* withdrawn = nullptr;  // the piece the withdraw command removes
    // The appear sequence: the pieces placed hidden, shown one after another.
    int32_t appearCurrent = kAppearQueueIdle;
    // Only the first appearCount entries of the array are meaningful; entries past them may be
    // stale after a removal.
    int32_t appearCount = 0;
    std::array<EnemyPiece*, kAppearQueueCapacity> appearing{};
};

PieceState& Pieces() {
    static PieceState state;
    return state;
}

int32_t LayerHeightOffset(int32_t layer) { return layer == 0 ? -8 : 0; }

// The appear effect of a side: 0..3 effect 4, 4..7 effect 6, 8..11 effect 7, above effect 5.
int32_t AppearEffect(int32_t side) {
    if (side <= 3) return 4;
    if (side <= 7) return 6;
    if (side <= 11) return 7;
    return 5;
}

// The layer a placement gives: 1 on space terrain, else by the record's layer mode (2, 3, 4 give 1, 2, 3; others 0).
int32_t PlacementLayer(int32_t layerMode, int32_t x, int32_t y) {
    if (GetCellTerrainValue(x, y) == kSpaceTerrain) return 1;
    return layerMode >= 2 && layerMode <= 4 ? layerMode - 1 : 0;
}

// The cell is the authority for a piece at rest and the world position is derived from it, so
// changing x and y is enough to relocate such a piece at its next update.
void PutAtCell(EnemyPiece& piece) {
    GetMapCellWorldPosition(piece.x, piece.y, piece.worldX, piece.height, piece.worldZ);
}

// Fast and skip mode share the same step of 10; only StepMove tells the two apart.
int32_t FrameStep() { return GetSkipMode() == kSkipModeNormal ? 1 : kSkippedFrameStep; }

// The piece keeps its start cell in x and y for the whole move, because each update interpolates
// afresh between that cell and the target. Writing x or y halfway would shift the whole path.
void StepMove(EnemyPiece& piece) {
    const int32_t mode = GetSkipMode();
    if (mode == kSkipModeSkip) {
        // Raising progress to the total makes the test below fail, so the piece lands in this same
        // update.
        piece.progress = piece.frames;
    } else if (mode == kSkipModeFast) {
        // Fast mode gains at both ends: progress rises by 2 and the total falls by 2 before the
        // usual step, so the gap closes by 5 an update. With 20 frames from 0, the updates give
        // 3/18, 6/16, 9/14 and 12/12, and the fifth lands the piece, against 21 updates in normal
        // mode.
        piece.progress += kFastMoveGain;
        piece.frames = std::max(piece.frames - kFastMoveGain, 1);
    }
    // A total of 0, as a very short move gives, fails this test on the first update, so the
    // division below never sees a zero.
    if (piece.progress < piece.frames) {
        ++piece.progress;
        float fromX = 0, fromHeight = 0, fromZ = 0, toX = 0, toHeight = 0, toZ = 0;
        GetMapCellWorldPosition(piece.x, piece.y, fromX, fromHeight, fromZ);
        GetMapCellWorldPosition(piece.targetX, piece.targetY, toX, toHeight, toZ);
        const float t = static_cast<float>(piece.progress) / static_cast<float>(piece.frames);
        piece.worldX = fromX + (toX - fromX) * t;
        piece.height = fromHeight + (toHeight - fromHeight) * t;
        piece.worldZ = fromZ + (toZ - fromZ) * t;
        return;
    }
    // Landing happens one update after the last interpolated one. The state leaves kPieceMoving
    // here, so UpdateEnemyPiece then puts the world position exactly on the target cell.
    piece.x = piece.targetX;
    piece.y = piece.targetY;
    piece.state = kPieceIdle;
    if (piece.cameraFollow != 0) SetFollowedCameraCell(piece.x, piece.y);
    // The occupied cell changes only at this point, not during the move, so this is when the grid
    // becomes stale.
    MarkUnitGridOutOfDate();
}

// Starts the effect at the piece's cell, raised by its layer's height. An effect that cannot be had ends the step
// at once (the piece shown or hidden as at the effect's end), so that nothing waits for it forever.
void StartPieceEffect(EnemyPiece& piece, int32_t effect, int32_t runningState, int32_t shownAfter) {
    float x = 0, height = 0, z = 0;
    GetMapCellWorldPosition(piece.x, piece.y, x, height, z);
    // The layer indexes a table of height offsets, so a value outside 0 to 3 is clamped before the
    // lookup.
    const int32_t layer = std::clamp(piece.layer, 0, 3);
    height += mapfx::HeightOffsetToWorld(mapfx::kLayerHeightOffset[layer]);
    const int slot = GetMapEffectLayer().start(effect, x, height, z, true);
    if (slot < 0) {
        piece.shown = shownAfter;
        piece.state = kPieceIdle;
        return;
    }
    // The slot has to be kept with the running state, since StepPieceEffect uses it to follow the
    // effect and gives it up once the slot is no longer in use.
    piece.effectSlot = slot;
    piece.state = runningState;
}

// While the effect plays the piece is shown (or hidden) from `switchFrame` on; its end makes the piece idle.
void StepPieceEffect(EnemyPiece& piece, int32_t switchFrame, int32_t shownFromThere) {
    const MapEffectLayer& effects = GetMapEffectLayer();
    // The step is set again on each update, so a change of skip mode takes hold while the effect
    // is already playing.
    effects.setFrameStep(piece.effectSlot, FrameStep());
    if (effects.inUse(piece.effectSlot) != 0) {
        if (effects.frame(piece.effectSlot) >= switchFrame) piece.shown = shownFromThere;
        return;
    }
    piece.effectSlot = -1;
    piece.state = kPieceIdle;
}

void ScrollToAppearing(const EnemyPiece& piece) {
    ScrollMapCameraTo(piece.x, piece.y, kAppearCameraSpeedIndex, kScrollBySetting);
}

// Shows the queued pieces in order. For each one it waits for the camera, requests the appear
// state, and leaves UpdateEnemyPiece to play the effect and raise shown. It returns 0 only when
// the queue is finished and reset.
uint8_t PollPieceAppearQueue(TQLuaMng*) {
    PieceState& s = Pieces();
    if (IsCameraBusy()) return kContinuationWaiting;
    if (s.appearCurrent >= 0 && s.appearCurrent < s.appearCount) {
        EnemyPiece& piece = *s.appearing[static_cast<size_t>(s.appearCurrent)];
        if (piece.shown == 0) {
            // The request is made only from idle, so later polls do not restart an effect that is
            // already running.
            if (piece.state == kPieceIdle) piece.state = kPieceAppearStart;
            return kContinuationWaiting;
        }
        // The queue moves on as soon as the piece is visible, not when its effect ends, so the
        // camera can leave for the next piece while the previous effect is still playing.
        if (++s.appearCurrent < s.appearCount) {
            ScrollToAppearing(*s.appearing[static_cast<size_t>(s.appearCurrent)]);
            return kContinuationWaiting;
        }
    }
    // Reached once the index has run past the end. Only the last piece is checked, and the count
    // is tested first because removals can empty the queue.
    if (s.appearCount > 0 && s.appearing[static_cast<size_t>(s.appearCount - 1)]->state != kPieceIdle) {
        return kContinuationWaiting;
    }
    s.appearCurrent = kAppearQueueIdle;
    s.appearCount = 0;
    s.appearing.fill(nullptr);
    return 0;
}

// An empty list counts as idle, so a wait for every piece ends at once when there is none.
bool AllPiecesIdle() {
    for (const EnemyPiece* piece = Pieces().head; piece != nullptr; piece = piece->next) {
        if (piece->state != kPieceIdle) return false;
    }
    return true;
}

// The waited piece is read again at each poll. If it is removed meanwhile, ForgetPiece sets it to
// null and the wait then covers every piece.
uint8_t PollIdle(TQLuaMng*) {
    const EnemyPiece* waited = Pieces().waited;
    const bool idle = waited != nullptr ? waited->state == kPieceIdle : AllPiecesIdle();
    return idle ? 0 : kContinuationWaiting;
}

// Removes the piece once it is idle. Its withdraw or vanish state must therefore be set before the
// first poll, or the piece goes without any effect.
uint8_t PollWithdraw(TQLuaMng*) {
    EnemyPiece* piece = Pieces().withdrawn;
    if (piece == nullptr) return 0;
    if (piece->state != kPieceIdle) return kContinuationWaiting;
    RemoveEnemyPiece(piece);
    return 0;
}

// Forgets every pointer the commands and the appear sequence hold to the piece.
void ForgetPiece(const EnemyPiece* piece) {
    PieceState& s = Pieces();
    if (s.waited == piece) s.waited = nullptr;
    if (s.withdrawn == piece) s.withdrawn = nullptr;
    for (int32_t i = 0; i < s.appearCount; ++i) {
        if (s.appearing[static_cast<size_t>(i)] != piece) continue;
        // Closes the gap so the queue stays contiguous. With four pieces, index 2 current and
        // index 1 removed, entries 2 and 3 move to 1 and 2 and the index drops to 1, still naming
        // the same piece.
        std::copy(s.appearing.begin() + i + 1, s.appearing.begin() + s.appearCount, s.appearing.begin() + i);
        --s.appearCount;
        if (s.appearCurrent > i) --s.appearCurrent;
        break;
    }
}

// Nodes are built by placement new in an aligned block, so they are returned through AlignedFree
// rather than delete, after being taken off the allocation register.
void ReleaseNode(EnemyPiece* piece) {
    UnregisterAllocation(piece);
    AlignedFree(piece);
}

}  // namespace

const ScriptContinuation kPieceAppearWait{PollPieceAppearQueue};
const ScriptContinuation kPieceIdleWait{PollIdle};
const ScriptContinuation kPieceWithdrawWait{PollWithdraw};

EnemyPiece* GetMapEffectObjectList() { return Pieces().head; }

// Pieces are tested in creation order, so the first one created wins when several share a key. A
// key of another kind matches nothing and gives null.
EnemyPiece* FindEnemyPiece(const EnemyPieceKey& key) {
    for (EnemyPiece* piece = Pieces().head; piece != nullptr; piece = piece->next) {
        if (key.kind == kPieceKeyByRobot && piece->robotId == key.robotId) return piece;
        if (key.kind == kPieceKeyByNumber && piece->placementValue == key.number) return piece;
    }
    return nullptr;
}

// A moving piece still counts at its start cell until it lands. Hidden pieces count as well.
bool IsEnemyPieceAt(int32_t x, int32_t y) {
    for (const EnemyPiece* piece = Pieces().head; piece != nullptr; piece = piece->next) {
        if (piece->x == x && piece->y == y) return true;
    }
    return false;
}

void GetEnemyPiecePosition(const EnemyPiece& piece, int32_t& x, int32_t& y) {
    x = piece.x;
    y = piece.y;
}

// Returns null for an empty record (robotId -1) or when no memory is had. The world position is
// not set here; the first update fills it in.
EnemyPiece* CreateEnemyPiece(const EnemyPieceSave& record) {
    if (record.robotId == -1) return nullptr;
    void* block = AlignedAlloc16(sizeof(EnemyPiece));
    if (block == nullptr) return nullptr;
    RegisterAllocation(block, sizeof(EnemyPiece));
    auto* piece = new (block) EnemyPiece{};
    piece->robotId = record.robotId;
    piece->x = record.x;
    piece->y = record.y;
    piece->side = record.side;
    piece->layer = record.layer;
    piece->shown = record.shown;
    piece->placementValue = record.placementValue;
    piece->colourFlag = record.colourFlag;
    piece->mapMode = record.mapMode;
    piece->state = kPieceIdle;
    piece->effectSlot = -1;
    piece->hasRobot = 1;
    piece->heightOffset = LayerHeightOffset(record.layer);
    // Appending at the tail keeps the list in creation order, which saving and loading then
    // preserve.
    EnemyPiece** link = &Pieces().head;
    while (*link != nullptr) link = &(*link)->next;
    *link = piece;
    return piece;
}

// Walking the links rather than the nodes lets the head be unlinked like any other piece. A
// pointer that is not in the list, null included, changes nothing.
void RemoveEnemyPiece(EnemyPiece* piece) {
    for (EnemyPiece** link = &Pieces().head; *link != nullptr; link = &(*link)->next) {
        if (*link != piece) continue;
        *link = piece->next;
        // The borrowed pointers are dropped before the memory goes, so no later poll reads a freed
        // piece.
        ForgetPiece(piece);
        ReleaseNode(piece);
        return;
    }
}

void FreeEnemyPieces() {
    EnemyPiece* piece = Pieces().head;
    while (piece != nullptr) {
        // The next pointer is read before the node is freed. The borrowed pointers need no care
        // one by one, since the whole state is reset after the loop.
        EnemyPiece* next = piece->next;
        ReleaseNode(piece);
        piece = next;
    }
    ClearEnemyPieceList();
}

// Frees nothing: nodes still linked are merely let go, so FreeEnemyPieces has to be used where
// their memory must be returned.
void ClearEnemyPieceList() { Pieces() = PieceState{}; }

void SaveEnemyPieces(std::span<EnemyPieceSave> records) {
    // Clearing first marks the records beyond the last piece as empty. Pieces beyond the last
    // record are not saved.
    ClearEnemyPieceSaves(records);
    const EnemyPiece* piece = Pieces().head;
    for (EnemyPieceSave& record : records) {
        if (piece == nullptr) break;
        // State, effect slot and move progress are not stored, so a piece saved in the middle of a
        // move comes back idle at its start cell.
        record = EnemyPieceSave{piece->robotId,
                               piece->x,
                               piece->y,
                               piece->side,
                               piece->layer,
                               piece->shown,
                               static_cast<int16_t>(piece->placementValue),
                               piece->colourFlag,
                               piece->mapMode};
        piece = piece->next;
    }
}

// Loaded pieces are appended to whatever the list already holds. The update afterwards gives them
// their world positions.
void LoadEnemyPieces(std::span<const EnemyPieceSave> records) {
    for (const EnemyPieceSave& record : records) CreateEnemyPiece(record);
    UpdateAllEnemyPieces();
}

void ClearEnemyPieceSaves(std::span<EnemyPieceSave> records) {
    for (EnemyPieceSave& record : records) {
        record = EnemyPieceSave{};
        // This is the value CreateEnemyPiece takes for an empty record, so cleared records load as
        // nothing.
        record.robotId = -1;
    }
}

// Advances one piece by one frame. Commands set a start state, the next update launches the effect
// and enters the running state, and the effect's end returns the piece to idle, which is what the
// waits look for.
void UpdateEnemyPiece(EnemyPiece& piece) {
    switch (piece.state) {
        case kPieceTimer:
            // The timer shares the frames field with moves. A count of 1 or less ends at the first
            // update.
            if (--piece.frames <= 0) piece.state = kPieceIdle;
            break;
        case kPieceMoving:
            StepMove(piece);
            break;
        case kPieceWithdrawStart:
            StartPieceEffect(piece, kWithdrawEffect, kPieceWithdrawing, 0);
            break;
        case kPieceVanishStart:
            StartPieceEffect(piece, kVanishEffect, kPieceVanishing, 0);
            break;
        case kPieceWithdrawing:
        case kPieceVanishing:
            StepPieceEffect(piece, kWithdrawHideFrame, 0);
            break;
        case kPieceAppearStart:
            piece.shown = 0;
            StartPieceEffect(piece, AppearEffect(piece.side), kPieceAppearing, 1);
            break;
        case kPieceAppearing:
            StepPieceEffect(piece, kAppearShowFrame, 1);
            break;
        default:
            break;
    }
    // A move sets its own interpolated position, which this would overwrite with the start cell.
    if (piece.state != kPieceMoving) PutAtCell(piece);
}

void UpdateAllEnemyPieces() {
    for (EnemyPiece* piece = Pieces().head; piece != nullptr; piece = piece->next) UpdateEnemyPiece(*piece);
}

// Returns true only when an appear queue was started; the queue then advances through polls of
// kPieceAppearWait. Records without a robot or without a free cell are passed over.
bool PlaceEnemyPieces(std::span<const EnemyPlacementRecord> records, int32_t appear, int32_t dx, int32_t dy) {
    PieceState& s = Pieces();
    if (appear != 0) {
        s.appearCurrent = kAppearQueueIdle;
        s.appearCount = 0;
    }
    BuildBlockedCellBitmap();
    for (const EnemyPlacementRecord& record : records) {
        if (record.robotId == -1) continue;
        const auto x = static_cast<int16_t>(record.x + dx);
        const auto y = static_cast<int16_t>(record.y + dy);
        int32_t freeX = x;
        int32_t freeY = y;
        if (!FindNearestFreeCell(freeX, freeY)) continue;
        AddEmptySearchCell(freeX, freeY);
        const EnemyPieceSave placed{record.robotId,
                                    freeX,
                                    freeY,
                                    record.side,
                                    PlacementLayer(record.layerMode, freeX, freeY),
                                    appear != 0 ? 0 : 1,
                                    static_cast<int16_t>(record.placementValue),
                                    0,
                                    static_cast<uint8_t>(record.mapMode >= 1 && record.mapMode <= 3 ? record.mapMode
                                                                                                     : 0)};
        EnemyPiece* piece = CreateEnemyPiece(placed);
        if (piece == nullptr) continue;
        // The save record carries only 16 bits of this value, so the full one is written over it
        // after creation.
        piece->placementValue = record.placementValue;
        // The sequence holds sixteen pieces; a piece past them is shown at once rather than never.
        if (appear != 0 && s.appearCount < kAppearQueueCapacity) {
            s.appearing[static_cast<size_t>(s.appearCount++)] = piece;
            continue;
        }
        piece->shown = 1;
        // One update now gives the piece its world position without waiting for the next frame.
        UpdateEnemyPiece(*piece);
    }
    if (appear == 0 || s.appearCount == 0) return false;
    s.appearCurrent = 0;
    ScrollToAppearing(*s.appearing[0]);
    SetMapCursorVisible(false);
    return true;
}

void StartPieceMove(EnemyPiece& piece, int32_t targetX, int32_t targetY, int32_t speed, int32_t speedIndex) {
    // Speed 0 is an immediate jump with no state change and no camera work; the world position
    // follows at the next update.
    if (speed == 0) {
        piece.x = targetX;
        piece.y = targetY;
        vela::mt::MarkUnitListsDirty();
        return;
    }
    ApplyCameraSpeedIndex(speedIndex);
    piece.targetX = targetX;
    piece.targetY = targetY;
    piece.state = kPieceMoving;
    piece.progress = 0;
    piece.speed = speed;
    MapVector from;
    MapVector to;
    CellToWorld(piece.x, piece.y, from);
    CellToWorld(targetX, targetY, to);
    const float dx = to.x - from.x;
    const float dz = to.z - from.z;
    // The height difference is part of the distance, so a move up or down a slope takes longer
    // than a flat one.
    const float dh = GetCellHeight(targetX, targetY) - GetCellHeight(piece.x, piece.y);
    const auto tenths = static_cast<int32_t>(std::sqrt(dx * dx + dh * dh + dz * dz) * 10.0f);
    // Both divisions drop the remainder: a distance of 25.5 gives 255 tenths, then 25, and at
    // speed 2 a move of 12 frames.
    piece.frames = tenths / 10 / speed;
    piece.cameraFollow = speedIndex != 0 ? 1 : 0;
    if (piece.cameraFollow != 0) {
        CenterCameraOnCell(piece.x, piece.y);
        // The camera gets the same frame count as the piece, so frames must be worked out before
        // this call.
        FollowCameraMove(targetX, targetY, piece.frames, speedIndex);
    }
}

// Null makes kPieceIdleWait cover every piece.
void SetWaitedEnemyPiece(EnemyPiece* piece) { Pieces().waited = piece; }
// The piece must belong to the list, since kPieceWithdrawWait reads its state and then removes it.
// Null ends that wait at once.
void SetWithdrawnEnemyPiece(EnemyPiece* piece) { Pieces().withdrawn = piece; }
