// Character and robot DIF placements from arbitrary bytes.
#include "intermission/pictures/picture_sets.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    DifRecord record;
    for (int n = 4; n <= 6; ++n) ReadCharacterDif({data, size}, n, record);
    ReadRobotDif({data, size}, record);
    return 0;
}
