/*
 * Turns the bytes of a BGM table file into rows and a text block, or into a message about the
 * first fault found. ReadBgmTableFile checks the header, then the exact size, then each row on its
 * own, and last the links between rows through CheckAlternateLinks. The stages build on each
 * other: the size check makes the row reads fit, and the id ranges make the link indexes valid.
 * The caller's table is written only after all of them have passed.
 */
#include "music/playback/bgm_table_file.h"

#include "base/byte_reader.h"
#include "base/utf8.h"

#include <cstdio>
#include <cstring>

namespace {

bool IsBgmIdOrNone(int32_t id) { return id == -1 || (id >= 0 && id < kBgmRowCount); }

// The format must hold exactly one conversion for a long long, such as %lld; narrower arguments
// are widened by the parameter type. Detail text beyond 95 characters is cut off.
std::string RowFault(int32_t row, const char* format, long long value) {
    char line[128];
    std::snprintf(line, sizeof line, "row %d: ", row);
    char detail[96];
    std::snprintf(detail, sizeof detail, format, value);
    return std::string(line) + detail;
}

// Whether the text at `offset` ends inside the block and is whole UTF-8.
bool IsNameInBlock(std::span<const uint8_t> block, uint32_t offset) {
    // This test comes first because the subtraction below would wrap for an offset past the end.
    // With an empty block it refuses offset 0 too.
    if (offset >= block.size()) return false;
    const auto* text = reinterpret_cast<const char*>(block.data() + offset);
    const std::size_t available = block.size() - offset;
    const void* end = std::memchr(text, 0, available);
    if (end == nullptr) return false;
    const auto length = static_cast<std::size_t>(static_cast<const char*>(end) - text);
    // An empty name has length 0 and passes without a decode. A decode that consumes no bytes is
    // refused, as the loop would otherwise stay in place.
    for (std::size_t at = 0; at < length;) {
        int32_t bytes = 0;
        char32_t code = 0;
        if (utf8::DecodeUtf8Bytes(text + at, length - at, bytes, code) != 0 || bytes <= 0) return false;
        at += static_cast<std::size_t>(bytes);
    }
    return true;
}

// The links between rows, once every row has been read on its own.
bool CheckAlternateLinks(const std::array<BgmRow, kBgmRowCount>& rows, std::string& why) {
    for (int32_t n = 0; n < kBgmRowCount; ++n) {
        const BgmRow& row = rows[static_cast<std::size_t>(n)];
        if (row.alternate == 1) {
            // The id is already known to be -1 or 0..130, so ruling out -1 makes it a valid index
            // below.
            if (row.baseId == -1 || row.baseId == n) {
                why = RowFault(n, "an alternate row names no base row (base %lld)", row.baseId);
                return false;
            }
            if (rows[static_cast<std::size_t>(row.baseId)].alternate != 0) {
                why = RowFault(n, "base row %lld is an alternate itself", row.baseId);
                return false;
            }
            continue;
        }
        if (row.baseId != -1) {
            why = RowFault(n, "a row that is no alternate names base row %lld", row.baseId);
            return false;
        }
        if (row.alternateId == -1) continue;
        const BgmRow& alternate = rows[static_cast<std::size_t>(row.alternateId)];
        // If row 12 names alternate 40, row 40 must have alternate 1 and base 12.
        if (alternate.alternate != 1 || alternate.baseId != n) {
            why = RowFault(n, "alternate row %lld does not name this row as its base", row.alternateId);
            return false;
        }
    }
    return true;
}

}  // namespace

