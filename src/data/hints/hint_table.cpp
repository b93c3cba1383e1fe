// The hint rows in one fixed array; see hint_table.h.
#include "data/hints/hint_table.h"

#include <array>
#include <cstddef>

namespace {

constexpr HintRecord kPlaceholderRow{kHintTitlePlaceholder, 0, 0, {}, {}};

std::array<HintRecord, kHintCount> MakePlaceholders() {
    std::array<HintRecord, kHintCount> rows{};
    rows.fill(kPlaceholderRow);
    return rows;
}

std::array<HintRecord, kHintCount> g_hints = MakePlaceholders();

bool InTable(int32_t n) { return n >= 0 && n < kHintCount; }

}  // namespace

const HintRecord* GetHintRecord(int32_t n) { return InTable(n) ? &g_hints[static_cast<std::size_t>(n)] : nullptr; }

bool SetHintRecord(int32_t n, const HintRecord& record) {
    if (!InTable(n)) return false;
    g_hints[static_cast<std::size_t>(n)] = record;
    return true;
}

bool SetHintTitle(int32_t n, const char* title) {
    if (!InTable(n)) return false;
    g_hints[static_cast<std::size_t>(n)].title = title;
    return true;
}

void ResetHintTable() { g_hints = MakePlaceholders(); }
