// A GPU buffer: vertex, index, uniform or general storage.
#pragma once
#include "platform/gpu/types.h"

namespace plat::gpu {

class Buffer {
public:
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    const BufferDesc& Desc() const { return desc_; }
    uint32_t Name() const { return name_; }  // the GL buffer

    // Maps the whole buffer. WriteDiscard and WriteNoOverwrite need a Dynamic buffer (the first gives fresh
    // storage, the second keeps the contents and does not wait for draws that read them); Read, Write and ReadWrite
    // need a Staging buffer. Null when the mode does not fit, the buffer is mapped already or GL refuses.
    void* Map(MapMode mode);
    // Maps `size` bytes from `offset` alone (the pointer is to the first of them), with the modes of Map.
    void* MapRange(MapMode mode, uint32_t offset, uint32_t size);
    void Unmap();
    bool IsMapped() const { return mapped_; }

    // Copies size bytes from offset of the buffer's contents; false when the range is outside the buffer or the
    // buffer is mapped.
    bool ReadBytes(uint32_t offset, void* dest, uint32_t size) const;

private:
    friend class Device;
    Buffer(uint32_t name, const BufferDesc& desc) : name_(name), desc_(desc) {}

    uint32_t name_ = 0;
    BufferDesc desc_;
    bool mapped_ = false;
};

}  // namespace plat::gpu
