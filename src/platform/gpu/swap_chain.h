// The swap chain: the back buffer the frame is drawn into, and its presentation in the main window.
//
// The back buffer is an off-screen RGBA8 target stored top row first like every other target; Present copies it
// into the window turned right side up (the one flip of the whole pipeline) and scaled to the window's drawable,
// then swaps the window's buffers.
#pragma once
#include "platform/gpu/types.h"

#include <memory>

namespace plat::gpu {

class Device;
class Texture;

class SwapChain {
public:
    ~SwapChain();
    SwapChain(const SwapChain&) = delete;
    SwapChain& operator=(const SwapChain&) = delete;

    Texture& BackBuffer() { return *backBuffer_; }
    uint32_t Width() const;
    uint32_t Height() const;

    // Makes a new back buffer of the size (the old one is destroyed; nothing may still hold it). kInvalidArg for
    // an empty size, else the device's creation result (the old buffer is kept when creation fails).
    Status ResizeBuffers(uint32_t width, uint32_t height);

    // Presents the back buffer; syncInterval 0 does not wait for the vertical blank, 1 does.
    void Present(int32_t syncInterval);

    bool IsFullscreen() const;

private:
    friend class Device;
    SwapChain(Device& device, uint32_t sampleCount) : device_(device), sampleCount_(sampleCount) {}

    Device& device_;
    uint32_t sampleCount_ = 1;
    std::unique_ptr<Texture> backBuffer_;
};

}  // namespace plat::gpu
