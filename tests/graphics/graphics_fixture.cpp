/*
 * Creates the shared context on first use and supplies the tests with programs, vertex buffers and
 * pixel readback built on it. The helpers go through Context(), so whichever runs first brings up
 * the device. Failures inside a helper are recorded as test failures, and helpers that return a
 * pointer or pixels may then return null or nothing.
 */
#include "graphics/graphics_fixture.h"

#include "graphics/core/graphics_loader.h"
#include "platform/gpu/device.h"
#include "platform/gpu/shader.h"
#include "platform/gpu/texture.h"
#include "support/gl_context.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace graphicstest {

namespace {

// Releases the context when the program's static objects are destroyed, after the tests have run.
// If no test asked for a context there is nothing to release.
struct SharedContext {
    G::Impl::GraphicsContextImpl* context = nullptr;
    ~SharedContext() {
        if (context != nullptr) sce::SampleUtil::ReleaseResource(static_cast<G::GraphicsContext*>(context));
    }
};

SharedContext gShared;

constexpr const char* kTintedFragmentSource = R"(#version 330
layout(std140) uniform Defaults { vec4 tint; };
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor * tint; }
)";

// EXPECT is used because an ASSERT cannot return from a function that yields a value. A compile
// error is reported with the compiler's log and the caller still gets the pointer as it stands.
std::shared_ptr<plat::gpu::Shader> CompileStage(plat::gpu::Stage stage, const char* source) {
    std::shared_ptr<plat::gpu::Shader> shader;
    std::string log;
    EXPECT_EQ(Context().GetDevice()->CreateShader(stage, source, shader, &log), plat::gpu::kOk) << log;
    return shader;
}

}  // namespace

G::Impl::GraphicsContextImpl& Context() {
    if (gShared.context == nullptr) {
        gShared.context = new G::Impl::GraphicsContextImpl();
        gShared.context->InitGraphicsDevice(kBackBufferWidth, kBackBufferHeight);
        EXPECT_EQ(gShared.context->ResizeFrameBuffer(kBackBufferWidth, kBackBufferHeight, nullptr), 0);
    }
    return *gShared.context;
}

std::vector<Pixel> ReadPixels(G::Texture* texture) {
    auto* impl = dynamic_cast<G::Impl::TextureImpl*>(texture);
    // A null texture also ends here, as the cast of a null pointer gives null. Callers see an
    // empty vector.
    if (impl == nullptr || impl->GetStorage() == nullptr || impl->GetStorage()->GetGpuTexture() == nullptr) return {};
    plat::gpu::Texture& storage = *impl->GetStorage()->GetGpuTexture();
    // Widening the width first keeps the product from overflowing 32 bits.
    std::vector<Pixel> pixels(static_cast<std::size_t>(storage.Desc().width) * storage.Desc().height);
    EXPECT_EQ(storage.ReadPixels(0, pixels.data(), 0), plat::gpu::kOk);
    return pixels;
}

// The order is top left, top right, bottom left, bottom right, so a strip forms two triangles
// sharing the diagonal. With w at 1 the positions are used undivided.
std::vector<ColorVertex> Quad(float left, float top, float right, float bottom, float z, Pixel c) {
    return {{left, top, z, 1, c[0], c[1], c[2], c[3]},
            {right, top, z, 1, c[0], c[1], c[2], c[3]},
            {left, bottom, z, 1, c[0], c[1], c[2], c[3]},
            {right, bottom, z, 1, c[0], c[1], c[2], c[3]}};
}

// The vertex and fragment programs go before the stages they point to. Members still null are
// accepted by ReleaseResource, so a partly built set can be destroyed too.
Programs::~Programs() {
    sce::SampleUtil::ReleaseResource(static_cast<G::VertexProgram*>(vertex));
    sce::SampleUtil::ReleaseResource(static_cast<G::FragmentProgram*>(fragment));
    sce::SampleUtil::ReleaseResource(static_cast<G::Program*>(vertexStage));
    sce::SampleUtil::ReleaseResource(static_cast<G::Program*>(fragmentStage));
}

void MakeColorPrograms(Programs& programs, bool tinted) {
    G::Impl::GraphicsContextImpl& context = Context();
    G::GraphicsLoader* loader = &context.GetLoaderImpl();
    programs.vertexStage =
        new G::Impl::ProgramImpl(loader, CompileStage(plat::gpu::Stage::Vertex, testsupport::kColorVertexGlsl));
    programs.fragmentStage = new G::Impl::ProgramImpl(
        loader, CompileStage(plat::gpu::Stage::Fragment, tinted ? kTintedFragmentSource : testsupport::kColorFragmentGlsl));
    programs.vertex = new G::Impl::VertexProgramImpl();
    programs.vertex->m_program = programs.vertexStage;
    programs.vertex->m_vertexShader = programs.vertexStage->m_code;
    // The offsets must match ColorVertex: four floats fill bytes 0 to 15 and the colour takes 16
    // to 19, giving the stride of 20 set below.
    const plat::gpu::InputElement elements[] = {
        {"POSITION", 0, plat::gpu::Format::R32G32B32A32_FLOAT, 0, 0, false},
        {"COLOR", 0, plat::gpu::Format::R8G8B8A8_UNORM, 0, 16, false},
    };
    // The layout is checked against the vertex stage's inputs, so that stage has to be compiled
    // first. A failure returns at once and leaves the fragment program null.
    ASSERT_EQ(context.GetDevice()->CreateInputLayout(elements, *programs.vertexStage->m_code,
                                                     programs.vertex->m_inputLayout),
              plat::gpu::kOk);
    programs.vertex->m_strides[0] = sizeof(ColorVertex);
    programs.vertex->m_streamCount = 1;

    programs.fragment = new G::Impl::FragmentProgramImpl();
    programs.fragment->m_program = programs.fragmentStage;
    programs.fragment->m_pixelShader = programs.fragmentStage->m_code;
}

G::VertexBuffer* MakeVertexBuffer(const std::vector<ColorVertex>& vertices) {
    G::VertexBuffer* buffer = nullptr;
    const auto size = static_cast<uint32_t>(vertices.size() * sizeof(ColorVertex));
    EXPECT_EQ(Context().CreateVertexBuffer(&buffer, size), 0);
    if (buffer == nullptr) return nullptr;
    void* data = buffer->Map();
    EXPECT_NE(data, nullptr);
    // A quad copies 4 * 20 = 80 bytes.
    if (data != nullptr) std::memcpy(data, vertices.data(), size);
    buffer->Unmap();
    return buffer;
}

std::string Picture(const std::vector<Pixel>& pixels, uint32_t width) {
    // Calling front() on an empty vector is undefined, so null goes with the zero count.
    return testsupport::PixelPicture(pixels.empty() ? nullptr : pixels.front().data(), pixels.size(), width);
}

}  // namespace graphicstest
