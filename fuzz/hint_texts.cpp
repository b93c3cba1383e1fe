// Fuzzes the hint texts reader: the header and offset checks, then every title it hands out is read to its end.
#include "data/hints/hint_texts.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "data/hints/hint_table.h"
#include "support/fuzz_support.h"

namespace {
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ApplyHintTexts({data, size});
    for (int32_t n = 0; n < kHintCount; ++n) fuzzsupport::Sink(std::strlen(GetHintRecord(n)->title));
    return 0;
}
