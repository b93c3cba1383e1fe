#include "graphics/core/texture_image.h"

#include "graphics/core/graphics_loader.h"
#include "graphics/core/image_reader.h"
#include "graphics/core/texture.h"
#include "platform/gpu/device.h"
#include "platform/gpu/texture.h"
#include "platform/os/log_sink.h"
#include "platform/os/paths.h"
#include "platform/os/file_status.h"
#include "platform/os/regular_file.h"

#include <cstdio>
#include <memory>


namespace sce::SampleUtil::Graphics {

namespace {

using plat::gpu::Format;

// Decodes a TGA into an immutable RGBA8 texture. False when its pixel buffer cannot be allocated: the image then
// goes down the general path. True with the result otherwise (0; the header's code when the decoder refuses it; a
// negative code when the device refuses the texture).
bool CreateTgaTexture(Impl::TextureImpl* texture, GraphicsLoader* loader, const void* data, uint32_t size,
                      int32_t& result) {
    result = 0;
    TgaReader reader;
    if (const int32_t r = reader.ReadHeader(data, size); r != 0) {
        result = r;
        return true;
    }
    const uint32_t width = reader.GetWidth();
    const uint32_t height = reader.GetHeight();
    const uint32_t pitch = width * 4;
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[static_cast<std::size_t>(pitch) * height]);
    if (!pixels) {
        plat::os::LogError("malloc failed \n");
        return false;
    }
    reader.ReadPixels(pixels.get(), pitch);
    reader.Close();

    plat::gpu::Device* device = Impl::DeviceOfLoader(loader);
    plat::gpu::TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.mipLevels = 1;
    desc.format = Format::R8G8B8A8_UNORM;
    desc.usage = plat::gpu::Usage::Immutable;
    desc.bindFlags = plat::gpu::bind::kShaderResource;
    const plat::gpu::SubresourceData initial{pixels.get(), pitch};
    std::unique_ptr<plat::gpu::Texture> gpuTexture;
    if (device == nullptr || device->CreateTexture(desc, &initial, gpuTexture) != plat::gpu::kOk) {
        result = kStatusRefused;
        return true;
    }
    pixels.reset();

    auto* storage = new (std::nothrow) Impl::Texture2dBufferImpl();
    if (storage == nullptr) {
        result = kStatusNoMemory;
        return true;
    }
    // The storage owns the texture it wraps, so it is released with the texture.
    storage->Adopt(loader, std::move(gpuTexture));
    texture->AdoptStorage(loader, storage);
    texture->CreateShaderView(storage->GetDxgiFormat());
    result = texture->InitSampler();
    return true;
}

int32_t StorageCodeOfKind(int32_t kind) {
    switch (kind) {
    case kTextureFormatR8:
        return 3;
    case kTextureFormatA8:
        return 10;
    default:
        return 1;
    }
}

}  // namespace

int32_t CreateTextureFromImage(Impl::TextureImpl* texture, GraphicsLoader* loader, const void* data, uint32_t size) {
    if (texture == nullptr || data == nullptr) return kStatusNullArgument;
    // Data with the signature of another format never reaches the TGA decoder.
    if (ImageReader::KindOf(data, size) == ImageReader::kTga) {
        if (int32_t result = 0; CreateTgaTexture(texture, loader, data, size, result)) return result;
    }

    ImageReader reader;
    if (const int32_t r = reader.Open(data, size); r != 0) {
        reader.Close();
        return r;
    }
    auto* storage = new (std::nothrow) Impl::Texture2dBufferImpl();
    if (storage == nullptr) {
        reader.Close();
        return kStatusNoMemory;
    }
    const uint32_t mips = reader.GetMipCount() != 0 ? reader.GetMipCount() : 1;
    // The storage is dynamic, and the device gives dynamic textures one level only: a DDS with several is refused.
    if (storage->Init(loader, StorageCodeOfKind(reader.GetFormatKind()), reader.GetWidth(), reader.GetHeight(), mips,
                      2, 1, 0) != 0) {
        delete storage;
        reader.Close();
        return kStatusRefused;
    }
    texture->AdoptStorage(loader, storage);
    const Format format = storage->GetDxgiFormat();
    texture->CreateShaderView(format == Format::R8_TYPELESS         ? Format::R8_UNORM
                              : format == Format::R8G8B8A8_TYPELESS ? Format::R8G8B8A8_UNORM
                                                                    : format);
    if (const int32_t sampler = texture->InitSampler(); sampler != 0) {
        reader.Close();
        return sampler < 0 ? sampler : kStatusRefused;
    }
    // A DDS whose stored rows are the texture's rows is written from the image in place: no map copy of it.
    plat::gpu::Texture* gpuTexture = storage->GetGpuTexture();
    uint32_t storedPitch = 0;
    const uint8_t* rows = reader.StoredRows(storedPitch);
    if (rows != nullptr && gpuTexture != nullptr &&
        storedPitch == gpuTexture->Desc().width * gpuTexture->BytesPerPixel()) {
        const int32_t written = gpuTexture->WritePixels(0, rows, storedPitch) == plat::gpu::kOk ? 0 : kStatusRefused;
        reader.Close();
        return written;
    }
    uint32_t pitch = 0;
    int32_t result = kStatusRefused;
    if (uint8_t* pixels = static_cast<uint8_t*>(storage->MapForWrite(pitch)); pixels != nullptr) {
        result = reader.ReadPixels(pixels, pitch);
        storage->UnmapTexture();
        // An image is written once: the memory its map went through is not kept for another.
        if (plat::gpu::Texture* gpu = storage->GetGpuTexture()) gpu->ReleaseMapMemory();
    }
    reader.Close();
    return result;
}

void* ReadWholeFile(const char* path, uint64_t* size) {
    if (path == nullptr) return nullptr;
    const std::string resolved = plat::os::ResolvePath(path);
    std::FILE* file = plat::os::OpenRegularFileStream(resolved);
    if (file == nullptr) return nullptr;
    // Only a regular file has a size to read (a folder opens too, but reads nothing).
    void* buffer = nullptr;
    if (const int64_t fileSize = plat::os::RegularFileSize(file); fileSize >= 0) {
        const auto length = static_cast<std::size_t>(fileSize);
        buffer = std::malloc(length > 0 ? length : 1);
        if (buffer != nullptr && std::fread(buffer, 1, length, file) != length) {
            std::free(buffer);
            buffer = nullptr;
        }
        if (buffer != nullptr && size != nullptr) *size = length;
    }
    std::fclose(file);
    return buffer;
}

int32_t LoadTextureFile(Impl::TextureImpl* texture, GraphicsLoader* loader, const char* path) {
    uint64_t size = 0;
    void* data = ReadWholeFile(path, &size);
    if (data == nullptr) return kStatusRefused;
    const int32_t result =
        size <= UINT32_MAX ? CreateTextureFromImage(texture, loader, data, static_cast<uint32_t>(size)) : kStatusRefused;
    std::free(data);
    if (result < 0) plat::os::LogError("%s: no texture could be made of this image (%d)\n", path, result);
    return result;
}

}  // namespace sce::SampleUtil::Graphics
