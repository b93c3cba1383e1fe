#include "map/pieces/map_piece_data.h"

#include <algorithm>
#include <cstring>

#include "app/files/file_loader.h"
#include "app/files/unpack_lz.h"
#include "base/fatal_error.h"
#include "draw2d/texture_group.h"
#include "platform/os/log_sink.h"

namespace {

MapPieceData g_pieceData;
std::array<TextureGroup, kMapIconSheets> g_sheets{};
// The sheets read and checked at start-up that are not yet textures: a 4096 x 4096 sheet is a 64 MiB texture, and
// most screens (the title among them) show no piece at all, so a sheet is read again and made when first asked for.
std::array<bool, kMapIconSheets> g_sheetPending{};

constexpr int32_t kCellColumns = 8;
constexpr int32_t kCellWidth = 512;
constexpr int32_t kCellHeight = 128;
constexpr int32_t kSmallFrameWidth = 128;
constexpr int32_t kLargeImageWidth = 256;

// R, G, B, A by side group.
constexpr uint8_t kSideColours[4][4] = {{64, 176, 255, 255}, {255, 255, 32, 255}, {32, 255, 32, 255}, {255, 64, 64, 255}};

// A sheet entry is a packed stream (app/files/unpack_lz.h) of one DDS image: a 4096 x 4096 RGBA8 sheet is 64 MiB
// unpacked, and the sheets are mostly empty cells. Read, and handed to `take` (CheckSheet at start-up, an unpack at
// first use); a missing entry or a stream that is not whole ends the program with the load-failure message, the
// sheet named on standard error.
template <typename Take>
void ReadSheetOrEnd(int32_t sheet, Take&& take) {
    LoadResult result;
    while (LoadFileByIndex(kMapPieceArchivePath, sheet + 1, &result) != 0) WaitFileLoads();
    if (result.buffer == nullptr) FatalError("%s", kLoadErrorMessage);
    const UnpackStatus status = take(std::span<const uint8_t>(result.buffer, result.size));
    FreeLoadResult(&result);
    if (status != UnpackStatus::kOk) {
        plat::os::LogError("%s, entry %d: icon sheet is not a whole packed stream (unpack status %d)\n",
                           kMapPieceArchivePath, sheet + 1, static_cast<int>(status));
        FatalError("%s", kLoadErrorMessage);
    }
}

// First use: the sheet read again, made a texture, its image freed.
void MakeSheetTexture(int32_t sheet) {
    g_sheetPending[static_cast<size_t>(sheet)] = false;
    SheetImage image;
    ReadSheetOrEnd(sheet, [&image](std::span<const uint8_t> stream) { return UnpackSheet(stream, image); });
    // Kept for the program's life: the resets' release of every registered group must not take them.
    SetTextureRegistrationOff();
    const int made = LoadTextureGroupFromMemory(image.bytes.get(), image.size, &g_sheets[static_cast<size_t>(sheet)]);
    SetTextureRegistrationOn();
    if (made != 0) plat::os::LogError("%s: icon sheet %d is not an image the renderer takes\n", kMapPieceArchivePath,
                                      sheet + 1);
}

}  // namespace

UnpackStatus CheckSheet(std::span<const uint8_t> stream) {
    uint32_t unpackedSize = 0;  // left 0 when the header does not read
    const UnpackStatus status = CheckStream(stream, &unpackedSize);
    // An oversized image is refused whatever its body holds, as UnpackSheet refuses it before reading the body.
    return unpackedSize > kMaxSheetImageBytes ? UnpackStatus::kTooLarge : status;
}

UnpackStatus UnpackSheet(std::span<const uint8_t> stream, SheetImage& out) {
    PackedHeader header;
    const UnpackStatus status = ReadPackedHeader(stream, header);
    if (status != UnpackStatus::kOk) return status;
    if (header.unpackedSize > kMaxSheetImageBytes) return UnpackStatus::kTooLarge;
    if (out.bytes == nullptr || header.unpackedSize > out.capacity) {
        out.capacity = header.unpackedSize == 0 ? 1 : header.unpackedSize;
        out.bytes.reset(new uint8_t[out.capacity]);
    }
    out.size = header.unpackedSize;
    return UnpackStream(stream, {out.bytes.get(), out.size});
}

bool ReadMapPieceData(std::span<const uint8_t> bytes, MapPieceData& out, std::string* why) {
    if (bytes.size() < kMapPieceDataSize) {
        if (why != nullptr) {
            *why = "piece data holds " + std::to_string(bytes.size()) + " bytes, " + std::to_string(kMapPieceDataSize) +
                   " needed";
        }
        return false;
    }
    std::memcpy(&out.pieceCount, bytes.data() + kMapPieceCountOffset, sizeof out.pieceCount);
    std::memcpy(out.records.data(), bytes.data() + kMapPieceHeaderSize, sizeof out.records);
    return true;
}

