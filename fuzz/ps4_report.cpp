// PS4 pad input reports (USB and Bluetooth layouts) over arbitrary bytes.
#include "app/input/ps4_pad_reports.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    CheckPs4ReportCrc(0xA1, bytes);
    for (uint16_t version : {uint16_t{0}, uint16_t{100}, uint16_t{0xFFFF}}) {
        PadState state{};
        ParsePs4InputData(bytes, version, state);
    }
    return 0;
}
