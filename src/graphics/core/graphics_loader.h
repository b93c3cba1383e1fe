// The graphics loader: the factory of every GPU resource of the graphics library, and the holder of the context
// mutex, the device and the immediate context that those resources use.
//
// Status codes of the library (0 success) are the kStatus constants below (the font loader adds its own -2).
// Creation slots take the out-pointer first and leave it untouched on failure.
#pragma once
#include "graphics/core/resource.h"

#include <cstdint>
#include <mutex>

namespace plat::gpu {
class Context;
class Device;
}  // namespace plat::gpu

namespace sce::SampleUtil::Graphics {

class Buffer;
class DepthStencilSurface;
class FragmentProgram;
class IndexBuffer;
class Program;
class RenderTarget;
class Texture;
class Texture2dBuffer;
class UniformBuffer;
class VertexBuffer;
class VertexProgram;
struct BlendPreset;
struct VertexAttribute;

inline constexpr int32_t kStatusRefused = -1;        // refusal or not found
inline constexpr int32_t kStatusAlreadySet = -2;     // an effect, list or value block that is set already
inline constexpr int32_t kStatusNullArgument = -3;   // a required pointer is null
inline constexpr int32_t kStatusReadPastEnd = -6;    // an image read past its data
inline constexpr int32_t kStatusNoModelFile = -6;    // the model loader: no model or path, or an image without its file
inline constexpr int32_t kStatusUnsupportedImage = -7;  // a BMP or TGA image of another kind
inline constexpr int32_t kStatusNoMemory = -8;       // an allocation failed
inline constexpr int32_t kStatusNotDds = -11;        // a DDS image without its magic
inline constexpr int32_t kStatusFail = static_cast<int32_t>(0x80004005u);  // E_FAIL

class GraphicsLoader : public Resource {
public:
    ~GraphicsLoader() override;
    virtual int32_t CreateVertexStageProgram(Program** out, const void* code, uint32_t size, int32_t flag) = 0;
    virtual int32_t CreateFragmentStageProgram(Program** out, const void* code, uint32_t size, int32_t flag) = 0;
    virtual int32_t CreateVertexProgram(VertexProgram** out, Program* program, const VertexAttribute* attributes,
                                        uint32_t attributeCount, const uint32_t* streamWords,
                                        uint32_t streamCount) = 0;
    virtual int32_t CreateFragmentProgram(FragmentProgram** out, Program* program, Program* vertexStage,
                                          const BlendPreset* blend) = 0;
    virtual int32_t CloneVertexProgram(VertexProgram** out, VertexProgram* source) = 0;
    virtual int32_t CloneFragmentProgram(FragmentProgram** out, FragmentProgram* source) = 0;
    virtual int32_t CreateIndexBuffer(IndexBuffer** out, uint32_t size) = 0;
    virtual int32_t CreateVertexBuffer(VertexBuffer** out, uint32_t size) = 0;
    virtual int32_t CreateUniformBuffer(UniformBuffer** out, uint32_t size) = 0;
    virtual int32_t CreateBuffer(Buffer** out, uint32_t size, int32_t usage, uint32_t bindFlags, uint32_t stride) = 0;
    virtual int32_t CreateTexture2dBuffer(Texture2dBuffer** out, int32_t format, uint32_t width, uint32_t height,
                                          uint32_t mipCount, int32_t usage, uint32_t bindFlags, int32_t msaaMode) = 0;
    virtual int32_t CreateRenderTarget(RenderTarget** out, uint32_t width, uint32_t height) = 0;
    virtual int32_t CreateDepthStencilSurface(DepthStencilSurface** out, uint32_t width, uint32_t height) = 0;
    virtual int32_t CreateTextureFromFile(Texture** out, const char* path) = 0;
    virtual int32_t CreateTextureFromMemory(Texture** out, const void* data, uint32_t size) = 0;
    virtual int32_t CreateTexture(Texture** out, int32_t format, uint32_t width, uint32_t height,
                                  uint32_t mipCount) = 0;
};

namespace Dx11 {

// The loader of this device family: four slots that make an empty program, and the device.
class GraphicsLoaderDx11 : public GraphicsLoader {
public:
    ~GraphicsLoaderDx11() override;
    virtual Program* CreateEmptyProgram() = 0;
    virtual Program* CreateEmptyProgram18() = 0;
    virtual Program* CreateEmptyProgram19() = 0;
    virtual Program* CreateEmptyProgram20() = 0;
    virtual plat::gpu::Device* GetDevice() = 0;
};

}  // namespace Dx11

namespace Impl {

// A multisample description: sample count and quality level.
struct SampleDesc {
    uint32_t count = 1;
    uint32_t quality = 0;
};

// The pixel size of a render target or depth-stencil surface.
struct TargetSize {
    uint32_t width = 0;
    uint32_t height = 0;
};

class GraphicsLoaderImpl : public Dx11::GraphicsLoaderDx11, public ResourceImpl {
public:
    GraphicsLoaderImpl();
    ~GraphicsLoaderImpl() override;
    const char* GetTypeName() const override { return "Graphics::GraphicsLoader"; }

