// Scenario data: what the eleven handlers make of a file, and one malformed file per check on outside data, each
// failing the load with 2 (files are loaded from exact-size copies; the test build runs under AddressSanitizer).
#include "contentkit/le_bytes.h"
#include "contentkit/scenario_file_writer.h"
#include "data/master/runtime_build.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/scenario/scenario_bin_data.h"
#include "data/scenario/scenario_data.h"
#include "data/scenario/scramble_key.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using namespace vela::mt;
using contentkit::PutU16;
using contentkit::PutU32;
using Bytes = std::vector<uint8_t>;

// The copy is freed when this returns, so whatever a test later reads from `data` (texts, groups,
// thinks) must be memory that ScenarioData owns. A loaded pointer still aimed at the image would
// show up as a use after free.
int LoadCopy(ScenarioData& data, const Bytes& file, int kind) {
    std::unique_ptr<uint8_t[]> copy(new uint8_t[file.size()]);
    std::copy(file.begin(), file.end(), copy.get());
    return data.Load(copy.get(), file.size(), kind);
}

// Wraps the sub-chunks in a single top chunk, so the kind passed to LoadCopy must be the one that
// belongs to `tag`.
Bytes File(std::string_view tag, std::initializer_list<Bytes> subs) {
    const std::vector<Bytes> chunks(subs);
    const Bytes top[] = {contentkit::ScenarioTopChunk(tag, chunks)};
    return contentkit::BuildScenarioFile(top);
}

// The cast keeps the bit pattern of negative values, which lets a case write -1 as FF FF FF FF and
// hand the loader a negative count or event number.
Bytes Words(std::initializer_list<int32_t> values) {
    Bytes out;
    for (int32_t v : values) PutU32(out, static_cast<uint32_t>(v));
    return out;
}

// The 16-bit counterpart of Words for the AI lists: {2, 0, 1} becomes the six bytes 02 00 00 00 01
// 00.
Bytes Halves(std::initializer_list<int16_t> values) {
    Bytes out;
    for (int16_t v : values) PutU16(out, static_cast<uint16_t>(v));
    return out;
}

// `count` event records; event i gets text offset texts[i] and group number groups[i] where given.
Bytes Events(std::size_t count, std::vector<int32_t> texts = {}, std::vector<int32_t> groups = {}) {
    // Records start zeroed, so an event without a given text or group keeps 0 in that field,
    // meaning none. The patches below step by a literal 64, which must stay equal to
    // kScenarioEventSize, and neither list may be longer than `count`. The text offset of event 1
    // goes to byte 64 + 32 = 96 and its group number to 64 + 48 = 112.
    Bytes out(count * kScenarioEventSize, 0);
    for (std::size_t i = 0; i < texts.size(); ++i) contentkit::PatchU32(out, i * 64 + 32, texts[i]);
    for (std::size_t i = 0; i < groups.size(); ++i) contentkit::PatchU32(out, i * 64 + 48, groups[i]);
    return out;
}

// Loading keyword groups registers their ids with a process-wide builder whose room comes from a
// process-wide table. Both are set up and torn down around each case, so ids wanted by one case
// take no slots from the next.
class ScenarioDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A keyword builder an earlier case made read its room from the table before this one: made anew here.
        KeywordDataBuilder::DestroyInstance();
        // Room for eight wanted keyword ids.
        const Bytes constants = Words({0, 0, 8, 0});
        // The table has to be in place before a load first asks for the builder, because the
        // builder reads its room from here. The third word, 8, is the limit that the link test
        // fills exactly.
        rask::mt::DataOfRuntimeBuild::Instance()->SetEncyclopediaTable(19, constants.data(), 4);
    }
    void TearDown() override {
        KeywordDataBuilder::DestroyInstance();
        rask::mt::DataOfRuntimeBuild::Destroy();
    }
};

