// The map piece archive ("DATA\MAPETC\PieceNox001Win.cpk"): entry "ID00000", the 64-byte header with the piece
// count at 32 and the 512 icon records of 20 bytes, and entries 1 to 4, the four icon sheets, each an RGBA8 DDS image
// packed as a stream of the file layer's packed format (contentkit/lz_writer.h).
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

// One sheet of `sheetSize` x `sheetSize` texels, packed: every cell holds the same small icon, four frames of a
// 32nd of the sheet's side, each a disc (grey on a plain sheet, white on a marked one) with a dark rim and a notch
// toward its facing, transparent around it. A sheet under 32 texels has frames of one texel: it is filled.
std::vector<uint8_t> WriteMapPieceSheet(uint32_t sheetSize, bool marked);
// Adds the four sheets (plain, plain, marked, marked) to the archive.
void AddMapPieceSheets(ArchiveWriter& archive, uint32_t sheetSize);
// Adds the piece data and the four sheets.
void AddMapPieceEntries(ArchiveWriter& archive, const MapPieceData& data, uint32_t sheetSize);

// The demo set's piece archive: 512 small icons of size class 0 on four sheets of the game's size.
inline constexpr uint32_t kDemoMapPieceSheetSize = 4096;
struct DemoOptions;
bool WriteDemoMapPieces(const DemoOptions& options, std::string& error);

}  // namespace contentkit
