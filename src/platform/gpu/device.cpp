/*
 * Takes over the current GL context and makes GL resources on it from descriptions. A buffer,
 * texture or sampler request is first checked against the graphics library's rules; only then is
 * its GL name generated, with GL errors cleared before and read after so that a failure belongs to
 * that request. What a format can do is tried on the driver at the first question and kept, and
 * both the capability queries and the creation of multisampled textures read that record. The
 * limits on sample count and texture side are applied when a question is asked, not stored in the
 * record, so they can change at any time.
 */
#include "platform/gpu/device.h"

#include "platform/gpu/context.h"
#include "platform/gpu/internal.h"
#include "platform/gpu/swap_chain.h"
#include "platform/gpu/tables.h"
#include "platform/os/heap.h"

#include <algorithm>
#include <bit>

namespace plat::gpu {

namespace {

constexpr uint32_t kMaxTextureSize = 16384;
// Both byte limits are inclusive: a uniform buffer of exactly 65536 bytes passes, the next
// multiple of 16 (65552) does not.
constexpr uint32_t kMaxUniformBufferBytes = 65536;
constexpr uint32_t kMaxStructureStride = 2048;

// The largest side the driver takes for a texture that is drawn into: its texture size and its viewport, never more
// than the graphics library's own limit.
uint32_t QueryMaxTextureSide() {
    // Zero means "no answer": if a query fails and leaves these untouched, the loop below skips
    // them instead of reducing the side to 0.
    GLint textureSize = 0;
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureSize);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    uint32_t side = kMaxTextureSize;
    // The smallest positive value wins. A texture size of 32768 with viewport limits of 16384 by
    // 8192 gives 8192, since a target that large must also fit the viewport in both directions.
    for (GLint limit : {textureSize, viewport[0], viewport[1]}) {
        if (limit > 0) side = std::min(side, static_cast<uint32_t>(limit));
    }
    return side;
}

bool HasClipControl() { return epoxy_gl_version() >= 45 || epoxy_has_gl_extension("GL_ARB_clip_control"); }

bool IsCoreProfile() {
    // Starts at 0 so that a query that writes nothing counts as "not core".
    GLint mask = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    return (mask & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
}

uint32_t FullMipChain(uint32_t width, uint32_t height) {
    // The bit width of the larger side is the number of halvings down to 1, counting the full
    // size: 5x3 gives 3 levels (5x3, 2x1, 1x1) and 1024x512 gives 11.
    return static_cast<uint32_t>(std::bit_width(std::max(width, height)));
}

// The value is only a hint to the driver about where to place the storage; GL allows any use of
// the buffer whichever hint it was given.
GLenum BufferUsageHint(Usage usage) {
    switch (usage) {
    case Usage::Dynamic:
        return GL_DYNAMIC_DRAW;
    case Usage::Staging:
        return GL_STREAM_READ;
    default:
        return GL_STATIC_DRAW;
    }
}

// Tries a small texture of the format as a framebuffer attachment.
bool IsAttachable(const gl::FormatInfo& info) {
    GLuint texture = 0;
    GLuint framebuffer = 0;
    glGenTextures(1, &texture);
    internal::BindScratchTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(info.internalFormat), 4, 4, 0, info.pixelFormat,
                 info.pixelType, nullptr);
    // Only level 0 exists. GL's default maximum level is 1000, which would describe a mip chain
    // this texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    GLint previous = 0;
    // The trial can run between draws, whenever a format is first asked about, so the draw
    // framebuffer bound now is remembered and put back after the check.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    GLenum attachment = GL_COLOR_ATTACHMENT0;
    if (info.kind == gl::FormatKind::Depth) attachment = GL_DEPTH_ATTACHMENT;
    if (info.kind == gl::FormatKind::DepthStencil) attachment = GL_DEPTH_STENCIL_ATTACHMENT;
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, attachment, GL_TEXTURE_2D, texture, 0);
    // A depth format leaves colour attachment 0 empty, so the draw buffer is set to none for it
    // instead of naming an attachment without an image.
    glDrawBuffer(info.kind == gl::FormatKind::Color ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &texture);
    // A format the driver refuses may raise GL errors on the way. They are part of the trial's
    // answer and are dropped here, so that a later creation does not take them for its own.
    internal::TakeGlErrors();
    return complete;
}

