/*
 * Turns a set of bound state, clears, draws and copies into OpenGL calls. Setters for streams,
 * shaders, the index buffer and uniform buffers only record what was asked, and PrepareDraw brings
 * GL up to date before a draw, while render targets, textures, samplers and fixed-function state
 * reach GL at once. Whole-texture clears are held in pendingClears_ and issued when a draw, a
 * copy, a flush or a reset needs them. Code that borrows the framebuffer bindings or write masks
 * ends with RestoreFramebuffer, because the setters rely on GL matching the recorded state.
 * Resources are held by plain pointer, so the Forget overloads must run before a resource is gone.
 */
#include "platform/gpu/context.h"

#include "platform/gpu/buffer.h"
#include "platform/gpu/device.h"
#include "platform/gpu/internal.h"
#include "platform/gpu/sampler.h"
#include "platform/gpu/shader.h"
#include "platform/gpu/tables.h"
#include "platform/gpu/texture.h"
#include "platform/os/log_sink.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace plat::gpu {

namespace {

// The context constructed last. The destructor clears it only if it still points at the dying
// context, so a newer one stays current.
Context* gCurrentContext = nullptr;

// One bit per attribute location in the 32-bit masks of ApplyVertexInputs; a larger limit would
// shift 1u past the width of the mask.
constexpr uint32_t kMaxAttributes = 32;

// Widens a 16-bit float: 1 sign bit, 5 exponent bits, 10 mantissa bits. The result is exact, since
// a float can hold the value of any half.
float HalfToFloat(uint16_t half) {
    const uint32_t sign = (half >> 15) & 1;
    const uint32_t exponent = (half >> 10) & 0x1F;
    const uint32_t mantissa = half & 0x3FF;
    float value;
    if (exponent == 0) {
        // Zero and subnormals have no implicit leading 1, so the mantissa counts steps of 2^-24:
        // 0x0001 gives 2^-24 and 0x0000 gives 0.
        value = std::ldexp(static_cast<float>(mantissa), -24);
    } else if (exponent == 31) {
        // The highest exponent is reserved: a zero mantissa is infinity, anything else NaN.
        value = mantissa != 0 ? NAN : INFINITY;
    } else {
        // Adding 1024 restores the implicit leading 1, and 25 is the exponent bias of 15 plus the
        // 10 mantissa bits. For 0x3E00 the exponent is 15 and the mantissa 512, so the value is
        // 1536 * 2^-10 = 1.5.
        value = std::ldexp(static_cast<float>(mantissa + 1024), static_cast<int>(exponent) - 25);
    }
    return sign != 0 ? -value : value;
}

// Reads component i of a vertex element as a float (normalised formats scaled to 0..1 or -1..1) and as an
// integer.
void ReadComponent(const gl::FormatInfo& info, const uint8_t* bytes, uint32_t i, float& asFloat, int64_t& asInt) {
    // The multi-byte cases go through memcpy because the bytes have no alignment guarantee. The
    // caller then picks the float or the integer result by the format's integer flag.
    switch (info.pixelType) {
    case GL_FLOAT: {
        float v;
        std::memcpy(&v, bytes + i * 4, 4);
        asFloat = v;
        asInt = static_cast<int64_t>(v);
        return;
    }
    case GL_HALF_FLOAT: {
        uint16_t v;
        std::memcpy(&v, bytes + i * 2, 2);
        asFloat = HalfToFloat(v);
        asInt = static_cast<int64_t>(asFloat);
        return;
    }
    case GL_UNSIGNED_BYTE:
        asInt = bytes[i];
        asFloat = info.normalized ? static_cast<float>(asInt) / 255.0f : static_cast<float>(asInt);
        return;
    case GL_BYTE:
        asInt = static_cast<int8_t>(bytes[i]);
        // The signed range has one value more below zero than above: -127 and -128 must both give
        // -1, and without the clamp -128 / 127 would fall just under it. The 16-bit case below
        // does the same with -32768.
        asFloat = info.normalized ? std::max(static_cast<float>(asInt) / 127.0f, -1.0f) : static_cast<float>(asInt);
        return;
    case GL_UNSIGNED_SHORT: {
        uint16_t v;
        std::memcpy(&v, bytes + i * 2, 2);
        asInt = v;
        asFloat = info.normalized ? static_cast<float>(v) / 65535.0f : static_cast<float>(v);
        return;
    }
    case GL_SHORT: {
        int16_t v;
        std::memcpy(&v, bytes + i * 2, 2);
        asInt = v;
        asFloat = info.normalized ? std::max(static_cast<float>(v) / 32767.0f, -1.0f) : static_cast<float>(v);
        return;
    }
    default:
        // A component type without a case above reads as zero.
        asFloat = 0.0f;
        asInt = 0;
        return;
    }
}

// Sets the value a disabled attribute array gives every vertex: the first element of the stream.
void SetConstantAttribute(GLuint location, const gl::FormatInfo& info, const Buffer& buffer, uint32_t offset) {
    // Room for the largest element read here, four 32-bit components. An element that ReadBytes
    // refuses, because it lies outside the buffer or the buffer is mapped, counts as all zero
    // bytes.
    uint8_t bytes[16] = {};
    if (!buffer.ReadBytes(offset, bytes, info.bytesPerPixel)) std::memset(bytes, 0, sizeof bytes);
    // Components the format lacks keep the GL defaults 0, 0, 0, 1, so a two-component element
    // holding 3 and 4 reaches the shader as (3, 4, 0, 1).
    float f[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    int64_t n[4] = {0, 0, 0, 1};
    for (uint32_t i = 0; i < info.components && i < 4; ++i) ReadComponent(info, bytes, i, f[i], n[i]);
    if (!info.integer) {
        glVertexAttrib4f(location, f[0], f[1], f[2], f[3]);
    } else if (info.pixelType == GL_UNSIGNED_BYTE || info.pixelType == GL_UNSIGNED_SHORT) {
        glVertexAttribI4ui(location, static_cast<GLuint>(n[0]), static_cast<GLuint>(n[1]), static_cast<GLuint>(n[2]),
                           static_cast<GLuint>(n[3]));
    } else {
        glVertexAttribI4i(location, static_cast<GLint>(n[0]), static_cast<GLint>(n[1]), static_cast<GLint>(n[2]),
                          static_cast<GLint>(n[3]));
    }
}

// Chooses the attachment point by format: a combined format has to fill the depth and stencil
// points together, a depth-only one just the first. A format missing from the table counts as
// depth only.
GLenum DepthAttachmentOf(const Texture& texture) {
    const gl::FormatInfo* info = gl::FindFormat(texture.Desc().format);
    return info != nullptr && info->kind == gl::FormatKind::DepthStencil ? GL_DEPTH_STENCIL_ATTACHMENT
                                                                          : GL_DEPTH_ATTACHMENT;
}

// True for depth and for depth-stencil formats. A format missing from the table counts as colour,
// so callers take the colour path for it.
bool IsDepthTexture(const Texture& texture) {
    const gl::FormatInfo* info = gl::FindFormat(texture.Desc().format);
    return info != nullptr && info->kind != gl::FormatKind::Color;
}

// Compares GL internal formats and not Format values, so two formats that share one GL storage
// format can be copied into each other. A format missing from the table matches nothing, not even
// itself.
bool SameFamily(const Texture& a, const Texture& b) {
    const gl::FormatInfo* fa = gl::FindFormat(a.Desc().format);
    const gl::FormatInfo* fb = gl::FindFormat(b.Desc().format);
    return fa != nullptr && fb != nullptr && fa->internalFormat == fb->internalFormat;
}

// Empties the colour point and both depth and stencil points of the bound framebuffer. Without it,
// a depth-only texture attached after a depth-stencil one would leave the old stencil attachment
// in place beside it.
void DetachAll(GLenum framebufferTarget) {
    glFramebufferTexture2D(framebufferTarget, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    glFramebufferTexture2D(framebufferTarget, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, 0, 0);
}

}  // namespace

Context* Context::Current() { return gCurrentContext; }

// Needs a current GL context. The one vertex array made here stays bound for the context's whole
// life, so attribute changes all land in it; ClearState then puts GL and the recorded fields into
// the same starting state.
Context::Context(Device& device) : device_(device) {
    glGenVertexArrays(1, &vertexArray_);
    glBindVertexArray(vertexArray_);
    glGenFramebuffers(1, &targetFramebuffer_);
    glGenFramebuffers(1, &scratchRead_);
    glGenFramebuffers(1, &scratchDraw_);
    gCurrentContext = this;
    ClearState();
}

// Deletes the GL objects owned here, so the GL context still has to be current. Entries with
// program 0 are links that failed and own nothing.
Context::~Context() {
    presentResolve_.reset();
    for (const LinkedProgram& linked : programs_) {
        if (linked.program != 0) glDeleteProgram(linked.program);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &targetFramebuffer_);
    glDeleteFramebuffers(1, &scratchRead_);
    glDeleteFramebuffers(1, &scratchDraw_);
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vertexArray_);
    if (gCurrentContext == this) gCurrentContext = nullptr;
}

// ---- output targets -------------------------------------------------------------------------------------------

void Context::SetRenderTargets(Texture* color, Texture* depthStencil) {
    // Either pointer may be null. The textures are not owned: Forget(const Texture*) clears the
    // pointer and reattaches when one is destroyed.
    color_ = color;
    depth_ = depthStencil;
    AttachTargets();
}

// Rebuilds the attachments of the target framebuffer from color_ and depth_, at mip level 0.
// Everything is detached first, so a null target leaves nothing behind from the previous pair.
void Context::AttachTargets() {
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
    DetachAll(GL_FRAMEBUFFER);
    if (color_ != nullptr) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, color_->Target(), color_->Name(), 0);
    }
    // The draw and read buffers are stored in the framebuffer object, so they are set again with
    // each change of attachment; with no colour target they must not name the empty colour point.
    glDrawBuffer(color_ != nullptr ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    glReadBuffer(color_ != nullptr ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    if (depth_ != nullptr) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, DepthAttachmentOf(*depth_), depth_->Target(), depth_->Name(), 0);
    }
}

