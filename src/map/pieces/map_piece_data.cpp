#include "map/pieces/map_piece_data.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "app/files/file_loader.h"
#include "app/files/unpack_lz.h"
#include "base/fatal_error.h"
#include "draw2d/state2d.h"
#include "draw2d/texture_group.h"
#include "platform/os/log_sink.h"

namespace {

MapPieceData g_pieceData;

constexpr int32_t kCellColumns = 8;
constexpr int32_t kCellWidth = 512;
constexpr int32_t kCellHeight = 128;
constexpr int32_t kSmallFrameWidth = 128;
constexpr int32_t kLargeImageWidth = 256;

// R, G, B, A by side group.
constexpr uint8_t kSideColours[4][4] = {{64, 176, 255, 255}, {255, 255, 32, 255}, {32, 255, 32, 255}, {255, 64, 64, 255}};

// A sheet image of at most this many bytes is unpacked when it is first asked for; a larger one (a 4096 x 4096 sheet
// is 64 MiB) on a thread of its own, so that no frame waits for it: its icons are drawn from the frame after it ends.
constexpr uint32_t kUnpackAtOnceBytes = 1u << 20;
// The textures of new cells made in one 2D frame at most (a cell is 256 KiB to make and fill).
constexpr int32_t kCellsPerFrame = 4;
// A sheet's image is given back once this many 2D frames have passed without an icon of the sheet asked for that
// was not made yet (two seconds of play: the icons a scroll or a deployment brings into view come within them).
constexpr uint32_t kImageIdleFrames = 120;
constexpr int32_t kCellRows = kIconRowsPerSheet / kCellColumns;
constexpr size_t kDdsHeaderSize = 128;

// A sheet is read and checked at start-up (most screens, the title among them, show no piece), and unpacked when it
// is first asked for. Each cell of its image is made a texture of its own (entry n of the sheet's group holds the
// cell of icon row n of the sheet) when its icon is first drawn, so that only the icons in use are ever made. The
// image is held only while icons are being made from it: once every cell is made, or kImageIdleFrames frames pass
// in which every icon asked of it was made already, it is given back (64 MiB for a sheet of the game's size), and
// an icon first drawn after that has the sheet read and unpacked again; the icons made meanwhile keep being drawn.
// An image the cells cannot be cut from (smaller than the 8 x 32 cells, or not an uncompressed 32-bit DDS of one
// level) is made one texture, entry 0, and not kept.
enum class SheetStage : uint8_t {
    kNone,       // not loaded
    kPacked,     // checked; no image held (not asked for yet, or given back)
    kUnpacking,  // being unpacked on the worker
    kImage,      // the image held, cells made from it as their icons are drawn
    kWhole,      // made one texture, entry 0
    kBroken,     // did not unpack: nothing more is made of it
};

struct SheetSource {
    ~SheetSource() { Join(); }
    void Join() {
        if (worker.joinable()) worker.join();
    }
    SheetStage stage = SheetStage::kNone;
    std::vector<uint8_t> packed;
    std::thread worker;  // the unpack, or the release of an image given back
    std::atomic<bool> unpacked{false};
    UnpackStatus status = UnpackStatus::kOk;
    SheetImage image;
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> tried;  // per cell once laid out: made or failed, not to be tried again
    int32_t untried = 0;
    uint32_t lastWantedFrame = 0;  // the 2D frame that last asked for an icon not made yet
};
std::array<SheetSource, kMapIconSheets> g_sources;
std::array<TextureGroup, kMapIconSheets> g_sheets{};
uint32_t g_cellFrame = 0;
int32_t g_cellsThisFrame = 0;
uint32_t g_idleCheckFrame = 0;
std::vector<uint8_t> g_cellBytes;  // a cell's DDS, reused

// A sheet entry is a packed stream (app/files/unpack_lz.h) of one DDS image: a 4096 x 4096 RGBA8 sheet is 64 MiB
// unpacked, and the sheets are mostly empty cells. Read, and handed to `take` (CheckSheet at start-up, a copy kept at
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

uint32_t ReadU32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t value = 0;
    if (at + 4 <= bytes.size()) std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The image given back: unmapping 64 MiB takes milliseconds, so the worker does it.
void GiveBackImage(SheetSource& source) {
    source.Join();
    source.worker = std::thread([image = std::move(source.image)]() mutable { image = SheetImage{}; });
    source.image = SheetImage{};
    source.stage = SheetStage::kPacked;
}

// The sheet's image in: its cells laid out (the first time; after the image was given back, the cells made before are
// kept), or the whole image made entry 0.
void TakeSheetImage(int32_t sheet) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    TextureGroup& group = g_sheets[static_cast<size_t>(sheet)];
    source.Join();
    std::vector<uint8_t>().swap(source.packed);
    source.lastWantedFrame = State2D().frame;
    const std::span<const uint8_t> image = source.image.View();
    if (source.status != UnpackStatus::kOk) {
        plat::os::LogError("%s, entry %d: icon sheet does not unpack (status %d)\n", kMapPieceArchivePath, sheet + 1,
                           static_cast<int>(source.status));
        source.image = SheetImage{};
        source.stage = SheetStage::kBroken;
        return;
    }
    if (!source.tried.empty()) {
        source.stage = SheetStage::kImage;
        return;
    }
    // "DDS ", the header size 124 at 4, height at 12, width at 16, mip count at 28, pixel format flags at 80 (0x4:
    // a four-character code) and bits per pixel at 88.
    const uint32_t height = ReadU32(image, 12);
    const uint32_t width = ReadU32(image, 16);
    const bool cells = image.size() >= kDdsHeaderSize && std::memcmp(image.data(), "DDS ", 4) == 0 &&
                        ReadU32(image, 4) == 124 && ReadU32(image, 28) <= 1 && (ReadU32(image, 80) & 0x4) == 0 &&
                        ReadU32(image, 88) == 32 && width >= kCellColumns * kCellWidth &&
                        height >= kCellRows * kCellHeight &&
                        image.size() == kDdsHeaderSize + static_cast<size_t>(width) * height * 4;
    // Kept for the program's life: the resets' release of every registered group must not take them.
    SetTextureRegistrationOff();
    source.stage = SheetStage::kBroken;
    if (cells) {
        source.width = width;
        source.height = height;
        if (PrepareTextureGroup(&group, kIconRowsPerSheet)) {
            source.tried.assign(kIconRowsPerSheet, 0);
            source.untried = kIconRowsPerSheet;
            source.stage = SheetStage::kImage;
        } else {
            source.image = SheetImage{};
        }
    } else {
        if (LoadTextureGroupFromMemory(image.data(), image.size(), &group) != 0) {
            plat::os::LogError("%s: icon sheet %d is not an image the renderer takes\n", kMapPieceArchivePath,
                               sheet + 1);
        }
        source.image = SheetImage{};
        source.stage = SheetStage::kWhole;
    }
    SetTextureRegistrationOn();
}

