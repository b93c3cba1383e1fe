// A status-picture set file from arbitrary bytes, added to a set table and every row looked at.
#include "intermission/pictures/picture_sets.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    auto file = std::make_unique<PictureSetFile>();
    if (!ReadPictureSetFile({data, size}, *file)) return 0;
    PictureSetTable table;
    table.Add(std::move(file));
    int64_t sum = 0;
    for (int32_t n = 0; n < kPictureSetRows; ++n) {
        const PictureSetRow& row = table.Row(n);
        for (const PictureListElement& e : row.faces) sum += e.image + e.variant;
        for (const PictureListElement& e : row.whole) sum += e.image + e.alternative;
    }
    return sum == 1 ? 0 : 0;
}
