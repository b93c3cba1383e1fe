/*
 * Draws tiny scenes through the device and its context, reads the pixels back and compares them as
 * rows of letters; further tests check creation rules, mapping and shader reflection. The fixture
 * fetches the device and clears the context before a test, so bindings do not carry over. The
 * usual path is MakeTexture, Target, MakeVertices, BindColorPipeline, Draw, then Read and Picture.
 * Context state lasts from one step of a test to the next, so the order of the calls matters:
 * Target and BindColorPipeline set defaults that a test changes afterwards.
 */
#include "platform/gpu/adapter.h"
#include "platform/gpu/buffer.h"
#include "platform/gpu/context.h"
#include "platform/gpu/device.h"
#include "platform/gpu/sampler.h"
#include "platform/gpu/shader.h"
#include "platform/gpu/texture.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace plat::gpu;

// Paints front faces green and back faces red, so a picture shows which way the context judged the
// winding.
constexpr const char* kFacingFragment = R"(#version 330
layout(location = 0) out vec4 outColor;
void main() { outColor = gl_FrontFacing ? vec4(0, 1, 0, 1) : vec4(1, 0, 0, 1); }
)";

// Sixteen bytes of position and four of colour, 20 in total without padding. BindColorPipeline
// names the colour's offset of 16 directly, so the two must change together.
struct Vertex {
    float x, y, z, w;
    uint8_t r, g, b, a;
};

using Pixel = std::array<uint8_t, 4>;

// Tests elsewhere that need GL skip without it; this one fails, so that a machine where every one of them skips
// does not pass the run.
TEST(GlContext, IsAvailableForTheTestsThatDraw) {
    EXPECT_NE(testsupport::SharedGpuDevice(), nullptr)
        << "no usable GL context (3.3 core with clip control): the tests that need one skip or fail";
}

// The shaders and the layout are members because the context receives bare pointers: as locals of
// BindColorPipeline they would be gone before the test draws. The device and context pointers are
// borrowed and not deleted here.
class GpuTest : public testing::Test {
protected:
    void SetUp() override {
        device_ = testsupport::SharedGpuDevice();
        ASSERT_NE(device_, nullptr);
        context_ = &device_->ImmediateContext();
        // The device may have served an earlier test, so its bindings and states are reset before
        // this one sets its own.
        context_->ClearState();
    }

    // Returns null when compiling fails, after reporting the driver's log. The check is non-fatal
    // since the function returns a value.
    std::shared_ptr<Shader> Compile(Stage stage, const char* source) {
        std::shared_ptr<Shader> shader;
        std::string log;
        EXPECT_EQ(device_->CreateShader(stage, source, shader, &log), kOk) << log;
        return shader;
    }

    // Creates the texture without initial contents, which rules out Usage::Immutable. A failure is
    // reported here and gives a null pointer.
    std::unique_ptr<Texture> MakeTexture(uint32_t width, uint32_t height, Format format, uint32_t bindFlags,
                                         uint32_t samples = 1, Usage usage = Usage::Default) {
        TextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = format;
        desc.bindFlags = bindFlags;
        desc.sampleCount = samples;
        desc.usage = usage;
        std::unique_ptr<Texture> texture;
        EXPECT_EQ(device_->CreateTexture(desc, nullptr, texture), kOk);
        return texture;
    }

    // The buffer is immutable, so its contents have to be handed over at creation. Four vertices
    // make 80 bytes.
    std::unique_ptr<Buffer> MakeVertices(const std::vector<Vertex>& vertices) {
        std::unique_ptr<Buffer> buffer;
        EXPECT_EQ(device_->CreateBuffer({static_cast<uint32_t>(vertices.size() * sizeof(Vertex)), Usage::Immutable,
                                         bind::kVertexBuffer, 0},
                                        vertices.data(), buffer),
                  kOk);
        return buffer;
    }

    // Position and colour from one stream of Vertex records (or colour from a second stream).
    void BindColorPipeline(Buffer* positions, uint32_t positionStride, Buffer* colors = nullptr,
                           uint32_t colorStride = 0, uint32_t colorOffset = 0) {
        // Compiles anew on each call and replaces the shaders and layout kept from an earlier one.
        vs_ = Compile(Stage::Vertex, testsupport::kColorVertexGlsl);
        fs_ = Compile(Stage::Fragment, testsupport::kColorFragmentGlsl);
        // Without a second buffer the colour comes from slot 0 at byte 16 of a Vertex; with one it
        // comes from slot 1 at the start of that stream. UNORM bytes reach the shader as 0 to 1,
        // so 255 becomes 1.
        const InputElement elements[] = {
            {"POSITION", 0, Format::R32G32B32A32_FLOAT, 0, 0, false},
            {"COLOR", 0, Format::R8G8B8A8_UNORM, colors != nullptr ? 1u : 0u, colors != nullptr ? 0u : 16u, false},
        };
        // A failure leaves just this helper, so the test goes on and its picture fails too.
        ASSERT_EQ(device_->CreateInputLayout(elements, *vs_, layout_), kOk);
        Buffer* buffers[2] = {positions, colors};
        const uint32_t strides[2] = {positionStride, colorStride};
        const uint32_t offsets[2] = {0, colorOffset};
        context_->SetInputLayout(layout_.get());
        // With one stream the count is 1, and the null second entry of the arrays is not passed
        // on.
        context_->SetVertexBuffers(0, colors != nullptr ? 2 : 1, buffers, strides, offsets);
        context_->SetVertexShader(vs_.get());
        context_->SetFragmentShader(fs_.get());
        // The strip fits the vertex order of Quad. A test that draws separate triangles has to set
        // its topology after this call.
        context_->SetTopology(Topology::TriangleStrip);
    }

    // Covers the whole target and lets both windings through, so a quad shows whatever its vertex
    // order. Depth testing is switched off even when a depth texture is given; tests that need it
    // set a depth state after this call.
    void Target(Texture* color, Texture* depth, uint32_t width, uint32_t height) {
        context_->SetRenderTargets(color, depth);
        context_->SetViewport({0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1});
        RasterizerDesc raster;
        raster.cullMode = CullMode::None;
        context_->SetRasterizerState(raster);
        DepthStencilDesc depthState;
        depthState.depthEnable = false;
        context_->SetDepthStencilState(depthState, 0);
    }

    // The order top-left, top-right, bottom-left, bottom-right makes two triangles as a strip.
    // With w = 1 the coordinates are clip coordinates as they stand: x from -1 to 0 is the left
    // half of the viewport, and y = 1 is its top edge.
    static std::vector<Vertex> Quad(float left, float top, float right, float bottom, float z, Pixel c) {
        return {{left, top, z, 1, c[0], c[1], c[2], c[3]},
                {right, top, z, 1, c[0], c[1], c[2], c[3]},
                {left, bottom, z, 1, c[0], c[1], c[2], c[3]},
                {right, bottom, z, 1, c[0], c[1], c[2], c[3]}};
    }

