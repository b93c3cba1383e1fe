// The piece data reader on arbitrary bytes: data shorter than the header and the 512 icon records is refused, and an
// accepted file's records all lie on the sheets' layout.
#include "map/pieces/map_piece_data.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MapPieceData pieces;
    if (!ReadMapPieceData(std::span<const uint8_t>(data, size), pieces)) {
        if (size >= kMapPieceDataSize) __builtin_trap();
        return 0;
    }
    if (size < kMapPieceDataSize) __builtin_trap();
    for (int32_t row = 0; row < kMapIconRows; ++row) {
        const MapIconRecord& record = pieces.records[static_cast<size_t>(row)];
        const IconRowSplit split = SplitIconRow(row);
        if (split.sheet < 0 || split.sheet > 1) __builtin_trap();
        for (int32_t frame = 0; frame < 4; ++frame) {
            const IconFrameRect rect = GetIconFrameRect(split.rowInSheet, frame, record.large != 0);
            if (rect.u < 0 || rect.u + rect.width > 4096 || rect.v < 0 || rect.v + rect.height > 4096) __builtin_trap();
        }
        const float scale = IconSizeClassScale(record.sizeClass);
        if (scale < 1.0f || scale > 1.5f) __builtin_trap();
    }
    return 0;
}
