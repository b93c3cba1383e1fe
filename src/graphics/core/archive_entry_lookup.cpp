/*
 * Looks an entry up in an archive by reading the header and entry table straight from the file.
 * Both ArchiveEntryProblem overloads read the table through ReadArchiveTable, then search it by
 * name or index, and answer null for success or a reason in words. ArchiveHoldsEntry reduces that
 * answer to true or false. The table is parsed anew on each call and dropped afterwards, so
 * repeated questions read the file again.
 */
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

// unique_ptr calls its deleter only for a non-null pointer, so fclose does not receive null when
// the open failed.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A short read counts as failure, so callers do not go on with a half-filled buffer.
bool ReadFileBytes(std::FILE* file, long offset, std::span<uint8_t> out) {
    if (std::fseek(file, offset, SEEK_SET) != 0) return false;
    return std::fread(out.data(), 1, out.size(), file) == out.size();
}

// Reads the entry table of an archive under the data folder; null when it was read, else why not in words.
const char* ReadArchiveTable(const char* archivePath, plat::fs::ArchiveTable& parsed) {
    char dataPath[kMaxPath] = {};
    BuildDataPath(archivePath, dataPath);
    const std::string resolved = plat::os::ResolvePath(dataPath);
    std::unique_ptr<std::FILE, FileCloser> file(plat::os::OpenRegularFileStream(resolved));
    if (!file) return plat::os::DescribeUnreadableFile(resolved);
    constexpr const char* kNotAnArchive = "not a valid archive (cut short or damaged)";
    if (std::fseek(file.get(), 0, SEEK_END) != 0) return "cannot be read";
    const long end = std::ftell(file.get());
    // ftell reports failure as -1, which must be caught before the conversion to unsigned turns it
    // into a huge size.
    if (end < 0) return "cannot be read";
    const auto fileSize = static_cast<uint64_t>(end);

    uint8_t headerBytes[plat::fs::kArchiveHeaderSize] = {};
    plat::fs::ArchiveHeader header;
    // The order matters: the size is checked first, then the bytes are read, and only a full
    // header is parsed.
    if (fileSize < sizeof headerBytes || !ReadFileBytes(file.get(), 0, headerBytes) ||
        !plat::fs::ReadArchiveHeader(headerBytes, fileSize, header)) {
        return kNotAnArchive;
    }
    std::vector<uint8_t> table;
    // The table size comes from the file, so a failed allocation is answered as a damaged archive
    // instead of leaving as an exception.
    try {
        table.resize(header.tableSize);
    } catch (const std::bad_alloc&) {
        return kNotAnArchive;
    }
    if (!ReadFileBytes(file.get(), static_cast<long>(plat::fs::kArchiveHeaderSize), table)) return kNotAnArchive;
    return parsed.Parse(header, table, fileSize) ? nullptr : kNotAnArchive;
}

}  // namespace

bool ArchiveHoldsEntry(const char* archivePath, const char* entryName) {
    return ArchiveEntryProblem(archivePath, entryName) == nullptr;
}

bool ArchiveHoldsEntry(const char* archivePath, int32_t entryIndex) {
    return ArchiveEntryProblem(archivePath, entryIndex) == nullptr;
}

const char* ArchiveEntryProblem(const char* archivePath, const char* entryName) {
    if (archivePath == nullptr || entryName == nullptr) return "no file named";
    plat::fs::ArchiveTable parsed;
    if (const char* problem = ReadArchiveTable(archivePath, parsed)) return problem;
    // The shared constant itself is returned, because callers recognise this reason by its
    // address.
    return parsed.FindByName(entryName) != nullptr ? nullptr : kArchiveLacksEntry;
}

const char* ArchiveEntryProblem(const char* archivePath, int32_t entryIndex) {
    if (archivePath == nullptr) return "no file named";
    plat::fs::ArchiveTable parsed;
    if (const char* problem = ReadArchiveTable(archivePath, parsed)) return problem;
    return parsed.FindByIndex(entryIndex) != nullptr ? nullptr : kArchiveLacksEntry;
}

}  // namespace sce::SampleUtil::Graphics::Collada::Internal
