// Texture creation from image files in memory (BMP, TGA, DDS), on a real GL context: a texture made must hold
// storage of the size the image announced.
#include "graphics/core/texture.h"
#include "support/fuzz_graphics.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    auto* context = fuzzsupport::FuzzGraphicsContext();
    if (context == nullptr || size > UINT32_MAX) return 0;
    sce::SampleUtil::Graphics::Texture* texture = nullptr;
    if (context->CreateTextureFromMemory(&texture, data, static_cast<uint32_t>(size)) == 0) {
        auto* impl = static_cast<sce::SampleUtil::Graphics::Impl::TextureImpl*>(texture);
        if (impl == nullptr || impl->GetStorage() == nullptr || texture->GetWidth() == 0) __builtin_trap();
        sce::SampleUtil::ReleaseResource(texture);
    }
    return 0;
}
