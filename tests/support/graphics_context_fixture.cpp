/*
 * Builds a graphics context with a 64 by 64 device at the first request and gives the same
 * pointer, or the same null, to later ones.
 */
#include "support/graphics_context_fixture.h"

#include "graphics/graphics_context.h"
#include "platform/window/window.h"

#include <cstdio>
#include <memory>

namespace testsupport {

namespace {

struct SharedContextHolder {
    std::unique_ptr<sce::SampleUtil::Graphics::Impl::GraphicsContextImpl> context;
    // Set before the attempt, so a refusal is remembered and its message is not printed again.
    bool tried = false;
};

SharedContextHolder gSharedContext;

}  // namespace

sce::SampleUtil::Graphics::Impl::GraphicsContextImpl* SharedGraphicsContext() {
    if (!gSharedContext.tried) {
        gSharedContext.tried = true;
        if (plat::window::MainWindow() != nullptr) {
            std::fprintf(stderr, "the main window belongs to another fixture\n");
        } else {
            auto context = std::make_unique<sce::SampleUtil::Graphics::Impl::GraphicsContextImpl>();
            context->InitGraphicsDevice(64, 64);  // ends the program when the device is unusable
            // Stored only once InitGraphicsDevice has returned.
            gSharedContext.context = std::move(context);
        }
    }
    return gSharedContext.context.get();
}

}  // namespace testsupport
