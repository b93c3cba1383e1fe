/*
 * Wraps the shared GL device in a lazily built graphics context by handing its loader the device
 * and the device's immediate context.
 */
#include "support/gl_graphics_context.h"

#include "graphics/core/graphics_context.h"
#include "platform/gpu/device.h"
#include "support/gl_context.h"

#include <memory>

namespace testsupport {

sce::SampleUtil::Graphics::Impl::GraphicsContextImpl* SharedGraphicsContext() {
    static std::unique_ptr<sce::SampleUtil::Graphics::Impl::GraphicsContextImpl> context;
    if (!context) {
        plat::gpu::Device* device = SharedGpuDevice();
        // Nothing is stored on this path, so the next call asks for the device again.
        if (device == nullptr) return nullptr;
        context = std::make_unique<sce::SampleUtil::Graphics::Impl::GraphicsContextImpl>();
        context->GetLoaderImpl().SetDevice(device, &device->ImmediateContext());
    }
    return context.get();
}

}  // namespace testsupport
