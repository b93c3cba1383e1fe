/*
 * Creates 2D texture storage on the GPU device and joins it with a shader view and a sampler to
 * form the textures that shaders read. A storage object owns its GPU texture or borrows it, and a
 * texture likewise owns or borrows its storage object. Create makes new storage and takes it over,
 * CreateView borrows existing storage, and both then set up the view and the default sampler. The
 * view is a plain pointer to the storage's GPU texture, so it must not outlive that storage.
 */
#include "graphics/core/texture.h"

#include "graphics/core/graphics_loader.h"
#include "graphics/core/resource_codes.h"
#include "platform/gpu/device.h"
#include "platform/gpu/sampler.h"
#include "platform/gpu/texture.h"

#include <cfloat>

namespace sce::SampleUtil::Graphics {

Texture2dBuffer::~Texture2dBuffer() = default;
Texture::~Texture() = default;

namespace Impl {

namespace {

using plat::gpu::Format;

// The format a shader-resource view reads storage of a format in.
Format ShaderViewFormatOf(Format storage) {
    // Typeless storage fixes only the bit layout, so a typed format is chosen for reading it.
    // Formats not listed, such as R32_TYPELESS, come back unchanged.
    switch (storage) {
    case Format::R8_TYPELESS:
        return Format::R8_UNORM;
    case Format::R8G8B8A8_TYPELESS:
        return Format::R8G8B8A8_UNORM;
    case Format::R16_TYPELESS:
        return Format::R16_UNORM;
    default:
        return storage;
    }
}

}  // namespace

// ---- storage ----------------------------------------------------------------------------------------------------

Texture2dBufferImpl::Texture2dBufferImpl() = default;

// The body runs before m_ownedTexture is destroyed, so owned storage is still there to unmap. A
// wrapped texture is unmapped too and therefore has to outlive this object.
Texture2dBufferImpl::~Texture2dBufferImpl() { UnmapTexture(); }

int32_t Texture2dBufferImpl::Init(GraphicsLoader* loader, int32_t format, uint32_t width, uint32_t height,
                                  uint32_t mipCount, int32_t usage, uint32_t bindFlags, int32_t msaaMode) {
    // The codes are stored before the checks, so the getters report what was asked for even when
    // creation is refused.
    m_format = format;
    m_usage = usage;
    m_bindFlags = bindFlags;
    m_msaaMode = msaaMode;
    GraphicsLoaderImpl* loaderImpl = LoaderImplOf(loader);
    const Format storage = StorageFormatFromCode(format);
    if (loaderImpl == nullptr || loaderImpl->GetDevice() == nullptr || storage == Format::Unknown) {
        return kStatusRefused;
    }
    plat::gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.mipLevels = mipCount != 0 ? mipCount : 1;
    desc.format = storage;
    // Mode 0 means one sample without asking the loader; for other modes the loader supplies the
    // count.
    desc.sampleCount = msaaMode != 0 ? loaderImpl->GetMultisampleDesc(msaaMode).count : 1;
    desc.usage = UsageFromCode(usage);
    desc.bindFlags = GpuBindFlagsFromCode(bindFlags);
    std::unique_ptr<plat::gpu::Texture> texture;
    if (loaderImpl->GetDevice()->CreateTexture(desc, nullptr, texture) != plat::gpu::kOk) return kStatusRefused;
    return Adopt(loader, std::move(texture));
}

int32_t Texture2dBufferImpl::Wrap(GraphicsLoader* loader, plat::gpu::Texture* texture) {
    // This frees storage owned so far, so the argument must not be that same texture. The library
    // codes stay as they were, while GetDxgiFormat and GetD3DBindFlags read the wrapped texture's
    // own description.
    m_ownedTexture.reset();
    m_texture = texture;
    m_ownsStorage = false;
    m_loader = loader;
    return 0;
}

int32_t Texture2dBufferImpl::Adopt(GraphicsLoader* loader, std::unique_ptr<plat::gpu::Texture> texture) {
    m_ownedTexture = std::move(texture);
    // The pointer is taken from the member because the argument is empty after the move.
    m_texture = m_ownedTexture.get();
    m_ownsStorage = true;
    m_loader = loader;
    return 0;
}

void* Texture2dBufferImpl::MapForWrite(uint32_t& rowPitch) {
    rowPitch = 0;
    // Write-discard does not keep the old contents, so a caller should fill the whole level.
    return m_texture != nullptr ? m_texture->Map(plat::gpu::MapMode::WriteDiscard, rowPitch) : nullptr;
}

void* Texture2dBufferImpl::MapForRead(uint32_t& rowPitch) {
    rowPitch = 0;
    return m_texture != nullptr ? m_texture->Map(plat::gpu::MapMode::Read, rowPitch) : nullptr;
}

void Texture2dBufferImpl::UnmapTexture() {
    if (m_texture != nullptr) m_texture->Unmap();
}

void* Texture2dBufferImpl::Map() {
    uint32_t rowPitch = 0;
    // The row pitch is dropped here; a caller that needs it to step between rows uses MapForWrite.
    return MapForWrite(rowPitch);
}

Format Texture2dBufferImpl::GetDxgiFormat() const {
    return m_texture != nullptr ? m_texture->Desc().format : Format::Unknown;
}

bool Texture2dBufferImpl::IsMultisampled() const { return m_texture != nullptr && m_texture->IsMultisampled(); }

uint32_t Texture2dBufferImpl::GetD3DBindFlags() const { return m_texture != nullptr ? m_texture->Desc().bindFlags : 0; }

uint32_t Texture2dBufferImpl::GetWidth() { return m_texture != nullptr ? m_texture->Desc().width : 0; }
uint32_t Texture2dBufferImpl::GetHeight() { return m_texture != nullptr ? m_texture->Desc().height : 0; }
uint32_t Texture2dBufferImpl::GetMipLevels() { return m_texture != nullptr ? m_texture->Desc().mipLevels : 0; }

// ---- texture ----------------------------------------------------------------------------------------------------

TextureImpl::TextureImpl() = default;

TextureImpl::~TextureImpl() {
    // Release leaves the sampler alone, so it is dropped separately.
    Release();
    m_sampler.reset();
}

int32_t TextureImpl::Create(GraphicsLoader* loader, int32_t textureFormat, uint32_t width, uint32_t height,
                            uint32_t mipCount, int32_t usage, uint32_t bindFlags, int32_t msaaMode) {
    // Format 1 becomes storage code 3, which Init turns into R8_TYPELESS. A failure here or in
    // Init returns before AdoptStorage, so the texture keeps its earlier storage.
    const int32_t code = StorageCodeFromTextureFormat(textureFormat);
    if (code < 0) return kStatusRefused;
    auto* storage = new (std::nothrow) Texture2dBufferImpl();
    if (storage == nullptr) return kStatusNoMemory;
    const int32_t result = storage->Init(loader, code, width, height, mipCount, usage, bindFlags, msaaMode);
    if (result != 0) {
        delete storage;
        return result;
    }
    AdoptStorage(loader, storage);
    if ((bindFlags & 1u) != 0) {
        // A refused view is not reported: m_view stays null and the result is the sampler's.
        CreateShaderView(ShaderViewFormatOf(storage->GetDxgiFormat()));
    } else {
        m_view = nullptr;
    }
    return InitSampler();
}

int32_t TextureImpl::CreateView(GraphicsLoader* loader, Texture2dBufferImpl* storage, Format viewFormat) {
    // Release comes first because it may delete the current storage; passing storage this texture
    // owns would leave a dangling pointer. Borrowed storage must outlive its use here.
    Release();
    m_storage = storage;
    m_ownsStorage = false;
    m_loader = loader;
    // The GPU texture's own flags are tested because wrapped storage never had its library bind
    // flags set by Wrap.
    if (storage != nullptr && (storage->GetD3DBindFlags() & plat::gpu::bind::kShaderResource) != 0) {
        CreateShaderView(viewFormat != Format::Unknown ? viewFormat : ShaderViewFormatOf(storage->GetDxgiFormat()));
    }
    return InitSampler();
}

// Ownership passes to the texture, which later frees the storage with delete, so it must come from
// new. The view is null afterwards until CreateShaderView is called.
void TextureImpl::AdoptStorage(GraphicsLoader* loader, Texture2dBufferImpl* storage) {
    Release();
    m_storage = storage;
    m_ownsStorage = true;
    m_loader = loader;
}

int32_t TextureImpl::CreateShaderView(Format /*format*/) {
    // Clearing first means a refusal cannot leave a view of earlier storage behind.
    m_view = nullptr;
    plat::gpu::Device* device = DeviceOfLoader(m_storage != nullptr ? m_storage->GetLoader() : m_loader);
    plat::gpu::Texture* texture = m_storage != nullptr ? m_storage->GetGpuTexture() : nullptr;
    if (device == nullptr || texture == nullptr || device->CheckShaderResourceView(*texture) != plat::gpu::kOk) {
        return kStatusRefused;
    }
    m_view = texture;
    return 0;
}

int32_t TextureImpl::InitSampler() {
    plat::gpu::SamplerDesc desc;
    desc.filter = plat::gpu::Filter::MinMagMipLinear;
    desc.addressU = plat::gpu::AddressMode::Clamp;
    desc.addressV = plat::gpu::AddressMode::Clamp;
    desc.addressW = plat::gpu::AddressMode::Clamp;
    desc.mipLodBias = 0.0f;
    desc.maxAnisotropy = 16;
    desc.comparison = plat::gpu::Comparison::Always;
    for (float& c : desc.borderColor) c = 0.0f;
    desc.minLod = -FLT_MAX;
    desc.maxLod = FLT_MAX;
    // The description is kept so that later setters can change one part and rebuild with the rest.
    // Another InitSampler, as in Create or CreateView, discards such changes.
    m_samplerDesc = desc;
    return RebuildSampler();
}

int32_t TextureImpl::RebuildSampler() {
    // The old sampler goes before the device is checked, so without a device the texture has none.
    // Pointers from GetSampler do not survive a rebuild.
    m_sampler.reset();
    plat::gpu::Device* device = DeviceOfLoader(m_loader);
    if (device == nullptr) return static_cast<int32_t>(plat::gpu::kFail);
    return static_cast<int32_t>(device->CreateSampler(m_samplerDesc, m_sampler));
}

int32_t TextureImpl::SetAddressMode(int32_t u, int32_t v) {
    // Only U and V change; W keeps the clamp from InitSampler.
    m_samplerDesc.addressU = AddressModeFromCode(u);
    m_samplerDesc.addressV = AddressModeFromCode(v);
    return RebuildSampler();
}

int32_t TextureImpl::SetFilter(int32_t min, int32_t mag, int32_t mip) {
    // Each nonzero argument sets one bit: (1, 0, 1) gives 0x10 | 0x01 = 0x11. The cast relies on
    // Filter's values being laid out this way.
    const uint8_t bits = static_cast<uint8_t>((min != 0 ? 0x10 : 0) | (mag != 0 ? 0x04 : 0) | (mip != 0 ? 0x01 : 0));
    m_samplerDesc.filter = static_cast<plat::gpu::Filter>(bits);
    return RebuildSampler();
}

void TextureImpl::Release() {
    // The view points into the storage, so both are cleared together. With the pointer and flag
    // reset, a second call, such as the destructor's, deletes nothing.
    m_view = nullptr;
    if (m_ownsStorage) delete m_storage;
    m_storage = nullptr;
    m_ownsStorage = false;
}

uint32_t TextureImpl::GetWidth() { return m_storage != nullptr ? m_storage->GetWidth() : 0; }
uint32_t TextureImpl::GetHeight() { return m_storage != nullptr ? m_storage->GetHeight() : 0; }
int32_t TextureImpl::GetReserved() { return m_storage != nullptr ? m_storage->GetReserved() : 0; }

void* TextureImpl::Map() { return m_storage != nullptr ? m_storage->Map() : nullptr; }

void TextureImpl::Unmap() {
    if (m_storage != nullptr) m_storage->Unmap();
}

// The storage also answers 2, so the kind is the same with or without it.
int32_t TextureImpl::GetBufferKind() { return m_storage != nullptr ? m_storage->GetBufferKind() : 2; }

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
