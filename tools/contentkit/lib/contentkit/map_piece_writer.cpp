#include "contentkit/map_piece_writer.h"

#include <cstring>

#include "contentkit/dds_writer.h"
#include "contentkit/le_bytes.h"

namespace contentkit {

std::vector<uint8_t> WriteMapPieceData(const MapPieceData& data) {
    std::vector<uint8_t> out(kMapPieceCountOffset, 0);
    PutU32(out, static_cast<uint32_t>(data.pieceCount));
    out.resize(kMapPieceHeaderSize, 0);
    for (const MapIconRecord& record : data.records) {
        PutU16(out, static_cast<uint16_t>(record.large));
        PutBytes(out, record.unused2);
        PutU16(out, static_cast<uint16_t>(record.sizeClass));
        PutU16(out, static_cast<uint16_t>(record.offsetX));
        PutU16(out, static_cast<uint16_t>(record.offsetY));
        uint32_t bits = 0;
        std::memcpy(&bits, &record.spriteOffsetH, sizeof bits);
        PutU32(out, bits);
        std::memcpy(&bits, &record.spriteOffsetV, sizeof bits);
        PutU32(out, bits);
    }
    return out;
}

MapIconRecord MakeMapIconRecord(bool large, int16_t sizeClass, int16_t offsetX, int16_t offsetY) {
    MapIconRecord record{};
    record.large = large ? 1 : 0;
    record.sizeClass = sizeClass;
    record.offsetX = offsetX;
    record.offsetY = offsetY;
    record.spriteOffsetH = 0.0f;
    record.spriteOffsetV = 25.0f;
    return record;
}

void AddMapPieceEntries(ArchiveWriter& archive, const MapPieceData& data, uint32_t sheetSize) {
    archive.AddWithIndex(0, kMapPieceDataEntry, WriteMapPieceData(data));
    AddMapPieceSheets(archive, sheetSize);
}

void AddMapPieceSheets(ArchiveWriter& archive, uint32_t sheetSize) {
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        const uint8_t level = sheet < kMarkedSheetOffset ? 160 : 255;
        const std::vector<uint8_t> rgba(static_cast<size_t>(sheetSize) * sheetSize * 4, level);
        archive.AddWithIndex(sheet + 1, "ID" + std::to_string(sheet + 1) + ".DDS",
                             WriteDdsRgba8(sheetSize, sheetSize, rgba));
    }
}

}  // namespace contentkit
