#include "platform/os/message_box.h"

#include <atomic>
#include <csignal>
#include <cstdio>

namespace plat::os {

namespace {
std::atomic<MessagePresenter> gPresenter{nullptr};
}

void SetMessagePresenter(MessagePresenter presenter) { gPresenter.store(presenter); }

void ShowMessageBox(const char* title, const char* text) {
    // The box is modal and nothing pumps the window's events meanwhile, so a termination request that the window
    // layer would turn into a quit event must end the process by itself.
    for (int s : {SIGTERM, SIGINT, SIGHUP}) std::signal(s, SIG_DFL);
    const MessagePresenter presenter = gPresenter.load();
    if (presenter != nullptr && presenter(title, text)) return;
    std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
    std::fflush(stderr);
}

}  // namespace plat::os
