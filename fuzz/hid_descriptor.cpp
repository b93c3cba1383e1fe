// The HID report-descriptor parser over arbitrary descriptors.
#include "platform/input/hid_report_descriptor.h"

#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    plat::input::HidCaps caps{};
    plat::input::ParseHidReportDescriptor(std::span<const uint8_t>(data, size), caps);
    return 0;
}
