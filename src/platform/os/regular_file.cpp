/*
 * Opens files for reading only when they are regular ones, and puts failures into words.
 * OpenRegularFileStream builds on OpenRegularFile and so refuses the same paths.
 * DescribeUnreadableFile examines the path afresh, so its answer reflects the moment of the call.
 */
#include "platform/os/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::os {

int OpenRegularFile(const std::string& path) {
    // Non-blocking, so that opening a FIFO returns at once; regular files ignore the flag, which is cleared anyway.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st{};
    // The check is made on the open descriptor, so it concerns the very file that will be read,
    // whatever happens to the path meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after the close, which could itself change errno.
        errno = ENOENT;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::FILE* OpenRegularFileStream(const std::string& path) {
    const int fd = OpenRegularFile(path);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    // fdopen takes over the descriptor only when it succeeds; otherwise it must be closed here.
    if (file == nullptr) ::close(fd);
    return file;
}

bool IsRegularFile(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

const char* DescribeUnreadableFile(const std::string& path) {
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return "no such file";
        return errno == EACCES ? "permission denied" : "cannot be read";
    }
    if (S_ISDIR(st.st_mode)) return "a folder, not a file";
    if (!S_ISREG(st.st_mode)) return "not a plain file";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == EACCES || errno == EPERM ? "permission denied" : "cannot be read";
    ::close(fd);
    return "cannot be read";
}

}  // namespace plat::os