// Lists the counts above 1 the driver offers for the format; an empty list means no multisampling.
// With the internal-format query the driver names the counts itself, otherwise they are derived
// from one general limit.
std::vector<uint32_t> SupportedSampleCounts(const gl::FormatInfo& info) {
    std::vector<uint32_t> counts;
    if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query")) {
        GLint number = 0;
        glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, info.internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &number);
        // Bounds the allocation below; a count outside 1 to 64 leaves the list empty.
        if (number > 0 && number <= 64) {
            std::vector<GLint> values(static_cast<std::size_t>(number));
            glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, info.internalFormat, GL_SAMPLES, number, values.data());
            for (GLint v : values) {
                if (v > 1) counts.push_back(static_cast<uint32_t>(v));
            }
        }
    } else {
        GLint limit = 0;
        glGetIntegerv(info.kind == gl::FormatKind::Color ? GL_MAX_COLOR_TEXTURE_SAMPLES : GL_MAX_DEPTH_TEXTURE_SAMPLES,
                      &limit);
        // Without the per-format query the powers of two up to the limit are assumed: a limit of 8
        // gives 2, 4 and 8. Depth formats have a limit of their own.
        for (uint32_t n = 2; n <= static_cast<uint32_t>(limit); n *= 2) counts.push_back(n);
    }
    internal::TakeGlErrors();
    return counts;
}

// Applies the rules from the description alone, without touching GL, so a refused buffer leaves
// nothing to clean up.
Status ValidateBuffer(const BufferDesc& desc, const void* initialData) {
    if (desc.byteWidth == 0) return kInvalidArg;
    if (desc.usage == Usage::Immutable && initialData == nullptr) return kInvalidArg;
    if (desc.usage == Usage::Staging && desc.bindFlags != 0) return kInvalidArg;
    if (desc.usage == Usage::Dynamic && (desc.bindFlags & bind::kUnorderedAccess) != 0) return kInvalidArg;
    if ((desc.bindFlags & (bind::kDepthStencil | bind::kRenderTarget)) != 0) return kInvalidArg;
    if ((desc.bindFlags & bind::kUniformBuffer) != 0) {
        // A uniform buffer can have no other use: one more bind flag refuses it. Its size must
        // also be a multiple of 16, so 20 bytes fail and 32 pass.
        if (desc.bindFlags != bind::kUniformBuffer) return kInvalidArg;
        if (desc.byteWidth % 16 != 0 || desc.byteWidth > kMaxUniformBufferBytes) return kInvalidArg;
    }
    // A stride of 0 means the buffer is not structured, and this test also keeps the remainder
    // below from dividing by zero. With a stride of 12, 96 bytes hold 8 whole elements and pass,
    // while 100 leave 4 over and are refused.
    if (desc.structureStride != 0) {
        if ((desc.bindFlags & (bind::kVertexBuffer | bind::kIndexBuffer | bind::kUniformBuffer)) != 0) {
            return kInvalidArg;
        }
        if (desc.structureStride % 4 != 0 || desc.structureStride > kMaxStructureStride) return kInvalidArg;
        if (desc.byteWidth % desc.structureStride != 0) return kInvalidArg;
    }
    return kOk;
}

}  // namespace

// Sets `out` only at the very end; on a failure the half-made device is destroyed on return and
// the caller's pointer stays as it was.
Status Device::Create(std::unique_ptr<Device>& out) {
    const int version = epoxy_gl_version();
    // The version is tested first because the profile mask read by the next check exists only from
    // GL 3.2 on. The number is ten times the major version plus the minor, so 33 is 3.3.
    if (version < 33 || !IsCoreProfile() || !HasClipControl()) return kUnsupported;
    std::unique_ptr<Device> device(new (std::nothrow) Device());
    if (!device) return kOutOfMemory;
    plat::os::KeepFreedHeapForReuse();
    device->glVersion_ = version;
    // Clears errors left by whoever used the context before, so that the check after the context
    // is made reports only what was raised here.
    internal::TakeGlErrors();
    device->maxTextureSide_ = QueryMaxTextureSide();

    // Top-left origin and depth 0..1, as the library's numbers assume.
    glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
    // GL's default alignment of 4 pads rows: a row of three one-byte pixels would be taken as 4
    // bytes and the next row would start one byte late. With 1, rows are packed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glEnable(GL_MULTISAMPLE);
    device->context_ = std::make_unique<Context>(*device);
    if (internal::TakeGlErrors()) return kFail;
    out = std::move(device);
    return kOk;
}

