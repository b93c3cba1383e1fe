// The immediate context: output targets, states, bindings and draws on the device's GL context.
//
// It keeps the bindings the way the graphics library sets them (targets, one viewport and scissor rectangle,
// blend, depth-stencil and rasterizer descriptions, input layout, 32 vertex streams, an index buffer, a vertex and
// a fragment stage with 14 uniform-buffer slots and 16 texture units each) and turns them into GL state at the
// draw. A resource that is destroyed while bound is unbound first.
//
// Vertex streams of stride 0 repeat one vertex: the inputs they feed become disabled attribute arrays whose
// constant value is read from the buffer at the stream's offset when drawing. Per-instance streams read their
// first element (draws are not instanced).
#pragma once
#include "platform/gpu/types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace plat::gpu {

class Buffer;
class Device;
class InputLayout;
class Sampler;
class Shader;
class Texture;

class Context {
public:
    explicit Context(Device& device);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    // The context of the live device, or null.
    static Context* Current();

    // Output: one colour target and one depth-stencil surface (either may be null).
    void SetRenderTargets(Texture* color, Texture* depthStencil);
    Texture* RenderTarget() const { return color_; }
    Texture* DepthStencilTarget() const { return depth_; }

    // Clear a whole texture whatever the scissor, masks and bound targets are. A clear reaches GL when the texture is
    // next drawn to, sampled, copied, resolved, read or written (a later clear of it replaces it), so that a software
    // driver does not submit a scene of its own for a clear made before the texture's target was left.
    void ClearRenderTarget(Texture& color, const float rgba[4]);
    void ClearDepthStencil(Texture& depthStencil, float depth, uint8_t stencil);
    // Gives GL the clear held for the texture, if any (the texture's own reads and writes do this).
    void FlushPendingClear(const Texture& texture);
    void FlushPendingClears();
    // Sets the stencil to `stencil` on exactly the pixels a draw over the whole viewport reaches (the viewport,
    // within the scissor rectangle while scissoring is on), without running a draw; depth stays as it is.
    void ClearStencilInViewport(Texture& depthStencil, uint8_t stencil);

    void SetViewport(const Viewport& viewport);
    void SetScissorRect(const Rect& rect);
    void SetBlendState(const BlendDesc& desc);
    void SetDepthStencilState(const DepthStencilDesc& desc, uint32_t stencilRef);
    void SetRasterizerState(const RasterizerDesc& desc);
    const BlendDesc& GetBlendState() const { return blend_; }
    const DepthStencilDesc& GetDepthStencilState() const { return depthStencil_; }
    uint32_t GetStencilRef() const { return stencilRef_; }
    const RasterizerDesc& GetRasterizerState() const { return raster_; }

    void SetInputLayout(const InputLayout* layout);
    void SetVertexBuffers(uint32_t firstSlot, uint32_t count, Buffer* const* buffers, const uint32_t* strides,
                          const uint32_t* offsets);
    // Index buffers hold 16-bit (R16_UINT) or 32-bit indices.
    void SetIndexBuffer(Buffer* buffer, Format format, uint32_t offset);
    void SetTopology(Topology topology);
    void SetVertexShader(const Shader* shader);
    void SetFragmentShader(const Shader* shader);
    const Shader* VertexShader() const { return vertexShader_; }
    const Shader* FragmentShader() const { return fragmentShader_; }

    // Slots at or above kUniformSlotsPerStage and units at or above kTextureUnitsPerStage are ignored.
    void SetUniformBuffer(Stage stage, uint32_t slot, Buffer* buffer);
    void SetShaderResource(Stage stage, uint32_t unit, Texture* texture);
    void SetSampler(Stage stage, uint32_t unit, Sampler* sampler);
    Buffer* UniformBuffer(Stage stage, uint32_t slot) const;
    Texture* ShaderResource(Stage stage, uint32_t unit) const;
    Sampler* BoundSampler(Stage stage, uint32_t unit) const;

    // Draws with what is bound; nothing is drawn without a vertex stage or without an output target. Without a
    // fragment stage only depth and stencil are written.
    void Draw(uint32_t vertexCount, uint32_t startVertex);
    void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex);
    // Draws reach GL while this is on (the default). Off, Draw and DrawIndexed return at once and every binding stays
    // as set, so that the first draw after turning it on again draws as it would have: a program that steps frames
    // whose pictures nothing reads (a test playing the game for its states) spends nothing on rasterizing them.
    // Clears, copies, uploads and reads are not affected.
    void SetDrawsEnabled(bool on) { drawsEnabled_ = on; }
    bool DrawsEnabled() const { return drawsEnabled_; }

    // Whole-texture copy between textures of the same size, levels, samples and format family (else nothing);
    // resolve of a multisampled texture into a single-sampled one of the same size.
    void CopyResource(Texture& dest, Texture& source);
    void ResolveSubresource(Texture& dest, Texture& source);

    // Unbinds everything and returns every state to its default (an empty viewport and scissor rectangle).
    void ClearState();
    void Flush();

    // Called by resources as they are destroyed.
    void Forget(const Buffer* buffer);
    void Forget(const Texture* texture);
    void Forget(const Sampler* sampler);
    void Forget(const Shader* shader);
    void Forget(const InputLayout* layout);

    // Copies `source` to the window's framebuffer turned right side up and scaled to the drawable (used by the
    // swap chain).
    void BlitToWindow(Texture& source, int32_t drawableWidth, int32_t drawableHeight);

