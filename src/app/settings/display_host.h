// What the display set-up needs from the main window, the graphics context and the UI: the graphics core and the
// UI task manager provide it. The display rules (display_modes.h) call only through here, so their tests can
// replace it with a fake.
#pragma once
#include <cstdint>

class DisplayHost {
public:
    virtual ~DisplayHost() = default;

    // Creates the main window (hidden) and the graphics context with that client size; the device's result
    // (0 success).
    virtual int32_t CreateGraphicsContext(int32_t width, int32_t height) = 0;
    // Creates the model loader over the graphics context; 0 or its failure code.
    virtual int32_t CreateModelLoader() = 0;
    // Creates the font loader and, when that succeeds, loads the common 2D textures; 0 or its failure code.
    virtual int32_t CreateFontLoader() = 0;

    // Index (in the display list) of the monitor that holds most of the main window; -1 without a window.
    virtual int32_t MainWindowMonitor() = 0;
    // The main window's drawable size; false without a window.
    virtual bool MainWindowClientSize(int32_t& width, int32_t& height) = 0;
    // Gives the main window the frame of a display type (0 windowed with a caption, 1 and 2 borderless), shows or
    // hides it and sets its rectangle.
    virtual void SetMainWindowFrame(int32_t displayType, bool visible, int32_t x, int32_t y, int32_t width,
                                    int32_t height) = 0;
    virtual void RaiseMainWindow() = 0;
    virtual void ShowMainWindow() = 0;

    // Makes the monitor show width x height (the game's full-screen mode); false when refused. The change lasts
    // only while the game holds it: it is never made the monitor's saved setting.
    virtual bool ChangeMonitorMode(int32_t monitor, int32_t width, int32_t height) = 0;

    // True when the frame buffer has that size and that full-screen state already.
    virtual bool FrameBufferMatches(int32_t width, int32_t height, bool fullScreen) = 0;
    // Resizes the frame buffer (two buffers, no multisampling); true on success.
    virtual bool ResizeFrameBuffer(int32_t width, int32_t height, bool verticalSync, bool fullScreen) = 0;
    // Re-creates the 2D library's off-screen targets and resets the map camera's projection after a resize.
    virtual void RecreateSizedTargets(int32_t width, int32_t height) = 0;

    // Tells the map's system window (UI task kind 30), when open, to reload its display settings.
    virtual void NotifySystemWindow() = 0;
};

// The host of this program: the main window and the graphics context over the window layer (app/settings/main_graphics.h
// gives the context it made).
DisplayHost& GetDisplayHost();
