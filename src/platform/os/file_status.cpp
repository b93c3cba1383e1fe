/*
 * Wraps stat, open, write and unlink so that callers see plain results: the queries turn a null
 * path or a failed call into false or -1. A report descriptor goes from OpenReportFile through
 * WriteReportText and ends in exactly one of CloseReportFile or DiscardReportFile, since both
 * close it.
 */
#include "platform/os/file_status.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace plat::os {

bool PathExists(const char* path) {
    struct stat st {};
    return path != nullptr && ::stat(path, &st) == 0;
}

int64_t RegularFileSize(const char* path) {
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int64_t RegularFileSize(std::FILE* file) {
    struct stat st {};
    if (file == nullptr || ::fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) return -1;
    return static_cast<int64_t>(st.st_size);
}

int OpenReportFile(const char* path) { return ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); }

bool WriteReportText(int fd, const char* text) {
    std::size_t left = std::strlen(text);
    // A write may take only part of the text: with 10 bytes left and 4 taken, the next round
    // offers the remaining 6.
    while (left > 0) {
        const ssize_t written = ::write(fd, text, left);
        if (written <= 0) return false;
        text += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

void CloseReportFile(int fd) { ::close(fd); }

void DiscardReportFile(int fd, const char* path) {
    struct stat st {};
    // The type must be read before the close, which ends the descriptor's use.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    if (regular) ::unlink(path);
}

void ExitImmediately(int status) { ::_exit(status); }

}  // namespace plat::os
