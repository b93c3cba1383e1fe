/*
 * Builds one 64 x 36 graphics context on the first DrawingContext call and hands the same pointer
 * to later callers; the static holder owns it and releases it at program exit, so callers must
 * not.
 */
#include "draw2d/draw2d_fixture.h"

#include <memory>

namespace draw2dtest {

namespace {

struct OwnedContext {
    gfx::Impl::GraphicsContextImpl* context = nullptr;
    ~OwnedContext() {
        if (context != nullptr) sce::SampleUtil::ReleaseResource(static_cast<gfx::GraphicsContext*>(context));
    }
};
OwnedContext g_context;

}  // namespace

gfx::Impl::GraphicsContextImpl* DrawingContext() {
    if (g_context.context == nullptr) {
        g_context.context = new gfx::Impl::GraphicsContextImpl();
        g_context.context->InitGraphicsDevice(64, 36);
        EXPECT_EQ(g_context.context->ResizeFrameBuffer(64, 36, nullptr), 0);
    }
    return g_context.context;
}

}  // namespace draw2dtest
