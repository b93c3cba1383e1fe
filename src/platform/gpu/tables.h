// How the layer's codes map onto OpenGL: one table per kind, all in tables.cpp. Internal to the GPU layer.
#pragma once
#include "platform/gpu/types.h"

#include <epoxy/gl.h>

namespace plat::gpu::gl {

enum class FormatKind : uint8_t { Color, Depth, DepthStencil };

struct FormatInfo {
    Format format;
    GLenum internalFormat;
    GLenum pixelFormat;  // for uploads and read-backs
    GLenum pixelType;
    uint8_t bytesPerPixel;
    uint8_t components;
    FormatKind kind;
    bool normalized;   // as a vertex attribute: integers read as 0..1 (or -1..1)
    bool integer;      // as a vertex attribute: read by integer inputs
    bool alphaOnly;    // one channel sampled as alpha (red, green and blue read 0)
};

// The entry of a format, or null for a format the layer does not know.
const FormatInfo* FindFormat(Format format);

GLenum BlendFactor(Blend blend);
GLenum BlendEquation(BlendOp op);
GLenum CompareFunc(Comparison comparison);
GLenum StencilOperation(StencilOp op);
GLenum PrimitiveMode(Topology topology);
GLenum Wrap(AddressMode mode);

// Minification and magnification filters of a sampler filter code.
GLenum MinFilter(Filter filter);
GLenum MagFilter(Filter filter);

}  // namespace plat::gpu::gl
