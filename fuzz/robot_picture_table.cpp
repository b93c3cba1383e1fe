// The robot picture table ("ID65535") from arbitrary bytes.
#include "intermission/pictures/picture_sets.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    auto table = std::make_unique<RobotPictureTable>();
    table->Read({data, size});
    return 0;
}