    // Reads level 0 into rows without padding, so pixel (x, y) is at y * width + x. It suits
    // formats of four bytes per pixel, as the vector has room for no more.
    static std::vector<Pixel> Read(const Texture& texture) {
        std::vector<Pixel> pixels(static_cast<std::size_t>(texture.Desc().width) * texture.Desc().height);
        EXPECT_EQ(texture.ReadPixels(0, pixels.data(), 0), kOk);
        return pixels;
    }

    // Gives one letter per pixel and a line break per row. In the pictures below R, G, B and W are
    // the full colours, a dot is black or empty and a question mark is another colour. At least
    // one pixel is needed, since front() is taken.
    static std::string Picture(const std::vector<Pixel>& pixels, uint32_t width) {
        return testsupport::PixelPicture(pixels.front().data(), pixels.size(), width);
    }

    Device* device_ = nullptr;
    Context* context_ = nullptr;
    std::shared_ptr<Shader> vs_;
    std::shared_ptr<Shader> fs_;
    std::shared_ptr<InputLayout> layout_;
};

TEST_F(GpuTest, ImagesAreTopRowFirstAndClockwiseOnScreenIsFront) {
    // Nothing clears this target, so the dots expected below also depend on a new texture reading
    // as zeros.
    auto target = MakeTexture(4, 4, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    Target(target.get(), nullptr, 4, 4);
    // Clockwise as seen on the screen: top-left, top-right, bottom-left of the upper half (clip y = +1 is the top).
    const float clockwise[] = {-1, 1, 1, 1, -1, 0};
    std::unique_ptr<Buffer> positions;
    ASSERT_EQ(device_->CreateBuffer({sizeof clockwise, Usage::Immutable, bind::kVertexBuffer, 0}, clockwise, positions),
              kOk);
    vs_ = Compile(Stage::Vertex, testsupport::kColorVertexGlsl);
    auto facing = Compile(Stage::Fragment, kFacingFragment);
    const InputElement element{"POSITION", 0, Format::R32G32_FLOAT, 0, 0, false};
    // The vertex shader reads COLOR too, so a layout that feeds just the position is refused when
    // it is made and not at the draw.
    ASSERT_EQ(device_->CreateInputLayout({&element, 1}, *vs_, layout_), kInvalidArg);  // COLOR is not fed
    // COLOR is fed from the position's own bytes to satisfy the layout; the facing shader does not
    // look at its value.
    const InputElement elements[] = {element, {"COLOR", 0, Format::R32G32_FLOAT, 0, 0, false}};
    ASSERT_EQ(device_->CreateInputLayout(elements, *vs_, layout_), kOk);
    Buffer* buffer = positions.get();
    // A vertex is two floats here, not a Vertex record.
    const uint32_t stride = 8;
    const uint32_t offset = 0;
    context_->SetInputLayout(layout_.get());
    context_->SetVertexBuffers(0, 1, &buffer, &stride, &offset);
    context_->SetVertexShader(vs_.get());
    context_->SetFragmentShader(facing.get());
    context_->SetTopology(Topology::TriangleList);
    context_->Draw(3, 0);
    // The long edge runs from the top-right corner to the left end of row 2, along y = 2 - x / 2.
    // In row 0 the centre at x = 2.5 has its limit at 0.75 and is inside, while 3.5 has 0.25 and
    // is outside. In row 1 just the centre at x = 0.5 is inside.
    EXPECT_EQ(Picture(Read(*target), 4), "GGG.\nG...\n....\n....\n");

    // The same triangle is drawn again with the opposite front rule. Culling has to stay off, or
    // the face that now counts as the back would vanish instead of turning red.
    RasterizerDesc counterClockwiseFront;
    counterClockwiseFront.cullMode = CullMode::None;
    counterClockwiseFront.frontCounterClockwise = true;
    context_->SetRasterizerState(counterClockwiseFront);
    context_->Draw(3, 0);
    EXPECT_EQ(Picture(Read(*target), 4), "RRR.\nR...\n....\n....\n");
}

// The report names where its memory figure came from, and has one exactly when a source told it.
TEST_F(GpuTest, TheAdapterReportNamesTheSourceOfItsMemory) {
    const plat::gpu::AdapterReport report = plat::gpu::QueryAdapter();
    const std::string source = report.memorySource;
    const bool known = source == "GL_NVX_gpu_memory_info" || source == "GLX_MESA_query_renderer" ||
                       source == "GL_ATI_meminfo";
    EXPECT_TRUE(known || source == "none") << source;
    // The figure and the name must appear together: a value with the source "none" is as wrong as
    // a named source without a value.
    EXPECT_EQ(report.dedicatedMemory.has_value(), known) << source;
    // A missing figure is replaced by 1 so that it passes; one that is present has to be above
    // zero.
    EXPECT_GT(report.dedicatedMemory.value_or(1), 0u);
}

TEST_F(GpuTest, ViewportAndScissorCountRowsFromTheTop) {
    auto target = MakeTexture(8, 4, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    Target(target.get(), nullptr, 8, 4);
    auto quad = MakeVertices(Quad(-1, 1, 1, -1, 0, {0, 0, 255, 255}));
    BindColorPipeline(quad.get(), sizeof(Vertex));
    // The viewport is given as left, top, width, height. GL counts rows from the bottom, so values
    // handed over unchanged would put the quad into the lower two rows.
    context_->SetViewport({4, 0, 4, 2, 0, 1});  // the top-right quarter
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 8), "....BBBB\n....BBBB\n........\n........\n");

    const float black[4] = {0, 0, 0, 1};
    // Removes the blue of the first draw, so the second picture shows the scissored draw alone.
    context_->ClearRenderTarget(*target, black);
    context_->SetViewport({0, 0, 8, 4, 0, 1});
    RasterizerDesc raster;
    // A state is set whole, so culling has to be switched off again in this new description.
    raster.cullMode = CullMode::None;
    raster.scissorEnable = true;
    context_->SetRasterizerState(raster);
    // The right and bottom edges are exclusive: columns 1 and 2 and rows 2 and 3 are written.
    context_->SetScissorRect({1, 2, 3, 4});  // left 1, top 2, right 3, bottom 4
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 8), "........\n........\n.BB.....\n.BB.....\n");
}

