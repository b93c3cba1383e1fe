// LoaderForwarding: the loader slots of an object that is a graphics loader by embedding one. Each slot forwards to
// the embedded GraphicsLoaderImpl, so the graphics context (which is also a loader) declares none of them itself.
#pragma once
#include "graphics/core/graphics_loader.h"

#include <cstdint>

namespace sce::SampleUtil::Graphics::Impl {

// `Interface` is the loader interface the object implements (with any slots of its own, which stay abstract here).
template <class Interface>
class LoaderForwarding : public Interface {
public:
    // Gives direct access to the embedded loader, for callers that need the concrete type rather
    // than the interface. The reference is valid as long as this object lives.
    GraphicsLoaderImpl& GetLoaderImpl() { return loader_; }

    // Like the slots below, this hands the arguments on in the same order and returns the embedded
    // loader's status unchanged, adding no check or lock. Because of override, a signature that
    // drifts from Interface stops compiling instead of silently becoming a new method.
    int32_t CreateVertexStageProgram(Program** out, const void* code, uint32_t size, int32_t flag) override {
        return loader_.CreateVertexStageProgram(out, code, size, flag);
    }
    int32_t CreateFragmentStageProgram(Program** out, const void* code, uint32_t size, int32_t flag) override {
        return loader_.CreateFragmentStageProgram(out, code, size, flag);
    }
    // The two counts have the same type, so swapping them would still compile; each has to stay
    // behind its own array.
    int32_t CreateVertexProgram(VertexProgram** out, Program* program, const VertexAttribute* attributes,
                                uint32_t attributeCount, const uint32_t* streamWords, uint32_t streamCount) override {
        return loader_.CreateVertexProgram(out, program, attributes, attributeCount, streamWords, streamCount);
    }
    // Both stages are plain Program pointers, the fragment one first and the vertex one second, so
    // the compiler would not notice an exchange.
    int32_t CreateFragmentProgram(FragmentProgram** out, Program* program, Program* vertexStage,
                                  const BlendPreset* blend) override {
        return loader_.CreateFragmentProgram(out, program, vertexStage, blend);
    }
    int32_t CloneVertexProgram(VertexProgram** out, VertexProgram* source) override {
        return loader_.CloneVertexProgram(out, source);
    }
    int32_t CloneFragmentProgram(FragmentProgram** out, FragmentProgram* source) override {
        return loader_.CloneFragmentProgram(out, source);
    }
    int32_t CreateIndexBuffer(IndexBuffer** out, uint32_t size) override {
        return loader_.CreateIndexBuffer(out, size);
    }
    int32_t CreateVertexBuffer(VertexBuffer** out, uint32_t size) override {
        return loader_.CreateVertexBuffer(out, size);
    }
    int32_t CreateUniformBuffer(UniformBuffer** out, uint32_t size) override {
        return loader_.CreateUniformBuffer(out, size);
    }
    // The integer parameters convert to one another implicitly, so their order here has to be
    // checked by eye against the loader's when either changes.
    int32_t CreateBuffer(Buffer** out, uint32_t size, int32_t usage, uint32_t bindFlags, uint32_t stride) override {
        return loader_.CreateBuffer(out, size, usage, bindFlags, stride);
    }
    int32_t CreateTexture2dBuffer(Texture2dBuffer** out, int32_t format, uint32_t width, uint32_t height,
                                  uint32_t mipCount, int32_t usage, uint32_t bindFlags, int32_t msaaMode) override {
        return loader_.CreateTexture2dBuffer(out, format, width, height, mipCount, usage, bindFlags, msaaMode);
    }
    int32_t CreateRenderTarget(RenderTarget** out, uint32_t width, uint32_t height) override {
        return loader_.CreateRenderTarget(out, width, height);
    }
    int32_t CreateDepthStencilSurface(DepthStencilSurface** out, uint32_t width, uint32_t height) override {
        return loader_.CreateDepthStencilSurface(out, width, height);
    }
    int32_t CreateTextureFromFile(Texture** out, const char* path) override {
        return loader_.CreateTextureFromFile(out, path);
    }
    int32_t CreateTextureFromMemory(Texture** out, const void* data, uint32_t size) override {
        return loader_.CreateTextureFromMemory(out, data, size);
    }
    // Takes neither usage, bind flags nor a sample mode, unlike CreateTexture2dBuffer, and passes
    // mipCount on as given, zero included.
    int32_t CreateTexture(Texture** out, int32_t format, uint32_t width, uint32_t height, uint32_t mipCount) override {
        return loader_.CreateTexture(out, format, width, height, mipCount);
    }
    // The four empty-program slots return the pointer itself, so there is no status code to tell
    // why a call failed.
    Program* CreateEmptyProgram() override { return loader_.CreateEmptyProgram(); }
    Program* CreateEmptyProgram18() override { return loader_.CreateEmptyProgram18(); }
    Program* CreateEmptyProgram19() override { return loader_.CreateEmptyProgram19(); }
    Program* CreateEmptyProgram20() override { return loader_.CreateEmptyProgram20(); }
    plat::gpu::Device* GetDevice() override { return loader_.GetDevice(); }

protected:
    // Held by value, so it is destroyed after the members and destructor body of a derived class,
    // which may still use it there. Calls the loader makes on itself stay within this object: a
    // slot overridden in a derived class does not change them.
    GraphicsLoaderImpl loader_;
};

}  // namespace sce::SampleUtil::Graphics::Impl
