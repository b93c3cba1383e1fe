/*
 * Keeps three glyph atlases and the font that draws into two of them. A lookup goes from FindGlyph
 * through an atlas's keyed cache; on a miss the cache's create callback fills a cell and writes
 * its texels to a CPU pixel buffer, whose changed rows UploadAtlasTexture later sends to the GPU.
 * The callback is swapped by phase: sheet glyphs are copied first, then the text font draws what
 * is still needed, while the prebuilt atlas takes its records directly and refuses other codes.
 * The rasterised atlases share one text font, so an atlas's font must be in place before its
 * glyphs are loaded.
 */
#include "draw2d/text/glyph_atlas.h"

#include "base/memory.h"
#include "draw2d/context2d.h"
#include "draw2d/glib.h"
#include "base/utf8.h"
#include "graphics/core/graphics_context.h"
#include "graphics/core/texture.h"
#include "platform/font/glyph_rasterizer.h"
#include "platform/gpu/texture.h"
#include "draw2d/language_files.h"
#include "base/sys_text_dictionary.h"
#include "draw2d/pixel_cast.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace gfx = sce::SampleUtil::Graphics;

namespace {

// Made by the first GetFontManager call and freed by DestroyFontManager.
std::unique_ptr<FontManager> g_fontManager;
// Null until the first CreateTextFont, which replaces the whole object; a pointer from GetTextFont
// does not survive that.
std::unique_ptr<TextFont> g_textFont;

// The characters the text font is fitted to: a-z, A-Z, then six kana.
constexpr char32_t kFitKana[] = {0x3042, 0x3044, 0x3046, 0x3048, 0x304A, 0x30DD};

// Indices other than 2 and 3 share the Japanese forms, so a change between two of them lets
// CreateTextFont keep its open faces.
plat::font::CjkVariant VariantOfFontIndex(int32_t fontIndex) {
    switch (fontIndex) {
    case 2: return plat::font::CjkVariant::TraditionalChinese;
    case 3: return plat::font::CjkVariant::Korean;
    default: return plat::font::CjkVariant::Japanese;
    }
}

// Ascent, descent and ink width of the fitting set; false when a query fails.
bool MeasureFitSet(plat::font::GlyphRasterizer& rasterizer, int32_t& ascent, int32_t& descent, int32_t& inkWidth) {
    ascent = descent = inkWidth = 0;
    // Folds one glyph into the running maxima. A glyph 20 rows high with its origin at 15 asks for
    // an ascent of 15 and a descent of 5.
    auto measure = [&](char32_t code) {
        plat::font::GlyphMetrics m;
        if (!rasterizer.Measure(code, m)) return false;
        ascent = std::max(ascent, std::abs(m.originY));
        descent = std::max(descent, std::abs(m.height - m.originY));
        inkWidth = std::max(inkWidth, m.width);
        return true;
    };
    for (char32_t c = U'a'; c <= U'z'; ++c) {
        if (!measure(c)) return false;
    }
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        if (!measure(c)) return false;
    }
    for (char32_t c : kFitKana) {
        if (!measure(c)) return false;
    }
    return true;
}

// Keys are code points, so cutting them to 32 bits loses nothing.
uint32_t HashGlyphKey(uint64_t key, void*) { return static_cast<uint32_t>(key); }
bool EqualGlyphKeys(uint64_t key, uint64_t stored, void*) { return key == stored; }
bool ReleaseGlyph(uint8_t*, uint64_t, void*) { return true; }
// Create callback of the prebuilt atlas: a code that was not inserted from the records cannot be
// made, so the request fails.
int32_t RefuseGlyph(uint8_t*, KeyedSlotEntry*, void*) { return -1; }

// Clears a cell's texels (gap x + cell width by gap y + line height, inside the atlas) and marks the texture dirty.
void ClearCellTexels(GlyphAtlas& atlas, const GlyphCell& cell) {
    // Runs before a cell is filled, because the loaders write only the new glyph's own area and
    // texels of a larger earlier glyph would show around it.
    AtlasTexture& holder = atlas.textures[0];
    if (holder.pixels.empty()) return;
    const int32_t x0 = PixelFromFloat(cell.cellX);
    const int32_t y0 = PixelFromFloat(cell.cellY);
    const int32_t x1 = std::min(holder.width, x0 + atlas.gapX + atlas.cellWidth);
    const int32_t y1 = std::min(holder.height, y0 + atlas.gapY + atlas.lineHeight);
    for (int32_t y = std::max(0, y0); y < y1; ++y) {
        // Without the test a cell starting past the right edge would turn a negative length into a
        // huge one.
        if (x1 > x0) std::memset(&holder.pixels[static_cast<std::size_t>(y) * holder.width + x0], 0, x1 - x0);
    }
    holder.MarkRows(y0, y1);
}