// A draw with no output target writes nothing and leaves no driver error for the next call to report as its own.
TEST_F(GpuTest, ADrawWithoutATargetIsDroppedAndTheNextReadSucceeds) {
    auto target = MakeTexture(4, 2, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    Target(target.get(), nullptr, 4, 2);
    const float black[4] = {0, 0, 0, 1};
    context_->ClearRenderTarget(*target, black);
    auto quad = MakeVertices(Quad(-1, 1, 1, -1, 0, {0, 0, 255, 255}));
    BindColorPipeline(quad.get(), sizeof(Vertex));
    // Taken away after the pipeline is complete, so the missing target is the one thing wrong with
    // the draw.
    context_->SetRenderTargets(nullptr, nullptr);
    context_->Draw(4, 0);
    // Read expects success as well as black pixels, so an error left behind by the draw would show
    // here.
    EXPECT_EQ(Picture(Read(*target), 4), "....\n....\n");
    // Nothing else is set again: the pipeline and viewport must have outlived the dropped draw for
    // the same call to fill the target.
    context_->SetRenderTargets(target.get(), nullptr);
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 4), "BBBB\nBBBB\n");
}

TEST_F(GpuTest, ClearsIgnoreScissorAndWriteMasks) {
    auto target = MakeTexture(4, 2, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    auto depth = MakeTexture(4, 2, Format::R24G8_TYPELESS, bind::kDepthStencil);
    Target(target.get(), depth.get(), 4, 2);
    // Scissor, colour mask, depth mask and stencil mask are all set to block nearly everything.
    // GL's own clears obey these, so the context has to lift them for a clear and then put them
    // back.
    RasterizerDesc raster;
    raster.scissorEnable = true;
    context_->SetRasterizerState(raster);
    context_->SetScissorRect({0, 0, 1, 1});
    BlendDesc noWrites;
    noWrites.renderTarget[0].writeMask = 0;
    context_->SetBlendState(noWrites);
    DepthStencilDesc noDepthWrites;
    noDepthWrites.depthWriteMask = DepthWriteMask::Zero;
    noDepthWrites.stencilWriteMask = 0;
    context_->SetDepthStencilState(noDepthWrites, 0);

    const float green[4] = {0, 1, 0, 1};
    context_->ClearRenderTarget(*target, green);
    context_->ClearDepthStencil(*depth, 0.5f, 7);
    // The scissor rectangle holds a single pixel, so a clear that obeyed it would leave seven of
    // the eight untouched.
    EXPECT_EQ(Picture(Read(*target), 4), "GGGG\nGGGG\n");
    std::vector<uint32_t> words(8);
    ASSERT_EQ(depth->ReadPixels(0, words.data(), 0), kOk);
    for (uint32_t word : words) {
        EXPECT_EQ(word >> 24, 7u);  // stencil in the top byte
        // Half of 0xFFFFFF is 8388607.5, which no 24-bit value meets exactly. The error of half a
        // step is about 3e-8, well inside the tolerance.
        EXPECT_NEAR(static_cast<double>(word & 0xFFFFFF) / 0xFFFFFF, 0.5, 1e-6);
    }
    // The states themselves are untouched.
    EXPECT_EQ(context_->GetBlendState().renderTarget[0].writeMask, 0);
    EXPECT_TRUE(context_->GetRasterizerState().scissorEnable);
}

// A clear is held until the texture is used, and every use sees it: drawn to or tested against, sampled from another
// target, copied from or into, resolved, read, partly cleared; a later clear replaces it, more held textures than
// there is room for send the oldest, and a texture destroyed with its clear held takes the clear with it.
TEST_F(GpuTest, AHeldClearReachesEveryUseOfTheTexture) {
    // Derives the texture coordinate from the position: x = -1 gives u = 0 and y = +1 gives v = 0,
    // so v = 0 is the top row, matching the order in which images are read back.
    constexpr const char* kQuadVertex = R"(#version 330
in vec4 POSITION;
out vec2 vUv;
void main() { gl_Position = POSITION; vUv = vec2(POSITION.x * 0.5 + 0.5, 0.5 - POSITION.y * 0.5); }
)";
    constexpr const char* kSampleFragment = R"(#version 330
in vec2 vUv;
uniform sampler2D image;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(image, vUv); }
)";
    const float red[4] = {1, 0, 0, 1};
    const float green[4] = {0, 1, 0, 1};
    const float blue[4] = {0, 0, 1, 1};
    const float white[4] = {1, 1, 1, 1};
    // These textures are cleared as targets and some are also sampled, so they need both flags
    // from the start.
    const uint32_t both = bind::kRenderTarget | bind::kShaderResource;
    auto a = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, both);
    auto b = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, both);
    auto c = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, both);

    // Sampled while another target is bound.
    Target(a.get(), nullptr, 2, 2);
    // The target changes right after this clear, so the red has to survive until the draw samples
    // it, with another texture bound as target by then.
    context_->ClearRenderTarget(*a, red);
    Target(b.get(), nullptr, 2, 2);
    context_->ClearRenderTarget(*b, blue);
    auto vs = Compile(Stage::Vertex, kQuadVertex);
    auto fs = Compile(Stage::Fragment, kSampleFragment);
    const InputElement element{"POSITION", 0, Format::R32G32B32A32_FLOAT, 0, 0, false};
    ASSERT_EQ(device_->CreateInputLayout({&element, 1}, *vs, layout_), kOk);
    // Covers column 0 of the two. Its zero colour does not matter to the sampling shader but gives
    // black in the later draw that uses it.
    auto left = MakeVertices(Quad(-1, 1, 0, -1, 0, {0, 0, 0, 0}));
    Buffer* buffer = left.get();
    const uint32_t stride = sizeof(Vertex);
    const uint32_t offset = 0;
    context_->SetInputLayout(layout_.get());
    context_->SetVertexBuffers(0, 1, &buffer, &stride, &offset);
    context_->SetVertexShader(vs.get());
    context_->SetFragmentShader(fs.get());
    context_->SetTopology(Topology::TriangleStrip);
    std::unique_ptr<Sampler> point;
    SamplerDesc pointDesc;
    // Point filtering returns texels unmixed, so the colours stay exact enough for a letter
    // picture.
    pointDesc.filter = Filter::MinMagMipPoint;
    ASSERT_EQ(device_->CreateSampler(pointDesc, point), kOk);
    context_->SetSampler(Stage::Fragment, 0, point.get());
    context_->SetShaderResource(Stage::Fragment, 0, a.get());
    context_->Draw(4, 0);
    // The left column shows the red held for `a`, and the right one the blue held for `b`, which
    // had to be applied before the draw.
    EXPECT_EQ(Picture(Read(*b), 2), "RB\nRB\n");
    // `a` is cleared and copied next, so its binding as a shader input ends here.
    context_->SetShaderResource(Stage::Fragment, 0, nullptr);

    // A later clear replaces a held one; copies take the source's clear and do not lose theirs to the
    // destination's.
    context_->ClearRenderTarget(*a, green);
    context_->ClearRenderTarget(*a, white);
    // The copy covers this red completely. Were it still held after the copy, the read of `c`
    // would show it in place of white.
    context_->ClearRenderTarget(*c, red);
    context_->CopyResource(*c, *a);
    EXPECT_EQ(Picture(Read(*c), 2), "WW\nWW\n");
    // The source is read as well: using its held clear for the copy must not take that clear away
    // from the texture itself.
    EXPECT_EQ(Picture(Read(*a), 2), "WW\nWW\n");

    // More textures held at once than there is room for.
    const float* colours[5] = {red, green, blue, white, red};
    const char* pictures[5] = {"RR\nRR\n", "GG\nGG\n", "BB\nBB\n", "WW\nWW\n", "RR\nRR\n"};
    std::vector<std::unique_ptr<Texture>> many;
    // Five clears follow one another with no read between them, so they are all waiting at once
    // until the room runs out.
    for (const float* colour : colours) {
        many.push_back(MakeTexture(2, 2, Format::R8G8B8A8_UNORM, both));
        context_->ClearRenderTarget(*many.back(), colour);
    }
    // Reading in order of age checks first the clears that were pushed out and then those still
    // held; a mix-up between textures would show as a wrong colour.
    for (std::size_t i = 0; i < many.size(); ++i) EXPECT_EQ(Picture(Read(*many[i]), 2), pictures[i]) << i;

    // Drawn to: the clear goes first.
    Target(b.get(), nullptr, 2, 2);
    // The quad drawn next is black and covers the left column. A clear applied after the draw
    // would wipe it out and give BB.
    context_->ClearRenderTarget(*b, blue);
    BindColorPipeline(left.get(), sizeof(Vertex));
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*b), 2), ".B\n.B\n");

    // Resolved.
    uint32_t levels = 0;
    ASSERT_EQ(device_->CheckMultisampleQualityLevels(Format::R8G8B8A8_UNORM, 4, levels), kOk);
    auto msaa = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, bind::kRenderTarget, 4);
    context_->ClearRenderTarget(*msaa, green);
    // The multisampled texture has had a clear and no draw, so the green can reach `c` only if the
    // resolve applies the clear first.
    context_->ResolveSubresource(*c, *msaa);
    EXPECT_EQ(Picture(Read(*c), 2), "GG\nGG\n");

    // Depth: a held clear comes before the draws tested against it and before a stencil clear of part of it.
    auto depth = MakeTexture(2, 2, Format::R24G8_TYPELESS, bind::kDepthStencil);
    Target(c.get(), depth.get(), 2, 2);
    context_->ClearRenderTarget(*c, blue);
    context_->ClearDepthStencil(*depth, 0.5f, 3);
    std::vector<Vertex> quads = Quad(-1, 1, 0, -1, 0.75f, {255, 0, 0, 255});  // behind the cleared depth
    const std::vector<Vertex> front = Quad(0, 1, 1, -1, 0.25f, {0, 255, 0, 255});
    // Both quads share one buffer: vertices 0 to 3 lie behind the cleared depth and 4 to 7 before
    // it.
    quads.insert(quads.end(), front.begin(), front.end());
    auto depthQuads = MakeVertices(quads);
    BindColorPipeline(depthQuads.get(), sizeof(Vertex));
    // Target switched depth testing off, so the default state has to be set after it.
    context_->SetDepthStencilState(DepthStencilDesc{}, 0);  // less, writes
    context_->Draw(4, 0);
    // Starts at vertex 4. Two draws are needed because a single strip of eight vertices would join
    // the quads with extra triangles.
    context_->Draw(4, 4);
    // At depth 0.75 the left quad fails against the cleared 0.5 and leaves blue; at 0.25 the right
    // one passes. The depth clear must therefore have come before both draws.
    EXPECT_EQ(Picture(Read(*c), 2), "BG\nBG\n");
    context_->ClearDepthStencil(*depth, 1.0f, 5);
    // Narrows the viewport to the left column, which bounds the stencil clear on the next line.
    context_->SetViewport({0, 0, 1, 2, 0, 1});
    context_->ClearStencilInViewport(*depth, 9);
    std::vector<uint32_t> words(4);
    ASSERT_EQ(depth->ReadPixels(0, words.data(), 0), kOk);
    // Words 0 and 1 are the left and right pixel of the top row: 9 was written inside the
    // viewport, and the 5 of the full clear remains outside it. Word 3 shows that the depth of
    // 1.0, all 24 bits set, outlived the stencil clear.
    EXPECT_EQ(words[0] >> 24, 9u);
    EXPECT_EQ(words[1] >> 24, 5u);
    EXPECT_EQ(words[3] & 0xFFFFFF, 0xFFFFFFu);

    // Destroyed while held.
    Target(nullptr, nullptr, 2, 2);
    context_->ClearRenderTarget(*msaa, red);
    // The red clear has not been used by then. It must be forgotten with the texture, or it would
    // later be carried out on a texture that is gone or disturb the two clears that follow.
    msaa.reset();
    context_->ClearRenderTarget(*a, blue);
    context_->ClearRenderTarget(*b, green);
    EXPECT_EQ(Picture(Read(*a), 2), "BB\nBB\n");
    EXPECT_EQ(Picture(Read(*b), 2), "GG\nGG\n");
}

