// The monitors of the machine and the display modes each one offers, as the display set-up reads them.
//
// The set-up's rules (which modes to offer, where to put the window) run over this interface, so they can be
// tested over a made-up list; OpenSystemDisplayList gives the real one.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace plat::window {

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;  // Hz, 0 when unknown
};

// A monitor's place on the desktop, in desktop pixels.
struct DisplayRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class DisplayList {
public:
    virtual ~DisplayList() = default;
    // Monitors in enumeration order; monitor 0 is the primary one.
    virtual int32_t Count() const = 0;
    // The monitor's device name (UTF-8), unique among the monitors; empty for an index out of range.
    virtual std::string Name(int32_t monitor) const = 0;
    virtual bool Bounds(int32_t monitor, DisplayRect& out) const = 0;
    // The mode the monitor shows now (a full-screen mode while the game holds one).
    virtual bool CurrentMode(int32_t monitor, DisplayMode& out) const = 0;
    // The monitor's own desktop mode, whatever full-screen mode is shown.
    virtual bool DesktopMode(int32_t monitor, DisplayMode& out) const = 0;
    // The n-th mode (from 0) the monitor offers; false past the last one.
    virtual bool Mode(int32_t monitor, int32_t n, DisplayMode& out) const = 0;
};

// The machine's monitors through SDL. The object keeps SDL's video subsystem started while it lives; without video
// it lists no monitor.
std::unique_ptr<DisplayList> OpenSystemDisplayList();

}  // namespace plat::window