// Points one scratch framebuffer at one mip level of a texture, as colour or as depth by its
// format. It binds the read or the draw side only, so a copy can hold a source and a destination
// at once. The binding is left changed, and the callers finish with RestoreFramebuffer.
void Context::AttachScratch(uint32_t framebufferTarget, uint32_t framebuffer, Texture* texture, uint32_t level) {
    glBindFramebuffer(framebufferTarget, framebuffer);
    DetachAll(framebufferTarget);
    const bool color = texture != nullptr && !IsDepthTexture(*texture);
    if (texture != nullptr) {
        glFramebufferTexture2D(framebufferTarget, color ? GL_COLOR_ATTACHMENT0 : DepthAttachmentOf(*texture),
                               texture->Target(), texture->Name(), static_cast<GLint>(level));
    }
    if (framebufferTarget == GL_READ_FRAMEBUFFER) {
        glReadBuffer(color ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    } else {
        glDrawBuffer(color ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    }
}

// Undoes what clears and copies disturb: both framebuffer bindings, the scissor switch, the colour
// mask and the depth and stencil masks. The scissor rectangle is not among them, so code that
// changes it has to set it back itself.
void Context::RestoreFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
    ApplyScissorEnable();
    ApplyBlend();
    ApplyDepthStencil();
}

// Binds a framebuffer whose draw side has the texture attached. Pass attached as true only when
// the texture is color_ or depth_, since the target framebuffer is then used as it stands.
void Context::ClearOnTargetOrScratch(Texture& texture, bool attached) {
    if (attached) {
        glBindFramebuffer(GL_FRAMEBUFFER, targetFramebuffer_);
    } else {
        AttachScratch(GL_DRAW_FRAMEBUFFER, scratchDraw_, &texture, 0);
    }
}

// Only records the clear; the colour is copied, so the caller's array may go afterwards. GL sees
// it when the texture is drawn to, sampled, copied or flushed, or when the table of held clears
// runs full.
void Context::ClearRenderTarget(Texture& color, const float rgba[4]) {
    PendingClear clear;
    clear.texture = &color;
    clear.rgba = {rgba[0], rgba[1], rgba[2], rgba[3]};
    HoldClear(clear);
}

// Clears depth and stencil together, held like a colour clear. A texture without a depth format is
// ignored, which keeps IssueClear from reading the unset colour of this record.
void Context::ClearDepthStencil(Texture& depthStencil, float depth, uint8_t stencil) {
    if (!IsDepthTexture(depthStencil)) return;
    PendingClear clear;
    clear.texture = &depthStencil;
    clear.depth = depth;
    clear.stencil = stencil;
    HoldClear(clear);
}

void Context::HoldClear(const PendingClear& clear) {
    // A clear of the whole texture replaces the one held for it.
    for (PendingClear& pending : pendingClears_) {
        // This match keeps at most one entry per texture. Clearing the same texture twice with no
        // use between therefore costs one GL clear, with the later values.
        if (pending.texture == clear.texture) {
            pending = clear;
            return;
        }
    }
    // A used last slot is taken as a full table: the front entry is issued and the rest move up,
    // so three slots holding A, B, C become B, C, free. If a flush had already emptied the front,
    // IssueClear does nothing and the rotation just moves that gap to the end.
    if (pendingClears_.back().texture != nullptr) {
        IssueClear(pendingClears_.front());
        std::rotate(pendingClears_.begin(), pendingClears_.begin() + 1, pendingClears_.end());
    }
    for (PendingClear& pending : pendingClears_) {
        if (pending.texture == nullptr) {
            pending = clear;
            return;
        }
    }
}

// Carries out one held clear and frees its slot; an empty slot is a no-op, so callers may pass
// slots unchecked.
void Context::IssueClear(PendingClear& pending) {
    if (pending.texture == nullptr) return;
    // The slot is copied and emptied before any GL work, so the clear is already off the table
    // while it is being carried out.
    const PendingClear clear = pending;
    pending = PendingClear{};
    Texture& texture = *clear.texture;
    const bool depth = IsDepthTexture(texture);
    // A texture that is a bound target is cleared there: a software driver submits its queued work at every change
    // of framebuffer, which a scratch framebuffer would cost twice per clear.
    ClearOnTargetOrScratch(texture, depth ? &texture == depth_ : &texture == color_);
    // GL clears obey the scissor test and the write masks. To reach the whole texture, the test
    // goes off and the masks open here, and RestoreFramebuffer puts the current state back
    // afterwards.
    glDisable(GL_SCISSOR_TEST);
    if (!depth) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearBufferfv(GL_COLOR, 0, clear.rgba.data());
    } else {
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        if (DepthAttachmentOf(texture) == GL_DEPTH_STENCIL_ATTACHMENT) {
            // A combined format has both parts cleared in one call; a depth-only texture has no
            // stencil to clear, so its held stencil value goes unused.
            glClearBufferfi(GL_DEPTH_STENCIL, 0, clear.depth, clear.stencil);
        } else {
            glClearBufferfv(GL_DEPTH, 0, &clear.depth);
        }
    }
    RestoreFramebuffer();
}

