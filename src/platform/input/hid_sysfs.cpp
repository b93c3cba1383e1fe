/*
 * Maps a hidraw node to its sysfs folder and reads small attributes beneath it, reporting trouble
 * as an empty or zero result.
 */
#include "platform/input/hid_sysfs.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace plat::input {

std::filesystem::path HidrawSysfsFolder(const std::string& devicePath, const std::filesystem::path& root) {
    const std::string prefix = "/dev/";
    // rfind from position 0 matches at the start only, so "/dev/" further along the path does not
    // count.
    if (devicePath.rfind(prefix, 0) != 0) return {};
    return root / devicePath.substr(prefix.size()) / "device";
}

std::vector<uint8_t> ReadSmallFile(const std::filesystem::path& file, std::size_t limit) {
    std::vector<uint8_t> bytes;
    std::ifstream in(file, std::ios::binary);
    if (!in) return bytes;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (bytes.size() > limit) bytes.clear();
    return bytes;
}

uint16_t VersionFromSysfs(const std::filesystem::path& folder) {
    std::error_code ec;
    const std::filesystem::path inputs = folder / "input";
    // An empty folder must be refused here: "input" alone would be looked up in the working
    // directory.
    if (folder.empty() || !std::filesystem::is_directory(inputs, ec)) return 0;
    for (const auto& entry : std::filesystem::directory_iterator(inputs, ec)) {
        const std::vector<uint8_t> text = ReadSmallFile(entry.path() / "id" / "version", 16);
        unsigned version = 0;
        // "%x" stops at the newline, so "0100\n" gives 0x0100. An entry without readable
        // hexadecimal text is passed over for the next.
        if (!text.empty() && std::sscanf(std::string(text.begin(), text.end()).c_str(), "%x", &version) == 1) {
            return static_cast<uint16_t>(version);
        }
    }
    return 0;
}

}  // namespace plat::input
