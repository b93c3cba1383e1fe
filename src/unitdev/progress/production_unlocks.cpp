/*
 * Works out which of the 24 production items have their unlock condition met and announces each
 * new one in a dialog. RunUnlockEvaluator sets a row's met flag, the notice step sets its notice
 * flag when the dialog ends, and the purchased flag is only counted here. A trigger passes its
 * context with a check row, and kCheckLists picks the production rows whose conditions can read
 * that context. StepAwardNotices is the per-frame entry that shows emblem awards first and
 * production notices after them; g_noticeRow carries the open notice from one frame to the next.
 */
#include "unitdev/progress/production_unlocks.h"

#include <array>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/unit_objects.h"
#include "data/scenario/scenario_table.h"
#include "data/windows/progress_values.h"
#include "intermission/scenekit/notice_dialogs.h"
#include "rules/providers/unit_filter.h"
#include "rules/effects/effect_unit_helpers.h"
#include "rules/parts/parts_stock.h"
#include "rules/pilots/pilot_skills.h"
#include "rules/roster/unit_masks.h"
#include "rules/robots/upgrade_accessors.h"
#include "unitdev/progress/emblems.h"
#include "data/unlock_tracking.h"
#include "app/progress/skill_programs.h"
#include "data/records/pilot_stat_order.h"

