// Shared pieces of the fuzz targets.
#pragma once
#include "platform/os/log_sink.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace fuzzsupport {

// Adds up what a target read, so that the reads are not optimised away.
inline void Sink(std::size_t value) {
    static volatile std::size_t sink = 0;
    sink = sink + value;
}

// Adds up a text's length, when there is a text.
inline void SinkText(const char* text) {
    if (text != nullptr) Sink(std::strlen(text));
}

// Whether a fixed-size text field holds its terminator.
inline bool EndsInside(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }

// Drops the readers' diagnostic lines: at fuzzing speed they would fill the disk.
inline void SilenceDiagnostics() { plat::os::SetLogSink(plat::os::DiscardLog); }

// A file held in memory under a path that readers open like any other ("/proc/self/fd/<n>"): for readers that
// take a path, without touching a disk.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("dun-fuzz", 0)), path_("/proc/self/fd/" + std::to_string(fd_)) {}
    ~MemoryFile() {
        if (fd_ >= 0) close(fd_);
    }
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;

    // Replaces the contents with `size` bytes; the path (empty when no memory file could be made).
    const std::string& Write(const uint8_t* data, size_t size) {
        if (fd_ < 0 || ftruncate(fd_, 0) != 0) return kNoPath;
        for (size_t done = 0; done < size;) {
            const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) return kNoPath;
            done += static_cast<size_t>(n);
        }
        return path_;
    }

private:
    static inline const std::string kNoPath;
    int fd_;
    std::string path_;
};

// A folder of this process in memory (/dev/shm, else the temporary folder), made on first use and removed at exit:
// for readers that open files by fixed names under a folder.
inline const std::string& ScratchFolder() {
    struct Folder {
        std::string path;
        Folder() {
            std::error_code error;
            const std::filesystem::path base =
                std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
            path = (base / ("dun-fuzz-" + std::to_string(getpid()))).string();
            std::filesystem::create_directories(path, error);
        }
        ~Folder() {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
    };
    static const Folder folder;
    return folder.path;
}

// Writes `size` bytes to `relative` under the scratch folder (making its folders); false on failure.
inline bool WriteScratchFile(const std::string& relative, const uint8_t* data, size_t size) {
    const std::filesystem::path path = std::filesystem::path(ScratchFolder()) / relative;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// A file of the demo's Lua pool read from the source folder when the replay names it (DUN_TEST_SOURCE_DIR), else
// `fallback`.
inline std::string DemoPoolFile(const char* name, const char* fallback) {
    if (const char* source = std::getenv("DUN_TEST_SOURCE_DIR"); source != nullptr) {
        std::ifstream in(std::string(source) + "/content/demo/lua_pool/" + name);
        std::stringstream text;
        text << in.rdbuf();
        if (!text.str().empty()) return text.str();
    }
    return fallback;
}

// `text` written as the Lua pool's file `name` in the scratch folder.
inline bool WritePoolFile(const char* name, const std::string& text) {
    return WriteScratchFile(std::string("CommonData/MtData/lua_pool/") + name,
                            reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace fuzzsupport
