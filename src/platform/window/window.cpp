#include "platform/window/window.h"

#include "platform/window/window_sdl.h"

#include <algorithm>
#include <dlfcn.h>
#include <link.h>
#include <string>

namespace plat::window {

namespace {

struct MainWindowState {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int32_t swapInterval = -1;  // the interval last applied; -1 before the first present
    std::string lastError;
};

MainWindowState gMain;

// Once a context has been made, the GL stack stays loaded until the process ends: the dispatch libraries, the
// vendor library and the driver it chose (which a display's teardown would unload and the next window load again).
// Unloading frees nothing the next window would not load again, and drivers leave allocations behind when they are
// unloaded. Every object loaded at that moment gets a reference that is never given back.
int KeepObjectLoaded(dl_phdr_info* info, size_t, void*) {
    if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0') {
        dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
    }
    return 0;
}

void KeepGlLibrariesLoaded() {
    static bool kept = false;
    if (kept) return;
    kept = true;
    dl_iterate_phdr(KeepObjectLoaded, nullptr);
}

// SDL falls back to a driver without a screen when no display can be reached (no DISPLAY, a stale one): the game
// would then run unseen. Such a driver is used only when asked for by name.
bool IsHeadlessDriver(const char* driver) {
    return driver != nullptr && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
}

bool AskedForDriver(const char* driver) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked == nullptr) asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return asked != nullptr && driver != nullptr && SDL_strcasecmp(asked, driver) == 0;
}

// A client size cut to the desktop (the union of the displays' rectangles, when SDL lists any) and to the largest
// window there can be: a window larger than every screen only costs memory and time and is never seen whole.
void CutToDesktop(int32_t& width, int32_t& height) {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool any = false;
    const int count = SDL_GetNumVideoDisplays();
    for (int n = 0; n < count; ++n) {
        SDL_Rect r{};
        if (SDL_GetDisplayBounds(n, &r) != 0 || r.w <= 0 || r.h <= 0) continue;
        left = any ? std::min(left, r.x) : r.x;
        top = any ? std::min(top, r.y) : r.y;
        right = any ? std::max(right, r.x + r.w) : r.x + r.w;
        bottom = any ? std::max(bottom, r.y + r.h) : r.y + r.h;
        any = true;
    }
    if (any) {
        width = std::min(width, right - left);
        height = std::min(height, bottom - top);
    }
    width = std::clamp(width, 1, kMaxWindowSide);
    height = std::clamp(height, 1, kMaxWindowSide);
}

bool FailWindow(const char* what) {
    gMain.lastError = std::string(what) + ": " + SDL_GetError();
    return false;
}

}  // namespace

