// GPU buffers of the graphics library: the general Buffer and the typed index, vertex and uniform buffers, with
// BufferInterface, through which buffers and textures are mapped for CPU writes.
//
// Mapping a buffer takes the graphics context's mutex and holds it until the unmap, so other threads that call
// into the context wait meanwhile; the mapping thread may go on calling it.
#pragma once
#include "graphics/core/resource.h"
#include "platform/gpu/types.h"

#include <cstdint>
#include <memory>

namespace plat::gpu {
class Buffer;
}

namespace sce::SampleUtil::Graphics {

class GraphicsLoader;

class BufferInterface {
public:
    virtual void* Map() = 0;
    virtual void Unmap() = 0;
    virtual GraphicsLoader* GetLoader() = 0;
    virtual int32_t GetBufferKind() = 0;  // 0 buffers, 2 2D textures
    virtual ~BufferInterface();
};

class Buffer : public Resource, public BufferInterface {
public:
    ~Buffer() override;
    virtual uint32_t GetSize() = 0;
    virtual uint32_t GetBindFlags() = 0;
    virtual int32_t GetUsage() = 0;
    virtual uint32_t GetStructureStride() = 0;
};

class IndexBuffer : public Resource, public BufferInterface {
public:
    ~IndexBuffer() override;
    virtual Buffer* GetBuffer() = 0;
};

class VertexBuffer : public Resource, public BufferInterface {
public:
    ~VertexBuffer() override;
    virtual Buffer* GetBuffer() = 0;
};

class UniformBuffer : public Resource, public BufferInterface {
public:
    ~UniformBuffer() override;
    virtual Buffer* GetBuffer() = 0;
};

namespace Impl {

class BufferImpl : public Buffer, public ResourceImpl {
public:
    BufferImpl();
    ~BufferImpl() override;
    const char* GetTypeName() const override { return "Graphics::Buffer"; }

    // Creates the storage: size raised to a multiple of 16, usage and bind flags as the library codes them, a
    // structured buffer when the stride is not 0. 0, or -1 when the device refuses (a line on standard output).
    int32_t Init(GraphicsLoader* loader, uint32_t size, int32_t usage, uint32_t bindFlags, uint32_t stride);
    // A dynamic, CPU-written, unstructured buffer bound as `gpuBind` and recorded with the library's bind flags.
    int32_t InitTyped(GraphicsLoader* loader, uint32_t size, uint32_t gpuBind, uint32_t recordedBindFlags);

    uint32_t GetSize() override { return m_size; }
    uint32_t GetBindFlags() override { return m_bindFlags; }
    int32_t GetUsage() override { return m_usage; }
    uint32_t GetStructureStride() override { return m_structureStride; }

    void* Map() override;
    void Unmap() override;
    GraphicsLoader* GetLoader() override { return m_loader; }
    int32_t GetBufferKind() override { return 0; }
    // Maps a dynamic vertex buffer without discarding what earlier draws still read; null for other buffers.
    void* MapForAppend();
    // Maps `size` bytes from `offset` of a dynamic vertex buffer (the pointer is to the first of them), giving fresh
    // storage when `discard` and otherwise keeping what earlier draws still read; null for other buffers.
    void* MapVertexRange(bool discard, uint32_t offset, uint32_t size);

    plat::gpu::Buffer* GetGpuBuffer() const { return m_gpuBuffer.get(); }

    std::unique_ptr<plat::gpu::Buffer> m_gpuBuffer;
    GraphicsLoader* m_loader = nullptr;
    uint32_t m_size = 0;
    uint32_t m_structureStride = 0;
    int32_t m_usage = 0;
    uint32_t m_bindFlags = 0;

private:
    void* MapWith(int mode, uint32_t offset, uint32_t size);
    bool m_holdsMutex = false;
};

// What sets the three typed buffers apart: their interface, type name, GPU binding and recorded bind flags.
struct IndexBufferKind {
    using Interface = IndexBuffer;
    static constexpr const char* kTypeName = "Graphics::IndexBuffer";
    static constexpr uint32_t kGpuBind = plat::gpu::bind::kIndexBuffer;
    static constexpr uint32_t kBindFlags = 16;
    static constexpr bool kMapOnCreation = false;
};
struct VertexBufferKind {
    using Interface = VertexBuffer;
    static constexpr const char* kTypeName = "Graphics::VertexBuffer";
    static constexpr uint32_t kGpuBind = plat::gpu::bind::kVertexBuffer;
    static constexpr uint32_t kBindFlags = 8;
    static constexpr bool kMapOnCreation = false;
};
struct UniformBufferKind {
    using Interface = UniformBuffer;
    static constexpr const char* kTypeName = "Graphics::UniformBuffer";
    static constexpr uint32_t kGpuBind = plat::gpu::bind::kUniformBuffer;
    static constexpr uint32_t kBindFlags = 32;
    static constexpr bool kMapOnCreation = true;  // mapped and unmapped once, so its storage exists before a draw
};

// An index, vertex or uniform buffer: a dynamic, CPU-written BufferImpl behind the kind's interface.
template <class Kind>
class TypedBufferImpl : public Kind::Interface, public ResourceImpl {
public:
    const char* GetTypeName() const override { return Kind::kTypeName; }
    int32_t Init(GraphicsLoader* loader, uint32_t size) {
        const int32_t result = m_buffer.InitTyped(loader, size, Kind::kGpuBind, Kind::kBindFlags);
        if constexpr (Kind::kMapOnCreation) {
            if (result == 0 && m_buffer.Map() != nullptr) m_buffer.Unmap();
        }
        return result;
    }
    Buffer* GetBuffer() override { return &m_buffer; }
    void* Map() override { return m_buffer.Map(); }
    void Unmap() override { m_buffer.Unmap(); }
    GraphicsLoader* GetLoader() override { return m_buffer.GetLoader(); }
    int32_t GetBufferKind() override { return m_buffer.GetBufferKind(); }

    BufferImpl m_buffer;
};

using IndexBufferImpl = TypedBufferImpl<IndexBufferKind>;
using VertexBufferImpl = TypedBufferImpl<VertexBufferKind>;
using UniformBufferImpl = TypedBufferImpl<UniformBufferKind>;

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