// The sheet read again and unpacked, at once when it is small or `wait`, else on the worker.
void StartUnpack(int32_t sheet, bool wait) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    source.Join();  // an image given back before may still be being released
    ReadSheetOrEnd(sheet, [&source](std::span<const uint8_t> stream) {
        source.packed.assign(stream.begin(), stream.end());
        return UnpackStatus::kOk;
    });
    PackedHeader header;
    const bool small =
        ReadPackedHeader(source.packed, header) != UnpackStatus::kOk || header.unpackedSize <= kUnpackAtOnceBytes;
    if (small || wait) {
        source.status = UnpackSheet(source.packed, source.image);
        TakeSheetImage(sheet);
        return;
    }
    source.stage = SheetStage::kUnpacking;
    source.unpacked = false;
    source.worker = std::thread([&source] {
        source.status = UnpackSheet(source.packed, source.image);
        source.unpacked.store(true, std::memory_order_release);
    });
}

// True when the sheet's image is in (or the sheet is made whole): unpacked first when it is not held, waiting for
// the unpack when `wait`.
bool SheetReady(int32_t sheet, bool wait) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    switch (source.stage) {
        case SheetStage::kNone:
        case SheetStage::kBroken:
            return false;
        case SheetStage::kImage:
        case SheetStage::kWhole:
            return true;
        case SheetStage::kPacked:
            StartUnpack(sheet, wait);
            return source.stage == SheetStage::kImage || source.stage == SheetStage::kWhole;
        case SheetStage::kUnpacking:
            if (!wait && !source.unpacked.load(std::memory_order_acquire)) return false;
            TakeSheetImage(sheet);
            return source.stage == SheetStage::kImage || source.stage == SheetStage::kWhole;
    }
    return false;
}