void LoadMapPieces() {
    LoadResult result;
    while (LoadFileByName(kMapPieceArchivePath, kMapPieceDataEntry, &result) != 0) WaitFileLoads();
    std::string why;
    const bool read = result.buffer != nullptr && ReadMapPieceData({result.buffer, result.size}, g_pieceData, &why);
    FreeLoadResult(&result);
    if (!read) {
        plat::os::LogError("%s, entry %s: %s\n", kMapPieceArchivePath, kMapPieceDataEntry, why.c_str());
        FatalError("%s", kLoadErrorMessage);
    }
    // Checked now, so that a broken archive ends the program at start-up: the packed streams walked, not unpacked
    // (that waits for the first use, once).
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        ReleaseTextureGroup(&g_sheets[static_cast<size_t>(sheet)]);
        g_sheets[static_cast<size_t>(sheet)] = TextureGroup{};
        ReadSheetOrEnd(sheet, CheckSheet);
        g_sheetPending[static_cast<size_t>(sheet)] = true;
    }
}

void ReleaseMapPieces() {
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        ReleaseTextureGroup(&g_sheets[static_cast<size_t>(sheet)]);
        g_sheets[static_cast<size_t>(sheet)] = TextureGroup{};
        g_sheetPending[static_cast<size_t>(sheet)] = false;
    }
    g_pieceData = MapPieceData{};
}

void SetMapPieceData(const MapPieceData& data) { g_pieceData = data; }
const MapPieceData& GetMapPieceData() { return g_pieceData; }

TextureGroup* GetMapIconSheet(int32_t sheet) {
    if (sheet < 0 || sheet >= kMapIconSheets) return nullptr;
    if (g_sheetPending[static_cast<size_t>(sheet)]) MakeSheetTexture(sheet);
    return &g_sheets[static_cast<size_t>(sheet)];
}

bool IsMapIconSheetMade(int32_t sheet) {
    return sheet >= 0 && sheet < kMapIconSheets && g_sheets[static_cast<size_t>(sheet)].textures != nullptr;
}

TextureGroup* GetLoadedIconSheet(int32_t row, bool marked) {
    if (row < 0 || row >= kMapIconRows) return nullptr;
    TextureGroup* sheet = GetMapIconSheet(SplitIconRow(row).sheet + (marked ? kMarkedSheetOffset : 0));
    return sheet->count > 0 ? sheet : nullptr;
}

const MapIconRecord* GetMapIconRecord(int32_t row) {
    return row >= 0 && row < kMapIconRows ? &g_pieceData.records[static_cast<size_t>(row)] : nullptr;
}

IconRowSplit SplitIconRow(int32_t row) { return {row / kIconRowsPerSheet, row % kIconRowsPerSheet}; }

IconFrameRect GetIconFrameRect(int32_t rowInSheet, int32_t frame, bool large) {
    IconFrameRect rect;
    const int32_t cellU = (rowInSheet % kCellColumns) * kCellWidth;
    rect.v = (rowInSheet / kCellColumns) * kCellHeight;
    rect.height = kCellHeight;
    if (large) {
        rect.u = cellU + (frame >= 2 ? kLargeImageWidth : 0);
        rect.width = kLargeImageWidth;
        rect.mirrored = frame == 1 || frame == 3;
    } else {
        rect.u = cellU + frame * kSmallFrameWidth;
        rect.width = kSmallFrameWidth;
    }
    return rect;
}

float IconSizeClassScale(int32_t sizeClass) { return 1.0f + 0.05f * static_cast<float>(std::clamp(sizeClass, 0, 10)); }

uint32_t PieceSideColour(uint8_t side) {
    const uint8_t(&c)[4] = kSideColours[(side / 4) & 3];
    return static_cast<uint32_t>(c[0]) | static_cast<uint32_t>(c[1]) << 8 | static_cast<uint32_t>(c[2]) << 16 |
           static_cast<uint32_t>(c[3]) << 24;
}

int32_t MapRankCharToClass(int32_t code) {
    if (code < '*' || code > '5') return 5;
    if (code == '.') return 4;
    if (code >= '/' && code <= '1') return 1;
    if (code == '4') return 3;
    if (code == '5') return 2;
    return 0;
}

bool IsLowRankChar(int32_t code) { return MapRankCharToClass(code) <= 1; }
