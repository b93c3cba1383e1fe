/*
 * Collects named, numbered entries in memory and lays them out as one archive image: header, entry
 * table, enciphered key check, then the enciphered entries in the order they were added. Adding
 * checks nothing; names, indices and sizes are examined when Build runs. WriteFile joins Build
 * with WriteBinaryFile, which also works alone for plain files. Build leaves the writer unchanged,
 * so the same entries can be built again, for instance under another key.
 */
#include "contentkit/archive_writer.h"

#include "contentkit/cipher.h"
#include "contentkit/le_bytes.h"
#include "platform/fs/archive_format.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace contentkit {

namespace {

// Used for comparing, not for storing: "DATA\A.CPK" and "data/a.cpk" fold to the same text. Bytes
// outside A to Z, such as UTF-8 sequences, keep their case.
std::string FoldedName(const std::string& name) {
    std::string folded = name;
    for (char& c : folded) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

}  // namespace

void ArchiveWriter::Add(std::string name, std::vector<uint8_t> bytes) {
    AddWithIndex(nextIndex_, std::move(name), std::move(bytes));
}

void ArchiveWriter::AddWithIndex(int32_t index, std::string name, std::vector<uint8_t> bytes) {
    entries_.push_back({index, std::move(name), std::move(bytes)});
    // After index 5 the next Add takes 6, while a lower index given later changes nothing. The
    // INT32_MAX test keeps the increment from overflowing.
    if (index >= nextIndex_ && index < INT32_MAX) nextIndex_ = index + 1;
}

bool ArchiveWriter::Build(std::vector<uint8_t>& out, std::string& error, std::string_view key) const {
    std::set<int32_t> indices;
    std::set<std::string> names;
    std::size_t tableSize = 0;
    // All checks finish before the first write to `out`, so a refused archive leaves the caller's
    // buffer as it was. The same pass sums the table size, which the header and the offsets need
    // in advance.
    for (const Entry& e : entries_) {
        if (e.name.empty() || e.name.size() > plat::fs::kMaxArchiveNameLength ||
            e.name.find('\0') != std::string::npos) {
            error = "bad entry name \"" + e.name + "\"";
            return false;
        }
        if (e.index < 0 || !indices.insert(e.index).second) {
            error = "bad or repeated entry index " + std::to_string(e.index);
            return false;
        }
        if (!names.insert(FoldedName(e.name)).second) {
            error = "repeated entry name \"" + e.name + "\"";
            return false;
        }
        if (e.bytes.size() > UINT32_MAX) {
            error = "entry \"" + e.name + "\" is too large";
            return false;
        }
        tableSize += plat::fs::kArchiveRecordSize + e.name.size();
    }
    if (entries_.size() > plat::fs::kMaxArchiveEntries || tableSize > UINT32_MAX) {
        error = "too many entries";
        return false;
    }

    out.assign(std::begin(plat::fs::kArchiveMagic), std::end(plat::fs::kArchiveMagic));
    PutU32(out, plat::fs::kArchiveVersion);
    PutU32(out, static_cast<uint32_t>(entries_.size()));
    PutU32(out, static_cast<uint32_t>(tableSize));
    // Offsets count from the start of the image, past the header, the table and the key check.
    // These sizes must match the bytes written below, or all entries would be found at the wrong
    // place.
    uint64_t offset = plat::fs::kArchiveHeaderSize + tableSize + plat::fs::kArchiveKeyCheckSize;
    for (const Entry& e : entries_) {
        PutU32(out, static_cast<uint32_t>(e.index));
        PutU16(out, static_cast<uint16_t>(e.name.size()));
        PutU16(out, 0);
        PutU64(out, offset);
        PutU32(out, static_cast<uint32_t>(e.bytes.size()));
        PutU32(out, static_cast<uint32_t>(e.bytes.size()));
        out.insert(out.end(), e.name.begin(), e.name.end());
        offset += e.bytes.size();
    }
    // The key check, enciphered as the entries are, so that a reader with another key can tell at once.
    const std::size_t check = out.size();
    out.insert(out.end(), std::begin(plat::fs::kArchiveKeyCheckText), std::end(plat::fs::kArchiveKeyCheckText));
    EncipherBlowfish(std::span(out).subspan(check), key);
    for (const Entry& e : entries_) {
        const std::size_t at = out.size();
        PutBytes(out, e.bytes);
        // The span is taken after the append, since growing the vector may move its storage. It
        // covers this entry alone, so the header, the table and earlier entries are not enciphered
        // again.
        EncipherBlowfish(std::span(out).subspan(at), key);
    }
    return true;
}

bool ArchiveWriter::WriteFile(const std::string& path, std::string& error, std::string_view key) const {
    std::vector<uint8_t> image;
    return Build(image, error, key) && WriteBinaryFile(path, image, error);
}

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::filesystem::path target(path);
    std::error_code ec;
    // The error code is not examined here: if the folder is missing, opening the file fails and
    // the test below reports it.
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::ofstream file(target, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a failure in that last write is seen by the test that
    // follows.
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

}  // namespace contentkit
