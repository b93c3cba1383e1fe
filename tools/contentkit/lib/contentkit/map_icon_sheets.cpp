#include "contentkit/map_icon_sheets.h"

#include "contentkit/dds_writer.h"
#include "contentkit/font_info_writer.h"

#include "draw2d/providers/boot_logo.h"
#include "draw2d/language_files.h"
#include "map/overlays/status_icon_draw.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

namespace contentkit {

namespace {

constexpr int32_t kCellWidth = kStatusIconWidth;
constexpr int32_t kCellHeight = kStatusIconHeight;
// The side of the transparent picture that stands for a texture the map never reads.
constexpr uint32_t kUnreadSide = 4;

struct Colour {
    uint8_t r, g, b, a;
};
constexpr Colour kWhite{255, 255, 255, 255};
constexpr Colour kRim{24, 24, 32, 255};
constexpr Colour kShadow{0, 0, 0, 160};

// An RGBA image of whole icon cells, transparent until drawn on; shapes are blended over it, edges smoothed by 4 x 4
// samples a pixel.
class Canvas {
public:
    Canvas(int32_t columns, int32_t rows)
        : width_(columns * kCellWidth), height_(rows * kCellHeight),
          rgba_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0) {}

    // Fills what `inside` holds for (x, y in cell texels, centres at .5) within the box of cell (column, row).
    void Fill(int32_t column, int32_t row, float left, float top, float right, float bottom, Colour colour,
              const std::function<bool(float, float)>& inside) {
        const int32_t x0 = std::max(0, static_cast<int32_t>(std::floor(left)));
        const int32_t y0 = std::max(0, static_cast<int32_t>(std::floor(top)));
        const int32_t x1 = std::min(kCellWidth, static_cast<int32_t>(std::ceil(right)));
        const int32_t y1 = std::min(kCellHeight, static_cast<int32_t>(std::ceil(bottom)));
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy) {
                    for (int sx = 0; sx < 4; ++sx) {
                        hits += inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                       static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f);
                    }
                }
                if (hits != 0) Blend(column * kCellWidth + x, row * kCellHeight + y, colour, hits / 16.0f);
            }
        }
    }

    void Disc(int32_t column, int32_t row, float cx, float cy, float radius, Colour colour) {
        Fill(column, row, cx - radius, cy - radius, cx + radius, cy + radius, colour, [=](float x, float y) {
            return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
        });
    }

    // An elliptic ring `thickness` wide inside the ellipse of radii (rx, ry).
    void Ring(int32_t column, int32_t row, float cx, float cy, float rx, float ry, float thickness, Colour colour) {
        Fill(column, row, cx - rx, cy - ry, cx + rx, cy + ry, colour, [=](float x, float y) {
            const float outer = (x - cx) * (x - cx) / (rx * rx) + (y - cy) * (y - cy) / (ry * ry);
            const float ix = rx - thickness, iy = ry - thickness;
            const float inner = (x - cx) * (x - cx) / (ix * ix) + (y - cy) * (y - cy) / (iy * iy);
            return outer <= 1.0f && inner > 1.0f;
        });
    }

    // A diamond of the half diagonal.
    void Diamond(int32_t column, int32_t row, float cx, float cy, float half, Colour colour) {
        Fill(column, row, cx - half, cy - half, cx + half, cy + half, colour,
             [=](float x, float y) { return std::abs(x - cx) + std::abs(y - cy) <= half; });
    }

    // A stroke from (ax, ay) to (bx, by) with round ends.
    void Stroke(int32_t column, int32_t row, float ax, float ay, float bx, float by, float width, Colour colour) {
        const float r = width / 2.0f;
        Fill(column, row, std::min(ax, bx) - r, std::min(ay, by) - r, std::max(ax, bx) + r, std::max(ay, by) + r,
             colour, [=](float x, float y) {
                 const float dx = bx - ax, dy = by - ay;
                 const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
                 const float px = ax + t * dx - x, py = ay + t * dy - y;
                 return px * px + py * py <= r * r;
             });
    }

    // A white-on-transparent line image (as DrawTextLineImage draws it) laid over with its coverage, centred on
    // (cx, cy) of the cell.
    void Text(int32_t column, int32_t row, float cx, float cy, int32_t boxWidth, int32_t boxHeight,
              std::span<const uint8_t> line, Colour colour) {
        const int32_t left = static_cast<int32_t>(std::lround(cx)) - boxWidth / 2;
        const int32_t top = static_cast<int32_t>(std::lround(cy)) - boxHeight / 2;
        for (int32_t y = 0; y < boxHeight; ++y) {
            for (int32_t x = 0; x < boxWidth; ++x) {
                const int32_t cellX = left + x, cellY = top + y;
                if (cellX < 0 || cellY < 0 || cellX >= kCellWidth || cellY >= kCellHeight) continue;
                const uint8_t coverage = line[(static_cast<std::size_t>(y) * boxWidth + x) * 4 + 3];
                if (coverage != 0) {
                    Blend(column * kCellWidth + cellX, row * kCellHeight + cellY, colour, coverage / 255.0f);
                }
            }
        }
    }

    std::vector<uint8_t> Dds() const {
        return WriteDdsRgba8(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_), rgba_);
    }

