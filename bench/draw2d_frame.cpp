// CPU cost of a UI-like 2D frame through the real path on the offscreen GL context, at 10, 100, 1,000, 2,000 and
// 10,000 textured quads drawn ten to a call, then the composition and the aspect bars. Two scenes: one state for every
// quad, and a state change at every call (texture, blend preset, a coloured rectangle every tenth call). The peer is
// the same frame as bare GL calls in a context of its own on the same window: the driver's floor for these state
// changes, with nothing between the frame and the driver but one program for the quads and one for the rectangles, a
// vertex buffer written per draw, a 1280 x 720 target with a depth-stencil surface and its composition onto a second
// one. The two run in the same rounds. Reports "x_frame_budget": the main thread's CPU time of one frame over the
// 16.67 ms of a 60 Hz frame (0.1 would use a tenth of the budget), "bare_x_frame_budget" the same of the peer's frame,
// and "x_bare_gl" the median of the rounds' ratios of the two; "x_bare_gl_wall" the same ratio in wall time with the
// wait for the drawn frame (the software rasteriser's threads and the waits for them added); "gl_draws": the draws
// that reached the graphics context in one frame; "min_draws": the fewest draws the frame's state changes allow (one
// per run of equal state, plus those of an empty frame); "uploads": the shader constant blocks written in one frame.
#include "contentkit/dds_writer.h"
#include "draw2d/context2d.h"
#include "draw2d/renderer2d.h"
#include "draw2d/texture_group.h"
#include "graphics/core/graphics_context.h"

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "support/offscreen_2d.h"
#include "support/paired.h"
#include "support/thread_cpu.h"

#include <algorithm>
#include <array>
#include <vector>

namespace {

namespace gfx = sce::SampleUtil::Graphics;

constexpr int kQuadsPerDraw = 10;

struct Scene {
    gfx::Impl::GraphicsContextImpl* context = nullptr;
    std::array<TextureGroup, 4> images{};
    bool ready = false;
};

Scene& SetUpScene() {
    static Scene scene = [] {
        Scene s;
        s.context = StartOffscreen2D();
        if (s.context == nullptr) return s;
        for (std::size_t i = 0; i < s.images.size(); ++i) {
            const std::vector<uint8_t> image = contentkit::MakeDemoPicture(
                64, 64, 0x204080FFu + static_cast<uint32_t>(i) * 0x20000000u, 0xC0C0C0FFu);
            LoadTextureGroupFromMemory(image.data(), image.size(), &s.images[i]);
        }
        s.ready = true;
        return s;
    }();
    return scene;
}

// Quad `q` of call `draw`: 64 x 64 pixels of the 1920 x 1080 screen, its corners in strip order with the texels.
std::array<Vertex2D, 4> QuadCorners(int draw, int q) {
    const float x = static_cast<float>((draw * 37 + q * 91) % 1800);
    const float y = static_cast<float>((draw * 53 + q * 17) % 1000);
    return {{{x, y, 0.5f, 0, 0xFFFFFFFFu, 0, 0},
             {x + 64, y, 0.5f, 0, 0xFFFFFFFFu, 64, 0},
             {x, y + 64, 0.5f, 0, 0xFFFFFFFFu, 0, 64},
             {x + 64, y + 64, 0.5f, 0, 0xFFFFFFFFu, 64, 64}}};
}
// The two triangles of a quad from its strip-ordered corners.
constexpr std::array<std::size_t, 6> kQuadAsTriangles = {0, 1, 2, 1, 3, 2};

// One frame of `quads` quads; `mixed` changes the state at every call. Returns the fewest draws its 2D part
// allows.
int64_t DrawUiFrame(Scene& scene, int quads, bool mixed) {
    BeginFrame2D();
    BeginOffScreenDraw();
    SetVirtualScreen(4);
    SetDrawTextured();
    int64_t runs = 0;
    const int calls = (quads + kQuadsPerDraw - 1) / kQuadsPerDraw;
    for (int draw = 0; draw < calls; ++draw) {
        const int inCall = std::min(kQuadsPerDraw, quads - draw * kQuadsPerDraw);
        SetDrawTextured();
        SetColorOperation2D(mixed ? 1 + draw % 2 : 1);
        BindTextureGroupTexture(&scene.images[static_cast<std::size_t>(mixed ? draw % 4 : 0)], 0);
        if (mixed || draw == 0) ++runs;
        Vertex2D* v = GetPrimitiveVertices(inCall * 6);
        if (v == nullptr) continue;
        for (int q = 0; q < inCall; ++q) {
            const std::array<Vertex2D, 4> corners = QuadCorners(draw, q);
            for (int i = 0; i < 6; ++i) v[q * 6 + i] = corners[kQuadAsTriangles[static_cast<std::size_t>(i)]];
        }
        DrawPrimitive2D(v, kTopologyTriangles, inCall * 6);
        if (mixed && draw % 10 == 9) {
            DrawColorRect(-0.9f, 0.8f, 0.9f, 0.95f, 0, 0, 0, 160, 1, 0.0f);
            ++runs;
        }
    }
    EndFrame2D(1.0f, 1);
    UpdateScreenAspect();
    // What the flip does first: the draw held for merging goes out.
    draw2d::FlushDraws();
    return runs;
}

// ---- the peer: the same frame as bare GL calls ------------------------------------------------------------------

constexpr int kTargetWidth = 1280;
constexpr int kTargetHeight = 720;

constexpr const char* kPeerVertex = R"(#version 330
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 colour;
layout(location = 2) in vec2 texel;
out vec4 vColour;
out vec2 vUv;
void main() {
    gl_Position = vec4(position.x / 960.0 - 1.0, 1.0 - position.y / 540.0, position.z, 1.0);
    vColour = colour;
    vUv = texel / 64.0;
}
)";
constexpr const char* kPeerTextured = R"(#version 330
uniform sampler2D image;
in vec4 vColour;
in vec2 vUv;
layout(location = 0) out vec4 outColour;
void main() { outColour = texture(image, vUv) * vColour; }
)";
constexpr const char* kPeerPlain = R"(#version 330
in vec4 vColour;
layout(location = 0) out vec4 outColour;
void main() { outColour = vColour; }
)";

