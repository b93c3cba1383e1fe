/*
 * Gives tests throwaway state in the file system and the environment, set up in constructors and
 * undone in destructors.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dun-test-XXXXXX").string();
    // mkdtemp fills in the X's of the buffer in place and returns null on failure, which leaves
    // path_ empty.
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
}

TempDir::~TempDir() {
    std::error_code ec;
    // An empty path_ means that no folder was made. The error code keeps file-system errors from
    // being thrown out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

bool TempDir::WriteFile(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::error_code ec;
    // Folders that cannot be made show up as a stream that does not open, and so as a false
    // result.
    std::filesystem::create_directories(full.parent_path(), ec);
    std::ofstream out(full, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool TempDir::MakeFifo(const std::string& relative) const {
    const std::filesystem::path full = std::filesystem::path(path_) / relative;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    return ::mkfifo(full.c_str(), 0644) == 0;
}

void ReleaseFifoReaders(const std::string& path) {
    // With O_NONBLOCK the open fails at once when no reader is there, instead of waiting for one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv or unsetenv can invalidate the pointer from getenv.
    if (const char* old = std::getenv(name)) {
        had_ = true;
        old_ = old;
    }
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

ScopedEnv::~ScopedEnv() {
    // had_ tells a variable that was not set from one that was set to an empty string.
    if (had_) {
        ::setenv(name_.c_str(), old_.c_str(), 1);
    } else {
        ::unsetenv(name_.c_str());
    }
}

}  // namespace testsupport