namespace {


// Has to come first in the conditions that read pilot data, since the context may have no pilot or
// a pilot without data.
bool HasPilotData(const UnlockContext& c) { return c.pilot != nullptr && c.pilot->data != nullptr; }

// The sum of stats a, b and c (1..6).
int32_t SumOfStats(const PilotData& data, int32_t a, int32_t b, int32_t c) {
    // Stat numbers go through PilotStatSlot and are not array indices themselves.
    return data.stats[PilotStatSlot(a)] + data.stats[PilotStatSlot(b)] + data.stats[PilotStatSlot(c)];
}

// What is tested is that the context's scenario starts group 11.
bool ChapterElevenEnded(const UnlockContext& c) { return IsScenarioGroupStart(c.scenarioIndex, 11); }

bool ConsumablesObtained(const UnlockContext&) {
    return IsPartObtained(42) && IsPartObtained(43) && IsPartObtained(44);
}

// Ignores the context and recounts on each call: all director units are narrowed by the
// flagged-unit mask, and three of those must reach level 4 or more in skill group 29.
bool ThreeSkilledPilots(const UnlockContext&) {
    CoordinatorListMng all;
    CollectDirectorUnits(all);
    CoordinatorListMng units;
    FillCoordinatorListByMask(units, all, kFlaggedUnitMask);
    int32_t skilled = 0;
    units.Begin(nullptr);
    for (vela::mt::Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        if (GetUnitSkillLevelOfGroup(unit, 29) >= 4) ++skilled;
    }
    return skilled >= 3;
}

bool PlayerNearlyDown(const UnlockContext& c) {
    return (c.battleSummary.specialFlags & kAchievementPlayerNearlyDown) != 0;
}
// Used by rows 5 and 15, which belong to check rows 14 and 6, so valueA is whatever the trigger at
// hand counts.
bool FiveValueA(const UnlockContext& c) { return c.valueA >= 5; }
// Only the sum matters, with no minimum for a single stat: 250 + 150 + 200 = 600 passes, 250 + 150
// + 199 = 599 does not.
bool Stats146(const UnlockContext& c) {
    return HasPilotData(c) && SumOfStats(*c.pilot->data, 1, 4, 6) >= 600;
}
bool Stats246(const UnlockContext& c) {
    return HasPilotData(c) && SumOfStats(*c.pilot->data, 2, 4, 6) >= 600;
}
bool LargeDamage(const UnlockContext& c) { return c.battleSummary.largestDamage >= 15000; }
bool LongDistance(const UnlockContext& c) { return c.battleSummary.distance >= 10; }
// Compares the amount carried now, but the met flag stays set, so later spending does not take the
// item away. The silver emblem reads the same amount with a limit of 28000.
bool ChipsTotal(const UnlockContext&) { return GetGameProgress().carryChips >= 10000; }
// Upgrade kinds 0 and 1 must both have reached level 10; one of them alone is not enough.
bool HpAndEnUpgraded(const UnlockContext& c) {
    return c.robot != nullptr && c.robot->data != nullptr && GetUpgradeLevelOfKind(c.robot, 0) >= 10 &&
           GetUpgradeLevelOfKind(c.robot, 1) >= 10;
}
// The map weapon flag and the five kills must come from the same battle summary.
bool MapWeaponKills(const UnlockContext& c) {
    return (c.battleSummary.flags & kAchievementMapWeapon) != 0 && c.battleSummary.kills >= 5;
}
bool SpiritSixteen(const UnlockContext& c) { return c.spiritKind == 16; }
bool MoneyTotal(const UnlockContext&) { return GetGameProgress().carryMoney >= 3000000; }
bool AnyEmblem(const UnlockContext&) { return IsAnyEmblemObtained(); }
// Exactly 2, unlike the threshold tests around it: a value of 3 does not count.
bool CounterCommandTwo(const UnlockContext& c) { return c.valueA == 2; }
bool TenValueA(const UnlockContext& c) { return c.valueA >= 10; }
bool LargeSp(const UnlockContext& c) { return HasPilotData(c) && c.pilot->data->maxSp >= 120; }
// One available program out of the four kinds is enough.
bool ProgramsAvailable(const UnlockContext&) {
    for (int32_t kind : {26, 31, 11, 17}) {
        if (IsSkillProgramAvailable(kind)) return true;
    }
    return false;
}
// Needs the marker clear, so a marked context fails however low its value is.
bool EnemyWillLow(const UnlockContext& c) { return c.marker == 0 && c.valueA <= 90; }
bool TacStageThree(const UnlockContext& c) { return c.valueB >= 3; }

// The 24 rows: item kind, part, met / notice / purchased flags (956, 980, 1004 + row), price, the four text keys
// (the row in two digits) and the condition, tested only by the trigger of the row's check row.
constexpr std::array<ProductionUnlockRow, kProductionRowCount> kProductionRows = {{
    {1, 61, 956, 980, 1004, 800, "PARTS_KAIHOU_FACTORY_00", "PARTS_ZYOUKEN_PRODUCT_00", "PARTS_KAIHOU_PRODUCT_00",
     "PARTS_KAIHOU_GET_00", ChapterElevenEnded},
    {1, 30, 957, 981, 1005, 1000, "PARTS_KAIHOU_FACTORY_01", "PARTS_ZYOUKEN_PRODUCT_01", "PARTS_KAIHOU_PRODUCT_01",
     "PARTS_KAIHOU_GET_01", ChapterElevenEnded},
    {1, 23, 958, 982, 1006, 1000, "PARTS_KAIHOU_FACTORY_02", "PARTS_ZYOUKEN_PRODUCT_02", "PARTS_KAIHOU_PRODUCT_02",
     "PARTS_KAIHOU_GET_02", ConsumablesObtained},
    {1, 64, 959, 983, 1007, 500, "PARTS_KAIHOU_FACTORY_03", "PARTS_ZYOUKEN_PRODUCT_03", "PARTS_KAIHOU_PRODUCT_03",
     "PARTS_KAIHOU_GET_03", ThreeSkilledPilots},
    {1, 31, 960, 984, 1008, 500, "PARTS_KAIHOU_FACTORY_04", "PARTS_ZYOUKEN_PRODUCT_04", "PARTS_KAIHOU_PRODUCT_04",
     "PARTS_KAIHOU_GET_04", PlayerNearlyDown},
    {1, 22, 961, 985, 1009, 800, "PARTS_KAIHOU_FACTORY_05", "PARTS_ZYOUKEN_PRODUCT_05", "PARTS_KAIHOU_PRODUCT_05",
     "PARTS_KAIHOU_GET_05", FiveValueA},
    {1, 32, 962, 986, 1010, 1200, "PARTS_KAIHOU_FACTORY_06", "PARTS_ZYOUKEN_PRODUCT_06", "PARTS_KAIHOU_PRODUCT_06",
     "PARTS_KAIHOU_GET_06", Stats146},
    {1, 33, 963, 987, 1011, 1200, "PARTS_KAIHOU_FACTORY_07", "PARTS_ZYOUKEN_PRODUCT_07", "PARTS_KAIHOU_PRODUCT_07",
     "PARTS_KAIHOU_GET_07", Stats246},
    {1, 24, 964, 988, 1012, 1000, "PARTS_KAIHOU_FACTORY_08", "PARTS_ZYOUKEN_PRODUCT_08", "PARTS_KAIHOU_PRODUCT_08",
     "PARTS_KAIHOU_GET_08", LargeDamage},
    {1, 10, 965, 989, 1013, 1200, "PARTS_KAIHOU_FACTORY_09", "PARTS_ZYOUKEN_PRODUCT_09", "PARTS_KAIHOU_PRODUCT_09",
     "PARTS_KAIHOU_GET_09", LongDistance},
    {1, 25, 966, 990, 1014, 800, "PARTS_KAIHOU_FACTORY_10", "PARTS_ZYOUKEN_PRODUCT_10", "PARTS_KAIHOU_PRODUCT_10",
     "PARTS_KAIHOU_GET_10", ChipsTotal},
    {1, 46, 967, 991, 1015, 800, "PARTS_KAIHOU_FACTORY_11", "PARTS_ZYOUKEN_PRODUCT_11", "PARTS_KAIHOU_PRODUCT_11",
     "PARTS_KAIHOU_GET_11", HpAndEnUpgraded},
    {1, 26, 968, 992, 1016, 1000, "PARTS_KAIHOU_FACTORY_12", "PARTS_ZYOUKEN_PRODUCT_12", "PARTS_KAIHOU_PRODUCT_12",
     "PARTS_KAIHOU_GET_12", MapWeaponKills},
    {1, 27, 969, 993, 1017, 1000, "PARTS_KAIHOU_FACTORY_13", "PARTS_ZYOUKEN_PRODUCT_13", "PARTS_KAIHOU_PRODUCT_13",
     "PARTS_KAIHOU_GET_13", SpiritSixteen},
    {1, 65, 970, 994, 1018, 800, "PARTS_KAIHOU_FACTORY_14", "PARTS_ZYOUKEN_PRODUCT_14", "PARTS_KAIHOU_PRODUCT_14",
     "PARTS_KAIHOU_GET_14", MoneyTotal},
    {1, 34, 971, 995, 1019, 800, "PARTS_KAIHOU_FACTORY_15", "PARTS_ZYOUKEN_PRODUCT_15", "PARTS_KAIHOU_PRODUCT_15",
     "PARTS_KAIHOU_GET_15", FiveValueA},
    {1, 63, 972, 996, 1020, 1000, "PARTS_KAIHOU_FACTORY_16", "PARTS_ZYOUKEN_PRODUCT_16", "PARTS_KAIHOU_PRODUCT_16",
     "PARTS_KAIHOU_GET_16", AnyEmblem},
    {1, 50, 973, 997, 1021, 1000, "PARTS_KAIHOU_FACTORY_17", "PARTS_ZYOUKEN_PRODUCT_17", "PARTS_KAIHOU_PRODUCT_17",
     "PARTS_KAIHOU_GET_17", CounterCommandTwo},
    {1, 75, 974, 998, 1022, 1200, "PARTS_KAIHOU_FACTORY_18", "PARTS_ZYOUKEN_PRODUCT_18", "PARTS_KAIHOU_PRODUCT_18",
     "PARTS_KAIHOU_GET_18", TenValueA},
    {1, 60, 975, 999, 1023, 1000, "PARTS_KAIHOU_FACTORY_19", "PARTS_ZYOUKEN_PRODUCT_19", "PARTS_KAIHOU_PRODUCT_19",
     "PARTS_KAIHOU_GET_19", LargeSp},
    {1, 51, 976, 1000, 1024, 800, "PARTS_KAIHOU_FACTORY_20", "PARTS_ZYOUKEN_PRODUCT_20", "PARTS_KAIHOU_PRODUCT_20",
     "PARTS_KAIHOU_GET_20", ProgramsAvailable},
    {1, 52, 977, 1001, 1025, 500, "PARTS_KAIHOU_FACTORY_21", "PARTS_ZYOUKEN_PRODUCT_21", "PARTS_KAIHOU_PRODUCT_21",
     "PARTS_KAIHOU_GET_21", EnemyWillLow},
    {1, 53, 978, 1002, 1026, 1800, "PARTS_KAIHOU_FACTORY_22", "PARTS_ZYOUKEN_PRODUCT_22", "PARTS_KAIHOU_PRODUCT_22",
     "PARTS_KAIHOU_GET_22", TenValueA},
    {1, 62, 979, 1003, 1027, 800, "PARTS_KAIHOU_FACTORY_23", "PARTS_ZYOUKEN_PRODUCT_23", "PARTS_KAIHOU_PRODUCT_23",
     "PARTS_KAIHOU_GET_23", TacStageThree},
}};

// Check rows 1..18: the production rows each tests, -1 ending the list.
constexpr int8_t kCheckLists[kUnlockCheckRowCount][5] = {
    {0, 1, -1},        {4, 8, 9, 12, -1}, {6, 7, 19, -1}, {22, -1}, {23, -1}, {15, -1},
    {16, -1},          {2, -1},           {20, -1},       {21, -1}, {18, -1}, {14, -1},
    {10, -1},          {5, -1},           {11, -1},       {17, -1}, {13, -1}, {3, -1},
};

bool IsMet(const ProductionUnlockRow& row) { return GameFlagGet(row.metFlag) != 0; }
// A met row stays pending until its dialog has ended or MarkProductionNoticesShown has run.
bool IsPending(const ProductionUnlockRow& row) { return IsMet(row) && GameFlagGet(row.noticeFlag) == 0; }

// The row whose notice dialog is open; -1 when none.
int32_t g_noticeRow = -1;

}  // namespace

