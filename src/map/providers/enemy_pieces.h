// Enemy pieces: markers on the stage map that stand for an enemy force without being units. A piece shows a robot,
// has a side, a cell and a layer, appears with an effect, moves smoothly from cell to cell (the camera may follow),
// changes colour and withdraws with an effect. The event scripts place, move, wait for and remove them; the map layer
// walks the list to mark them and to treat their cells as occupied; a map save keeps the first eight.
//
// Pieces are heap nodes entered in the allocation registry, kept in one singly linked list in placement order.
// Main thread only.
#pragma once
#include <cstdint>
#include <span>

struct EnemyPlacementRecord;
struct ScriptContinuation;

// What the piece is doing; its update acts on it once a frame.
enum EnemyPieceState : int32_t {
    kPieceIdle = 0,
    kPieceTimer = 1,           // frames counts down to idle
    kPieceMoving = 2,
    kPieceWithdrawStart = 11,  // withdraw with effect 8
    kPieceWithdrawing = 12,
    kPieceVanishStart = 14,    // withdraw with effect 1
    kPieceVanishing = 15,
    kPieceAppearStart = 21,
    kPieceAppearing = 22,
};

struct EnemyPiece {
    int32_t robotId;
    int32_t x, y;
    int32_t side;            // 0..15; chooses the appear effect
    int32_t layer;           // 0..3 as for units
    int32_t shown;           // 1 while visible
    int32_t placementValue;  // the placement table's header value; a piece's number for keys
    uint8_t colourFlag;      // 1 = the alternative colour; also the piece's selectable mark
    uint8_t mapMode;         // 0..3
    int32_t state;
    int32_t progress, frames;  // of the move, or of the timer (state 1)
    int32_t speed;             // world units a frame of the current move
    int32_t targetX, targetY;
    int32_t effectSlot;  // of the running appear or withdraw effect, -1 for none
    int32_t cameraFollow;
    int32_t hasRobot;
    float worldX, height, worldZ;  // the drawn position
    int32_t heightOffset;          // -8 for layer 0, else 0
    EnemyPiece* next;
    int32_t keyIndex;  // index of the key match (always 0)
};

// One piece as a map save keeps it (28 bytes; a robot id of -1 is an empty record).
struct EnemyPieceSave {
    int32_t robotId;
    int32_t x, y;
    int32_t side;
    int32_t layer;
    int32_t shown;
    int16_t placementValue;
    uint8_t colourFlag;
    uint8_t mapMode;
};
static_assert(sizeof(EnemyPieceSave) == 28);
inline constexpr int kSavedEnemyPieceCount = 8;

// A piece named by a script: kind 0 the first piece showing robot `robotId`, kind 1 the first piece whose placement
// value is `number`, kind 2 none (for a wait: every piece); other kinds find nothing.
struct EnemyPieceKey {
    int32_t kind = 2;
    int32_t number = 0;
    int32_t robotId = -1;
};
inline constexpr int32_t kPieceKeyByRobot = 0;
inline constexpr int32_t kPieceKeyByNumber = 1;
inline constexpr int32_t kPieceKeyNone = 2;

// ---- the list -------------------------------------------------------------------------------------------------------

// The first piece of the list (null when there is none).
EnemyPiece* GetMapEffectObjectList();
EnemyPiece* FindEnemyPiece(const EnemyPieceKey& key);
// Whether a piece of the list stands on the cell.
bool IsEnemyPieceAt(int32_t x, int32_t y);
void GetEnemyPiecePosition(const EnemyPiece& piece, int32_t& x, int32_t& y);
// A new piece at the end of the list from a saved record (not yet updated); null for robot id -1 or when the heap
// gives nothing.
EnemyPiece* CreateEnemyPiece(const EnemyPieceSave& record);
// Unlinks the piece and releases its node; a waited piece is forgotten.
void RemoveEnemyPiece(EnemyPiece* piece);
// Releases every node and empties the list.
void FreeEnemyPieces();
// Forgets the list without releasing the nodes (the stage reset; the registry releases what is left).
void ClearEnemyPieceList();

// ---- saving -------------------------------------------------------------------------------------------------------

// The first pieces of the list into the records, the rest of the records empty.
void SaveEnemyPieces(std::span<EnemyPieceSave> records);
// A piece from every record whose robot id is not -1, then one update of every piece.
void LoadEnemyPieces(std::span<const EnemyPieceSave> records);
// Every record empty: robot id -1, the rest 0.
void ClearEnemyPieceSaves(std::span<EnemyPieceSave> records);

// ---- per frame ----------------------------------------------------------------------------------------------------

void UpdateEnemyPiece(EnemyPiece& piece);
void UpdateAllEnemyPieces();

// ---- what the piece commands run ------------------------------------------------------------------------------------

// Places a piece for every record with a robot, at (x + dx, y + dy) moved to the nearest free cell (none: the record
// is skipped). With appear 0 each piece is shown and updated at once; with appear 1 they start hidden and appear one
// after another, the camera going to each: true when that sequence started.
bool PlaceEnemyPieces(std::span<const EnemyPlacementRecord> records, int32_t appear, int32_t dx, int32_t dy);
// The appear sequence's poll: kContinuationWaiting while it runs.
extern const ScriptContinuation kPieceAppearWait;
// Speed 0 puts the piece on the target at once; otherwise it moves there in (distance / speed) frames, the camera
// following it unless the speed index is 0.
void StartPieceMove(EnemyPiece& piece, int32_t targetX, int32_t targetY, int32_t speed, int32_t speedIndex);
// The piece (null: every piece) that the wait command waits for, and its poll: done once that piece, or every
// piece, is idle.
void SetWaitedEnemyPiece(EnemyPiece* piece);
extern const ScriptContinuation kPieceIdleWait;
// The piece the withdraw command removes once it is idle, and its poll.
void SetWithdrawnEnemyPiece(EnemyPiece* piece);
extern const ScriptContinuation kPieceWithdrawWait;
