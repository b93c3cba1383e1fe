// Stand-in until the graphics core and the UI task manager provide the display host: there is no window and no
// graphics context, so creation fails, mode changes are refused and nothing is resized or notified.
#include "app/display_host.h"

namespace {

class StandInDisplayHost final : public DisplayHost {
public:
    int32_t CreateGraphicsContext(int32_t, int32_t) override { return -1; }
    int32_t CreateModelLoader() override { return -1; }
    int32_t CreateFontLoader() override { return -1; }
    int32_t MainWindowMonitor() override { return -1; }
    bool MainWindowClientSize(int32_t&, int32_t&) override { return false; }
    void SetMainWindowFrame(int32_t, bool, int32_t, int32_t, int32_t, int32_t) override {}
    void RaiseMainWindow() override {}
    void ShowMainWindow() override {}
    bool ChangeMonitorMode(int32_t, int32_t, int32_t) override { return false; }
    bool FrameBufferMatches(int32_t, int32_t, bool) override { return false; }
    bool ResizeFrameBuffer(int32_t, int32_t, bool, bool) override { return false; }
    void RecreateSizedTargets(int32_t, int32_t) override {}
    void NotifySystemWindow() override {}
};

}  // namespace

DisplayHost& GetDisplayHost() {
    static StandInDisplayHost host;
    return host;
}
