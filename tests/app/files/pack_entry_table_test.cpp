/*
 * Checks that a table of packed sub-entries reads back what the writer stored, and that wrong
 * numbers in it yield nothing. The first test makes a round trip through the writer; the second
 * lays out its images by hand, as it needs headers that contradict their data. An absent sub-entry
 * reads as a null pointer with size 0.
 */
#include "app/files/pack_entry_table.h"
#include "contentkit/le_bytes.h"
#include "contentkit/pack_entry_table_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(PackEntryTable, ReadsTheSubEntriesTheWriterPacks) {
    const std::vector<Bytes> subs = {{1, 2, 3}, {}, {9, 8, 7, 6, 5}};
    const Bytes image = contentkit::WritePackEntryTable(subs);
    const PackEntryTable table(image);
    ASSERT_TRUE(table.IsValid());
    ASSERT_EQ(table.GetCount(), 3u);
    for (uint32_t n = 0; n < 3; ++n) {
        // The empty sub-entry 1 must still give a pointer, because null means absent.
        ASSERT_NE(table.GetEntry(n), nullptr) << n;
        EXPECT_EQ(table.GetEntrySize(n), subs[n].size());
        EXPECT_EQ(Bytes(table.GetEntry(n), table.GetEntry(n) + table.GetEntrySize(n)), subs[n]);
    }
    EXPECT_EQ(table.GetEntry(3), nullptr);
    EXPECT_EQ(table.GetEntrySize(3), 0u);
}

// A table from a file whose numbers point outside it: the sub-entries it cannot hold read as absent.
TEST(PackEntryTable, RefusesWhatLiesOutsideTheBuffer) {
    // Each sub-entry ends where the next offset begins, so a sound table holds count + 1 offsets
    // after its 12-byte header.
    auto table = [](uint32_t count, uint32_t offsetsAt, uint32_t dataAt, std::vector<uint32_t> offsets,
                    std::size_t data) {
        Bytes b;
        contentkit::PutU32(b, count);
        contentkit::PutU32(b, offsetsAt);
        contentkit::PutU32(b, dataAt);
        for (uint32_t o : offsets) contentkit::PutU32(b, o);
        b.resize(b.size() + data, 0xAB);
        return b;
    };
    struct Case {
        const char* what;
        Bytes image;
        bool valid;
        uint32_t entry;
    };
    // A header that does not fit invalidates the table; a bad offset pair leaves it valid. In the
    // fifth case the image has 12 + 8 + 4 = 24 bytes, but sub-entry 0 would run from 20 to 84.
    const std::vector<Case> cases = {
        {"shorter than the header", Bytes{1, 0, 0, 0, 12}, false, 0},
        {"offset array past the end", table(1000, 12, 12, {0, 4}, 4), false, 0},
        {"count so large the array size wraps", table(0xFFFFFFFF, 12, 12, {0, 4}, 4), false, 0},
        {"data area past the end", table(1, 12, 4096, {0, 4}, 4), false, 0},
        {"sub-entry past the end", table(1, 12, 20, {0, 64}, 4), true, 0},
        {"offsets running backwards", table(2, 12, 24, {4, 0, 4}, 8), true, 0},
    };
    for (const Case& c : cases) {
        const PackEntryTable t(c.image);
        EXPECT_EQ(t.IsValid(), c.valid) << c.what;
        EXPECT_EQ(t.GetEntry(c.entry), nullptr) << c.what;
        EXPECT_EQ(t.GetEntrySize(c.entry), 0u) << c.what;
    }
}

}  // namespace