// Create callback of a rasterised atlas: the glyph from the current text font.
int32_t LoadFontGlyph(uint8_t* slot, KeyedSlotEntry* entry, void* context) {
    auto& atlas = *static_cast<GlyphAtlas*>(context);
    auto& cell = *reinterpret_cast<GlyphCell*>(slot);
    const auto code = static_cast<char32_t>(entry->key);
    // 1 marks a glyph from the text font; sheet and prebuilt glyphs store 0.
    cell.source = 1;
    cell.code = static_cast<uint32_t>(code);
    TextFont* font = GetTextFont();
    plat::font::GlyphMetrics metrics;
    const bool measured = font != nullptr && font->rasterizer != nullptr && font->rasterizer->Measure(code, metrics);
    // Zero metrics keep the cell's fields defined although the call ends in failure below.
    if (!measured) metrics = {};
    cell.left = static_cast<float>(metrics.originX);
    cell.advance = static_cast<float>(metrics.advance);
    // A glyph without ink, such as a space, takes its advance as its width.
    cell.width = static_cast<float>(metrics.width != 0 ? metrics.width : metrics.advance);
    // The sampled width grows with a glyph that advances past its cell: an advance of 44 in a
    // 40-wide cell of a 4096-wide atlas gives 44 / 4096.
    cell.du = static_cast<float>(std::max(atlas.cellWidth, metrics.advance)) / static_cast<float>(atlas.width);
    // The same top serves each font glyph, because the offset from the baseline is already in the
    // texels through rowBase.
    cell.top = atlas.ascent;
    // Comes before the failure return, so a cell whose glyph cannot be measured does not keep old
    // texels.
    ClearCellTexels(atlas, cell);
    if (!measured) return -1;
    // Both spaces need only their metrics; the cleared cell is already their image.
    if (code == U' ' || code == 0x3000) return 0;
    static plat::font::GlyphImage image;  // reused: no allocation per glyph once grown
    // A glyph that was measured but not rendered still counts as loaded: it stays blank and keeps
    // its advance.
    if (!font->rasterizer->Render(code, image)) return 0;
    AtlasTexture& holder = atlas.textures[0];
    const plat::font::GlyphMetrics& m = image.metrics;
    // Limits the copy to the area ClearCellTexels clears, counted from the glyph's first row and
    // column.
    const int32_t rows = std::min(m.height, atlas.gapY + atlas.lineHeight);
    const int32_t columns = std::min(m.width, atlas.gapX + atlas.cellWidth);
    // Puts the glyph's origin on the cell's baseline. With cellY 96, ascent 30 and originY 25 the
    // first row is 101, and the baseline falls on row 126 whatever the glyph's height.
    const int32_t rowBase = PixelFromFloat(cell.cellY + atlas.ascent - static_cast<float>(m.originY));
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t y = r + rowBase;
        // rowBase is negative in the top row of cells when a glyph rises above the fitted ascent;
        // such rows are skipped, not moved.
        if (y < 0 || y >= holder.height) continue;
        for (int32_t c = 0; c < columns; ++c) {
            const int32_t x = PixelFromFloat(cell.cellX) + c;
            if (x < 0 || x >= holder.width) continue;
            // The source rows are m.width apart even when fewer columns are copied.
            holder.pixels[static_cast<std::size_t>(y) * holder.width + x] =
                image.coverage[static_cast<std::size_t>(r) * m.width + c];
        }
    }
    holder.MarkRows(rowBase, rowBase + rows);
    return 0;
}

