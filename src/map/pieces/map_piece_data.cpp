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

// A sheet image of at most this many bytes is cut when it is first asked for; a larger one (a 4096 x 4096 sheet is
// 64 MiB) on a thread of its own, so that no frame waits for it: its icons are drawn from the frame after it ends.
constexpr uint32_t kUnpackAtOnceBytes = 1u << 20;
// The textures of new cells made in one 2D frame at most (a cell is 256 KiB to make and fill).
constexpr int32_t kCellsPerFrame = 4;
// A sheet's packed stream is given back once this many 2D frames have passed without an icon of the sheet asked for
// that was not made yet (two seconds of play: the icons a scroll or a deployment brings into view come within them).
constexpr uint32_t kImageIdleFrames = 120;
constexpr int32_t kCellRows = kIconRowsPerSheet / kCellColumns;
constexpr size_t kDdsHeaderSize = 128;
constexpr size_t kCellRowBytes = kCellWidth * 4;
constexpr size_t kCellBytes = kDdsHeaderSize + kCellRowBytes * kCellHeight;
// The decode's output is handed on in stretches of this many bytes (16 texel rows of a sheet of the game's size),
// held beside what its farthest match reaches back to.
constexpr uint32_t kPieceBytes = 256u << 10;

// A sheet is read and checked at start-up (most screens, the title among them, show no piece), and cut when an icon of
// it is first asked for. Each cell of its image is made a texture of its own (entry n of the sheet's group holds the
// cell of icon row n of the sheet) when its icon is first drawn, so that only the icons in use are ever made. The
// image is never held whole: a pass decodes the packed stream in pieces and copies out the cells of the icons asked
// for (those asked for by the time the decode reaches their row of cells), which become textures a few a frame and
// are then given back; an icon asked for after its cells' row went by has the next pass cut it. The packed stream is
// kept for those passes until kImageIdleFrames frames pass in which every icon asked of the sheet was made already,
// then read again for an icon first drawn after that; the icons made meanwhile keep being drawn.
// An image the cells cannot be cut from (smaller than the 8 x 32 cells, or not an uncompressed 32-bit DDS of one
// level) is unpacked whole and made one texture, entry 0.
enum class SheetStage : uint8_t {
    kNone,       // not loaded
    kPacked,     // checked; no cell waiting to be made (the stream held while passes may follow, or given back)
    kUnpacking,  // a pass running on the worker
    kImage,      // cells cut, made textures as their icons are drawn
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
    std::thread worker;  // the pass
    std::atomic<bool> unpacked{false};
    UnpackStatus status = UnpackStatus::kOk;
    bool whole = false;  // the pass found an image that is not cut: unpacked into `image`
    SheetImage image;
    // Per cell: asked for and not made (set by the frames, taken by the pass that cuts the cell), and the cell's DDS
    // once cut, until its texture is made.
    std::array<std::atomic<uint8_t>, kIconRowsPerSheet> wanted{};
    std::array<std::unique_ptr<uint8_t[]>, kIconRowsPerSheet> cut;
    int32_t cutCount = 0;
    std::vector<uint8_t> tried;  // per cell once laid out: made or failed, not to be tried again
    int32_t untried = 0;
    uint32_t lastWantedFrame = 0;  // the 2D frame that last asked for an icon not made yet
};
std::array<SheetSource, kMapIconSheets> g_sources;
std::array<TextureGroup, kMapIconSheets> g_sheets{};
uint32_t g_cellFrame = 0;
int32_t g_cellsThisFrame = 0;
uint32_t g_idleCheckFrame = 0;
bool g_passesAtOnce = false;  // UnpackMapIconSheetsNow: every pass runs when asked for, not on the worker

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

// Whether an image of `size` bytes starting with `header` is one the cells are cut from: "DDS ", the header size 124
// at 4, height at 12, width at 16, mip count at 28, pixel format flags at 80 (0x4: a four-character code) and bits per
// pixel at 88, and texels enough for the 8 x 32 cells.
bool IsCellSheet(std::span<const uint8_t> header, size_t size) {
    const uint32_t height = ReadU32(header, 12);
    const uint32_t width = ReadU32(header, 16);
    return header.size() >= kDdsHeaderSize && std::memcmp(header.data(), "DDS ", 4) == 0 &&
           ReadU32(header, 4) == 124 && ReadU32(header, 28) <= 1 && (ReadU32(header, 80) & 0x4) == 0 &&
           ReadU32(header, 88) == 32 && width >= kCellColumns * kCellWidth && height >= kCellRows * kCellHeight &&
           size == kDdsHeaderSize + static_cast<size_t>(width) * height * 4;
}

