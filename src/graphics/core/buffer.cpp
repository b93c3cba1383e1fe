/*
 * Creates GPU buffers through the loader's device and maps them for CPU writes. Init and InitTyped
 * create the storage first and record size, usage and bind flags only when that worked. The map
 * methods all go through MapWith, which leaves the loader's mutex locked on success, and Unmap
 * releases it. A successful map must therefore be ended by Unmap on the same thread before the
 * buffer is mapped again.
 */
#include "graphics/core/buffer.h"

#include "graphics/core/graphics_loader.h"
#include "graphics/core/resource_codes.h"
#include "platform/gpu/buffer.h"
#include "platform/gpu/device.h"
#include "platform/os/log_sink.h"

#include <cstdio>

namespace sce::SampleUtil::Graphics {

BufferInterface::~BufferInterface() = default;
Buffer::~Buffer() = default;
IndexBuffer::~IndexBuffer() = default;
VertexBuffer::~VertexBuffer() = default;
UniformBuffer::~UniformBuffer() = default;

namespace Impl {

namespace {

// A size of 20 has a remainder of 4 and grows by 12 to 32; 32 has none and stays.
uint32_t BufferSizeRoundedTo16(uint32_t size) {
    const uint32_t low = size & 15u;
    return low != 0 ? size + (16u - low) : size;
}

// A loader without a device is treated like a refusal by the device. In both cases the storage
// pointer is emptied, so later maps answer null.
int32_t CreateGpuBuffer(BufferImpl& buffer, GraphicsLoader* loader, const plat::gpu::BufferDesc& desc) {
    plat::gpu::Device* device = DeviceOfLoader(loader);
    const plat::gpu::Status status =
        device != nullptr ? device->CreateBuffer(desc, nullptr, buffer.m_gpuBuffer) : plat::gpu::kFail;
    if (status != plat::gpu::kOk) {
        plat::os::LogOut("size=%d, hr = %#x\n", static_cast<int>(desc.byteWidth), status);
        buffer.m_gpuBuffer.reset();
        return kStatusRefused;
    }
    return 0;
}

}  // namespace

BufferImpl::BufferImpl() = default;

// A buffer destroyed while mapped would otherwise leave the loader's mutex locked. The storage
// still exists here, since members are destroyed after this body.
BufferImpl::~BufferImpl() { Unmap(); }

int32_t BufferImpl::Init(GraphicsLoader* loader, uint32_t size, int32_t usage, uint32_t bindFlags, uint32_t stride) {
    plat::gpu::BufferDesc desc;
    desc.byteWidth = BufferSizeRoundedTo16(size);
    desc.usage = UsageFromCode(usage);
    desc.bindFlags = GpuBindFlagsFromCode(bindFlags);
    desc.structureStride = stride;
    if (CreateGpuBuffer(*this, loader, desc) != 0) return kStatusRefused;
    m_loader = loader;
    // The rounded size is recorded, so GetSize answers 32 for a request of 20.
    m_size = desc.byteWidth;
    m_usage = usage;
    m_bindFlags = bindFlags;
    m_structureStride = stride;
    return 0;
}

int32_t BufferImpl::InitTyped(GraphicsLoader* loader, uint32_t size, uint32_t gpuBind, uint32_t recordedBindFlags) {
    plat::gpu::BufferDesc desc;
    desc.byteWidth = BufferSizeRoundedTo16(size);
    desc.usage = plat::gpu::Usage::Dynamic;
    desc.bindFlags = gpuBind;
    if (CreateGpuBuffer(*this, loader, desc) != 0) return kStatusRefused;
    m_loader = loader;
    m_size = desc.byteWidth;
    // Usage 2 is the code that MapForAppend and MapVertexRange demand; together with bind flags 8
    // it lets typed vertex buffers through and keeps index and uniform buffers out.
    m_usage = 2;
    m_bindFlags = recordedBindFlags;
    m_structureStride = 0;
    return 0;
}

void* BufferImpl::MapWith(int mode, uint32_t offset, uint32_t size) {
    auto* loader = dynamic_cast<GraphicsLoaderImpl*>(m_loader);
    if (loader == nullptr || !m_gpuBuffer) return nullptr;
    // The lock is taken before mapping and given back here only when the map fails; on success it
    // stays held until Unmap.
    loader->GetMutex().lock();
    void* data = m_gpuBuffer->MapRange(static_cast<plat::gpu::MapMode>(mode), offset, size);
    if (data == nullptr) {
        loader->GetMutex().unlock();
        return nullptr;
    }
    m_holdsMutex = true;
    return data;
}

void* BufferImpl::Map() {
    return MapWith(static_cast<int>(plat::gpu::MapMode::WriteDiscard), 0, m_gpuBuffer ? m_gpuBuffer->Desc().byteWidth : 0);
}

void* BufferImpl::MapForAppend() {
    if (m_usage != 2 || m_bindFlags != 8 || !m_gpuBuffer) return nullptr;
    return MapWith(static_cast<int>(plat::gpu::MapMode::WriteNoOverwrite), 0, m_gpuBuffer->Desc().byteWidth);
}

void* BufferImpl::MapVertexRange(bool discard, uint32_t offset, uint32_t size) {
    if (m_usage != 2 || m_bindFlags != 8) return nullptr;
    const plat::gpu::MapMode mode = discard ? plat::gpu::MapMode::WriteDiscard : plat::gpu::MapMode::WriteNoOverwrite;
    return MapWith(static_cast<int>(mode), offset, size);
}

void BufferImpl::Unmap() {
    // Without a mapping this does nothing, so the destructor and repeated calls may come here
    // freely.
    if (!m_holdsMutex) return;
    m_gpuBuffer->Unmap();
    // The flag is cleared while the mutex is still held; after the unlock another thread could map
    // this buffer and set the flag for itself.
    m_holdsMutex = false;
    if (auto* loader = dynamic_cast<GraphicsLoaderImpl*>(m_loader)) loader->GetMutex().unlock();
}

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
