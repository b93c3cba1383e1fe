// Stand-in until start-up creates the main window's graphics context: there is none, unless a test gives one.
#include "app/main_graphics.h"
#include "app/main_graphics_standin.h"

namespace {

sce::SampleUtil::Graphics::GraphicsContext* g_standInGraphicsContext = nullptr;

}  // namespace

sce::SampleUtil::Graphics::GraphicsContext* GetGraphicsContext() { return g_standInGraphicsContext; }

void SetStandInGraphicsContext(sce::SampleUtil::Graphics::GraphicsContext* context) {
    g_standInGraphicsContext = context;
}
