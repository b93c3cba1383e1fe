// Fonts and their glyph cache.
//
// A FontLoader makes Fonts; a Font rasterises the glyphs of the strings it is given into one 8-bit atlas texture
// (coverage 0..255, format R8), one fixed-size cell per glyph, handed out in order and given back only all at once
// by ResetGlyphCache. The glyph records tell where each glyph lies in the atlas and how far it moves the pen.
// Fonts are used on the main thread only.
#pragma once
#include "graphics/core/resource.h"
#include "platform/font/glyph_rasterizer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace sce::SampleUtil::Graphics {

class GraphicsLoader;
class Texture;

// The fonts' own status: no installed face serves the request, or the atlas is full.
inline constexpr int32_t kStatusFontFailed = -2;

// What a font is asked to be. The defaults are the font made when no descriptor is given.
struct FontDesc {
    int32_t family = 0;       // 1 roman, 2 script, any other value swiss; always of variable pitch
    int32_t weight = 1;       // 0 thin, 2 bold, 3 heavy, any other value normal
    uint8_t italic = 0;
    float size = 64.0f;       // requested font height, also the atlas cell width
    float cellHeight = 64.0f;
    float baseline = 0.0f;    // from the cell's top; 0 computes it from the font's measured extents
};

class Font : public Resource {
public:
    ~Font() override;
    // Caches every code unit of a null-terminated UTF-16 string not cached yet. 0; -1 for a null string; -2 when
    // the atlas is full (what was cached before stays, the rest of the string is not cached).
    virtual int32_t CacheGlyphs(const char16_t* text) = 0;
    // Forgets every glyph; the cells are handed out again from the first.
    virtual void ResetGlyphCache() = 0;
};

class FontLoader : public Resource {
public:
    ~FontLoader() override;
    // A font for the descriptor (the defaults when null) with room for `capacity` glyphs in its atlas.
    // 0; -3 for a null out-pointer; -1 when the atlas would be wider or taller than 4096 pixels (or its cell is
    // narrower or lower than a pixel); -2 when no installed font serves the request; the graphics loader's code
    // when the atlas texture is refused (a capacity of 0 asks for an empty atlas, which is refused).
    virtual int32_t CreateFont(Font** out, const FontDesc* desc, uint32_t capacity) = 0;
};

// The font loader of a graphics loader (not owned; it must outlive the fonts). -3 when either pointer is null.
int32_t CreateFontLoader(FontLoader** out, GraphicsLoader* graphicsLoader);

namespace Impl {

inline constexpr uint32_t kNoGlyphCell = 0xFFFFFFFFu;
inline constexpr int32_t kMaxAtlasSize = 4096;

// Where one cached glyph lies and how it is placed.
struct GlyphRecord {
    int32_t x = 0;  // the cell's top-left pixel in the atlas (0, 0 for empty glyphs)
    int32_t y = 0;
    float u = 0.0f;  // x / atlas width
    float v = 0.0f;  // y / atlas height
    uint32_t cellIndex = kNoGlyphCell;  // kNoGlyphCell for empty glyphs
    float originX = 0.0f;  // pen position to the left edge of the glyph's black box
    float advance = 0.0f;  // horizontal pen step to the next glyph
    uint8_t empty = 0;     // 1 when the glyph has no pixels (or no font has it)
    float width = 0.0f;    // the black box's width
};

// The atlas of a font: cells of cell width x cell height, cellsPerRow to a row, the size raised to multiples of 64.
struct AtlasLayout {
    int32_t cellWidth = 0;
    int32_t cellHeight = 0;
    int32_t cellsPerRow = 0;
    int32_t rows = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// The layout for a font size (the cell width), a cell height and a capacity; both sizes are truncated to whole
// pixels. 0, or -1 when a cell is narrower or lower than one pixel, wider than 4096, or the rows need
// more than 4096 pixels.
int32_t ComputeAtlasLayout(float size, float cellHeight, uint32_t capacity, AtlasLayout& out);

class FontLoaderImpl : public FontLoader, public ResourceImpl {
public:
    explicit FontLoaderImpl(GraphicsLoader* graphicsLoader) : m_graphicsLoader(graphicsLoader) {}
    ~FontLoaderImpl() override;
    const char* GetTypeName() const override { return "Graphics::FontLoader"; }

    int32_t CreateFont(Font** out, const FontDesc* desc, uint32_t capacity) override;
    GraphicsLoader* GetGraphicsLoader() const { return m_graphicsLoader; }

private:
    GraphicsLoader* m_graphicsLoader;  // not owned
};

class FontImpl2 : public Font, public ResourceImpl {
public:
    FontImpl2();
    ~FontImpl2() override;
    const char* GetTypeName() const override { return "Graphics::Font"; }

    // Creates the face, calibrates it and makes the atlas; 0 or the creation's code (see FontLoader::CreateFont).
    int32_t Init(FontLoaderImpl* loader, const FontDesc* desc, uint32_t capacity);
    // Gives back the face, the atlas and its CPU copy, and the glyph records.
    void Release();

    int32_t CacheGlyphs(const char16_t* text) override;
    void ResetGlyphCache() override;

    // The record of a cached code unit, or null.
    const GlyphRecord* FindGlyph(char16_t code) const;
    Texture* GetAtlas() const { return m_atlas; }
    const AtlasLayout& GetLayout() const { return m_layout; }
    const FontDesc& GetDesc() const { return m_desc; }
    float GetLineHeight() const { return m_lineHeight; }  // 0 when calibration failed
    float GetBaseline() const { return m_baseline; }
    uint32_t GetGlyphCount() const { return m_glyphCount; }  // cells in use
    uint32_t GetCapacity() const { return m_capacity; }
    std::size_t GetCachedCount() const { return m_glyphs.size(); }  // records, empty glyphs included
    // The face's current height in pixels (the requested size until calibration refits it).
    int32_t GetFaceHeight() const;

private:
    using GlyphMap = std::unordered_map<char16_t, GlyphRecord>;

    int32_t CreateGdiFont(int32_t height);
    void Calibrate();
    // The glyph's metrics, rendering it into m_glyphImage; a failed query is an empty glyph with zero metrics.
    GlyphRecord MeasureGlyph(char16_t code);
    // Draws the glyph last measured into the cell at (x, y) of an image of width x height pixels, rows `pitch`
    // bytes apart; nothing outside the cell or the image is touched.
    void RasterizeGlyph(uint8_t* image, int32_t width, int32_t height, uint32_t pitch, int32_t x, int32_t y,
                        char16_t code);
    uint8_t* MapAtlas(uint32_t& pitch);
    void UnmapAtlas();
    static GlyphMap MakeGlyphMap();

    FontLoaderImpl* m_loader = nullptr;
    FontDesc m_desc;
    std::unique_ptr<plat::font::GlyphRasterizer> m_face;  // the requested face at its fitted height
    Texture* m_atlas = nullptr;                           // owned
    AtlasLayout m_layout;
    std::unique_ptr<uint8_t[]> m_atlasCopy;  // width x height bytes, rows packed
    float m_lineHeight = 0.0f;
    float m_baseline = 0.0f;
    GlyphMap m_glyphs;
    uint32_t m_glyphCount = 0;
    uint32_t m_capacity = 0;
    plat::font::GlyphImage m_glyphImage;  // the glyph last measured; its buffer is reused
};

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
