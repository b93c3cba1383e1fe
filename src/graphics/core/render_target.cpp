/*
 * Creates colour render targets and depth-stencil surfaces, and reports most failures in a line
 * that names the size and the reason. Each Init first obtains storage and a texture to read it
 * through, then asks the device whether the storage can be drawn into, and records the view
 * pointer once that succeeds. The view is the storage texture itself, not a separate object, so it
 * must not be used after the storage is gone.
 */
#include "graphics/core/render_target.h"

#include "graphics/core/graphics_loader.h"
#include "platform/gpu/device.h"
#include "platform/gpu/texture.h"
#include "platform/os/log_sink.h"

#include <array>
#include <cstdio>

namespace sce::SampleUtil::Graphics {

RenderTarget::~RenderTarget() = default;
DepthStencilSurface::~DepthStencilSurface() = default;

namespace Impl {

namespace {

using plat::gpu::Format;

// Why a render target or depth-stencil surface of the size was not made, as one line on standard error.
void ReportTargetFailure(const char* kind, uint32_t width, uint32_t height, const char* why) {
    plat::os::LogError("graphics: a %u x %u %s was not made: %s.\n", width, height, kind, why);
}

// The reason a target's storage was refused: its size, or else the driver.
void ReportStorageFailure(GraphicsLoader* loader, const char* kind, uint32_t width, uint32_t height) {
    const plat::gpu::Device* device = DeviceOfLoader(loader);
    // Without a device there is no size limit to ask for, so this case has to be told apart first.
    if (device == nullptr) {
        ReportTargetFailure(kind, width, height, "there is no graphics device");
        return;
    }
    const uint32_t side = device->MaxTextureSide();
    // One side over the limit is enough: with a limit of 16384, a 20000 x 100 target is reported
    // as too large, not as refused by the driver.
    if (width > side || height > side) {
        char why[96];
        std::snprintf(why, sizeof why, "the GL driver allows %u x %u at most", side, side);
        ReportTargetFailure(kind, width, height, why);
        return;
    }
    ReportTargetFailure(kind, width, height, "the GL driver refused its storage (out of memory?)");
}

constexpr const char* kColorTarget = "render target";
constexpr const char* kDepthTarget = "depth-stencil surface";

// Links a depth format, the search key, to the code its storage is created with and to the format
// under which shaders read the depth part.
struct DepthFormatEntry {
    Format depthFormat;
    int32_t storageCode;
    Format textureView;
};

// Looked up by depthFormat, so the order of rows is free, but a format may appear just once: the
// search keeps the last match.
constexpr std::array<DepthFormatEntry, 4> kDepthFormats = {{
    {Format::D32_FLOAT_S8X24_UINT, 7, Format::R32_FLOAT_X8X24_TYPELESS},
    {Format::D32_FLOAT, 8, Format::R32_FLOAT},
    {Format::D24_UNORM_S8_UINT, 9, Format::R24_UNORM_X8_TYPELESS},
    {Format::D16_UNORM, 6, Format::R16_UNORM},
}};

}  // namespace

RenderTargetImpl::RenderTargetImpl() = default;

RenderTargetImpl::~RenderTargetImpl() { Release(); }

// Members are set after the last check, so a failed call leaves m_initialized false and the view
// unset on a fresh object.
int32_t RenderTargetImpl::Init(GraphicsLoader* loader, uint32_t width, uint32_t height, int32_t msaaMode) {
    const int32_t result = m_texture.Create(loader, 0, width, height, 0, 0, 3, msaaMode);
    if (result != 0) {
        ReportStorageFailure(loader, kColorTarget, width, height);
        return result;
    }
    plat::gpu::Device* device = DeviceOfLoader(loader);
    plat::gpu::Texture* storage = m_texture.GetStorage() != nullptr ? m_texture.GetStorage()->GetGpuTexture() : nullptr;
    // A missing device or storage counts as a failed check, so it ends in the same refusal as an
    // unsuitable format or sample count.
    const plat::gpu::Status status =
        device != nullptr && storage != nullptr
            ? device->CheckRenderTargetView(*storage, Format::R8G8B8A8_UNORM, msaaMode != 0)
            : plat::gpu::kFail;
    if (status != plat::gpu::kOk) {
        ReportTargetFailure(kColorTarget, width, height,
                            "its storage cannot be drawn into with the sample count asked for");
        return kStatusRefused;
    }
    m_targetView = storage;
    m_initialized = true;
    m_width = width;
    m_height = height;
    return 0;
}

// Builds the target on storage that already exists, taking the size and multisampling from it
// instead of from parameters.
int32_t RenderTargetImpl::InitOnStorage(GraphicsLoader* loader, Texture2dBufferImpl* storage) {
    const int32_t result = m_texture.CreateView(loader, storage, Format::Unknown);
    if (result != 0) {
        ReportTargetFailure(kColorTarget, storage != nullptr ? storage->GetWidth() : 0,
                            storage != nullptr ? storage->GetHeight() : 0, "its storage cannot be read as a texture");
        return result;
    }
    plat::gpu::Device* device = DeviceOfLoader(loader);
    plat::gpu::Texture* texture = storage != nullptr ? storage->GetGpuTexture() : nullptr;
    plat::gpu::Status status = plat::gpu::kFail;
    if (device != nullptr && texture != nullptr) {
        const Format storageFormat = storage->GetDxgiFormat();
        // A typeless format does not say how to interpret its bits, so R8G8B8A8 storage is drawn
        // into as UNORM; other formats are used as they are.
        const Format viewFormat = storageFormat == Format::R8G8B8A8_TYPELESS || storageFormat == Format::R8G8B8A8_UNORM
                                      ? Format::R8G8B8A8_UNORM
                                      : storageFormat;
        status = device->CheckRenderTargetView(*texture, viewFormat, storage->IsMultisampled());
    }
    if (status != plat::gpu::kOk) {
        ReportTargetFailure(kColorTarget, storage != nullptr ? storage->GetWidth() : 0,
                            storage != nullptr ? storage->GetHeight() : 0, "its storage cannot be drawn into");
        return kStatusRefused;
    }
    m_targetView = texture;
    m_initialized = true;
    // The storage cannot be null here: the status becomes kOk only after its texture was found.
    m_width = storage->GetWidth();
    m_height = storage->GetHeight();
    return 0;
}

void RenderTargetImpl::Release() {
    // Makes a repeated call harmless, so an explicit Release followed by the destructor does the
    // work once. The width and height keep their last values.
    if (!m_initialized) return;
    m_targetView = nullptr;
    m_texture.Release();
    m_initialized = false;
}

DepthStencilSurfaceImpl::DepthStencilSurfaceImpl() = default;

DepthStencilSurfaceImpl::~DepthStencilSurfaceImpl() { Release(); }

int32_t DepthStencilSurfaceImpl::Init(GraphicsLoader* loader, uint32_t width, uint32_t height, Format depthFormat,
                                      int32_t msaaMode) {
    const DepthFormatEntry* entry = nullptr;
    for (const DepthFormatEntry& candidate : kDepthFormats) {
        if (candidate.depthFormat == depthFormat) entry = &candidate;
    }
    // An unlisted format is refused before any storage is created, and without a message.
    if (entry == nullptr) return kStatusRefused;
    // A multisampled surface is created without bit 0 of the flags, 4 in place of 5.
    const uint32_t bindFlags = msaaMode == 0 ? 5 : 4;
    const int32_t result = m_storage.Init(loader, entry->storageCode, width, height, 0, 0, bindFlags, msaaMode);
    if (result != 0) {
        ReportStorageFailure(loader, kDepthTarget, width, height);
        return result;
    }
    m_texture.CreateView(loader, &m_storage, entry->textureView);
    plat::gpu::Device* device = DeviceOfLoader(loader);
    plat::gpu::Texture* texture = m_storage.GetGpuTexture();
    // The null tests come first because the view check dereferences both pointers.
    if (device == nullptr || texture == nullptr ||
        device->CheckDepthStencilView(*texture, depthFormat, m_storage.IsMultisampled()) != plat::gpu::kOk) {
        return kStatusRefused;
    }
    m_depthView = texture;
    m_depthFormat = depthFormat;
    return 0;
}

// There is no initialized flag to test as in the render target, so the destructor also runs this
// after a failed Init or none at all.
void DepthStencilSurfaceImpl::Release() {
    m_texture.Release();
    m_depthView = nullptr;
}

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
