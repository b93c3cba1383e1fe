/*
 * Turns the bytes of the picture lookup files into tables that map a picture number to its lists,
 * archives and placement. Counts and offsets are tested against the file size before lists are
 * sized or records walked. A parsed set file is handed to PictureSetTable, which owns it while its
 * rows point into it; robot rows are copies instead. For a character placement, ChooseDifRecord
 * picks the record that ReadCharacterDif extracts, and DefaultDifRecord serves when that fails.
 */
#include "intermission/pictures/picture_sets.h"

#include "base/byte_reader.h"

#include <cstring>

namespace {

// Shared by the set list's records, the robot table's header and records, and the DIF records; a
// change affects all of them.
constexpr std::size_t kRecordBytes = 32;
constexpr std::size_t kEntryHeaderBytes = 32;
constexpr std::size_t kListElementBytes = 8;

// Default placements: whole picture, close-up, face.
constexpr DifRecord kDefaultWhole{{160, -420, 0, 0, 1600, 1600, 1600, 1600}};
// A 512 by 512 window at (560, 630) of a 1600 by 1600 texture, in the order of the difvalue
// indices.
constexpr DifRecord kDefaultCloseUp{{0, 0, 560, 630, 512, 512, 1600, 1600}};
constexpr DifRecord kDefaultFace{{0, 0, 0, 0, 240, 280, 240, 280}};

// The offset is tested first so that the subtraction cannot wrap. The magic is four characters;
// its NUL is not compared.
bool HasMagic(std::span<const uint8_t> bytes, std::size_t offset, const char (&magic)[5]) {
    return offset <= bytes.size() && bytes.size() - offset >= 4 && std::memcmp(bytes.data() + offset, magic, 4) == 0;
}

// A name field: up to its NUL within 16 bytes; false when unsafe.
bool ReadArchiveName(ByteReader& reader, std::size_t offset, std::string& out) {
    // An empty name passes and leaves out empty, which means no archive; a caller that needs a
    // name tests for that.
    const std::string_view name = reader.FixedStringAt(offset, kPictureArchiveNameBytes, "archive name");
    if (!reader.Ok() || !IsSafePictureArchiveName(name)) return false;
    out.assign(name);
    return true;
}

// The caller must have checked that count is not negative and that the list fits the file, because
// the vector is sized before any element is read.
bool ReadList(ByteReader& reader, std::size_t offset, int32_t count, std::vector<PictureListElement>& out) {
    out.resize(static_cast<std::size_t>(count));
    for (std::size_t k = 0; k < out.size(); ++k) {
        const std::size_t at = offset + k * kListElementBytes;
        out[k] = {reader.I32At(at, "image"), reader.I16At(at + 4, "variant"), reader.I16At(at + 6, "alternative")};
    }
    return reader.Ok();
}

}  // namespace

