/*
 * Adds up the pilots' counters over the flagged units, joins them with turns, money and chips from
 * the progress record, and writes a fresh summary. The sums run in 64 bits and are capped only
 * when stored. Both names go through static buffers that the summary merely points to, so a
 * further call rewrites the text an earlier summary shows.
 */
#include "unitdev/records/combat_record_services.h"

#include <algorithm>
#include <cstring>

#include "app/progress/game_progress.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/pilot_data.h"
#include "data/records/unit_objects.h"
#include "rules/roster/unit_lists.h"

namespace {

// The names, terminated (the stored fields need not hold their zero byte).
char g_secondName[sizeof ProtagonistNameRecord::name + 1] = {};
char g_platoonName[sizeof GameProgress::affiliationName + 1] = {};

// The read stops at the field's end or one short of the buffer, whichever is nearer, so an
// unterminated field is not overrun and the zero byte has room.
void CopyStored(char* out, std::size_t outSize, const char* stored, std::size_t storedSize) {
    const std::size_t length = strnlen(stored, std::min(storedSize, outSize - 1));
    std::memcpy(out, stored, length);
    out[length] = '\0';
}

int32_t Capped(int64_t value) { return static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX)); }

}  // namespace

void BuildCombatRecordSummary(CombatRecordSummary& summary) {
    summary = CombatRecordSummary{};
    summary.valid = 1;
    int64_t kills = 0;
    int64_t won = 0;
    int64_t fought = 0;
    CoordinatorListMng units;
    CollectFlaggedUnits(units);
    units.Begin(nullptr);
    for (vela::mt::Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        const PilotData* data = unit->pilot != nullptr ? unit->pilot->data : nullptr;
        if (data == nullptr) continue;
        kills += data->killCount;
        won += data->careerCounterB;
        fought += data->careerCounterA;
    }
    const GameProgress& progress = GetGameProgress();
    summary.counters[kRecordTotalTurns] = progress.totalTurn;
    summary.counters[kRecordKills] = Capped(kills);
    summary.counters[kRecordBattlesWon] = Capped(won);
    summary.counters[kRecordBattlesFought] = Capped(fought);
    summary.counters[kRecordMoney] = progress.money;
    summary.counters[kRecordChips] = progress.chips;
    // Works on the uncapped sums and rounds down: 2 won of 3 fought gives 200 / 3 = 66. Taking the
    // smaller of won and fought keeps the result at 100 or below.
    summary.gauge = fought > 0 ? static_cast<int32_t>(std::min<int64_t>(won, fought) * 100 / fought) : -1;
    const ProtagonistNameRecord& protagonist = GetSelectedProtagonistNameRecord();
    CopyStored(g_secondName, sizeof g_secondName, protagonist.name, sizeof protagonist.name);
    CopyStored(g_platoonName, sizeof g_platoonName, progress.affiliationName, sizeof progress.affiliationName);
    summary.secondName = g_secondName;
    summary.platoonName = g_platoonName;
}
