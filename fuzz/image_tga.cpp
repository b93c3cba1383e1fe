// TGA decoding of arbitrary bytes: header and size checks, then pixels into a buffer of the announced size.
#include "graphics/core/image_reader.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    sce::SampleUtil::Graphics::TgaReader reader;
    if (reader.ReadHeader(data, size) == 0) {
        std::vector<uint8_t> out(uint64_t{reader.GetWidth()} * reader.GetHeight() * 4);
        reader.ReadPixels(out.data(), 0);
    }
    reader.Close();
    return 0;
}
