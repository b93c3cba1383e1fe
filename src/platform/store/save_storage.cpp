/*
 * Reads an exact byte range of a regular file together with its modification time, and tests,
 * removes and creates paths for the save files. The range is checked against the file's size
 * before reading, and an interrupted read is retried.
 */
#include "platform/store/save_storage.h"

#include "platform/os/regular_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace plat::store {

namespace {

struct SaveFileDescriptor {
    int fd = -1;
    ~SaveFileDescriptor() {
        if (fd >= 0) ::close(fd);
    }
};

os::FileTime FileTimeOf(const struct stat& st) {
    const int64_t seconds = static_cast<int64_t>(st.st_mtim.tv_sec) + os::kFileTimeUnixEpochSeconds;
    // Tested before the cast below, where a negative count would wrap to a huge time. The result
    // counts 100 ns ticks, so 1500 ns add 15.
    if (seconds < 0) return os::FileTime{0};
    return os::FileTime{static_cast<uint64_t>(seconds) * 10'000'000u +
                        static_cast<uint64_t>(st.st_mtim.tv_nsec) / 100u};
}

}  // namespace

SaveReadResult ReadSaveFile(const std::string& path, uint64_t offset, std::span<uint8_t> out, os::FileTime* time) {
    SaveFileDescriptor file{os::OpenRegularFile(path)};
    if (file.fd < 0) return errno == ENOENT ? SaveReadResult::kMissing : SaveReadResult::kFailed;
    struct stat st{};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return SaveReadResult::kFailed;
    const auto size = static_cast<uint64_t>(st.st_size);
    // Compared by subtraction because offset + out.size() could overflow. In a 100-byte file at
    // offset 90, asking for 20 fails since 20 > 10.
    if (offset > size || out.size() > size - offset) return SaveReadResult::kFailed;
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got = ::pread(file.fd, out.data() + done, out.size() - done,
                                    static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR) continue;
        // A result of 0 means the file shrank after fstat.
        if (got <= 0) return SaveReadResult::kFailed;
        done += static_cast<std::size_t>(got);
    }
    if (time != nullptr) *time = FileTimeOf(st);
    return SaveReadResult::kOk;
}

bool SaveFileExists(const std::string& path) { return os::IsRegularFile(path); }

bool RemoveSaveFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool MakeSaveFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) == 0) return true;
    struct stat st{};
    // mkdir also fails when the folder is already there, which counts as success.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace plat::store
