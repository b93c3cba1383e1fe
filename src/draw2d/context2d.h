// The graphics-context calls of the 2D layer, in one place: every state change and draw of the layer goes through
// these functions, which forward to the graphics context of the main window (nothing happens without one) and tell
// an observer, when one is installed, what was submitted. Tests install an observer to check states, constants and
// vertices without reading pixels.
#pragma once
#include <cstdint>
#include <span>

namespace sce::SampleUtil::Graphics {
class DepthStencilSurface;
class FragmentProgram;
class RenderTarget;
class Texture;
class VertexBuffer;
class VertexProgram;
struct BlendPreset;
namespace Impl {
class GraphicsContextImpl;
class VertexProgramImpl;
}
}  // namespace sce::SampleUtil::Graphics

struct Vertex2D;

namespace draw2d {

namespace gfx = sce::SampleUtil::Graphics;

// What the layer submits, as tests see it. Every hook does nothing by default.
class ContextObserver {
public:
    virtual ~ContextObserver();
    // target -1 is the back buffer, 0..3 an off-screen target.
    virtual void OnRenderTarget(int32_t /*target*/) {}
    virtual void OnViewport(uint32_t /*x*/, uint32_t /*y*/, uint32_t /*width*/, uint32_t /*height*/) {}
    virtual void OnClear(uint32_t /*rgba*/) {}
    virtual void OnClearDepthStencil(float /*depth*/, uint8_t /*stencil*/) {}
    virtual void OnClearStencilInViewport(uint8_t /*stencil*/) {}
    virtual void OnBlendPreset(int32_t /*preset*/, const gfx::BlendPreset& /*bytes*/) {}
    virtual void OnDepthState(bool /*enable*/, bool /*write*/, int32_t /*compare*/) {}
    // compare and pass operation of both faces, the reference, and whether the test is on.
    virtual void OnStencilState(bool /*enable*/, int32_t /*compare*/, int32_t /*passOp*/, uint8_t /*reference*/) {}
    virtual void OnDepthSwitch(bool /*on*/) {}
    virtual void OnDepthBias(float /*bias*/, float /*clamp*/, float /*slope*/) {}
    virtual void OnCullNone() {}
    virtual void OnVertexProgram(int32_t /*index*/) {}
    virtual void OnFragmentProgram(int32_t /*index*/) {}
    virtual void OnTexture(const gfx::Texture* /*texture*/) {}
    virtual void OnResolve(int32_t /*target*/) {}
    // The constants copied into default uniform buffer 0 (vertex, stage 0) or 1 (fragment, stage 1).
    virtual void OnConstants(int32_t /*stage*/, std::span<const float> /*values*/) {}
    // A draw: the topology code, the vertices as written to the vertex buffer, and where they start in it.
    virtual void OnDraw(int32_t /*topology*/, std::span<const Vertex2D> /*vertices*/, uint32_t /*firstVertex*/) {}
};

// Installs the observer (null removes it).
void SetContextObserver(ContextObserver* observer);
ContextObserver* GetContextObserver();

// The graphics context of the main window as its implementation, or null.
gfx::Impl::GraphicsContextImpl* Context();

// The calls. Program and target indexes are passed along for the observer.
void BindTarget(int32_t index, gfx::RenderTarget* target, gfx::DepthStencilSurface* surface);
void SetViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height);
void ClearColor(uint32_t rgba);
void ClearDepthStencil(float depth, uint8_t stencil);
// The stencil set where a draw over the whole viewport would reach; depth and colour stay.
void ClearStencilInViewport(uint8_t stencil);
void SetBlend(int32_t preset, const gfx::BlendPreset& bytes);
void SetDepth(bool enable, bool write, int32_t compare);
void SetStencil(bool enable, int32_t compare, int32_t failOp, int32_t depthFailOp, int32_t passOp,
                uint8_t reference);
// The depth switch: depth test and depth writes together.
void SetDepthSwitch(bool on);
void SetDepthBias(float bias, float clamp, float slope);
void SetCullNone();
void BindVertexProgram(int32_t index, gfx::VertexProgram* program);
void BindFragmentProgram(int32_t index, gfx::FragmentProgram* program);
void BindTexture(gfx::Texture* texture);
void Resolve(int32_t index, gfx::Texture* destination, gfx::Texture* source);
void WriteConstants(int32_t stage, std::span<const float> values);
// The depth-stencil surface draws go to now, or null (without a context too).
const gfx::DepthStencilSurface* CurrentDepthSurface();
// Tells the observer about a draw whose vertices are still mapped.
void NoteDraw(int32_t topology, std::span<const Vertex2D> vertices, uint32_t firstVertex);
// Draws count vertices of the topology from firstVertex of the buffer, bound to streams 0, 1 and 2 of the program.
// The draw is held back: the next one joins it when both are lists (points, lines, triangles) of the same topology,
// buffer and program and its vertices follow on. Every state change, binding, constant write or other use of the
// graphics context submits the held draw first (calls that change nothing are not forwarded), so what is drawn is
// the same as one draw per call.
int32_t DrawStreams(gfx::VertexBuffer* buffer, gfx::Impl::VertexProgramImpl* program, int32_t topology,
                    uint32_t firstVertex, uint32_t count);
// Submits the held draw, if any.
void FlushDraws();
// Forgets what the layer last gave the context (programs, constants, states), so that the next calls are all
// forwarded: for programs destroyed, whose successors may take their addresses with other constant buffers.
void ForgetGivenState();

// What reached the graphics context since the program started: draws, constant blocks written, texture and program
// bindings. Tests and benchmarks compare two readings.
struct SubmitCounts {
    uint64_t draws = 0;
    uint64_t constantUploads = 0;
    uint64_t textureBinds = 0;
    uint64_t programBinds = 0;
};
const SubmitCounts& Submitted();

}  // namespace draw2d