    int32_t SetDevice(plat::gpu::Device* device, plat::gpu::Context* immediateContext);
    plat::gpu::Context* GetImmediateContext() const { return m_immediateContext; }
    // The context mutex: recursive, held by a mapped buffer from Map to Unmap.
    std::recursive_mutex& GetMutex() { return m_mutex; }

    // The sample count an MsaaMode gets on this device: the largest count up to the mode's limit that the device
    // supports for RGBA8, with its highest quality level.
    SampleDesc GetMultisampleDesc(int32_t msaaMode);
    // A target's size cut, side by side, to the largest texture the device takes (1 x 1 without a device). Targets
    // that follow the client size are made at this size and stretched where they are shown.
    TargetSize FitTargetSize(uint32_t width, uint32_t height) const;
    int32_t CreateRenderTargetMsaa(RenderTarget** out, uint32_t width, uint32_t height, int32_t msaaMode);
    int32_t CreateDepthStencilSurfaceAt(DepthStencilSurface** out, uint32_t width, uint32_t height,
                                        int32_t msaaMode);

    int32_t CreateVertexStageProgram(Program** out, const void* code, uint32_t size, int32_t flag) override;
    int32_t CreateFragmentStageProgram(Program** out, const void* code, uint32_t size, int32_t flag) override;
    int32_t CreateVertexProgram(VertexProgram** out, Program* program, const VertexAttribute* attributes,
                                uint32_t attributeCount, const uint32_t* streamWords, uint32_t streamCount) override;
    int32_t CreateFragmentProgram(FragmentProgram** out, Program* program, Program* vertexStage,
                                  const BlendPreset* blend) override;
    int32_t CloneVertexProgram(VertexProgram** out, VertexProgram* source) override;
    int32_t CloneFragmentProgram(FragmentProgram** out, FragmentProgram* source) override;
    int32_t CreateIndexBuffer(IndexBuffer** out, uint32_t size) override;
    int32_t CreateVertexBuffer(VertexBuffer** out, uint32_t size) override;
    int32_t CreateUniformBuffer(UniformBuffer** out, uint32_t size) override;
    int32_t CreateBuffer(Buffer** out, uint32_t size, int32_t usage, uint32_t bindFlags, uint32_t stride) override;
    int32_t CreateTexture2dBuffer(Texture2dBuffer** out, int32_t format, uint32_t width, uint32_t height,
                                  uint32_t mipCount, int32_t usage, uint32_t bindFlags, int32_t msaaMode) override;
    int32_t CreateRenderTarget(RenderTarget** out, uint32_t width, uint32_t height) override;
    int32_t CreateDepthStencilSurface(DepthStencilSurface** out, uint32_t width, uint32_t height) override;
    int32_t CreateTextureFromFile(Texture** out, const char* path) override;
    int32_t CreateTextureFromMemory(Texture** out, const void* data, uint32_t size) override;
    int32_t CreateTexture(Texture** out, int32_t format, uint32_t width, uint32_t height,
                          uint32_t mipCount) override;
    Program* CreateEmptyProgram() override;
    Program* CreateEmptyProgram18() override;
    Program* CreateEmptyProgram19() override;
    Program* CreateEmptyProgram20() override;
    plat::gpu::Device* GetDevice() override { return m_device; }

private:
    std::recursive_mutex m_mutex;
    plat::gpu::Device* m_device = nullptr;
    plat::gpu::Context* m_immediateContext = nullptr;
};

// The loader implementation behind a loader, or null.
GraphicsLoaderImpl* LoaderImplOf(GraphicsLoader* loader);
// Its device, or null.
plat::gpu::Device* DeviceOfLoader(GraphicsLoader* loader);

}  // namespace Impl

}  // namespace sce::SampleUtil::Graphics