// Called before the texture's contents are read or overwritten outside a draw. Does nothing when
// no clear is held for it.
void Context::FlushPendingClear(const Texture& texture) {
    for (PendingClear& pending : pendingClears_) {
        if (pending.texture == &texture) IssueClear(pending);
    }
}

void Context::FlushPendingClears() {
    for (PendingClear& pending : pendingClears_) IssueClear(pending);
}

// Looks at the textures bound to both stages, whether or not the shader reads them, so PrepareDraw
// may issue a clear early but does not miss one.
bool Context::IsSampled(const Texture* texture) const {
    for (Stage stage : {Stage::Vertex, Stage::Fragment}) {
        for (const Texture* bound : BindingsOf(stage).textures) {
            if (bound == texture) return true;
        }
    }
    return false;
}

// Clears stencil at once, unlike the whole-texture clears, because a held clear has no room for a
// rectangle. Textures without stencil are ignored.
void Context::ClearStencilInViewport(Texture& depthStencil, uint8_t stencil) {
    if (!IsDepthTexture(depthStencil) || DepthAttachmentOf(depthStencil) != GL_DEPTH_STENCIL_ATTACHMENT) return;
    // The viewport as GL takes it, then the scissor rectangle and the texture.
    auto left = static_cast<int32_t>(viewport_.x);
    auto top = static_cast<int32_t>(viewport_.y);
    int32_t right = left + static_cast<int32_t>(std::max(viewport_.width, 0.0f));
    int32_t bottom = top + static_cast<int32_t>(std::max(viewport_.height, 0.0f));
    // Each step can only shrink the rectangle. With a viewport from 10 to 110, a scissor from 50
    // to 200 and a texture 80 wide, the cleared columns run from 50 to 80.
    if (raster_.scissorEnable) {
        left = std::max(left, scissor_.left);
        top = std::max(top, scissor_.top);
        right = std::min(right, scissor_.right);
        bottom = std::min(bottom, scissor_.bottom);
    }
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, static_cast<int32_t>(depthStencil.Desc().width));
    bottom = std::min(bottom, static_cast<int32_t>(depthStencil.Desc().height));
    // An empty rectangle ends the call before any GL state is touched or a held clear is issued.
    if (right <= left || bottom <= top) return;
    // The held clear is older and covers the whole texture; issued later, it would wipe the
    // stencil written here.
    FlushPendingClear(depthStencil);
    ClearOnTargetOrScratch(depthStencil, &depthStencil == depth_);
    glEnable(GL_SCISSOR_TEST);
    glScissor(left, top, right - left, bottom - top);
    glStencilMask(0xFF);
    const GLint value = stencil;
    glClearBufferiv(GL_STENCIL, 0, &value);
    // RestoreFramebuffer brings back the scissor switch but not the rectangle, so the recorded one
    // is set again here.
    glScissor(scissor_.left, scissor_.top, std::max(scissor_.right - scissor_.left, 0),
              std::max(scissor_.bottom - scissor_.top, 0));
    RestoreFramebuffer();
}

// ---- fixed-function state ---------------------------------------------------------------------------------------

void Context::SetViewport(const Viewport& viewport) {
    // Kept for ClearStencilInViewport as well as for GL. Position and size lose their fraction,
    // and a negative size becomes 0, since GL refuses negative ones.
    viewport_ = viewport;
    glViewport(static_cast<GLint>(viewport.x), static_cast<GLint>(viewport.y),
               static_cast<GLsizei>(std::max(viewport.width, 0.0f)), static_cast<GLsizei>(std::max(viewport.height, 0.0f)));
    glDepthRange(viewport.minDepth, viewport.maxDepth);
}

void Context::SetScissorRect(const Rect& rect) {
    // The rectangle is kept as given, while GL gets an origin and a size. A rectangle whose right
    // is left of its left edge gets width 0 and lets nothing through.
    scissor_ = rect;
    glScissor(rect.left, rect.top, std::max(rect.right - rect.left, 0), std::max(rect.bottom - rect.top, 0));
}

void Context::SetBlendState(const BlendDesc& desc) {
    // The GL state is the current desc's between calls (what changes it for a clear or a copy sets it back).
    if (desc == blend_) return;
    // Recorded before applying, since ApplyBlend reads blend_ and not an argument.
    blend_ = desc;
    ApplyBlend();
}

