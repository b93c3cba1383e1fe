/*
 * Turns a target side and scope into label text: the pair picks a text key from a fixed table, the
 * key is looked up in the system texts, and the result is copied into the caller's buffer.
 */
#include "data/providers/spirit_target_type.h"

#include "data/providers/sys_text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int32_t kTargetTypeSides = 4;
constexpr int32_t kTargetTypeScopes = 4;

// Row = target side (0 self, 1 allies, 2 enemies), column = scope; null = no label.
constexpr std::array<const char*, kTargetTypeSides * kTargetTypeScopes> kTargetTypeKeys = {
    "BTKW_SPTARGETTYPE_PUNIT_MYSELF", "BTKW_SPTARGETTYPE_PUNIT_CIRCUIT", nullptr, nullptr,
    "BTKW_SPTARGETTYPE_PUNIT", "BTKW_SPTARGETTYPE_PUNIT_CIRCUIT", "BTKW_SPTARGETTYPE_PUNIT_ALL", nullptr,
    "BTKW_SPTARGETTYPE_EUNIT", nullptr, "BTKW_SPTARGETTYPE_EUNIT_ALL", nullptr,
    nullptr, nullptr, nullptr, nullptr,
};

const char* TargetTypeKey(int32_t side, int32_t scope) {
    if (side < 0 || side >= kTargetTypeSides || scope < 0 || scope >= kTargetTypeScopes) return nullptr;
    // Row-major index: side 1, scope 2 gives 1 * 4 + 2 = 6, the PUNIT_ALL key. Side 3 is in range
    // but its whole row is null.
    return kTargetTypeKeys[static_cast<size_t>(side * kTargetTypeScopes + scope)];
}

}  // namespace

void GetSpiritTargetTypeText(std::span<char> out, int32_t side, int32_t scope) {
    if (out.empty()) return;
    const char* key = TargetTypeKey(side, scope);
    const char* text = key != nullptr ? GetSysText(key, 0) : nullptr;
    if (text == nullptr) {
        out[0] = '\0';
        return;
    }
    // The early return for an empty buffer keeps size - 1 from wrapping around. A 10-byte text in
    // an 8-byte buffer copies 7 bytes.
    const size_t length = std::min(std::strlen(text), out.size() - 1);
    std::memcpy(out.data(), text, length);
    out[length] = '\0';
}
