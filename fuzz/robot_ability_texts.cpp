// Fuzzes the robot ability text reader: the record walk over the file, then every text it hands out is read to its
// end.
#include "rules/robots/robot_ability_texts.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    file.push_back(0);  // the loader's terminating zero
    RobotAbilityTextTables tables{};
    ParseRobotAbilityTexts({file.data(), size}, tables);
    for (int32_t i = 0; i < kRobotAbilityTextRecords; ++i) {
        fuzzsupport::Sink(std::strlen(tables.names[i]) + std::strlen(tables.descriptions[i]));
    }
    return 0;
}
