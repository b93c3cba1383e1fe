/*
 * Moves texels between CPU memory and a GL texture, either by copying rows directly or through a
 * map and unmap pair that works on a CPU-side buffer. Map fills that buffer with ReadPixels when
 * the mode reads, and Unmap sends it back with WritePixels when the mode writes. Whole-level and
 * partial writes both end in WriteLevelRows, which checks, repacks and uploads. Before a transfer
 * touches the texture, the current context, if there is one, flushes a clear still pending for it.
 */
#include "platform/gpu/texture.h"

#include "platform/gpu/context.h"
#include "platform/gpu/internal.h"
#include "platform/gpu/tables.h"

#include <algorithm>
#include <cstring>

namespace plat::gpu {

namespace {

// GL packs 24-bit depth above the 8-bit stencil; the layer's layout has the stencil on top.
bool SwapsDepthStencilWords(const gl::FormatInfo& info) { return info.pixelType == GL_UNSIGNED_INT_24_8; }

// Rotates right by 8 bits: depth 0xABCDEF with stencil 0x12 is 0xABCDEF12 in GL and becomes
// 0x12ABCDEF.
uint32_t GlToLayerDepthStencil(uint32_t word) { return (word >> 8) | (word << 24); }
// The inverse rotation, so a word read and then written back unchanged ends up as it was.
uint32_t LayerToGlDepthStencil(uint32_t word) { return (word << 8) | (word >> 24); }

}  // namespace

Texture::~Texture() {
    // GL may give a deleted name to a later texture, so the context forgets this object while the
    // name is still its own.
    if (Context* context = Context::Current()) context->Forget(this);
    if (name_ != 0) glDeleteTextures(1, &name_);
}

uint32_t Texture::LevelWidth(uint32_t level) const {
    // Each level halves the width, rounding down but not below 1: 300 gives 75 at level 2 and 1 at
    // level 9. Shifting a 32-bit value by 32 or more is undefined in C++, hence the separate case.
    return level >= 32 ? 1u : std::max<uint32_t>(1u, desc_.width >> level);
}

uint32_t Texture::LevelHeight(uint32_t level) const {
    return level >= 32 ? 1u : std::max<uint32_t>(1u, desc_.height >> level);
}

void* Texture::Map(MapMode mode, uint32_t& rowPitch) {
    rowPitch = 0;
    if (mapped_ || name_ == 0 || IsMultisampled()) return nullptr;
    if (Context* context = Context::Current()) context->FlushPendingClear(*this);
    const bool dynamicWrite = mode == MapMode::WriteDiscard && desc_.usage == Usage::Dynamic;
    const bool staging = desc_.usage == Usage::Staging &&
                         (mode == MapMode::Read || mode == MapMode::Write || mode == MapMode::ReadWrite);
    if (!dynamicWrite && !staging) return nullptr;
    const uint32_t pitch = desc_.width * bytesPerPixel_;
    const std::size_t size = static_cast<std::size_t>(pitch) * desc_.height;
    // A buffer kept from an earlier map already has this size and is reused with its old bytes.
    // After WriteDiscard the caller must therefore fill every row, because Unmap uploads all of
    // level 0.
    if (cpuCopy_.size() != size) cpuCopy_.resize(size);
    if (mode == MapMode::Read || mode == MapMode::ReadWrite) {
        // A failed read-back leaves before mapped_ is set and with rowPitch still 0, so no Unmap
        // is owed.
        if (ReadPixels(0, cpuCopy_.data(), pitch) != kOk) return nullptr;
    }
    mapMode_ = mode;
    mapped_ = true;
    rowPitch = pitch;
    return cpuCopy_.data();
}

void Texture::Unmap() {
    if (!mapped_) return;
    mapped_ = false;
    // After a Read map nothing is uploaded, so changes made to the mapped memory never reach the
    // texture.
    if (mapMode_ != MapMode::Read) WritePixels(0, cpuCopy_.data(), desc_.width * bytesPerPixel_);
}

void Texture::ReleaseMapMemory() {
    // Swapping with an empty temporary frees the allocation, which clear() would keep.
    if (!mapped_) std::vector<uint8_t>().swap(cpuCopy_);
}

Status Texture::ReadPixels(uint32_t level, void* dest, uint32_t rowPitch) const {
    const gl::FormatInfo* info = gl::FindFormat(desc_.format);
    if (dest == nullptr || info == nullptr || IsMultisampled() || level >= desc_.mipLevels) return kInvalidArg;
    const uint32_t width = LevelWidth(level);
    const uint32_t height = LevelHeight(level);
    const uint32_t tight = width * bytesPerPixel_;
    if (rowPitch == 0) rowPitch = tight;
    // Rows may be padded but not cut short: 10 pixels of 4 bytes need a pitch of at least 40, and
    // a pitch of 64 leaves the last 24 bytes of each row untouched.
    if (rowPitch < tight) return kInvalidArg;

    if (Context* context = Context::Current()) context->FlushPendingClear(*this);
    // GL delivers the whole level into this buffer, and the loop below spreads the rows to the
    // caller's pitch. On a GL error dest has not been written yet.
    std::vector<uint8_t> packed(static_cast<std::size_t>(tight) * height);
    internal::BindScratchTexture(GL_TEXTURE_2D, name_);
    glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), info->pixelFormat, info->pixelType, packed.data());
    if (internal::TakeGlErrors()) return kFail;
    auto* out = static_cast<uint8_t*>(dest);
    for (uint32_t row = 0; row < height; ++row) {
        uint8_t* line = out + static_cast<std::size_t>(row) * rowPitch;
        std::memcpy(line, packed.data() + static_cast<std::size_t>(row) * tight, tight);
        if (SwapsDepthStencilWords(*info)) {
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t word;
                // Copying through a local word avoids assuming that the caller's rows are aligned
                // to 4 bytes.
                std::memcpy(&word, line + x * 4, 4);
                word = GlToLayerDepthStencil(word);
                std::memcpy(line + x * 4, &word, 4);
            }
        }
    }
    return kOk;
}

