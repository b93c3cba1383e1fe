// The EPIECE commands over the enemy piece list (map/providers/enemy_pieces.h).
#include "script/commands/epiece_commands.h"

#include <span>

#include "rules/script_rules/name_lookups.h"
#include "script/commands/script_args.h"
#include "map/providers/enemy_pieces.h"
#include "script/enemy_placement.h"
#include "data/lua/event_skip.h"
#include "script/lua/lua_host.h"
#include "script/lua/lua_record_table.h"
#include "script/map_position.h"
#include "data/providers/placement_search.h"

#include <lua.hpp>

namespace {

constexpr int32_t kDefaultAppear = 1;
constexpr int32_t kDefaultMoveSpeedIndex = 3;
constexpr int32_t kDefaultMoveSpeed = 16;
constexpr int32_t kWithdrawWithEffect = 0;
constexpr int32_t kWithdrawVanishing = 1;
constexpr int32_t kWithdrawAtOnce = 2;
constexpr int32_t kNormalColour = 1;
constexpr int32_t kLayerFourth = 3;
constexpr int32_t kLayerGround = 1;

// The piece that the key of arguments `position` and `position` + 1 names (read before the stack is emptied).
EnemyPieceKey ReadPieceKey(lua_State* state, int position) {
    const ScriptKey script = ReadScriptKey(state, position);
    EnemyPieceKey key;
    key.kind = script.kind;
    key.number = script.number;
    if (script.kind == kPieceKeyByRobot && script.name != nullptr) key.robotId = RobotIdFromName(script.name);
    return key;
}

}  // namespace

// Places a table of enemy pieces, moved by an optional packed offset, and waits only if the
// placement reports pieces still appearing. The records are held from the table read until
// ReleaseTableRecords.
int ScEpieceScramble(lua_State* state) {
    const std::span<EnemyPlacementRecord> records =
        ReadTableRecords<EnemyPlacementRecord>(state, kEnemyPlacementValuesPerRecord, ReadEnemyPlacementTable);
    int32_t appear = ScriptIntArgOr(state, 2, kDefaultAppear);
    // An option is read only when the ones before it are given.
    const int32_t offset = lua_isnoneornil(state, 2) ? 0 : ScriptIntArg(state, 3);
    EndScriptArgs(state);
    if (records.empty()) return 0;
    // While events are skipped the script's own choice is overridden with 0.
    if (IsEventSkipping()) appear = 0;
    const MapPosition shift = UnpackMapPosition(offset);
    const bool appearing = PlaceEnemyPieces(records, appear, shift.x, static_cast<int16_t>(shift.y));
    // Released before the possible yield, since the continuation is given no access to the
    // records.
    ReleaseTableRecords(records);
    SetDeploymentBits(kDeployedEnemies);
    // With nothing left to appear the script carries on at once.
    if (!appearing) return 0;
    return YieldWithContinuation(state, kPieceAppearWait);
}

// Starts a move and returns without waiting; a script that needs the piece to arrive follows up
// with ScEpieceWait. Arguments 1 and 2 are the key, 3 the packed target, 4 the speed index, 5 the
// speed and 6 the flags.
int ScEpieceMove(lua_State* state) {
    const EnemyPieceKey key = ReadPieceKey(state, 1);
    const MapPosition target = UnpackMapPosition(ScriptIntArg(state, 3));
    const int32_t speedIndex = ScriptIntArgOr(state, 4, kDefaultMoveSpeedIndex);
    int32_t speed = ScriptIntArgOr(state, 5, kDefaultMoveSpeed);
    const auto flags = static_cast<uint32_t>(ScriptIntArg(state, 6));
    EndScriptArgs(state);
    EnemyPiece* piece = FindEnemyPiece(key);
    if (piece == nullptr) return 0;
    // A piece on layer 3 is put on layer 1 before it moves; other layers are kept.
    if (piece->layer == kLayerFourth) piece->layer = kLayerGround;
    // The piece's current position is passed along with the target, so the result can depend on
    // where it stands now.
    const MoveTarget destination = ResolveMoveTargetFrom(piece->x, piece->y, target.x, target.y, flags);
    // Skipping still starts the move, but with speed 0 in place of the script's value.
    if (IsEventSkipping()) speed = 0;
    StartPieceMove(*piece, destination.x, destination.y, speed, speedIndex);
    return 0;
}

int ScEpieceWait(lua_State* state) {
    // Tested while the arguments are still on the stack; EndScriptArgs empties it.
    const bool every = lua_isnoneornil(state, 1);
    const EnemyPieceKey key = ReadPieceKey(state, 1);
    EndScriptArgs(state);
    // A skipped event gives up one frame instead of waiting for pieces to become idle.
    if (IsEventSkipping()) return YieldWithContinuation(state, kContinueNextFrame);
    EnemyPiece* piece = nullptr;
    if (!every && key.kind != kPieceKeyNone) {
        piece = FindEnemyPiece(key);
        // Returns instead of falling through, because a null piece below means that no single
        // piece was chosen, and a missing one would turn into that wider wait.
        if (piece == nullptr) return 0;
    }
    SetWaitedEnemyPiece(piece);
    return YieldWithContinuation(state, kPieceIdleWait);
}

int ScEpieceEscape(lua_State* state) {
    const EnemyPieceKey key = ReadPieceKey(state, 1);
    int32_t mode = ScriptIntArg(state, 3);
    EndScriptArgs(state);
    EnemyPiece* piece = FindEnemyPiece(key);
    if (piece == nullptr) return 0;
    // Replaces the script's mode, so a skipped event plays no withdrawal and does not yield.
    if (IsEventSkipping()) mode = kWithdrawAtOnce;
    if (mode == kWithdrawAtOnce) {
        RemoveEnemyPiece(piece);
        // Drops the piece remembered by an earlier ScEpieceWait, so that no pointer to the removed
        // piece stays behind there.
        SetWaitedEnemyPiece(nullptr);
        return 0;
    }
    // The two animated modes only set a starting state; the piece is still in the list when the
    // command yields.
    if (mode == kWithdrawWithEffect) piece->state = kPieceWithdrawStart;
    if (mode == kWithdrawVanishing) piece->state = kPieceVanishStart;
    // Set before the yield so that the withdraw wait knows which piece to follow.
    SetWithdrawnEnemyPiece(piece);
    return YieldWithContinuation(state, kPieceWithdrawWait);
}

int ScEpiecePieceColSet(lua_State* state) {
    const EnemyPieceKey key = ReadPieceKey(state, 1);
    const int32_t colour = ScriptIntArg(state, 3);
    EndScriptArgs(state);
    // The flag is the reverse of "normal": colour 1 stores 0, while 0, 2 or any other value stores
    // 1. An unknown key changes nothing.
    if (EnemyPiece* piece = FindEnemyPiece(key)) piece->colourFlag = colour != kNormalColour ? 1 : 0;
    return 0;
}
