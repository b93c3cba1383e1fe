// The glyph atlases all text is drawn from. An atlas is one texture of glyph coverage (one byte per texel) cut into
// equal cells, plus a keyed slot cache from character code to the cell holding the glyph. Atlas 2 is the language's
// prebuilt atlas (entries 3 and 4 of its "FontInfo.cpk") and is what the text front end draws from; atlases 0 and 1
// are filled at run time from the bitmap glyph sheet of "FontInfo.cpk" and from the current text font: glyphs
// named in preload texts are pinned, any other is rasterised on first use and evicted least recently used first.
//
// One FontManager per process (GetFontManager); main thread only.
#pragma once
#include "draw2d/text/font_info.h"
#include "base/keyed_slot_cache.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <span>
#include <utility>
#include <vector>

namespace sce::SampleUtil::Graphics {
class Texture;
}
namespace plat::font {
class GlyphRasterizer;
}

struct GlyphCell {
    uint32_t code = 0;  // 0: none
    uint32_t flags = 0;
    float left = 0;     // pen position to the glyph's left edge, pixels
    float advance = 0;  // pixels
    float width = 0;    // ink width, pixels
    float top = 0;      // the baseline measured from the cell's top
    uint8_t source = 0;  // 0 bitmap sheet or prebuilt, 1 text font
    float u = 0, v = 0, du = 0, dv = 0;
    float cellX = 0, cellY = 0;  // texel position of the cell's top-left corner
};

// Bytes that start as zero without being written: calloc hands out large blocks as untouched pages, so an atlas
// takes memory only for the rows glyphs are written to.
template <typename T>
struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <typename U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        void* p = std::calloc(n, sizeof(T));
        if (p == nullptr) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }
    // A value-less element is left as calloc gave it (zero).
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const ZeroedAllocator&, const ZeroedAllocator&) { return true; }
};

// A texture holder: the pixel buffer (width x height bytes), its texture and the rows changed since the last upload.
// The texture is made at the first upload that finds a graphics context, and written whole then; later uploads write
// only the changed rows.
struct AtlasTexture {
    std::vector<uint8_t, ZeroedAllocator<uint8_t>> pixels;
    sce::SampleUtil::Graphics::Texture* texture = nullptr;
    uint8_t dirty = 0;
    int32_t dirtyTop = 0;     // first changed row
    int32_t dirtyBottom = 0;  // one past the last changed row
    int32_t width = 0;
    int32_t height = 0;

    AtlasTexture() = default;
    AtlasTexture(const AtlasTexture&) = delete;
    AtlasTexture& operator=(const AtlasTexture&) = delete;
    ~AtlasTexture() { Release(); }
    // A zeroed buffer, all of it dirty; the texture comes with the first upload.
    void Create(int32_t width, int32_t height);
    void Release();
    // Rows top .. bottom - 1 (clipped to the buffer) changed.
    void MarkRows(int32_t top, int32_t bottom);
};

// Copies the changed rows of the pixel buffer into the texture (making it first when there is none).
void UploadAtlasTexture(AtlasTexture& holder);

inline constexpr int32_t kAtlasKindRasterised = 0;
inline constexpr int32_t kAtlasKindPrebuilt = 1;

struct GlyphAtlas {
    // Consulted before every lookup; other components add and erase entries of atlas 2.
    std::map<uint32_t, uint32_t> remap;
    KeyedSlotCache cache;
    // 0 the atlas texture, 2 the single-cell texture (atlas 1 only); 1 is never made.
    std::array<AtlasTexture, 3> textures;
    std::vector<GlyphCell> cells;
    int32_t capacity = 0;
    int32_t kind = kAtlasKindRasterised;
    int32_t fontIndex = -1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int16_t gapX = 0;
    int16_t gapY = 0;
    int32_t lineHeight = 0;  // vertical pitch of cell rows
    float ascent = 0;        // baseline from a cell's top
    int32_t singleCellTexture = 0;
    const FontSheet* sheet = nullptr;  // only while LoadAtlasGlyphs copies from it
    uint32_t glyphIndex = 0;
    int32_t atlasIndex = 0;

    void SetRemap(uint32_t code, uint32_t replacement) { remap[code] = replacement; }
    void EraseRemap(uint32_t code) { remap.erase(code); }
    // Cache, cells and every texture given back; sizes kept.
    void Release();
};

class FontManager {
public:
    FontManager();
    // The atlas's glyph for a code (after its remap entry), rasterised on a miss; U+25A0 when the code has none;
    // null when that is missing too or for code 0.
    GlyphCell* FindGlyph(int32_t atlas, uint32_t code);

    std::array<GlyphAtlas, 3> atlases;
    float columnMemo = 0;  // normalised units, kept across layout calls
    uint8_t fitFlag = 0;
};

// The singleton, created on first use (creating it loads nothing).
FontManager& GetFontManager();
// Drops the singleton and the current text font (tests).
void DestroyFontManager();
FontManager& SetTextFitFlag(int32_t on);

// SetupGlyphAtlases (draw2d/glib.h) builds every atlas for a font index; on a language change:
void SwitchFontLanguage(int32_t fontIndex);
// (Re)loads atlas 2 from entries 3 and 4 of the current language's "FontInfo.cpk".
void LoadPrebuiltAtlasFromFontInfo();

// The pieces, for the content kit's checks and the tests.
// Sizes, texture, capacity and cache of a rasterised atlas; the text font made for the cell size when asked.
void SetupGlyphAtlas(GlyphAtlas& atlas, int32_t fontIndex, int32_t width, int32_t height, int32_t cellWidth,
                     int32_t cellHeight, int32_t gapX, int32_t gapY, bool singleCellTexture, bool createFont);
// Pins the characters of the text while fewer than 80 % of the cells are pinned; returns how many it pinned.
int32_t PreloadGlyphs(GlyphAtlas& atlas, const char* text);
// The glyphs of the bitmap sheet (entry 0) whose font mask has the font index's bit, then preload entry 1.
void LoadAtlasGlyphs(GlyphAtlas& atlas, int32_t fontIndex);
// A prebuilt atlas from a checked header and image; the remap entries of the font index added.
void LoadPrebuiltAtlas(GlyphAtlas& atlas, int32_t fontIndex, const FontAtlasHeader& header,
                       std::span<const uint8_t> image);

// The current text font: the process-wide face every rasterised glyph comes from (the atlas built last decides its
// size). Null before the first atlas is set up.
struct TextFont {
    std::unique_ptr<plat::font::GlyphRasterizer> rasterizer;  // null when no installed font serves the request
    float lineHeight = 0;  // ascent plus descent of the fitting set
    float ascent = 0;
    int32_t requestedHeight = 0;
    int32_t requestedWidth = 0;
    int32_t fontIndex = 0;
    TextFont();
    ~TextFont();
};
TextFont* GetTextFont();
// A new current font for a cell size, fitted so that the fitting set (a-z, A-Z and six kana) fills the cell.
void CreateTextFont(int32_t cellWidth, int32_t cellHeight);

// The fallback preload text when entry 2 is missing.
inline constexpr const char kFallbackPreloadText[] =
    "0123456789０１２３４５６７８９abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐ"
    "ｑｒｓｔｕｖｗｘｙｚＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ";
inline constexpr uint32_t kMissingGlyphCode = 0x25A0;
