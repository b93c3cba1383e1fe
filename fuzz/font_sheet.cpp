// Fuzzes the check of a "FontInfo.cpk" glyph sheet (entry 0): an accepted sheet lets every record and every texel of
// every glyph's box be read inside the entry.
#include "draw2d/text/font_info.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FontSheet sheet;
    if (!ReadFontSheet(std::span<const uint8_t>(data, size), sheet)) return 0;
    volatile uint32_t sink = 0;
    for (uint32_t i = 0; i < sheet.count && i < 4096; ++i) {
        const FontSheetRecord record = sheet.Record(i);
        sink = sink + record.code + static_cast<uint32_t>(record.width);
        for (uint32_t y = 0; y < sheet.boxHeight && y < 64; ++y) {
            for (uint32_t x = 0; x < sheet.boxWidth && x < 64; ++x) sink = sink + sheet.Texel(i, x, y);
        }
        // The last texel of the box, wherever it lies.
        sink = sink + sheet.Texel(i, sheet.boxWidth - 1u, sheet.boxHeight - 1u);
    }
    return 0;
}