Status Texture::WritePixels(uint32_t level, const void* source, uint32_t rowPitch) {
    if (level >= desc_.mipLevels) return kInvalidArg;
    return WriteLevelRows(level, 0, LevelHeight(level), source, rowPitch);
}

Status Texture::WriteRows(uint32_t firstRow, uint32_t rowCount, const void* source, uint32_t rowPitch) {
    // Subtracting after the first test cannot wrap, while firstRow + rowCount could. With a height
    // of 100 and firstRow 90, up to 10 rows pass.
    if (firstRow > LevelHeight(0) || rowCount > LevelHeight(0) - firstRow) return kInvalidArg;
    return WriteLevelRows(0, firstRow, rowCount, source, rowPitch);
}

// The row range is not checked here: both callers have already fitted it to the level's height.
Status Texture::WriteLevelRows(uint32_t level, uint32_t firstRow, uint32_t rowCount, const void* source,
                               uint32_t rowPitch) {
    const gl::FormatInfo* info = gl::FindFormat(desc_.format);
    if (source == nullptr || info == nullptr || IsMultisampled() || level >= desc_.mipLevels) return kInvalidArg;
    const uint32_t width = LevelWidth(level);
    const uint32_t tight = width * bytesPerPixel_;
    if (rowPitch == 0) rowPitch = tight;
    if (rowPitch < tight) return kInvalidArg;
    if (rowCount == 0) return kOk;
    if (Context* context = Context::Current()) context->FlushPendingClear(*this);

    const auto* in = static_cast<const uint8_t*>(source);
    std::vector<uint8_t> packed;
    // Tight rows that need no word swap go to GL straight from the caller's memory. Others are
    // rebuilt in a temporary, so the source is never modified.
    if (rowPitch != tight || SwapsDepthStencilWords(*info)) {
        packed.resize(static_cast<std::size_t>(tight) * rowCount);
        for (uint32_t row = 0; row < rowCount; ++row) {
            uint8_t* line = packed.data() + static_cast<std::size_t>(row) * tight;
            std::memcpy(line, in + static_cast<std::size_t>(row) * rowPitch, tight);
            if (SwapsDepthStencilWords(*info)) {
                for (uint32_t x = 0; x < width; ++x) {
                    uint32_t word;
                    std::memcpy(&word, line + x * 4, 4);
                    word = LayerToGlDepthStencil(word);
                    std::memcpy(line + x * 4, &word, 4);
                }
            }
        }
        in = packed.data();
    }
    internal::BindScratchTexture(GL_TEXTURE_2D, name_);
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, static_cast<GLint>(firstRow),
                    static_cast<GLsizei>(width), static_cast<GLsizei>(rowCount), info->pixelFormat, info->pixelType,
                    in);
    return internal::TakeGlErrors() ? kFail : kOk;
}

}  // namespace plat::gpu
