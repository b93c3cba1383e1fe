#include "app/settings/graphics_adapter.h"

#include "app/settings/display_host.h"
#include "app/settings/main_graphics.h"
#include "graphics/core/graphics_context.h"
#include "platform/gpu/device.h"

namespace {

// What the GL device can tell: the sample counts its colour and depth-stencil formats support. GL names no adapter
// and the device does not report its memory, so the identifier is 0 and the memory unknown.
class ContextAdapterInfo final : public GraphicsAdapterInfo {
public:
    uint64_t AdapterId() const override { return 0; }
    std::optional<uint64_t> DedicatedVideoMemory() const override { return std::nullopt; }
    bool SupportsSampleCount(int32_t samples) const override {
        plat::gpu::Device* device = CurrentDevice();
        if (device == nullptr || samples <= 0) return false;
        return Supports(*device, plat::gpu::Format::R8G8B8A8_UNORM, samples) &&
               Supports(*device, plat::gpu::Format::D24_UNORM_S8_UINT, samples);
    }

    static plat::gpu::Device* CurrentDevice() {
        sce::SampleUtil::Graphics::Impl::GraphicsContextImpl* context = GetGraphicsContextImpl();
        return context != nullptr ? context->GetDevice() : nullptr;
    }

private:
    static bool Supports(plat::gpu::Device& device, plat::gpu::Format format, int32_t samples) {
        uint32_t levels = 0;
        return device.CheckMultisampleQualityLevels(format, static_cast<uint32_t>(samples), levels) ==
                   plat::gpu::kOk &&
               levels > 0;
    }
};

}  // namespace

const GraphicsAdapterInfo* GetGraphicsAdapterInfo() {
    static const ContextAdapterInfo adapter;
    return ContextAdapterInfo::CurrentDevice() != nullptr ? &adapter : nullptr;
}
