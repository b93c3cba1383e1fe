// Fuzzes the scenario table: the input is one stage-data entry 6; afterwards every record's texts are read and the
// queries run over every id.
#include "data/scenario/scenario_table.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SetScenarioTableFromImage({data, size});
    char buffer[96];
    for (const ScenarioRecord& r : GetScenarioTable()) {
        fuzzsupport::Sink(std::strlen(r.id) + std::strlen(r.title) + std::strlen(r.second) + std::strlen(r.rule));
        fuzzsupport::Sink(static_cast<std::size_t>(GetScenarioNumber(r.id) + GetScenarioBonusCount(r.id)));
        fuzzsupport::Sink(std::strlen(GetPrologueTitle(r.id)));
        FormatScenarioTitle(r.id, buffer, sizeof buffer);
        fuzzsupport::Sink(std::strlen(buffer) + (IsBonusScenarioCode(r.id) ? 1 : 0));
    }
    for (int i = 0; i < 8; ++i) fuzzsupport::Sink((IsScenarioGroupStart(i, i) ? 1 : 0));
    ResetScenarioTable();
    return 0;
}
