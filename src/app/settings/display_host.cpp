#include "app/settings/display_host.h"

#include "app/settings/display_loaders.h"
#include "app/settings/main_graphics.h"
#include "draw2d/glib.h"
#include "draw2d/texture_group.h"
#include "graphics/core/graphics_context.h"
#include "map/map_camera.h"
#include "platform/gpu/swap_chain.h"
#include "platform/gpu/texture.h"
#include "platform/window/window.h"
#include "ui/task_manager.h"

#include <new>

namespace {

using sce::SampleUtil::Graphics::Impl::FrameBufferParameters;
using sce::SampleUtil::Graphics::Impl::GraphicsContextImpl;

GraphicsContextImpl* g_graphicsContext = nullptr;
sce::SampleUtil::Graphics::GraphicsContext* g_graphicsContextOverride = nullptr;

// The message that makes the map system window reload its display settings.
constexpr int kReloadDisplaySettings = 34;

// The frame buffer's size for a requested size: a width or height of 0 (a client size the placement could not
// work out, when the monitor lists no usable mode) takes the window's drawable size, as swap chains elsewhere do.
bool FrameBufferSize(int32_t& width, int32_t& height) {
    if (width <= 0 || height <= 0) {
        if (!plat::window::GetDrawableSize(width, height)) return false;
    }
    return width > 0 && height > 0;
}

class WindowDisplayHost final : public DisplayHost {
public:
    int32_t CreateGraphicsContext(int32_t width, int32_t height) override {
        if (g_graphicsContext == nullptr) {
            g_graphicsContext = new (std::nothrow) GraphicsContextImpl();
            if (g_graphicsContext == nullptr) return -1;
        }
        return g_graphicsContext->InitGraphicsDevice(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    }

    int32_t CreateModelLoader() override {
        return g_graphicsContext != nullptr ? CreateDisplayModelLoader(*g_graphicsContext) : -1;
    }

    int32_t CreateFontLoader() override {
        if (g_graphicsContext == nullptr) return -1;
        const int32_t result = CreateDisplayFontLoader(*g_graphicsContext);
        if (result == 0) LoadCommonTextures();
        return result;
    }

    int32_t MainWindowMonitor() override { return plat::window::GetDisplayIndex(); }

    bool MainWindowClientSize(int32_t& width, int32_t& height) override {
        return plat::window::GetDrawableSize(width, height);
    }

    void SetMainWindowFrame(int32_t displayType, bool visible, int32_t x, int32_t y, int32_t width,
                            int32_t height) override {
        plat::window::SetBordered(displayType == 0);
        plat::window::SetClientSize(width, height);
        plat::window::SetPosition(x, y);
        if (visible) {
            plat::window::Show();
        } else {
            plat::window::Hide();
        }
    }

    void RaiseMainWindow() override { plat::window::Raise(); }

    void ShowMainWindow() override { plat::window::Show(); }

    // The main window goes full screen in that mode of the monitor; the desktop mode asked for ends full screen.
    bool ChangeMonitorMode(int32_t monitor, int32_t width, int32_t height) override {
        return plat::window::SetFullscreenMode(monitor, width, height);
    }

    bool FrameBufferMatches(int32_t width, int32_t height, bool fullScreen) override {
        if (g_graphicsContext == nullptr || !FrameBufferSize(width, height)) return false;
        const plat::gpu::SwapChain* swapChain = g_graphicsContext->GetFrameBuffer().m_swapChain.get();
        return swapChain != nullptr && swapChain->Width() == static_cast<uint32_t>(width) &&
               swapChain->Height() == static_cast<uint32_t>(height) && g_graphicsContext->IsFullscreen() == fullScreen;
    }

    // The sync flag and the full-screen flag ride along unread: every frame is presented with interval 1, and the
    // frame buffer itself is never put into a full-screen state.
    bool ResizeFrameBuffer(int32_t width, int32_t height, bool, bool) override {
        if (g_graphicsContext == nullptr || !FrameBufferSize(width, height)) return false;
        const FrameBufferParameters parameters{0, 2, {}};
        return g_graphicsContext->ResizeFrameBuffer(static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                                    &parameters) == 0;
    }

    void RecreateSizedTargets(int32_t, int32_t) override {
        if (KZT_GLib* glib = GetGLibInstance()) {
            glib->ReleaseOffScreenTargets();
            glib->CreateOffScreenTargets();
        }
        ResetMapCameraProjection();
    }

    void NotifySystemWindow() override {
        if (KZT_UITask* task = GetMapTaskMng().FindTaskByKind(kMapSystemWindowTask)) {
            task->OnMessage(0, kReloadDisplaySettings, nullptr);
        }
    }
};

}  // namespace

DisplayHost& GetDisplayHost() {
    static WindowDisplayHost host;
    return host;
}

sce::SampleUtil::Graphics::GraphicsContext* GetGraphicsContext() {
    if (g_graphicsContextOverride != nullptr) return g_graphicsContextOverride;
    return g_graphicsContext;
}

void SetGraphicsContextOverride(sce::SampleUtil::Graphics::GraphicsContext* context) {
    g_graphicsContextOverride = context;
}

GraphicsContextImpl* GetGraphicsContextImpl() { return g_graphicsContext; }

plat::window::Window* GetMainWindowHandle() {
    return g_graphicsContext != nullptr ? g_graphicsContext->GetWindowHandle() : nullptr;
}

void ReleaseGraphicsContext() {
    if (g_graphicsContext == nullptr) return;
    ReleaseDisplayLoaders();
    sce::SampleUtil::ReleaseResource(static_cast<sce::SampleUtil::Impl::ResourceImpl*>(g_graphicsContext));
    g_graphicsContext = nullptr;
}