// Cell n of the sheet made a texture from the held image; false when it is not made (the frame's share used up unless
// `anyFrame`, or it could not be made). The image is given back once no cell is left to make.
bool MakeCell(int32_t sheet, int32_t n, bool anyFrame) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    TextureGroup& group = g_sheets[static_cast<size_t>(sheet)];
    if (group.textures[n] != nullptr) return true;
    if (source.stage != SheetStage::kImage || source.tried[static_cast<size_t>(n)] != 0) return false;
    const uint32_t frame = State2D().frame;
    if (frame != g_cellFrame) {
        g_cellFrame = frame;
        g_cellsThisFrame = 0;
    }
    if (!anyFrame && g_cellsThisFrame >= kCellsPerFrame) return false;
    ++g_cellsThisFrame;
    source.tried[static_cast<size_t>(n)] = 1;
    --source.untried;
    // The sheet's header with the cell's size, then the cell's rows.
    constexpr uint32_t kCellSize[3] = {kCellHeight, kCellWidth, kCellWidth * 4};  // height, width, pitch at 12
    constexpr size_t kCellRowBytes = kCellWidth * 4;
    const size_t sheetRowBytes = static_cast<size_t>(source.width) * 4;
    const uint8_t* first = source.image.bytes.get() + kDdsHeaderSize +
                           sheetRowBytes * static_cast<size_t>(n / kCellColumns * kCellHeight) +
                           kCellRowBytes * static_cast<size_t>(n % kCellColumns);
    g_cellBytes.resize(kDdsHeaderSize + kCellRowBytes * kCellHeight);
    std::memcpy(g_cellBytes.data(), source.image.bytes.get(), kDdsHeaderSize);
    std::memcpy(g_cellBytes.data() + 12, kCellSize, sizeof kCellSize);
    for (size_t row = 0; row < kCellHeight; ++row) {
        std::memcpy(g_cellBytes.data() + kDdsHeaderSize + kCellRowBytes * row, first + sheetRowBytes * row,
                    kCellRowBytes);
    }
    if (source.untried == 0) GiveBackImage(source);
    if (LoadTextureIntoGroup(g_cellBytes.data(), g_cellBytes.size(), &group, n) != 0) {
        plat::os::LogError("%s: icon sheet %d, row %d: not an image the renderer takes\n", kMapPieceArchivePath,
                           sheet + 1, n);
        return false;
    }
    return true;
}

// Once a 2D frame: the images no icon has wanted for kImageIdleFrames frames are given back.
void GiveBackIdleImages() {
    const uint32_t frame = State2D().frame;
    if (frame == g_idleCheckFrame) return;
    g_idleCheckFrame = frame;
    for (SheetSource& source : g_sources) {
        if (source.stage == SheetStage::kImage && frame - source.lastWantedFrame > kImageIdleFrames) {
            GiveBackImage(source);
        }
    }
}

void ForgetSheet(int32_t sheet) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    source.Join();
    source.stage = SheetStage::kNone;
    source.unpacked = false;
    std::vector<uint8_t>().swap(source.packed);
    std::vector<uint8_t>().swap(source.tried);
    source.untried = 0;
    source.image = SheetImage{};
    ReleaseTextureGroup(&g_sheets[static_cast<size_t>(sheet)]);
    g_sheets[static_cast<size_t>(sheet)] = TextureGroup{};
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
        ForgetSheet(sheet);
        ReadSheetOrEnd(sheet, CheckSheet);
        g_sources[static_cast<size_t>(sheet)].stage = SheetStage::kPacked;
    }
}

void ReleaseMapPieces() {
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) ForgetSheet(sheet);
    g_pieceData = MapPieceData{};
}

void SetMapPieceData(const MapPieceData& data) { g_pieceData = data; }
const MapPieceData& GetMapPieceData() { return g_pieceData; }

TextureGroup* GetMapIconSheet(int32_t sheet) {
    if (sheet < 0 || sheet >= kMapIconSheets) return nullptr;
    const SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    TextureGroup& group = g_sheets[static_cast<size_t>(sheet)];
    // A sheet whose cells were all made is not unpacked again.
    if ((source.tried.empty() || source.untried > 0) && SheetReady(sheet, true) && !source.tried.empty()) {
        for (int32_t n = 0; n < group.count; ++n) MakeCell(sheet, n, true);
    }
    return &group;
}

void UnpackMapIconSheetsNow() {
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        const SheetSource& source = g_sources[static_cast<size_t>(sheet)];
        if (source.tried.empty() || source.untried > 0) SheetReady(sheet, true);
    }
}

bool IsMapIconSheetMade(int32_t sheet) {
    return sheet >= 0 && sheet < kMapIconSheets && g_sheets[static_cast<size_t>(sheet)].textures != nullptr;
}

bool IsMapIconSheetImageHeld(int32_t sheet) {
    return sheet >= 0 && sheet < kMapIconSheets &&
           g_sources[static_cast<size_t>(sheet)].stage == SheetStage::kImage;
}

IconSheetTexture GetLoadedIconTexture(int32_t row, bool marked) {
    if (row < 0 || row >= kMapIconRows) return {};
    GiveBackIdleImages();
    const IconRowSplit split = SplitIconRow(row);
    const int32_t sheet = split.sheet + (marked ? kMarkedSheetOffset : 0);
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    TextureGroup& group = g_sheets[static_cast<size_t>(sheet)];
    const int32_t n = split.rowInSheet;
    const IconSheetTexture cell{&group, n, n % kCellColumns * kCellWidth, n / kCellColumns * kCellHeight};
    // An icon made before is drawn whether the image is held or not.
    if (!source.tried.empty()) {
        if (group.textures[n] != nullptr) return cell;
        if (source.tried[static_cast<size_t>(n)] != 0) return {};
        source.lastWantedFrame = State2D().frame;
    }
    if (!SheetReady(sheet, false)) return {};
    if (group.count <= 0) return {};
    if (source.tried.empty()) return {&group, 0, 0, 0};
    if (!MakeCell(sheet, n, false)) return {};
    return cell;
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
