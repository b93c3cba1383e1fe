/*
 * Serialises tagged fields into one byte vector. Text or numbers first become raw field values,
 * which are then framed behind a fixed-size header. The stored form scrambles that finished buffer
 * in place.
 */
#include "contentkit/zukan_entry_writer.h"

#include "contentkit/le_bytes.h"
#include "dialogue/files/zukan_scramble.h"

namespace contentkit {

namespace {

// Writes exactly four bytes, so offsets never shift: "AB" gains two spaces, "ABCDE" loses its E.
void PutTag(std::vector<uint8_t>& out, std::string_view tag) {
    for (std::size_t i = 0; i < 4; ++i) out.push_back(i < tag.size() ? static_cast<uint8_t>(tag[i]) : uint8_t{' '});
}

}  // namespace

ZukanFieldSource ZukanText(std::string_view tag, std::string_view text) {
    return {std::string(tag), std::vector<uint8_t>(text.begin(), text.end())};
}

ZukanFieldSource ZukanNumbers(std::string_view tag, const std::vector<int32_t>& numbers) {
    ZukanFieldSource field{std::string(tag), {}};
    // The cast keeps the bit pattern, so -1 becomes four 0xFF bytes.
    for (int32_t n : numbers) PutU32(field.value, static_cast<uint32_t>(n));
    return field;
}

std::vector<uint8_t> BuildZukanEntry(std::string_view kind, const std::vector<ZukanFieldSource>& fields) {
    std::vector<uint8_t> area;
    // Fields are packed without padding; duplicate tags are kept.
    for (const ZukanFieldSource& field : fields) {
        PutTag(area, field.tag);
        PutU32(area, static_cast<uint32_t>(field.value.size()));
        PutBytes(area, field.value);
    }
    std::vector<uint8_t> out;
    PutTag(out, "ZKAN");
    PutTag(out, kind);
    PutU32(out, 0);
    PutU32(out, 0);
    PutTag(out, "DSIZ");
    // The 8 covers the DATA tag and its length: a lone 3-byte value makes area 11 and this 19.
    PutU32(out, static_cast<uint32_t>(8 + area.size()));
    PutTag(out, "DATA");
    PutU32(out, static_cast<uint32_t>(area.size()));
    PutBytes(out, area);
    return out;
}

std::vector<uint8_t> BuildStoredZukanEntry(std::string_view kind, const std::vector<ZukanFieldSource>& fields) {
    std::vector<uint8_t> out = BuildZukanEntry(kind, fields);
    ScrambleZkanBytes(out);
    return out;
}

}  // namespace contentkit
