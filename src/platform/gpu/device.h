// The GPU device: the GL context of the main window seen as a factory of resources, with its capability queries.
//
// There is one device, made on the thread whose GL context is current (the main thread) after the window layer
// has created the context; every resource, and the immediate context, are used on that thread only.
#pragma once
#include "platform/gpu/buffer.h"
#include "platform/gpu/sampler.h"
#include "platform/gpu/shader.h"
#include "platform/gpu/texture.h"
#include "platform/gpu/types.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::gpu {

class Context;
class SwapChain;

class Device {
public:
    // Takes over the current GL context: kUnsupported when there is none, or when it is older than 3.3 core or
    // lacks clip control (core in 4.5, else GL_ARB_clip_control). Fixes the coordinate conventions
    // (docs/graphics-conventions.md) and leaves every state at its default.
    static Status Create(std::unique_ptr<Device>& out);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    Context& ImmediateContext() { return *context_; }

    // What the format can be used as (bits of plat::gpu::support), tried on the driver once per format.
    Status CheckFormatSupport(Format format, uint32_t& supportBits);
    // 1 when `sampleCount` samples of the format are supported (one quality level), else 0; kInvalidArg for a
    // count of 0 or an unknown format.
    Status CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t& qualityLevels);
    // Reports (and creates) no sample count above `limit`, whatever the driver offers; 0 lifts the limit. Tests use
    // it to meet a device that lacks a sample count.
    void LimitSampleCounts(uint32_t limit) { sampleCountLimit_ = limit; }
    // The largest width and height of a texture, asked of the driver once when the device is made (at most 16384).
    uint32_t MaxTextureSide() const;
    // Reports (and creates) no texture side above `limit`; 0 lifts the limit. Tests use it to meet a driver with
    // smaller textures.
    void LimitTextureSide(uint32_t limit) { textureSideLimit_ = limit; }

    // Creation refuses (kInvalidArg) what the graphics library's device refused: empty buffers and textures, textures
    // with a side above MaxTextureSide(), immutable resources without contents, Dynamic resources that are not plain
    // CPU-written shader inputs, Staging resources with bind flags, multisampled textures with mip levels or CPU
    // access, unsupported sample counts, formats that cannot be bound as asked, structured buffers bound as vertex,
    // index or uniform buffers or not a whole number of elements, and uniform buffers above 65536 bytes. GL failures
    // are kOutOfMemory.
    Status CreateBuffer(const BufferDesc& desc, const void* initialData, std::unique_ptr<Buffer>& out);
    // `initial` holds one entry per mip level when given.
    Status CreateTexture(const TextureDesc& desc, const SubresourceData* initial, std::unique_ptr<Texture>& out);
    Status CreateSampler(const SamplerDesc& desc, std::unique_ptr<Sampler>& out);
    // Compiles one stage and reflects it. A compile or link failure is kInvalidArg with the driver's log in *log.
    Status CreateShader(Stage stage, std::string_view source, std::shared_ptr<Shader>& out, std::string* log);
    // Every input of the vertex stage must be fed by an element; elements no input reads are allowed.
    Status CreateInputLayout(std::span<const InputElement> elements, const Shader& vertexShader,
                             std::shared_ptr<InputLayout>& out);
    Status CreateSwapChain(uint32_t width, uint32_t height, uint32_t sampleCount, std::unique_ptr<SwapChain>& out);

    // Whether a texture can be bound as asked: as a shader input; as a render target or depth-stencil surface
    // read as single- or multisampled (which must match the texture) in the given view format.
    Status CheckShaderResourceView(const Texture& texture) const;
    Status CheckRenderTargetView(const Texture& texture, Format viewFormat, bool multisampled) const;
    Status CheckDepthStencilView(const Texture& texture, Format viewFormat, bool multisampled) const;

    const char* RendererName() const;
    int32_t GlVersion() const { return glVersion_; }  // 33, 45, ...

private:
    Device() = default;
    struct FormatCaps {
        Format format;
        uint32_t support;
        std::vector<uint32_t> sampleCounts;
    };
    const FormatCaps* CapsOf(Format format);

    int32_t glVersion_ = 0;
    uint32_t sampleCountLimit_ = 0;
    uint32_t maxTextureSide_ = 0;
    uint32_t textureSideLimit_ = 0;
    uint64_t nextShaderSerial_ = 1;
    std::vector<FormatCaps> caps_;
    std::unique_ptr<Context> context_;
};

}  // namespace plat::gpu