TEST_F(GpuTest, DepthRunsFromZeroToOneAndClipsUnlessDepthClipIsOff) {
    auto target = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    auto depth = MakeTexture(2, 2, Format::D32_FLOAT, bind::kDepthStencil);
    Target(target.get(), depth.get(), 2, 2);
    // Replaces the disabled depth state that Target has just set.
    DepthStencilDesc depthState;  // enabled, LESS, writes
    context_->SetDepthStencilState(depthState, 0);
    context_->ClearDepthStencil(*depth, 1.0f, 0);

    auto quad = MakeVertices(Quad(-1, 1, 1, -1, 0.25f, {255, 0, 0, 255}));
    BindColorPipeline(quad.get(), sizeof(Vertex));
    context_->Draw(4, 0);
    std::vector<float> depths(4);
    ASSERT_EQ(depth->ReadPixels(0, depths.data(), 0), kOk);
    // The depth stored is the z given. Under GL's default range of -1 to 1 it would be 0.25 x 0.5
    // + 0.5 = 0.625, so this also checks that clip depth runs from 0 to 1.
    for (float d : depths) EXPECT_FLOAT_EQ(d, 0.25f);

    // Below the near plane: clipped while depth clipping is on, clamped to 0 when it is off.
    auto nearQuad = MakeVertices(Quad(-1, 1, 1, -1, -0.5f, {0, 255, 0, 255}));
    BindColorPipeline(nearQuad.get(), sizeof(Vertex));
    context_->Draw(4, 0);
    // A z of -0.5 lies before the near plane at 0, so the green quad is cut away whole and the red
    // of the first draw stays.
    EXPECT_EQ(Picture(Read(*target), 2), "RR\nRR\n");
    RasterizerDesc noClip;
    noClip.cullMode = CullMode::None;
    noClip.depthClipEnable = false;
    context_->SetRasterizerState(noClip);
    // Without clipping the depth is clamped to 0, which is less than the 0.25 stored, so the quad
    // passes the test and writes both colour and depth.
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 2), "GG\nGG\n");
    ASSERT_EQ(depth->ReadPixels(0, depths.data(), 0), kOk);
    for (float d : depths) EXPECT_FLOAT_EQ(d, 0.0f);
}