// The context holds a reference to this device, so it is destroyed first, while the other members
// still exist.
Device::~Device() { context_.reset(); }

uint32_t Device::MaxTextureSide() const {
    // The limit can only lower the side: with 16384 from the driver, a limit of 4096 gives 4096
    // and one of 32768 still gives 16384.
    return textureSideLimit_ != 0 ? std::min(maxTextureSide_, textureSideLimit_) : maxTextureSide_;
}

const char* Device::RendererName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    // GL may return null, for example after an error; callers get an empty string then and need no
    // null check.
    return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

// Returns the format's record, making it at the first request. The pointer goes into `caps_` and
// is good only until another format is added, which may move the records, so callers use it at
// once and do not keep it. An unknown format gives null and is not recorded.
const Device::FormatCaps* Device::CapsOf(Format format) {
    for (const FormatCaps& caps : caps_) {
        if (caps.format == format) return &caps;
    }
    const gl::FormatInfo* info = gl::FindFormat(format);
    if (info == nullptr) return nullptr;
    // Every known format counts as a 2D texture without a trial; use as a target, and the sample
    // counts that go with it, have to be earned by the attachment trial.
    FormatCaps caps{format, support::kTexture2d, {}};
    if (IsAttachable(*info)) {
        caps.support |= info->kind == gl::FormatKind::Color ? support::kRenderTarget : support::kDepthStencil;
        caps.sampleCounts = SupportedSampleCounts(*info);
    }
    caps_.push_back(std::move(caps));
    return &caps_.back();
}

Status Device::CheckFormatSupport(Format format, uint32_t& supportBits) {
    const FormatCaps* caps = CapsOf(format);
    if (caps == nullptr) return kInvalidArg;
    supportBits = caps->support;
    return kOk;
}

Status Device::CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t& qualityLevels) {
    qualityLevels = 0;
    const FormatCaps* caps = CapsOf(format);
    if (caps == nullptr || sampleCount == 0) return kInvalidArg;
    // One sample is accepted before the limit and the list are looked at, so even a limit of 1
    // leaves single-sampled textures available.
    if (sampleCount == 1) {
        qualityLevels = 1;
    } else if (sampleCountLimit_ != 0 && sampleCount > sampleCountLimit_) {
        qualityLevels = 0;
    } else if (std::find(caps->sampleCounts.begin(), caps->sampleCounts.end(), sampleCount) !=
               caps->sampleCounts.end()) {
        qualityLevels = 1;
    }
    return kOk;
}

Status Device::CreateBuffer(const BufferDesc& desc, const void* initialData, std::unique_ptr<Buffer>& out) {
    if (const Status status = ValidateBuffer(desc, initialData); status != kOk) return status;
    internal::TakeGlErrors();
    GLuint name = 0;
    glGenBuffers(1, &name);
    // The copy-write target is used because no draw reads from it. Binding to the index-buffer
    // target instead would change the vertex array bound at the time.
    glBindBuffer(GL_COPY_WRITE_BUFFER, name);
    glBufferData(GL_COPY_WRITE_BUFFER, desc.byteWidth, initialData, BufferUsageHint(desc.usage));
    if (internal::TakeGlErrors() || name == 0) {
        glDeleteBuffers(1, &name);
        return kOutOfMemory;
    }
    // From here `out` owns the new buffer and what it held before is destroyed. If the allocation
    // fails, `out` is left null and the GL name, which has no owner yet, is deleted here.
    out.reset(new (std::nothrow) Buffer(name, desc));
    if (!out) {
        glDeleteBuffers(1, &name);
        return kOutOfMemory;
    }
    return kOk;
}

