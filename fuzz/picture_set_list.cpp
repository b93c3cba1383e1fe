// The status pictures' set list (FSET) from arbitrary bytes.
#include "intermission/pictures/picture_sets.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::SilenceDiagnostics();
    std::vector<std::string> names;
    ReadPictureSetList({data, size}, names);
    return 0;
}