TEST_F(GpuTest, StreamOfStrideZeroRepeatsOneVertex) {
    auto target = MakeTexture(4, 4, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    Target(target.get(), nullptr, 4, 4);
    // The colour inside these vertices is black, so blue in the picture can only come from the
    // second stream.
    auto quad = MakeVertices(Quad(-1, 1, 1, -1, 0, {0, 0, 0, 255}));
    // Colour stream: two colours, offset 4 picks the second, stride 0 repeats it for every vertex.
    const uint8_t colors[16] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::unique_ptr<Buffer> colorBuffer;
    ASSERT_EQ(device_->CreateBuffer({16, Usage::Immutable, bind::kVertexBuffer, 0}, colors, colorBuffer), kOk);
    // GL takes a stride of 0 to mean tightly packed, which would read the colours at bytes 4, 8,
    // 12 and 16. The context has to keep all four vertices at byte 4 instead.
    BindColorPipeline(quad.get(), sizeof(Vertex), colorBuffer.get(), 0, 4);
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 4), "BBBB\nBBBB\nBBBB\nBBBB\n");

    // A stream that is not bound reads zeros.
    Buffer* none = nullptr;
    const uint32_t zero = 0;
    // The layout still asks for a colour from slot 1, which is empty from here on.
    context_->SetVertexBuffers(1, 1, &none, &zero, &zero);
    context_->Draw(4, 0);
    // The dots replace the blue of the first draw, so the draw did take place, with zeros for the
    // colour.
    EXPECT_EQ(Picture(Read(*target), 4), "....\n....\n....\n....\n");
}

TEST_F(GpuTest, MultisampledTargetResolvesToBlendedEdges) {
    uint32_t levels = 0;
    ASSERT_EQ(device_->CheckMultisampleQualityLevels(Format::R8G8B8A8_UNORM, 4, levels), kOk);
    // Fatal with its own message, since without 4x support the edge checks below would say nothing
    // about the context.
    ASSERT_EQ(levels, 1u) << "the driver offers no 4x multisampling";
    auto msaa = MakeTexture(8, 8, Format::R8G8B8A8_UNORM, bind::kRenderTarget, 4);
    // The resolve writes one averaged value per pixel, so its destination has a single sample and
    // the same size and format.
    auto resolved = MakeTexture(8, 8, Format::R8G8B8A8_UNORM, bind::kShaderResource);
    Target(msaa.get(), nullptr, 8, 8);
    const float black[4] = {0, 0, 0, 1};
    context_->ClearRenderTarget(*msaa, black);
    // A triangle whose long edge crosses pixels diagonally.
    const std::vector<Vertex> triangle = {{-1, 1, 0, 1, 255, 255, 255, 255},
                                          {1, 1, 0, 1, 255, 255, 255, 255},
                                          {-1, -1, 0, 1, 255, 255, 255, 255}};
    auto buffer = MakeVertices(triangle);
    BindColorPipeline(buffer.get(), sizeof(Vertex));
    // Has to follow BindColorPipeline, which sets a strip.
    context_->SetTopology(Topology::TriangleList);
    context_->Draw(3, 0);
    context_->ResolveSubresource(*resolved, *msaa);
    // The long edge runs along x + y = 8 in pixels. Index 7 is the top-right pixel, cut in half by
    // it, so some of its four samples are white and some black. Index 0 is wholly inside, and
    // index 63, the last one, wholly outside.
    const std::vector<Pixel> pixels = Read(*resolved);
    EXPECT_EQ(pixels[0][0], 255);            // inside
    EXPECT_EQ(pixels[63][0], 0);             // outside
    const uint8_t edge = pixels[7][0];       // the pixel the edge cuts in the top-right corner
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
    std::vector<Pixel> direct(64);
    EXPECT_EQ(msaa->ReadPixels(0, direct.data(), 0), kInvalidArg);  // only its resolve can be read
}

TEST_F(GpuTest, CreationRefusesWhatTheDeviceContractRefuses) {
    const uint8_t bytes[64] = {};
    struct BufferCase {
        const char* name;
        BufferDesc desc;
        const void* data;
    };
    // The fields are byte size, usage, bind flags and element size. The sizes leave just one rule
    // broken: 65552 is 64 KiB plus 16, so still whole 16-byte units; 48 is four elements of 12, so
    // the vertex flag is at fault there, while 32 is no multiple of 12.
    const BufferCase buffers[] = {
        {"empty", {0, Usage::Dynamic, bind::kVertexBuffer, 0}, nullptr},
        {"immutable without contents", {16, Usage::Immutable, bind::kVertexBuffer, 0}, nullptr},
        {"staging with a bind flag", {16, Usage::Staging, bind::kVertexBuffer, 0}, nullptr},
        {"uniform buffer also a vertex buffer", {16, Usage::Dynamic, bind::kUniformBuffer | bind::kVertexBuffer, 0},
         nullptr},
        {"uniform buffer over 64 KiB", {65552, Usage::Dynamic, bind::kUniformBuffer, 0}, nullptr},
        {"structured vertex buffer", {48, Usage::Default, bind::kVertexBuffer, 12}, nullptr},
        {"structured, not whole elements", {32, Usage::Default, bind::kShaderResource, 12}, nullptr},
    };
    for (const BufferCase& c : buffers) {
        std::unique_ptr<Buffer> out;
        EXPECT_EQ(device_->CreateBuffer(c.desc, c.data, out), kInvalidArg) << c.name;
        // The output is checked besides the code, so that a refused creation cannot hand back a
        // half-made buffer.
        EXPECT_EQ(out, nullptr) << c.name;
    }
    std::unique_ptr<Buffer> structured;
    // The matching good case: 48 bytes of 12-byte elements as a shader resource. It shows that the
    // refusals above are not aimed at structured buffers as such.
    EXPECT_EQ(device_->CreateBuffer({48, Usage::Default, bind::kShaderResource, 12}, nullptr, structured), kOk);

    struct TextureCase {
        const char* name;
        TextureDesc desc;
    };
    // The fields are width, height, levels, format, samples, usage and bind flags. A 4 x 4 texture
    // has the levels 4, 2 and 1, so a fourth is one too many, and 16385 is one past 16384. The
    // cases for dynamic, immutable and staging textures break rules of the usage, the last ones
    // rules of the format.
    const TextureCase textures[] = {
        {"empty", {0, 4, 1, Format::R8G8B8A8_UNORM, 1, Usage::Default, bind::kShaderResource}},
        {"too large", {16385, 4, 1, Format::R8G8B8A8_UNORM, 1, Usage::Default, bind::kShaderResource}},
        {"more levels than the size has", {4, 4, 4, Format::R8G8B8A8_UNORM, 1, Usage::Default, 0}},
        {"dynamic with levels", {4, 4, 2, Format::R8G8B8A8_UNORM, 1, Usage::Dynamic, bind::kShaderResource}},
        {"dynamic render target", {4, 4, 1, Format::R8G8B8A8_UNORM, 1, Usage::Dynamic, bind::kRenderTarget}},
        {"immutable without contents", {4, 4, 1, Format::R8G8B8A8_UNORM, 1, Usage::Immutable, bind::kShaderResource}},
        {"staging with a bind flag", {4, 4, 1, Format::R8G8B8A8_UNORM, 1, Usage::Staging, bind::kShaderResource}},
        {"multisampled with levels", {4, 4, 2, Format::R8G8B8A8_UNORM, 4, Usage::Default, bind::kRenderTarget}},
        {"unsupported sample count", {4, 4, 1, Format::R8G8B8A8_UNORM, 3, Usage::Default, bind::kRenderTarget}},
        {"colour as depth", {4, 4, 1, Format::R8G8B8A8_UNORM, 1, Usage::Default, bind::kDepthStencil}},
        {"depth as colour", {4, 4, 1, Format::R24G8_TYPELESS, 1, Usage::Default, bind::kRenderTarget}},
        {"unknown format", {4, 4, 1, Format::Unknown, 1, Usage::Default, 0}},
    };
    for (const TextureCase& c : textures) {
        std::unique_ptr<Texture> out;
        EXPECT_EQ(device_->CreateTexture(c.desc, nullptr, out), kInvalidArg) << c.name;
        EXPECT_EQ(out, nullptr) << c.name;
    }
    (void)bytes;
}

