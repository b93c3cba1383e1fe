// The flow chart's data from outside: the node table file and the synopsis chain, with the files that must be
// refused or whose chain must end.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/byte_reader.h"
#include "contentkit/flow_chart_writer.h"
#include "contentkit/le_bytes.h"
#include "contentkit/scenario_table_writer.h"
#include "script/flowchart/flow_chart_nodes.h"
#include "script/flowchart/flow_chart_synopsis.h"

namespace {

using Records = std::vector<std::pair<std::string, std::string>>;

// Checks two flow chart readers on buffers built in memory: ReadFlowChartNodes, which fills a list
// of nodes from a table of records, and FindSynopsis, which follows linked text records until a
// code matches. Most broken inputs are copies of a valid buffer with one field patched or the end
// cut off, to see the file refused or the search end. Found folds a search into one string,
// "code:text" or "none", so that a hit and its content are compared together.
std::string Found(const std::vector<uint8_t>& data, const char* code) {
    FlowSynopsis synopsis;
    return FindSynopsis(data, code, synopsis) ? std::string(synopsis.code) + ":" + synopsis.text : "none";
}

TEST(FlowChartDataTest, TheDemoNodeTableReadsBackAndBrokenFilesAreRefused) {
    const std::vector<uint8_t> file = contentkit::BuildFlowChartNodes(contentkit::DemoFlowChartNodes());
    std::vector<FlowChartNode> nodes;
    ASSERT_TRUE(ReadFlowChartNodes(file, nodes));
    ASSERT_EQ(nodes.size(), 8u);
    EXPECT_STREQ(nodes[3].id, "003a");
    EXPECT_STREQ(nodes[3].outgoing[0], "004a");
    EXPECT_STREQ(nodes[3].incoming[1], "002a");
    EXPECT_EQ(nodes[2].row, 2);  // the lower lane of the split route
    EXPECT_STREQ(nodes[3].specialLink, "3001");
    EXPECT_EQ(nodes[4].shown, 0);
    EXPECT_EQ(nodes[6].row, -1);
    EXPECT_EQ(nodes[6].unlockFlag, 59);

    // The list goes in with one node, so the check for empty shows that a refused file also clears
    // what the caller had.
    const auto refused = [](std::vector<uint8_t> bytes, const char* why) {
        std::vector<FlowChartNode> out(1);
        EXPECT_FALSE(ReadFlowChartNodes(bytes, out)) << why;
        EXPECT_TRUE(out.empty()) << why;
    };
    std::vector<uint8_t> bad = file;
    bad[0] = 'X';
    refused(bad, "magic");
    bad = file;
    bad.pop_back();
    refused(bad, "the last record cut short");
    bad = file;
    // The node count is the 32-bit value at offset 4, right after the magic.
    contentkit::PatchU32(bad, 4, 132);
    refused(bad, "more nodes than a page holds");
    bad = file;
    contentkit::PatchU32(bad, 4, 0xFFFFFFFFu);
    refused(bad, "a count that would wrap");
    bad = file;
    // The records begin at offset 8, so this is byte 14 of the first one; 3 is the first value
    // past the upper bound.
    bad[8 + 14] = 3;  // row of the first node
    refused(bad, "a row outside -2..2");
    bad = file;
    bad[8 + 13] = 64;  // column
    refused(bad, "a column past 63");
    refused({}, "empty");
    // An id of all eight characters is kept terminated.
    contentkit::FlowChartNodeSource longId;
    longId.id = "ABCDEFGH";
    ASSERT_TRUE(ReadFlowChartNodes(contentkit::BuildFlowChartNodes(std::span(&longId, 1)), nodes));
    EXPECT_STREQ(nodes[0].id, "ABCDEFGH");
}

TEST(FlowChartDataTest, TheDemoNodesStandIndexForIndexWithTheDemoScenarioTable) {
    const auto table = contentkit::DemoScenarioTable();
    const auto nodes = contentkit::DemoFlowChartNodes();
    // Nodes and scenarios are paired by index, so the sizes must match before the loop reads both
    // lists.
    ASSERT_EQ(nodes.size(), table.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(nodes[i].id, table[i].id) << i;
}

TEST(FlowChartDataTest, TheSynopsisChainIsSearchedByTheFirstThreeCharacters) {
    const std::vector<uint8_t> chain = contentkit::BuildFlowChartSynopsis(
        Records{{"001a", "One."}, {"002a", "Two."}, {"003b", "Three."}});
    EXPECT_EQ(Found(chain, "002a"), "002a:Two.");
    // The result carries the code of the record that was found, "003b", and not the one asked for.
    EXPECT_EQ(Found(chain, "003a"), "003b:Three.");  // the parts of a scenario share its synopsis
    EXPECT_EQ(Found(chain, "004a"), "none");
    EXPECT_EQ(Found(chain, "00"), "none");
    EXPECT_EQ(Found(chain, nullptr), "none");
}

TEST(FlowChartDataTest, AChainThatLoopsGoesBackOrRunsOutOfTheDataEnds) {
    const Records three = {{"001a", "One."}, {"002a", "Two."}, {"003a", "Three."}};
    const std::vector<uint8_t> chain = contentkit::BuildFlowChartSynopsis(three);
    // Each record keeps the offset of the next at its byte 8, counted from the start of the data
    // and not from the record.
    const uint32_t second = LoadLe32(chain.data() + 8);
    const uint32_t third = LoadLe32(chain.data() + second + 8);

    std::vector<uint8_t> self = chain;
    // The second record now points to itself, so the third is out of reach and the search must
    // stop instead of circling.
    contentkit::PatchU32(self, second + 8, second);
    EXPECT_EQ(Found(self, "003a"), "none");

    std::vector<uint8_t> backwards = chain;
    // The third record links back to the second. A code that matches nothing runs into that link
    // and must end there, while "003a" is found before the link is followed.
    contentkit::PatchU32(backwards, third + 8, second);
    EXPECT_EQ(Found(backwards, "009a"), "none");
    EXPECT_EQ(Found(backwards, "003a"), "003a:Three.");

    std::vector<uint8_t> pastEnd = chain;
    // An offset equal to the size is the first one outside the data.
    contentkit::PatchU32(pastEnd, 8, static_cast<uint32_t>(chain.size()));
    EXPECT_EQ(Found(pastEnd, "002a"), "none");
    // Adding a 16-byte head to this offset in 32 bits gives 0, which would pass a check on the sum
    // alone.
    contentkit::PatchU32(pastEnd, 8, 0xFFFFFFF0u);
    EXPECT_EQ(Found(pastEnd, "002a"), "none");

    // The last record's text without its terminator: that record is not taken.
    std::vector<uint8_t> open(chain.begin(), chain.begin() + third + 16 + 3);
    // The cut keeps the third record's 16-byte head and the letters "Thr". The second record lies
    // before the cut and is still found.
    EXPECT_EQ(Found(open, "003a"), "none");
    EXPECT_EQ(Found(open, "002a"), "002a:Two.");
    // A head without any text.
    std::vector<uint8_t> headOnly(chain.begin(), chain.begin() + 16);
    EXPECT_EQ(Found(headOnly, "001a"), "none");
}

}  // namespace
