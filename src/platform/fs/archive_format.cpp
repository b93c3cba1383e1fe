/*
 * Checks an archive's header and entry table against the format and builds two sorted views of the
 * entries, one by index and one by folded name, for binary search. The header has to be read
 * first, because its sizes bound the table parse and what that reserves. A table is accepted whole
 * or left empty. The key check is stored separately, after the parse, since parsing starts by
 * clearing everything.
 */
#include "platform/fs/archive_format.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace plat::fs {

namespace {

// Little-endian reads that never pass the end of their span.
class TableReader {
public:
    explicit TableReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    std::size_t Remaining() const { return bytes_.size() - pos_; }
    bool U16(uint16_t& v) { return Read(v); }
    bool U32(uint32_t& v) { return Read(v); }
    bool U64(uint64_t& v) { return Read(v); }
    bool Bytes(std::size_t n, std::span<const uint8_t>& out) {
        // Compared with what is left instead of adding to the position, so a huge length cannot
        // wrap around. The span handed out is a view into the source bytes, not a copy.
        if (n > Remaining()) return false;
        out = bytes_.subspan(pos_, n);
        pos_ += n;
        return true;
    }

private:
    template <typename T>
    bool Read(T& v) {
        if (sizeof(T) > Remaining()) return false;
        T value = 0;
        // Lowest byte first: 0x34 0x12 reads as 0x1234. The byte is widened to T before shifting,
        // since a shift of up to 56 bits would not fit an int.
        for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<T>(static_cast<T>(bytes_[pos_ + i]) << (8 * i));
        pos_ += sizeof(T);
        v = value;
        return true;
    }
    std::span<const uint8_t> bytes_;
    std::size_t pos_ = 0;
};

char FoldNameChar(char c) {
    if (c == '\\') return '/';
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    return c;
}

// <0, 0, >0 as a sorts before, with, after b, ignoring ASCII case and the kind of slash.
int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Compared as unsigned so that UTF-8 bytes from 0x80 up sort after ASCII whether or not
        // char is signed.
        const auto ca = static_cast<unsigned char>(FoldNameChar(a[i]));
        const auto cb = static_cast<unsigned char>(FoldNameChar(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool ReadArchiveHeader(std::span<const uint8_t> bytes, uint64_t fileSize, ArchiveHeader& out) {
    // Checking fileSize here also keeps the subtractions from it below from wrapping.
    if (bytes.size() < kArchiveHeaderSize || fileSize < kArchiveHeaderSize) return false;
    if (std::memcmp(bytes.data(), kArchiveMagic, sizeof kArchiveMagic) != 0) return false;
    TableReader r(bytes.subspan(4, kArchiveHeaderSize - 4));
    uint32_t version = 0;
    ArchiveHeader h;
    if (!r.U32(version) || !r.U32(h.entryCount) || !r.U32(h.tableSize)) return false;
    if ((version != kArchiveVersion && version != kArchiveVersionNoKeyCheck) || h.entryCount > kMaxArchiveEntries) {
        return false;
    }
    h.version = version;
    if (h.tableSize > fileSize - kArchiveHeaderSize) return false;
    // Relies on the line before: the table is known to fit, so the remainder cannot go below zero.
    if (h.HasKeyCheck() && kArchiveKeyCheckSize > fileSize - kArchiveHeaderSize - h.tableSize) return false;
    // Every record takes at least its fixed part and one name byte.
    if (static_cast<uint64_t>(h.entryCount) * (kArchiveRecordSize + 1) > h.tableSize) return false;
    // Written only once every check has passed, so a refused header leaves the caller's value
    // untouched.
    out = h;
    return true;
}

void ArchiveTable::SetKeyCheck(std::span<const uint8_t> bytes) {
    // Any other length counts as having no key check.
    hasKeyCheck_ = bytes.size() == kArchiveKeyCheckSize;
    if (hasKeyCheck_) std::memcpy(keyCheck_, bytes.data(), kArchiveKeyCheckSize);
}

bool ArchiveTable::Parse(const ArchiveHeader& header, std::span<const uint8_t> tableBytes, uint64_t fileSize) {
    Clear();
    if (tableBytes.size() != header.tableSize) return false;
    const uint64_t dataStart = header.DataStart();
    try {
        // ReadArchiveHeader has limited the count to what the table can hold, so a tiny file
        // cannot ask for a huge reservation. The table's size is an upper bound for the names.
        entries_.reserve(header.entryCount);
        byName_.reserve(header.entryCount);
        names_.reserve(tableBytes.size());
        TableReader r(tableBytes);
        for (uint32_t i = 0; i < header.entryCount; ++i) {
            uint32_t index = 0;
            uint16_t nameLength = 0, zero = 0;
            EntryInfo e;
            std::span<const uint8_t> name;
            if (!r.U32(index) || !r.U16(nameLength) || !r.U16(zero) || !r.U64(e.offset) || !r.U32(e.storedSize) ||
                !r.U32(e.size) || !r.Bytes(nameLength, name)) {
                Clear();
                return false;
            }
            // A stored index above 0x7FFFFFFF turns negative here and is refused below.
            e.index = static_cast<int32_t>(index);
            const bool badName = nameLength == 0 || nameLength > kMaxArchiveNameLength ||
                                 std::find(name.begin(), name.end(), uint8_t{0}) != name.end();
            // The offset is compared with the file size first, so the subtraction cannot wrap. In
            // a file of 1000 bytes, an entry at 990 with 20 stored bytes is refused because only
            // 10 remain.
            const bool badPlace = e.offset < dataStart || e.offset > fileSize || e.storedSize > fileSize - e.offset;
            if (e.index < 0 || zero != 0 || badName || badPlace || e.storedSize != e.size) {
                Clear();
                return false;
            }
            // Names are kept as offsets into names_, and the last field is the record's place in
            // the table until it is remapped after sorting.
            byName_.push_back({static_cast<uint32_t>(names_.size()), nameLength, i});
            names_.insert(names_.end(), name.begin(), name.end());
            entries_.push_back(e);
        }
        if (r.Remaining() != 0) {
            Clear();
            return false;
        }
        // Sort by index (keeping byName_'s references valid) and by folded name; refuse duplicates of either.
        std::vector<uint32_t, KitAllocator<uint32_t>> order(entries_.size());
        for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](uint32_t a, uint32_t b) { return entries_[a].index < entries_[b].index; });
        std::vector<uint32_t, KitAllocator<uint32_t>> position(entries_.size());
        std::vector<EntryInfo, KitAllocator<EntryInfo>> sorted;
        sorted.reserve(entries_.size());
        for (uint32_t i = 0; i < order.size(); ++i) {
            // The inverse of order: table indices 7, 3, 5 sort as order 1, 2, 0, so position
            // becomes 2, 0, 1 and a name can follow its entry to the new place.
            position[order[i]] = i;
            sorted.push_back(entries_[order[i]]);
            // After sorting, equal indices are neighbours, so comparing with the previous entry
            // finds every duplicate.
            if (i > 0 && sorted[i].index == sorted[i - 1].index) {
                Clear();
                return false;
            }
        }
        entries_.swap(sorted);
        for (Named& n : byName_) n.entry = position[n.entry];
        std::sort(byName_.begin(), byName_.end(),
                  [&](const Named& a, const Named& b) { return CompareFolded(NameOf(a), NameOf(b)) < 0; });
        for (std::size_t i = 1; i < byName_.size(); ++i) {
            // "Data\A.bin" and "data/a.bin" compare equal here, so an archive holding both is
            // refused.
            if (CompareFolded(NameOf(byName_[i - 1]), NameOf(byName_[i])) == 0) {
                Clear();
                return false;
            }
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory looks the same to the caller as a malformed table: false and an
        // empty table.
        Clear();
        return false;
    }
    return true;
}

std::string_view ArchiveTable::NameOf(const Named& n) const {
    return std::string_view(names_.data() + n.nameOffset, n.nameLength);
}

const EntryInfo* ArchiveTable::FindByIndex(int32_t index) const {
    // The returned pointer leads into entries_ and is good only until the table is parsed again,
    // cleared, moved or destroyed.
    auto it = std::lower_bound(entries_.begin(), entries_.end(), index,
                               [](const EntryInfo& e, int32_t wanted) { return e.index < wanted; });
    return it != entries_.end() && it->index == index ? &*it : nullptr;
}

const EntryInfo* ArchiveTable::FindByName(std::string_view name) const {
    // The search must use the same comparison that sorted byName_, or it would miss names that are
    // present.
    auto it = std::lower_bound(byName_.begin(), byName_.end(), name,
                               [&](const Named& n, std::string_view wanted) { return CompareFolded(NameOf(n), wanted) < 0; });
    if (it == byName_.end() || CompareFolded(NameOf(*it), name) != 0) return nullptr;
    return &entries_[it->entry];
}

void ArchiveTable::Clear() {
    // Give the memory back, not only the elements: a table lives as long as its bind.
    decltype(entries_)().swap(entries_);
    decltype(byName_)().swap(byName_);
    decltype(names_)().swap(names_);
    // The stored bytes stay as they were, so KeyCheck means something only while HasKeyCheck is
    // true.
    hasKeyCheck_ = false;
}

bool ParseArchiveImage(std::span<const uint8_t> image, ArchiveTable& out) {
    // Cleared up front because a refused header returns before Parse would do it.
    out.Clear();
    ArchiveHeader header;
    if (!ReadArchiveHeader(image, image.size(), header)) return false;
    if (!out.Parse(header, image.subspan(kArchiveHeaderSize, header.tableSize), image.size())) return false;
    if (header.HasKeyCheck()) out.SetKeyCheck(image.subspan(header.KeyCheckOffset(), kArchiveKeyCheckSize));
    return true;
}

}  // namespace plat::fs