GLuint CompileStage(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint LinkPeerProgram(const char* fragment) {
    const GLuint program = glCreateProgram();
    const GLuint vs = CompileStage(GL_VERTEX_SHADER, kPeerVertex);
    const GLuint fs = CompileStage(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0 ? program : 0;
}

struct Target {
    GLuint framebuffer = 0;
    GLuint color = 0;
    GLuint depth = 0;
};

Target MakeTarget() {
    Target t;
    glGenTextures(1, &t.color);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kTargetWidth, kTargetHeight);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenTextures(1, &t.depth);
    glBindTexture(GL_TEXTURE_2D, t.depth);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH24_STENCIL8, kTargetWidth, kTargetHeight);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, t.depth, 0);
    return t;
}

// The peer's objects, in its own GL context on the window the 2D layer's context draws to.
struct BarePeer {
    SDL_Window* window = nullptr;
    SDL_GLContext layerContext = nullptr;
    SDL_GLContext context = nullptr;
    GLuint textured = 0;
    GLuint plain = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    std::array<GLuint, 4> images{};
    Target scene;
    Target backBuffer;
    std::vector<Vertex2D> vertices;
    bool ready = false;
};

// Makes the peer's context current, its objects made at the first call; false without one.
bool EnterPeer(BarePeer& peer) {
    if (peer.context != nullptr) return SDL_GL_MakeCurrent(peer.window, peer.context) == 0;
    peer.window = SDL_GL_GetCurrentWindow();
    peer.layerContext = SDL_GL_GetCurrentContext();
    if (peer.window == nullptr || peer.layerContext == nullptr) return false;
    peer.context = SDL_GL_CreateContext(peer.window);
    if (peer.context == nullptr || SDL_GL_MakeCurrent(peer.window, peer.context) != 0) return false;
    peer.textured = LinkPeerProgram(kPeerTextured);
    peer.plain = LinkPeerProgram(kPeerPlain);
    glGenVertexArrays(1, &peer.vertexArray);
    glBindVertexArray(peer.vertexArray);
    glGenBuffers(1, &peer.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, peer.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, 1 << 22, nullptr, GL_DYNAMIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex2D));
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(16));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(20));
    for (GLuint location = 0; location < 3; ++location) glEnableVertexAttribArray(location);
    glGenTextures(4, peer.images.data());
    std::vector<uint32_t> texels(64 * 64);
    for (std::size_t i = 0; i < peer.images.size(); ++i) {
        // Checks of 8 x 8 texels, grey and a colour of the image's own.
        for (std::size_t t = 0; t < texels.size(); ++t) {
            texels[t] = (t / 8 + t / 512) % 2 != 0 ? 0xFFC0C0C0u : 0xFF804020u + static_cast<uint32_t>(i);
        }
        glBindTexture(GL_TEXTURE_2D, peer.images[i]);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, 64, 64);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    peer.scene = MakeTarget();
    peer.backBuffer = MakeTarget();
    peer.vertices.reserve(10000 * 6);
    peer.ready = peer.textured != 0 && peer.plain != 0 &&
                 glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return true;
}

