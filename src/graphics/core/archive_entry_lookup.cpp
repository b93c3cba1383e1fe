#include "graphics/core/archive_entry_lookup.h"

#include "base/exe_paths.h"
#include "platform/fs/archive_format.h"
#include "platform/os/paths.h"
#include "platform/os/regular_file.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

namespace sce::SampleUtil::Graphics::Collada::Internal {

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

bool ReadFileBytes(std::FILE* file, long offset, std::span<uint8_t> out) {
    if (std::fseek(file, offset, SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, out.size(), file) == out.size();
}

// Reads the entry table of an archive under the data folder; false when it cannot be read or breaks the format.
bool ReadArchiveTable(const char* archivePath, plat::fs::ArchiveTable& parsed) {
    char dataPath[kMaxPath] = {};
    BuildDataPath(archivePath, dataPath);
    const std::string resolved = plat::os::ResolvePath(dataPath);
    std::unique_ptr<std::FILE, FileCloser> file(plat::os::OpenRegularFileStream(resolved));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return false;
    const long end = std::ftell(file.get());
    if (end < 0) return false;
    const auto fileSize = static_cast<uint64_t>(end);

    uint8_t headerBytes[plat::fs::kArchiveHeaderSize] = {};
    plat::fs::ArchiveHeader header;
    if (fileSize < sizeof headerBytes || !ReadFileBytes(file.get(), 0, headerBytes) ||
        !plat::fs::ReadArchiveHeader(headerBytes, fileSize, header)) {
        return false;
    }
    std::vector<uint8_t> table;
    try {
        table.resize(header.tableSize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!ReadFileBytes(file.get(), static_cast<long>(plat::fs::kArchiveHeaderSize), table)) return false;
    return parsed.Parse(header, table, fileSize);
}

}  // namespace

bool ArchiveHoldsEntry(const char* archivePath, const char* entryName) {
    if (archivePath == nullptr || entryName == nullptr) return false;
    plat::fs::ArchiveTable parsed;
    return ReadArchiveTable(archivePath, parsed) && parsed.FindByName(entryName) != nullptr;
}

bool ArchiveHoldsEntry(const char* archivePath, int32_t entryIndex) {
    if (archivePath == nullptr) return false;
    plat::fs::ArchiveTable parsed;
    return ReadArchiveTable(archivePath, parsed) && parsed.FindByIndex(entryIndex) != nullptr;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
