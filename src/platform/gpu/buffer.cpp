/*
 * Maps, unmaps and reads back a GL buffer object. It binds through the copy targets, which leaves
 * the vertex and uniform bindings used by draws alone. One mapping may be open at a time, and
 * reads are refused until Unmap ends it.
 */
#include "platform/gpu/buffer.h"

#include "platform/gpu/context.h"
#include "platform/gpu/internal.h"

namespace plat::gpu {

Buffer::~Buffer() {
    if (Context* context = Context::Current()) context->Forget(this);
    if (name_ != 0) {
        if (mapped_) Unmap();
        glDeleteBuffers(1, &name_);
    }
}

void* Buffer::Map(MapMode mode) { return MapRange(mode, 0, desc_.byteWidth); }

void* Buffer::MapRange(MapMode mode, uint32_t offset, uint32_t size) {
    // Checking the offset first keeps the subtraction from wrapping. With a width of 256, offset
    // 200 and size 100 fail because only 56 bytes remain.
    if (mapped_ || name_ == 0 || size == 0 || offset > desc_.byteWidth || size > desc_.byteWidth - offset) {
        return nullptr;
    }
    GLbitfield access = 0;
    switch (mode) {
    case MapMode::WriteDiscard:
        if (desc_.usage != Usage::Dynamic) return nullptr;
        // Invalidates the whole buffer, even when only a range is mapped.
        access = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT;
        break;
    case MapMode::WriteNoOverwrite:
        if (desc_.usage != Usage::Dynamic) return nullptr;
        // GL does not wait here, so the caller must not overwrite bytes that pending draws still
        // read.
        access = GL_MAP_WRITE_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
        break;
    case MapMode::Read:
        if (desc_.usage != Usage::Staging) return nullptr;
        access = GL_MAP_READ_BIT;
        break;
    case MapMode::Write:
        if (desc_.usage != Usage::Staging) return nullptr;
        access = GL_MAP_WRITE_BIT;
        break;
    case MapMode::ReadWrite:
        if (desc_.usage != Usage::Staging) return nullptr;
        access = GL_MAP_READ_BIT | GL_MAP_WRITE_BIT;
        break;
    default:
        return nullptr;
    }
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    void* data = glMapBufferRange(GL_COPY_WRITE_BUFFER, offset, size, access);
    if (data == nullptr) {
        internal::TakeGlErrors();
        return nullptr;
    }
    mapped_ = true;
    return data;
}

void Buffer::Unmap() {
    if (!mapped_) return;
    glBindBuffer(GL_COPY_WRITE_BUFFER, name_);
    glUnmapBuffer(GL_COPY_WRITE_BUFFER);
    mapped_ = false;
}

bool Buffer::ReadBytes(uint32_t offset, void* dest, uint32_t size) const {
    if (mapped_ || dest == nullptr) return false;
    // Summed in 64 bits, since offset 4294967295 plus size 2 would wrap to 1 in 32.
    if (static_cast<uint64_t>(offset) + size > desc_.byteWidth) return false;
    if (size == 0) return true;
    glBindBuffer(GL_COPY_READ_BUFFER, name_);
    glGetBufferSubData(GL_COPY_READ_BUFFER, offset, size, dest);
    return !internal::TakeGlErrors();
}

}  // namespace plat::gpu