void LeavePeer(const BarePeer& peer) { SDL_GL_MakeCurrent(peer.window, peer.layerContext); }

// The blend of the 2D layer's presets 1 (by the alpha) and 2 (added by the alpha); alpha is added in both.
void PeerBlend(int preset) {
    glBlendFuncSeparate(GL_SRC_ALPHA, preset == 1 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE, GL_ONE, GL_ONE);
}

// A rectangle of the 1920 x 1080 screen as a strip, the whole image over it.
void PushRect(std::vector<Vertex2D>& vertices, float left, float top, float right, float bottom, uint32_t colour) {
    vertices.push_back({left, top, 0.5f, 0, colour, 0, 0});
    vertices.push_back({right, top, 0.5f, 0, colour, 64, 0});
    vertices.push_back({left, bottom, 0.5f, 0, colour, 0, 64});
    vertices.push_back({right, bottom, 0.5f, 0, colour, 64, 64});
}

// Draws the vertices written since `first` and returns where the next run starts.
GLint PeerDraw(BarePeer& peer, GLenum mode, GLint first) {
    const auto count = static_cast<GLsizei>(peer.vertices.size()) - first;
    if (count <= 0) return first;
    const auto bytes = static_cast<GLsizeiptr>(count) * static_cast<GLsizeiptr>(sizeof(Vertex2D));
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(first) * static_cast<GLintptr>(sizeof(Vertex2D)), bytes,
                    peer.vertices.data() + first);
    glDrawArrays(mode, first, count);
    return first + count;
}

// The frame of DrawUiFrame: a draw per run of equal state, then the scene composed onto the second target.
void DrawBareFrame(BarePeer& peer, int quads, bool mixed) {
    glBindFramebuffer(GL_FRAMEBUFFER, peer.scene.framebuffer);
    glViewport(0, 0, kTargetWidth, kTargetHeight);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glUseProgram(peer.textured);
    glEnable(GL_BLEND);
    PeerBlend(1);
    glBindTexture(GL_TEXTURE_2D, peer.images[0]);
    peer.vertices.clear();
    GLint first = 0;
    const int calls = (quads + kQuadsPerDraw - 1) / kQuadsPerDraw;
    for (int draw = 0; draw < calls; ++draw) {
        if (mixed) {
            glBindTexture(GL_TEXTURE_2D, peer.images[static_cast<std::size_t>(draw % 4)]);
            PeerBlend(1 + draw % 2);
        }
        const int inCall = std::min(kQuadsPerDraw, quads - draw * kQuadsPerDraw);
        for (int q = 0; q < inCall; ++q) {
            const std::array<Vertex2D, 4> corners = QuadCorners(draw, q);
            for (std::size_t corner : kQuadAsTriangles) peer.vertices.push_back(corners[corner]);
        }
        if (mixed) first = PeerDraw(peer, GL_TRIANGLES, first);
        if (mixed && draw % 10 == 9) {
            glUseProgram(peer.plain);
            PeerBlend(1);
            PushRect(peer.vertices, 96, 27, 1824, 108, 0xA0000000u);
            first = PeerDraw(peer, GL_TRIANGLE_STRIP, first);
            glUseProgram(peer.textured);
        }
    }
    first = PeerDraw(peer, GL_TRIANGLES, first);
    // The composition: the scene drawn over the whole second target.
    glBindFramebuffer(GL_FRAMEBUFFER, peer.backBuffer.framebuffer);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, peer.scene.color);
    PushRect(peer.vertices, 0, 0, 1920, 1080, 0xFFFFFFFFu);
    PeerDraw(peer, GL_TRIANGLE_STRIP, first);
    glFlush();
}

