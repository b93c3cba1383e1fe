// Fuzzes the bonus scenario records file: the input is the file; a file that is taken is merged a second time (as
// an add-on package would be) and every record's texts and part list are walked.
#include "data/providers/bonus_records.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (SetBonusScenarioRecordsFromFile({data, size})) {
        if (!MergeBonusScenarioRecords({data, size})) __builtin_trap();
        for (const BonusScenarioRecord& r : GetBonusScenarioRecords()) {
            if (r.partsCount < 0 || r.partsCount > kBonusRecordPartListSize) __builtin_trap();
            // A slot no record of the file filled (two records with one id) has neither text.
            fuzzsupport::Sink((r.description != nullptr ? std::strlen(r.description) : 0u) +
                              (r.title != nullptr ? std::strlen(r.title) : 0u) +
                              static_cast<std::size_t>(r.clearParts[0]));
        }
    }
    ResetBonusScenarioRecords();
    return 0;
}