private:
    void Blend(int32_t x, int32_t y, Colour colour, float coverage) {
        uint8_t* p = &rgba_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        const float sa = colour.a / 255.0f * coverage;
        const float da = p[3] / 255.0f;
        const float oa = sa + da * (1.0f - sa);
        if (oa <= 0.0f) return;
        const uint8_t src[3] = {colour.r, colour.g, colour.b};
        for (int c = 0; c < 3; ++c) {
            p[c] = static_cast<uint8_t>(std::lround((src[c] * sa + p[c] * da * (1.0f - sa)) / oa));
        }
        p[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
    }

    int32_t width_, height_;
    std::vector<uint8_t> rgba_;
};

// Numbers drawn with the language's font, white on transparent, in boxes of their badge's size.
class NumberPen {
public:
    explicit NumberPen(int language)
        : font_(kLanguageFontIndex[static_cast<std::size_t>(std::clamp(language, 0, kUiLanguageCount - 1))]) {}

    bool Draw(Canvas& canvas, int32_t column, int32_t row, float cx, float cy, int32_t height, int32_t number,
              std::string& error, bool shadow = false) {
        const int32_t box = height * 2;
        std::vector<uint8_t> line;
        if (!DrawTextLineImage(std::to_string(number), font_, height, static_cast<uint32_t>(box),
                               static_cast<uint32_t>(box), line, error)) {
            return false;
        }
        if (shadow) canvas.Text(column, row, cx + 3, cy + 3, box, box, line, kShadow);
        canvas.Text(column, row, cx, cy, box, box, line, kWhite);
        return true;
    }

private:
    int32_t font_;
};

// A round badge with a dark rim and, when given, a number in it.
bool Badge(Canvas& canvas, NumberPen& pen, int32_t row, float cx, float cy, float radius, Colour fill, int32_t number,
           std::string& error) {
    canvas.Disc(0, row, cx, cy, radius, kRim);
    canvas.Disc(0, row, cx, cy, radius - 4.0f, fill);
    return number < 0 || pen.Draw(canvas, 0, row, cx, cy + 1.0f, static_cast<int32_t>(radius * 1.25f), number, error);
}

// Where the figures stand in a cell: the piece shows through the middle (about x 40..150, from above the cell's top
// down to y 80), so the badges take the corners below it and the small marks the edges beside it.
constexpr float kBadgeRadius = 28.0f;
constexpr float kLeftBadgeX = 32.0f, kRightBadgeX = 160.0f, kBadgeY = 128.0f;
constexpr float kMarkRadius = 17.0f;
constexpr float kEdgeLeftX = 20.0f, kEdgeRightX = 172.0f, kEdgeTopY = 20.0f, kEdgeMiddleY = 64.0f;
constexpr float kFlagX = 171.0f, kFlagY = 62.0f, kFlagRadius = 20.0f;

// Row counts of the images the map reads: the battle count 0..10 (row = the count), the supports left 1..9 (row =
// count - 1), three targeting marks, the mode and the second state, one state mark, the end-of-action mark and ten
// combo digits (row = combo - 1).
constexpr int32_t kBattleCountRows = 11;
constexpr int32_t kSupportRows = 9;
constexpr int32_t kTargetingRows = 3;
constexpr int32_t kComboRows = 10;
// The placement markers: three columns of ten, position n at column n / 10, row n % 10, showing n + 1.
constexpr int32_t kMarkerColumns = 3;
constexpr int32_t kMarkersPerColumn = 10;

constexpr Colour kBattleCountFill{232, 120, 32, 255};
constexpr Colour kSupportFill{40, 160, 88, 255};
constexpr Colour kComboFill{208, 48, 64, 255};
constexpr Colour kActionEndFill{48, 112, 208, 255};
constexpr Colour kStateFill{224, 64, 160, 255};
constexpr Colour kModeFills[2] = {{64, 200, 232, 255}, {160, 96, 232, 255}};
constexpr Colour kTargetingColours[kTargetingRows] = {{240, 72, 56, 255}, {248, 208, 48, 255}, {72, 208, 240, 255}};

