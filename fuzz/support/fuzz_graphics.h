// The graphics loader of the fuzz targets that make GPU resources: a hidden window on SDL's offscreen driver (or
// the display the environment names), its GL device and a graphics context over it, made on first use and kept.
#pragma once
#include "graphics/core/graphics_context.h"
#include "platform/gpu/device.h"
#include "platform/window/window.h"

#include <cstdlib>
#include <memory>

namespace fuzzsupport {

// Null when no GL context can be made: the target then has nothing to fuzz.
inline sce::SampleUtil::Graphics::Impl::GraphicsContextImpl* FuzzGraphicsContext() {
    static std::unique_ptr<plat::gpu::Device> device;
    static std::unique_ptr<sce::SampleUtil::Graphics::Impl::GraphicsContextImpl> context;
    static bool tried = false;
    if (!tried) {
        tried = true;
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (plat::window::CreateMainWindow("fuzz", 64, 64) && plat::gpu::Device::Create(device) == plat::gpu::kOk) {
            context = std::make_unique<sce::SampleUtil::Graphics::Impl::GraphicsContextImpl>();
            context->GetLoaderImpl().SetDevice(device.get(), &device->ImmediateContext());
        }
    }
    return context.get();
}

inline sce::SampleUtil::Graphics::GraphicsLoader* FuzzGraphicsLoader() {
    auto* context = FuzzGraphicsContext();
    return context != nullptr ? static_cast<sce::SampleUtil::Graphics::GraphicsContext*>(context) : nullptr;
}

}  // namespace fuzzsupport
