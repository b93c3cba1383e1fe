/*
 * Guards against a second instance with a non-blocking flock on a file whose path PathFor builds
 * from the name. The open descriptor carries the lock, so the object must live as long as the
 * guard is wanted. The file itself stays on disk after Release; only the lock on it counts.
 */
#include "platform/os/instance_lock.h"

#include "platform/os/log_sink.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::os {

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::PathFor(std::string_view name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = "/tmp";
    if (runtime != nullptr && *runtime != '\0') {
        struct stat status{};
        if (*runtime != '/') {
            LogSettingProblem("XDG_RUNTIME_DIR", runtime, "is not an absolute path", "the lock file goes to /tmp");
        } else if (::stat(runtime, &status) != 0 || !S_ISDIR(status.st_mode)) {
            LogSettingProblem("XDG_RUNTIME_DIR", runtime, "names no folder", "the lock file goes to /tmp");
        } else {
            path = runtime;
        }
    }
    path += '/';
    for (char c : name) {
        // The cast matters because isalnum is undefined for negative char values. "My Game:1"
        // becomes "My_Game_1".
        const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        path += keep ? c : '_';
    }
    path += ".lock";
    return path;
}

bool InstanceLock::Acquire(std::string_view name) {
    // An earlier lock is given up first, even if the new one then cannot be had.
    Release();
    alreadyRunning_ = false;
    const std::string path = PathFor(name);
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) {
        LogError("The single-instance lock file %s cannot be opened (%s): a second instance is not refused.\n",
                 path.c_str(), std::strerror(errno));
        return true;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means that the lock is held elsewhere; after any other failure the
        // caller gets true, without a lock.
        alreadyRunning_ = (errno == EWOULDBLOCK);
        ::close(fd_);
        fd_ = -1;
        return !alreadyRunning_;
    }
    return true;
}

void InstanceLock::Release() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace plat::os