// Follows the numbers stored in a file to the pointers that replace them. Group numbers in events
// count from 1, with 0 for none, while event numbers in "evtb" count from 0.
TEST_F(ScenarioDataTest, LinksEventsGroupsAndTheEventTable) {
    contentkit::ScenarioStrings strings;
    strings.Add("");  // offset 0 names no text
    const int32_t hello = strings.Add("hello");
    const int32_t bye = strings.Add("bye");
    // Groups {x, 2, ids 4 5} and {x, 1, id 6}; event 1 names group 3 of 2.
    const Bytes groups = Words({0, 2, 4, 5, 0, 1, 6});
    // "evtb" holds pairs of event number and value: {3, 7} names event 3 and {0, 9} names event 0.
    // Events 0 and 1 ask for groups 2 and 3. Only two groups exist, so event 1 ends up without a
    // group, and the load still succeeds.
    const Bytes file = File("sdem", {contentkit::ScenarioPlainChunk("evtb", Words({3, 7, 0, 9})),
                                     contentkit::ScenarioCountedChunk("evnt", Events(4, {hello, bye}, {2, 3}), 4),
                                     contentkit::ScenarioKeywordChunk("kywd", groups, 2, 3), strings.Chunk()});
    ScenarioData data;
    ASSERT_EQ(LoadCopy(data, file, kScenarioStoryDemo), kScenarioDone);
    EXPECT_EQ(data.Kind(), kScenarioStoryDemo);
    ASSERT_EQ(data.Events().size(), 4u);
    EXPECT_STREQ(data.Events()[0].text, "hello");
    EXPECT_STREQ(data.Events()[1].text, "bye");
    EXPECT_EQ(data.Events()[2].text, nullptr);
    ASSERT_EQ(data.KeywordGroups().size(), 2u);
    EXPECT_EQ(data.Events()[0].group, &data.KeywordGroups()[1]);
    EXPECT_EQ(data.Events()[1].group, nullptr);  // group 3 of 2
    EXPECT_EQ(data.KeywordGroups()[0].count, 2);
    EXPECT_EQ(data.KeywordGroups()[0].ids[1], 5);
    EXPECT_EQ(data.KeywordGroups()[1].ids[0], 6);

    // Two pairs give three entries, because the loader closes the table with a null event and the
    // value -1. The table is handed out under the kind that was loaded, so the dialogue one stays
    // empty.
    const auto table = data.DemoEventTable();
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].event, &data.Events()[3]);
    EXPECT_EQ(table[0].value, 7);
    EXPECT_EQ(table[1].event, &data.Events()[0]);
    EXPECT_EQ(table[2].event, nullptr);
    EXPECT_EQ(table[2].value, -1);
    EXPECT_TRUE(data.DialogueEventTable().empty());

    // Every id was registered with the keyword builder.
    EXPECT_TRUE(KeywordDataBuilder::Instance()->AddWantedId(4));
    // Asking again for 4 just above must not take a second slot. If it did, four slots would be
    // gone, 10 to 13 would fill the rest and 14 would already be refused.
    for (int32_t fresh = 10; fresh < 15; ++fresh) EXPECT_TRUE(KeywordDataBuilder::Instance()->AddWantedId(fresh));
    EXPECT_FALSE(KeywordDataBuilder::Instance()->AddWantedId(15));  // 4, 5, 6 and five more fill the eight slots
}

// Texts are XORed with the key byte, except that bytes equal to 0 or to the key stay as they are.
// Plain XOR would turn a key byte into 0 and cut the text short, and would turn a terminating 0
// into the key. With the default key 0x5a, 'A' (0x41) is stored as 0x1b.
TEST_F(ScenarioDataTest, UnscramblesTheJoinedTextsKeepingZeroAndKeyBytes) {
    const uint8_t key = ScrambleKey();
    const Bytes raw = {static_cast<uint8_t>('A' ^ key), key, 0, static_cast<uint8_t>('b' ^ key)};
    ScenarioData data;
    ASSERT_EQ(LoadCopy(data, File("kwrb", {contentkit::ScenarioPlainChunk("jstr", raw)}), kScenarioKeyword),
              kScenarioDone);
    ASSERT_EQ(data.JoinedStringsSize(), 4u);
    // Reads two bytes more than JoinedStringsSize reports. The loader must keep two zero bytes
    // behind the block, so that a last text stored without its own terminator still ends.
    const std::string block(data.GetJoinedStrings(), 6);
    EXPECT_EQ(block, std::string({'A', static_cast<char>(key), '\0', 'b', '\0', '\0'}));
    EXPECT_TRUE(data.Events().empty());
}

