// A graphics context over the test program's shared GL device (gl_context.h), for tests that create textures and
// read them back: its loader uses the shared device; it has no window or frame buffer of its own.
#pragma once

namespace sce::SampleUtil::Graphics::Impl {
class GraphicsContextImpl;
}

namespace testsupport {

// Made on first use and kept until the program ends; null when no GL context could be made.
sce::SampleUtil::Graphics::Impl::GraphicsContextImpl* SharedGraphicsContext();

}  // namespace testsupport
