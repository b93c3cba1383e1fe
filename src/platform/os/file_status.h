// File-system queries and the raw file writes of a fault handler, so that code outside the platform layer makes no
// POSIX calls of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace plat::os {

// Whether something (a file, a folder, ...) exists at the path as given (no case resolution).
bool PathExists(const char* path);
// The size of the file at the path, or of an open stream, when it is a regular file; -1 for anything else (a folder,
// a device, a pipe: a folder opens as a stream too, but reads nothing).
int64_t RegularFileSize(const char* path);
int64_t RegularFileSize(std::FILE* file);

// Report files of the fault handler: async-signal-safe, no allocation. OpenReportFile creates or truncates the file
// (mode 0644) and returns its descriptor, or -1. WriteReportText writes all of a zero-terminated text unless the
// file refuses, and says whether all of it was written (false on a full disk); CloseReportFile closes the
// descriptor. DiscardReportFile closes the descriptor and removes the file at the path, only when it is a regular
// file (a report sent to a device is left alone).
int OpenReportFile(const char* path);
bool WriteReportText(int fd, const char* text);
void CloseReportFile(int fd);
void DiscardReportFile(int fd, const char* path);

// Ends the process at once with `status`: no exit handlers, no flushing of streams (callers flush first).
[[noreturn]] void ExitImmediately(int status);

}  // namespace plat::os