TEST_F(GpuTest, MapsFollowTheUsage) {
    std::unique_ptr<Buffer> dynamic;
    ASSERT_EQ(device_->CreateBuffer({16, Usage::Dynamic, bind::kVertexBuffer, 0}, nullptr, dynamic), kOk);
    auto* data = static_cast<uint8_t*>(dynamic->Map(MapMode::WriteDiscard));
    ASSERT_NE(data, nullptr);
    // One map at a time: the second request gets null and leaves the first pointer usable for the
    // loop below.
    EXPECT_EQ(dynamic->Map(MapMode::WriteDiscard), nullptr);  // already mapped
    for (int i = 0; i < 16; ++i) data[i] = static_cast<uint8_t>(i);
    dynamic->Unmap();
    // No-overwrite keeps what is there.
    data = static_cast<uint8_t*>(dynamic->Map(MapMode::WriteNoOverwrite));
    ASSERT_NE(data, nullptr);
    // Just the last byte changes in this second map, so a 3 read back at index 3 proves that the
    // earlier contents were kept.
    data[15] = 99;
    dynamic->Unmap();
    uint8_t back[16] = {};
    ASSERT_TRUE(dynamic->ReadBytes(0, back, 16));
    EXPECT_EQ(back[3], 3);
    EXPECT_EQ(back[15], 99);
    // 8 + 9 = 17 is one more than the buffer's 16 bytes, and the read is refused instead of
    // shortened.
    EXPECT_FALSE(dynamic->ReadBytes(8, back, 9));  // past the end
    // A dynamic buffer is mapped for writing only; the test reads it back through ReadBytes.
    EXPECT_EQ(dynamic->Map(MapMode::Read), nullptr);

    std::unique_ptr<Buffer> fixed;
    ASSERT_EQ(device_->CreateBuffer({16, Usage::Default, bind::kVertexBuffer, 0}, nullptr, fixed), kOk);
    // A buffer of default usage cannot be mapped by the CPU at all for this mode, unlike the
    // dynamic one above.
    EXPECT_EQ(fixed->Map(MapMode::WriteDiscard), nullptr);

    // A dynamic texture is written through a map; a staging texture is read through one.
    auto written = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, bind::kShaderResource, 1, Usage::Dynamic);
    auto staging = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, 0, 1, Usage::Staging);
    uint32_t pitch = 0;
    auto* texels = static_cast<uint8_t*>(written->Map(MapMode::WriteDiscard, pitch));
    ASSERT_NE(texels, nullptr);
    // Two texels of four bytes with no padding. The loops below rely on this: they walk 16 bytes
    // straight through both rows.
    EXPECT_EQ(pitch, 8u);
    for (int i = 0; i < 16; ++i) texels[i] = static_cast<uint8_t>(i * 10);
    written->Unmap();
    EXPECT_EQ(written->Map(MapMode::Read, pitch), nullptr);
    // A refused map also resets the pitch, so the 8 from the earlier map cannot be mistaken for a
    // valid result.
    EXPECT_EQ(pitch, 0u);
    // Carries the texels from the texture that can be written by the CPU to the one that can be
    // read. The first has to be unmapped by now.
    context_->CopyResource(*staging, *written);
    auto* read = static_cast<const uint8_t*>(staging->Map(MapMode::Read, pitch));
    ASSERT_NE(read, nullptr);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(read[i], i * 10);
    staging->Unmap();
}

TEST_F(GpuTest, SingleChannelAndAlphaTexturesSampleAsTheirViews) {
    constexpr const char* kQuadVertex = R"(#version 330
in vec4 POSITION;
out vec2 vUv;
void main() { gl_Position = POSITION; vUv = vec2(POSITION.x * 0.5 + 0.5, 0.5 - POSITION.y * 0.5); }
)";
    constexpr const char* kSampleFragment = R"(#version 330