void Context::SetDepthStencilState(const DepthStencilDesc& desc, uint32_t stencilRef) {
    depthStencil_ = desc;
    stencilRef_ = stencilRef;
    ApplyDepthStencil();
}

void Context::SetRasterizerState(const RasterizerDesc& desc) {
    raster_ = desc;
    ApplyRaster();
}

// Sends the whole of blend_ to GL without comparing, so it can repair state that a clear or a draw
// without a fragment shader changed. Only the first render target's entry is used, as there is a
// single colour attachment.
void Context::ApplyBlend() {
    const RenderTargetBlendDesc& target = blend_.renderTarget[0];
    if (target.blendEnable) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBlendFuncSeparate(gl::BlendFactor(target.srcBlend), gl::BlendFactor(target.destBlend),
                        gl::BlendFactor(target.srcBlendAlpha), gl::BlendFactor(target.destBlendAlpha));
    glBlendEquationSeparate(gl::BlendEquation(target.blendOp), gl::BlendEquation(target.blendOpAlpha));
    glColorMask((target.writeMask & colorwrite::kRed) != 0, (target.writeMask & colorwrite::kGreen) != 0,
                (target.writeMask & colorwrite::kBlue) != 0, (target.writeMask & colorwrite::kAlpha) != 0);
    if (blend_.alphaToCoverage) {
        glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    } else {
        glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
    }
}

// Sends the whole depth and stencil state. Besides the setter, RestoreFramebuffer uses it to bring
// back the depth and stencil write masks that clears open.
void Context::ApplyDepthStencil() {
    const DepthStencilDesc& d = depthStencil_;
    if (d.depthEnable) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(d.depthWriteMask == DepthWriteMask::All ? GL_TRUE : GL_FALSE);
    glDepthFunc(gl::CompareFunc(d.depthFunc));
    if (d.stencilEnable) {
        glEnable(GL_STENCIL_TEST);
    } else {
        glDisable(GL_STENCIL_TEST);
    }
    // Only the low 8 bits of the reference reach GL, so 0x1FF is compared as 0xFF.
    const auto ref = static_cast<GLint>(stencilRef_ & 0xFF);
    glStencilFuncSeparate(GL_FRONT, gl::CompareFunc(d.frontFace.func), ref, d.stencilReadMask);
    glStencilFuncSeparate(GL_BACK, gl::CompareFunc(d.backFace.func), ref, d.stencilReadMask);
    glStencilOpSeparate(GL_FRONT, gl::StencilOperation(d.frontFace.failOp), gl::StencilOperation(d.frontFace.depthFailOp),
                        gl::StencilOperation(d.frontFace.passOp));
    glStencilOpSeparate(GL_BACK, gl::StencilOperation(d.backFace.failOp), gl::StencilOperation(d.backFace.depthFailOp),
                        gl::StencilOperation(d.backFace.passOp));
    glStencilMask(d.stencilWriteMask);
}

// Split from ApplyRaster so that RestoreFramebuffer can bring back this switch without sending the
// rest of the rasterizer state.
void Context::ApplyScissorEnable() {
    if (raster_.scissorEnable) {
        glEnable(GL_SCISSOR_TEST);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
}

void Context::ApplyRaster() {
    const RasterizerDesc& r = raster_;
    glPolygonMode(GL_FRONT_AND_BACK, r.fillMode == FillMode::Wireframe ? GL_LINE : GL_FILL);
    // Any other cull mode draws both faces.
    if (r.cullMode == CullMode::Front || r.cullMode == CullMode::Back) {
        glEnable(GL_CULL_FACE);
        glCullFace(r.cullMode == CullMode::Front ? GL_FRONT : GL_BACK);
    } else {
        glDisable(GL_CULL_FACE);
    }
    // Facing is judged on the screen as the library sees it (top-left origin): clockwise is front by default.
    glFrontFace(r.frontCounterClockwise ? GL_CCW : GL_CW);
    if (r.depthBias != 0 || r.slopeScaledDepthBias != 0.0f) {
        // GL has one switch for each polygon mode, and wireframe uses the line one, so all are set
        // together to give the bias the same effect in either fill mode.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_POLYGON_OFFSET_LINE);
        glEnable(GL_POLYGON_OFFSET_POINT);
        const auto units = static_cast<float>(r.depthBias);
        // The clamped offset is core from GL 4.6 and an extension before that, under two names.
        // With neither, or with a clamp of 0, the plain offset is used and the bias is not
        // limited.
        if (r.depthBiasClamp != 0.0f && (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_polygon_offset_clamp"))) {
            glPolygonOffsetClamp(r.slopeScaledDepthBias, units, r.depthBiasClamp);
        } else if (r.depthBiasClamp != 0.0f && epoxy_has_gl_extension("GL_EXT_polygon_offset_clamp")) {
            glPolygonOffsetClampEXT(r.slopeScaledDepthBias, units, r.depthBiasClamp);
        } else {
            glPolygonOffset(r.slopeScaledDepthBias, units);
        }
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_POLYGON_OFFSET_LINE);
        glDisable(GL_POLYGON_OFFSET_POINT);
    }
    // Depth clipping off keeps primitives beyond the depth range and clamps their depth.
    if (r.depthClipEnable) {
        glDisable(GL_DEPTH_CLAMP);
    } else {
        glEnable(GL_DEPTH_CLAMP);
    }
    ApplyScissorEnable();
}

// ---- bindings -------------------------------------------------------------------------------------------------

void Context::SetInputLayout(const InputLayout* layout) { layout_ = layout; }

void Context::SetVertexBuffers(uint32_t firstSlot, uint32_t count, Buffer* const* buffers, const uint32_t* strides,
                               const uint32_t* offsets) {
    // Slots beyond kVertexStreams are dropped. A null array stands for null buffers, zero strides
    // or zero offsets throughout the range. GL is not touched: ApplyVertexInputs notices the
    // changed streams at the next draw.
    for (uint32_t i = 0; i < count && firstSlot + i < kVertexStreams; ++i) {
        Stream& stream = streams_[firstSlot + i];
        stream.buffer = buffers != nullptr ? buffers[i] : nullptr;
        stream.stride = strides != nullptr ? strides[i] : 0;
        stream.offset = offsets != nullptr ? offsets[i] : 0;
    }
}

void Context::SetIndexBuffer(Buffer* buffer, Format format, uint32_t offset) {
    indexBuffer_ = buffer;
    // DrawIndexed accepts 16-bit indices only; any other format is stored as Unknown, which makes
    // it skip the draw.
    indexFormat_ = format == Format::R16_UINT ? Format::R16_UINT : Format::Unknown;
    indexOffset_ = offset;
}

// The flag marks that a topology was chosen. ClearState resets only the flag, and PrepareDraw
// refuses draws until this is called again.
void Context::SetTopology(Topology topology) {
    topology_ = topology;
    topologySet_ = true;
}

// A shader of another stage counts as none, and without a vertex shader PrepareDraw refuses the
// draw.
void Context::SetVertexShader(const Shader* shader) {
    vertexShader_ = shader != nullptr && shader->GetStage() == Stage::Vertex ? shader : nullptr;
}

// Null, or a shader of another stage, does not stop a draw: it still writes depth and stencil,
// with colour writes masked off by PrepareDraw.
void Context::SetFragmentShader(const Shader* shader) {
    fragmentShader_ = shader != nullptr && shader->GetStage() == Stage::Fragment ? shader : nullptr;
}

void Context::SetUniformBuffer(Stage stage, uint32_t slot, Buffer* buffer) {
    // Slots out of range are ignored. The buffer is only recorded; ApplyUniformBuffers hands it to
    // GL at the next draw.
    if (slot >= kUniformSlotsPerStage) return;
    BindingsOf(stage).uniforms[slot] = buffer;
}

// Binds only the slots whose buffer name differs from the one GL was last given. Setting a slot
// from A to B and back to A between two draws thus costs no GL call.
void Context::ApplyUniformBuffers() {
    for (Stage stage : {Stage::Vertex, Stage::Fragment}) {
        StageBindings& bindings = BindingsOf(stage);
        for (uint32_t slot = 0; slot < kUniformSlotsPerStage; ++slot) {
            const uint32_t name = bindings.uniforms[slot] != nullptr ? bindings.uniforms[slot]->Name() : 0;
            if (bindings.uniformNamesGiven[slot] == name) continue;
            glBindBufferBase(GL_UNIFORM_BUFFER, internal::UniformBindingPoint(stage, slot), name);
            // This must keep mirroring the GL binding: a stale name here would make a needed bind
            // look redundant.
            bindings.uniformNamesGiven[slot] = name;
        }
    }
}

void Context::SetShaderResource(Stage stage, uint32_t unit, Texture* texture) {
    // Binds at once, leaving the texture's unit active. Units out of range are ignored.
    if (unit >= kTextureUnitsPerStage) return;
    BindingsOf(stage).textures[unit] = texture;
    glActiveTexture(GL_TEXTURE0 + internal::TextureUnit(stage, unit));
    const bool multisampled = texture != nullptr && texture->IsMultisampled();
    // A unit has a separate binding for each target, so the one not used is set to 0; otherwise
    // the previous texture would stay bound on the other target.
    glBindTexture(GL_TEXTURE_2D, texture != nullptr && !multisampled ? texture->Name() : 0);
    glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, multisampled ? texture->Name() : 0);
}

