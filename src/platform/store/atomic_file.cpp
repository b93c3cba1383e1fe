/*
 * Reads a whole file into memory up to a size bound, and replaces a file by writing a sibling
 * ".tmp" and renaming it into place. Both keep their descriptor in a small owner that closes it on
 * early returns. Creating the file, each write call and the rename first ask one process-wide
 * hook, which can make that step fail.
 */
#include "platform/store/atomic_file.h"
#include "platform/os/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace plat::store {

namespace {

std::atomic<StoreStepHook> g_stepHook{nullptr};

// Closes a descriptor when it goes out of scope.
struct AtomicFileDescriptor {
    int fd = -1;
    ~AtomicFileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

bool WriteAllBytes(int fd, const std::string& path, std::string_view bytes) {
    while (!bytes.empty()) {
        if (!StoreStepAllowed("write", path)) return false;
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the bytes: with 10 left and 4 written, the loop goes on
        // with the last 6.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void SetStoreStepHook(StoreStepHook hook) { g_stepHook.store(hook, std::memory_order_release); }

bool StoreStepAllowed(const char* step, const std::string& path) {
    // Loaded once, so the null test and the call use the same pointer even if another thread
    // changes the hook in between.
    const StoreStepHook hook = g_stepHook.load(std::memory_order_acquire);
    return hook == nullptr || hook(step, path);
}

std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t maxBytes) {
    AtomicFileDescriptor file{plat::os::OpenRegularFile(path)};
    if (file.fd < 0) return std::nullopt;
    struct stat st{};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (static_cast<std::size_t>(st.st_size) > maxBytes) return std::nullopt;
    std::string bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (got == 0) break;
        if (bytes.size() + static_cast<std::size_t>(got) > maxBytes) return std::nullopt;  // grew while reading
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    return bytes;
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes) {
    const std::string temporary = path + ".tmp";
    bool ok = false;
    {
        if (!StoreStepAllowed("create", path)) return false;
        AtomicFileDescriptor file{::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (file.fd < 0) return false;
        ok = WriteAllBytes(file.fd, path, bytes) && ::fsync(file.fd) == 0;
        // Closed by hand because a failing close must count as a failed write and stop the rename.
        // The descriptor is then set to -1, or the destructor would close the same number again,
        // which another thread may own by then.
        if (::close(file.fd) != 0) ok = false;
        file.fd = -1;
    }
    if (ok && StoreStepAllowed("rename", path) && ::rename(temporary.c_str(), path.c_str()) == 0) return true;
    ::unlink(temporary.c_str());
    return false;
}

}  // namespace plat::store
