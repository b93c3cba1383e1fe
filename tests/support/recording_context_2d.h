// A recording graphics context for the 2D layer: installed as the layer's context observer for its lifetime, it
// keeps what the layer submits (states, constant blocks, vertices and draws, in order) so that state and vertex
// tests need no pixels.
#pragma once
#include "draw2d/context2d.h"
#include "draw2d/renderer2d.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// One draw as submitted, with the state it was drawn with.
struct RecordedDraw2D {
    int32_t topology = 0;
    std::vector<Vertex2D> vertices;
    uint32_t firstVertex = 0;
    int32_t vertexProgram = -1;
    int32_t fragmentProgram = -1;
    int32_t blendPreset = -1;
    int32_t target = -2;
    std::vector<float> vertexConstants;    // as copied into default uniform buffer 0 before the draw
    std::vector<float> fragmentConstants;  // buffer 1
};

class RecordingGraphicsContext2D : public draw2d::ContextObserver {
public:
    RecordingGraphicsContext2D();
    ~RecordingGraphicsContext2D() override;
    RecordingGraphicsContext2D(const RecordingGraphicsContext2D&) = delete;
    RecordingGraphicsContext2D& operator=(const RecordingGraphicsContext2D&) = delete;

    void Clear();

    // Every call as a line ("target 0", "blend 1", "depth 1 1 7", "stencil 1 7 2 32", "vertex 7", "draw 3 4", ...).
    std::vector<std::string> calls;
    std::vector<RecordedDraw2D> draws;
    std::vector<int32_t> blendPresets;  // every preset applied, in order

    void OnRenderTarget(int32_t target) override;
    void OnViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) override;
    void OnClear(uint32_t rgba) override;
    void OnClearDepthStencil(float depth, uint8_t stencil) override;
    void OnBlendPreset(int32_t preset, const sce::SampleUtil::Graphics::BlendPreset& bytes) override;
    void OnDepthState(bool enable, bool write, int32_t compare) override;
    void OnStencilState(bool enable, int32_t compare, int32_t passOp, uint8_t reference) override;
    void OnDepthSwitch(bool on) override;
    void OnDepthBias(float bias, float clamp, float slope) override;
    void OnCullNone() override;
    void OnVertexProgram(int32_t index) override;
    void OnFragmentProgram(int32_t index) override;
    void OnTexture(const sce::SampleUtil::Graphics::Texture* texture) override;
    void OnResolve(int32_t target) override;
    void OnConstants(int32_t stage, std::span<const float> values) override;
    void OnDraw(int32_t topology, std::span<const Vertex2D> vertices, uint32_t firstVertex) override;

private:
    void Note(std::string line);
    int32_t vertexProgram_ = -1;
    int32_t fragmentProgram_ = -1;
    int32_t blendPreset_ = -1;
    int32_t target_ = -2;
    std::vector<float> pendingVertexConstants_;
    std::vector<float> pendingFragmentConstants_;
    draw2d::ContextObserver* previous_ = nullptr;
};

}  // namespace testsupport
