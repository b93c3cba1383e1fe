/*
 * Passes each trace text first to the observer, if one is set, and then to the log, if it is on.
 * DebugTraceF formats into a local buffer and goes through DebugTrace, so both receive the same
 * text.
 */
#include "app/boot/debug_trace.h"

#include "platform/os/log_sink.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void (*g_debugTraceObserver)(const char*) = nullptr;
bool g_debugLogEnabled = false;

void WriteDebugLogLine(const char* text) {
    char line[512];
    const int length = std::snprintf(line, sizeof line, "%s\n", text);
    if (length <= 0) return;
    // snprintf returns the length the full text would have had, so it is limited to what the
    // buffer holds: for 600 characters size becomes 511, and the last one kept gives way to the
    // newline.
    const std::size_t size = static_cast<std::size_t>(length) < sizeof line ? static_cast<std::size_t>(length)
                                                                            : sizeof line - 1;
    if (size > 0 && line[size - 1] != '\n') line[size - 1] = '\n';
    line[size] = '\0';
    plat::os::LogText(plat::os::LogStream::Error, line);
}

}  // namespace

int DebugTrace(const char* text) {
    if (text == nullptr) return 1;
    if (g_debugTraceObserver != nullptr) g_debugTraceObserver(text);
    if (g_debugLogEnabled) WriteDebugLogLine(text);
    return 1;
}

int DebugTraceF(const char* format, ...) {
    // Checked before formatting, so a trace nobody receives costs no formatting.
    if ((g_debugTraceObserver == nullptr && !g_debugLogEnabled) || format == nullptr) return 1;
    char text[256];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length < 0) return 1;
    return DebugTrace(text);
}

void SetDebugTraceObserver(void (*observer)(const char* text)) { g_debugTraceObserver = observer; }

void SetDebugLogEnabled(bool on) { g_debugLogEnabled = on; }

bool IsDebugLogEnabled() { return g_debugLogEnabled; }

void InitDebugLogFromEnvironment() {
    const char* value = std::getenv("DUN_DEBUG_LOG");
    g_debugLogEnabled = value != nullptr && std::strcmp(value, "1") == 0;
}