// Binds at once. A null sampler binds 0, which makes GL fall back to the sampling parameters
// stored in the texture.
void Context::SetSampler(Stage stage, uint32_t unit, Sampler* sampler) {
    if (unit >= kTextureUnitsPerStage) return;
    BindingsOf(stage).samplers[unit] = sampler;
    glBindSampler(internal::TextureUnit(stage, unit), sampler != nullptr ? sampler->Name() : 0);
}

// This and the two getters after it return the recorded binding, and null for a slot or unit out
// of range.
Buffer* Context::UniformBuffer(Stage stage, uint32_t slot) const {
    return slot < kUniformSlotsPerStage ? BindingsOf(stage).uniforms[slot] : nullptr;
}

Texture* Context::ShaderResource(Stage stage, uint32_t unit) const {
    return unit < kTextureUnitsPerStage ? BindingsOf(stage).textures[unit] : nullptr;
}

Sampler* Context::BoundSampler(Stage stage, uint32_t unit) const {
    return unit < kTextureUnitsPerStage ? BindingsOf(stage).samplers[unit] : nullptr;
}

// ---- programs -------------------------------------------------------------------------------------------------

uint32_t Context::ProgramFor(const Shader& vertex, const Shader* fragment) {
    // Programs are keyed by shader serials, with 0 standing for no fragment shader, and are linked
    // on the first draw that needs the pair.
    const uint64_t fragmentSerial = fragment != nullptr ? fragment->Serial() : 0;
    for (LinkedProgram& linked : programs_) {
        if (linked.vertexSerial != vertex.Serial() || linked.fragmentSerial != fragmentSerial) continue;
        // A changed binding version means the slots or units of a shader moved. They are program
        // state that can be set after linking, so the program is updated and not linked again.
        if (linked.program != 0 && (linked.vertexVersion != vertex.BindingVersion() ||
                                    (fragment != nullptr && linked.fragmentVersion != fragment->BindingVersion()))) {
            ApplyProgramBindings(linked, vertex, fragment);
        }
        return linked.program;
    }
    LinkedProgram linked;
    linked.vertexSerial = vertex.Serial();
    linked.fragmentSerial = fragmentSerial;
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex.Name());
    if (fragment != nullptr) glAttachShader(program, fragment->Name());
    for (const ShaderAttribute& attribute : vertex.Attributes()) {
        // Attribute locations take effect only at link time, so they have to be bound before
        // glLinkProgram. Negative locations are left out.
        if (attribute.location >= 0) glBindAttribLocation(program, static_cast<GLuint>(attribute.location), attribute.name.c_str());
    }
    glLinkProgram(program);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log - 1, nullptr, log);
        plat::os::LogError("GL program link failed: %s\n", log);
        // The failure is cached too, as program 0: later draws with this pair are skipped without
        // linking again or repeating the log message.
        glDeleteProgram(program);
        program = 0;
    }
    linked.program = program;
    if (program != 0) ApplyProgramBindings(linked, vertex, fragment);
    programs_.push_back(linked);
    return program;
}

// Changes program only through the recorded value, so usedProgram_ has to stay equal to what GL
// has in use.
void Context::UseProgram(uint32_t program) {
    if (program == usedProgram_) return;
    glUseProgram(program);
    usedProgram_ = program;
}

