/*
 * Sends small draws through the shared graphics context into an 8x8 target and reads pixels or
 * depth-stencil words back to see what the render states did. The fixture binds a target with a
 * depth-stencil surface and sets known starting states, so a case changes just the state it is
 * about. Data runs from a vertex buffer through the current programs to the target, then back as a
 * list of pixels or a text picture. State has to be set before the draw that uses it, and the
 * target is unbound before its objects are released.
 */
#include "graphics/core/render_state.h"
#include "graphics/graphics_fixture.h"
#include "platform/gpu/context.h"
#include "platform/gpu/device.h"
#include "platform/gpu/shader.h"
#include "platform/gpu/texture.h"

#include <gtest/gtest.h>

#include <cstring>

using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace graphicstest;

// An 8x8 target with a depth-stencil surface, bound, and the colour programs set.
class DrawTest : public testing::Test {
protected:
    // A case starts from opaque black, depth 1.0, stencil 0, depth testing off and no blending.
    // The clear comes last because it acts on the target and surface bound a few lines earlier.
    void SetUp() override {
        context_ = &Context();
        G::ResetRenderGlobals();
        ASSERT_EQ(context_->CreateRenderTarget(target_.Out(), 8, 8), 0);
        ASSERT_EQ(context_->CreateDepthStencilSurface(surface_.Out(), 8, 8), 0);
        ASSERT_EQ(context_->SetRenderTarget(target_.get(), surface_.get()), 0);
        // tinted_ is read here, so a derived fixture has to set it in its constructor, which runs
        // before SetUp.
        MakeColorPrograms(programs_, tinted_);
        context_->SetVertexProgram(programs_.vertex);
        context_->SetFragmentProgram(programs_.fragment);
        context_->SetDepthState(0, 0, 7);
        // A preset holds the channel mask (15 writes all four), the colour and alpha functions,
        // then source and destination factors for colour, and the same pair for alpha.
        const G::BlendPreset opaque{15, 0, 0, 0, 0, 0, 0};
        context_->SetBlendState(&opaque, nullptr);
        context_->Clear(0x000000FF);
    }
    void TearDown() override {
        // Unbinding comes first so that the context no longer has the target and surface bound
        // when their holders let go of them below.
        context_->ResetRenderTarget();
        context_->SetDepthBias(0.0f, 0.0f, 0.0f);  // the shared context keeps a bias a case set
        buffers_.clear();
        surface_.reset();
        target_.reset();
        // Flags such as DepthWriteEnabled are globals, so a value set by one case would otherwise
        // reach the next.
        G::ResetRenderGlobals();
    }

    // Corners are in clip space, where y grows upwards. On 8 pixels a coordinate x lands on pixel
    // edge (x + 1) * 4, so -0.75 is edge 1 and 0 is the middle, edge 4.
    void DrawQuad(float left, float top, float right, float bottom, float z, Pixel color) {
        context_->SetVertexBuffer(Keep(MakeVertexBuffer(Quad(left, top, right, bottom, z, color))), 0);
        EXPECT_EQ(context_->Draw(3, nullptr, 4), 0);  // triangle strip
    }
    void DrawFull(Pixel color, float z = 0.5f) { DrawQuad(-1, 1, 1, -1, z, color); }
    // Holds a vertex buffer until the test ends.
    G::VertexBuffer* Keep(G::VertexBuffer* buffer) { return buffers_.emplace_back(buffer).get(); }

    std::vector<Pixel> Pixels() { return ReadPixels(target_->GetTexture()); }
    std::string Shown() { return Picture(Pixels(), 8); }

    // The depth-stencil word of a pixel: depth in the low 24 bits, stencil in the top 8.
    uint32_t DepthStencilAt(int x, int y) {
        auto* texture = static_cast<G::Impl::DepthStencilSurfaceImpl*>(surface_.get())->GetDepthView();
        std::vector<uint32_t> words(64);
        EXPECT_EQ(texture->ReadPixels(0, words.data(), 0), plat::gpu::kOk);
        // Rows follow each other without gaps, 8 words each: pixel (3, 3) is word 3 * 8 + 3 = 27.
        // x and y must stay within 0 to 7.
        return words[static_cast<std::size_t>(y) * 8 + x];
    }
    // Dividing by the largest 24-bit value makes a full word exactly 1.0. One step is about 6e-8,
    // well below the 1e-6 tolerance used by the cases.
    double DepthAt(int x, int y) { return static_cast<double>(DepthStencilAt(x, y) & 0xFFFFFF) / 0xFFFFFF; }
    uint32_t StencilAt(int x, int y) { return DepthStencilAt(x, y) >> 24; }

