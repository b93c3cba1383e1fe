/*
 * Looks up a scenario's synopsis by walking the record chain in a raw byte buffer, checking each
 * offset before reading there.
 */
#include "script/flowchart/flow_chart_synopsis.h"

#include <cstring>

#include "base/byte_reader.h"

bool IsSynopsisRecordAt(std::span<const uint8_t> data, uint32_t offset) {
    // The first test keeps the subtraction from wrapping; the second demands at least one text
    // byte, so 16 bytes left is too few and 17 is enough.
    if (offset > data.size() || data.size() - offset <= kSynopsisHeadSize) return false;
    const uint8_t* text = data.data() + offset + kSynopsisHeadSize;
    return std::memchr(text, 0, data.size() - offset - kSynopsisHeadSize) != nullptr;
}

bool FindSynopsis(std::span<const uint8_t> data, const char* code, FlowSynopsis& out) {
    if (code == nullptr || std::strlen(code) < 3) return false;
    uint32_t offset = 0;
    while (IsSynopsisRecordAt(data, offset)) {
        const uint8_t* record = data.data() + offset;
        if (std::memcmp(record, code, 3) == 0) {
            out.offset = offset;
            std::memcpy(out.code, record, 8);
            out.code[8] = '\0';
            out.text = reinterpret_cast<const char*>(record + kSynopsisHeadSize);
            return true;
        }
        // The next record starts past this one's text, so the chain only moves forwards.
        const char* text = reinterpret_cast<const char*>(record + kSynopsisHeadSize);
        // A record at 0 with a three-character text ends at 0 + 16 + 3 + 1 = 20, the smallest next
        // offset accepted.
        const std::size_t end = offset + kSynopsisHeadSize + std::strlen(text) + 1;
        const uint32_t next = LoadLe32(record + 8);
        if (next == 0 || next < end) return false;
        offset = next;
    }
    return false;
}