// A pass's decode handed on: the cells asked for copied out of each texel row as it goes by. A row of cells takes
// the cells asked for when the decode reaches its first byte; the rows before it are done with.
class CellCutter final : public UnpackPieceSink {
public:
    CellCutter(SheetSource& source, uint32_t size) : source_(source), size_(size) {}
    // False until the header was found to be a cell sheet's.
    bool IsCells() const { return rowBytes_ != 0; }
    bool Take(uint32_t offset, std::span<const uint8_t> piece) override {
        if (offset == 0) {
            if (!IsCellSheet(piece, size_)) return false;
            std::memcpy(header_, piece.data(), kDdsHeaderSize);
            // Each cell's header: the sheet's with the cell's height, width and pitch at 12.
            constexpr uint32_t kCellSize[3] = {kCellHeight, kCellWidth, kCellWidth * 4};
            std::memcpy(header_ + 12, kCellSize, sizeof kCellSize);
            rowBytes_ = static_cast<size_t>(ReadU32(piece, 16)) * 4;
        }
        const size_t end = size_t{offset} + piece.size();
        const size_t texelsEnd = kDdsHeaderSize + rowBytes_ * kCellRows * kCellHeight;  // past the cells' rows
        for (size_t at = std::max<size_t>(offset, kDdsHeaderSize); at < std::min(end, texelsEnd);) {
            const size_t row = (at - kDdsHeaderSize) / rowBytes_;
            const size_t rowStart = kDdsHeaderSize + row * rowBytes_;
            const auto band = static_cast<int32_t>(row / kCellHeight);
            if (band != band_) TakeBand(band);
            for (int32_t column = 0; column < kCellColumns; ++column) {
                uint8_t* cell = source_.cut[static_cast<size_t>(band * kCellColumns + column)].get();
                if (cell == nullptr || !taking_[static_cast<size_t>(column)]) continue;
                // The cell's stretch of this texel row, as far as the piece holds it.
                const size_t from = rowStart + kCellRowBytes * static_cast<size_t>(column);
                const size_t first = std::max(from, at);
                const size_t last = std::min(from + kCellRowBytes, end);
                if (first >= last) continue;
                std::memcpy(cell + kDdsHeaderSize + (row % kCellHeight) * kCellRowBytes + (first - from),
                            piece.data() + (first - offset), last - first);
            }
            at = std::min(rowStart + rowBytes_, end);
        }
        return end < texelsEnd;  // the rows below the cells are not needed
    }

private:
    // The cells of the row of cells asked for now: each taken (no longer wanted) and given room.
    void TakeBand(int32_t band) {
        band_ = band;
        for (int32_t column = 0; column < kCellColumns; ++column) {
            const auto n = static_cast<size_t>(band * kCellColumns + column);
            taking_[static_cast<size_t>(column)] =
                source_.cut[n] == nullptr && source_.wanted[n].exchange(0, std::memory_order_relaxed) != 0;
            if (!taking_[static_cast<size_t>(column)]) continue;
            source_.cut[n].reset(new uint8_t[kCellBytes]);
            std::memcpy(source_.cut[n].get(), header_, kDdsHeaderSize);
            ++source_.cutCount;
        }
    }

    SheetSource& source_;
    uint32_t size_;
    uint8_t header_[kDdsHeaderSize] = {};
    size_t rowBytes_ = 0;
    int32_t band_ = -1;
    std::array<bool, kCellColumns> taking_{};
};

// A pass over the held stream: the cells asked for cut, or, for an image they are not cut from, the whole image.
void RunPass(SheetSource& source) {
    PackedHeader header;
    const uint32_t size = ReadPackedHeader(source.packed, header) == UnpackStatus::kOk ? header.unpackedSize : 0;
    CellCutter cutter(source, size);
    source.status = UnpackStreamInPieces(source.packed, kPieceBytes, cutter);
    source.whole = source.status == UnpackStatus::kOk && !cutter.IsCells();
    if (source.whole) source.status = UnpackSheet(source.packed, source.image);
}

// The cut cells given back without being made (their icons are asked for again, and cut again, if they come back).
void DropCutCells(SheetSource& source) {
    for (std::unique_ptr<uint8_t[]>& cell : source.cut) cell.reset();
    source.cutCount = 0;
}

