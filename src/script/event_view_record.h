// The event view record: the event layer's per-stage record that a map save carries whole (the save layer's map
// state record). Of its fields only the eight saved enemy pieces are placed so far; the other bytes are kept as they
// come.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "script/enemy_pieces.h"

inline constexpr std::size_t kEventViewRecordSize = 4540;
inline constexpr std::size_t kSavedEnemyPiecesOffset = 3292;

struct EventViewRecord {
    uint8_t before[kSavedEnemyPiecesOffset];
    std::array<EnemyPieceSave, kSavedEnemyPieceCount> savedPieces;
    uint8_t after[kEventViewRecordSize - kSavedEnemyPiecesOffset - kSavedEnemyPieceCount * sizeof(EnemyPieceSave)];
};
static_assert(offsetof(EventViewRecord, savedPieces) == kSavedEnemyPiecesOffset);
static_assert(sizeof(EventViewRecord) == kEventViewRecordSize);

EventViewRecord& GetEventViewRecord();
// The record as the bytes a save image holds.
std::span<uint8_t, kEventViewRecordSize> GetEventViewRecordBytes();