bool IsSafePictureArchiveName(std::string_view name) {
    if (name.size() > kPictureArchiveNameBytes) return false;
    if (name.find_first_of("/\\") != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    // Two dots are refused anywhere in the name, so "a..b" fails too.
    return name.find("..") == std::string_view::npos;
}

bool ReadPictureSetList(std::span<const uint8_t> file, std::vector<std::string>& names) {
    names.clear();
    ByteReader reader(file, "picture set list");
    if (!HasMagic(file, 0, "CGDH")) return false;
    const int32_t count = reader.I32At(4, "count");
    const uint32_t first = reader.U32At(8, "offset");
    if (!reader.Ok() || count <= 0) return false;
    // Computed in 64 bits: a count of 0x08000000 times 32 would wrap to 0 in 32 bits and pass the
    // test.
    const uint64_t end = uint64_t{first} + uint64_t{static_cast<uint32_t>(count)} * kRecordBytes;
    if (end > file.size()) return false;
    for (int32_t k = 0; k < count; ++k) {
        const std::size_t at = first + static_cast<std::size_t>(k) * kRecordBytes;
        if (!HasMagic(file, at, "CGDD")) continue;
        std::string name;
        if (ReadArchiveName(reader, at + 16, name) && !name.empty()) names.push_back(std::move(name));
    }
    return reader.Ok();
}

bool ReadPictureSetFile(std::span<const uint8_t> file, PictureSetFile& out) {
    out = PictureSetFile{};
    ByteReader reader(file, "picture set file");
    const int32_t count = reader.I32At(0, "count");
    std::size_t at = reader.U32At(4, "offset");
    if (!reader.Ok() || count <= 0) return false;
    if (!ReadArchiveName(reader, 16, out.faceArchive) || !ReadArchiveName(reader, 32, out.wholeArchive)) return false;
    for (int32_t k = 0; k < count; ++k) {
        PictureSetEntry entry;
        entry.number = reader.I32At(at, "number");
        entry.redirect = reader.I32At(at + 4, "redirect");
        entry.flags = reader.U8At(at + 8, "flags");
        const uint32_t size = reader.U32At(at + 12, "size");
        const int32_t countA = reader.I32At(at + 16, "count A");
        const int32_t countB = reader.I32At(at + 20, "count B");
        // A size below the header's 32 bytes would start the next entry inside this one's header.
        if (!reader.Ok() || size < kEntryHeaderBytes || countA < 0 || countB < 0) return false;
        const std::size_t lists = at + kEntryHeaderBytes;
        const uint64_t listBytes =
            (uint64_t{static_cast<uint32_t>(countA)} + static_cast<uint32_t>(countB)) * kListElementBytes;
        // The min keeps the subtraction from wrapping when the header ends past the file. Counts
        // of 3 and 2 need 40 bytes.
        if (listBytes > file.size() - std::min(lists, file.size())) return false;
        // List B follows list A directly: after 3 faces it starts 24 bytes further on.
        if (!ReadList(reader, lists, countA, entry.faces) ||
            !ReadList(reader, lists + entry.faces.size() * kListElementBytes, countB, entry.whole)) {
            return false;
        }
        // Entries outside the table are still parsed and checked, then dropped. Add relies on
        // this, as it indexes rows without a test of its own.
        if (entry.number >= 0 && entry.number < kPictureSetRows) out.entries.push_back(std::move(entry));
        // The last entry's size is not held against the file's end, since nothing is read after
        // it.
        if (k + 1 < count) {
            if (size > file.size() - at) return false;
            at += size;
        }
    }
    return reader.Ok();
}

// Later files win, list by list. If one file gives number 7 both lists and the next gives only
// faces, row 7 has the second file's entry and faces but still the first file's whole list and
// archive.
void PictureSetTable::Add(std::unique_ptr<PictureSetFile> file) {
    if (file == nullptr) return;
    for (const PictureSetEntry& entry : file->entries) {
        PictureSetRow& row = rows_[static_cast<std::size_t>(entry.number)];
        row.entry = &entry;
        if (!entry.faces.empty()) {
            row.faces = entry.faces;
            row.faceArchive = file->faceArchive.c_str();
        }
        if (!entry.whole.empty()) {
            row.whole = entry.whole;
            row.wholeArchive = file->wholeArchive.c_str();
        }
    }
    // Moving the pointer leaves the file object in place, so the rows' pointers and spans stay
    // valid; the stored entries must not be changed afterwards.
    files_.push_back(std::move(file));
}

// A number that no file listed gives a row with a null entry, and so may row 0.
const PictureSetRow& PictureSetTable::Row(int32_t number) const {
    return rows_[number >= 0 && number < kPictureSetRows ? static_cast<std::size_t>(number) : 0];
}

void PictureSetTable::Clear() {
    // Rows go first because they point into the files freed next.
    rows_.fill(PictureSetRow{});
    files_.clear();
}

// Existing rows are not cleared, so records of successive files compete by priority.
bool RobotPictureTable::Read(std::span<const uint8_t> file) {
    ByteReader reader(file, "robot picture table");
    const int32_t count = reader.I32At(8, "count");
    if (!reader.Ok() || count < 0 || file.size() < kRecordBytes) return false;
    if (uint64_t{static_cast<uint32_t>(count)} * kRecordBytes > file.size() - kRecordBytes) return false;
    for (int32_t k = 0; k < count; ++k) {
        const std::size_t at = kRecordBytes * (static_cast<std::size_t>(k) + 1);
        RobotPictureRow record;
        record.priority = reader.I32At(at, "priority");
        record.number = reader.I32At(at + 4, "number");
        record.redirect = reader.I32At(at + 8, "redirect");
        record.carried = reader.I32At(at + 12, "carried");
        std::string name;
        if (!reader.Ok()) return false;
        if (record.number < 0 || record.number >= kRobotPictureRows || !ReadArchiveName(reader, at + 16, name)) {
            continue;
        }
        // The name has at most 16 bytes and the zeroed array 17, so a NUL remains.
        std::memcpy(record.archive.data(), name.data(), name.size());
        RobotPictureRow& row = rows_[static_cast<std::size_t>(record.number)];
        // On equal priority the earlier record stays. A cleared row has priority -1, so a record
        // needs at least 0 to enter.
        if (record.priority > row.priority) row = record;
    }
    return reader.Ok();
}

void RobotPictureTable::Clear() { rows_.fill(RobotPictureRow{}); }

// The layout outranks the kind: 0x32 gives 4 through layout 2, although kind 0x30 alone gives 5.
// Layouts 0 and 12 to 15 leave the choice to the kind. ReadCharacterDif refuses a 0, which leads
// the caller to the default.
int ChooseDifRecord(uint32_t requestFlags) {
    const uint32_t layout = requestFlags & 0xF;
    if (layout >= 2 && layout <= 4) return 4;
    if (layout >= 5 && layout <= 8) return 5;
    if (layout == 1 || (layout >= 9 && layout <= 11)) return 6;
    const uint32_t kind = requestFlags & 0xF0;
    if (kind == 0x10) return 4;
    if (kind == 0x30) return 5;
    return 0;
}

bool ReadCharacterDif(std::span<const uint8_t> file, int record, DifRecord& out) {
    constexpr std::size_t kDifBytes = 224;
    // Record 6 ends at byte 7 * 32 = 224, hence the minimum size.
    if (record < 4 || record > 6 || file.size() < kDifBytes) return false;
    const std::string_view key(reinterpret_cast<const char*>(file.data()),
                               strnlen(reinterpret_cast<const char*>(file.data()), kRecordBytes));
    // A key without a NUL in its 32 bytes is refused before the bare pointer is passed on.
    if (key.size() == kRecordBytes || !IsCoordDiffSetKey(key.data())) return false;
    DifRecord read;
    for (std::size_t k = 0; k < read.values.size(); ++k) {
        read.values[k] =
            static_cast<int32_t>(LoadLe32(file.data() + static_cast<std::size_t>(record) * kRecordBytes + 4 * k));
    }
    if (read.values[difvalue::kTextureWidth] == 0 || read.values[difvalue::kTextureHeight] == 0) return false;
    // Written only after all checks, so a failure leaves the caller's value unchanged;
    // ReadRobotDif zeroes it instead.
    out = read;
    return true;
}

bool ReadRobotDif(std::span<const uint8_t> file, DifRecord& out) {
    out = DifRecord{};
    if (file.size() < kRecordBytes) return false;
    for (std::size_t k = 0; k < out.values.size(); ++k)
        out.values[k] = static_cast<int32_t>(LoadLe32(file.data() + 4 * k));
    return true;
}

// The kind must already be masked with 0xF0: 0x12 would give the face placement.
const DifRecord& DefaultDifRecord(uint32_t kind) {
    if (kind == 0x10) return kDefaultWhole;
    if (kind == 0x30) return kDefaultCloseUp;
    return kDefaultFace;
}