    G::Impl::GraphicsContextImpl* context_ = nullptr;
    Held<G::RenderTarget> target_;
    Held<G::DepthStencilSurface> surface_;
    Programs programs_;
    bool tinted_ = false;
    // When the vector grows it moves the holders, not the buffers, so a pointer returned by Keep
    // stays valid until TearDown clears the list.
    std::vector<Held<G::VertexBuffer>> buffers_;
};

// The draw first leaves stencil 9 and a nearer depth behind, so the clear has something to reset.
// The colour 0xFF000080 is read from the top byte down as red 255, green 0, blue 0, alpha 128.
TEST_F(DrawTest, ClearTakesRgbaBytesAndResetsDepthAndStencil) {
    context_->SetStencil(0xFF, 0xFF, 7, 0, 0, 2, 7, 0, 0, 2, 9);
    context_->SetDepthState(1, 1, 7);
    DrawFull({0, 0, 255, 255}, 0.25f);
    EXPECT_EQ(StencilAt(3, 3), 9u);
    context_->Clear(0xFF000080);
    for (const Pixel& p : Pixels()) EXPECT_EQ(p, (Pixel{255, 0, 0, 128}));
    EXPECT_DOUBLE_EQ(DepthAt(0, 0), 1.0);
    EXPECT_EQ(StencilAt(3, 3), 0u);
    context_->ClearDepthStencil(0.5f, 3);
    // 0.5 falls between two 24-bit steps (0.5 * 16777215 = 8388607.5), so an exact comparison
    // would fail.
    EXPECT_NEAR(DepthAt(7, 7), 0.5, 1e-6);
    EXPECT_EQ(StencilAt(7, 7), 3u);
}

// Each case blends the same source over opaque blue. For "alpha" the red is 255 * 128 / 255 = 128
// and the blue 255 * 127 / 255 = 127, while alpha function 0 stores the source alpha, 128,
// unblended.
TEST_F(DrawTest, BlendPresetsCombineSourceAndDestination) {
    const Pixel source{255, 0, 0, 128};  // red, about half opaque, over blue
    // Results clamp to 0 and 255: "subtract" gives blue 0 - 255, stored as 0, and "additive" gives
    // alpha 128 + 255, stored as 255. Mask 2 lets only red through and mask 1 only alpha; the
    // other channels keep the blue background.
    const struct {
        const char* name;
        G::BlendPreset preset;
        Pixel expected;
    } cases[] = {
        {"opaque", {15, 0, 0, 0, 0, 0, 0}, {255, 0, 0, 128}},
        {"alpha", {15, 1, 0, 4, 5, 0, 0}, {128, 0, 127, 128}},
        {"additive", {15, 1, 1, 1, 1, 1, 1}, {255, 0, 255, 255}},
        {"subtract", {15, 2, 0, 1, 1, 0, 0}, {255, 0, 0, 128}},
        {"reverse subtract", {15, 3, 0, 1, 1, 0, 0}, {0, 0, 255, 128}},
        {"min", {15, 4, 4, 1, 1, 1, 1}, {0, 0, 0, 128}},
        {"max", {15, 5, 5, 1, 1, 1, 1}, {255, 0, 255, 255}},
        {"inverse destination colour", {15, 1, 0, 7, 0, 0, 0}, {255, 0, 0, 128}},
        {"destination alpha", {15, 1, 1, 8, 9, 0, 1}, {255, 0, 0, 255}},
        {"red only", {2, 0, 0, 0, 0, 0, 0}, {255, 0, 255, 255}},
        {"alpha only", {1, 0, 0, 0, 0, 0, 0}, {0, 0, 255, 128}},
        {"unknown factor is zero", {15, 1, 0, 12, 1, 0, 0}, {0, 0, 255, 128}},
    };
    for (const auto& c : cases) {
        context_->Clear(0x0000FFFF);
        context_->SetBlendState(&c.preset, nullptr);
        DrawFull(source);
        // Pixel 27 is (3, 3), inside the quad. One level of difference is allowed for rounding in
        // the blend unit.
        const Pixel got = Pixels()[27];
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.expected[i], 1) << c.name << " channel " << i;
    }
    // Without a fragment program (given or current) nothing changes.
    const G::BlendPreset additive{15, 1, 1, 1, 1, 1, 1};
    const G::BlendPreset opaque{15, 0, 0, 0, 0, 0, 0};
    // Opaque goes in while a program is still current, so blendEnable is known to be false. If the
    // additive preset were applied without a program, it would turn true.
    context_->SetBlendState(&opaque, nullptr);
    context_->SetFragmentProgram(nullptr);
    context_->SetBlendState(&additive, nullptr);
    EXPECT_FALSE(context_->GetLoaderImpl().GetImmediateContext()->GetBlendState().renderTarget[0].blendEnable);
}