// A pass's result taken in: its cells laid out (the first time; the cells made before are kept), or the whole image
// made entry 0.
void TakePass(int32_t sheet) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    TextureGroup& group = g_sheets[static_cast<size_t>(sheet)];
    source.Join();
    source.lastWantedFrame = State2D().frame;
    if (source.status != UnpackStatus::kOk) {
        plat::os::LogError("%s, entry %d: icon sheet does not unpack (status %d)\n", kMapPieceArchivePath, sheet + 1,
                           static_cast<int>(source.status));
        DropCutCells(source);
        source.image = SheetImage{};
        std::vector<uint8_t>().swap(source.packed);
        source.stage = SheetStage::kBroken;
        return;
    }
    // Kept for the program's life: the resets' release of every registered group must not take them.
    SetTextureRegistrationOff();
    if (source.whole) {
        const std::span<const uint8_t> image = source.image.View();
        if (LoadTextureGroupFromMemory(image.data(), image.size(), &group) != 0) {
            plat::os::LogError("%s: icon sheet %d is not an image the renderer takes\n", kMapPieceArchivePath,
                               sheet + 1);
        }
        source.image = SheetImage{};
        std::vector<uint8_t>().swap(source.packed);
        source.stage = SheetStage::kWhole;
    } else if (source.tried.empty() && !PrepareTextureGroup(&group, kIconRowsPerSheet)) {
        DropCutCells(source);
        std::vector<uint8_t>().swap(source.packed);
        source.stage = SheetStage::kBroken;
    } else {
        if (source.tried.empty()) {
            source.tried.assign(kIconRowsPerSheet, 0);
            source.untried = kIconRowsPerSheet;
        }
        source.stage = source.cutCount > 0 ? SheetStage::kImage : SheetStage::kPacked;
    }
    SetTextureRegistrationOn();
}

// A pass over the sheet (its stream read again when it was given back), at once when it is small or `wait`, else on
// the worker.
void StartPass(int32_t sheet, bool wait) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    source.Join();
    if (source.packed.empty()) {
        ReadSheetOrEnd(sheet, [&source](std::span<const uint8_t> stream) {
            source.packed.assign(stream.begin(), stream.end());
            return UnpackStatus::kOk;
        });
    }
    PackedHeader header;
    const bool small =
        ReadPackedHeader(source.packed, header) != UnpackStatus::kOk || header.unpackedSize <= kUnpackAtOnceBytes;
    if (small || wait || g_passesAtOnce) {
        RunPass(source);
        TakePass(sheet);
        return;
    }
    source.stage = SheetStage::kUnpacking;
    source.unpacked = false;
    source.worker = std::thread([&source] {
        RunPass(source);
        source.unpacked.store(true, std::memory_order_release);
    });
}

// True when cells of the sheet are cut (or the sheet is made whole): a pass started first when none is waiting to be
// made, its end waited for when `wait`.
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
            StartPass(sheet, wait);
            return source.stage == SheetStage::kImage || source.stage == SheetStage::kWhole;
        case SheetStage::kUnpacking:
            if (!wait && !g_passesAtOnce && !source.unpacked.load(std::memory_order_acquire)) return false;
            TakePass(sheet);
            return source.stage == SheetStage::kImage || source.stage == SheetStage::kWhole;
    }
    return false;
}

// Cell n of the sheet made a texture from its cut bytes, which are then given back; false when it is not made (not
// cut, the frame's share used up unless `anyFrame`, or it could not be made).
bool MakeCell(int32_t sheet, int32_t n, bool anyFrame) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    TextureGroup& group = g_sheets[static_cast<size_t>(sheet)];
    const auto at = static_cast<size_t>(n);
    if (group.textures[n] != nullptr) return true;
    if (source.stage != SheetStage::kImage || source.tried[at] != 0 || source.cut[at] == nullptr) return false;
    const uint32_t frame = State2D().frame;
    if (frame != g_cellFrame) {
        g_cellFrame = frame;
        g_cellsThisFrame = 0;
    }
    if (!anyFrame && g_cellsThisFrame >= kCellsPerFrame) return false;
    ++g_cellsThisFrame;
    source.tried[at] = 1;
    --source.untried;
    source.wanted[at].store(0, std::memory_order_relaxed);  // asked for again while it waited
    const std::unique_ptr<uint8_t[]> cell = std::move(source.cut[at]);
    if (--source.cutCount == 0) source.stage = SheetStage::kPacked;
    if (LoadTextureIntoGroup(cell.get(), kCellBytes, &group, n) != 0) {
        plat::os::LogError("%s: icon sheet %d, row %d: not an image the renderer takes\n", kMapPieceArchivePath,
                           sheet + 1, n);
        return false;
    }
    return true;
}

