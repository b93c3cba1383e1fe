#include "app/settings/graphics_adapter.h"

#include "app/settings/display_host.h"
#include "app/settings/main_graphics.h"
#include "graphics/core/graphics_context.h"
#include "platform/gpu/adapter.h"
#include "platform/gpu/device.h"

namespace {

// What the GL driver tells: the adapter's PCI vendor and device ids (the identifier is vendor << 32 | device, 0 when
// neither is known), its dedicated memory where an extension tells it, and the sample counts its colour and
// depth-stencil formats support.
class ContextAdapterInfo final : public GraphicsAdapterInfo {
public:
    uint64_t AdapterId() const override {
        if (CurrentDevice() == nullptr) return 0;
        const plat::gpu::AdapterReport report = plat::gpu::QueryAdapter();
        return uint64_t{report.vendorId} << 32 | report.deviceId;
    }
    std::optional<uint64_t> DedicatedVideoMemory() const override {
        if (CurrentDevice() == nullptr) return std::nullopt;
        return plat::gpu::QueryAdapter().dedicatedMemory;
    }
    const char* MemorySource() const override {
        return CurrentDevice() != nullptr ? plat::gpu::QueryAdapter().memorySource : "none";
    }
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