bool CreateMainWindow(const char* title, int32_t width, int32_t height) {
    if (gMain.window != nullptr) {
        gMain.lastError = "the main window exists already";
        return false;
    }
    // Closing the window is a request the window procedure answers; it must not also post a quit by itself.
    SDL_SetHint("SDL_QUIT_ON_LAST_WINDOW_CLOSE", "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return FailWindow("SDL video");
    const char* driver = SDL_GetCurrentVideoDriver();
    if (IsHeadlessDriver(driver) && !AskedForDriver(driver)) {
        gMain.lastError = "no usable display: no X11 or Wayland display could be opened (check DISPLAY or "
                          "WAYLAND_DISPLAY); set SDL_VIDEODRIVER=offscreen to run without one";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }

    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Everything is drawn into off-screen targets; the window only receives the finished image.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    CutToDesktop(width, height);
    SDL_Window* window = SDL_CreateWindow(title != nullptr ? title : "", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        FailWindow("window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (context == nullptr) {
        FailWindow("GL context");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    KeepGlLibrariesLoaded();
    gMain.window = window;
    gMain.context = context;
    gMain.swapInterval = -1;
    gMain.lastError.clear();
    return true;
}

void DestroyMainWindow() {
    if (gMain.window == nullptr) return;
    SDL_GL_MakeCurrent(gMain.window, nullptr);
    SDL_GL_DeleteContext(gMain.context);
    SDL_DestroyWindow(gMain.window);
    gMain.window = nullptr;
    gMain.context = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Window* MainWindow() { return reinterpret_cast<Window*>(gMain.window); }

SDL_Window* SdlWindow() { return gMain.window; }

const char* LastError() { return gMain.lastError.c_str(); }

bool GetClientSize(int32_t& width, int32_t& height) {
    if (gMain.window == nullptr) return false;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(gMain.window, &w, &h);
    width = w;
    height = h;
    return true;
}

bool GetDrawableSize(int32_t& width, int32_t& height) {
    if (gMain.window == nullptr) return false;
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(gMain.window, &w, &h);
    width = w;
    height = h;
    return true;
}

void Show() {
    if (gMain.window != nullptr) SDL_ShowWindow(gMain.window);
}

void Hide() {
    if (gMain.window != nullptr) SDL_HideWindow(gMain.window);
}

bool IsShown() {
    return gMain.window != nullptr && (SDL_GetWindowFlags(gMain.window) & SDL_WINDOW_SHOWN) != 0;
}

void SetBordered(bool bordered) {
    if (gMain.window != nullptr) SDL_SetWindowBordered(gMain.window, bordered ? SDL_TRUE : SDL_FALSE);
}

void SetPosition(int32_t x, int32_t y) {
    if (gMain.window != nullptr) SDL_SetWindowPosition(gMain.window, x, y);
}

bool GetPosition(int32_t& x, int32_t& y) {
    if (gMain.window == nullptr) return false;
    int wx = 0;
    int wy = 0;
    SDL_GetWindowPosition(gMain.window, &wx, &wy);
    x = wx;
    y = wy;
    return true;
}

void SetClientSize(int32_t width, int32_t height) {
    if (gMain.window != nullptr && width > 0 && height > 0) {
        CutToDesktop(width, height);
        SDL_SetWindowSize(gMain.window, width, height);
    }
}

int32_t GetDisplayIndex() { return gMain.window != nullptr ? SDL_GetWindowDisplayIndex(gMain.window) : -1; }

bool IsFullscreen() {
    return gMain.window != nullptr &&
           (SDL_GetWindowFlags(gMain.window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

void SetWindowed() {
    if (gMain.window != nullptr) SDL_SetWindowFullscreen(gMain.window, 0);
}

bool SetFullscreenMode(int32_t display, int32_t width, int32_t height) {
    if (gMain.window == nullptr || display < 0 || display >= SDL_GetNumVideoDisplays()) return false;
    SDL_DisplayMode desktop{};
    if (SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w == width && desktop.h == height) {
        return SDL_SetWindowFullscreen(gMain.window, 0) == 0;
    }
    // A mode the display lists with exactly that size (the first listed, the display's preferred rate).
    SDL_DisplayMode mode{};
    bool listed = false;
    const int count = SDL_GetNumDisplayModes(display);
    for (int n = 0; n < count && !listed; ++n) {
        listed = SDL_GetDisplayMode(display, n, &mode) == 0 && mode.w == width && mode.h == height;
    }
    if (!listed) return false;
    SDL_SetWindowPosition(gMain.window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                          SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    if (SDL_SetWindowDisplayMode(gMain.window, &mode) != 0) return false;
    return SDL_SetWindowFullscreen(gMain.window, SDL_WINDOW_FULLSCREEN) == 0;
}

void Raise() {
    if (gMain.window != nullptr) SDL_RaiseWindow(gMain.window);
}

void SwapBuffers(int32_t syncInterval) {
    if (gMain.window == nullptr) return;
    if (syncInterval != gMain.swapInterval) {
        SDL_GL_SetSwapInterval(syncInterval > 0 ? 1 : 0);
        gMain.swapInterval = syncInterval;
    }
    SDL_GL_SwapWindow(gMain.window);
}

}  // namespace plat::window
