#include "platform/window/message_presenter.h"

#include "platform/os/message_box.h"
#include "platform/window/window_sdl.h"

namespace plat::window {

namespace {

bool PresentWithSdl(const char* title, const char* text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title != nullptr ? title : "", text != nullptr ? text : "",
                                    SdlWindow()) == 0;
}

}  // namespace

void InstallMessagePresenter() { plat::os::SetMessagePresenter(&PresentWithSdl); }

}  // namespace plat::window
