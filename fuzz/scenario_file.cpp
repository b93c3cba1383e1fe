// Fuzzes the scenario-file reader and the scenario data's handlers: the input is opened for each of the four kinds
// with every request's range read to its end, loaded as scenario data of each kind with every linked text read,
// and built as the keyword definition file with every keyword text read.
#include "data/master/runtime_build.h"
#include "data/scenario/keyword_data.h"
#include "data/scenario/keyword_data_builder.h"
#include "data/scenario/scenario_bin_data.h"
#include "data/scenario/scenario_data.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>

namespace {

void Touch(const vela::mt::scenario::def::BaseOfRequestDataContain& c) {
    for (uint8_t b : c.Data()) fuzzsupport::Sink(b);
}

void LoadAsData(const uint8_t* data, size_t size) {
    using namespace vela::mt;
    for (int kind = kScenarioStoryDemo; kind <= kScenarioKeyword; ++kind) {
        ScenarioData scenario;
        if (scenario.Load(data, size, kind) != kScenarioDone) continue;
        for (const ScenarioEvent& e : scenario.Events()) {
            fuzzsupport::SinkText(e.text);
            if (e.group != nullptr) {
                for (int32_t i = 0; i < e.group->count; ++i) fuzzsupport::Sink(static_cast<uint32_t>(e.group->ids[i]));
            }
        }
        for (auto table : {scenario.DemoEventTable(), scenario.DialogueEventTable()}) {
            for (const EventTableEntry& entry : table) {
                if (entry.event != nullptr) fuzzsupport::Sink(entry.event->bytes[0]);
            }
        }
        for (const AiGroup* group : scenario.AiGlobal()) {
            if (group != nullptr && group->oneElement != nullptr && *group->oneElement != nullptr) {
                fuzzsupport::Sink((*group->oneElement)->bytes[0]);
            }
        }
    }
    // The keyword build, with room for 64 wanted ids. A runtime build that already holds master data belongs to
    // another target of the replay program (the squad targets' world, whose units point into it): it stays.
    PilotDefinition* pilotsBegin = nullptr;
    PilotDefinition* pilotsEnd = nullptr;
    const bool shared = rask::mt::DataOfRuntimeBuild::Instance()->GetPilotTable(pilotsBegin, pilotsEnd);
    const uint32_t constants[] = {0, 0, 64};
    rask::mt::DataOfRuntimeBuild::Instance()->SetEncyclopediaTable(19, reinterpret_cast<const uint8_t*>(constants), 3);
    KeywordDataBuilder* builder = KeywordDataBuilder::Instance();
    for (int32_t id = 0; id < 64; ++id) builder->AddWantedId(id);
    builder->Build(data, size);
    if (builder->GetKeywordData() != nullptr) {
        for (const KeywordRecord& r : builder->GetKeywordData()->Records()) {
            for (const char* text : r.texts) fuzzsupport::SinkText(text);
        }
    }
    KeywordDataBuilder::DestroyInstance();
    if (!shared) rask::mt::DataOfRuntimeBuild::Destroy();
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
    LoadAsData(data, size);
    return 0;
}
