/*
 * Holds the event layer's id tables in one global object and fills them from a single chunk.
 * Loading parses the chunk front to back into a local set of tables and assigns it over the global
 * one after the last read has succeeded, so a refused chunk changes nothing. The getters return
 * views into the global arrays, not copies, so a later load, setter or clear shows through a view
 * already handed out, while the view keeps its old length. The setters replace one table each and
 * leave the others alone.
 */
#include "data/master/event_id_tables.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

namespace {

constexpr std::size_t kPairBytes = 8;
// Sizes as stored in the chunk; the fields are copied out one by one, so the layout of the structs
// does not matter.
constexpr std::size_t kRelationBytes = 12;

struct EventIdTables {
    std::array<int32_t, kPilotIndexCount> pilots;
    std::array<int32_t, kRobotIndexCount> robots;
    std::array<PilotGroupPair, kPilotGroupPairCount> pairs{};
    std::size_t pairCount = 0;
    std::array<PilotRelationRow, kPilotRelationRowCount> relations{};
    std::size_t relationCount = 0;
    std::array<PilotGroupLinkRecord, kPilotGroupLinkCapacity> links{};
    std::size_t linkCount = 0;

    // Zero would read as an id, so unused index slots start at -1. The other tables need no
    // filler, as their counts tell what is listed.
    EventIdTables() {
        pilots.fill(-1);
        robots.fill(-1);
    }
};

EventIdTables g_idTables;

constexpr uint8_t kNoLinkedGroup = 0xFF;
// Groups 0 to 254 pass through unchanged.
int32_t LinkedGroup(uint8_t byte) { return byte == kNoLinkedGroup ? -1 : byte; }

// Reads little-endian values from the chunk; any read past its end fails it.
class ChunkCursor {
public:
    explicit ChunkCursor(std::span<const uint8_t> data) : data_(data) {}
    bool Read(void* out, std::size_t size) {
        // at_ does not pass the size, so the subtraction cannot wrap, whereas at_ + size could. A
        // failed read leaves the position where it was.
        if (data_.size() - at_ < size) return false;
        std::memcpy(out, data_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool AtEnd() const { return at_ == data_.size(); }
    bool ReadCount(uint32_t limit, const char* what, uint32_t& count) {
        if (!Read(&count, sizeof count)) return Fail(what, "its count is missing");
        // The loops that follow index fixed arrays by this count, so it has to be bounded before
        // the first row is read.
        if (count > limit) return Fail(what, "its count is above the table size");
        return true;
    }
    static bool Fail(const char* what, const char* why) {
        std::fprintf(stderr, "master data chunk \"%s\": the %s table is refused (%s)\n", kEventIdTablesTag, what, why);
        return false;
    }

private:
    std::span<const uint8_t> data_;
    std::size_t at_ = 0;
};

// A count of 3 fills ids[0] to ids[2] and leaves the rest at -1; a count of 0 is accepted.
bool ReadIds(ChunkCursor& cursor, const char* what, std::span<int32_t> ids) {
    uint32_t count = 0;
    if (!cursor.ReadCount(static_cast<uint32_t>(ids.size()), what, count)) return false;
    std::fill(ids.begin(), ids.end(), -1);
    for (uint32_t i = 0; i < count; ++i) {
        if (!cursor.Read(&ids[i], sizeof(int32_t))) return ChunkCursor::Fail(what, "the data ends early");
    }
    return true;
}

}  // namespace

bool LoadEventIdTables(std::span<const uint8_t> data) {
    EventIdTables read;
    ChunkCursor cursor(data);
    if (!ReadIds(cursor, "pilot index", read.pilots) || !ReadIds(cursor, "robot index", read.robots)) return false;
    uint32_t pairCount = 0;
    if (!cursor.ReadCount(kPilotGroupPairCount, "pilot group", pairCount)) return false;
    for (uint32_t i = 0; i < pairCount; ++i) {
        uint8_t bytes[kPairBytes];
        // Bytes 6 and 7 of a pair are read but not used: 05 00 00 00 02 00 00 00 becomes pilot 5,
        // group 2.
        if (!cursor.Read(bytes, kPairBytes)) return ChunkCursor::Fail("pilot group", "the data ends early");
        std::memcpy(&read.pairs[i].pilotId, bytes, sizeof(int32_t));
        std::memcpy(&read.pairs[i].group, bytes + 4, sizeof(uint16_t));
    }
    read.pairCount = pairCount;
    uint32_t relationCount = 0;
    // The chunk may end exactly here, and both remaining counts then stay 0. One to three
    // left-over bytes are not an end but a missing count, and the whole chunk is refused.
    if (!cursor.AtEnd() && !cursor.ReadCount(kPilotRelationRowCount, "pilot relation", relationCount)) return false;
    for (uint32_t i = 0; i < relationCount; ++i) {
        uint8_t bytes[kRelationBytes];
        if (!cursor.Read(bytes, kRelationBytes)) return ChunkCursor::Fail("pilot relation", "the data ends early");
        PilotRelationRow& row = read.relations[i];
        std::memcpy(&row.pilotId, bytes, sizeof(int32_t));
        std::memcpy(&row.kind, bytes + 4, sizeof(int16_t));
        std::memcpy(&row.reserved, bytes + 6, sizeof(int16_t));
        std::memcpy(&row.value, bytes + 8, sizeof(int32_t));
    }
    read.relationCount = relationCount;
    uint32_t linkCount = 0;
    if (!cursor.AtEnd() && !cursor.ReadCount(kPilotGroupLinkCapacity, "pilot-group link", linkCount)) return false;
    for (uint32_t i = 0; i < linkCount; ++i) {
        uint8_t bytes[2];
        if (!cursor.Read(bytes, 2)) return ChunkCursor::Fail("pilot-group link", "the data ends early");
        // The bytes 03 FF become {3, -1}. The record's position is the group it belongs to, so the
        // order must be kept.
        read.links[i] = {LinkedGroup(bytes[0]), LinkedGroup(bytes[1])};
    }
    read.linkCount = linkCount;
    // The single point where the live tables change; each failure above returns before it.
    g_idTables = read;
    return true;
}

// Covers all 925 slots, so callers have to expect -1 entries, unlike the views below that stop at
// their count.
std::span<const int32_t> GetPilotIndexTable() { return g_idTables.pilots; }
std::span<const int32_t> GetRobotIndexTable() { return g_idTables.robots; }
std::span<const PilotGroupPair> GetPilotGroupPairs() { return {g_idTables.pairs.data(), g_idTables.pairCount}; }

void SetPilotGroupPairs(std::span<const PilotGroupPair> pairs) {
    // Pairs past the capacity are dropped silently. Old entries beyond a smaller new count stay in
    // the array but are outside the view.
    g_idTables.pairCount = std::min(pairs.size(), g_idTables.pairs.size());
    std::copy_n(pairs.begin(), g_idTables.pairCount, g_idTables.pairs.begin());
}

std::span<const PilotRelationRow> GetPilotRelationRows() {
    return {g_idTables.relations.data(), g_idTables.relationCount};
}

void SetPilotRelationRows(std::span<const PilotRelationRow> rows) {
    g_idTables.relationCount = std::min(rows.size(), g_idTables.relations.size());
    std::copy_n(rows.begin(), g_idTables.relationCount, g_idTables.relations.begin());
}

bool GetPilotGroupLinkTable(std::span<const PilotGroupLinkRecord>& records) {
    // On false the caller's span is left untouched. A chunk that loaded well but carried no links
    // ends up here too.
    if (g_idTables.linkCount == 0) return false;
    records = {g_idTables.links.data(), g_idTables.linkCount};
    return true;
}

void SetPilotGroupLinkRecords(std::span<const PilotGroupLinkRecord> records) {
    g_idTables.linkCount = std::min(records.size(), g_idTables.links.size());
    std::copy_n(records.begin(), g_idTables.linkCount, g_idTables.links.begin());
}

// A fresh object brings back the -1 fill through its constructor, which zeroing the memory would
// not.
void ClearEventIdTables() { g_idTables = EventIdTables{}; }
