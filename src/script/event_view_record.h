// The event view record: the event layer's per-stage record that a map save carries whole (the save layer's map
// state record, 4540 bytes). Placed so far: the stage's local block (960 local flags, then 64 local work values) at
// 336 and the eight saved enemy pieces at 3292; the other bytes are kept as they come.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "script/enemy_pieces.h"

inline constexpr std::size_t kEventViewRecordSize = 4540;
inline constexpr std::size_t kLocalFlagsOffset = 336;
inline constexpr int32_t kLocalFlagCount = 960;
inline constexpr int32_t kLocalWorkCount = 64;
inline constexpr std::size_t kLocalWorkOffset = kLocalFlagsOffset + kLocalFlagCount / 8;
inline constexpr std::size_t kSavedEnemyPiecesOffset = 3292;

struct EventViewRecord {
    uint8_t head[kLocalFlagsOffset];
    // Local flag n is bit n % 8 of byte n / 8; flags 0 to 15 (the first 16-bit word) are the stage's side mask.
    std::array<uint8_t, kLocalFlagCount / 8> localFlags;
    std::array<int32_t, kLocalWorkCount> localWork;
    uint8_t middle[kSavedEnemyPiecesOffset - kLocalWorkOffset - kLocalWorkCount * sizeof(int32_t)];
    std::array<EnemyPieceSave, kSavedEnemyPieceCount> savedPieces;
    uint8_t after[kEventViewRecordSize - kSavedEnemyPiecesOffset - kSavedEnemyPieceCount * sizeof(EnemyPieceSave)];
};
static_assert(offsetof(EventViewRecord, localFlags) == kLocalFlagsOffset);
static_assert(offsetof(EventViewRecord, localWork) == kLocalWorkOffset);
static_assert(kLocalWorkOffset + kLocalWorkCount * sizeof(int32_t) - kLocalFlagsOffset == 376);
static_assert(offsetof(EventViewRecord, savedPieces) == kSavedEnemyPiecesOffset);
static_assert(sizeof(EventViewRecord) == kEventViewRecordSize);

EventViewRecord& GetEventViewRecord();
// The record as the bytes a save image holds.
std::span<uint8_t, kEventViewRecordSize> GetEventViewRecordBytes();
