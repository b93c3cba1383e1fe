// Diagnostic lines as tests read them: between CaptureLog and TakeCapturedLog, what the program hands to its log sink
// (platform/os/log_sink.h) is kept here instead of reaching standard output or standard error.
#pragma once
#include <string>

namespace testsupport {

// Starts keeping the log's texts (anything kept before is dropped).
void CaptureLog();
// Ends the capture and returns the texts meant for standard output (or for standard error), in order.
std::string TakeCapturedLog();
std::string TakeCapturedErrorLog();
// Both at once: the texts meant for standard output and those meant for standard error.
struct CapturedLogs {
    std::string output;
    std::string error;
};
CapturedLogs TakeCapturedLogs();

}  // namespace testsupport