// Create callback while the bitmap sheet is copied: glyph record `glyphIndex` of the sheet.
int32_t LoadSheetGlyph(uint8_t* slot, KeyedSlotEntry* entry, void* context) {
    // Needs atlas.sheet and atlas.glyphIndex, which LoadAtlasGlyphs sets before each lookup; the
    // key alone does not tell which record to copy.
    auto& atlas = *static_cast<GlyphAtlas*>(context);
    auto& cell = *reinterpret_cast<GlyphCell*>(slot);
    const FontSheet& sheet = *atlas.sheet;
    const FontSheetRecord record = sheet.Record(atlas.glyphIndex);
    // The box without its one-texel border on each side.
    const int32_t inner = sheet.boxWidth - 2;
    float width = record.width;
    // Scales the record's width with the image: 30 in a 48-wide box interior becomes 25 in a
    // 40-wide cell.
    if (inner != atlas.cellWidth) width = width * static_cast<float>(atlas.cellWidth) / static_cast<float>(inner);
    width = std::min(width, static_cast<float>(atlas.cellWidth));
    cell.source = 0;
    cell.code = static_cast<uint32_t>(entry->key);
    cell.left = 0;
    cell.width = cell.advance = width;
    cell.du = static_cast<float>(atlas.cellWidth) / static_cast<float>(atlas.width);
    cell.top = atlas.ascent - record.top;
    ClearCellTexels(atlas, cell);
    // Sheet texels per cell texel. An interior of 48 for a cell of 40 gives 1.2, so cell column 10
    // reads interior column 12, which is box column 13 after the border.
    const float sx = inner == atlas.cellWidth ? 1.0f : static_cast<float>(inner) / atlas.cellWidth;
    const float sy = sheet.boxHeight - 2 == atlas.cellHeight
                         ? 1.0f
                         : static_cast<float>(sheet.boxHeight - 2) / static_cast<float>(atlas.cellHeight);
    AtlasTexture& holder = atlas.textures[0];
    for (int32_t y = 0; y < atlas.cellHeight; ++y) {
        const int32_t ty = PixelFromFloat(cell.cellY) + y;
        if (ty >= holder.height) break;
        // The 1 steps over the border, and the minimum keeps the row inside this glyph's box, as
        // Texel does not check its range.
        const auto sheetY = std::min<uint32_t>(1 + static_cast<uint32_t>(PixelFromFloat(y * sy)), sheet.boxHeight - 1);
        for (int32_t x = 0; x < atlas.cellWidth; ++x) {
            const int32_t tx = PixelFromFloat(cell.cellX) + x;
            if (tx >= holder.width) break;
            const auto sheetX =
                std::min<uint32_t>(1 + static_cast<uint32_t>(PixelFromFloat(x * sx)), sheet.boxWidth - 1);
            holder.pixels[static_cast<std::size_t>(ty) * holder.width + tx] =
                sheet.Texel(atlas.glyphIndex, sheetX, sheetY);
        }
    }
    holder.MarkRows(PixelFromFloat(cell.cellY), PixelFromFloat(cell.cellY) + atlas.cellHeight);
    return 0;
}

// The capacity must be set before this call. The cache works directly in the memory of cells, so
// it is cleared before that vector is replaced, and the vector must not be resized while the cache
// is in use.
void InitAtlasCache(GlyphAtlas& atlas, KeyedSlotCache::CreateFn create) {
    atlas.cache.Clear(&atlas);
    atlas.cells.assign(static_cast<std::size_t>(atlas.capacity), GlyphCell{});
    atlas.cache.hash = HashGlyphKey;
    atlas.cache.equal = EqualGlyphKeys;
    atlas.cache.create = create;
    atlas.cache.release = ReleaseGlyph;
    atlas.cache.mayEvict = nullptr;
    atlas.cache.defaultContext = &atlas;
    // With no capacity the cells stay empty, which FindGlyph takes as an atlas without glyphs.
    if (atlas.capacity > 0) {
        atlas.cache.Init(reinterpret_cast<uint8_t*>(atlas.cells.data()), atlas.capacity,
                         static_cast<int32_t>(sizeof(GlyphCell)), atlas.capacity);
    }
}

// The text font replaced for the atlas's cell size; line height and ascent follow it.
void RefitAtlasFont(GlyphAtlas& atlas) {
    // Replaces the font for both rasterised atlases, not just this one. The positions of the cells
    // are left as SetupGlyphAtlas laid them out.
    CreateTextFont(atlas.cellWidth, atlas.cellHeight);
    atlas.lineHeight = atlas.gapY + atlas.cellHeight;
    atlas.ascent = GetTextFont()->ascent;
}

// Entry 2 of "FontInfo.cpk", or the fallback text.
void PreloadSecondText(GlyphAtlas& atlas);

