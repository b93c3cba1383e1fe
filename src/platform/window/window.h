// The program's one main window and its OpenGL context.
//
// The window is created hidden, with the client size asked for; the display set-up shows and places it. Its GL
// context (3.3 core profile or newer) is made current on the creating thread, which then is the only thread that
// may draw. Nothing outside src/platform sees SDL: other platform layers reach the SDL window through
// window_sdl.h.
#pragma once
#include <cstdint>

namespace plat::window {

// Opaque identity of the main window (the system's window handle).
struct Window;

// The largest side a window can have; larger client sizes asked for are cut to it.
inline constexpr int32_t kMaxWindowSide = 16384;

// Creates the hidden main window titled `title` with a client area of width x height pixels (each cut to the
// desktop, the union of the displays, and to kMaxWindowSide) and its GL context. Without a display, SDL's screenless drivers are taken only when
// SDL_VIDEODRIVER names them; otherwise there is no usable display and no window. False when SDL's video, the window or the context cannot be made; LastError() then says why and nothing is
// left behind. A second call while a window exists fails.
bool CreateMainWindow(const char* title, int32_t width, int32_t height);

// Destroys the context and the window (nothing when there is none).
void DestroyMainWindow();

// The main window, or null when there is none.
Window* MainWindow();

// Text of the last failure of this layer (empty when none).
const char* LastError();

// Client area in window coordinates and in pixels of the GL drawable (they differ on scaled displays).
bool GetClientSize(int32_t& width, int32_t& height);
bool GetDrawableSize(int32_t& width, int32_t& height);

// Placement, for the display set-up: a window with caption (bordered) or a pop-up without one; position of the
// client area's top-left corner on the desktop; the display (monitor index) that holds the window's centre.
void Show();
void Hide();
bool IsShown();
void SetBordered(bool bordered);
void SetPosition(int32_t x, int32_t y);
bool GetPosition(int32_t& x, int32_t& y);
// A client size larger than the desktop is cut to it, as at creation; a side of 0 or less changes nothing.
void SetClientSize(int32_t width, int32_t height);
int32_t GetDisplayIndex();
bool IsFullscreen();
// Leaves full screen (the window keeps its size).
void SetWindowed();
// Full screen on display `display` (an index of the display list) in its mode of width x height: the display shows
// that mode while the window holds it, and its desktop mode again when the window leaves full screen or closes.
// Asking for the display's desktop mode leaves full screen. False (nothing changed) when the display offers no
// such mode or the change is refused.
bool SetFullscreenMode(int32_t display, int32_t width, int32_t height);
// Raises the window above the others and gives it the input focus.
void Raise();

// Presents the GL default framebuffer. The interval is applied when it changes (0 immediate, 1 wait for the
// vertical blank); drivers that cannot honour it keep their own.
void SwapBuffers(int32_t syncInterval);

}  // namespace plat::window
