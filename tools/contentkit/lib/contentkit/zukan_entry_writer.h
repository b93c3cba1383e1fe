// Encyclopedia entries ("ZKAN"): a kind tag and fields {tag, length, bytes}, stored scrambled the way the message
// layer unscrambles them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace contentkit {

struct ZukanFieldSource {
    std::string tag;              // four characters
    std::vector<uint8_t> value;
};
// A text field (UTF-8, no terminator) and a field of 32-bit little-endian numbers.
ZukanFieldSource ZukanText(std::string_view tag, std::string_view text);
ZukanFieldSource ZukanNumbers(std::string_view tag, const std::vector<int32_t>& numbers);

// The entry's plain bytes: header, "DATA" and the fields in the given order.
std::vector<uint8_t> BuildZukanEntry(std::string_view kind, const std::vector<ZukanFieldSource>& fields);
// The same, scrambled for storage.
std::vector<uint8_t> BuildStoredZukanEntry(std::string_view kind, const std::vector<ZukanFieldSource>& fields);

}  // namespace contentkit