// The pointer leads into the constant table, so it stays valid; an index outside 0..23 gives null.
const ProductionUnlockRow* GetProductionRow(int32_t i) {
    return i >= 0 && i < kProductionRowCount ? &kProductionRows[static_cast<std::size_t>(i)] : nullptr;
}

// Row 0 tests the whole table, rows 1 to 18 only their check list, and any other number does
// nothing. Check row 3, for example, tests production rows 6, 7 and 19. Flags are only set, never
// cleared, so repeated calls do not undo an earlier result.
void RunUnlockEvaluator(const UnlockContext& context, int32_t row) {
    if (row == 0) {
        for (const ProductionUnlockRow& entry : kProductionRows) {
            // All conditions see the same context here, including those that share a field: a
            // valueA of 12 meets rows 5, 15, 18 and 22 together. A row without a condition counts
            // as met, while the check lists below skip such a row.
            if (entry.condition == nullptr || entry.condition(context)) GameFlagSet(entry.metFlag);
        }
        return;
    }
    if (row < 1 || row > kUnlockCheckRowCount) return;
    for (int8_t index : kCheckLists[row - 1]) {
        // Entries behind the -1 are zero-filled, so without this stop they would be taken for
        // production row 0.
        if (index < 0) break;
        const ProductionUnlockRow& entry = kProductionRows[static_cast<std::size_t>(index)];
        if (entry.condition != nullptr && entry.condition(context)) GameFlagSet(entry.metFlag);
    }
}

