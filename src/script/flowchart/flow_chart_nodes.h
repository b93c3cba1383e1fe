// The node table of the scenario flow chart: every scenario of the story as a node on a grid of columns and rows
// (row 0 the main line, -1 and 1 the special scenarios, -2 and 2 the lanes of a split route), joined by links in
// story order. A node's index is also the index of its scenario's record in the scenario table and the number of its
// cleared bit.
//
// The table is game content, read from a stage-data file of this layout (little-endian):
//   "FCND", node count (u32, at most 131), then per node 76 bytes:
//   id (8 bytes, zero-padded), kind (i32: 0 scenario, 1 route branch, 2 special above, 3 special below), shown (u8),
//   column (i8, 0..63), row (i8, -2..2), a zero byte, unlock flag (i32, -1 none), special link id (8 bytes), three
//   outgoing link ids and three incoming link ids (8 bytes each; an empty id is no link).
// A file that breaks any of these rules is refused whole.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr int kFlowNodeCapacity = 131;
inline constexpr int kFlowNodeRecordSize = 76;
inline constexpr int kFlowColumnLast = 63;
inline constexpr int kFlowRowFirst = -2;
inline constexpr int kFlowRowLast = 2;
inline constexpr int kFlowLinkCount = 3;
// The stage-data numbers of the chart's files, in the language's pack: the node table, the synopsis data and the
// five images of the page (images 1 to 5).
inline constexpr int kStageDataFlowChartNodes = 7;
inline constexpr int kStageDataFlowChartSynopsis = 0;
inline constexpr int kFlowImageCount = 5;
inline constexpr int kStageDataFlowChartImages[kFlowImageCount] = {10, 11, 12, 13, 14};

struct FlowChartNode {
    char id[9] = {};
    int32_t kind = 0;
    uint8_t shown = 0;
    int8_t column = 0;
    int8_t row = 0;
    int32_t unlockFlag = -1;
    char specialLink[9] = {};
    char outgoing[kFlowLinkCount][9] = {};
    char incoming[kFlowLinkCount][9] = {};
};

// The nodes of a node-table file; false (and `out` empty) for a file that breaks the layout.
bool ReadFlowChartNodes(std::span<const uint8_t> file, std::vector<FlowChartNode>& out);
// The node table in use (empty until one is set).
std::span<const FlowChartNode> GetFlowChartNodes();
void SetFlowChartNodes(std::vector<FlowChartNode> nodes);
// The first node with that id, -1 for null, "" or none.
int FindFlowNode(const char* id);
