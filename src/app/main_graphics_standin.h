// Test control of the graphics-context stand-in: the context GetGraphicsContext answers (null: none).
#pragma once

namespace sce::SampleUtil::Graphics {
class GraphicsContext;
}

void SetStandInGraphicsContext(sce::SampleUtil::Graphics::GraphicsContext* context);
