/*
 * Keeps an off-screen colour buffer and shows it by copying it to the window before swapping.
 * Until ResizeBuffers has succeeded once there is no buffer: the size reads as 0 and Present only
 * swaps.
 */
#include "platform/gpu/swap_chain.h"

#include "platform/gpu/context.h"
#include "platform/gpu/device.h"
#include "platform/gpu/texture.h"
#include "platform/window/window.h"

namespace plat::gpu {

// Defined here because destroying the unique_ptr needs the complete Texture type, which the header
// only declares.
SwapChain::~SwapChain() = default;

uint32_t SwapChain::Width() const { return backBuffer_ ? backBuffer_->Desc().width : 0; }
uint32_t SwapChain::Height() const { return backBuffer_ ? backBuffer_->Desc().height : 0; }

Status SwapChain::ResizeBuffers(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0) return kInvalidArg;
    TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = Format::R8G8B8A8_UNORM;
    desc.sampleCount = sampleCount_;
    desc.bindFlags = bind::kRenderTarget;
    std::unique_ptr<Texture> buffer;
    if (const Status status = device_.CreateTexture(desc, nullptr, buffer); status != kOk) return status;
    backBuffer_ = std::move(buffer);
    return kOk;
}

void SwapChain::Present(int32_t syncInterval) {
    int32_t width = 0;
    int32_t height = 0;
    // A window with no drawable area skips the copy but still swaps.
    if (backBuffer_ && plat::window::GetDrawableSize(width, height) && width > 0 && height > 0) {
        device_.ImmediateContext().BlitToWindow(*backBuffer_, width, height);
    }
    plat::window::SwapBuffers(syncInterval);
}

bool SwapChain::IsFullscreen() const { return plat::window::IsFullscreen(); }

}  // namespace plat::gpu
