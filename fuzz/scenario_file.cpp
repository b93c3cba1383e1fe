// Fuzzes the scenario-file reader: the input is opened for each of the four kinds, and every request's range is
// read to its end.
#include "data/scenario/scenario_bin_data.h"

#include <cstddef>
#include <cstdint>

namespace {

volatile std::size_t g_sink = 0;

void Touch(const vela::mt::scenario::def::BaseOfRequestDataContain& c) {
    for (uint8_t b : c.Data()) g_sink = g_sink + b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vela::mt;
    using namespace vela::mt::scenario::def;
    for (int kind = kScenarioStoryDemo; kind <= kScenarioKeyword; ++kind) {
        ScenarioBinData reader;
        if (reader.Open(data, size, kind) != kScenarioOpened) continue;
        ContainEventTableData table;
        ContainEventData events;
        ContainKeywordData keywords;
        ContainJoinedStringData joined;
        ContainAiAllThinkData thinks;
        ContainAiOneElementThinkPackedData one;
        ContainAiAllGroupData groups;
        ContainAiGlobalData global;
        ContainLike_KW_EXPLData links;
        reader.RequestEventTable(table);
        reader.RequestEvents(events);
        reader.RequestKeywords(keywords);
        reader.RequestJoinedString(joined);
        reader.RequestAiThinks(thinks);
        reader.RequestAiOneElementThinks(one);
        reader.RequestAiGroups(groups);
        reader.RequestAiGlobal(global);
        reader.RequestKeywordLinks(links);
        for (const BaseOfRequestDataContain* c : {static_cast<const BaseOfRequestDataContain*>(&table),
                                                  static_cast<const BaseOfRequestDataContain*>(&events),
                                                  static_cast<const BaseOfRequestDataContain*>(&keywords),
                                                  static_cast<const BaseOfRequestDataContain*>(&joined),
                                                  static_cast<const BaseOfRequestDataContain*>(&thinks),
                                                  static_cast<const BaseOfRequestDataContain*>(&one),
                                                  static_cast<const BaseOfRequestDataContain*>(&groups),
                                                  static_cast<const BaseOfRequestDataContain*>(&global),
                                                  static_cast<const BaseOfRequestDataContain*>(&links)}) {
            Touch(*c);
        }
    }
    return 0;
}
