// Fuzzes the flow chart's node table: the input is the node-table file; a table that is taken is walked through
// the chart's queries.
#include "script/flowchart/flow_chart_nodes.h"
#include "script/flowchart/flow_chart_view.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<FlowChartNode> nodes;
    if (!ReadFlowChartNodes({data, size}, nodes)) return 0;
    if (nodes.size() > static_cast<std::size_t>(kFlowNodeCapacity)) __builtin_trap();
    SetFlowChartNodes(std::move(nodes));
    FlowLinkGrid grid;
    grid.Build(nullptr, nullptr);
    for (int n = 0; n < static_cast<int>(GetFlowChartNodes().size()); ++n) {
        fuzzsupport::Sink(static_cast<std::size_t>(GetNodeColumn(n)) + (grid.IsShown(n) ? 1u : 0u));
        const FlowChartNode& node = GetFlowChartNodes()[static_cast<std::size_t>(n)];
        fuzzsupport::Sink(static_cast<std::size_t>(FindFlowNode(node.id) + 1));
    }
    SetFlowChartNodes({});
    return 0;
}
