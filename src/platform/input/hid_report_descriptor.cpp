/*
 * Walks the descriptor once, item by item, and gathers report sizes and feature fields on the way.
 * Global items update a state that carries over from field to field, local items name the next
 * field, and a main item combines both into one field and then drops the local part. Field sizes
 * add up in bits per kind and report id, because a report may be declared in several pieces. Only
 * after the walk are the largest totals turned into byte lengths.
 */
#include "platform/input/hid_report_descriptor.h"

#include <algorithm>
#include <array>

namespace plat::input {
namespace {

struct HidGlobalState {
    uint16_t usagePage = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

enum HidReportKind { kHidInput = 0, kHidOutput = 1, kHidFeature = 2 };

// The saved states sit in a fixed array, so a ninth push without a pop makes the parse fail.
constexpr int kMaxGlobalDepth = 8;

// Items store their data lowest byte first: 34 12 gives 0x1234. An item without data gives 0. The
// caller passes at most four bytes, which keeps the shift below 32.
uint32_t ItemValue(std::span<const uint8_t> data) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < data.size(); ++i) value |= static_cast<uint32_t>(data[i]) << (8 * i);
    return value;
}

}  // namespace

bool ParseHidReportDescriptor(std::span<const uint8_t> descriptor, HidCaps& caps) {
    caps = HidCaps{};
    // Clears fields already collected, so a failed parse leaves no half-filled result.
    auto fail = [&caps] {
        caps = HidCaps{};
        return false;
    };
    // Bits of every report, per kind and report id.
    std::array<std::array<uint32_t, 256>, 3> bits{};
    std::array<HidGlobalState, kMaxGlobalDepth> stack{};
    int depth = 0;
    HidGlobalState global;
    bool haveUsage = false;
    uint32_t firstUsage = 0;
    // The item's size is kept because a four-byte usage carries its own usage page in the upper
    // half.
    uint8_t firstUsageBytes = 0;

    // pos never passes the end, since each advance is checked first; the subtractions from size()
    // below therefore cannot wrap.
    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos++];
        if (prefix == 0xFE) {  // long item: size, tag, data; none of them matter here
            if (descriptor.size() - pos < 2) return fail();
            const std::size_t size = descriptor[pos];
            pos += 2;
            if (descriptor.size() - pos < size) return fail();
            pos += size;
            continue;
        }
        // Size code 3 stands for four bytes. Prefix 0x75, for example, splits into size 1, type 1
        // and tag 7: a report size held in one byte.
        const std::size_t size = (prefix & 3) == 3 ? 4 : (prefix & 3);
        if (descriptor.size() - pos < size) return fail();
        const std::span<const uint8_t> data = descriptor.subspan(pos, size);
        pos += size;
        const uint32_t value = ItemValue(data);
        const int type = (prefix >> 2) & 3;
        const int tag = prefix >> 4;

        if (type == 1) {  // global
            switch (tag) {
                case 0x0: global.usagePage = static_cast<uint16_t>(value); break;
                case 0x7: global.reportSize = value; break;
                case 0x8: global.reportId = static_cast<uint8_t>(value); break;
                case 0x9: global.reportCount = value; break;
                case 0xA:
                    if (depth == kMaxGlobalDepth) return fail();
                    stack[static_cast<std::size_t>(depth++)] = global;
                    break;
                case 0xB:
                    if (depth == 0) return fail();
                    global = stack[static_cast<std::size_t>(--depth)];
                    break;
                default: break;
            }
        } else if (type == 2) {  // local: the first usage (or usage minimum) names the field
            // Later usages of the same field are ignored, so a field with several usages is listed
            // under its first.
            if ((tag == 0x0 || tag == 0x1) && !haveUsage) {
                haveUsage = true;
                firstUsage = value;
                firstUsageBytes = static_cast<uint8_t>(size);
            }
        } else if (type == 0) {  // main
            int kind = -1;
            if (tag == 0x8) kind = kHidInput;
            if (tag == 0x9) kind = kHidOutput;
            if (tag == 0xB) kind = kHidFeature;
            if (kind >= 0) {
                // Both factors come from the device and may use all 32 bits, so the product is
                // taken in 64 bits and the running total stops at UINT32_MAX.
                const uint64_t fieldBits = static_cast<uint64_t>(global.reportSize) * global.reportCount;
                uint32_t& total = bits[static_cast<std::size_t>(kind)][global.reportId];
                total = static_cast<uint32_t>(std::min<uint64_t>(total + fieldBits, UINT32_MAX));
                const bool constant = (value & 1) != 0;
                // Constant fields (padding) and one-bit fields count towards the length above but
                // are not listed as values. The same holds for fields found once the list is full.
                if (kind == kHidFeature && !constant && global.reportSize > 1 &&
                    caps.featureValueCapCount < kMaxHidValueCaps) {
                    HidValueCap& cap = caps.featureValueCaps[static_cast<std::size_t>(caps.featureValueCapCount++)];
                    // A four-byte usage 0xFF000021 gives page 0xFF00 and usage 0x21; a shorter one
                    // takes the page from the global state.
                    cap.usagePage = firstUsageBytes == 4 ? static_cast<uint16_t>(firstUsage >> 16) : global.usagePage;
                    cap.usage = static_cast<uint16_t>(firstUsage);
                    cap.reportId = global.reportId;
                    cap.reportCount = static_cast<uint16_t>(std::min<uint32_t>(global.reportCount, UINT16_MAX));
                }
            }
            // Any main item ends the local state, collections included, so a collection's usage
            // does not leak into the first field inside it.
            haveUsage = false;
            firstUsage = 0;
            firstUsageBytes = 0;
        }
    }

    // Rounds up to whole bytes and adds the id byte: 12 bits give 2 + 1 = 3. A kind without fields
    // stays 0 instead of becoming 1.
    auto longest = [&](int kind) -> uint16_t {
        uint32_t most = 0;
        for (uint32_t b : bits[static_cast<std::size_t>(kind)]) most = std::max(most, b);
        if (most == 0) return 0;
        return static_cast<uint16_t>(std::min<uint32_t>((most + 7) / 8 + 1, UINT16_MAX));
    };
    caps.inputReportLength = longest(kHidInput);
    caps.outputReportLength = longest(kHidOutput);
    caps.featureReportLength = longest(kHidFeature);
    return true;
}

}  // namespace plat::input
