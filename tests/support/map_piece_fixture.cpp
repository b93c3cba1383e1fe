/*
 * Puts generated map piece records into an archive on disk and loads them from there, and turns a
 * drawn quad into a box that tests can compare and print. LoadMapPiecesFrom runs the whole path:
 * records to bytes, bytes to archive, file layer restart, then LoadMapPieces.
 */
#include "support/map_piece_fixture.h"

#include "contentkit/archive_writer.h"
#include "contentkit/map_piece_writer.h"

#include <utility>

namespace testsupport {

bool WriteMapPieceArchive(const DataFolder& data, std::vector<uint8_t> pieceData, std::string& error) {
    contentkit::ArchiveWriter archive;
    archive.AddWithIndex(0, kMapPieceDataEntry, std::move(pieceData));
    contentkit::AddMapPieceSheets(archive, 8);
    if (!archive.WriteFile(data.Dir() / "DATA/MAPETC/PieceNox001Win.cpk", error)) return false;
    // Comes after the write, so the file layer starts over with the new archive already in place.
    DataFolder::RestartFileLayer();
    return true;
}

MapPieceData SmallIconPieces(std::initializer_list<int32_t> largeRows) {
    MapPieceData pieces;
    for (MapIconRecord& record : pieces.records) record = contentkit::MakeMapIconRecord(false, 0);
    // Each row must be a valid index into the records; a duplicate just writes the same record
    // again.
    for (int32_t row : largeRows) {
        pieces.records[static_cast<std::size_t>(row)] = contentkit::MakeMapIconRecord(true, 0);
    }
    return pieces;
}

bool LoadMapPiecesFrom(const DataFolder& data, const MapPieceData& pieces, std::string& error) {
    if (!WriteMapPieceArchive(data, contentkit::WriteMapPieceData(pieces), error)) return false;
    LoadMapPieces();
    return true;
}

IconBox IconBoxOf(std::span<const Vertex2D> quad) {
    if (quad.size() != 4) return {};
    // Vertices 0 and 3 of a 4-vertex strip are opposite corners, so these two carry the whole
    // rectangle.
    return {quad[0].x, quad[0].y, quad[3].x, quad[3].y, quad[0].u, quad[0].v, quad[3].u, quad[3].v};
}

std::ostream& operator<<(std::ostream& out, const IconBox& box) {
    return out << "(" << box.left << ", " << box.top << ") to (" << box.right << ", " << box.bottom << "), texels ("
               << box.leftU << ", " << box.topV << ") to (" << box.rightU << ", " << box.bottomV << ")";
}

}  // namespace testsupport
