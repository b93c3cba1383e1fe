// The single-instance guard: an advisory lock on a file named from the system's mutex name.
#pragma once
#include <string>
#include <string_view>

namespace plat::os {

class InstanceLock {
public:
    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // Takes the lock for `name` in $XDG_RUNTIME_DIR (else /tmp). False when another process holds it; a lock file
    // that cannot be opened at all counts as taken, so the game still starts (told on standard error).
    bool Acquire(std::string_view name);
    void Release();
    bool AlreadyRunning() const { return alreadyRunning_; }

    // The lock file's path for a name: characters other than letters, digits, '-' and '_' become '_'. A set
    // $XDG_RUNTIME_DIR that is not an absolute path of a folder is told on standard error and /tmp used.
    static std::string PathFor(std::string_view name);

private:
    int fd_ = -1;
    bool alreadyRunning_ = false;
};

}  // namespace plat::os
