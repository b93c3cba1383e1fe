// The map pieces' data: the icon record of each of the 512 icon rows and the four icon sheets, read once at start-up
// from the piece archive, and the layout that finds an icon row's frames on its sheet.
//
// Piece data entry "ID00000": a 64-byte header (the piece count, 32-bit, at 32; nothing else read) and 512 icon
// records of 20 bytes, 10304 bytes in all. Sheets (entries 1 to 4): 1 and 2 hold rows 0..255 and 256..511 in the
// plain style, 3 and 4 the same rows in the marked style. A sheet is 8 x 32 cells of 512 x 128 texels; icon row r
// (r mod 256 within its sheet) uses cell column r mod 8 and cell row r / 8. A small icon holds four facing frames of
// 128 x 128 side by side; a large one two images of 256 x 128, frames 0 and 1 showing the first, 2 and 3 the second,
// frames 1 and 3 mirrored.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "app/files/unpack_lz.h"

struct TextureGroup;

inline constexpr const char* kMapPieceArchivePath = "DATA\\MAPETC\\PieceNox001Win.cpk";
inline constexpr const char* kMapPieceDataEntry = "ID00000";

inline constexpr int32_t kMapIconRows = 512;
inline constexpr int32_t kIconRowsPerSheet = 256;
inline constexpr int32_t kMapIconSheets = 4;
inline constexpr int32_t kMarkedSheetOffset = 2;
inline constexpr size_t kMapPieceHeaderSize = 64;
inline constexpr size_t kMapPieceCountOffset = 32;

// One icon row's record as the file holds it (little-endian).
struct MapIconRecord {
    int16_t large;           // non-zero: a large icon
    uint8_t unused2[4];
    int16_t sizeClass;       // 0..10
    int16_t offsetX;         // added to a 2D icon's position, times its scale
    int16_t offsetY;
    float spriteOffsetH;     // horizontal offset of the map sprite, hundredths of a sprite unit
    float spriteOffsetV;     // vertical offset, hundredths (25 = none)
};
static_assert(sizeof(MapIconRecord) == 20);
static_assert(offsetof(MapIconRecord, large) == 0);
static_assert(offsetof(MapIconRecord, sizeClass) == 6);
static_assert(offsetof(MapIconRecord, offsetX) == 8);
static_assert(offsetof(MapIconRecord, offsetY) == 10);
static_assert(offsetof(MapIconRecord, spriteOffsetH) == 12);
static_assert(offsetof(MapIconRecord, spriteOffsetV) == 16);

inline constexpr size_t kMapPieceDataSize = kMapPieceHeaderSize + kMapIconRows * sizeof(MapIconRecord);
static_assert(kMapPieceDataSize == 10304);

struct MapPieceData {
    int32_t pieceCount = 0;
    std::array<MapIconRecord, kMapIconRows> records{};
};

// Reads the piece data entry: the first 10304 bytes are taken, bytes beyond them ignored. False, with the reason, for
// fewer bytes.
bool ReadMapPieceData(std::span<const uint8_t> bytes, MapPieceData& out, std::string* why = nullptr);

// A sheet entry: a packed stream of one DDS image. Its image into `out` (whose buffer is reused when it holds the
// unpacked size, else replaced by one of that size); any other status than kOk for a malformed stream or one that
// unpacks to more than kMaxSheetImageBytes (a 4096 x 4096 RGBA8 DDS and its header).
inline constexpr uint32_t kMaxSheetImageBytes = 4096u * 4096u * 4u + 256u;
struct SheetImage {
    std::unique_ptr<uint8_t[]> bytes;  // not cleared before unpacking: a whole stream writes every byte
    uint32_t size = 0;
    uint32_t capacity = 0;  // of `bytes`: a later unpack into the same image reuses them when they suffice
    std::span<const uint8_t> View() const { return {bytes.get(), size}; }
};
UnpackStatus UnpackSheet(std::span<const uint8_t> stream, SheetImage& out);
// The status UnpackSheet gives the stream, found without unpacking it: nothing is allocated or written, and the cost
// is the packed size.
UnpackStatus CheckSheet(std::span<const uint8_t> stream);