bool SheetA(int language, std::vector<std::vector<uint8_t>>& images, std::string& error) {
    NumberPen pen(language);
    // Image 0: the placement markers, white (the marker's kind tints them): a ring on the cell's ground with the
    // position's number in it, below a piece that stands on the cell.
    Canvas markers(kMarkerColumns, kMarkersPerColumn);
    for (int32_t n = 0; n < kMarkerColumns * kMarkersPerColumn; ++n) {
        const int32_t column = n / kMarkersPerColumn, row = n % kMarkersPerColumn;
        markers.Ring(column, row, 96.0f, 128.0f, 84.0f, 28.0f, 7.0f, kWhite);
        if (!pen.Draw(markers, column, row, 96.0f, 129.0f, 40, n + 1, error, true)) return false;
    }
    images[0] = markers.Dds();
    // Image 2: the targeting marks, a ring round the piece's foot.
    Canvas targeting(1, kTargetingRows);
    for (int32_t row = 0; row < kTargetingRows; ++row) {
        targeting.Ring(0, row, 96.0f, 136.0f, 60.0f, 18.0f, 6.0f, kRim);
        targeting.Ring(0, row, 96.0f, 135.0f, 58.0f, 16.0f, 4.0f, kTargetingColours[row]);
    }
    images[2] = targeting.Dds();
    // Image 3: row 0 the mode (right edge, top), row 1 the second state (left edge, middle); drawn grey when dim.
    Canvas modes(1, 2);
    modes.Diamond(0, 0, kEdgeRightX, kEdgeTopY, kMarkRadius, kRim);
    modes.Diamond(0, 0, kEdgeRightX, kEdgeTopY, kMarkRadius - 4.0f, kModeFills[0]);
    modes.Diamond(0, 1, kEdgeLeftX, kEdgeMiddleY, kMarkRadius, kRim);
    modes.Diamond(0, 1, kEdgeLeftX, kEdgeMiddleY, kMarkRadius - 4.0f, kModeFills[1]);
    images[3] = modes.Dds();
    // Image 8: the battle count, a badge below the piece on the right; row 0 (no count) stays empty.
    Canvas counts(1, kBattleCountRows);
    for (int32_t row = 1; row < kBattleCountRows; ++row) {
        if (!Badge(counts, pen, row, kRightBadgeX, kBadgeY, kBadgeRadius, kBattleCountFill, row, error)) return false;
    }
    images[8] = counts.Dds();
    return true;
}

bool SheetB(int language, std::vector<std::vector<uint8_t>>& images, std::string& error) {
    NumberPen pen(language);
    // Image 0: the supports left, a badge below the piece on the left.
    Canvas supports(1, kSupportRows);
    for (int32_t row = 0; row < kSupportRows; ++row) {
        if (!Badge(supports, pen, row, kLeftBadgeX, kBadgeY, kBadgeRadius, kSupportFill, row + 1, error)) return false;
    }
    images[0] = supports.Dds();
    // Image 1: the state mark, left edge, top.
    Canvas state(1, 1);
    state.Disc(0, 0, kEdgeLeftX, kEdgeTopY, kMarkRadius, kRim);
    state.Disc(0, 0, kEdgeLeftX, kEdgeTopY, kMarkRadius - 4.0f, kStateFill);
    images[1] = state.Dds();
    return true;
}

bool MarkGroup(int language, std::vector<std::vector<uint8_t>>& images, std::string& error) {
    NumberPen pen(language);
    // Texture 2: the end-of-action mark, a tick in a badge on the right edge.
    Canvas actionEnd(1, 1);
    Badge(actionEnd, pen, 0, kFlagX, kFlagY, kFlagRadius, kActionEndFill, -1, error);
    actionEnd.Stroke(0, 0, kFlagX - 9.0f, kFlagY, kFlagX - 2.0f, kFlagY + 7.0f, 5.0f, kWhite);
    actionEnd.Stroke(0, 0, kFlagX - 2.0f, kFlagY + 7.0f, kFlagX + 9.0f, kFlagY - 7.0f, 5.0f, kWhite);
    images[2] = actionEnd.Dds();
    // Texture 6: the combo count in a badge at the same place.
    Canvas combos(1, kComboRows);
    for (int32_t row = 0; row < kComboRows; ++row) {
        if (!Badge(combos, pen, row, kFlagX, kFlagY, kFlagRadius, kComboFill, row + 1, error)) return false;
    }
    images[6] = combos.Dds();
    return true;
}

}  // namespace

const std::vector<uint8_t>* MapIconImages::Find(int imageId, int n) const {
    const int set = imageId - kStatusSheetAImageId;
    if (set < 0 || set >= static_cast<int>(sets.size())) return nullptr;
    const auto& images = sets[static_cast<std::size_t>(set)];
    if (n < 0 || static_cast<std::size_t>(n) >= images.size() || images[static_cast<std::size_t>(n)].empty()) {
        return nullptr;
    }
    return &images[static_cast<std::size_t>(n)];
}

bool DrawMapIconImages(int language, MapIconImages& images, std::string& error) {
    const std::span<const uint8_t> counts = GetLanguageTextureCounts(language);
    for (std::size_t set = 0; set < images.sets.size(); ++set) {
        images.sets[set].assign(counts[static_cast<std::size_t>(kStatusSheetAImageId) + set], {});
    }
    if (!SheetA(language, images.sets[0], error) || !SheetB(language, images.sets[1], error) ||
        !MarkGroup(language, images.sets[2], error)) {
        return false;
    }
    // The textures of the three ids that the map never reads are loaded with the rest at start-up: the smallest
    // picture keeps them from holding memory.
    const std::vector<uint8_t> unread = WriteDdsRgba8(kUnreadSide, kUnreadSide,
                                                      std::vector<uint8_t>(std::size_t{kUnreadSide} * kUnreadSide * 4));
    for (auto& set : images.sets) {
        for (auto& image : set) {
            if (image.empty()) image = unread;
        }
    }
    return true;
}

}  // namespace contentkit
