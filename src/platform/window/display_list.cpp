#include "platform/window/display_list.h"

#include <SDL.h>

namespace plat::window {

namespace {

class SdlDisplayList final : public DisplayList {
public:
    SdlDisplayList() : videoStarted_(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~SdlDisplayList() override {
        if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    SdlDisplayList(const SdlDisplayList&) = delete;
    SdlDisplayList& operator=(const SdlDisplayList&) = delete;

    int32_t Count() const override {
        if (!videoStarted_) return 0;
        const int count = SDL_GetNumVideoDisplays();
        return count > 0 ? count : 0;
    }

    std::string Name(int32_t monitor) const override {
        if (monitor < 0 || monitor >= Count()) return {};
        // Two monitors of one model may carry one name: later ones get " (2)", " (3)", ...
        const std::string base = BaseName(monitor);
        int same = 0;
        for (int32_t i = 0; i < monitor; ++i) {
            if (BaseName(i) == base) ++same;
        }
        return same == 0 ? base : base + " (" + std::to_string(same + 1) + ")";
    }

    bool Bounds(int32_t monitor, DisplayRect& out) const override {
        if (monitor < 0 || monitor >= Count()) return false;
        SDL_Rect rect{};
        if (SDL_GetDisplayBounds(monitor, &rect) != 0) return false;
        out = {rect.x, rect.y, rect.w, rect.h};
        return true;
    }

    bool CurrentMode(int32_t monitor, DisplayMode& out) const override {
        return ReadMode(monitor, SDL_GetCurrentDisplayMode, out);
    }

    bool DesktopMode(int32_t monitor, DisplayMode& out) const override {
        return ReadMode(monitor, SDL_GetDesktopDisplayMode, out);
    }

    bool Mode(int32_t monitor, int32_t n, DisplayMode& out) const override {
        if (monitor < 0 || monitor >= Count() || n < 0 || n >= SDL_GetNumDisplayModes(monitor)) return false;
        SDL_DisplayMode mode{};
        if (SDL_GetDisplayMode(monitor, n, &mode) != 0) return false;
        out = {mode.w, mode.h, mode.refresh_rate};
        return true;
    }

private:
    bool ReadMode(int32_t monitor, int (*query)(int, SDL_DisplayMode*), DisplayMode& out) const {
        if (monitor < 0 || monitor >= Count()) return false;
        SDL_DisplayMode mode{};
        if (query(monitor, &mode) != 0) return false;
        out = {mode.w, mode.h, mode.refresh_rate};
        return true;
    }

    static std::string BaseName(int32_t monitor) {
        const char* name = SDL_GetDisplayName(monitor);
        if (name != nullptr && *name != '\0') return name;
        return "Display " + std::to_string(monitor + 1);
    }

    bool videoStarted_;
};

}  // namespace

std::unique_ptr<DisplayList> OpenSystemDisplayList() { return std::make_unique<SdlDisplayList>(); }

}  // namespace plat::window