private:
    struct Stream {
        Buffer* buffer = nullptr;
        uint32_t stride = 0;
        uint32_t offset = 0;
        bool operator==(const Stream&) const = default;
    };
    // What the vertex array was last set up from: while a draw's inputs are the same, nothing is given to GL again
    // (a driver may revalidate its vertex state at every change). Not kept when an attribute was read from a
    // buffer's contents (a stream of stride 0), which may have changed since.
    struct AppliedInputs {
        bool valid = false;
        const Shader* shader = nullptr;
        const InputLayout* layout = nullptr;
        std::array<Stream, kVertexStreams> streams{};
    };
    struct PendingClear {
        Texture* texture = nullptr;  // null: the entry is free
        std::array<float, 4> rgba{};  // a colour texture's
        float depth = 0.0f;           // a depth texture's
        uint8_t stencil = 0;
    };
    struct StageBindings {
        std::array<Buffer*, kUniformSlotsPerStage> uniforms{};
        // The buffer names GL has at the stage's uniform binding points: bindings reach GL at the draw, and only
        // those that differ, so that a buffer unbound after one draw and bound again for the next costs nothing.
        std::array<uint32_t, kUniformSlotsPerStage> uniformNamesGiven{};
        std::array<Texture*, kTextureUnitsPerStage> textures{};
        std::array<Sampler*, kTextureUnitsPerStage> samplers{};
    };
    struct LinkedProgram {
        uint64_t vertexSerial = 0;
        uint64_t fragmentSerial = 0;
        uint32_t program = 0;  // 0 when linking failed
        uint32_t vertexVersion = 0;
        uint32_t fragmentVersion = 0;
    };

    void ApplyBlend();
    void ApplyDepthStencil();
    void ApplyRaster();
    void ApplyScissorEnable();
    void AttachTargets();
    bool PrepareDraw();
    void ApplyVertexInputs();
    uint32_t ProgramFor(const Shader& vertex, const Shader* fragment);
    // glUseProgram only when the program changes.
    void UseProgram(uint32_t program);
    void ApplyProgramBindings(LinkedProgram& linked, const Shader& vertex, const Shader* fragment);
    void AttachScratch(uint32_t framebufferTarget, uint32_t framebuffer, Texture* texture, uint32_t level);
    // Binds the framebuffer a clear of `texture` goes to: the target's own when the texture is `attached` there, the
    // scratch one with the texture attached otherwise.
    void ClearOnTargetOrScratch(Texture& texture, bool attached);
    void RestoreFramebuffer();
    void HoldClear(const PendingClear& clear);
    void IssueClear(PendingClear& pending);
    bool IsSampled(const Texture* texture) const;
    void ApplyUniformBuffers();
    StageBindings& BindingsOf(Stage stage) { return stage == Stage::Vertex ? vertexStage_ : fragmentStage_; }
    const StageBindings& BindingsOf(Stage stage) const {
        return stage == Stage::Vertex ? vertexStage_ : fragmentStage_;
    }

    Device& device_;
    uint32_t vertexArray_ = 0;
    uint32_t targetFramebuffer_ = 0;
    uint32_t scratchRead_ = 0;
    uint32_t scratchDraw_ = 0;
    std::unique_ptr<Texture> presentResolve_;

    Texture* color_ = nullptr;
    Texture* depth_ = nullptr;
    Viewport viewport_;
    Rect scissor_;
    BlendDesc blend_;
    DepthStencilDesc depthStencil_;
    uint32_t stencilRef_ = 0;
    RasterizerDesc raster_;
    const InputLayout* layout_ = nullptr;
    std::array<Stream, kVertexStreams> streams_{};
    Buffer* indexBuffer_ = nullptr;
    Format indexFormat_ = Format::R16_UINT;
    uint32_t indexOffset_ = 0;
    Topology topology_ = Topology::TriangleList;
    bool topologySet_ = false;
    const Shader* vertexShader_ = nullptr;
    const Shader* fragmentShader_ = nullptr;
    StageBindings vertexStage_;
    StageBindings fragmentStage_;
    uint32_t enabledAttributes_ = 0;  // bit per GL attribute location below 32
    uint32_t usedProgram_ = 0;        // the program GL draws with
    AppliedInputs appliedInputs_;
    bool drawsEnabled_ = true;
    // Oldest first: enough for the colour and depth of two targets (a frame clears its back buffer, then the
    // target it draws into).
    std::array<PendingClear, 4> pendingClears_{};
    std::vector<LinkedProgram> programs_;
};

}  // namespace plat::gpu