// False means that no usable text was found, which lets PreloadSecondText turn to its fallback. A
// text block without a first entry still gives true.
bool PreloadGlyphsFromFontInfo(GlyphAtlas& atlas, int32_t entry) {
    uint32_t size = 0;
    uint8_t* block = LoadLanguageFile(kLanguageFontInfo, entry, &size);
    if (block == nullptr) return false;
    SysTextDictionary texts;
    if (texts.Attach(block, size) < 0) {
        NoteDamagedLanguageFile(kLanguageFontInfo, "a text entry of it is damaged");
        // The block is freed here only when Attach refuses it.
        AlignedFree(block);
        return false;
    }
    SysTextRef ref;
    if (texts.GetRefAt(0, ref)) {
        for (int32_t i = 0; i < ref.GetLineCount(); ++i) PreloadGlyphs(atlas, ref.GetLine(i));
    }
    return true;
}

void PreloadSecondText(GlyphAtlas& atlas) {
    if (!PreloadGlyphsFromFontInfo(atlas, kFontInfoPreloadEntry2)) PreloadGlyphs(atlas, kFallbackPreloadText);
}

// Clears only the code noted in each cell; cache keys, positions and texels stay.
void ResetCellCodes(GlyphAtlas& atlas) {
    for (GlyphCell& cell : atlas.cells) cell.code = 0;
}

// Entries 3 and 4 when both load and pass their checks.
struct PrebuiltEntries {
    uint8_t* header = nullptr;
    uint32_t headerSize = 0;
    uint8_t* image = nullptr;
    uint32_t imageSize = 0;
    // Frees both blocks on each way out of LoadPrebuiltAtlasFromFontInfo, so nothing may keep a
    // view into them after it returns.
    ~PrebuiltEntries() {
        AlignedFree(header);
        AlignedFree(image);
    }
};

}  // namespace

// Prepares the CPU side only; the GPU texture is made by the first upload.
void AtlasTexture::Create(int32_t newWidth, int32_t newHeight) {
    Release();
    width = newWidth;
    height = newHeight;
    pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Needs the new height, to which MarkRows clamps. Marking all rows makes the blank texture
    // upload even before a glyph is drawn.
    MarkRows(0, height);
}

void AtlasTexture::Release() {
    if (texture != nullptr) sce::SampleUtil::ReleaseResource(texture);
    texture = nullptr;
    // Swapping with a temporary gives the memory back, which clear() need not do. The empty buffer
    // then marks the holder as unused, as width and height keep their old values.
    decltype(pixels)().swap(pixels);
    dirty = 0;
    dirtyTop = dirtyBottom = 0;
}

// Keeps one half-open range that covers all changes: rows 10 to 20 and then 50 to 60 leave 10 to
// 60, including the untouched rows between. Callers may pass rows outside the texture.
void AtlasTexture::MarkRows(int32_t top, int32_t bottom) {
    top = std::max(top, 0);
    bottom = std::min(bottom, height);
    if (bottom <= top) return;
    if (dirty == 0) {
        dirtyTop = top;
        dirtyBottom = bottom;
    } else {
        dirtyTop = std::min(dirtyTop, top);
        dirtyBottom = std::max(dirtyBottom, bottom);
    }
    dirty = 1;
}

// The dirty mark is cleared only after a successful write, so each early return below leaves the
// rows to be sent by a later call.
void UploadAtlasTexture(AtlasTexture& holder) {
    if (holder.dirty == 0 || holder.pixels.empty()) return;
    if (holder.texture == nullptr) {
        gfx::Impl::GraphicsContextImpl* context = draw2d::Context();
        gfx::Texture* made = nullptr;
        if (context == nullptr || context->CreateTexture(&made, 1, static_cast<uint32_t>(holder.width),
                                                         static_cast<uint32_t>(holder.height), 1) != 0) {
            return;
        }
        holder.texture = made;
        // A new texture holds none of the glyphs yet, so it needs all rows, not just the recent
        // changes.
        holder.dirtyTop = 0;
        holder.dirtyBottom = holder.height;
    }
    auto* impl = dynamic_cast<gfx::Impl::TextureImpl*>(holder.texture);
    plat::gpu::Texture* gpu = impl != nullptr && impl->GetStorage() != nullptr ? impl->GetStorage()->GetGpuTexture()
                                                                              : nullptr;
    if (gpu == nullptr) return;
    const auto top = static_cast<std::size_t>(holder.dirtyTop);
    if (gpu->WriteRows(static_cast<uint32_t>(holder.dirtyTop), static_cast<uint32_t>(holder.dirtyBottom - holder.dirtyTop),
                       holder.pixels.data() + top * static_cast<std::size_t>(holder.width),
                       static_cast<uint32_t>(holder.width)) != plat::gpu::kOk) {
        return;
    }
    holder.dirty = 0;
    holder.dirtyTop = holder.dirtyBottom = 0;
}