// Writes each shader's uniform block slots and sampler units into the program, then notes the
// binding versions they came from so that ProgramFor can tell when they are out of date.
void Context::ApplyProgramBindings(LinkedProgram& linked, const Shader& vertex, const Shader* fragment) {
    // glUniform1i acts on the program in use. The program stays in use afterwards, which is why
    // PrepareDraw calls UseProgram only after ProgramFor.
    UseProgram(linked.program);
    const Shader* stages[2] = {&vertex, fragment};
    for (const Shader* shader : stages) {
        if (shader == nullptr) continue;
        const Stage stage = shader->GetStage();
        for (const ShaderUniformBlock& block : shader->UniformBlocks()) {
            const GLuint index = glGetUniformBlockIndex(linked.program, block.name.c_str());
            // A block the linker dropped has no index and needs no binding. The binding point
            // comes from the same function as in ApplyUniformBuffers, so the block and its buffer
            // meet.
            if (index == GL_INVALID_INDEX || block.slot >= kUniformSlotsPerStage) continue;
            glUniformBlockBinding(linked.program, index, internal::UniformBindingPoint(stage, block.slot));
        }
        for (const ShaderSampler& sampler : shader->Samplers()) {
            // Array elements are set one by one under their own names: an array "t" of 3 at unit 2
            // gives t[0], t[1] and t[2] the stage's units 2, 3 and 4. Elements past the last unit
            // are left alone.
            for (uint32_t k = 0; k < sampler.arraySize; ++k) {
                const uint32_t unit = sampler.unit + k;
                if (unit >= kTextureUnitsPerStage) break;
                const std::string name = sampler.arraySize > 1 ? sampler.name + "[" + std::to_string(k) + "]" : sampler.name;
                const GLint location = glGetUniformLocation(linked.program, name.c_str());
                if (location >= 0) glUniform1i(location, static_cast<GLint>(internal::TextureUnit(stage, unit)));
            }
        }
    }
    linked.vertexVersion = vertex.BindingVersion();
    linked.fragmentVersion = fragment != nullptr ? fragment->BindingVersion() : 0;
}

// ---- drawing --------------------------------------------------------------------------------------------------

void Context::ApplyVertexInputs() {
    // Attribute pointers stay in the bound vertex array, so a draw with the same shader, layout
    // and streams has nothing to set. The comparison is by address, which is why the Forget
    // overloads for those objects drop valid.
    if (appliedInputs_.valid && appliedInputs_.shader == vertexShader_ && appliedInputs_.layout == layout_ &&
        appliedInputs_.streams == streams_) {
        return;
    }
    bool readsContents = false;
    uint32_t enabled = 0;
    for (const ShaderAttribute& attribute : vertexShader_->Attributes()) {
        if (attribute.location < 0 || static_cast<uint32_t>(attribute.location) >= kMaxAttributes) continue;
        const auto location = static_cast<GLuint>(attribute.location);
        const InputLayout::Element* element = layout_ != nullptr ? layout_->Find(attribute.name) : nullptr;
        const gl::FormatInfo* info = element != nullptr ? gl::FindFormat(element->format) : nullptr;
        const Stream* stream = element != nullptr ? &streams_[element->inputSlot] : nullptr;
        if (info == nullptr || stream == nullptr || stream->buffer == nullptr) {
            // The shader reads an attribute that the layout or the streams do not supply; its
            // array goes off and it gets zeros.
            glDisableVertexAttribArray(location);
            glVertexAttrib4f(location, 0.0f, 0.0f, 0.0f, 0.0f);
            continue;
        }
        const uint32_t offset = stream->offset + element->byteOffset;
        // A stride of 0 means one element for every vertex. GL would take a stride of 0 as tightly
        // packed and step through the buffer, so the array goes off and the element is read back
        // as a constant.
        if (stream->stride == 0) {
            glDisableVertexAttribArray(location);
            SetConstantAttribute(location, *info, *stream->buffer, offset);
            readsContents = true;
            continue;
        }
        // The attribute pointer calls capture the buffer bound here, and their pointer argument is
        // then a byte offset into it.
        glBindBuffer(GL_ARRAY_BUFFER, stream->buffer->Name());
        const auto* pointer = reinterpret_cast<const void*>(static_cast<uintptr_t>(offset));
        if (info->integer) {
            glVertexAttribIPointer(location, info->components, info->pixelType, static_cast<GLsizei>(stream->stride),
                                   pointer);
        } else {
            glVertexAttribPointer(location, info->components, info->pixelType, info->normalized ? GL_TRUE : GL_FALSE,
                                  static_cast<GLsizei>(stream->stride), pointer);
        }
        // A divisor of 1 advances the attribute once per instance, 0 once per vertex. It is set
        // either way, because the location may keep a divisor from an earlier layout.
        glVertexAttribDivisor(location, element->perInstance ? 1 : 0);
        glEnableVertexAttribArray(location);
        enabled |= 1u << location;
    }
    // Locations the previous shader enabled and this one does not feed. With bits 0, 1 and 2 on
    // before and 0 and 2 now, only location 1 is switched off.
    const uint32_t stale = enabledAttributes_ & ~enabled;
    for (uint32_t location = 0; location < kMaxAttributes; ++location) {
        if ((stale & (1u << location)) != 0) glDisableVertexAttribArray(location);
    }
    enabledAttributes_ = enabled;
    // A constant attribute holds a copy of buffer contents that may change before the next draw,
    // so in that case the record is marked invalid and everything is set again.
    appliedInputs_ = AppliedInputs{!readsContents, vertexShader_, layout_, streams_};
}

// Brings GL up to date for a draw and returns false when the draw has to be skipped. On false the
// colour mask has not been touched, so the caller has nothing to undo.
bool Context::PrepareDraw() {
    // Without an output target there is nothing to write (the driver would refuse the draw and keep an error that
    // a later, sound call would report as its own).
    if (vertexShader_ == nullptr || !topologySet_ || (color_ == nullptr && depth_ == nullptr)) return false;
    // The clears held for the target drawn to and for the textures the draw samples.
    for (PendingClear& pending : pendingClears_) {
        // Clears held for other textures stay held. This has to come before the colour mask below,
        // since issuing a clear ends by applying the blend state's own mask.
        if (pending.texture != nullptr &&
            (pending.texture == color_ || pending.texture == depth_ || IsSampled(pending.texture))) {
            IssueClear(pending);
        }
    }
    const uint32_t program = ProgramFor(*vertexShader_, fragmentShader_);
    if (program == 0) return false;
    UseProgram(program);
    ApplyVertexInputs();
    ApplyUniformBuffers();
    // With no fragment shader the colour output is undefined, so colour writes go off for this
    // draw. Draw and DrawIndexed call ApplyBlend afterwards; SetBlendState skips an equal desc and
    // would not repair the mask.
    if (fragmentShader_ == nullptr) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    return true;
}

