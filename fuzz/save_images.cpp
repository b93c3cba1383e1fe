// The save-image checks and their section reads. The first byte picks the file (0 system, 1 stage, 2 BGM data,
// 3 description, 4 keys, 5 a settings part read alone) and whether the image keeps the input's length (bit 7) or
// has its full size with the input at its start and zeros after it; the rest is the image.
#include "save/images/save_images.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t>& FuzzImage() {
    static std::vector<uint8_t> image;
    return image;
}

void ReadEverySection(std::span<uint8_t> image, const ImageLayout& layout, bool checked) {
    for (int s = 0; s < static_cast<int>(layout.sections.size()); ++s) {
        const auto section = ReadImageSection(std::span<const uint8_t>(image), layout, s);
        if (!section) {
            if (checked) __builtin_trap();  // a checked image has every section inside it
            continue;
        }
        volatile uint8_t touch = section->front();
        touch = section->back();
        (void)touch;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int kind = data[0] & 0x7F;
    const bool keepLength = (data[0] & 0x80) != 0;
    const std::span<const uint8_t> body(data + 1, size - 1);
    static constexpr std::size_t kSizes[] = {kSystemImageSize, kStageImageSize, kBgmDataImageSize,
                                             kDescImageSize,   kKeysImageSize,  kSettingsPartSize};
    if (kind >= 6) return 0;
    std::vector<uint8_t>& image = FuzzImage();
    const std::size_t full = kSizes[kind];
    image.assign(keepLength ? body.size() : full, 0);
    std::memcpy(image.data(), body.data(), std::min(body.size(), image.size()));
    const std::span<uint8_t> bytes(image);
    switch (kind) {
    case 0: {
        const bool ok = CheckSystemImage(bytes) == 1;
        (void)IsSystemVersion(bytes);
        (void)HasMapSave(bytes);
        ReadEverySection(bytes, kSystemLayout, ok);
        (void)RefreshSystemSettings(bytes);
        MarkNoMapSave(bytes);
        break;
    }
    case 1: {
        const bool ok = CheckStageImage(bytes) == 1;
        (void)IsStageVersion(bytes);
        ReadEverySection(bytes, kStageLayout, ok);
        break;
    }
    case 2: {
        const bool ok = CheckBgmDataImage(bytes) == 1;
        (void)IsBgmDataVersion(bytes);
        ReadEverySection(bytes, kBgmDataLayout, ok);
        break;
    }
    case 3: (void)CheckDescImage(bytes); break;
    case 4: (void)CheckKeysImage(bytes); break;
    default: (void)CheckSettingsPart(bytes); break;
    }
    return 0;
}
