#include "contentkit/map_piece_writer.h"

#include <algorithm>
#include <cstring>

#include "contentkit/dds_writer.h"
#include "contentkit/demo.h"
#include "contentkit/le_bytes.h"
#include "contentkit/lz_writer.h"
#include "contentkit/startup_content.h"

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

namespace {

// One texel of a demo piece in a frame of `size` texels facing `facing` (0..3): a disc with a dark rim and a notch
// on the facing side, transparent around it. `level` is the body's grey.
void PieceTexel(uint32_t x, uint32_t y, uint32_t size, int32_t facing, uint8_t level, uint8_t* out) {
    const float s = static_cast<float>(size);
    const float dx = (static_cast<float>(x) + 0.5f) / s - 0.5f;
    const float dy = (static_cast<float>(y) + 0.5f) / s - 0.5f;
    const float r2 = dx * dx + dy * dy;
    // The notch: a small disc on the rim toward the facing (0 down, 1 left, 2 up, 3 right on the sheet).
    constexpr float kNotch[4][2] = {{0.0f, 0.3f}, {-0.3f, 0.0f}, {0.0f, -0.3f}, {0.3f, 0.0f}};
    const float nx = dx - kNotch[facing][0];
    const float ny = dy - kNotch[facing][1];
    uint8_t grey = 0;
    uint8_t alpha = 0;
    if (nx * nx + ny * ny <= 0.1f * 0.1f) {
        grey = 32;
        alpha = 255;
    } else if (r2 <= 0.36f * 0.36f) {
        grey = level;
        alpha = 255;
    } else if (r2 <= 0.42f * 0.42f) {
        grey = 32;
        alpha = 255;
    }
    out[0] = out[1] = out[2] = grey;
    out[3] = alpha;
}

}  // namespace

std::vector<uint8_t> WriteMapPieceSheet(uint32_t sheetSize, bool marked) {
    // Every cell holds the same small icon: four frames of a cell's height side by side.
    const uint32_t frame = std::max<uint32_t>(1, sheetSize / 32);
    const uint8_t level = marked ? 255 : 160;
    std::vector<uint8_t> rgba(static_cast<size_t>(sheetSize) * sheetSize * 4);
    const size_t rowBytes = static_cast<size_t>(sheetSize) * 4;
    for (uint32_t y = 0; y < std::min(frame, sheetSize); ++y) {
        uint8_t* row = &rgba[y * rowBytes];
        for (uint32_t x = 0; x < sheetSize; ++x) {
            PieceTexel(x % frame, y, frame, static_cast<int32_t>((x / frame) % 4), level, row + size_t{x} * 4);
        }
    }
    for (uint32_t y = frame; y < sheetSize; ++y) {
        std::memcpy(&rgba[y * rowBytes], &rgba[(y % frame) * rowBytes], rowBytes);
    }
    return PackLz(WriteDdsRgba8(sheetSize, sheetSize, rgba));
}

bool WriteDemoMapPieces(const DemoOptions& options, std::string& error) {
    MapPieceData data;
    data.pieceCount = kMapIconRows;
    for (MapIconRecord& record : data.records) record = MakeMapIconRecord(false, 0);
    ArchiveWriter archive;
    AddMapPieceEntries(archive, data, kDemoMapPieceSheetSize);
    return WriteDemoArchive(options, GamePathToRelative(kMapPieceArchivePath), archive, error);
}

void AddMapPieceSheets(ArchiveWriter& archive, uint32_t sheetSize) {
    // Both sheets of a style are alike: each is packed once.
    const std::vector<uint8_t> styles[2] = {WriteMapPieceSheet(sheetSize, false), WriteMapPieceSheet(sheetSize, true)};
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        archive.AddWithIndex(sheet + 1, "ID" + std::to_string(sheet + 1) + ".DDS",
                             styles[sheet >= kMarkedSheetOffset ? 1 : 0]);
    }
}

}  // namespace contentkit
