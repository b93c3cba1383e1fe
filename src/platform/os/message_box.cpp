#include "platform/os/message_box.h"

#include <atomic>
#include <csignal>
#include "platform/os/log_sink.h"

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
    // "<title>: <text>" on standard error, through the log sink so that a test can read it.
    LogText(LogStream::Error, title != nullptr ? title : "");
    LogText(LogStream::Error, ": ");
    LogText(LogStream::Error, text != nullptr ? text : "");
    LogText(LogStream::Error, "\n");
}

}  // namespace plat::os