// The second quad is compared with a stored depth of 0.5. Function 1 is "less", so 0.25 passes and
// 0.5 does not; function 4 is "greater", so 0.75 passes. Each function from 1 to 6 has a passing
// and a failing depth.
TEST_F(DrawTest, DepthFunctionsDecideWhatIsDrawn) {
    const struct {
        int32_t func;
        float z;
        bool drawn;
    } cases[] = {
        {0, 0.25f, false}, {1, 0.25f, true},  {1, 0.5f, false}, {2, 0.5f, true},  {2, 0.25f, false},
        {3, 0.5f, true},   {4, 0.75f, true},  {4, 0.5f, false}, {5, 0.5f, false}, {5, 0.75f, true},
        {6, 0.5f, true},   {6, 0.25f, false}, {7, 0.75f, true}, {9, 0.25f, false},  // above 7: never
    };
    for (const auto& c : cases) {
        context_->Clear(0x000000FF);
        // Function 7 passes at any depth, so the green base quad is certain to land and to store
        // 0.5 before the tested function is chosen.
        context_->SetDepthState(1, 1, 7);
        DrawFull({0, 255, 0, 255}, 0.5f);  // depth 0.5 everywhere
        context_->SetDepthFunc(c.func);
        DrawFull({255, 0, 0, 255}, c.z);
        EXPECT_EQ(Pixels()[0], c.drawn ? (Pixel{255, 0, 0, 255}) : (Pixel{0, 255, 0, 255}))
            << "func " << c.func << " z " << c.z;
    }

    // SetDepthFunc writes depth only while DepthWriteEnabled is set.
    context_->Clear(0x000000FF);
    context_->SetDepthState(1, 1, 7);
    DrawFull({0, 255, 0, 255}, 0.5f);
    // The red quad passes, as 0.25 <= 0.5, yet the stored depth has to stay 0.5 because the global
    // flag is still clear, even though SetDepthState had just asked for writes.
    context_->SetDepthFunc(3);
    DrawFull({255, 0, 0, 255}, 0.25f);
    EXPECT_NEAR(DepthAt(4, 4), 0.5, 1e-6);
    G::DepthWriteEnabled = 1;
    // The same function is set again after raising the flag, so the state is made with writes on.
    // The same quad now leaves 0.25.
    context_->SetDepthFunc(3);
    DrawFull({255, 0, 0, 255}, 0.25f);
    EXPECT_NEAR(DepthAt(4, 4), 0.25, 1e-6);

    // Depth off: every draw lands and nothing is written.
    context_->SetDepthEnable(0);
    // With the test still on, 0.9 would fail "less or equal" against 0.25, so a blue pixel shows
    // that the test is off.
    DrawFull({0, 0, 255, 255}, 0.9f);
    EXPECT_EQ(Pixels()[0], (Pixel{0, 0, 255, 255}));
    EXPECT_NEAR(DepthAt(4, 4), 0.25, 1e-6);
}

