// Writers of the flow chart's data (script/flowchart): the node table file and the synopsis chain, and the demo
// set's node rows, one per record of the demo scenario table at the same index.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace contentkit {

struct FlowChartNodeSource {
    std::string id;
    int32_t kind = 0;
    uint8_t shown = 1;
    int8_t column = 0;
    int8_t row = 0;
    int32_t unlockFlag = -1;
    std::string specialLink;
    std::vector<std::string> outgoing;  // at most 3
    std::vector<std::string> incoming;
};

std::vector<uint8_t> BuildFlowChartNodes(std::span<const FlowChartNodeSource> nodes);
// Records {code, text} chained in order from byte 0, the last with next offset 0.
std::vector<uint8_t> BuildFlowChartSynopsis(std::span<const std::pair<std::string, std::string>> records);

std::vector<FlowChartNodeSource> DemoFlowChartNodes();
std::vector<std::pair<std::string, std::string>> DemoFlowChartSynopsis();

}  // namespace contentkit
