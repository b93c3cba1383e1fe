// The graphics context of the main window, made at start-up with the window (display set-up), and the main window.
#pragma once

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
namespace Impl {
class GraphicsContextImpl;
}
}  // namespace sce::SampleUtil::Graphics

namespace plat::window {
struct Window;
}

// Null until the graphics context exists.
sce::SampleUtil::Graphics::GraphicsContext* GetGraphicsContext();
// The context start-up made (never an override); null until then.
sce::SampleUtil::Graphics::Impl::GraphicsContextImpl* GetGraphicsContextImpl();
// The main window; null until the graphics context exists.
plat::window::Window* GetMainWindowHandle();
// Releases the graphics context and its window. Tests only: the game keeps them for the process.
void ReleaseGraphicsContext();
// Tests: GetGraphicsContext answers `context` instead (null: the one start-up made, if any).
void SetGraphicsContextOverride(sce::SampleUtil::Graphics::GraphicsContext* context);
