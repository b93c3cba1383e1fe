/*
 * Shows a formatted message in a box, flushes the open output streams and ends the process with
 * status 1, skipping exit handlers.
 */
#include "app/fatal_error.h"

#include "platform/os/message_box.h"

#include <cstdarg>
#include <cstdio>
#include <unistd.h>

void FatalError(const char* format, ...) {
    char text[4096];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format != nullptr ? format : "", args);
    va_end(args);
    if (length < 0) text[0] = '\0';
    plat::os::ShowMessageBox("ERROR", text);
    std::fflush(nullptr);
    _exit(1);
}