// Counted afresh from the flags, so the result follows any flag change directly and lies between 0
// and 24.
int32_t CountProductionConditionsMet() {
    int32_t met = 0;
    for (const ProductionUnlockRow& row : kProductionRows) met += IsMet(row) ? 1 : 0;
    return met;
}

int32_t CountProductionPurchased() {
    int32_t bought = 0;
    for (const ProductionUnlockRow& row : kProductionRows) bought += GameFlagGet(row.purchasedFlag) != 0 ? 1 : 0;
    return bought;
}

bool IsProductionNoticePending() {
    // The same gate as in StepProductionUnlockNotice; without it a caller would be told of notices
    // that the step refuses to show.
    if (!IsGameFlag207Set()) return false;
    for (const ProductionUnlockRow& row : kProductionRows) {
        if (IsPending(row)) return true;
    }
    return false;
}

void MarkProductionNoticesShown() {
    for (const ProductionUnlockRow& row : kProductionRows) {
        // Rows not yet met keep their notice flag clear, so they are still announced when they are
        // met later.
        if (IsMet(row)) GameFlagSet(row.noticeFlag);
    }
}

// Returns 2 while there is something to show and -1 when there is not. With rows 3 and 7 pending,
// row 3 is opened and polled until it ends, a later call opens row 7, and the call after that one
// ends finds nothing and returns -1.
int32_t StepProductionUnlockNotice() {
    if (!IsGameFlag207Set()) return -1;
    if (g_noticeRow < 0) {
        for (int32_t i = 0; i < kProductionRowCount; ++i) {
            if (IsPending(kProductionRows[static_cast<std::size_t>(i)])) {
                g_noticeRow = i;
                break;
            }
        }
        if (g_noticeRow < 0) return -1;
        OpenNoticeDialogByKey(1, kProductionRows[static_cast<std::size_t>(g_noticeRow)].noticeKey);
    }
    // A negative answer means the dialog is still open. The notice flag waits for the end, so a
    // row on show still counts as pending.
    if (DrawAndPollGeneralDialog() >= 0) {
        GameFlagSet(kProductionRows[static_cast<std::size_t>(g_noticeRow)].noticeFlag);
        // Cleared so that the next call searches again from row 0; the frame that ends a dialog
        // still returns 2.
        g_noticeRow = -1;
        NotifyProductionNoticeShown();
    }
    return 2;
}

bool IsAwardNoticePending() { return IsEmblemAwardPending() || IsProductionNoticePending(); }

// Call once a frame until it returns true. Production notices do not advance while the emblem walk
// is unfinished, so the two kinds of window do not compete for input.
bool StepAwardNotices() {
    if (!CheckEmblemAwards()) return false;
    return StepProductionUnlockNotice() == -1;
}