bool ReadBgmTableFile(std::span<const uint8_t> bytes, BgmTableImage& out, std::string& why) {
    ByteReader reader(bytes, "BGM table");
    const uint32_t magic = reader.U32("magic");
    const uint32_t version = reader.U32("version");
    const uint32_t rowCount = reader.U32("row count");
    const uint32_t textBytes = reader.U32("text bytes");
    if (!reader.Ok()) {
        why = reader.Error().Text();
        return false;
    }
    if (magic != kBgmTableMagic || version != kBgmTableVersion) {
        why = "not a BGM table of version 1";
        return false;
    }
    if (rowCount != static_cast<uint32_t>(kBgmRowCount)) {
        why = "the table has " + std::to_string(rowCount) + " rows, not 131";
        return false;
    }
    // 16 + 44 x 131 is 5780, so a file with 1000 text bytes must have exactly 6780 bytes; shorter
    // and longer files are both refused.
    const std::size_t expected = kBgmTableHeaderSize + kBgmTableRowSize * kBgmRowCount + std::size_t{textBytes};
    if (bytes.size() != expected) {
        why = "the file has " + std::to_string(bytes.size()) + " bytes; its header gives " + std::to_string(expected);
        return false;
    }
    const std::span<const uint8_t> block = bytes.subspan(expected - textBytes);
    // make_unique zeroes the array, so the extra byte stays a terminator behind the text, and an
    // empty block still gets an allocation.
    auto texts = std::make_unique<char[]>(std::size_t{textBytes} + 1);
    if (textBytes != 0) std::memcpy(texts.get(), block.data(), textBytes);

    std::array<BgmRow, kBgmRowCount> rows{};
    for (int32_t n = 0; n < kBgmRowCount; ++n) {
        BgmRow& row = rows[static_cast<std::size_t>(n)];
        for (int32_t c = 0; c < kBgmNameColumns; ++c) {
            const uint32_t offset = reader.U32("name offset");
            if (!IsNameInBlock(block, offset)) {
                why = RowFault(n, "name column %lld is not a whole UTF-8 text of the text block", c);
                return false;
            }
            // The pointer goes into the copied block, not into the input, so the names outlive the
            // caller's bytes for as long as texts is kept.
            row.names[c] = texts.get() + offset;
        }
        row.group = reader.I16("group");
        row.id = reader.I16("id");
        row.kind = reader.U8("kind");
        row.flag = reader.U8("flag");
        row.mark = reader.U8("mark");
        row.kind2 = reader.U8("kind2");
        row.alternate = reader.U8("alternate");
        const std::span<const uint8_t> reserved = reader.Bytes(3, "reserved");
        row.alternateId = reader.I32("alternate id");
        row.baseId = reader.I32("base id");
        row.resumePosition = reader.I32("resume position");
        // This check has to come before the reserved bytes are indexed, since a failed read may
        // not have delivered all three.
        if (!reader.Ok()) {
            why = reader.Error().Text();
            return false;
        }
        if (row.id != n) {
            why = RowFault(n, "id %lld differs from the row", row.id);
        } else if (row.group < 0 || row.group >= kBgmGroupCount) {
            why = RowFault(n, "group %lld is outside 0..26", row.group);
        } else if ((row.kind >> 4) > 1 || (row.kind & 0x0F) > 3) {
            // 0x13 passes with 1 and 3 in its nibbles; 0x20 and 0x04 end here.
            why = RowFault(n, "kind 0x%02llx is no list bit with an unlock rule 0..3", row.kind);
        } else if (row.flag > 1 || row.mark > 1 || row.alternate > 1) {
            why = RowFault(n, "flag, mark or alternate byte %lld is not 0 or 1",
                           row.flag > 1 ? row.flag : row.mark > 1 ? row.mark : row.alternate);
        } else if (reserved[0] != 0 || reserved[1] != 0 || reserved[2] != 0) {
            why = "row " + std::to_string(n) + ": the reserved bytes are not zero";
        } else if (!IsBgmIdOrNone(row.alternateId)) {
            why = RowFault(n, "alternate id %lld is neither -1 nor 0..130", row.alternateId);
        } else if (!IsBgmIdOrNone(row.baseId)) {
            why = RowFault(n, "base id %lld is neither -1 nor 0..130", row.baseId);
        } else if (row.resumePosition < 0) {
            why = RowFault(n, "resume position %lld is negative", row.resumePosition);
        } else {
            continue;
        }
        return false;
    }
    // The links wait until here because a row may name one that comes later in the file.
    if (!CheckAlternateLinks(rows, why)) return false;
    out.rows = rows;
    out.texts = std::move(texts);
    return true;
}