in vec2 vUv;
uniform sampler2D image;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(image, vUv); }
)";
    auto target = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    Target(target.get(), nullptr, 2, 2);
    auto vs = Compile(Stage::Vertex, kQuadVertex);
    auto fs = Compile(Stage::Fragment, kSampleFragment);
    const InputElement element{"position", 0, Format::R32G32B32A32_FLOAT, 0, 0, false};  // letter case is free
    ASSERT_EQ(device_->CreateInputLayout({&element, 1}, *vs, layout_), kOk);
    auto quad = MakeVertices(Quad(-1, 1, 1, -1, 0, {0, 0, 0, 0}));
    Buffer* buffer = quad.get();
    const uint32_t stride = sizeof(Vertex);
    const uint32_t offset = 0;
    context_->SetInputLayout(layout_.get());
    context_->SetVertexBuffers(0, 1, &buffer, &stride, &offset);
    context_->SetVertexShader(vs.get());
    context_->SetFragmentShader(fs.get());
    context_->SetTopology(Topology::TriangleStrip);
    std::unique_ptr<Sampler> point;
    SamplerDesc pointDesc;
    // With a 2 x 2 image on a 2 x 2 target, point filtering puts exactly one texel into one pixel,
    // so the values can be compared without tolerance.
    pointDesc.filter = Filter::MinMagMipPoint;
    ASSERT_EQ(device_->CreateSampler(pointDesc, point), kOk);
    context_->SetSampler(Stage::Fragment, 0, point.get());

    const uint8_t texels[4] = {10, 20, 30, 40};  // top-left, top-right, bottom-left, bottom-right
    for (Format format : {Format::R8_UNORM, Format::A8_UNORM}) {
        TextureDesc desc{2, 2, 1, format, 1, Usage::Immutable, bind::kShaderResource};
        // The row pitch is 2 bytes. GL's default unpack alignment of 4 would look for the second
        // row at byte 4, past these four texels, so the upload has to respect the pitch given.
        const SubresourceData initial{texels, 2};
        std::unique_ptr<Texture> image;
        ASSERT_EQ(device_->CreateTexture(desc, &initial, image), kOk);
        context_->SetShaderResource(Stage::Fragment, 0, image.get());
        context_->Draw(4, 0);
        const std::vector<Pixel> pixels = Read(*target);
        for (int i = 0; i < 4; ++i) {
            // A red texture fills the missing channels with 0 and alpha with 1, giving (10, 0, 0,
            // 255) for the first texel. An alpha texture has black colour and its value in alpha,
            // giving (0, 0, 0, 10).
            const Pixel expected = format == Format::R8_UNORM ? Pixel{texels[i], 0, 0, 255} : Pixel{0, 0, 0, texels[i]};
            EXPECT_EQ(pixels[i], expected) << static_cast<int>(format) << " pixel " << i;
        }
    }
}

TEST_F(GpuTest, ReflectionGivesStd140OffsetsSlotsAndUnits) {
    // The inputs and all block members are used in main, because a driver may drop attributes that
    // have no effect and the counts below would then differ.
    constexpr const char* kVertex = R"(#version 330
layout(std140) uniform Transform { mat4 world; vec3 tint; float fade; vec4 lights[3]; };
in vec4 POSITION;
in vec2 TEXCOORD1;
out vec2 vUv;
void main() { gl_Position = POSITION * world + vec4(tint * fade, 0) + lights[2]; vUv = TEXCOORD1; }
)";
    constexpr const char* kFragment = R"(#version 330
uniform sampler2D base;
uniform sampler2D layers[2];
in vec2 vUv;
layout(location = 0) out vec4 outColor;
void main() { outColor = texture(base, vUv) + texture(layers[1], vUv); }
)";
    auto vs = Compile(Stage::Vertex, kVertex);
    auto fs = Compile(Stage::Fragment, kFragment);
    ASSERT_EQ(vs->UniformBlocks().size(), 1u);
    EXPECT_EQ(vs->UniformBlocks()[0].name, "Transform");
    // The last member starts at 80, and three array elements of 16 bytes end at 128.
    EXPECT_EQ(vs->UniformBlocks()[0].size, 128u);
    EXPECT_EQ(vs->UniformBlocks()[0].slot, 0u);
    struct Member {
        const char* name;
        uint32_t offset;
        uint32_t components;
        uint32_t columns;
        uint32_t arraySize;
    };
    // Under std140 the matrix takes bytes 0 to 63 and the vec3 starts at 64. The float fits into
    // the four bytes left behind it, at 76. The array begins at the next multiple of 16, which is
    // 80. The order is also checked, as entries are compared by position.
    const Member members[] = {
        {"world", 0, 4, 4, 1}, {"tint", 64, 3, 1, 1}, {"fade", 76, 1, 1, 1}, {"lights", 80, 4, 1, 3}};
    ASSERT_EQ(vs->Uniforms().size(), std::size(members));
    for (std::size_t i = 0; i < std::size(members); ++i) {
        EXPECT_EQ(vs->Uniforms()[i].name, members[i].name);
        EXPECT_EQ(vs->Uniforms()[i].block, 0);
        EXPECT_EQ(vs->Uniforms()[i].offset, members[i].offset) << members[i].name;
        EXPECT_EQ(vs->Uniforms()[i].components, members[i].components) << members[i].name;
        EXPECT_EQ(vs->Uniforms()[i].columns, members[i].columns) << members[i].name;
        EXPECT_EQ(vs->Uniforms()[i].arraySize, members[i].arraySize) << members[i].name;
    }
    ASSERT_EQ(vs->Attributes().size(), 2u);
    // The driver chooses the locations, so the test asks only that both attributes have one.
    for (const ShaderAttribute& attribute : vs->Attributes()) EXPECT_GE(attribute.location, 0);

    ASSERT_EQ(fs->Samplers().size(), 2u);
    // An array of samplers is one entry that takes several units: 1 for `base` and 2 for `layers`
    // make 3.
    uint32_t units = 0;
    for (const ShaderSampler& sampler : fs->Samplers()) units += sampler.arraySize;
    EXPECT_EQ(units, 3u);
    // The return value tells whether the name exists in the shader. Unknown names are reported and
    // not ignored.
    EXPECT_TRUE(fs->SetSamplerUnit("layers", 5));
    EXPECT_FALSE(fs->SetSamplerUnit("missing", 1));
    EXPECT_FALSE(vs->SetUniformBlockSlot("Missing", 1));

    std::shared_ptr<Shader> broken;
    std::string log;
    // Calls a function that is not declared, so compiling fails; the caller gets the driver's text
    // and a null shader.
    EXPECT_EQ(device_->CreateShader(Stage::Fragment, "#version 330\nvoid main() { undefined(); }\n", broken, &log),
              kInvalidArg);
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(broken, nullptr);
}

TEST_F(GpuTest, SemanticNamesSplitIntoNameAndIndex) {
    struct Case {
        const char* name;
        const char* semantic;
        uint32_t index;
    };
    // The trailing digits form the index as a whole, so COLOR12 gives 12 and not 2. No digits mean
    // index 0, and a name of digits alone leaves an empty semantic.
    const Case cases[] = {{"POSITION", "POSITION", 0}, {"TEXCOORD1", "TEXCOORD", 1}, {"COLOR12", "COLOR", 12},
                          {"7", "", 7},                {"", "", 0}};
    for (const Case& c : cases) {
        const SemanticName split = SplitSemantic(c.name);
        EXPECT_EQ(split.semantic, c.semantic) << c.name;
        EXPECT_EQ(split.index, c.index) << c.name;
    }
}

TEST_F(GpuTest, EachStageReadsItsOwnUniformSlots) {
    constexpr const char* kVertex = R"(#version 330
layout(std140) uniform VertexValues { vec4 offset; };
in vec4 POSITION;
void main() { gl_Position = POSITION + offset; }
)";
    constexpr const char* kFragment = R"(#version 330
