// Fuzzes the flow chart's synopsis chain: the input is the synopsis data; every lookup must end, and a record found
// must lie inside the data with its text terminated there.
#include "script/flowchart/flow_chart_synopsis.h"
#include "support/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    for (const char* code : {"000p", "001a", "002a", "003a", "004a", "3001", "999", "00"}) {
        FlowSynopsis found;
        if (!FindSynopsis(bytes, code, found)) continue;
        if (found.offset >= size || found.text < reinterpret_cast<const char*>(data) + found.offset) __builtin_trap();
        const std::size_t room = size - (static_cast<std::size_t>(found.text - reinterpret_cast<const char*>(data)));
        if (std::memchr(found.text, 0, room) == nullptr) __builtin_trap();
        fuzzsupport::Sink(std::strlen(found.text) + std::strlen(found.code));
    }
    return 0;
}
