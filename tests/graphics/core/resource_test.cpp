/*
 * Checks when ReleaseResource destroys an object, how serial numbers are handed out and which type
 * name each graphics object reports. Two small local types set a flag owned by the test from their
 * destructors, so destruction can be seen without touching freed memory.
 */
#include "graphics/core/resource.h"
#include "graphics/graphics_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using sce::SampleUtil::ReleaseResource;
using sce::SampleUtil::Resource;
using sce::SampleUtil::Impl::ResourceImpl;

// Derives from Resource alone and so carries no reference count. The flag is held by reference and
// must outlive the object.
struct Plain : Resource {
    explicit Plain(bool& destroyed) : destroyed_(destroyed) {}
    ~Plain() override { destroyed_ = true; }
    bool& destroyed_;
};

struct Counted : ResourceImpl {
    explicit Counted(bool& destroyed) : destroyed_(destroyed) {}
    ~Counted() override { destroyed_ = true; }
    const char* GetTypeName() const override { return "Test::Counted"; }
    bool& destroyed_;
};

TEST(ReleaseResource, DestroysOnTheLastReferenceOnly) {
    bool destroyed = false;
    // The count goes from 1 to 3 with the two added references, then through 2 and 1 to
    // destruction.
    auto* counted = new Counted(destroyed);
    EXPECT_EQ(counted->GetReferenceCount(), 1u);
    counted->AddReference();
    counted->AddReference();
    // The return value is a status and not the remaining count: it is 0 here while two references
    // are left.
    EXPECT_EQ(ReleaseResource(counted), 0);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(counted->GetReferenceCount(), 2u);
    ReleaseResource(counted);
    EXPECT_FALSE(destroyed);
    ReleaseResource(counted);
    EXPECT_TRUE(destroyed);

    bool plainDestroyed = false;
    EXPECT_EQ(ReleaseResource(new Plain(plainDestroyed)), 0);  // no count: destroyed at once
    EXPECT_TRUE(plainDestroyed);
    EXPECT_EQ(ReleaseResource(nullptr), 0);
}

TEST(ReleaseResource, SerialNumbersFollowConstruction) {
    // The counter outlives single tests, so without this reset the numbers would depend on what
    // was built earlier in the program.
    sce::SampleUtil::Impl::ResetResourceSerialNumbers();
    bool a = false;
    bool b = false;
    auto* first = new Counted(a);
    auto* second = new Counted(b);
    EXPECT_EQ(first->GetSerialNumber(), 0u);
    EXPECT_EQ(second->GetSerialNumber(), 1u);
    ReleaseResource(first);
    ReleaseResource(second);
}

TEST(ReleaseResource, EveryObjectNamesItsInterface) {
    namespace G = graphicstest::G;
    G::Impl::GraphicsContextImpl& context = graphicstest::Context();
    G::Buffer* buffer = nullptr;
    G::IndexBuffer* indices = nullptr;
    G::VertexBuffer* vertices = nullptr;
    G::UniformBuffer* uniforms = nullptr;
    G::Texture2dBuffer* storage = nullptr;
    G::Texture* texture = nullptr;
    G::RenderTarget* target = nullptr;
    G::DepthStencilSurface* surface = nullptr;
    ASSERT_EQ(context.CreateBuffer(&buffer, 16, 0, 8, 0), 0);
    ASSERT_EQ(context.CreateIndexBuffer(&indices, 16), 0);
    ASSERT_EQ(context.CreateVertexBuffer(&vertices, 16), 0);
    ASSERT_EQ(context.CreateUniformBuffer(&uniforms, 16), 0);
    ASSERT_EQ(context.CreateTexture2dBuffer(&storage, 1, 4, 4, 1, 0, 1, 0), 0);
    ASSERT_EQ(context.CreateTexture(&texture, 0, 4, 4, 1), 0);
    ASSERT_EQ(context.CreateRenderTarget(&target, 4, 4), 0);
    ASSERT_EQ(context.CreateDepthStencilSurface(&surface, 4, 4), 0);
    // The table holds plain Resource pointers, so the names are reached the way generic code would
    // reach them, through a cast to ResourceImpl.
    const struct {
        Resource* object;
        const char* name;
    } cases[] = {
        {buffer, "Graphics::Buffer"},
        {indices, "Graphics::IndexBuffer"},
        {vertices, "Graphics::VertexBuffer"},
        {uniforms, "Graphics::UniformBuffer"},
        {storage, "Graphics::Texture2dBuffer"},
        {texture, "Graphics::Texture"},
        {target, "Graphics::RenderTarget"},
        {surface, "Graphics::DepthStencilSurface"},
        {static_cast<G::GraphicsContext*>(&context), "Graphics::GraphicsContext"},
        {static_cast<G::GraphicsLoader*>(&context.GetLoaderImpl()), "Graphics::GraphicsLoader"},
    };
    for (const auto& c : cases) {
        auto* impl = dynamic_cast<ResourceImpl*>(c.object);
        ASSERT_NE(impl, nullptr) << c.name;
        EXPECT_STREQ(impl->GetTypeName(), c.name);
    }
    // Only the first eight objects were made here. The context and its loader in the last two rows
    // belong to the fixture and must survive for other tests.
    for (int i = 0; i < 8; ++i) ReleaseResource(cases[i].object);
}

}  // namespace
