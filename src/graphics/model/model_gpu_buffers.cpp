// Model buffers through the model loader's graphics loader.
#include "graphics/model/model_gpu_buffers.h"

#include "graphics/core/buffer.h"
#include "graphics/model/collada_loader.h"
#include "graphics/core/graphics_loader.h"

#include <algorithm>
#include <cstring>

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

// Passes a null loader on as a null graphics loader, which the create functions answer with a null
// buffer.
GraphicsLoader* GraphicsLoaderOfModel(ColladaLoader* loader) {
    return loader != nullptr ? loader->GetGraphicsLoader() : nullptr;
}

// Maps the buffer, copies `bytes` (as many as it holds) to its start and unmaps it.
template <typename TypedBuffer>
void FillModelBuffer(TypedBuffer* buffer, const void* bytes, std::size_t size) {
    // Returning early on a size of 0 avoids a pointless mapping and keeps the null pointer of an
    // empty span away from memcpy.
    if (buffer == nullptr || size == 0) return;
    // Copying 100 bytes into a buffer of 64 writes the first 64; in a larger buffer the bytes
    // after the copy are not written.
    size = std::min<std::size_t>(size, buffer->GetBuffer()->GetSize());
    if (void* mapped = buffer->Map()) {
        std::memcpy(mapped, bytes, size);
        buffer->Unmap();
    }
}

}  // namespace

// The caller keeps the returned buffer and gives it back through ReleaseModelBuffer.
VertexBuffer* CreateModelVertexBuffer(ColladaLoader* loader, std::span<const uint8_t> bytes) {
    GraphicsLoader* graphics = GraphicsLoaderOfModel(loader);
    VertexBuffer* buffer = nullptr;
    if (graphics != nullptr && graphics->CreateVertexBuffer(&buffer, static_cast<uint32_t>(bytes.size())) == 0) {
        FillModelBuffer(buffer, bytes.data(), bytes.size());
    }
    return buffer;
}

IndexBuffer* CreateModelIndexBuffer(ColladaLoader* loader, std::span<const uint16_t> indices) {
    GraphicsLoader* graphics = GraphicsLoaderOfModel(loader);
    IndexBuffer* buffer = nullptr;
    // The size is in bytes, not indices: 6 indices ask for 12 bytes.
    if (graphics != nullptr && graphics->CreateIndexBuffer(&buffer, static_cast<uint32_t>(indices.size_bytes())) == 0) {
        FillModelBuffer(buffer, indices.data(), indices.size_bytes());
    }
    return buffer;
}

// Writes no content; WriteModelUniformBuffer supplies it afterwards.
UniformBuffer* CreateModelUniformBuffer(ColladaLoader* loader, uint32_t size) {
    GraphicsLoader* graphics = GraphicsLoaderOfModel(loader);
    UniformBuffer* buffer = nullptr;
    if (graphics == nullptr || graphics->CreateUniformBuffer(&buffer, size) != 0) return nullptr;
    return buffer;
}

// Each write begins at the start of the buffer, so a shorter list replaces only the leading
// floats. A null buffer is ignored.
void WriteModelUniformBuffer(UniformBuffer* buffer, std::span<const float> values) {
    FillModelBuffer(buffer, values.data(), values.size_bytes());
}

// The pointer is passed by value, so the caller's own copy keeps its old value after the release.
void ReleaseModelBuffer(VertexBuffer* buffer) { ReleaseResource(buffer); }
void ReleaseModelBuffer(IndexBuffer* buffer) { ReleaseResource(buffer); }
void ReleaseModelBuffer(UniformBuffer* buffer) { ReleaseResource(buffer); }

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
