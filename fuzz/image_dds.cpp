// DDS decoding of arbitrary bytes, through the decoder choice every image takes.
#include "graphics/core/image_reader.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Opens the input as an image and decodes it into a buffer of four bytes per pixel, unless the
// announced size is too large.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    sce::SampleUtil::Graphics::ImageReader reader;
    if (reader.Open(data, size) == 0) {
        const uint64_t pixels = uint64_t{reader.GetWidth()} * reader.GetHeight();
        // 2048 x 2048 still passes and takes 16 MiB.
        if (pixels <= (uint64_t{1} << 22)) {
            std::vector<uint8_t> out(pixels * 4);
            reader.ReadPixels(out.data(), 0);
        }
    }
    reader.Close();
    return 0;
}