void Context::Draw(uint32_t vertexCount, uint32_t startVertex) {
    // The cheap tests come first, so a draw that does nothing leaves held clears held.
    if (!drawsEnabled_ || vertexCount == 0 || !PrepareDraw()) return;
    const internal::DriverCodeScope driverCode;
    glDrawArrays(gl::PrimitiveMode(topology_), static_cast<GLint>(startVertex), static_cast<GLsizei>(vertexCount));
    if (fragmentShader_ == nullptr) ApplyBlend();
}

void Context::DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) {
    // Without an index buffer of 16-bit indices the draw is skipped, before PrepareDraw changes
    // any GL state.
    if (!drawsEnabled_ || indexCount == 0 || indexBuffer_ == nullptr || indexFormat_ != Format::R16_UINT ||
        !PrepareDraw()) {
        return;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_->Name());
    // With an element buffer bound, GL takes a byte offset in place of a pointer. An index offset
    // of 64 and a start index of 6 give 64 + 6 * 2 = 76. The cast widens startIndex before the
    // multiplication.
    const uintptr_t offset = indexOffset_ + static_cast<uintptr_t>(startIndex) * sizeof(uint16_t);
    const internal::DriverCodeScope driverCode;
    glDrawElementsBaseVertex(gl::PrimitiveMode(topology_), static_cast<GLsizei>(indexCount), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(offset), baseVertex);
    if (fragmentShader_ == nullptr) ApplyBlend();
}

// ---- copies ---------------------------------------------------------------------------------------------------

void Context::CopyResource(Texture& dest, Texture& source) {
    // The source must hold its clear before it is read. The destination's is issued as well,
    // because left until later it would wipe the copy. Both are issued even when the textures turn
    // out not to match and nothing is copied.
    FlushPendingClear(source);
    FlushPendingClear(dest);
    const TextureDesc& d = dest.Desc();
    const TextureDesc& s = source.Desc();
    // Copies whole textures only, so size, mip count, sample count and GL format all have to
    // agree. A mismatch, or a copy onto itself, is silently ignored.
    if (&dest == &source || d.width != s.width || d.height != s.height || d.mipLevels != s.mipLevels ||
        d.sampleCount != s.sampleCount || !SameFamily(dest, source)) {
        return;
    }
    // The direct copy needs no framebuffer and ignores masks and scissor, so this path has no
    // state to restore.
    if (epoxy_gl_version() >= 43 || epoxy_has_gl_extension("GL_ARB_copy_image")) {
        for (uint32_t level = 0; level < s.mipLevels; ++level) {
            glCopyImageSubData(source.Name(), source.Target(), static_cast<GLint>(level), 0, 0, 0, dest.Name(),
                               dest.Target(), static_cast<GLint>(level), 0, 0, 0,
                               static_cast<GLsizei>(source.LevelWidth(level)),
                               static_cast<GLsizei>(source.LevelHeight(level)), 1);
        }
        return;
    }
    // Depth formats ask for both parts; GL ignores the stencil bit when there is no stencil. Such
    // blits are allowed only with GL_NEAREST.
    const GLbitfield mask = IsDepthTexture(source) ? (GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT) : GL_COLOR_BUFFER_BIT;
    // Blits obey the scissor test, which would cut the copy to the current rectangle.
    glDisable(GL_SCISSOR_TEST);
    for (uint32_t level = 0; level < s.mipLevels; ++level) {
        AttachScratch(GL_READ_FRAMEBUFFER, scratchRead_, &source, level);
        AttachScratch(GL_DRAW_FRAMEBUFFER, scratchDraw_, &dest, level);
        const auto w = static_cast<GLint>(source.LevelWidth(level));
        const auto h = static_cast<GLint>(source.LevelHeight(level));
        const internal::DriverCodeScope driverCode;
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, mask, GL_NEAREST);
    }
    RestoreFramebuffer();
}

