// The area highlights: cell lists with a colour that swings around its second colour.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "data/onmap/map_grid.h"

namespace {

// Keeps a bounded list of map cells together with its colour. Reset sets the starting colours and
// allocates the list; AddCell, AddCellUnique and ListWritten then fill it no further than
// capacity_. SetColour copies a table row into the object, and CurrentColour mixes the two colours
// by phase_, which it advances on each call while a second colour is set.
struct HighlightColourRow {
    int16_t colour1[4];
    int16_t colour2[4];  // red below 0: the row has no colour 2
};

constexpr std::array<HighlightColourRow, 9> kHighlightColourRows = {{
    {{255, 50, 50, 160}, {255, 50, 50, 100}},
    {{0, 160, 255, 160}, {0, 160, 255, 100}},
    {{0, 160, 255, 160}, {0, 160, 255, 100}},
    {{0, 255, 80, 100}, {0, 255, 80, 40}},
    {{240, 240, 240, 200}, {240, 240, 240, 140}},
    {{160, 160, 20, 160}, {160, 160, 20, 100}},
    {{255, 120, 20, 200}, {255, 120, 20, 140}},
    {{255, 40, 255, 160}, {255, 40, 255, 100}},
    {{0, 255, 180, 160}, {0, 255, 180, 100}},
}};

}  // namespace

MapAreaHighlight::MapAreaHighlight() = default;
MapAreaHighlight::~MapAreaHighlight() { FreeCells(); }

void MapAreaHighlight::Allocate(uint16_t n) {
    FreeCells();
    // The kWriteSlack cells at the end are not part of capacity_, so neither AddCell nor
    // ListWritten counts them as room.
    cells_ = new MapHighlightCell[n + kWriteSlack];
    capacity_ = cells_ != nullptr ? n : 0;  // a failed allocation leaves a list that refuses every cell
}

void MapAreaHighlight::FreeCells() {
    delete[] cells_;
    cells_ = nullptr;
    capacity_ = 0;
    length_ = 0;
}

void MapAreaHighlight::Reset(uint16_t n) {
    std::fill(std::begin(colour1_), std::end(colour1_), uint8_t{160});
    std::fill(std::begin(colour2_), std::end(colour2_), uint8_t{160});
    hasColour2_ = 0;
    phase_ = 0;
    hideOnce = 0;
    Allocate(n);
}

int32_t MapAreaHighlight::Clear() {
    length_ = 0;
    return 0;
}

int32_t MapAreaHighlight::AddCell(int32_t x, int32_t y) {
    if (length_ >= capacity_) return -1;
    cells_[length_++] = {static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    return 0;
}

// Counts cells but writes none: with capacity 10 and length 8, n = 5 finds room for 2 and the
// length stops at 10.
void MapAreaHighlight::ListWritten(size_t n) {
    const size_t room = length_ < capacity_ ? capacity_ - length_ : 0;
    length_ = static_cast<uint16_t>(length_ + std::min(n, room));
}

int32_t MapAreaHighlight::AddCellUnique(int32_t x, int32_t y) {
    const MapHighlightCell cell{static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    // Compares the narrowed bytes, as they are stored, so x = 256 matches a listed 0. A duplicate
    // returns 0 even when the list is full.
    for (const MapHighlightCell& listed : Cells()) {
        if (listed.x == cell.x && listed.y == cell.y) return 0;
    }
    return AddCell(x, y);
}

bool MapAreaHighlight::SetColour(int32_t row) {
    if (row < 0 || row >= static_cast<int32_t>(kHighlightColourRows.size())) return hasColour2_ != 0;
    const HighlightColourRow& colours = kHighlightColourRows[static_cast<size_t>(row)];
    for (int i = 0; i < 4; ++i) colour1_[i] = static_cast<uint8_t>(colours.colour1[i] & 0xFF);
    if (colours.colour2[0] >= 0) {
        for (int i = 0; i < 4; ++i) colour2_[i] = static_cast<uint8_t>(colours.colour2[i] & 0xFF);
        hasColour2_ = 1;
    }
    return hasColour2_ != 0;
}

uint32_t MapAreaHighlight::CurrentColour() {
    uint8_t channels[4];
    if (hasColour2_ == 0) {
        std::copy(std::begin(colour1_), std::end(colour1_), channels);
    } else {
        const double c = std::cos(phase_ * std::numbers::pi / 180.0);
        for (int i = 0; i < 4; ++i) {
            // Row 3 has fourth channels 100 and 40, a swing of 60: phase 0 gives 100, phase 180
            // gives 40 - 60 = -20, which the clamp lifts to 0.
            const int32_t swing = static_cast<int32_t>((colour1_[i] - colour2_[i]) * c);
            channels[i] = static_cast<uint8_t>(std::clamp(swing + colour2_[i], 0, 255));
        }
        phase_ = static_cast<int16_t>(phase_ + 4);
        // 360 itself stays and acts as 0; the next step, 364, becomes 4, so a full swing takes 90
        // calls.
        if (phase_ > 360) phase_ = static_cast<int16_t>(phase_ - 360);
    }
    return uint32_t{channels[0]} | uint32_t{channels[1]} << 8 | uint32_t{channels[2]} << 16 |
           uint32_t{channels[3]} << 24;
}

void MapAreaHighlight::CurrentColourBytes(uint8_t (&out)[4]) {
    // This advances phase_ too, so asking for both forms in one frame doubles the speed of the
    // swing.
    const uint32_t colour = CurrentColour();
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(colour >> (8 * i));
}