Status Device::CreateTexture(const TextureDesc& requested, const SubresourceData* initial,
                             std::unique_ptr<Texture>& out) {
    // Works on a copy because a level count of 0 is replaced by the full chain; the texture keeps
    // the resolved description.
    TextureDesc desc = requested;
    const gl::FormatInfo* info = gl::FindFormat(desc.format);
    if (info == nullptr) return kInvalidArg;
    if (desc.width == 0 || desc.height == 0 || desc.width > MaxTextureSide() || desc.height > MaxTextureSide()) {
        return kInvalidArg;
    }
    const uint32_t fullChain = FullMipChain(desc.width, desc.height);
    if (desc.mipLevels == 0) desc.mipLevels = fullChain;
    if (desc.mipLevels > fullChain) return kInvalidArg;
    if (desc.sampleCount == 0) return kInvalidArg;
    const bool isDepth = info->kind != gl::FormatKind::Color;
    if ((desc.bindFlags & (bind::kVertexBuffer | bind::kIndexBuffer | bind::kUniformBuffer)) != 0) return kInvalidArg;
    // Depth-stencil use needs a depth format and excludes use as a render target; the check after
    // this one refuses render-target use of depth formats.
    if ((desc.bindFlags & bind::kDepthStencil) != 0 && (!isDepth || (desc.bindFlags & bind::kRenderTarget) != 0)) {
        return kInvalidArg;
    }
    if ((desc.bindFlags & bind::kRenderTarget) != 0 && isDepth) return kInvalidArg;
    switch (desc.usage) {
    case Usage::Immutable:
        if (initial == nullptr) return kInvalidArg;
        break;
    case Usage::Dynamic:
        // Dynamic textures have one level and one sample, and may carry the shader-resource flag
        // or none at all.
        if (desc.mipLevels != 1 || desc.sampleCount != 1 || (desc.bindFlags & ~bind::kShaderResource) != 0) {
            return kInvalidArg;
        }
        break;
    case Usage::Staging:
        if (desc.bindFlags != 0 || desc.sampleCount != 1) return kInvalidArg;
        break;
    default:
        break;
    }
    if (desc.sampleCount > 1) {
        uint32_t levels = 0;
        // The answer has two parts: the status fails for an unknown format, while an unsupported
        // count comes back as kOk with 0 levels, so both are tested.
        if (desc.mipLevels != 1 || CheckMultisampleQualityLevels(desc.format, desc.sampleCount, levels) != kOk ||
            levels == 0) {
            return kInvalidArg;
        }
    }

    internal::TakeGlErrors();
    const GLenum target = desc.sampleCount > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    GLuint name = 0;
    glGenTextures(1, &name);
    internal::BindScratchTexture(target, name);
    if (target == GL_TEXTURE_2D_MULTISAMPLE) {
        // GL_TRUE asks for fixed sample locations. GL requires the multisampled textures attached
        // to one framebuffer to agree on this, so every one made here uses the same value.
        glTexImage2DMultisample(target, static_cast<GLsizei>(desc.sampleCount), info->internalFormat,
                                static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height), GL_TRUE);
    } else {
        for (uint32_t level = 0; level < desc.mipLevels; ++level) {
            // Sides halve separately and stop at 1: for 1024x2, level 2 is 256x1, where the plain
            // shift would give a height of 0 and break the mip chain.
            const GLsizei w = static_cast<GLsizei>(std::max<uint32_t>(1, desc.width >> level));
            const GLsizei h = static_cast<GLsizei>(std::max<uint32_t>(1, desc.height >> level));
            glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), static_cast<GLint>(info->internalFormat), w, h, 0,
                         info->pixelFormat, info->pixelType, nullptr);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // GL's default maximum level of 1000 would make a shortened chain incomplete for mipmapped
        // filters, so the range ends at the last level allocated.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(desc.mipLevels - 1));
        if (info->alphaOnly) {
            // The single stored channel is red, but shaders expect it in alpha: a stored 0.5 is
            // sampled as (0, 0, 0, 0.5).
            const GLint swizzle[4] = {GL_ZERO, GL_ZERO, GL_ZERO, GL_RED};
            glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        }
    }
    if (internal::TakeGlErrors() || name == 0) {
        glDeleteTextures(1, &name);
        return kOutOfMemory;
    }
    // The texture is held locally until its contents are written, so a failed upload destroys it
    // and leaves `out` unchanged.
    std::unique_ptr<Texture> texture(new (std::nothrow) Texture(name, target, desc, info->bytesPerPixel));
    if (!texture) {
        glDeleteTextures(1, &name);
        return kOutOfMemory;
    }
    if (initial != nullptr && target == GL_TEXTURE_2D) {
        // `initial` needs an entry for each level of the resolved count: a 256x256 texture
        // requested with 0 levels reads 9 entries. Multisampled textures skip the upload, and
        // their `initial` is not read.
        for (uint32_t level = 0; level < desc.mipLevels; ++level) {
            if (initial[level].data == nullptr) return kInvalidArg;
            if (texture->WritePixels(level, initial[level].data, initial[level].rowPitch) != kOk) return kInvalidArg;
        }
    }
    out = std::move(texture);
    return kOk;
}

