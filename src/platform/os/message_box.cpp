#include "platform/os/message_box.h"

#include <atomic>
#include <cstdio>

namespace plat::os {

namespace {
std::atomic<MessagePresenter> gPresenter{nullptr};
}

void SetMessagePresenter(MessagePresenter presenter) { gPresenter.store(presenter); }

void ShowMessageBox(const char* title, const char* text) {
    const MessagePresenter presenter = gPresenter.load();
    if (presenter != nullptr && presenter(title, text)) return;
    std::fprintf(stderr, "%s: %s\n", title != nullptr ? title : "", text != nullptr ? text : "");
    std::fflush(stderr);
}

}  // namespace plat::os
