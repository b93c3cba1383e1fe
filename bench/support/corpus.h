// Data the file-layer benchmarks run on: real text and binaries from the toolchain (its C++ headers, its C and C++
// libraries), table-like binary records, and the entries of the demo content set's archives (built into a
// temporary folder and read back deciphered).
#pragma once
#include "app/files/blowfish.h"
#include "contentkit/demo.h"
#include "platform/fs/archive_format.h"
#include "support/source_dir.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace bench {

inline uint32_t NextRandom(uint32_t& seed) {
    seed = seed * 214013 + 2531011;
    return (seed >> 16) & 0x7FFF;
}

// The toolchain's directories, as the build found them ('|'-separated lists from CMake).
#ifndef DUN_BENCH_TOOLCHAIN_INCLUDE_DIRS
#define DUN_BENCH_TOOLCHAIN_INCLUDE_DIRS "/usr/include"
#endif
#ifndef DUN_BENCH_TOOLCHAIN_LINK_DIRS
#define DUN_BENCH_TOOLCHAIN_LINK_DIRS "/usr/lib"
#endif

inline std::vector<std::filesystem::path> SplitDirectories(const std::string& list) {
    std::vector<std::filesystem::path> out;
    for (std::size_t at = 0; at <= list.size();) {
        const std::size_t end = std::min(list.find('|', at), list.size());
        if (end > at) out.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The files one after the other, from the first again while there is room; empty when none can be read.
inline std::vector<uint8_t> FilesCorpus(const std::vector<std::filesystem::path>& files, std::size_t size) {
    std::vector<uint8_t> out;
    while (out.size() < size) {
        const std::size_t before = out.size();
        for (const std::filesystem::path& path : files) {
            std::ifstream in(path, std::ios::binary);
            out.insert(out.end(), std::istreambuf_iterator<char>(in), {});
            if (out.size() >= size) break;
        }
        if (out.size() == before) return {};
    }
    out.resize(size);
    return out;
}

// Real text every build machine has: the C++ standard library's headers of the toolchain (the include directory
// that holds <vector>), every file in path order.
inline std::vector<uint8_t> TextCorpus(std::size_t size) {
    for (const std::filesystem::path& dir : SplitDirectories(DUN_BENCH_TOOLCHAIN_INCLUDE_DIRS)) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(dir / "vector", error)) continue;
        std::vector<std::filesystem::path> files;
        for (const auto& file : std::filesystem::recursive_directory_iterator(dir, error)) {
            if (file.is_regular_file()) files.push_back(file.path());
        }
        std::sort(files.begin(), files.end());
        return FilesCorpus(files, size);
    }
    return {};
}

// Real machine code and data every build machine has: the toolchain's C and C++ libraries, by a fixed list of
// names, each from the first of the toolchain's library directories that has it.
inline std::vector<uint8_t> LibraryCorpus(std::size_t size) {
    static const char* names[] = {"libstdc++.so.6", "libc.so.6", "libm.so.6", "libgcc_s.so.1", "libstdc++.a",
                                  "libgcc.a"};
    std::vector<std::filesystem::path> files;
    for (const char* name : names) {
        for (const std::filesystem::path& dir : SplitDirectories(DUN_BENCH_TOOLCHAIN_LINK_DIRS)) {
            std::error_code error;
            if (std::filesystem::is_regular_file(dir / name, error)) {
                files.push_back(dir / name);
                break;
            }
        }
    }
    return FilesCorpus(files, size);
}

// Fixed-width little-endian records of small numbers, flags and ids, as data tables hold them.
inline std::vector<uint8_t> BinaryCorpus(std::size_t size) {
    std::vector<uint8_t> out;
    out.reserve(size + 64);
    uint32_t seed = 7;
    for (uint32_t row = 0; out.size() < size; ++row) {
        const uint32_t fields[8] = {row,
                                    NextRandom(seed) % 5000,
                                    NextRandom(seed) % 100,
                                    NextRandom(seed) % 8,
                                    0,
                                    NextRandom(seed) % 3 == 0 ? 0xFFFFFFFFu : NextRandom(seed) % 256,
                                    (row / 16) * 100,
                                    NextRandom(seed) << 15 | NextRandom(seed)};
        const auto* bytes = reinterpret_cast<const uint8_t*>(fields);
        out.insert(out.end(), bytes, bytes + sizeof fields);
    }
    out.resize(size);
    return out;
}

// Every entry of every archive of the demo set, deciphered, one after the other. Built once per process.
inline const std::vector<uint8_t>& DemoCorpus() {
    static const std::vector<uint8_t> corpus = [] {
        std::vector<uint8_t> out;
        char pattern[] = "/tmp/dun_bench_XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (dir == nullptr) return out;
        const std::filesystem::path root(dir);
        std::string error;
        if (contentkit::BuildDemoContent({SourceDir() + "/content/demo", (root / "data").string()}, error)) {
            std::vector<std::filesystem::path> files;
            for (const auto& file : std::filesystem::recursive_directory_iterator(root)) {
                if (file.is_regular_file()) files.push_back(file.path());
            }
            std::sort(files.begin(), files.end());
            for (const std::filesystem::path& path : files) {
                std::ifstream in(path, std::ios::binary);
                const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), {}};
                plat::fs::ArchiveTable table;
                if (!plat::fs::ParseArchiveImage(image, table)) continue;
                std::size_t found = 0;
                for (int32_t index = 0; found < table.Count() && index < (1 << 20); ++index) {
                    const plat::fs::EntryInfo* entry = table.FindByIndex(index);
                    if (entry == nullptr) continue;
                    ++found;
                    std::vector<uint8_t> bytes(image.begin() + static_cast<std::ptrdiff_t>(entry->offset),
                                               image.begin() + static_cast<std::ptrdiff_t>(entry->offset + entry->storedSize));
                    DecipherBlowfish(bytes);
                    out.insert(out.end(), bytes.begin(), bytes.end());
                }
            }
        }
        std::filesystem::remove_all(root);
        return out;
    }();
    return corpus;
}

}  // namespace bench
