// Reading a HID report descriptor into report sizes and feature value capabilities (what the device's parsed
// descriptor answers on other systems). The descriptor comes from the device: every item is bounds-checked.
#pragma once
#include "platform/input/hid_access.h"

#include <cstdint>
#include <span>

namespace plat::input {

// Fills `caps` from the descriptor. Each report length is the longest report of its kind plus the report-id
// byte. False (caps cleared) when the descriptor is truncated or nests its global state deeper than supported.
bool ParseHidReportDescriptor(std::span<const uint8_t> descriptor, HidCaps& caps);

}  // namespace plat::input
