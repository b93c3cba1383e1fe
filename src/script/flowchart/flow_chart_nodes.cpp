/*
 * Parses the flow chart's node table from a binary file and holds the table in use.
 * ReadFlowChartNodes checks the header and each record before handing back a list,
 * SetFlowChartNodes installs a list, and FindFlowNode searches the installed one. Parsing does not
 * touch the installed table, so a refused file leaves the earlier nodes in place.
 */
#include "script/flowchart/flow_chart_nodes.h"

#include <cstring>

#include "base/byte_reader.h"

namespace {

constexpr char kNodeMagic[4] = {'F', 'C', 'N', 'D'};
constexpr std::size_t kNodeHeaderSize = 8;
constexpr std::size_t kIdSize = 8;

std::vector<FlowChartNode> g_flowNodes;

// An id may fill all 8 bytes of the file field, so the ninth byte supplies the terminator that
// strcmp needs.
void CopyId(const uint8_t* bytes, char (&out)[9]) {
    std::memcpy(out, bytes, kIdSize);
    out[kIdSize] = '\0';
}

int32_t ReadI32(const uint8_t* bytes) { return static_cast<int32_t>(LoadLe32(bytes)); }

bool ReadNode(const uint8_t* r, FlowChartNode& node) {
    CopyId(r, node.id);
    node.kind = ReadI32(r + 8);
    node.shown = r[12];
    node.column = static_cast<int8_t>(r[13]);
    node.row = static_cast<int8_t>(r[14]);
    node.unlockFlag = ReadI32(r + 16);
    CopyId(r + 20, node.specialLink);
    for (int i = 0; i < kFlowLinkCount; ++i) {
        CopyId(r + 28 + kIdSize * static_cast<std::size_t>(i), node.outgoing[i]);
        CopyId(r + 52 + kIdSize * static_cast<std::size_t>(i), node.incoming[i]);
    }
    return node.id[0] != '\0' && node.kind >= 0 && node.kind <= 3 && node.shown <= 1 && node.column >= 0 &&
           node.column <= kFlowColumnLast && node.row >= kFlowRowFirst && node.row <= kFlowRowLast &&
           node.unlockFlag >= -1;
}

}  // namespace

bool ReadFlowChartNodes(std::span<const uint8_t> file, std::vector<FlowChartNode>& out) {
    out.clear();
    if (file.size() < kNodeHeaderSize || std::memcmp(file.data(), kNodeMagic, sizeof kNodeMagic) != 0) return false;
    const uint32_t count = static_cast<uint32_t>(ReadI32(file.data() + 4));
    if (count > static_cast<uint32_t>(kFlowNodeCapacity)) return false;
    // Counts the whole records present: 160 bytes hold (160 - 8) / 76 = 2, so a count of 3 is
    // refused. Extra bytes at the end are accepted.
    if ((file.size() - kNodeHeaderSize) / kFlowNodeRecordSize < count) return false;
    // Records go into a local list first, so a bad record midway leaves out empty instead of half
    // filled.
    std::vector<FlowChartNode> nodes(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (!ReadNode(file.data() + kNodeHeaderSize + std::size_t{i} * kFlowNodeRecordSize, nodes[i])) return false;
    }
    out = std::move(nodes);
    return true;
}

std::span<const FlowChartNode> GetFlowChartNodes() { return g_flowNodes; }

void SetFlowChartNodes(std::vector<FlowChartNode> nodes) { g_flowNodes = std::move(nodes); }

int FindFlowNode(const char* id) {
    if (id == nullptr || id[0] == '\0') return -1;
    for (std::size_t i = 0; i < g_flowNodes.size(); ++i) {
        if (std::strcmp(g_flowNodes[i].id, id) == 0) return static_cast<int>(i);
    }
    return -1;
}
