// The GPU side of model data: the buffers that meshes and skin palettes are drawn from.
//
// Model building works on CPU data; these calls are the one place where it reaches the graphics loader of the
// model loader (CreateVertexBuffer, CreateIndexBuffer, CreateUniformBuffer), maps a buffer, copies into it and
// unmaps it, and gives buffers back (ReleaseResource). Each creation returns null when no buffer could be made;
// every call accepts null buffers and a null loader.
#pragma once

#include <cstdint>
#include <span>

namespace sce::SampleUtil::Graphics {
class VertexBuffer;
class IndexBuffer;
class UniformBuffer;
}  // namespace sce::SampleUtil::Graphics

namespace sce::SampleUtil::Graphics::Collada {
class ColladaLoader;
}

namespace sce::SampleUtil::Graphics::Collada::Internal {

// A vertex buffer of bytes.size() bytes holding `bytes`.
VertexBuffer* CreateModelVertexBuffer(ColladaLoader* loader, std::span<const uint8_t> bytes);
// An index buffer of 2 x indices.size() bytes holding the 16-bit `indices`.
IndexBuffer* CreateModelIndexBuffer(ColladaLoader* loader, std::span<const uint16_t> indices);
// A uniform buffer of `size` bytes (a skin palette).
UniformBuffer* CreateModelUniformBuffer(ColladaLoader* loader, uint32_t size);
// Maps the buffer, copies `values` to its start and unmaps it.
void WriteModelUniformBuffer(UniformBuffer* buffer, std::span<const float> values);

void ReleaseModelBuffer(VertexBuffer* buffer);
void ReleaseModelBuffer(IndexBuffer* buffer);
void ReleaseModelBuffer(UniformBuffer* buffer);

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