// The cells cut and not made yet made, as many as the frame's share allows.
void MakeCutCells(int32_t sheet) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    for (int32_t n = 0; n < kIconRowsPerSheet && source.stage == SheetStage::kImage; ++n) {
        // A cell still cut after MakeCell: the frame's share is used up.
        if (source.cut[static_cast<size_t>(n)] != nullptr && !MakeCell(sheet, n, false) &&
            source.cut[static_cast<size_t>(n)] != nullptr) {
            return;
        }
    }
}

// Once a 2D frame: what is held of the sheets no icon has wanted for kImageIdleFrames frames (the stream, cells cut
// and not asked for since) is given back.
void GiveBackIdleImages() {
    const uint32_t frame = State2D().frame;
    if (frame == g_idleCheckFrame) return;
    g_idleCheckFrame = frame;
    for (SheetSource& source : g_sources) {
        const bool held =
            source.stage == SheetStage::kImage || (source.stage == SheetStage::kPacked && !source.packed.empty());
        if (held && frame - source.lastWantedFrame > kImageIdleFrames) {
            DropCutCells(source);
            std::vector<uint8_t>().swap(source.packed);
            source.stage = SheetStage::kPacked;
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
    for (std::atomic<uint8_t>& flag : source.wanted) flag.store(0, std::memory_order_relaxed);
    DropCutCells(source);
    ReleaseTextureGroup(&g_sheets[static_cast<size_t>(sheet)]);
    g_sheets[static_cast<size_t>(sheet)] = TextureGroup{};
}

// Every cell of the sheet not made yet made now, the passes that cut them run at once.
void MakeEveryCell(int32_t sheet) {
    SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    TextureGroup& group = g_sheets[static_cast<size_t>(sheet)];
    // A pass under way may have gone by some of them: the pass after it cuts every cell asked for.
    for (int pass = 0; pass < 2 && (source.tried.empty() || source.untried > 0); ++pass) {
        for (size_t n = 0; n < source.wanted.size(); ++n) {
            if (source.tried.empty() || source.tried[n] == 0) source.wanted[n].store(1, std::memory_order_relaxed);
        }
        if (!SheetReady(sheet, true) || source.tried.empty()) return;
        for (int32_t n = 0; n < group.count; ++n) MakeCell(sheet, n, true);
    }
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
    g_passesAtOnce = false;
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        ForgetSheet(sheet);
        ReadSheetOrEnd(sheet, CheckSheet);
        g_sources[static_cast<size_t>(sheet)].stage = SheetStage::kPacked;
    }
}

void ReleaseMapPieces() {
    g_passesAtOnce = false;
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) ForgetSheet(sheet);
    g_pieceData = MapPieceData{};
}

void SetMapPieceData(const MapPieceData& data) { g_pieceData = data; }
const MapPieceData& GetMapPieceData() { return g_pieceData; }

TextureGroup* GetMapIconSheet(int32_t sheet) {
    if (sheet < 0 || sheet >= kMapIconSheets) return nullptr;
    MakeEveryCell(sheet);
    return &g_sheets[static_cast<size_t>(sheet)];
}

void UnpackMapIconSheetsNow() {
    g_passesAtOnce = true;
    for (int32_t sheet = 0; sheet < kMapIconSheets; ++sheet) {
        if (g_sources[static_cast<size_t>(sheet)].stage == SheetStage::kUnpacking) SheetReady(sheet, true);
    }
}

bool IsMapIconSheetMade(int32_t sheet) {
    return sheet >= 0 && sheet < kMapIconSheets && g_sheets[static_cast<size_t>(sheet)].textures != nullptr;
}

bool IsMapIconSheetImageHeld(int32_t sheet) {
    if (sheet < 0 || sheet >= kMapIconSheets) return false;
    const SheetSource& source = g_sources[static_cast<size_t>(sheet)];
    return source.stage == SheetStage::kUnpacking || source.stage == SheetStage::kImage ||
           (source.stage == SheetStage::kPacked && !source.packed.empty());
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
    // An icon made before is drawn whether anything of the sheet is held or not.
    if (!source.tried.empty()) {
        if (group.textures[n] != nullptr) return cell;
        if (source.tried[static_cast<size_t>(n)] != 0) return {};
    }
    if (source.stage != SheetStage::kWhole) {
        source.lastWantedFrame = State2D().frame;
        source.wanted[static_cast<size_t>(n)].store(1, std::memory_order_relaxed);
    }
    if (!SheetReady(sheet, false)) return {};
    if (group.count <= 0) return {};
    if (source.stage == SheetStage::kWhole) return {&group, 0, 0, 0};
    if (source.cut[static_cast<size_t>(n)] == nullptr) {
        // Asked for after the pass went by its row of cells: the cells cut are made first, so the next pass comes.
        MakeCutCells(sheet);
        return {};
    }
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