// The scissor is given as left, top, width and height: 2, 1, 3, 2 covers columns 2 to 4 of rows 1
// and 2.
TEST_F(DrawTest, ScissorClipsDrawsAndStaysOnButClearsIgnoreIt) {
    context_->SetScissor(2, 1, 3, 2);
    DrawFull({255, 0, 0, 255});
    EXPECT_EQ(Shown(),
              "........\n"
              "..RRR...\n"
              "..RRR...\n"
              "........\n"
              "........\n"
              "........\n"
              "........\n"
              "........\n");
    context_->SetFillMode(1);  // a new rasterizer state keeps the scissor test
    context_->SetCullMode(3);
    DrawFull({0, 255, 0, 255});
    // Pixel (2, 1) is the first one inside the scissor; pixel 0 lies outside and must still show
    // the black of the first clear.
    EXPECT_EQ(Pixels()[8 + 2], (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(Pixels()[0], (Pixel{0, 0, 0, 255}));
    context_->Clear(0xFFFFFFFF);
    for (const Pixel& p : Pixels()) EXPECT_EQ(p, (Pixel{255, 255, 255, 255}));
    // SetRenderTarget sets the scissor to the whole target again.
    ASSERT_EQ(context_->SetRenderTarget(target_.get(), surface_.get()), 0);
    DrawFull({0, 0, 255, 255});
    // Pixel 63 is the bottom right corner, outside the old scissor, so it turns blue only if
    // binding the target widened the scissor again.
    EXPECT_EQ(Pixels()[63], (Pixel{0, 0, 255, 255}));
}

// Mode 1 with reversed winding must still fill the target, which means neither triangle of the
// strip was dropped. The second half uses a smaller quad, so its outline lies inside the target.
TEST_F(DrawTest, TrianglesAreNeverCulledAndFillModeSwitchesToWireframe) {
    context_->SetCullMode(1);
    // Counter-clockwise on the screen: strip order top-left, bottom-left, top-right, bottom-right.
    const std::vector<ColorVertex> reversed = {{-1, 1, 0.5f, 1, 255, 255, 255, 255},
                                               {-1, -1, 0.5f, 1, 255, 255, 255, 255},
                                               {1, 1, 0.5f, 1, 255, 255, 255, 255},
                                               {1, -1, 0.5f, 1, 255, 255, 255, 255}};
    context_->SetVertexBuffer(Keep(MakeVertexBuffer(reversed)), 0);
    context_->Draw(3, nullptr, 4);
    for (const Pixel& p : Pixels()) EXPECT_EQ(p, (Pixel{255, 255, 255, 255}));

    context_->Clear(0x000000FF);
    context_->SetFillMode(0);
    DrawQuad(-0.75f, 0.75f, 0.75f, -0.75f, 0.5f, {255, 0, 0, 255});
    const std::vector<Pixel> wire = Pixels();
    // The quad spans pixel edges 1 to 7. Pixel (2, 2) is clear of its outline and of the edge the
    // two triangles share, which runs from top right to bottom left.
    EXPECT_EQ(wire[2 * 8 + 2], (Pixel{0, 0, 0, 255}));  // the inside stays empty
    int lit = 0;
    for (const Pixel& p : wire) lit += p[0] == 255 ? 1 : 0;
    // Only a loose lower bound is checked, because which pixels a line touches can vary between
    // drivers.
    EXPECT_GT(lit, 8);
    context_->SetFillMode(1);
    DrawQuad(-0.75f, 0.75f, 0.75f, -0.75f, 0.5f, {255, 0, 0, 255});
    EXPECT_EQ(Pixels()[2 * 8 + 2], (Pixel{255, 0, 0, 255}));
}

// Both draws use one vertex buffer, so only the index count, the topology and the indices decide
// which half is covered.
TEST_F(DrawTest, IndexedDrawsReadSixteenBitIndices) {
    G::VertexBuffer* buffer = Keep(MakeVertexBuffer(Quad(-1, 1, 1, -1, 0.5f, {0, 255, 0, 255})));
    Held<G::IndexBuffer> indices;
    ASSERT_EQ(context_->CreateIndexBuffer(indices.Out(), 6 * sizeof(uint16_t)), 0);
    // Vertices 1 and 2 are the ends of the shared diagonal and appear in both triangles; vertex 3,
    // the bottom right corner, is used only by the last index.
    const uint16_t list[6] = {0, 1, 2, 2, 1, 3};
    std::memcpy(indices->Map(), list, sizeof list);
    indices->Unmap();
    context_->SetVertexBuffer(buffer, 0);
    EXPECT_EQ(context_->Draw(2, indices.get(), 3), 0);  // the first triangle only: the top-left half
    EXPECT_EQ(Pixels()[0], (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(Pixels()[63], (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(context_->Draw(4, indices.get(), 6), 0);
    EXPECT_EQ(Pixels()[63], (Pixel{0, 255, 0, 255}));
}

// A first draw writes the reference 5 into the left half, and a second draw over the whole target
// passes only where that 5 is found. Function 2 is "equal" and a write mask of 0 leaves the marks
// as they are.
TEST_F(DrawTest, StencilMarksAndMasks) {
    context_->SetStencil(0xFF, 0xFF, 7, 0, 0, 2, 7, 0, 0, 2, 5);  // always pass, replace with 5
    DrawQuad(-1, 1, 0, -1, 0.5f, {0, 0, 255, 255});                // left half
    EXPECT_EQ(StencilAt(0, 0), 5u);
    EXPECT_EQ(StencilAt(7, 0), 0u);
    context_->SetStencil(0xFF, 0x00, 2, 0, 0, 0, 2, 0, 0, 0, 5);  // equal to 5, no writes
    context_->SetDepthFunc(7);  // a later depth change keeps the stencil reference
    // The reference is read back from the GPU context because a rebuilt depth-stencil state could
    // reset it, and then the equality test would compare with the wrong value.
    EXPECT_EQ(context_->GetLoaderImpl().GetImmediateContext()->GetStencilRef(), 5u);
    DrawFull({255, 0, 0, 255});
    EXPECT_EQ(Pixels()[0], (Pixel{255, 0, 0, 255}));
    // Pixel (7, 0) still has stencil 0, which is not 5, so the red quad is rejected there and
    // black remains.
    EXPECT_EQ(Pixels()[7], (Pixel{0, 0, 0, 255}));
    context_->SetStencilState(0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0);  // off again
    DrawFull({0, 255, 0, 255});
    EXPECT_EQ(Pixels()[7], (Pixel{0, 255, 0, 255}));
}

// The target and its depth surface must have the same sample count, here 2. The result is resolved
// into the fixture's single-sample target, since that is what Pixels reads.
TEST_F(DrawTest, MultisampledTargetResolves) {
    G::Impl::GraphicsLoaderImpl& loader = context_->GetLoaderImpl();
    if (loader.GetMultisampleDesc(2).count < 2) GTEST_SKIP() << "no multisampling on this driver";
    Held<G::RenderTarget> msaa;
    Held<G::DepthStencilSurface> msaaSurface;
    ASSERT_EQ(loader.CreateRenderTargetMsaa(msaa.Out(), 8, 8, 2), 0);
    ASSERT_EQ(loader.CreateDepthStencilSurfaceAt(msaaSurface.Out(), 8, 8, 2), 0);
    // Locals are destroyed in reverse order, so this one, declared after the two holders, acts
    // before they release the surfaces.
    const UnbindTargetAtExit unbind;
    ASSERT_EQ(context_->SetRenderTarget(msaa.get(), msaaSurface.get()), 0);
    context_->Clear(0x000000FF);
    // The triangle covers the top left half. Its long edge crosses pixel 7 from corner to corner,
    // so that pixel has samples on both sides.
    const std::vector<ColorVertex> triangle = {{-1, 1, 0.5f, 1, 255, 255, 255, 255},
                                               {1, 1, 0.5f, 1, 255, 255, 255, 255},
                                               {-1, -1, 0.5f, 1, 255, 255, 255, 255}};
    context_->SetVertexBuffer(Keep(MakeVertexBuffer(triangle)), 0);
    context_->Draw(2, nullptr, 3);
    EXPECT_EQ(context_->ResolveTexture(target_->GetTexture(), msaa->GetTexture()), 0);
    const std::vector<Pixel> pixels = Pixels();
    EXPECT_EQ(pixels[0][0], 255);
    EXPECT_EQ(pixels[63][0], 0);
    EXPECT_GT(pixels[7][0], 0);  // the diagonal edge is blended
    EXPECT_LT(pixels[7][0], 255);
}

// A quad over the top left quarter gives the image two colours, so a shifted or flipped copy would
// not compare equal.
TEST_F(DrawTest, CopyTextureCopiesTheWholeStorage) {
    DrawQuad(-1, 1, 0, 0, 0.5f, {255, 0, 0, 255});
    Held<G::RenderTarget> copy;
    ASSERT_EQ(context_->CreateRenderTarget(copy.Out(), 8, 8), 0);
    EXPECT_EQ(context_->CopyTexture(copy->GetTexture(), target_->GetTexture()), 0);
    EXPECT_EQ(ReadPixels(copy->GetTexture()), Pixels());
    Held<G::RenderTarget> other;
    ASSERT_EQ(context_->CreateRenderTarget(other.Out(), 4, 4), 0);
    EXPECT_EQ(context_->CopyTexture(other->GetTexture(), target_->GetTexture()), 0);  // sizes differ: nothing
    // The source has red at pixel 0, so even a partial copy would show. The untouched 4x4 target
    // still reads zero, and the call reports 0 all the same.
    EXPECT_EQ(ReadPixels(other->GetTexture())[0], (Pixel{0, 0, 0, 0}));
}

// A draw without a vertex program returns 0 and leaves the target black. The second part passes a
// fragment program by its Resource base address, and the current vertex program must stay null.
TEST_F(DrawTest, DrawWithoutAVertexProgramDrawsNothing) {
    context_->SetVertexProgram(nullptr);
    context_->SetVertexBuffer(Keep(MakeVertexBuffer(Quad(-1, 1, 1, -1, 0.5f, {255, 0, 0, 255}))), 0);
    EXPECT_EQ(context_->Draw(3, nullptr, 4), 0);
    EXPECT_EQ(Pixels()[0], (Pixel{0, 0, 0, 255}));
    // Another kind of object is not a vertex program.
    context_->SetVertexProgram(reinterpret_cast<G::VertexProgram*>(static_cast<sce::SampleUtil::Resource*>(
        static_cast<G::FragmentProgram*>(programs_.fragment))));
    EXPECT_EQ(context_->GetVertexProgram(), nullptr);
}

TEST_F(DrawTest, AVertexProgramWithoutStreamsStillDraws) {
    G::GraphicsLoader* loader = &context_->GetLoaderImpl();
    plat::gpu::Device* device = context_->GetDevice();
    std::shared_ptr<plat::gpu::Shader> vs;
    std::shared_ptr<plat::gpu::Shader> fs;
    // The positions come from the vertex number alone: 0, 1 and 2 give (-1, -1), (3, -1) and (-1,
    // 3). That one oversized triangle covers the whole clip square, so every pixel should turn
    // green.
    ASSERT_EQ(device->CreateShader(plat::gpu::Stage::Vertex, R"(#version 330
void main() { gl_Position = vec4(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID >> 1) * 4 - 1), 0.5, 1); }
)", vs, nullptr), plat::gpu::kOk);
    ASSERT_EQ(device->CreateShader(plat::gpu::Stage::Fragment, R"(#version 330
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(0, 1, 0, 1); }
)", fs, nullptr), plat::gpu::kOk);
    G::Impl::ProgramImpl vertexStage(loader, vs);
    G::Impl::ProgramImpl fragmentStage(loader, fs);
    G::Impl::VertexProgramImpl vertex;
    vertex.m_program = &vertexStage;
    vertex.m_vertexShader = vs;
    // The layout is created with no elements to match the stream count of 0, so no vertex buffer
    // takes part in the draw.
    ASSERT_EQ(device->CreateInputLayout({}, *vs, vertex.m_inputLayout), plat::gpu::kOk);
    vertex.m_streamCount = 0;
    G::Impl::FragmentProgramImpl fragment;
    fragment.m_program = &fragmentStage;
    fragment.m_pixelShader = fs;
    context_->SetVertexProgram(&vertex);
    context_->SetFragmentProgram(&fragment);
    EXPECT_EQ(context_->Draw(2, nullptr, 3), 0);
    for (const Pixel& p : Pixels()) EXPECT_EQ(p, (Pixel{0, 255, 0, 255}));
    // Both programs live on the stack, so they are detached before the end of the scope, or the
    // shared context would go on pointing at them.
    context_->SetVertexProgram(nullptr);
    context_->SetFragmentProgram(nullptr);
}

// Unlike SetRenderTarget, this way of binding leaves the 2x2 scissor in force. It also has to
// clear texture slot 0 of both stages, which the test fills beforehand.
TEST_F(DrawTest, BindRenderTargetKeepsTheScissorAndUnbindsTextureZero) {
    plat::gpu::Context* gpu = context_->GetLoaderImpl().GetImmediateContext();
    Held<G::Texture> texture;
    ASSERT_EQ(context_->CreateTexture(texture.Out(), 0, 4, 4, 1), 0);
    context_->SetTexture(1, texture.get(), 0);
    context_->SetTexture(0, texture.get(), 0);
    context_->SetScissor(0, 0, 2, 2);
    Held<G::RenderTarget> other;
    ASSERT_EQ(context_->CreateRenderTarget(other.Out(), 8, 8), 0);
    const UnbindTargetAtExit unbind;
    EXPECT_EQ(context_->BindRenderTarget(other.get(), surface_.get()), 0);
    EXPECT_EQ(context_->GetRenderTarget(), other.get());
    EXPECT_EQ(gpu->ShaderResource(plat::gpu::Stage::Fragment, 0), nullptr);
    EXPECT_EQ(gpu->ShaderResource(plat::gpu::Stage::Vertex, 0), nullptr);
    DrawFull({255, 0, 0, 255});
    // The first nine characters of the picture are row 0 and its line break: two red pixels inside
    // the scissor, then six untouched ones.
    EXPECT_EQ(Picture(ReadPixels(other->GetTexture()), 8).substr(0, 9), "RR......\n");
}

TEST_F(DrawTest, VertexStreamsAboveThirtyOneAreRefused) {
    G::VertexBuffer* buffer = Keep(MakeVertexBuffer(Quad(-1, 1, 1, -1, 0.5f, {255, 0, 0, 255})));
    EXPECT_EQ(context_->SetVertexBuffer(buffer, 31), 0);
    EXPECT_EQ(context_->SetVertexBuffer(buffer, 32), kStatusRefused);
}

// Three calls with two distinct sets of values must cost two rebuilds. The second call repeats the
// first and has to be recognised as no change.
TEST_F(DrawTest, DepthBiasRebuildsTheStateOnlyWhenItChanges) {
    G::RenderStateCache& cache = context_->GetRenderStateCache();
    // The cache belongs to the shared context and has counted earlier tests, so only the
    // difference from this value means anything.
    const uint32_t before = cache.m_rasterizerBuilds;
    context_->SetDepthBias(0.001f, 0.5f, 2.0f);
    context_->SetDepthBias(0.001f, 0.5f, 2.0f);
    EXPECT_EQ(cache.m_rasterizerBuilds, before + 1);
    // The bias is scaled by 2^24, in line with the 24-bit depth: 0.001 * 16777216 is about
    // 16777.2, stored as 16777.
    EXPECT_EQ(cache.m_rasterizerDesc.depthBias, static_cast<int32_t>(0.001f * 16777216.0f));
    context_->SetDepthBias(-0.001f, 0.5f, 2.0f);
    EXPECT_EQ(cache.m_rasterizerDesc.depthBias, -16777);  // truncated toward zero
    EXPECT_EQ(cache.m_rasterizerBuilds, before + 2);
}

class TintedDrawTest : public DrawTest {
protected:
    TintedDrawTest() { tinted_ = true; }
};

// The default buffer is filled for stage 1 and an extra one is bound to slot 2 of stage 0. One
// draw uses them up, and the next has to start without either.
TEST_F(TintedDrawTest, UniformBuffersHoldForOneDraw) {
    plat::gpu::Context* gpu = context_->GetLoaderImpl().GetImmediateContext();
    auto* tint = static_cast<float*>(context_->MapDefaultUniformBuffer(1));
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(context_->MapDefaultUniformBuffer(0), nullptr);  // the vertex stage has no default buffer
    const float green[4] = {0, 1, 0, 1};
    std::memcpy(tint, green, sizeof green);

    Held<G::UniformBuffer> extra;
    ASSERT_EQ(context_->CreateUniformBuffer(extra.Out(), 16), 0);
    EXPECT_EQ(context_->SetUniformBuffer(0, extra.get(), 2), nullptr);
    DrawFull({255, 255, 255, 255});
    // The vertices are white, so the green can only come from the mapped values.
    EXPECT_EQ(Pixels()[0], (Pixel{0, 255, 0, 255}));
    // Both bindings are gone after the draw.
    EXPECT_EQ(gpu->UniformBuffer(plat::gpu::Stage::Vertex, 2), nullptr);
    EXPECT_EQ(gpu->UniformBuffer(plat::gpu::Stage::Fragment, 0), nullptr);

    // Without a new map the fragment stage reads no buffer.
    DrawFull({255, 255, 255, 255});
    EXPECT_EQ(Pixels()[0], (Pixel{0, 0, 0, 0}));
}

}  // namespace