// Start-up, once: the piece data and the four sheets of the piece archive, kept for the program's life. A missing
// archive or entry, piece data too short or a sheet that does not unpack ends the program with the load-failure
// message. Each sheet is read and its packed stream checked here (CheckSheet: not unpacked); it is read again when an
// icon of it is first asked for, and decoded in pieces (a large one on a thread of its own) to cut out the cells of
// the icons asked for, never held whole; each cell is made a texture as its icon is drawn (GetLoadedIconTexture), a
// few a frame, and its bytes given back. The stream is kept for the passes that cut the icons asked for later, and
// given back once two seconds of frames bring no new one; an icon drawn first after that has it read again.
void LoadMapPieces();
// The state before LoadMapPieces: the sheets' textures given back, no sheet pending, no piece data (a test that
// loads the pieces into a world it then takes down).
void ReleaseMapPieces();
// Installs piece data without the archive (tests and tools); the sheets are left as they are.
void SetMapPieceData(const MapPieceData& data);
const MapPieceData& GetMapPieceData();
// Sheet 0..3 (1..4 of the archive), every texture of it made first, waiting for the passes that cut them (tests and
// tools); null for any other.
TextureGroup* GetMapIconSheet(int32_t sheet);
// From now until the next LoadMapPieces or ReleaseMapPieces, each pass over a sheet runs when an icon asks for it, not
// aside, and those under way are waited for (tests and tools that draw a single frame: the frames after it draw every
// icon, each frame making its share of new ones).
void UnpackMapIconSheetsNow();
// Whether sheet 0..3 is laid out in cells, its textures made each when first drawn (or made one texture).
bool IsMapIconSheetMade(int32_t sheet);
// Whether anything of sheet 0..3 is held beside its textures: its packed stream, a pass under way or cells cut and
// not made yet (its icons being made).
bool IsMapIconSheetImageHeld(int32_t sheet);
// The texture an icon row is cut from: entry `index` of its sheet's group (plain, or marked), whose first texel is
// texel (left, top) of the sheet. No group (nothing is drawn of the row) before LoadMapPieces, for rows outside
// 0..511, while a pass over a large sheet cuts its cell, and for an icon not yet made once the frame has made its
// share of them (four: the next frame makes the next ones).
struct IconSheetTexture {
    TextureGroup* group = nullptr;
    int32_t index = 0;
    int32_t left = 0;
    int32_t top = 0;
};
IconSheetTexture GetLoadedIconTexture(int32_t row, bool marked);

// The record of an icon row; null outside 0..511.
const MapIconRecord* GetMapIconRecord(int32_t row);

struct IconRowSplit {
    int32_t sheet = 0;      // 0 or 1 (plain style)
    int32_t rowInSheet = 0;
};
IconRowSplit SplitIconRow(int32_t row);

struct IconFrameRect {
    int32_t u = 0, v = 0, width = 0, height = 0;
    bool mirrored = false;
};
// The texels of a frame (0..3) of a row within its sheet.
IconFrameRect GetIconFrameRect(int32_t rowInSheet, int32_t frame, bool large);

// 1.0 + 0.05 x the size class (classes outside 0..10 are taken as the nearest of them).
float IconSizeClassScale(int32_t sizeClass);

// The side colours of the pieces (RGBA bytes as the 2D layer takes them: R in the low byte), by side group = side / 4;
// white for the marked style.
inline constexpr uint32_t kPieceWhite = 0xFFFFFFFFu;
uint32_t PieceSideColour(uint8_t side);

// The part class of a rank character: codes outside '*'..'5' 5, '.' 4, '/'..'1' 1, '4' 3, '5' 2, the others 0.
int32_t MapRankCharToClass(int32_t code);
// Whether the character's class is 0 or 1.
bool IsLowRankChar(int32_t code);
