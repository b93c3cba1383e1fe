/*
 * Collects sink texts in one string per stream, both guarded by one mutex. CaptureLog empties them
 * and installs the sink; each take function removes the sink first, then moves the text out.
 */
#include "support/log_capture.h"

#include "platform/os/log_sink.h"

#include <mutex>

namespace testsupport {

namespace {

std::mutex gMutex;
std::string gOutput;
std::string gError;

void KeepText(plat::os::LogStream stream, const char* text) {
    std::lock_guard lock(gMutex);
    (stream == plat::os::LogStream::Error ? gError : gOutput) += text;
}

// Empties both strings, so taking one stream discards the other; a test that needs both calls
// TakeCapturedLogs.
std::string Take(std::string& kept) {
    plat::os::SetLogSink(nullptr);
    std::lock_guard lock(gMutex);
    std::string text = std::move(kept);
    gOutput.clear();
    gError.clear();
    return text;
}

}  // namespace

void CaptureLog() {
    {
        std::lock_guard lock(gMutex);
        gOutput.clear();
        gError.clear();
    }
    // Installed after the lock is released, since KeepText takes the same mutex.
    plat::os::SetLogSink(KeepText);
}

std::string TakeCapturedLog() { return Take(gOutput); }

CapturedLogs TakeCapturedLogs() {
    plat::os::SetLogSink(nullptr);
    std::lock_guard lock(gMutex);
    CapturedLogs logs{std::move(gOutput), std::move(gError)};
    gOutput.clear();
    gError.clear();
    return logs;
}

std::string TakeCapturedErrorLog() { return Take(gError); }

}  // namespace testsupport
