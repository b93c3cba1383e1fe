// The settings values as start-up uses them: the fuzzed bytes as GameOptions.ini (in a folder held in memory),
// then the display start-up over one made-up 1920 x 1080 monitor: the values are read, the display type, modes,
// window placement and sample count chosen and the frame buffer sized, as the game does before its first frame.
#include "app/settings/display_host.h"
#include "app/settings/display_modes.h"
#include "app/settings/game_options.h"
#include "platform/window/display_list.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>

namespace {

class OneMonitor final : public plat::window::DisplayList {
public:
    int32_t Count() const override { return 1; }
    std::string Name(int32_t monitor) const override { return monitor == 0 ? "DISPLAY1" : ""; }
    bool Bounds(int32_t monitor, plat::window::DisplayRect& out) const override {
        out = {0, 0, 1920, 1080};
        return monitor == 0;
    }
    bool CurrentMode(int32_t monitor, plat::window::DisplayMode& out) const override {
        out = {1920, 1080, 60};
        return monitor == 0;
    }
    bool DesktopMode(int32_t monitor, plat::window::DisplayMode& out) const override {
        return CurrentMode(monitor, out);
    }
    bool Mode(int32_t monitor, int32_t n, plat::window::DisplayMode& out) const override {
        static constexpr plat::window::DisplayMode kModes[] = {{1920, 1080, 60}, {1280, 720, 60}, {800, 600, 60}};
        if (monitor != 0 || n < 0 || n >= 3) return false;
        out = kModes[n];
        return true;
    }
};

// A window and a frame buffer that take whatever they are given.
class AcceptingHost final : public DisplayHost {
public:
    int32_t CreateGraphicsContext(int32_t, int32_t) override { return 0; }
    int32_t CreateModelLoader() override { return 0; }
    int32_t CreateFontLoader() override { return 0; }
    int32_t MainWindowMonitor() override { return 0; }
    bool MainWindowClientSize(int32_t& width, int32_t& height) override {
        width = width_;
        height = height_;
        return true;
    }
    void SetMainWindowFrame(int32_t, bool, int32_t, int32_t, int32_t width, int32_t height) override {
        width_ = width;
        height_ = height;
    }
    void RaiseMainWindow() override {}
    void ShowMainWindow() override {}
    bool ChangeMonitorMode(int32_t, int32_t, int32_t) override { return true; }
    bool FrameBufferMatches(int32_t, int32_t, bool) override { return false; }
    bool ResizeFrameBuffer(int32_t, int32_t, bool, bool) override { return true; }
    void RecreateSizedTargets(int32_t, int32_t) override {}
    void NotifySystemWindow() override {}

private:
    int32_t width_ = 0;
    int32_t height_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static OneMonitor monitors;
    static AcceptingHost host;
    if (!fuzzsupport::WriteScratchFile(kGameOptionsFileName, data, size)) return 0;
    ResetGameOptions();
    SetGameOptionsFolder(fuzzsupport::ScratchFolder());
    SetDisplayServices(&monitors, &host);
    StartUpDisplay();
    const GameOptions& options = GetGameOptions();
    if (options.modeCount > kMaxDisplayModes || options.selectedMode >= options.modeCount) __builtin_trap();
    FlushGameOptionsFile();
    return 0;
}
