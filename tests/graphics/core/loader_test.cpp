/*
 * Runs the loader against a live device through the fixture's shared context, checking status
 * codes, the storage behind each created object and who holds the context mutex while a buffer is
 * mapped. Objects are reached through their interfaces and then cast to the Impl classes where a
 * test needs the native format, view or sampler. Since the tests share one context, a test that
 * binds a target or limits the device's sample counts undoes that through a local guard object.
 * Refused calls are also checked for what they leave in the out pointer.
 */
#include "graphics/core/graphics_loader.h"
#include "graphics/graphics_fixture.h"
#include "platform/gpu/buffer.h"
#include "platform/gpu/context.h"
#include "platform/gpu/device.h"
#include "platform/gpu/sampler.h"
#include "platform/gpu/texture.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using sce::SampleUtil::Graphics::kStatusNullArgument;
using sce::SampleUtil::Graphics::kStatusRefused;

namespace {

using namespace graphicstest;
using plat::gpu::Format;

// The mutex is recursive, so try_lock on the calling thread would succeed even while that thread
// holds it. A new thread gives the honest answer, and the join makes its write to locked visible
// before the return.
bool OtherThreadCanLock(std::recursive_mutex& mutex) {
    bool locked = false;
    std::thread([&] {
        if (mutex.try_lock()) {
            locked = true;
            // The thread that took the lock has to give it back. If it ended still holding it, the
            // probe itself would block later users.
            mutex.unlock();
        }
    }).join();
    return locked;
}

TEST(Loader, EveryCreationSlotRefusesANullOutPointer) {
    G::GraphicsLoader& loader = static_cast<G::GraphicsContext&>(Context());  // forwarded to the embedded loader
    const uint8_t image[4] = {};
    // Wrapping the calls in lambdas lets one loop check them and name the failing index. The four
    // zero bytes and image.bmp need not hold a picture: the status expected is the one for the
    // null pointer, not one for unreadable content.
    const std::function<int32_t()> slots[] = {
        [&] { return loader.CreateIndexBuffer(nullptr, 16); },
        [&] { return loader.CreateVertexBuffer(nullptr, 16); },
        [&] { return loader.CreateUniformBuffer(nullptr, 16); },
        [&] { return loader.CreateBuffer(nullptr, 16, 0, 8, 0); },
        [&] { return loader.CreateTexture2dBuffer(nullptr, 1, 4, 4, 1, 0, 1, 0); },
        [&] { return loader.CreateRenderTarget(nullptr, 4, 4); },
        [&] { return loader.CreateDepthStencilSurface(nullptr, 4, 4); },
        [&] { return loader.CreateTextureFromFile(nullptr, "image.bmp"); },
        [&] { return loader.CreateTextureFromMemory(nullptr, image, sizeof image); },
        [&] { return loader.CreateTexture(nullptr, 0, 4, 4, 1); },
        [&] { return Context().GetLoaderImpl().CreateRenderTargetMsaa(nullptr, 4, 4, 2); },
        [&] { return Context().GetLoaderImpl().CreateDepthStencilSurfaceAt(nullptr, 4, 4, 2); },
    };
    for (std::size_t i = 0; i < std::size(slots); ++i) EXPECT_EQ(slots[i](), kStatusNullArgument) << "slot case " << i;

    // The value 0x1 is a marker that is compared and not dereferenced. Finding it unchanged shows
    // that a call refused for its source argument writes nothing, not even null, to the out
    // pointer.
    G::Texture* untouched = reinterpret_cast<G::Texture*>(0x1);
    EXPECT_EQ(loader.CreateTextureFromFile(&untouched, nullptr), kStatusNullArgument);
    EXPECT_EQ(loader.CreateTextureFromMemory(&untouched, nullptr, 16), kStatusNullArgument);
    EXPECT_EQ(untouched, reinterpret_cast<G::Texture*>(0x1));
}

TEST(Loader, BuffersRoundTheirSizeUpTo16AndKeepTheirCodes) {
    G::Impl::GraphicsContextImpl& context = Context();
    // One size below 16, one just past a multiple and one exact multiple: 1 becomes 16, 17 becomes
    // 32, and 32 stays 32.
    for (uint32_t size : {1u, 17u, 32u}) {
        Held<G::IndexBuffer> indices;
        ASSERT_EQ(context.CreateIndexBuffer(indices.Out(), size), 0);
        G::Buffer* inner = indices->GetBuffer();
        EXPECT_EQ(inner->GetSize(), (size + 15) / 16 * 16) << size;
        EXPECT_EQ(inner->GetUsage(), 2);
        EXPECT_EQ(inner->GetBindFlags(), 16u);
        EXPECT_EQ(inner->GetStructureStride(), 0u);
    }
    Held<G::Buffer> structured;
    // The request is for three elements, 36 / 12. The rounded 48 is a multiple of both 16 and 12,
    // so the extra bytes form one whole element and no partial one.
    ASSERT_EQ(context.CreateBuffer(structured.Out(), 36, 0, 1, 12), 0);  // 36 -> 48 bytes: four elements
    EXPECT_EQ(structured->GetSize(), 48u);
    EXPECT_EQ(structured->GetStructureStride(), 12u);
    EXPECT_EQ(structured->GetBindFlags(), 1u);
    EXPECT_EQ(structured->GetBufferKind(), 0);
}

TEST(Loader, RefusedCreationReportsAndLeavesTheOutPointer) {
    G::Impl::GraphicsContextImpl& context = Context();
    G::IndexBuffer* indices = reinterpret_cast<G::IndexBuffer*>(0x1);
    testsupport::CaptureLog();
    // Rounding does not turn zero into a usable size, as (0 + 15) / 16 * 16 is still 0, so the
    // request fails and the log shows the size as 0.
    EXPECT_EQ(context.CreateIndexBuffer(&indices, 0), kStatusRefused);
    EXPECT_EQ(testsupport::TakeCapturedLog(), "size=0, hr = 0x80070057\n");
    EXPECT_EQ(indices, reinterpret_cast<G::IndexBuffer*>(0x1));

    G::Buffer* buffer = reinterpret_cast<G::Buffer*>(0x1);
    testsupport::CaptureLog();
    EXPECT_EQ(context.CreateBuffer(&buffer, 16, 1, 8, 0), kStatusRefused);  // immutable and nothing to hold
    // The text is taken but not compared, so this test fixes the status and the out pointer of
    // this refusal and leaves its wording open.
    testsupport::TakeCapturedLog();
    EXPECT_EQ(buffer, reinterpret_cast<G::Buffer*>(0x1));
}

TEST(Loader, AppendMapsOnlyDynamicVertexBuffers) {
    G::Impl::GraphicsContextImpl& context = Context();
    std::recursive_mutex& mutex = context.GetLoaderImpl().GetMutex();
    Held<G::IndexBuffer> indices;
    Held<G::VertexBuffer> vertices;
    Held<G::Buffer> fixed;
    ASSERT_EQ(context.CreateIndexBuffer(indices.Out(), 64), 0);
    ASSERT_EQ(context.CreateVertexBuffer(vertices.Out(), 64), 0);
    ASSERT_EQ(context.CreateBuffer(fixed.Out(), 64, 0, 8, 0), 0);

    // Being mappable is not enough for appending: this same index buffer maps through Map further
    // down, yet MapForAppend gives null. The buffer made with usage 0 gives null both ways.
    EXPECT_EQ(static_cast<G::Impl::BufferImpl*>(indices->GetBuffer())->MapForAppend(), nullptr);
    EXPECT_EQ(static_cast<G::Impl::BufferImpl*>(fixed.get())->MapForAppend(), nullptr);
    // A refused map has no matching Unmap, so it must not keep the mutex. A lock left behind here
    // would shut other threads out of the context.
    EXPECT_TRUE(OtherThreadCanLock(mutex));

    auto* appendable = static_cast<G::Impl::BufferImpl*>(vertices->GetBuffer());
    auto* data = static_cast<uint8_t*>(appendable->MapForAppend());
    ASSERT_NE(data, nullptr);
    // A successful map keeps the mutex after the call returns, and it is Unmap that lets go. Each
    // successful map therefore needs its Unmap on the same thread.
    EXPECT_FALSE(OtherThreadCanLock(mutex));
    appendable->Unmap();
    EXPECT_TRUE(OtherThreadCanLock(mutex));

    // The typed buffer maps its embedded buffer.
    ASSERT_NE(indices->Map(), nullptr);
    // Asking the GPU buffer itself proves that the call on the typed object reached the storage
    // and did not merely return some pointer.
    EXPECT_TRUE(static_cast<G::Impl::BufferImpl*>(indices->GetBuffer())->GetGpuBuffer()->IsMapped());
    indices->Unmap();
    EXPECT_EQ(indices->GetBufferKind(), 0);
    EXPECT_EQ(fixed->Map(), nullptr);  // only dynamic buffers map
    EXPECT_TRUE(OtherThreadCanLock(mutex));
}

TEST(Loader, AMappedBufferHoldsTheContextMutexButItsThreadMayGoOn) {
    G::Impl::GraphicsContextImpl& context = Context();
    std::recursive_mutex& mutex = context.GetLoaderImpl().GetMutex();
    Held<G::RenderTarget> target;
    Held<G::DepthStencilSurface> surface;
    Held<G::UniformBuffer> uniforms;
    ASSERT_EQ(context.CreateRenderTarget(target.Out(), 4, 4), 0);
    ASSERT_EQ(context.CreateDepthStencilSurface(surface.Out(), 4, 4), 0);
    ASSERT_EQ(context.CreateUniformBuffer(uniforms.Out(), 16), 0);
    // Declared after the target and the surface, so it is destroyed before them and the context
    // has let go of both by the time they are given back.
    const UnbindTargetAtExit unbind;
    ASSERT_EQ(context.SetRenderTarget(target.get(), surface.get()), 0);

    ASSERT_NE(uniforms->Map(), nullptr);
    EXPECT_FALSE(OtherThreadCanLock(mutex));
    // With a mutex that is not recursive this call could not proceed, because Map already holds
    // it. The check that follows shows Clear gives up only its own level of the lock and leaves
    // the one taken by Map in place.
    context.Clear(0x00FF00FF);  // takes the mutex again on this thread
    EXPECT_FALSE(OtherThreadCanLock(mutex));
    uniforms->Unmap();
    EXPECT_TRUE(OtherThreadCanLock(mutex));
    // The clear colour is read from the top byte down as red 00, green FF, blue 00, alpha FF, so
    // the 4 x 4 target reads back as four rows of G. Taken in the opposite byte order it would be
    // magenta and show as question marks.
    EXPECT_EQ(Picture(ReadPixels(target->GetTexture()), 4), "GGGG\nGGGG\nGGGG\nGGGG\n");
}

TEST(Loader, StorageFormatCodes) {
    G::Impl::GraphicsContextImpl& context = Context();
    // Each row gives a library format code, the bind flags asked for and the native storage
    // expected. Typeless storage leaves the component type to the view placed over it; code 10 is
    // the one row with a typed format.
    const struct {
        int32_t code;
        uint32_t bindFlags;
        Format storage;
    } accepted[] = {
        {1, 1, Format::R8G8B8A8_TYPELESS}, {3, 1, Format::R8_TYPELESS},    {6, 4, Format::R16_TYPELESS},
        {7, 4, Format::R32G8X24_TYPELESS}, {8, 4, Format::R32_TYPELESS},   {9, 5, Format::R24G8_TYPELESS},
        {10, 1, Format::A8_UNORM},
    };
    for (const auto& c : accepted) {
        Held<G::Texture2dBuffer> storage;
        // Width and height differ so that swapping them would show, and the mip count is passed as
        // 0 to check what the object reports for it.
        ASSERT_EQ(context.CreateTexture2dBuffer(storage.Out(), c.code, 8, 4, 0, 0, c.bindFlags, 0), 0) << c.code;
        auto* impl = static_cast<G::Impl::Texture2dBufferImpl*>(storage.get());
        EXPECT_EQ(impl->GetDxgiFormat(), c.storage) << c.code;
        EXPECT_EQ(storage->GetFormat(), c.code);
        EXPECT_EQ(storage->GetWidth(), 8u);
        EXPECT_EQ(storage->GetHeight(), 4u);
        EXPECT_EQ(storage->GetMipLevels(), 1u);  // a mip count of 0 means one level
        EXPECT_EQ(storage->GetBindFlags(), c.bindFlags);
        EXPECT_EQ(storage->GetBufferKind(), 2);
        EXPECT_EQ(storage->GetReserved(), 0);
    }
    // These are the gaps between the accepted codes 1, 3, 6, 7, 8, 9 and 10, plus the values just
    // outside both ends of that range.
    for (int32_t code : {0, 2, 4, 5, 11, -1}) {
        Held<G::Texture2dBuffer> storage;
        EXPECT_EQ(context.CreateTexture2dBuffer(storage.Out(), code, 8, 4, 1, 0, 1, 0), kStatusRefused) << code;
        EXPECT_EQ(storage.get(), nullptr);
    }
}

TEST(Loader, BlankTexturesOfEachFormat) {
    G::Impl::GraphicsContextImpl& context = Context();
    // Texture formats are numbered apart from the storage codes of CreateTexture2dBuffer. Format 0
    // ends up with the storage that code 1 gives there, format 1 with that of code 3 and format 2
    // with that of code 10, so the two kinds of code must not be mixed.
    const struct {
        int32_t format;
        Format storage;
    } cases[] = {{0, Format::R8G8B8A8_TYPELESS}, {1, Format::R8_TYPELESS}, {2, Format::A8_UNORM}};
    for (const auto& c : cases) {
        Held<G::Texture> texture;
        ASSERT_EQ(context.CreateTexture(texture.Out(), c.format, 16, 8, 1), 0);
        auto* impl = static_cast<G::Impl::TextureImpl*>(texture.get());
        EXPECT_EQ(impl->GetStorage()->GetDxgiFormat(), c.storage);
        EXPECT_EQ(impl->GetStorage()->GetUsage(), 2);
        // A blank texture is ready for drawing as soon as it is made: it has a shader view and a
        // sampler, which starts as linear in all three filter stages until SetFilter changes it.
        EXPECT_NE(impl->GetView(), nullptr);
        ASSERT_NE(impl->GetSampler(), nullptr);
        EXPECT_EQ(impl->GetSampler()->Desc().filter, plat::gpu::Filter::MinMagMipLinear);
        EXPECT_EQ(texture->GetWidth(), 16u);
        EXPECT_EQ(texture->GetHeight(), 8u);
        ASSERT_NE(texture->Map(), nullptr);  // a blank texture is rewritten through maps
        texture->Unmap();
    }
    Held<G::Texture> texture;
    // Format 3 is the first value past the three in the table. The same holder serves both
    // refusals, so the null check at the end covers them together.
    EXPECT_EQ(context.CreateTexture(texture.Out(), 3, 16, 8, 1), kStatusRefused);
    EXPECT_EQ(context.CreateTexture(texture.Out(), 0, 16, 8, 2), kStatusRefused);  // dynamic textures have one level
    EXPECT_EQ(texture.get(), nullptr);
}

TEST(Loader, DepthStencilSurfaces) {
    G::Impl::GraphicsContextImpl& context = Context();
    Held<G::DepthStencilSurface> plain;
    ASSERT_EQ(context.CreateDepthStencilSurface(plain.Out(), 8, 8), 0);
    auto* plainImpl = static_cast<G::Impl::DepthStencilSurfaceImpl*>(plain.get());
    // The creation call takes no format, so this is the default it picks.
    EXPECT_EQ(plainImpl->m_depthFormat, Format::D24_UNORM_S8_UINT);
    EXPECT_FALSE(plainImpl->GetDepthView()->IsMultisampled());
    EXPECT_NE(static_cast<G::Impl::TextureImpl*>(plain->GetTexture())->GetView(), nullptr);  // shader-readable

    // Mode 2 may come down to one sample on a device without multisampling. The block is then
    // skipped, as the surface would be an ordinary one and the expectations below would not hold.
    if (context.GetLoaderImpl().GetMultisampleDesc(2).count > 1) {
        Held<G::DepthStencilSurface> multisampled;
        ASSERT_EQ(context.GetLoaderImpl().CreateDepthStencilSurfaceAt(multisampled.Out(), 8, 8, 2), 0);
        auto* impl = static_cast<G::Impl::DepthStencilSurfaceImpl*>(multisampled.get());
        EXPECT_TRUE(impl->GetDepthView()->IsMultisampled());
        // The counterpart of the plain case: a multisampled surface can be drawn into but has no
        // shader view, so callers must be ready for GetView to return null.
        EXPECT_EQ(static_cast<G::Impl::TextureImpl*>(multisampled->GetTexture())->GetView(), nullptr);
    }

    // Calling Init directly on a local object reaches depth formats that CreateDepthStencilSurface
    // has no argument for.
    for (Format format : {Format::D32_FLOAT_S8X24_UINT, Format::D32_FLOAT, Format::D16_UNORM}) {
        G::Impl::DepthStencilSurfaceImpl surface;
        EXPECT_EQ(surface.Init(&context.GetLoaderImpl(), 4, 4, format, 0), 0) << static_cast<int>(format);
    }
    G::Impl::DepthStencilSurfaceImpl refused;
    // R32_FLOAT has the same width as D32_FLOAT but is a colour format, which shows that the size
    // of a pixel does not decide what is accepted.
    EXPECT_EQ(refused.Init(&context.GetLoaderImpl(), 4, 4, Format::R32_FLOAT, 0), kStatusRefused);  // format 41
}

TEST(Loader, MultisampleModesTakeTheLargestSupportedCount) {
    G::Impl::GraphicsLoaderImpl& loader = Context().GetLoaderImpl();
    plat::gpu::Device* device = loader.GetDevice();
    // Success of the query alone does not mean support: the device can answer kOk with zero
    // quality levels, so both parts are needed.
    auto supported = [device](uint32_t count) {
        uint32_t levels = 0;
        return device->CheckMultisampleQualityLevels(Format::R8G8B8A8_UNORM, count, levels) == plat::gpu::kOk &&
               levels > 0;
    };
    EXPECT_EQ(loader.GetMultisampleDesc(0).count, 1u);
    // Mode 0 gives one sample, which is the floor for the modes after it. Each mode's limit is
    // higher than the last, so the count may stay the same from one mode to the next but not drop.
    uint32_t previous = 1;
    for (int32_t mode : {1, 2, 3, 4}) {
        const G::Impl::SampleDesc desc = loader.GetMultisampleDesc(mode);
        // The modes allow up to 2, 4, 8 and 32 samples. On a device that offers 1, 2, 4 and 8,
        // mode 4 must give 8: it is supported, and the loop below finds nothing supported from 9
        // to 32.
        const uint32_t limit = mode == 1 ? 2 : mode == 2 ? 4 : mode == 3 ? 8 : 32;
        EXPECT_LE(desc.count, limit) << mode;
        EXPECT_TRUE(supported(desc.count)) << mode;
        EXPECT_GE(desc.count, previous) << mode;
        for (uint32_t n = desc.count + 1; n <= limit; ++n) EXPECT_FALSE(supported(n)) << mode << " " << n;
        // Quality indexes start at 0, so 0 is valid for any count that reports at least one level.
        EXPECT_EQ(desc.quality, 0u);
        previous = desc.count;
    }
}

// Limits the sample counts the test context's device reports for the life of the object.
struct SampleCountLimit {
    explicit SampleCountLimit(uint32_t limit) { Context().GetLoaderImpl().GetDevice()->LimitSampleCounts(limit); }
    // The destructor passes 0 and not the limit that was there before, so these objects do not
    // nest: the end of an inner one would lift the outer one's limit too.
    ~SampleCountLimit() { Context().GetLoaderImpl().GetDevice()->LimitSampleCounts(0); }
};

TEST(Loader, MultisampleModesFollowTheDevicesReportedCounts) {
    G::Impl::GraphicsLoaderImpl& loader = Context().GetLoaderImpl();
    for (uint32_t limit : {1u, 2u, 4u}) {
        // Scoped to the loop body, so each limit is lifted before the next is set.
        SampleCountLimit limited(limit);
        EXPECT_LE(loader.GetMultisampleDesc(4).count, limit) << limit;
        // Starting from 7 proves that the query writes the zero itself. The count asked for is
        // double the limit, the next power of two: 2, 4 and 8 for limits of 1, 2 and 4.
        uint32_t levels = 7;
        EXPECT_EQ(loader.GetDevice()->CheckMultisampleQualityLevels(Format::R8G8B8A8_UNORM, limit * 2, levels),
                  plat::gpu::kOk);
        EXPECT_EQ(levels, 0u) << limit;
    }
    SampleCountLimit none(1);
    EXPECT_EQ(loader.GetMultisampleDesc(4).count, 1u);
}

TEST(Loader, ARenderTargetAskingForSamplesTheDeviceLacksIsRefused) {
    G::Impl::GraphicsLoaderImpl& loader = Context().GetLoaderImpl();
    SampleCountLimit singleSampled(1);
    Held<G::RenderTarget> target;
    testsupport::CaptureLog();
    // Mode 1 asks for up to two samples, but under this limit the sample count comes down to one.
    const int32_t result = loader.CreateRenderTargetMsaa(target.Out(), 8, 8, 1);
    // Both streams are taken together so that the test can tell them apart: the message belongs on
    // the error stream and the output stream stays empty.
    const testsupport::CapturedLogs logs = testsupport::TakeCapturedLogs();
    // Single-sampled storage under a multisampled view: the view cannot be made.
    EXPECT_EQ(result, kStatusRefused);
    EXPECT_EQ(logs.output, "");
    EXPECT_EQ(logs.error, "graphics: a 8 x 8 render target was not made: its storage cannot be drawn into with the "
                          "sample count asked for.\n");
    EXPECT_EQ(target.get(), nullptr);

    // A depth-stencil surface is not viewed as multisampled unless its storage is: it is made single-sampled.
    Held<G::DepthStencilSurface> surface;
    // This succeeds under the same limit that stopped the render target, so the two kinds of
    // surface treat a missing sample count differently.
    ASSERT_EQ(loader.CreateDepthStencilSurfaceAt(surface.Out(), 8, 8, 2), 0);
    EXPECT_FALSE(static_cast<G::Impl::DepthStencilSurfaceImpl*>(surface.get())->GetDepthView()->IsMultisampled());

    // The device refuses multisampled storage it does not report.
    plat::gpu::TextureDesc desc;
    desc.width = desc.height = 8;
    desc.format = Format::R8G8B8A8_UNORM;
    // Two samples are requested straight from the device while the limit is one, going round the
    // loader's own choice of count.
    desc.sampleCount = 2;
    desc.bindFlags = plat::gpu::bind::kRenderTarget;
    std::unique_ptr<plat::gpu::Texture> texture;
    EXPECT_EQ(loader.GetDevice()->CreateTexture(desc, nullptr, texture), plat::gpu::kInvalidArg);
}

TEST(Loader, SamplerChangesMapTheLibraryCodes) {
    Held<G::Texture> texture;
    ASSERT_EQ(Context().CreateTexture(texture.Out(), 0, 4, 4, 1), 0);
    auto* impl = static_cast<G::Impl::TextureImpl*>(texture.get());
    using plat::gpu::AddressMode;
    // The first row sends 7, which is past the codes listed here, and gets Clamp just as code 2
    // does. U and V take different codes in the other rows, so mixing them up would fail.
    const struct {
        int32_t u, v;
        AddressMode expectedU, expectedV;
    } addressing[] = {{2, 7, AddressMode::Clamp, AddressMode::Clamp},
                      {0, 1, AddressMode::Wrap, AddressMode::Mirror},
                      {3, 4, AddressMode::Border, AddressMode::MirrorOnce}};
    for (const auto& c : addressing) {
        EXPECT_EQ(texture->SetAddressMode(c.u, c.v), 0);
        EXPECT_EQ(impl->GetSampler()->Desc().addressU, c.expectedU);
        EXPECT_EQ(impl->GetSampler()->Desc().addressV, c.expectedV);
        // SetAddressMode takes only U and V, so W has to stay at Clamp through every change.
        EXPECT_EQ(impl->GetSampler()->Desc().addressW, AddressMode::Clamp);
    }
    using plat::gpu::Filter;
    // The eight rows cover each mix of point and linear for min, mag and mip. The last uses 5, 9
    // and 3 in place of ones: any of these nonzero values counts as linear.
    const struct {
        int32_t min, mag, mip;
        Filter expected;
    } filters[] = {
        {0, 0, 0, Filter::MinMagMipPoint},           {0, 0, 1, Filter::MinMagPointMipLinear},
        {0, 1, 0, Filter::MinPointMagLinearMipPoint}, {0, 1, 1, Filter::MinPointMagMipLinear},
        {1, 0, 0, Filter::MinLinearMagMipPoint},     {1, 0, 1, Filter::MinLinearMagPointMipLinear},
        {1, 1, 0, Filter::MinMagLinearMipPoint},     {5, 9, 3, Filter::MinMagMipLinear},
    };
    for (const auto& c : filters) {
        EXPECT_EQ(texture->SetFilter(c.min, c.mag, c.mip), 0);
        // The sampler is fetched again after each change, so the check holds whether the texture
        // alters its sampler or replaces it.
        EXPECT_EQ(impl->GetSampler()->Desc().filter, c.expected) << c.min << c.mag << c.mip;
    }
}

TEST(Loader, ATextureThatShadersCannotReadBindsNothing) {
    G::Impl::GraphicsContextImpl& context = Context();
    Held<G::Texture> readable;
    ASSERT_EQ(context.CreateTexture(readable.Out(), 0, 4, 4, 1), 0);
    G::Impl::TextureImpl unreadable;
    ASSERT_EQ(unreadable.Create(&context.GetLoaderImpl(), 0, 4, 4, 1, 0, 2, 0), 0);  // render target only
    EXPECT_EQ(unreadable.GetView(), nullptr);

    plat::gpu::Context* gpu = context.GetLoaderImpl().GetImmediateContext();
    context.SetTexture(1, readable.get(), 0);
    // The binding is read back from the GPU context and kept for comparison. Stage code 1 is the
    // fragment stage and code 0 the vertex stage, with the slot as the last argument of
    // SetTexture.
    plat::gpu::Texture* bound = gpu->ShaderResource(plat::gpu::Stage::Fragment, 0);
    ASSERT_NE(bound, nullptr);
    context.SetTexture(1, &unreadable, 0);  // no view: the earlier binding stays
    // Passing null does not clear the slot either; it leaves the earlier texture bound.
    context.SetTexture(1, nullptr, 0);
    context.SetTexture(2, &unreadable, 0);  // no such stage
    EXPECT_EQ(gpu->ShaderResource(plat::gpu::Stage::Fragment, 0), bound);
    context.SetTexture(0, readable.get(), 3);
    // Both bindings come from the same readable texture, so the vertex slot must hold the very
    // pointer seen in the fragment slot.
    EXPECT_EQ(gpu->ShaderResource(plat::gpu::Stage::Vertex, 3), bound);
}

}  // namespace
