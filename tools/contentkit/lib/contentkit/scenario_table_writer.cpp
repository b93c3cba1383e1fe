#include "contentkit/scenario_table_writer.h"

#include "contentkit/le_bytes.h"

namespace contentkit {

namespace {

void PutPaddedText(std::vector<uint8_t>& out, const std::string& text) {
    const std::size_t padded = text.empty() ? 0 : (text.size() + 1 + 3) & ~std::size_t{3};
    PutU32(out, static_cast<uint32_t>(padded));
    const std::size_t start = out.size();
    out.resize(start + padded, 0);
    std::copy(text.begin(), text.end(), out.begin() + static_cast<std::ptrdiff_t>(start));
}

}  // namespace

std::vector<uint8_t> BuildScenarioTable(std::span<const ScenarioTableEntry> entries) {
    std::vector<uint8_t> out;
    PutU32(out, static_cast<uint32_t>(entries.size()));
    out.resize(16, 0);
    for (const ScenarioTableEntry& e : entries) {
        for (std::size_t i = 0; i < 8; ++i) PutU8(out, i < e.id.size() ? static_cast<uint8_t>(e.id[i]) : 0);
        PutU32(out, static_cast<uint32_t>(e.orderKey));
        PutU32(out, static_cast<uint32_t>(e.number));
        for (int32_t b : e.bytes) PutU32(out, static_cast<uint32_t>(b));
        PutU32(out, static_cast<uint32_t>(e.kind));
        PutU32(out, static_cast<uint32_t>(e.valueA));
        PutU32(out, static_cast<uint32_t>(e.byteB));
        PutU32(out, e.flagWord);
        PutPaddedText(out, e.title);
        PutPaddedText(out, e.second);
        PutPaddedText(out, e.rule);
    }
    return out;
}

std::vector<ScenarioTableEntry> DemoScenarioTable() {
    std::vector<ScenarioTableEntry> table;
    const auto add = [&](std::string id, int32_t orderKey, int32_t number, int32_t kind, std::string title) {
        ScenarioTableEntry e;
        e.id = std::move(id);
        e.orderKey = orderKey;
        e.number = number;
        e.kind = kind;
        e.title = std::move(title);
        e.second = "Stage notes";
        e.rule = "Defeat every enemy";
        table.push_back(std::move(e));
    };
    add("000p", 1, 0, 10, "First Light");
    // The male protagonist's route starts at "001a", the female one's at "002a"; the demo plays one stage on
    // both (001a repeats 002a's package) and both go on to "003a". Mode 1 (bit 1): the intermission after it opens
    // the factory, with no pilot introductions; bit 2: it offers the sub-orders.
    add("001a", 11, 1, 0, "Departure");
    table.back().flagWord = 2 | 4;
    add("002a", 21, 2, 0, "Crossing");
    table.back().flagWord = 2 | 4;
    add("003a", 31, 3, 0, "The Long Night");
    table.back().flagWord = 1;  // mode 2: the intermission after it opens the factory with its pilot introductions
    add("003b", 32, -1, 0, "Night Watch");
    add("004a", 41, 4, 7, "Last Stand");
    add("3001", 51, -1, 2, "Side Story");
    table.back().bytes[1] = 2;  // base bonus count
    add("401", 61, -1, 5, "Epilogue");  // the lap change's current scenario: its start begins a new lap
    return table;
}

}  // namespace contentkit