void GlyphAtlas::Release() {
    // First, because the cache's slots lie in the cells freed next.
    cache.Clear(this);
    std::vector<GlyphCell>().swap(cells);
    capacity = 0;
    for (AtlasTexture& holder : textures) holder.Release();
}

TextFont::TextFont() = default;
TextFont::~TextFont() = default;

TextFont* GetTextFont() { return g_textFont.get(); }

// Installs a font even if no face opens or the measuring fails, so GetTextFont is not null
// afterwards, but its rasterizer may be. The regional forms follow the current language, not an
// argument.
void CreateTextFont(int32_t cellWidth, int32_t cellHeight) {
    auto font = std::make_unique<TextFont>();
    font->fontIndex = GetLanguageFontIndex();
    font->requestedWidth = cellWidth;
    font->requestedHeight = cellHeight;
    plat::font::FaceRequest request;
    request.height = cellHeight;
    request.width = cellWidth;
    request.cjk = VariantOfFontIndex(font->fontIndex);
    // The faces of the previous font serve again when the regional forms are the same; only the size changes.
    if (g_textFont != nullptr && g_textFont->rasterizer != nullptr &&
        VariantOfFontIndex(g_textFont->fontIndex) == request.cjk &&
        g_textFont->rasterizer->SetSize(cellHeight, cellWidth)) {
        // SetSize in the condition has already applied the new size. The old font is left without
        // a rasterizer until it is replaced at the end.
        font->rasterizer = std::move(g_textFont->rasterizer);
    } else {
        font->rasterizer = plat::font::GlyphRasterizer::Open(request);
    }
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t inkWidth = 0;
    // Measures at the full cell size first, then shrinks the request by the overshoot so that the
    // fitting set fits the cell.
    if (font->rasterizer != nullptr && MeasureFitSet(*font->rasterizer, ascent, descent, inkWidth)) {
        const int32_t extent = ascent + descent;
        // An ink width of 50 in a 40-wide cell asks for 40 * 40 / 50 = 32; the height below works
        // the same way.
        const int32_t width = inkWidth >= cellWidth ? cellWidth * cellWidth / inkWidth : cellWidth;
        const int32_t height = extent >= cellHeight ? cellHeight * cellHeight / extent : cellHeight;
        font->rasterizer->SetSize(height, width);
        // The ascent's share of the cell: ascent 40 of extent 50 in a 40-high cell gives 32. The
        // test avoids a division by zero when nothing has ink.
        if (extent > 0) font->ascent = static_cast<float>(cellHeight * ascent / extent);
        // Keeps the extent measured before the shrink.
        font->lineHeight = static_cast<float>(extent);
    }
    g_textFont = std::move(font);
}

FontManager::FontManager() {
    for (int32_t i = 0; i < 3; ++i) {
        atlases[static_cast<std::size_t>(i)].atlasIndex = i;
        atlases[static_cast<std::size_t>(i)].kind = i == 2 ? kAtlasKindPrebuilt : kAtlasKindRasterised;
    }
}

// Can return null: for code 0, a bad index, an atlas that is not set up, or when the substitute
// glyph cannot be had either. The result points into the atlas's cells and is lost when they are
// released or rebuilt.
GlyphCell* FontManager::FindGlyph(int32_t atlasIndex, uint32_t code) {
    if (code == 0 || atlasIndex < 0 || atlasIndex > 2) return nullptr;
    GlyphAtlas& atlas = atlases[static_cast<std::size_t>(atlasIndex)];
    if (atlas.cells.empty()) return nullptr;
    // Replaced before the cache is asked, so a remapped character shares the cell of its target.
    if (auto it = atlas.remap.find(code); it != atlas.remap.end()) code = it->second;
    // May draw the glyph now, through the create callback, and so leave the texture needing an
    // upload.
    uint8_t* slot = atlas.cache.Get(code, &atlas);
    if (slot == nullptr) slot = atlas.cache.Get(kMissingGlyphCode, &atlas);
    return reinterpret_cast<GlyphCell*>(slot);
}

