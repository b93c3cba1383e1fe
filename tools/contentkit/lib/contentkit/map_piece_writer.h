// The map piece archive ("DATA\MAPETC\PieceNox001Win.cpk"): entry "ID00000", the 64-byte header with the piece
// count at 32 and the 512 icon records of 20 bytes, and entries 1 to 4, the four icon sheets as RGBA8 DDS images.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "contentkit/archive_writer.h"
#include "map/pieces/map_piece_data.h"

namespace contentkit {

// The piece data entry's 10304 bytes.
std::vector<uint8_t> WriteMapPieceData(const MapPieceData& data);

// An icon record: large or small, the size class and the 2D offset; the map sprite's offsets at none (0 and 25).
MapIconRecord MakeMapIconRecord(bool large, int16_t sizeClass, int16_t offsetX = 0, int16_t offsetY = 0);

// Adds the four sheets of `sheetSize` x `sheetSize` texels (plain sheets grey, marked ones white) to the archive.
void AddMapPieceSheets(ArchiveWriter& archive, uint32_t sheetSize);
// Adds the piece data and the four sheets.
void AddMapPieceEntries(ArchiveWriter& archive, const MapPieceData& data, uint32_t sheetSize);

}  // namespace contentkit
