#include "contentkit/flow_chart_writer.h"

#include <algorithm>

#include "contentkit/le_bytes.h"

namespace contentkit {

namespace {

constexpr std::size_t kIdBytes = 8;
constexpr std::size_t kSynopsisHead = 16;

void PutId(std::vector<uint8_t>& out, const std::string& id) {
    for (std::size_t i = 0; i < kIdBytes; ++i) out.push_back(i < id.size() ? static_cast<uint8_t>(id[i]) : 0);
}

void PutLinks(std::vector<uint8_t>& out, const std::vector<std::string>& links) {
    for (std::size_t i = 0; i < 3; ++i) PutId(out, i < links.size() ? links[i] : std::string());
}

}  // namespace

std::vector<uint8_t> BuildFlowChartNodes(std::span<const FlowChartNodeSource> nodes) {
    std::vector<uint8_t> out = {'F', 'C', 'N', 'D'};
    PutU32(out, static_cast<uint32_t>(nodes.size()));
    for (const FlowChartNodeSource& n : nodes) {
        PutId(out, n.id);
        PutU32(out, static_cast<uint32_t>(n.kind));
        PutU8(out, n.shown);
        PutU8(out, static_cast<uint8_t>(n.column));
        PutU8(out, static_cast<uint8_t>(n.row));
        PutU8(out, 0);
        PutU32(out, static_cast<uint32_t>(n.unlockFlag));
        PutId(out, n.specialLink);
        PutLinks(out, n.outgoing);
        PutLinks(out, n.incoming);
    }
    return out;
}

std::vector<uint8_t> BuildFlowChartSynopsis(std::span<const std::pair<std::string, std::string>> records) {
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t start = out.size();
        PutId(out, records[i].first);
        PutU32(out, 0);
        PutU32(out, 0);
        out.insert(out.end(), records[i].second.begin(), records[i].second.end());
        out.push_back(0);
        while (out.size() % 4 != 0) out.push_back(0);
        if (i + 1 < records.size()) PatchU32(out, start + kIdBytes, static_cast<uint32_t>(out.size()));
    }
    return out;
}

std::vector<FlowChartNodeSource> DemoFlowChartNodes() {
    // Index for index the demo scenario table: "000p", "001a", "002a", "003a", "003b", "004a", "3001", "401". The
    // two routes split after the prologue ("001a" on the upper lane, "002a" on the lower) and meet again at "003a".
    const auto node = [](std::string id, int8_t column, int8_t row, std::vector<std::string> out,
                         std::vector<std::string> in) {
        FlowChartNodeSource n;
        n.id = std::move(id);
        n.column = column;
        n.row = row;
        n.outgoing = std::move(out);
        n.incoming = std::move(in);
        return n;
    };
    std::vector<FlowChartNodeSource> nodes = {
        node("000p", 0, 0, {"001a", "002a"}, {}),
        node("001a", 1, -2, {"003a"}, {"000p"}),
        node("002a", 1, 2, {"003a"}, {"000p"}),
        node("003a", 2, 0, {"004a"}, {"001a", "002a"}),
        node("003b", 2, 0, {}, {}),
        node("004a", 3, 0, {}, {"003a"}),
        node("3001", 3, -1, {}, {}),
        node("401", 4, 0, {}, {}),
    };
    nodes[4].shown = 0;  // the second part of scenario 3, drawn through its first
    nodes[3].specialLink = "3001";
    nodes[6].kind = 2;  // a special scenario above the line, shown once flag 59 is set
    nodes[6].unlockFlag = 59;
    nodes[7].shown = 0;  // the epilogue has no box of its own
    return nodes;
}

std::vector<std::pair<std::string, std::string>> DemoFlowChartSynopsis() {
    return {{"000p", "Where it all began."},
            {"001a", "The crew leaves port."},
            {"002a", "The crossing of the straits."},
            {"003a", "A night that would not end."},
            {"004a", "The last stand at the gate."},
            {"3001", "A story off the main road."}};
}

}  // namespace contentkit