// Creates the manager on demand, so a call after DestroyFontManager starts again with empty
// atlases.
FontManager& GetFontManager() {
    if (!g_fontManager) g_fontManager = std::make_unique<FontManager>();
    return *g_fontManager;
}

void DestroyFontManager() {
    g_fontManager.reset();
    g_textFont.reset();
}

FontManager& SetTextFitFlag(int32_t on) {
    FontManager& manager = GetFontManager();
    manager.fitFlag = static_cast<uint8_t>(on);
    return manager;
}

// Cell sizes plus gaps must be positive, as they are divisors here.
void SetupGlyphAtlas(GlyphAtlas& atlas, int32_t fontIndex, int32_t width, int32_t height, int32_t cellWidth,
                     int32_t cellHeight, int32_t gapX, int32_t gapY, bool singleCellTexture, bool createFont) {
    atlas.Release();
    atlas.fontIndex = fontIndex;
    atlas.width = width;
    atlas.height = height;
    atlas.cellWidth = cellWidth;
    atlas.cellHeight = cellHeight;
    atlas.gapX = static_cast<int16_t>(gapX);
    atlas.gapY = static_cast<int16_t>(gapY);
    atlas.singleCellTexture = singleCellTexture ? 1 : 0;
    // Comes before the line height and ascent, which are read from the font. Without createFont
    // they follow the font already in place.
    if (createFont) CreateTextFont(cellWidth, cellHeight);
    const TextFont* font = GetTextFont();
    atlas.lineHeight = std::max(cellHeight + gapY, font != nullptr ? font->requestedHeight : 0);
    atlas.ascent = font != nullptr ? font->ascent : 0.0f;
    atlas.textures[0].Create(width, height);
    if (singleCellTexture) atlas.textures[2].Create(cellWidth + gapX, atlas.lineHeight);
    // The row pitch is gapY plus a line height that already includes gapY. For 4096 x 4096 with
    // cell 40 and gap 4 the pitch is 48 by 44, giving 85 rows of 93 cells, 7905 in all.
    atlas.capacity = (height / (gapY + atlas.lineHeight)) * (width / (gapX + cellWidth));
    // Must come before the loop below, since it resets the cells the loop fills in.
    InitAtlasCache(atlas, LoadFontGlyph);
    const int32_t columns = width / (gapX + cellWidth);
    for (int32_t i = 0; i < atlas.capacity; ++i) {
        const int32_t r = i / columns;
        const int32_t c = i % columns;
        GlyphCell& cell = atlas.cells[static_cast<std::size_t>(i)];
        const auto w = static_cast<float>(width);
        const auto h = static_cast<float>(height);
        cell.u = static_cast<float>(c * (gapX + cellWidth)) / w;
        // Sampling starts one texel row below cellY: the second row of cells at pitch 48 has cellY
        // 48 and v 49 / 4096.
        cell.v = static_cast<float>(r * (gapY + atlas.lineHeight)) / h + 1.0f / h;
        cell.du = static_cast<float>(cellWidth) / w;
        cell.dv = static_cast<float>(atlas.lineHeight) / h;
        cell.cellX = static_cast<float>(c * (gapX + cellWidth));
        cell.cellY = static_cast<float>(r * (gapY + atlas.lineHeight));
    }
}

int32_t PreloadGlyphs(GlyphAtlas& atlas, const char* text) {
    if (text == nullptr || atlas.capacity <= 0) return 0;
    // Pinned glyphs may take four fifths of the cells, 244 of 306, which leaves the rest for
    // characters met while drawing.
    const auto limit = static_cast<int32_t>(0.8 * atlas.capacity);
    int32_t pinned = 0;
    char32_t code = 0;
    while (atlas.cache.CountInLists(1u << 1) < limit) {
        const int32_t length = utf8::DecodeTextChar(text, code);
        if (length == 0) break;
        text += length;
        // Counts lookups that gave a slot, not distinct characters; the limit above goes by the
        // cache's own count.
        if (atlas.cache.Lookup(code, &atlas, true)) ++pinned;
    }
    return pinned;
}

