#include "platform/os/instance_lock.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace plat::os {

InstanceLock::~InstanceLock() { Release(); }

std::string InstanceLock::PathFor(std::string_view name) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string path = (runtime != nullptr && *runtime == '/') ? runtime : "/tmp";
    path += '/';
    for (char c : name) {
        const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
        path += keep ? c : '_';
    }
    path += ".lock";
    return path;
}

bool InstanceLock::Acquire(std::string_view name) {
    Release();
    alreadyRunning_ = false;
    fd_ = ::open(PathFor(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) return true;
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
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
