// The "MTFL" reader: which top chunk and sub-chunks it stores, what its requests hand out, and one malformed image
// per check on outside data, each opened from an exact-size copy (the test build runs under AddressSanitizer).
#include "contentkit/le_bytes.h"
#include "contentkit/scenario_file_writer.h"
#include "data/scenario/scenario_bin_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace vela::mt;
using namespace vela::mt::scenario::def;
using Bytes = std::vector<uint8_t>;

// Takes the characters without a terminating zero, so chunk sizes in these tests equal the text
// lengths: "abc" fills three bytes.
Bytes Data(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Opens an exact-size copy of `file` (kept in `copy`, which must outlive the reader's use).
int OpenCopy(ScenarioBinData& reader, const Bytes& file, int kind, std::unique_ptr<uint8_t[]>& copy) {
    // This frees the image of an earlier OpenCopy. Ranges requested from that image are dead from
    // here on, and a reader being reopened must start over without looking at its old one.
    copy.reset(new uint8_t[file.size()]);
    std::copy(file.begin(), file.end(), copy.get());
    return reader.Open(copy.get(), file.size(), kind);
}

Bytes File(std::initializer_list<Bytes> tops) {
    const std::vector<Bytes> chunks(tops);
    return contentkit::BuildScenarioFile(chunks);
}

Bytes Top(std::string_view tag, std::initializer_list<Bytes> subs) {
    const std::vector<Bytes> chunks(subs);
    return contentkit::ScenarioTopChunk(tag, chunks);
}

// Builds the text from the two ends of the range, since chunk data carries no terminator to stop
// at.
std::string Text(const BaseOfRequestDataContain& c) { return std::string(c.begin, c.end); }

// One file serves three opens by the same reader, so each open must also drop what the one before
// had found.
TEST(ScenarioFile, OpensTheFirstTopChunkOfTheKindAndHandsOutItsSubChunks) {
    const Bytes events(128, 1);
    const Bytes file = File({
        Top("sdem", {contentkit::ScenarioPlainChunk("jstr", Data("demo"))}),
        Top("kwrb", {contentkit::ScenarioPlainChunk("jstr", Data("first")),
                     contentkit::ScenarioCountedChunk("lkke", Bytes(40, 2), 1)}),
        Top("kwrb", {contentkit::ScenarioPlainChunk("jstr", Data("second"))}),
        Top("dlev", {contentkit::ScenarioPlainChunk("evtb", Bytes(8, 0)),
                     contentkit::ScenarioCountedChunk("evnt", events, 2),
                     contentkit::ScenarioKeywordChunk("kywd", Bytes(12, 0), 1, 1),
                     contentkit::ScenarioPlainChunk("jstr", Data("talk"))}),
    });
    std::unique_ptr<uint8_t[]> copy;
    ScenarioBinData reader;
    // The reader has to step over "sdem" to reach the first "kwrb". The later "kwrb" with "second"
    // is neither merged in nor preferred.
    ASSERT_EQ(OpenCopy(reader, file, kScenarioKeyword, copy), kScenarioOpened);
    EXPECT_EQ(reader.GetKind(), kScenarioKeyword);
    ContainJoinedStringData joined;
    ASSERT_TRUE(reader.RequestJoinedString(joined));
    EXPECT_EQ(Text(joined), "first");
    ContainLike_KW_EXPLData links;
    ASSERT_TRUE(reader.RequestKeywordLinks(links));
    EXPECT_EQ(links.count, 1);
    EXPECT_EQ(links.end - links.begin, 40);
    ContainEventData none;
    // The file does have an "evnt", but in the "dlev" top chunk. Requests look only inside the top
    // chunk that was opened.
    EXPECT_FALSE(reader.RequestEvents(none));

    ASSERT_EQ(OpenCopy(reader, file, kScenarioDialogueEvent, copy), kScenarioOpened);
    ContainEventTableData table;
    ContainEventData evnt;
    ContainKeywordData kywd;
    EXPECT_TRUE(reader.RequestEventTable(table));
    ASSERT_TRUE(reader.RequestEvents(evnt));
    EXPECT_EQ(evnt.count, 2);
    EXPECT_EQ(evnt.end - evnt.begin, 128);
    ASSERT_TRUE(reader.RequestKeywords(kywd));
    EXPECT_EQ(kywd.groupCount, 1);
    EXPECT_EQ(kywd.idCount, 1);
    ASSERT_TRUE(reader.RequestJoinedString(joined));
    EXPECT_EQ(Text(joined), "talk");
    // The links were available under the keyword kind, so a success here would mean that a find
    // from the previous open had survived.
    EXPECT_FALSE(reader.RequestKeywordLinks(links));

    // No "aidt" top chunk: a bad file, and the reader is closed.
    EXPECT_EQ(OpenCopy(reader, file, kScenarioAiData, copy), kScenarioBadFile);
    EXPECT_EQ(reader.GetKind(), kScenarioNone);
    // The range still points at "talk" in the image that OpenCopy has just released. Clearing it
    // leaves no stale pointers in the container passed to the closed reader.
    joined.begin = joined.end = nullptr;
    EXPECT_FALSE(reader.RequestJoinedString(joined));
}

TEST(ScenarioFile, StoresOnlyTheSubChunksOfItsKind) {
    // "evtb" without "evnt": neither is stored. A "jstr" inside "aidt" is not stored.
    const Bytes file = File({
        Top("sdem", {contentkit::ScenarioPlainChunk("evtb", Bytes(8, 0)),
                     contentkit::ScenarioPlainChunk("jstr", Data("x"))}),
        Top("aidt", {contentkit::ScenarioPlainChunk("jstr", Data("y")),
                     contentkit::ScenarioCountedChunk("aitk", Bytes(80, 0), 1),
                     contentkit::ScenarioPlainChunk("oepa", Bytes(2, 0)),
                     contentkit::ScenarioCountedChunk("aigp", Bytes(4, 0), 0),
                     contentkit::ScenarioPlainChunk("aigl", Bytes(2, 0))}),
    });
    std::unique_ptr<uint8_t[]> copy;
    ScenarioBinData reader;
    ASSERT_EQ(OpenCopy(reader, file, kScenarioStoryDemo, copy), kScenarioOpened);
    ContainEventTableData table;
    ContainEventData events;
    EXPECT_FALSE(reader.RequestEventTable(table));
    EXPECT_FALSE(reader.RequestEvents(events));
    // A refused request leaves a fresh container with a null begin, so a caller does not receive
    // half of the event pair.
    EXPECT_EQ(table.begin, nullptr);
    ContainJoinedStringData joined;
    EXPECT_TRUE(reader.RequestJoinedString(joined));

    ASSERT_EQ(OpenCopy(reader, file, kScenarioAiData, copy), kScenarioOpened);
    EXPECT_FALSE(reader.RequestJoinedString(joined));
    ContainAiAllThinkData thinks;
    ContainAiOneElementThinkPackedData one;
    ContainAiAllGroupData groups;
    ContainAiGlobalData global;
    EXPECT_TRUE(reader.RequestAiThinks(thinks));
    EXPECT_TRUE(reader.RequestAiOneElementThinks(one));
    // The answer depends on the declared count as well as on the chunk being there. The range is
    // filled in even though the request is refused, so callers must go by the answer and not by a
    // non-null begin.
    EXPECT_FALSE(reader.RequestAiGroups(groups));  // N is 0
    EXPECT_EQ(groups.end - groups.begin, 4);
    EXPECT_TRUE(reader.RequestAiGlobal(global));
}

// Patches a little-endian int32 into a copy of `file`.
Bytes Patched(Bytes file, std::size_t at, int32_t value) {
    // `file` is taken by value, so the well-formed images stay intact and one row's damage does
    // not reach the next. Nested calls combine two patches.
    contentkit::PatchU32(file, at, static_cast<uint32_t>(value));
    return file;
}

// The footer is looked for at A + B, the int32 values at offsets 8 and 16. In a good file A is 32
// and B is the size less 44, which leads to the 12-byte footer at the end. In a chunk header, the
// step to the next chunk is at offset 4 and the data length at offset 12.
TEST(ScenarioFile, RefusesMalformedImages) {
    // A keyword file: header 32, "kwrb" at 32 (data from 48), "jstr" at 48 (data "abc" from 64), "lkke" at 67.
    const Bytes good = File({Top("kwrb", {contentkit::ScenarioPlainChunk("jstr", Data("abc")),
                                          contentkit::ScenarioCountedChunk("lkke", Bytes(40, 0), 1)})});
    const std::size_t footer = good.size() - 12;
    Bytes noSrc = good;
    // Damages the last byte of the file only, so the footer is still found in the right place and
    // is refused for its content.
    noSrc[footer + 11] = '<';
    // An empty "sdem" stands before the wanted chunk, so the reader must use the top step at 32 +
    // 4 = 36 to get to "kwrb". In `good` the wanted chunk comes first, and a bad step there might
    // go unread.
    Bytes shortStep = File({Top("sdem", {}), Top("kwrb", {contentkit::ScenarioPlainChunk("jstr", Data("a"))})});
    // Puts a chunk in front of "jstr" for the same reason, with its step at 48 + 4 = 52. The two
    // sub-chunks take 17 bytes each, 34 together, so a step of 30 leaves 4 bytes where a 16-byte
    // header should be.
    Bytes subStep = File({Top("kwrb", {contentkit::ScenarioPlainChunk("evtb", Data("a")),
                                       contentkit::ScenarioPlainChunk("jstr", Data("a"))})});
    // `result` separates damage from emptiness: a length of 0 in the file header or in the top
    // chunk answers kScenarioNoData, the other rows kScenarioBadFile.
    struct Case {
        const char* what;
        Bytes file;
        int result;
    } cases[] = {
        {"the footer without \"src>\"", noSrc, kScenarioBadFile},
        {"B is 0", Patched(good, 16, 0), kScenarioNoData},
        {"no magic", Patched(good, 0, 0x4c46544e), kScenarioBadFile},
        {"shorter than the header", Bytes(good.begin(), good.begin() + 20), kScenarioBadFile},
        {"the footer past the end", Patched(good, 16, static_cast<int32_t>(good.size())), kScenarioBadFile},
        {"the footer before the header", Patched(good, 8, -1000), kScenarioBadFile},
        {"the footer at the header's end", Patched(good, 8, 32 - static_cast<int32_t>(good.size() - 44)), kScenarioBadFile},
        {"A + B overflowing", Patched(Patched(good, 8, INT32_MAX), 16, INT32_MAX), kScenarioBadFile},
        {"the image cut before the footer's end", Bytes(good.begin(), good.end() - 1), kScenarioBadFile},
        {"a top step of 0", Patched(shortStep, 36, 0), kScenarioBadFile},
        {"a negative top step", Patched(shortStep, 36, -32), kScenarioBadFile},
        {"a top step past the footer", Patched(shortStep, 36, 4096), kScenarioBadFile},
        {"the top data past the footer", Patched(good, 44, 200), kScenarioBadFile},
        {"a top chunk without data", Patched(good, 44, 0), kScenarioNoData},
        {"a sub-chunk step of 0", Patched(subStep, 52, 0), kScenarioBadFile},
        {"a sub-chunk step shorter than a header", Patched(subStep, 52, 8), kScenarioBadFile},
        {"a top step shorter than a header", Patched(shortStep, 36, 8), kScenarioBadFile},
        {"a sub-chunk step leaving a partial header", Patched(subStep, 52, 30), kScenarioBadFile},
        {"sub-chunk data past the top chunk", Patched(good, 60, 100), kScenarioBadFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<uint8_t[]> copy;
        ScenarioBinData reader;
        EXPECT_EQ(OpenCopy(reader, c.file, kScenarioKeyword, copy), c.result);
        ContainJoinedStringData joined;
        // A failed open must leave nothing to request, even where the damage comes after a "jstr"
        // that could be read.
        EXPECT_FALSE(reader.RequestJoinedString(joined));
    }

    // "lkke" is looked for at request time: a malformed one is refused there.
    std::unique_ptr<uint8_t[]> copy;
    ScenarioBinData reader;
    ContainLike_KW_EXPLData links;
    // The unpatched file goes first to show that the request can succeed, and it leaves `links`
    // pointing at real data.
    ASSERT_EQ(OpenCopy(reader, good, kScenarioKeyword, copy), kScenarioOpened);
    EXPECT_TRUE(reader.RequestKeywordLinks(links));
    // Offset 79 is the data length of "lkke" (67 + 12), raised from 40 to 41, one byte more than
    // its single record. Opening still succeeds because the chunk is not examined until it is
    // requested.
    ASSERT_EQ(OpenCopy(reader, Patched(good, 79, 41), kScenarioKeyword, copy), kScenarioOpened);
    EXPECT_FALSE(reader.RequestKeywordLinks(links));
    // `links` was filled by the successful request above, so a null begin shows that a refusal
    // clears the container. Otherwise it would keep pointing into the image that has been freed.
    EXPECT_EQ(links.begin, nullptr);
}

}  // namespace