// An unset or empty variable selects the default silently, while an unusable value selects it and
// logs a line. Out-of-range numbers must not wrap: 256 is not taken as 0, nor -1 as 255. "12x"
// shows that trailing characters spoil the whole value.
TEST(ScrambleKeySetting, ANumberFrom1To255OrTheDefaultWithALine) {
    struct Case {
        const char* value;
        uint8_t key;
        bool told;
    };
    for (const Case& c : {Case{nullptr, 0x5a, false}, Case{"", 0x5a, false}, Case{"7", 7, false},
                          Case{"0x3c", 0x3c, false}, Case{"255", 255, false}, Case{"0", 0x5a, true},
                          Case{"256", 0x5a, true}, Case{"-1", 0x5a, true}, Case{"abc", 0x5a, true},
                          Case{"12x", 0x5a, true}}) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        testsupport::ScopedEnv env("DUN_SCRAMBLE_KEY", c.value);
        // Capturing has to begin before the check, since the check is what writes the line. The
        // rows share one process, so the key must follow the changed variable and not stay at the
        // value of the row before.
        testsupport::CaptureLog();
        CheckScrambleKeySetting();
        const std::string told = testsupport::TakeCapturedErrorLog();
        EXPECT_EQ(ScrambleKey(), c.key);
        // The string is built from c.value only in rows that expect a line, and those have a
        // value. The unset row must keep `told` false, because a std::string cannot be made from a
        // null pointer.
        EXPECT_EQ(told, c.told ? "DUN_SCRAMBLE_KEY=" + std::string(c.value) +
                                     " is not a number from 1 to 255: the default 0x5a is used.\n"
                               : std::string());
    }
}

// The three AI lists count differently. "oepa" holds think numbers from 1, so {2, 0, 1} means the
// second think, none, the first. "aigp" holds pairs of group number and "oepa" position from 1, so
// {9, 1} leads through the first entry to the second think. "aigl" holds group indices from 0.
TEST_F(ScenarioDataTest, BuildsTheAiThinkData) {
    Bytes thinks(2 * kAiThinkSize, 0);
    thinks[0] = 11;
    thinks[kAiThinkSize] = 22;
    const Bytes file = File("aidt", {contentkit::ScenarioCountedChunk("aitk", thinks, 2),
                                     contentkit::ScenarioPlainChunk("oepa", Halves({2, 0, 1})),
                                     contentkit::ScenarioCountedChunk("aigp", Halves({9, 1, 4, 0}), 2),
                                     contentkit::ScenarioPlainChunk("aigl", Halves({1, 0, 1}))});
    ScenarioData data;
    ASSERT_EQ(LoadCopy(data, file, kScenarioAiData), kScenarioDone);
    ASSERT_EQ(data.AiOneElementThinks().size(), 3u);
    EXPECT_EQ(data.AiOneElementThinks()[0]->bytes[0], 22);
    EXPECT_EQ(data.AiOneElementThinks()[1], nullptr);
    ASSERT_EQ(data.AiGroups().size(), 2u);
    EXPECT_EQ(data.AiGroups()[0].number, 9);
    // oneElement points at a slot of the one-element list, not at a think, hence the extra
    // dereference. The list must therefore not move once the groups are linked to it.
    EXPECT_EQ(*data.AiGroups()[0].oneElement, &data.AiThinks()[1]);
    EXPECT_EQ(data.AiGroups()[1].oneElement, nullptr);
    // Three indices give four entries, the last a null that ends the list. Here 0 names the first
    // group and does not mean none, unlike in "oepa" and "aigp".
    const auto global = data.AiGlobal();
    ASSERT_EQ(global.size(), 4u);
    EXPECT_EQ(global[0], &data.AiGroups()[1]);
    EXPECT_EQ(global[1], &data.AiGroups()[0]);
    EXPECT_EQ(global[3], nullptr);
}

