/*
 * Draws single characters as 8-bit coverage with FreeType, using a text face opened at once and a
 * CJK face opened the first time the text face lacks a character. Measuring and rendering both go
 * through one loading step, which picks the face, applies synthetic bold or slant and leaves the
 * bitmap in that face's glyph slot. The slot is shared by all glyphs of a face, so a result has to
 * be copied out before the next load. Both faces depend on one FreeType library, which must
 * outlive them.
 */
#include "platform/font/glyph_rasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <cstring>

namespace plat::font {

struct GlyphRasterizer::Face {
    FontFile file;
    FT_Face face = nullptr;
    ~Face() {
        if (face != nullptr) FT_Done_Face(face);
    }
};

namespace {

FT_Library AsLibrary(void* library) { return static_cast<FT_Library>(library); }

// Sizes a face so that its ascent plus descent is `height` pixels and, for a width above 0, its average character
// (the OS/2 table's, else half the em) `width` pixels wide.
bool SizeRasterFace(FT_Face face, int32_t height, int32_t width) {
    // The request is in 26.6 fixed point, so 64 pixels become 4096. A width left at 0 makes
    // FreeType use the vertical scale for both directions.
    FT_Size_RequestRec request{};
    request.type = FT_SIZE_REQUEST_TYPE_REAL_DIM;
    request.height = static_cast<FT_Long>(height) * 64;
    if (FT_Request_Size(face, &request) != 0) return false;
    if (width <= 0) return true;
    FT_Long average = face->units_per_EM / 2;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF; its average width is then not
    // usable and half the em stands in.
    if (os2 != nullptr && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) average = os2->xAvgCharWidth;
    if (average <= 0) return true;
    FT_Size_RequestRec scales{};
    scales.type = FT_SIZE_REQUEST_TYPE_SCALES;
    // This second request sets the scales directly, so the vertical one from the first request is
    // repeated to keep the height.
    scales.height = face->size->metrics.y_scale;
    // A 16.16 scale from font units to 26.6 pixels: width 32 with an average of 500 units gives 32
    // * 64 * 65536 / 500 = 268435, which maps 500 units to about 2048, or 32 pixels. The 64-bit
    // product is needed because large widths overflow 32 bits.
    scales.width = static_cast<FT_Long>(static_cast<int64_t>(width) * 64 * 65536 / average);
    return FT_Request_Size(face, &scales) == 0;
}

// The file's own style decides what is synthesised: fontconfig may report a slanted match for an upright file.
void NoteRasterSynthesis(FontFile& file, FT_Face face, const FaceRequest& request) {
    // Flags are only ever raised here, so what the font match already asked for is kept.
    if (request.italic && (face->style_flags & FT_STYLE_FLAG_ITALIC) == 0) file.oblique = true;
    if (request.weight >= 2 && (face->style_flags & FT_STYLE_FLAG_BOLD) == 0) file.embolden = true;
}

bool ValidRasterHeight(int32_t height) { return height >= 1 && height <= kMaxFaceHeight; }
bool ValidRasterWidth(int32_t width) { return width >= 0 && width <= kMaxFaceHeight; }

// 26.6 fixed point to whole pixels, rounding up (extents) or to nearest (steps).
int32_t CeilPixels(FT_Pos value) { return static_cast<int32_t>((value + 63) >> 6); }
// 95 (just under 1.5 pixels) gives 1 and 96 gives 2.
int32_t RoundPixels(FT_Pos value) { return static_cast<int32_t>((value + 32) >> 6); }

}  // namespace

GlyphRasterizer::GlyphRasterizer() = default;

GlyphRasterizer::~GlyphRasterizer() {
    // Members are destroyed only after this body, which would be after the library is gone, so the
    // faces are dropped by hand first.
    text_.reset();
    cjk_.reset();
    if (library_ != nullptr) FT_Done_FreeType(AsLibrary(library_));
}

std::unique_ptr<GlyphRasterizer> GlyphRasterizer::Open(const FaceRequest& request) {
    if (!ValidRasterHeight(request.height) || !ValidRasterWidth(request.width)) return nullptr;
    const std::optional<FontFile> file = MatchTextFace(request);
    if (!file) return nullptr;
    std::unique_ptr<GlyphRasterizer> rasterizer(new GlyphRasterizer());
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    // Handed over at once so that each failure below also frees the library. The local face is
    // declared later and therefore goes first.
    rasterizer->library_ = library;
    rasterizer->request_ = request;
    rasterizer->height_ = request.height;
    rasterizer->width_ = request.width;
    auto face = std::make_unique<Face>();
    face->file = *file;
    if (FT_New_Face(library, file->path.c_str(), file->index, &face->face) != 0) return nullptr;
    NoteRasterSynthesis(face->file, face->face, request);
    if (!SizeRasterFace(face->face, request.height, request.width)) return nullptr;
    rasterizer->text_ = std::move(face);
    return rasterizer;
}

bool GlyphRasterizer::SetHeight(int32_t height) { return SetSize(height, width_); }

bool GlyphRasterizer::SetSize(int32_t height, int32_t width) {
    if (!ValidRasterHeight(height) || !ValidRasterWidth(width)) return false;
    if (!SizeRasterFace(text_->face, height, width)) return false;
    if (cjk_ && !SizeRasterFace(cjk_->face, height, width)) return false;
    // Recorded for a CJK face that is opened later, which FaceFor sizes from these two values.
    height_ = height;
    width_ = width;
    return true;
}

LineMetrics GlyphRasterizer::Lines() const {
    const FT_Size_Metrics& m = text_->face->size->metrics;
    LineMetrics lines;
    lines.ascent = CeilPixels(m.ascender);
    // FreeType gives the descender as negative below the baseline. Negating before rounding makes
    // -650 into 11 pixels, so the lowest row is not cut off.
    lines.descent = CeilPixels(-m.descender);
    lines.lineHeight = RoundPixels(m.height);
    return lines;
}

GlyphRasterizer::Face* GlyphRasterizer::FaceFor(char32_t code, uint32_t& glyphIndex) {
    // FreeType returns index 0 for a character the face does not have, which is what sends the
    // search on to the CJK face.
    glyphIndex = FT_Get_Char_Index(text_->face, code);
    if (glyphIndex != 0) return text_.get();
    if (!cjkTried_) {
        // Set before the attempt, so a failed match or open is not repeated for every missing
        // character.
        cjkTried_ = true;
        if (const std::optional<FontFile> file = MatchCjkFace(request_)) {
            auto face = std::make_unique<Face>();
            face->file = *file;
            if (FT_New_Face(AsLibrary(library_), file->path.c_str(), file->index, &face->face) == 0 &&
                SizeRasterFace(face->face, height_, width_)) {
                NoteRasterSynthesis(face->file, face->face, request_);
                cjk_ = std::move(face);
            }
        }
    }
    if (!cjk_) return nullptr;
    glyphIndex = FT_Get_Char_Index(cjk_->face, code);
    return glyphIndex != 0 ? cjk_.get() : nullptr;
}

bool GlyphRasterizer::LoadGlyph(char32_t code, GlyphMetrics& metrics, Face*& face) {
    uint32_t glyphIndex = 0;
    face = FaceFor(code, glyphIndex);
    if (face == nullptr) return false;
    // Embedded bitmaps are refused because the synthetic styles below work on the outline.
    if (FT_Load_Glyph(face->face, glyphIndex, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = face->face->glyph;
    // Both styles must be applied before rendering. Emboldening can also widen the advance, which
    // is why the metrics are read from the slot afterwards.
    if (face->file.embolden) FT_GlyphSlot_Embolden(slot);
    if (face->file.oblique) FT_GlyphSlot_Oblique(slot);
    if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY && bitmap.width != 0 && bitmap.rows != 0) return false;
    metrics.originX = slot->bitmap_left;
    metrics.originY = slot->bitmap_top;
    metrics.width = static_cast<int32_t>(bitmap.width);
    metrics.height = static_cast<int32_t>(bitmap.rows);
    metrics.advance = RoundPixels(slot->advance.x);
    // A glyph with no pixels, such as a space, still succeeds and keeps its advance; the caller
    // gets an empty 0 x 0 box.
    if (metrics.width == 0 || metrics.height == 0) {
        metrics.width = metrics.height = 0;
        metrics.originY = 0;
    }
    return true;
}

bool GlyphRasterizer::Measure(char32_t code, GlyphMetrics& out) {
    Face* face = nullptr;
    GlyphMetrics metrics;
    if (!LoadGlyph(code, metrics, face)) return false;
    out = metrics;
    return true;
}

bool GlyphRasterizer::Render(char32_t code, GlyphImage& out) {
    Face* face = nullptr;
    GlyphMetrics metrics;
    if (!LoadGlyph(code, metrics, face)) return false;
    out.metrics = metrics;
    const std::size_t width = static_cast<std::size_t>(metrics.width);
    const std::size_t rows = static_cast<std::size_t>(metrics.height);
    out.coverage.assign(width * rows, 0);
    // Still holds the glyph LoadGlyph just rendered, since nothing has loaded into this face in
    // between.
    const FT_Bitmap& bitmap = face->face->glyph->bitmap;
    // The usual 256 grey levels give 255 and a plain copy. With 17 levels the divisor is 16, so a
    // source value of 8 becomes 8 * 255 / 16 = 127.
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (std::size_t row = 0; row < rows; ++row) {
        // Rows are copied one by one because the pitch may be larger than the width. A negative
        // pitch means the bottom row comes first in memory, so row 0 of 10 is read from 9 pitches
        // in.
        const unsigned char* source = bitmap.pitch >= 0
                                          ? bitmap.buffer + row * static_cast<std::size_t>(bitmap.pitch)
                                          : bitmap.buffer + (rows - 1 - row) * static_cast<std::size_t>(-bitmap.pitch);
        uint8_t* target = out.coverage.data() + row * width;
        if (levels == 255) {
            std::memcpy(target, source, width);
        } else {
            for (std::size_t x = 0; x < width; ++x) target[x] = static_cast<uint8_t>(source[x] * 255 / levels);
        }
    }
    return true;
}

std::string GlyphRasterizer::FileFor(char32_t code) {
    uint32_t glyphIndex = 0;
    // May open the CJK face as a side effect, just as measuring the character would.
    const Face* face = FaceFor(code, glyphIndex);
    return face != nullptr ? face->file.path : std::string();
}

}  // namespace plat::font