// The sheet goes first, so characters it supplies are already cached when the preload text asks
// for them, and the font draws only the others. A fontIndex of -1 stands for the atlas's own
// index.
void LoadAtlasGlyphs(GlyphAtlas& atlas, int32_t fontIndex) {
    RefitAtlasFont(atlas);
    uint32_t size = 0;
    if (uint8_t* block = LoadLanguageFile(kLanguageFontInfo, kFontInfoSheetEntry, &size)) {
        FontSheet sheet;
        const bool read = ReadFontSheet(std::span<const uint8_t>(block, size), sheet);
        if (!read) NoteDamagedLanguageFile(kLanguageFontInfo, "its glyph sheet is damaged");
        if (read) {
            const int32_t n = fontIndex != -1 ? fontIndex : atlas.fontIndex;
            atlas.cache.create = LoadSheetGlyph;
            atlas.sheet = &sheet;
            for (uint32_t i = 0; i < sheet.count; ++i) {
                const FontSheetRecord record = sheet.Record(i);
                if (record.code == 0) continue;
                // With an index of -1 in the atlas too, every record is taken. Otherwise the index
                // must name one of the 16 mask bits, which also keeps the shift in range; index 3
                // tests 0x0008.
                if (n != -1 && (n < 0 || n > 15 || (record.fontMask & (1u << n)) == 0)) continue;
                atlas.glyphIndex = i;
                // A record holds a single UTF-16 unit, so half a surrogate pair cannot name a
                // character. Such records go to key 0, which FindGlyph does not look up.
                const uint32_t key = record.code >= 0xD800 && record.code <= 0xDFFF ? 0 : record.code;
                atlas.cache.Lookup(key, &atlas, true);
            }
            // The sheet is a local whose views end with the block, so the pointer must not stay
            // behind.
            atlas.sheet = nullptr;
        }
        AlignedFree(block);
    }
    // Must be restored even when no sheet was read, and before any further lookup: LoadSheetGlyph
    // would follow the null sheet pointer.
    atlas.cache.create = LoadFontGlyph;
    PreloadGlyphsFromFontInfo(atlas, kFontInfoPreloadEntry);
    if (fontIndex != -1) RefitAtlasFont(atlas);
}

// Expects a header and image that passed their checks; the height is a divisor here. Texels and
// records are copied, so the caller may free its blocks afterwards.
void LoadPrebuiltAtlas(GlyphAtlas& atlas, int32_t fontIndex, const FontAtlasHeader& header,
                       std::span<const uint8_t> image) {
    atlas.Release();
    atlas.kind = kAtlasKindPrebuilt;
    atlas.width = header.width;
    atlas.height = header.height;
    atlas.cellWidth = header.cellWidth;
    atlas.cellHeight = header.cellHeight;
    atlas.gapX = static_cast<int16_t>(std::clamp(header.gapX, 0, 0x7FFF));
    atlas.gapY = static_cast<int16_t>(std::clamp(header.gapY, 0, 0x7FFF));
    atlas.lineHeight = header.cellHeight + atlas.gapY;
    atlas.ascent = header.ascent;
    atlas.singleCellTexture = 0;
    atlas.textures[0].Create(header.width, header.height);
    AtlasTexture& holder = atlas.textures[0];
    std::memcpy(holder.pixels.data(), image.data(), std::min<std::size_t>(holder.pixels.size(), image.size()));
    // One cell per record, with none to spare.
    atlas.capacity = header.count;
    InitAtlasCache(atlas, RefuseGlyph);
    // Two texel rows in texture coordinates, by which each glyph's v is moved up below.
    const float texel = 2.0f / static_cast<float>(header.height);
    for (int32_t i = 0; i < header.count; ++i) {
        const FontAtlasRecord record = header.Record(i);
        uint32_t code = record.code;
        if (code >= 0xD800 && code <= 0xDBFF && record.low >= 0xDC00 && record.low <= 0xDFFF) {
            // Joins the pair and takes off both surrogate bases in one step: 0xD83D and 0xDE00
            // give 56685568 + 56832 - 56613888 = 128512, which is U+1F600.
            code = code * 1024 + record.low - 56613888u;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0;
        }
        // Inserted directly, without the create callback, which refuses every code in this atlas.
        auto* cell = reinterpret_cast<GlyphCell*>(atlas.cache.InsertInto(code, 1));
        if (cell == nullptr) break;
        cell->code = code;
        cell->flags = 0;
        cell->u = record.u;
        cell->v = record.v - texel;
        cell->du = record.du;
        cell->dv = record.dv;
        cell->left = record.left;
        cell->advance = record.advance;
        // This one kana gets a fixed width whatever its record says.
        cell->width = code == 0x3046 ? 32.0f : record.width;
        cell->top = record.top;
        cell->source = 0;
    }
    // FindGlyph applies these: with index 1 an accented e is drawn as a plain e and a long dash as
    // a hyphen.
    if (fontIndex == 1) {
        atlas.SetRemap(0x00E9, 0x0065);
        atlas.SetRemap(0x2014, 0x002D);
    } else if (fontIndex == 0) {
        atlas.SetRemap(0x777A, 0x5019);
    }
}

