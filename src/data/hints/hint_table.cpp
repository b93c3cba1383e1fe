// The hint rows in one fixed array; see hint_table.h.
#include "data/hints/hint_table.h"

#include <array>
#include <cstddef>

namespace {

// The game's hints, one row per hint number n: its scene in package "700" is n + 1 and it plays BGM 125. The rows
// come in nine bands of story stages (band n * 9 / 132): the hints of band 0 are open from the start, those of a
// later band b once story flag 20 + b is set. A hint weighs 3 in the draws of its own band's stage, 1 in every
// later stage and nothing before.
constexpr int32_t kHintBgm = 125;
constexpr int32_t kOwnStageWeight = 3;
constexpr int32_t kLaterStageWeight = 1;

constexpr HintRecord ContentRow(int32_t n) {
    const int32_t band = n * kHintStoryStages / kHintCount;
    const HintCondition unlock = band == 0 ? HintCondition{-1, 0} : HintCondition{20 + band, 1};
    HintRecord row{kHintTitlePlaceholder, n + 1, kHintBgm, {unlock, unlock}, {}};
    for (int32_t stage = 0; stage < kHintStoryStages; ++stage) {
        row.weights[stage] = stage < band ? 0 : stage == band ? kOwnStageWeight : kLaterStageWeight;
    }
    return row;
}

constexpr std::array<HintRecord, kHintCount> MakeContentRows() {
    std::array<HintRecord, kHintCount> rows{};
    for (int32_t n = 0; n < kHintCount; ++n) rows[static_cast<std::size_t>(n)] = ContentRow(n);
    return rows;
}

constexpr std::array<HintRecord, kHintCount> kHintRows = MakeContentRows();

std::array<HintRecord, kHintCount> g_hints = kHintRows;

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

void ResetHintTable() { g_hints = kHintRows; }
