/*
 * Formats the message into a fixed buffer, cut at 4095 characters, then passes it to the installed
 * handler, shows it and ends the process.
 */
#include "base/fatal_error.h"

#include "platform/os/message_box.h"
#include "platform/os/file_status.h"

#include <cstdarg>
#include <cstdio>

namespace {

FatalErrorHandler g_fatalErrorHandler = nullptr;

}  // namespace

void SetFatalErrorHandler(FatalErrorHandler handler) { g_fatalErrorHandler = handler; }

void FatalError(const char* format, ...) {
    char text[4096] = {};
    if (format != nullptr) {
        va_list args;
        va_start(args, format);
        if (std::vsnprintf(text, sizeof text, format, args) < 0) text[0] = '\0';
        va_end(args);
    }
    if (g_fatalErrorHandler != nullptr) g_fatalErrorHandler(text);
    plat::os::ShowMessageBox("ERROR", text);
    // Writes out buffered stdio output while the process still runs.
    std::fflush(nullptr);
    plat::os::ExitImmediately(1);
}
