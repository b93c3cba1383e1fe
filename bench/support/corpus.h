// Data the file-layer benchmarks run on: prose-like text, table-like binary records, and the entries of the demo
// content set's archives (built into a temporary folder and read back deciphered).
#pragma once
#include "app/files/blowfish.h"
#include "contentkit/demo.h"
#include "platform/fs/archive_format.h"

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

// Words with spaces and line breaks, as scripts and messages read.
inline std::vector<uint8_t> TextCorpus(std::size_t size) {
    static const char* words[] = {"the",    "unit",  "moves", "to",       "squad", "robot", "attack", "enemy",
                                  "phase",  "pilot", "will",  "and",      "map",   "turn",  "weapon", "energy",
                                  "armor",  "mobility", "spirit", "hit", "critical", "range", "ally",  "base"};
    std::vector<uint8_t> out;
    out.reserve(size + 16);
    uint32_t seed = 1;
    while (out.size() < size) {
        const std::string w = words[NextRandom(seed) % 24];
        out.insert(out.end(), w.begin(), w.end());
        out.push_back(NextRandom(seed) % 11 == 0 ? '\n' : ' ');
    }
    out.resize(size);
    return out;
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
        const char* source = std::getenv("DUN_SOURCE_DIR");
        std::string error;
        if (contentkit::BuildDemoContent({std::string(source != nullptr ? source : ".") + "/content/demo",
                                          (root / "data").string()},
                                         error)) {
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
