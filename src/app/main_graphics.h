// The graphics context of the main window, made at start-up with the window (display set-up).
#pragma once

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
}

// Null until the graphics context exists.
sce::SampleUtil::Graphics::GraphicsContext* GetGraphicsContext();