TEST_F(ScenarioDataTest, FailsOnMalformedChunks) {
    const Bytes jstr = contentkit::ScenarioPlainChunk("jstr", Bytes{'a', 0});
    const Bytes kywd = contentkit::ScenarioKeywordChunk("kywd", Words({0, 1, 3}), 1, 1);
    // Puts together a story demo whose remaining parts are valid, so that a row fails only for the
    // chunk it replaces. The keyword chunk is left out when no bytes are given.
    const auto story = [&](Bytes evtb, Bytes evnt, Bytes keywords = {}) {
        std::vector<Bytes> subs = {std::move(evtb), std::move(evnt), jstr};
        if (!keywords.empty()) subs.push_back(std::move(keywords));
        const Bytes top[] = {contentkit::ScenarioTopChunk("sdem", subs)};
        return contentkit::BuildScenarioFile(top);
    };
    const Bytes table = contentkit::ScenarioPlainChunk("evtb", Words({0, 1}));
    // `declared` is kept apart from the number of records written, so a row can make the count
    // lie: events(1, 2) claims 128 bytes over 64.
    const auto events = [](std::size_t n, int32_t declared, std::vector<int32_t> texts = {}) {
        return contentkit::ScenarioCountedChunk("evnt", Events(n, std::move(texts)), declared);
    };
    // With one think, one list entry and one group, the largest valid numbers are 1 in "oepa", 1
    // as an "aigp" position and 0 in "aigl".
    const auto ai = [](Bytes oepa, Bytes aigp, int32_t groups, Bytes aigl) {
        return File("aidt", {contentkit::ScenarioCountedChunk("aitk", Bytes(80, 0), 1),
                             contentkit::ScenarioPlainChunk("oepa", oepa),
                             contentkit::ScenarioCountedChunk("aigp", aigp, groups),
                             contentkit::ScenarioPlainChunk("aigl", aigl)});
    };
    // Several rows sit one step past a limit. Text offset 2 fails because "jstr" has two bytes, so
    // offsets end at 1. Event 1 and global group 1 fail because a single record has only index 0.
    // Think number 2 fails because numbers from 1 end at 1.
    struct Case {
        const char* what;
        Bytes file;
        int kind;
    } cases[] = {
        {"more events declared than the data holds", story(table, events(1, 2)), kScenarioStoryDemo},
        {"a negative event count", story(table, events(1, -1)), kScenarioStoryDemo},
        {"an event number past the events", story(contentkit::ScenarioPlainChunk("evtb", Words({1, 0})), events(1, 1)),
         kScenarioStoryDemo},
        {"a negative event number", story(contentkit::ScenarioPlainChunk("evtb", Words({-1, 0})), events(1, 1)),
         kScenarioStoryDemo},
        {"a text offset past the texts", story(table, events(1, 1, {2})), kScenarioStoryDemo},
        {"keyword groups without ids", story(table, events(1, 1),
                                             contentkit::ScenarioKeywordChunk("kywd", Words({0, 0, 0, 0}), 2, 1)),
         kScenarioStoryDemo},
        {"more ids than declared", story(table, events(1, 1),
                                         contentkit::ScenarioKeywordChunk("kywd", Words({0, 2, 3, 4}), 1, 1)),
         kScenarioStoryDemo},
        {"a group running past the data", story(table, events(1, 1),
                                                contentkit::ScenarioKeywordChunk("kywd", Words({0, 3, 3}), 1, 3)),
         kScenarioStoryDemo},
        {"a negative id count in a group", story(table, events(1, 1),
                                                 contentkit::ScenarioKeywordChunk("kywd", Words({0, -1, 3}), 1, 1)),
         kScenarioStoryDemo},
        {"more groups declared than the data holds", story(table, events(1, 1),
                                                           contentkit::ScenarioKeywordChunk("kywd", Words({0, 1, 3}),
                                                                                            9, 1)),
         kScenarioStoryDemo},
        {"an odd one-element list", ai(Bytes{1, 0, 0}, Halves({0, 1}), 1, Halves({0})), kScenarioAiData},
        {"a think number past the thinks", ai(Halves({2}), Halves({0, 1}), 1, Halves({0})), kScenarioAiData},
        {"a one-element number past the list", ai(Halves({1}), Halves({0, 2}), 1, Halves({0})), kScenarioAiData},
        {"group data not 4 x N bytes", ai(Halves({1}), Halves({0, 1, 0, 1}), 1, Halves({0})), kScenarioAiData},
        {"an odd global list", ai(Halves({1}), Halves({0, 1}), 1, Bytes{0, 0, 0}), kScenarioAiData},
        {"a global group past the groups", ai(Halves({1}), Halves({0, 1}), 1, Halves({1})), kScenarioAiData},
        {"an AI think count past the data", File("aidt", {contentkit::ScenarioCountedChunk("aitk", Bytes(80, 0), 2)}),
         kScenarioAiData},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScenarioData data;
        EXPECT_EQ(LoadCopy(data, c.file, c.kind), kScenarioError);
    }
    // The well-formed forms of the same files load.
    ScenarioData data;
    // Without these loads, a loader that refused everything would pass the table above. Text
    // offset 1 is the last one inside the two-byte "jstr". The same object is then loaded again as
    // AI data, so a second load must replace the first.
    EXPECT_EQ(LoadCopy(data, story(table, events(1, 1, {1}), kywd), kScenarioStoryDemo), kScenarioDone);
    EXPECT_EQ(LoadCopy(data, ai(Halves({1}), Halves({0, 1}), 1, Halves({0})), kScenarioAiData), kScenarioDone);
    EXPECT_EQ(data.Load(nullptr, 0, kScenarioAiData), kScenarioNoImage);
    // The file itself is well-formed. The kind comes from the caller and is not worked out from
    // the top chunk's tag.
    EXPECT_EQ(LoadCopy(data, story(table, events(1, 1)), kScenarioNone), kScenarioNoKind);
}

}  // namespace
