// What the combat record window shows of the campaign: the summary built from the records the game keeps, filled
// before the window opens.
#pragma once
#include <cstdint>

// The counters in the order the window draws them. The pair of won and fought battles is not available while no
// battle was fought.
enum CombatRecordCounter : int32_t {
    kRecordTotalTurns = 0,    // the turns of the whole playthrough
    kRecordKills = 1,         // the kill counts of the player's pilots added up
    kRecordBattlesWon = 2,    // the battles in which they destroyed a target, added up
    kRecordBattlesFought = 3, // the battles they fought, added up
    kRecordMoney = 4,
    kRecordChips = 5,
};

struct CombatRecordSummary {
    int32_t valid = 0;
    int32_t counters[6] = {-1, -1, -1, -1, -1, -1};  // negative: not available
    int32_t gauge = -1;                              // negative: not available
    const char* secondName = "";
    const char* platoonName = "";
};

// Fills the summary the window draws: valid, the six counters over the player's units (CollectFlaggedUnits, one per
// pilot) and the progress record, the gauge as the percentage of the battles fought that were won (not available
// without a battle), the protagonist's call name as the second name and the platoon name. The names stay readable
// until the next call.
void BuildCombatRecordSummary(CombatRecordSummary& summary);
