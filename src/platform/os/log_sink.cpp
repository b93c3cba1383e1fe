/*
 * Sends diagnostic text through one replaceable sink, held in an atomic pointer that any thread
 * may swap. LogOut and LogError format into a stack buffer first, while LogText passes its text
 * straight on.
 */
#include "platform/os/log_sink.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace plat::os {

namespace {

void WriteToStream(LogStream stream, const char* text) {
    std::FILE* out = stream == LogStream::Error ? stderr : stdout;
    std::fputs(text, out);
    if (stream == LogStream::Error) std::fflush(out);
}

// Never null, since SetLogSink turns null into WriteToStream; callers can therefore call the
// loaded pointer unchecked.
std::atomic<LogSink> gLogSink{WriteToStream};

}  // namespace

namespace {

void LogFormatted(LogStream stream, const char* format, va_list args) {
    // Loaded once, so the sink compared below is also the one called, even if another thread
    // replaces it meanwhile.
    const LogSink sink = gLogSink.load(std::memory_order_acquire);
    if (sink == DiscardLog) return;  // nothing formatted for nobody
    char text[1024];
    // Cuts at 1023 characters and still terminates the text, so a long line loses its newline.
    std::vsnprintf(text, sizeof text, format, args);
    sink(stream, text);
}

}  // namespace

void LogOut(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogFormatted(LogStream::Output, format, args);
    va_end(args);
}

void LogError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    LogFormatted(LogStream::Error, format, args);
    va_end(args);
}

void LogText(LogStream stream, const char* text) {
    if (text == nullptr) return;
    gLogSink.load(std::memory_order_acquire)(stream, text);
}

void SetLogSink(LogSink sink) { gLogSink.store(sink != nullptr ? sink : WriteToStream, std::memory_order_release); }

void DiscardLog(LogStream, const char*) {}

void LogSettingProblem(const char* setting, const char* value, const char* problem, const char* outcome) {
    LogError("%s=%s %s: %s.\n", setting, value != nullptr ? value : "", problem, outcome);
}

}  // namespace plat::os