// The 2D layer's frame and the peer's, one after the other in every round (bench/support/paired.h), each timed as
// the calling thread's CPU time: the 2D layer's own work and the driver's on this thread (the software rasteriser's
// worker threads, which stand in for the GPU, are not counted). Each side makes its own context current and waits
// for its frame to be drawn at the end (a wait, not the thread's CPU time), so that neither pays for commands the
// other left.
void BM_UiFrameAgainstBareGl(benchmark::State& state) {
    Scene& scene = SetUpScene();
    if (!scene.ready) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    static BarePeer peer;
    if (!EnterPeer(peer) || !peer.ready) {
        if (peer.context != nullptr) LeavePeer(peer);
        state.SkipWithError("no second GL context for the peer");
        return;
    }
    LeavePeer(peer);
    const int quads = static_cast<int>(state.range(0));
    const bool mixed = state.range(1) != 0;
    // The draws of a frame with no quads: the composition and what the frame protocol draws itself.
    uint64_t before = draw2d::Submitted().draws;
    DrawUiFrame(scene, 0, mixed);
    const uint64_t emptyFrame = draw2d::Submitted().draws - before;
    before = draw2d::Submitted().draws;
    const uint64_t uploadsBefore = draw2d::Submitted().constantUploads;
    const int64_t runs = DrawUiFrame(scene, quads, mixed);
    const uint64_t frameDraws = draw2d::Submitted().draws - before;
    const uint64_t frameUploads = draw2d::Submitted().constantUploads - uploadsBefore;
    glFlush();
    bench::PairedRounds<2, ThreadCpuClock> rounds;
    // The same rounds in wall time, the wait for the drawing included: the driver's rasteriser threads' share.
    std::array<std::vector<double>, 2> wall;
    const auto timedWall = [&wall](std::size_t side, auto&& body) {
        const double start = bench::WallClock::Seconds();
        body();
        wall[side].push_back(bench::WallClock::Seconds() - start);
    };
    for (auto _ : state) {
        rounds.Round(
            [&] {
                LeavePeer(peer);
                timedWall(0, [&] {
                    DrawUiFrame(scene, quads, mixed);
                    glFinish();
                });
            },
            [&] {
                EnterPeer(peer);
                timedWall(1, [&] {
                    DrawBareFrame(peer, quads, mixed);
                    glFinish();
                });
            });
    }
    EnterPeer(peer);
    glFinish();
    LeavePeer(peer);
    glFinish();
    state.counters["x_frame_budget"] = rounds.MedianSeconds(0) / kFrameBudgetSeconds;
    state.counters["bare_x_frame_budget"] = rounds.MedianSeconds(1) / kFrameBudgetSeconds;
    state.counters["x_bare_gl"] = rounds.MedianRatio(0, 1);
    std::vector<double> wallRatios(wall[0].size());
    for (std::size_t r = 0; r < wallRatios.size(); ++r) wallRatios[r] = wall[0][r] / wall[1][r];
    std::nth_element(wallRatios.begin(), wallRatios.begin() + static_cast<std::ptrdiff_t>(wallRatios.size() / 2),
                     wallRatios.end());
    state.counters["x_bare_gl_wall"] = wallRatios.empty() ? 0.0 : wallRatios[wallRatios.size() / 2];
    state.counters["gl_draws"] = static_cast<double>(frameDraws);
    state.counters["uploads"] = static_cast<double>(frameUploads);
    state.counters["min_draws"] = static_cast<double>(static_cast<uint64_t>(runs) + emptyFrame);
}
BENCHMARK(BM_UiFrameAgainstBareGl)
    ->ArgNames({"quads", "mixed"})
    ->ArgsProduct({{10, 100, 1000, 2000, 10000}, {0, 1}})
    // The drivers' first frames compile their programs and grow their storage: a second of frames goes before the
    // timing.
    ->MinWarmUpTime(1.0)
    ->Unit(benchmark::kMillisecond);

}  // namespace
