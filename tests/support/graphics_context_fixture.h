// The graphics context of a test program that draws through the graphics library: a GraphicsContextImpl on the
// hidden main window, made on first use and kept until the program ends.
//
// It owns the main window, so a test program uses either this or SharedGpuDevice (gl_context.h), never both.
#pragma once

namespace sce::SampleUtil::Graphics::Impl {
class GraphicsContextImpl;
}

namespace testsupport {

// The shared context, or null when it could not be made (the reason is printed once).
sce::SampleUtil::Graphics::Impl::GraphicsContextImpl* SharedGraphicsContext();

}  // namespace testsupport
