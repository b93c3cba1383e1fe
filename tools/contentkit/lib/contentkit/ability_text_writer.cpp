/*
 * Serialises two string lists into one buffer, a fixed run of length-prefixed, zero-terminated
 * records for the names and then an equal run for the descriptions.
 */
#include "contentkit/ability_text_writer.h"

#include <cstring>

namespace contentkit {

namespace {

void AppendRecord(std::vector<uint8_t>& out, const std::string& text) {
    // The length covers its own four bytes and the closing zero: "Guard" gives 4 + 5 + 1 = 10, an
    // empty text 5.
    const auto length = static_cast<int32_t>(4 + text.size() + 1);
    uint8_t field[4];
    std::memcpy(field, &length, sizeof field);
    out.insert(out.end(), field, field + 4);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void AppendRecords(std::vector<uint8_t>& out, const std::vector<std::string>& texts) {
    for (std::size_t i = 0; i < kAbilityTextRecordCount; ++i) AppendRecord(out, i < texts.size() ? texts[i] : "");
}

}  // namespace

std::vector<uint8_t> BuildAbilityTextFile(const std::vector<std::string>& names,
                                          const std::vector<std::string>& descriptions) {
    std::vector<uint8_t> out;
    AppendRecords(out, names);
    AppendRecords(out, descriptions);
    return out;
}

}  // namespace contentkit