Status Device::CreateSampler(const SamplerDesc& desc, std::unique_ptr<Sampler>& out) {
    if (desc.maxAnisotropy > 16 || desc.minLod > desc.maxLod) return kInvalidArg;
    internal::TakeGlErrors();
    GLuint name = 0;
    glGenSamplers(1, &name);
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(gl::MinFilter(desc.filter)));
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(gl::MagFilter(desc.filter)));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_S, static_cast<GLint>(gl::Wrap(desc.addressU)));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_T, static_cast<GLint>(gl::Wrap(desc.addressV)));
    glSamplerParameteri(name, GL_TEXTURE_WRAP_R, static_cast<GLint>(gl::Wrap(desc.addressW)));
    glSamplerParameterf(name, GL_TEXTURE_LOD_BIAS, desc.mipLodBias);
    glSamplerParameterf(name, GL_TEXTURE_MIN_LOD, desc.minLod);
    glSamplerParameterf(name, GL_TEXTURE_MAX_LOD, desc.maxLod);
    glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, desc.borderColor);
    // No depth comparison: a depth texture read through this sampler returns its stored values.
    glSamplerParameteri(name, GL_TEXTURE_COMPARE_MODE, GL_NONE);
    if (internal::TakeGlErrors() || name == 0) {
        glDeleteSamplers(1, &name);
        return kOutOfMemory;
    }
    out.reset(new (std::nothrow) Sampler(name, desc));
    if (!out) {
        glDeleteSamplers(1, &name);
        return kOutOfMemory;
    }
    return kOk;
}

Status Device::CreateSwapChain(uint32_t width, uint32_t height, uint32_t sampleCount,
                               std::unique_ptr<SwapChain>& out) {
    // A sample count of 0 is taken as 1 here, unlike in CreateTexture, which refuses it.
    std::unique_ptr<SwapChain> chain(new (std::nothrow) SwapChain(*this, sampleCount == 0 ? 1 : sampleCount));
    if (!chain) return kOutOfMemory;
    // The chain is handed out only once its buffers exist at the requested size; otherwise it is
    // destroyed and the resize status returned.
    if (const Status status = chain->ResizeBuffers(width, height); status != kOk) return status;
    out = std::move(chain);
    return kOk;
}

Status Device::CheckShaderResourceView(const Texture& texture) const {
    return (texture.Desc().bindFlags & bind::kShaderResource) != 0 ? kOk : kInvalidArg;
}

Status Device::CheckRenderTargetView(const Texture& texture, Format viewFormat, bool multisampled) const {
    const gl::FormatInfo* view = gl::FindFormat(viewFormat);
    const gl::FormatInfo* storage = gl::FindFormat(texture.Desc().format);
    // Formats are compared by GL internal format, not by enum value, so a view may name another
    // format as long as both map to the same storage.
    if (view == nullptr || storage == nullptr || view->internalFormat != storage->internalFormat) return kInvalidArg;
    if ((texture.Desc().bindFlags & bind::kRenderTarget) == 0) return kInvalidArg;
    return texture.IsMultisampled() == multisampled ? kOk : kInvalidArg;
}

Status Device::CheckDepthStencilView(const Texture& texture, Format viewFormat, bool multisampled) const {
    const gl::FormatInfo* view = gl::FindFormat(viewFormat);
    const gl::FormatInfo* storage = gl::FindFormat(texture.Desc().format);
    // Besides matching the storage, the view format itself must be a depth kind, so a colour view
    // is refused before the bind flags are looked at.
    if (view == nullptr || storage == nullptr || view->kind == gl::FormatKind::Color ||
        view->internalFormat != storage->internalFormat) {
        return kInvalidArg;
    }
    if ((texture.Desc().bindFlags & bind::kDepthStencil) == 0) return kInvalidArg;
    return texture.IsMultisampled() == multisampled ? kOk : kInvalidArg;
}

}  // namespace plat::gpu
