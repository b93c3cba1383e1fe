// The map piece archive written into a test's data folder, so that the map pieces load from it and windows draw
// robots' map icons from its records and four small sheets.
#pragma once
#include "draw2d/renderer2d.h"
#include "map/pieces/map_piece_data.h"
#include "support/data_folder.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace testsupport {

// Writes the piece archive holding these piece data bytes and four 8 x 8 sheets into the data folder and restarts the
// file layer on it; false with what failed.
bool WriteMapPieceArchive(const DataFolder& data, std::vector<uint8_t> pieceData, std::string& error);
// Piece records of small size-class-0 icons, those of `largeRows` large.
MapPieceData SmallIconPieces(std::initializer_list<int32_t> largeRows = {});
// The archive of these records written and the pieces loaded from it (LoadMapPieces); false with what failed.
bool LoadMapPiecesFrom(const DataFolder& data, const MapPieceData& pieces, std::string& error);

// Where an icon's quad was drawn: its top-left and bottom-right corners and the texels at them (a mirrored frame has
// the larger u on the left).
struct IconBox {
    float left = 0, top = 0, right = 0, bottom = 0;
    float leftU = 0, topV = 0, rightU = 0, bottomV = 0;
    bool operator==(const IconBox&) const = default;
};
// The box of a 4-vertex strip as the 2D layer received it; all zero for any other count.
IconBox IconBoxOf(std::span<const Vertex2D> quad);
std::ostream& operator<<(std::ostream& out, const IconBox& box);

}  // namespace testsupport
