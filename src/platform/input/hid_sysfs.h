// What the HID backend reads from sysfs beside a hidraw node: the device's folder, small attribute files (the report
// descriptor) and the release number of a Bluetooth device, which the HID node does not report.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace plat::input {

inline constexpr const char* kHidrawSysfsRoot = "/sys/class/hidraw";

// The sysfs folder of a hidraw device node under `root` ("/dev/hidraw3" -> "<root>/hidraw3/device"); empty for a
// path outside /dev/.
std::filesystem::path HidrawSysfsFolder(const std::string& devicePath,
                                        const std::filesystem::path& root = kHidrawSysfsRoot);

// The whole file, or nothing when it cannot be read or is larger than `limit` bytes.
std::vector<uint8_t> ReadSmallFile(const std::filesystem::path& file, std::size_t limit);

// The release number in "<folder>/input/<any>/id/version" (hexadecimal text) of the first input device that has
// one; 0 when there is none.
uint16_t VersionFromSysfs(const std::filesystem::path& folder);

}  // namespace plat::input
