// Glyph rasterising for the glyph cache: one requested face at one cell height, Latin text from the face
// fontconfig picks for the request and CJK text from Noto Sans CJK, as 8-bit coverage.
#pragma once
#include "platform/font/font_match.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::font {

inline constexpr int32_t kMaxFaceHeight = 4096;

// Whole pixels, y up from the baseline.
struct LineMetrics {
    int32_t ascent = 0;      // baseline to the top of the tallest glyphs
    int32_t descent = 0;     // baseline down to the bottom of the lowest glyphs (positive)
    int32_t lineHeight = 0;  // baseline to baseline
};

struct GlyphMetrics {
    int32_t originX = 0;  // pen position to the left edge of the black box
    int32_t originY = 0;  // baseline up to the top edge of the black box
    int32_t width = 0;    // black box; 0 x 0 for a glyph without pixels (a space)
    int32_t height = 0;
    int32_t advance = 0;  // horizontal pen step to the next glyph
};

// A rendered glyph: width x height coverage values 0..255, rows top first, `width` bytes apart.
struct GlyphImage {
    GlyphMetrics metrics;
    std::vector<uint8_t> coverage;  // reused between renders
};

class GlyphRasterizer {
public:
    // Null when no installed font serves the request or the height is outside 1..kMaxFaceHeight.
    static std::unique_ptr<GlyphRasterizer> Open(const FaceRequest& request);
    ~GlyphRasterizer();
    GlyphRasterizer(const GlyphRasterizer&) = delete;
    GlyphRasterizer& operator=(const GlyphRasterizer&) = delete;

    // Sizes every face to a new cell height; false (size unchanged) outside 1..kMaxFaceHeight.
    bool SetHeight(int32_t height);
    // The same with an average character width (0: the face's own proportions; above kMaxFaceHeight: false).
    bool SetSize(int32_t height, int32_t width);
    int32_t Height() const { return height_; }
    int32_t Width() const { return width_; }
    // Of the text face.
    LineMetrics Lines() const;

    // False when no face has the character (the caller records an empty glyph).
    bool Measure(char32_t code, GlyphMetrics& out);
    bool Render(char32_t code, GlyphImage& out);

    // The font file that draws the character; empty when none does.
    std::string FileFor(char32_t code);

private:
    struct Face;
    GlyphRasterizer();
    Face* FaceFor(char32_t code, uint32_t& glyphIndex);
    // Loads and renders the glyph into its face's slot.
    bool LoadGlyph(char32_t code, GlyphMetrics& metrics, Face*& face);

    FaceRequest request_;
    int32_t height_ = 0;
    int32_t width_ = 0;
    void* library_ = nullptr;  // FT_Library
    std::unique_ptr<Face> text_;
    std::unique_ptr<Face> cjk_;
    bool cjkTried_ = false;
};

}  // namespace plat::font