layout(std140) uniform FragmentValues { vec4 color; };
layout(location = 0) out vec4 outColor;
void main() { outColor = color; }
)";
    auto target = MakeTexture(4, 2, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    Target(target.get(), nullptr, 4, 2);
    auto vs = Compile(Stage::Vertex, kVertex);
    auto fs = Compile(Stage::Fragment, kFragment);
    const InputElement element{"POSITION", 0, Format::R32G32B32A32_FLOAT, 0, 0, false};
    ASSERT_EQ(device_->CreateInputLayout({&element, 1}, *vs, layout_), kOk);
    // The left half of the target, moved right by half the width through the vertex stage's slot 0.
    auto quad = MakeVertices(Quad(-1, 1, 0, -1, 0, {0, 0, 0, 0}));
    // Clip space is 2 wide, so adding 1 to x moves the quad by half the target, from the left half
    // to the right.
    const float offset[4] = {1, 0, 0, 0};
    const float color[4] = {0, 1, 0, 1};
    std::unique_ptr<Buffer> vertexValues;
    std::unique_ptr<Buffer> fragmentValues;
    ASSERT_EQ(device_->CreateBuffer({16, Usage::Immutable, bind::kUniformBuffer, 0}, offset, vertexValues), kOk);
    ASSERT_EQ(device_->CreateBuffer({16, Usage::Immutable, bind::kUniformBuffer, 0}, color, fragmentValues), kOk);
    Buffer* buffer = quad.get();
    const uint32_t stride = sizeof(Vertex);
    const uint32_t zero = 0;
    context_->SetInputLayout(layout_.get());
    context_->SetVertexBuffers(0, 1, &buffer, &stride, &zero);
    context_->SetVertexShader(vs.get());
    context_->SetFragmentShader(fs.get());
    context_->SetTopology(Topology::TriangleStrip);
    // Both stages use slot 0 with different buffers. GL has one set of uniform binding points for
    // the whole program, so the context must keep the stages apart; otherwise the colour bound
    // second would also be taken as the offset.
    context_->SetUniformBuffer(Stage::Vertex, 0, vertexValues.get());
    context_->SetUniformBuffer(Stage::Fragment, 0, fragmentValues.get());
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 4), "..GG\n..GG\n");

    // Moving the fragment block to slot 3 reads what is bound there.
    ASSERT_TRUE(fs->SetUniformBlockSlot("FragmentValues", 3));
    const float red[4] = {1, 0, 0, 1};
    std::unique_ptr<Buffer> redValues;
    ASSERT_EQ(device_->CreateBuffer({16, Usage::Immutable, bind::kUniformBuffer, 0}, red, redValues), kOk);
    context_->SetUniformBuffer(Stage::Fragment, 3, redValues.get());
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 4), "..RR\n..RR\n");

    // A buffer made after the bound one is destroyed (GL may give it the same name) is what the slot reads once
    // bound, and a slot left empty reads nothing.
    redValues.reset();
    const float blue[4] = {0, 0, 1, 1};
    std::unique_ptr<Buffer> blueValues;
    ASSERT_EQ(device_->CreateBuffer({16, Usage::Immutable, bind::kUniformBuffer, 0}, blue, blueValues), kOk);
    context_->SetUniformBuffer(Stage::Fragment, 3, blueValues.get());
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 4), "..BB\n..BB\n");
    // The green buffer in slot 0 is still bound, so dots show that the block does not fall back to
    // another slot. The left half is dark because the quad has not been drawn there.
    context_->SetUniformBuffer(Stage::Fragment, 3, nullptr);
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 4), "....\n....\n");
}

// The context sets GL's program and blend state only when they change; what it set stays right across what the
// context does in between: a program destroyed while in use, whose GL name the next program may get, and a clear that
// writes every channel between two settings of the same blend state.
TEST_F(GpuTest, ProgramAndBlendStateSetOnlyOnChangeStayRight) {
    constexpr const char* kGreen = R"(#version 330
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(0, 1, 0, 1); }
)";
    auto target = MakeTexture(2, 1, Format::R8G8B8A8_UNORM, bind::kRenderTarget);
    Target(target.get(), nullptr, 2, 1);
    auto quad = MakeVertices(Quad(-1, 1, 1, -1, 0.5f, {255, 0, 0, 255}));
    BindColorPipeline(quad.get(), sizeof(Vertex));
    context_->Draw(4, 0);
    EXPECT_EQ(Picture(Read(*target), 2), "RR\n");

    // The context lets go of the shader before it is destroyed on the next line, leaving GL's own
    // current program as the one tie to it.
    context_->SetFragmentShader(nullptr);
    fs_.reset();  // its program goes while GL draws with it
    fs_ = Compile(Stage::Fragment, kGreen);
    context_->SetFragmentShader(fs_.get());
    context_->Draw(4, 0);
    // Green shows that the new program was really made current; had the change been missed, the
    // red vertex colour would appear again.
    EXPECT_EQ(Picture(Read(*target), 2), "GG\n");

    BlendDesc blueOnly;
    blueOnly.renderTarget[0].writeMask = colorwrite::kBlue;
    context_->SetBlendState(blueOnly);
    const float white[4] = {1, 1, 1, 1};
    // The clear must fill all channels although the mask allows blue alone, so GL's mask is
    // changed behind the blend state.
    context_->ClearRenderTarget(*target, white);
    // Sets a state equal to the one before the clear. If the context skipped it as unchanged
    // without having restored the mask, the next draw would write all channels.
    context_->SetBlendState(blueOnly);
    context_->Draw(4, 0);  // green, written to blue alone: blue becomes 0
    EXPECT_EQ(Picture(Read(*target), 2), "??\n");
    const std::vector<Pixel> pixels = Read(*target);
    // White keeps its red, green and alpha of 255, and blue takes the 0 of the green drawn over
    // it. The mix is none of the picture's named colours, hence the question marks above.
    EXPECT_EQ(pixels[0], (Pixel{255, 255, 0, 255}));
}

TEST_F(GpuTest, DestroyingABoundResourceUnbindsIt) {
    // The texture is bound in two roles, as target and as a vertex-stage input, so its destruction
    // has to clear both places.
    auto target = MakeTexture(2, 2, Format::R8G8B8A8_UNORM, bind::kRenderTarget | bind::kShaderResource);
    context_->SetRenderTargets(target.get(), nullptr);
    context_->SetShaderResource(Stage::Vertex, 3, target.get());
    std::unique_ptr<Buffer> uniforms;
    ASSERT_EQ(device_->CreateBuffer({16, Usage::Dynamic, bind::kUniformBuffer, 0}, nullptr, uniforms), kOk);
    context_->SetUniformBuffer(Stage::Fragment, 2, uniforms.get());
    target.reset();
    uniforms.reset();
    // The context holds bare pointers. Null here means that a later draw or state query cannot
    // reach an object that has been destroyed.
    EXPECT_EQ(context_->RenderTarget(), nullptr);
    EXPECT_EQ(context_->ShaderResource(Stage::Vertex, 3), nullptr);
    EXPECT_EQ(context_->UniformBuffer(Stage::Fragment, 2), nullptr);
}

}  // namespace
