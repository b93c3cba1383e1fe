/*
 * Turns each observer callback of the 2D layer into a text line, a stored state value or both.
 * Programs, blend preset and target are remembered as they arrive and copied into the next
 * RecordedDraw2D, so a draw can be checked without replaying the calls before it. Constant blocks
 * wait in two pending vectors until a draw takes them.
 */
#include "support/recording_context_2d.h"

#include <cstdio>

namespace testsupport {

// The observer found at construction is kept and put back by the destructor, so nested recorders
// must end in reverse order of their creation.
RecordingGraphicsContext2D::RecordingGraphicsContext2D() : previous_(draw2d::GetContextObserver()) {
    draw2d::SetContextObserver(this);
}

RecordingGraphicsContext2D::~RecordingGraphicsContext2D() { draw2d::SetContextObserver(previous_); }

// Only the recorded lists are emptied. The remembered programs, preset, target and pending
// constants stay, so a draw after Clear still shows state set before it.
void RecordingGraphicsContext2D::Clear() {
    calls.clear();
    draws.clear();
    blendPresets.clear();
}

void RecordingGraphicsContext2D::Note(std::string line) { calls.push_back(std::move(line)); }

void RecordingGraphicsContext2D::OnRenderTarget(int32_t target) {
    target_ = target;
    Note("target " + std::to_string(target));
}

void RecordingGraphicsContext2D::OnViewport(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
    Note("viewport " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
         std::to_string(height));
}

void RecordingGraphicsContext2D::OnClear(uint32_t rgba) {
    char text[32];
    std::snprintf(text, sizeof text, "clear %08x", rgba);
    Note(text);
}

void RecordingGraphicsContext2D::OnClearDepthStencil(float depth, uint8_t stencil) {
    Note("clear depth " + std::to_string(depth) + " " + std::to_string(stencil));
}

void RecordingGraphicsContext2D::OnBlendPreset(int32_t preset, const sce::SampleUtil::Graphics::BlendPreset&) {
    blendPreset_ = preset;
    blendPresets.push_back(preset);
    Note("blend " + std::to_string(preset));
}

void RecordingGraphicsContext2D::OnDepthState(bool enable, bool write, int32_t compare) {
    Note("depth " + std::to_string(enable) + " " + std::to_string(write) + " " + std::to_string(compare));
}

void RecordingGraphicsContext2D::OnStencilState(bool enable, int32_t compare, int32_t passOp, uint8_t reference) {
    Note("stencil " + std::to_string(enable) + " " + std::to_string(compare) + " " + std::to_string(passOp) + " " +
         std::to_string(reference));
}

void RecordingGraphicsContext2D::OnDepthSwitch(bool on) { Note("depth switch " + std::to_string(on)); }

void RecordingGraphicsContext2D::OnDepthBias(float bias, float clamp, float slope) {
    Note("bias " + std::to_string(bias) + " " + std::to_string(clamp) + " " + std::to_string(slope));
}

void RecordingGraphicsContext2D::OnCullNone() { Note("cull none"); }

void RecordingGraphicsContext2D::OnVertexProgram(int32_t index) {
    vertexProgram_ = index;
    Note("vertex " + std::to_string(index));
}

void RecordingGraphicsContext2D::OnFragmentProgram(int32_t index) {
    fragmentProgram_ = index;
    Note("fragment " + std::to_string(index));
}

void RecordingGraphicsContext2D::OnTexture(const sce::SampleUtil::Graphics::Texture* texture) {
    Note(texture != nullptr ? "texture" : "texture none");
}

void RecordingGraphicsContext2D::OnResolve(int32_t target) { Note("resolve " + std::to_string(target)); }

// Stage 0 is the vertex block and any other value the fragment block. A second block for the same
// stage before a draw replaces the first, and no line is added to calls.
void RecordingGraphicsContext2D::OnConstants(int32_t stage, std::span<const float> values) {
    (stage == 0 ? pendingVertexConstants_ : pendingFragmentConstants_).assign(values.begin(), values.end());
}

void RecordingGraphicsContext2D::OnDraw(int32_t topology, std::span<const Vertex2D> vertices, uint32_t firstVertex) {
    RecordedDraw2D draw;
    draw.topology = topology;
    draw.vertices.assign(vertices.begin(), vertices.end());
    draw.firstVertex = firstVertex;
    draw.vertexProgram = vertexProgram_;
    draw.fragmentProgram = fragmentProgram_;
    draw.blendPreset = blendPreset_;
    draw.target = target_;
    // The draw takes the pending constants away, so a following draw without new ones records
    // empty blocks, while programs, preset and target carry over.
    draw.vertexConstants = std::move(pendingVertexConstants_);
    draw.fragmentConstants = std::move(pendingFragmentConstants_);
    // A moved-from vector has no guaranteed content, hence the explicit clear.
    pendingVertexConstants_.clear();
    pendingFragmentConstants_.clear();
    draws.push_back(std::move(draw));
    // The count comes from the parameter, since draw has been moved from by now.
    Note("draw " + std::to_string(topology) + " " + std::to_string(vertices.size()));
}

}  // namespace testsupport