void LoadPrebuiltAtlasFromFontInfo() {
    GlyphAtlas& atlas = GetFontManager().atlases[2];
    // Released before loading, so when either entry fails the atlas is empty and FindGlyph returns
    // null for it.
    atlas.Release();
    PrebuiltEntries entries;
    entries.header = LoadLanguageFile(kLanguageFontInfo, kFontInfoAtlasEntry, &entries.headerSize);
    entries.image = LoadLanguageFile(kLanguageFontInfo, kFontInfoImageEntry, &entries.imageSize);
    if (entries.header == nullptr || entries.image == nullptr || entries.headerSize == 0 || entries.imageSize == 0) {
        // A missing entry is passed over quietly; only two loaded entries, at least one of them
        // empty, are noted as damage.
        if (entries.header != nullptr && entries.image != nullptr) {
            NoteDamagedLanguageFile(kLanguageFontInfo, "its prebuilt glyph atlas is empty");
        }
        return;
    }
    FontAtlasHeader header;
    const std::span<const uint8_t> image(entries.image, entries.imageSize);
    if (!ReadFontAtlasHeader(std::span<const uint8_t>(entries.header, entries.headerSize), header) ||
        !CheckFontAtlasImage(header, image)) {
        NoteDamagedLanguageFile(kLanguageFontInfo, "its prebuilt glyph atlas is damaged");
        return;
    }
    LoadPrebuiltAtlas(atlas, GetLanguageFontIndex(), header, image);
}

// The first atlas must be set up before the second, which makes no font of its own and takes its
// line height and ascent from the one in place.
void SetupGlyphAtlases(int fontIndex) {
    if (fontIndex == -1) fontIndex = GetLanguageFontIndex();
    FontManager& manager = GetFontManager();
    GlyphAtlas& first = manager.atlases[0];
    if (fontIndex == 1) {
        SetupGlyphAtlas(first, fontIndex, 4096, 4096, 40, 40, 4, 4, false, true);
    } else {
        SetupGlyphAtlas(first, fontIndex, 1024, 1024, 10, 10, 2, 2, false, true);
    }
    ResetCellCodes(first);
    LoadAtlasGlyphs(first, fontIndex);
    PreloadSecondText(first);
    SetupGlyphAtlas(manager.atlases[1], fontIndex, 256, 256, 4, 4, 1, 1, true, false);
    manager.atlases[2].fontIndex = fontIndex;
    LoadPrebuiltAtlasFromFontInfo();
}

// Keeps the textures and cell grids and changes only the glyphs. The new font and the prebuilt
// atlas take their index from GetLanguageFontIndex, not from this argument. An index equal to the
// first atlas's returns at once, without reloading the prebuilt atlas.
void SwitchFontLanguage(int32_t fontIndex) {
    FontManager& manager = GetFontManager();
    if (fontIndex == manager.atlases[0].fontIndex) return;
    // A higher index reloads only the prebuilt atlas and leaves the stored index of the other two
    // unchanged.
    if (fontIndex < 5) {
        for (int32_t i = 0; i < 2; ++i) {
            GlyphAtlas& atlas = manager.atlases[static_cast<std::size_t>(i)];
            if (atlas.cells.empty()) continue;  // never set up
            atlas.cache.Flush(&atlas);
            atlas.cache.RebuildFreeList();
            // Stored before LoadAtlasGlyphs, which is called with -1 and so filters the sheet by
            // this value.
            atlas.fontIndex = fontIndex;
            ResetCellCodes(atlas);
            RefitAtlasFont(atlas);
            if (i == 0) {
                LoadAtlasGlyphs(atlas, -1);
                PreloadSecondText(atlas);
            }
        }
    }
    LoadPrebuiltAtlasFromFontInfo();
}