void Context::ResolveSubresource(Texture& dest, Texture& source) {
    // Same order as in CopyResource: the source needs its clear before it is read, and the
    // destination's must not land on top of the result.
    FlushPendingClear(source);
    FlushPendingClear(dest);
    // Resolves colour only, from a multisampled texture to a single-sampled one of the same size
    // and GL format. Other pairs are silently ignored.
    if (!source.IsMultisampled() || dest.IsMultisampled() || IsDepthTexture(source) ||
        dest.Desc().width != source.Desc().width || dest.Desc().height != source.Desc().height ||
        !SameFamily(dest, source)) {
        return;
    }
    AttachScratch(GL_READ_FRAMEBUFFER, scratchRead_, &source, 0);
    AttachScratch(GL_DRAW_FRAMEBUFFER, scratchDraw_, &dest, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto w = static_cast<GLint>(source.Desc().width);
    const auto h = static_cast<GLint>(source.Desc().height);
    {
        const internal::DriverCodeScope driverCode;
        // Blitting from a multisampled to a single-sampled framebuffer makes GL combine the
        // samples of each pixel. The rectangles have the same size, which GL demands for such a
        // blit.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    RestoreFramebuffer();
}

void Context::BlitToWindow(Texture& source, int32_t drawableWidth, int32_t drawableHeight) {
    FlushPendingClear(source);
    Texture* image = &source;
    const TextureDesc& desc = source.Desc();
    // GL cannot scale while it resolves, and the window may differ in size from the image, so a
    // multisampled image first goes through a single-sampled texture.
    if (source.IsMultisampled()) {
        if (!presentResolve_ || presentResolve_->Desc().width != desc.width ||
            presentResolve_->Desc().height != desc.height) {
            presentResolve_.reset();
            TextureDesc resolved;
            resolved.width = desc.width;
            resolved.height = desc.height;
            resolved.format = desc.format;
            resolved.bindFlags = bind::kRenderTarget;
            // If the texture cannot be made, nothing is shown in this call.
            if (device_.CreateTexture(resolved, nullptr, presentResolve_) != kOk) return;
        }
        ResolveSubresource(*presentResolve_, source);
        image = presentResolve_.get();
    }
    // Bound only now, because ResolveSubresource uses the same scratch framebuffers and ends by
    // restoring the target framebuffer and the scissor switch.
    AttachScratch(GL_READ_FRAMEBUFFER, scratchRead_, image, 0);
    // Framebuffer 0 is the window's own. RestoreFramebuffer below takes the draw side back to the
    // target framebuffer.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const auto w = static_cast<GLint>(desc.width);
    const auto h = static_cast<GLint>(desc.height);
    const bool sameSize = w == drawableWidth && h == drawableHeight;
    // Row 0 of the image is its top row; the window's row 0 is its bottom row.
    {
        const internal::DriverCodeScope driverCode;
        // Giving the destination rows from drawableHeight down to 0 flips the image. With an image
        // 100 rows high in a window 200 high, image row 0 fills window rows 199 and 198, at the
        // top. Filtering is needed only when the sizes differ.
        glBlitFramebuffer(0, 0, w, h, 0, drawableHeight, drawableWidth, 0, GL_COLOR_BUFFER_BIT,
                          sameSize ? GL_NEAREST : GL_LINEAR);
    }
    RestoreFramebuffer();
}

// ---- reset ----------------------------------------------------------------------------------------------------

void Context::ClearState() {
    // The held clears were asked for before the reset, so they still happen, and they go first
    // while the bound targets can still be cleared in place.
    FlushPendingClears();
    color_ = nullptr;
    depth_ = nullptr;
    AttachTargets();
    SetViewport(Viewport{});
    SetScissorRect(Rect{});
    blend_ = BlendDesc{};
    depthStencil_ = DepthStencilDesc{};
    stencilRef_ = 0;
    raster_ = RasterizerDesc{};
    // Applied directly, since SetBlendState would skip a desc equal to the one just stored, and in
    // the constructor GL has not been given the defaults yet.
    ApplyBlend();
    ApplyDepthStencil();
    ApplyRaster();
    layout_ = nullptr;
    streams_ = {};
    indexBuffer_ = nullptr;
    indexOffset_ = 0;
    topologySet_ = false;
    vertexShader_ = nullptr;
    fragmentShader_ = nullptr;
    for (Stage stage : {Stage::Vertex, Stage::Fragment}) {
        // This only records null; the GL bindings go at the next ApplyUniformBuffers. The texture
        // and sampler calls below unbind at once.
        for (uint32_t slot = 0; slot < kUniformSlotsPerStage; ++slot) SetUniformBuffer(stage, slot, nullptr);
        for (uint32_t unit = 0; unit < kTextureUnitsPerStage; ++unit) {
            SetShaderResource(stage, unit, nullptr);
            SetSampler(stage, unit, nullptr);
        }
    }
    // Called directly and not through UseProgram, so that GL is reset whatever usedProgram_ says.
    glUseProgram(0);
    usedProgram_ = 0;
    for (uint32_t location = 0; location < kMaxAttributes; ++location) {
        if ((enabledAttributes_ & (1u << location)) != 0) glDisableVertexAttribArray(location);
    }
    enabledAttributes_ = 0;
    // The default record makes the next draw set up its vertex inputs from the start.
    appliedInputs_ = AppliedInputs{};
}

void Context::Flush() {
    // Held clears are unknown to GL, so they have to be issued before glFlush for it to submit
    // them.
    FlushPendingClears();
    glFlush();
}

// ---- forgetting destroyed resources ---------------------------------------------------------------------------

void Context::Forget(const Buffer* buffer) {
    // A buffer made later may have this one's address.
    appliedInputs_.valid = false;
    // The whole stream is reset, stride and offset too. The GL attribute pointers are set again at
    // the next draw, since the applied record was dropped above.
    for (Stream& stream : streams_) {
        if (stream.buffer == buffer) stream = Stream{};
    }
    if (indexBuffer_ == buffer) indexBuffer_ = nullptr;
    for (Stage stage : {Stage::Vertex, Stage::Fragment}) {
        StageBindings& bindings = BindingsOf(stage);
        for (uint32_t slot = 0; slot < kUniformSlotsPerStage; ++slot) {
            // The recorded buffer and the one GL holds can differ between draws: a slot set since
            // the last draw is only recorded, and a replaced buffer is still bound in GL. Each is
            // therefore checked on its own.
            if (bindings.uniforms[slot] == buffer) SetUniformBuffer(stage, slot, nullptr);
            // Its name may be given to a buffer made later.
            if (buffer->Name() != 0 && bindings.uniformNamesGiven[slot] == buffer->Name()) {
                glBindBufferBase(GL_UNIFORM_BUFFER, internal::UniformBindingPoint(stage, slot), 0);
                bindings.uniformNamesGiven[slot] = 0;
            }
        }
    }
}

void Context::Forget(const Texture* texture) {
    for (PendingClear& pending : pendingClears_) {
        // The clear is dropped and not issued, as nothing can see the contents any more. An entry
        // left here would have a later flush use a dead pointer.
        if (pending.texture == texture) pending = PendingClear{};
    }
    if (color_ == texture || depth_ == texture) {
        if (color_ == texture) color_ = nullptr;
        if (depth_ == texture) depth_ = nullptr;
        // Reattaching takes the texture off the target framebuffer and corrects the draw and read
        // buffers; the remaining target, if there is one, stays attached.
        AttachTargets();
    }
    for (Stage stage : {Stage::Vertex, Stage::Fragment}) {
        for (uint32_t unit = 0; unit < kTextureUnitsPerStage; ++unit) {
            if (BindingsOf(stage).textures[unit] == texture) SetShaderResource(stage, unit, nullptr);
        }
    }
}

// Unbinds the sampler from each unit that uses it, in either stage, through SetSampler so that the
// record and GL change together.
void Context::Forget(const Sampler* sampler) {
    for (Stage stage : {Stage::Vertex, Stage::Fragment}) {
        for (uint32_t unit = 0; unit < kTextureUnitsPerStage; ++unit) {
            if (BindingsOf(stage).samplers[unit] == sampler) SetSampler(stage, unit, nullptr);
        }
    }
}

void Context::Forget(const Shader* shader) {
    // The record of applied inputs compares shaders by address, and a later shader could be given
    // this one's.
    appliedInputs_.valid = false;
    if (vertexShader_ == shader) vertexShader_ = nullptr;
    if (fragmentShader_ == shader) fragmentShader_ = nullptr;
    // Read from the shader, so the object must still be alive here. Each program linked with it
    // goes, whichever stage it served, and so does a cached failed link.
    const uint64_t serial = shader->Serial();
    std::erase_if(programs_, [this, serial](const LinkedProgram& linked) {
        if (linked.vertexSerial != serial && linked.fragmentSerial != serial) return false;
        // The program in use is left first, so that GL deletes it now and not at the next change of program.
        if (linked.program != 0 && linked.program == usedProgram_) UseProgram(0);
        if (linked.program != 0) glDeleteProgram(linked.program);
        return true;
    });
}

void Context::Forget(const InputLayout* layout) {
    // As with shaders, the applied record compares layouts by address. With layout_ null, a draw
    // feeds the shader's attributes zeros.
    appliedInputs_.valid = false;
    if (layout_ == layout) layout_ = nullptr;
}

}  // namespace plat::gpu
