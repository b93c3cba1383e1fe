/*
 * Turns game events into unlock progress. A typical notifier writes the event's details into one
 * shared context, runs the achievement or emblem checks for that event, then hands the same
 * context to an evaluator row. The context's general value slots change meaning from event to
 * event, so they must be filled right before the checks that read them. A single switch silences
 * the notifiers, while the game-clear marking, the Will snapshot and the resets work regardless of
 * it. The Will snapshot taken before a battle is what the after-battle pass compares against.
 */
#include "data/unlock_tracking.h"

#include <array>
#include <bit>
#include <functional>

#include "app/progress/game_progress.h"
#include "data/coordinator.h"
#include "data/lists/list_iterators.h"
#include "data/lists/unit_list_mng.h"
#include "data/records/tag_map_state.h"
#include "data/records/unit_objects.h"
#include "data/resources/resource_tables.h"
#include "data/squads/tag_dun.h"
#include "intermission/seams/tac_state.h"
#include "rules/roster/unit_lists.h"
#include "rules/roster/unit_masks.h"
#include "rules/robots/custom_bonus.h"
#include "rules/script_rules/name_lookups.h"
#include "unitdev/progress/achievement_checks.h"
#include "unitdev/progress/emblems.h"
#include "unitdev/progress/production_unlocks.h"
#include "app/progress/skill_programs.h"

namespace {

// ResetUnlockContext turns this back on, while ResetUnlockTrackingForNewGame leaves it as it
// stands.
bool g_trackingOn = true;
// Nothing clears this between events: a field keeps the last event's value until another notifier
// overwrites it. valueA, for one, is an ace count after a kill and a purchase count after a
// purchase.
UnlockContext g_context;

// The Will each pilot had when the last battle began, one entry per runtime pilot record (the record's own layout
// has no room for it). A pilot the last snapshot did not list compares against its current Will (no change).
struct SavedWill {
    // Tells a recorded Will of 0 apart from a pilot who was not in the snapshot.
    bool saved = false;
    int16_t will = 0;
};
std::array<SavedWill, kPilotSlotCount> g_savedWills{};

// The entry of a runtime pilot record; null for a record outside the runtime array.
SavedWill* SavedWillOf(const PilotData* record) {
    PilotData* begin = nullptr;
    PilotData* end = nullptr;
    if (record == nullptr || !GetPilotRecordArray(begin, end)) return nullptr;
    // std::less orders pointers even when they belong to different arrays, where a plain < gives
    // no dependable answer; the record may well lie outside the runtime array.
    const std::less<const PilotData*> before;
    if (before(record, begin) || !before(record, end)) return nullptr;
    // The record's position in the runtime array is the index here, so kPilotSlotCount must cover
    // that whole array.
    return &g_savedWills[static_cast<std::size_t>(record - begin)];
}

// 1 when the pilot's definition carries flag 80000, else 0; a missing pilot or definition also
// gives 0.
uint8_t PlayerPilotMarker(const PilotObject* pilot) {
    if (pilot == nullptr || pilot->definition == nullptr) return 0;
    return IsDefinitionFlag80000(pilot->definition->pilotId) ? 1 : 0;
}

int32_t KillRank(const PilotObject* pilot) {
    return pilot != nullptr && pilot->data != nullptr ? pilot->data->killRank : 0;
}

// valueA is the ace count over the whole roster, not a figure of this pilot; valueB is the pilot's
// own kill rank. A null pilot is accepted and gives rank 0 and marker 0.
void RecordKillDetails(const PilotObject* pilot) {
    g_context.pilot = pilot;
    g_context.valueA = CountAcePilots();
    g_context.valueB = KillRank(pilot);
    g_context.marker = PlayerPilotMarker(pilot);
}

// Expects RecordKillDetails to have filled the context. The two flags gate only their own
// achievements; the pilot emblems are checked on each call.
void RunAceChecks(bool becameAce, bool reachedRank2) {
    if (becameAce) CheckAceAchievements(g_context);
    if (reachedRank2) CheckGreatAceAchievement(g_context);
    CheckPilotEmblems(g_context);
}

// An id of 0 marks an empty slot wherever it stands, so ids 5, 0, 7 count as 2.
int32_t FilledSkillSlots(const PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr) return 0;
    int32_t filled = 0;
    for (const SkillEntry& slot : pilot->data->effectiveSkills) {
        if (slot.id != 0) ++filled;
    }
    return filled;
}

// Counts kinds, not copies: a kind developed several times adds one.
int32_t CountDevelopedSkillPrograms() {
    int32_t developed = 0;
    for (int32_t kind = 0; kind < kSkillProgramKinds; ++kind) {
        if (IsSkillProgramDeveloped(kind)) ++developed;
    }
    return developed;
}

void RecordPurchaseDetails() {
    g_context.valueB = GetTacStage();
    g_context.valueA = CountProductionPurchased();
}

// The listed units that carry a pilot record, one call each.
template <typename Visit>
void ForEachPilot(const CoordinatorListMng* units, Visit visit) {
    if (units == nullptr) return;
    vela::mt::ListCoordIterator it(units);
    for (vela::mt::Coordinator* unit = it.Current(); unit != nullptr; unit = it.Next()) {
        if (unit->pilot != nullptr && unit->pilot->data != nullptr) visit(unit->pilot);
    }
}

}  // namespace

const UnlockContext& GetUnlockContext() { return g_context; }

// Also turns tracking on, so a caller that wants it off must disable it after this call.
void ResetUnlockContext() {
    g_context = UnlockContext{};
    g_trackingOn = true;
    g_savedWills.fill(SavedWill{});
}

void EnableUnlockTracking() { g_trackingOn = true; }
void ResumeUnlockTracking() { g_trackingOn = true; }
void DisableUnlockTracking() { g_trackingOn = false; }
bool IsUnlockTrackingOn() { return g_trackingOn; }

void NotifyValueForUnlocks(int32_t scenarioIndex) {
    if (!g_trackingOn) return;
    g_context.scenarioIndex = static_cast<int16_t>(scenarioIndex);
    CheckScenarioAchievements(g_context);
    RunUnlockEvaluator(g_context, 1);
}

void NotifyBattleResults(const BattleAchievementStats& summary) {
    if (!g_trackingOn) return;
    g_context.battleSummary = summary;
    CheckBattleAchievements(g_context);
    RunUnlockEvaluator(g_context, 2);
}

void NotifyPilotLevelUp(const PilotObject* pilot) {
    if (!g_trackingOn) return;
    g_context.pilot = pilot;
    RunUnlockEvaluator(g_context, 3);
}

// valueA serves two purposes here, so the order matters. It holds the filled skill slots for the
// skill checks and row 3; RecordKillDetails then replaces it with the ace count for the ace checks
// and row 6. Recording the kill details earlier would hand the skill checks an ace count.
void NotifySkillTaught(const PilotObject* pilot, bool becameAce, bool reachedRank2) {
    if (!g_trackingOn) return;
    g_context.pilot = pilot;
    g_context.valueA = FilledSkillSlots(pilot);
    CheckSkillTaughtAchievements(g_context);
    RunUnlockEvaluator(g_context, 3);
    RecordKillDetails(pilot);
    RunAceChecks(becameAce, reachedRank2);
    RunUnlockEvaluator(g_context, 6);
}

void NotifyProductionPurchased() {
    if (!g_trackingOn) return;
    RecordPurchaseDetails();
    // The flag tells the check that a purchase took place; NotifyTacStageChanged passes false with
    // the same two values.
    CheckPurchaseAchievements(g_context, true);
    RunUnlockEvaluator(g_context, 4);
}

void NotifyTacStageChanged() {
    if (!g_trackingOn) return;
    RecordPurchaseDetails();
    CheckPurchaseAchievements(g_context, false);
    RunUnlockEvaluator(g_context, 5);
}

void NotifyKillCountChanged(const PilotObject* pilot, bool becameAce, bool reachedRank2) {
    if (!g_trackingOn || pilot == nullptr) return;
    RecordKillDetails(pilot);
    CheckStageKillAchievement(g_context);
    RunAceChecks(becameAce, reachedRank2);
    RunUnlockEvaluator(g_context, 6);
}

// Two recounts share valueA: the custom-bonus robots must be evaluated by row 14 before the ace
// count replaces them for row 6. No single pilot is behind a recount, so the pilot is nulled and
// the kill rank zeroed rather than left over from the previous event.
void RecountForUnlocks() {
    if (!g_trackingOn) return;
    g_context.valueA = CountCustomBonusRobots();
    RunUnlockEvaluator(g_context, 14);
    g_context.pilot = nullptr;
    g_context.valueA = CountAcePilots();
    g_context.valueB = 0;
    CheckPilotEmblems(g_context);
    RunUnlockEvaluator(g_context, 6);
}

void NotifyEmblemAwarded() {
    if (!g_trackingOn) return;
    CheckEmblemAchievements();
    RunUnlockEvaluator(g_context, 7);
}

void RunUnlockRow8() {
    if (!g_trackingOn) return;
    RunUnlockEvaluator(g_context, 8);
}

void NotifySkillProgramDeveloped() {
    if (!g_trackingOn) return;
    g_context.valueA = CountDevelopedSkillPrograms();
    CheckSkillProgramAchievements(g_context);
    RunUnlockEvaluator(g_context, 9);
}

// The old Will never enters the context; it only decides whether the achievement check runs. Row
// 10 is evaluated even when the Will is unchanged.
void NotifyUnitChangeForUnlocks(const PilotObject* pilot, int32_t oldWill, int32_t newWill) {
    if (!g_trackingOn) return;
    g_context.pilot = pilot;
    g_context.valueA = newWill;
    g_context.marker = PlayerPilotMarker(pilot);
    if (oldWill != newWill) CheckEnemyFocusAchievement(g_context);
    RunUnlockEvaluator(g_context, 10);
}

void NotifyWillChangesAfterBattle(const CoordinatorListMng* units) {
    if (!g_trackingOn) return;
    // A pilot saved at 100 and now at 115 gets the achievement check with valueA 115. One missing
    // from the snapshot compares 115 with 115, so only row 10 runs.
    ForEachPilot(units, [](const PilotObject* pilot) {
        NotifyUnitChangeForUnlocks(pilot, GetSavedWill(pilot), pilot->data->will);
    });
}

// The new counter goes to valueA and the old one to valueB, the reverse of the parameter order.
void NotifyUnitValuesForUnlocks(const rask::mt::TagDun* tag, int32_t oldCounter, int32_t newCounter) {
    if (!g_trackingOn || tag == nullptr) return;
    g_context.tag = tag;
    g_context.valueA = newCounter;
    g_context.valueB = oldCounter;
    CheckBattleCounterAchievement(g_context);
    RunUnlockEvaluator(g_context, 11);
}

void NotifyMoneyChanged() {
    if (!g_trackingOn) return;
    CheckMoneyEmblem();
    RunUnlockEvaluator(g_context, 12);
}

void NotifyChipsChanged() {
    if (!g_trackingOn) return;
    CheckChipsEmblem();
    RunUnlockEvaluator(g_context, 13);
}

// Both rows read the robot count, so it is taken once before either runs.
void NotifyUpgradeForUnlocks(const RobotObject* robot) {
    if (!g_trackingOn) return;
    g_context.robot = robot;
    g_context.valueA = CountCustomBonusRobots();
    RunUnlockEvaluator(g_context, 15);
    RunUnlockEvaluator(g_context, 14);
}

void NotifyCustomBonusForUnlocks() {
    if (!g_trackingOn) return;
    g_context.valueA = CountCustomBonusRobots();
    CheckCustomBonusAchievements(g_context);
}

void NotifyCounterCommandForUnlocks(const rask::mt::TagDun* tag, int32_t command, int32_t extra) {
    if (!g_trackingOn || tag == nullptr) return;
    g_context.tag = tag;
    g_context.valueA = command;
    g_context.valueC = extra;
    RunUnlockEvaluator(g_context, 16);
}

void NotifySpiritCommandUsed(int32_t kind, const rask::mt::TagDun* casterTag, const vela::mt::Coordinator* target) {
    // Only casters of side 0 count; for others the context is left untouched.
    if (!g_trackingOn || casterTag == nullptr || casterTag->State().side != 0) return;
    g_context.tag = casterTag;
    g_context.actor = target;
    g_context.spiritKind = kind;
    // Cleared because an earlier event may have left the marker at 1.
    g_context.marker = 0;
    CheckValorSoulAchievement(g_context);
    RunUnlockEvaluator(g_context, 17);
}

void NotifyIntermissionEntered() {
    if (!g_trackingOn) return;
    RunUnlockEvaluator(g_context, 18);
}

void NotifySubOrderForUnlocks() {
    if (!g_trackingOn) return;
    RunUnlockEvaluator(g_context, 18);
}

void NotifyProductionNoticeShown() {
    if (!g_trackingOn) return;
    g_context.valueA = CountProductionConditionsMet();
    CheckAllConditionsMetAchievement(g_context);
}

void NotifyPointsChanged() {
    if (!g_trackingOn) return;
    CheckPointsEmblem();
    CheckPointsAchievement();
}

// The context holds the tag as a pointer to const, so the check receives the mutable one as its
// own argument.
void NotifyTagActionForUnlocks(rask::mt::TagDun* tag, bool acted) {
    if (!g_trackingOn) return;
    g_context.tag = tag;
    g_context.marker = acted ? 1 : 0;
    CheckMultiActionAchievement(tag, g_context);
}

void NotifyExtraActionsForUnlocks(const rask::mt::TagDun* tag, int32_t index, int32_t flags) {
    if (!g_trackingOn) return;
    g_context.tag = tag;
    g_context.valueA = index;
    g_context.valueC = flags;
    // Counts the set bits among the lowest four flags only: 0x1B is masked to 0xB, which gives 3.
    // A null tag gives 0.
    g_context.valueB = tag != nullptr ? std::popcount(static_cast<unsigned>(tag->State().exActionFlags & 0xFu)) : 0;
    CheckExtraActionsAchievement(g_context);
}

void NotifySupportCountUsed(const PilotObject* pilot) {
    if (!g_trackingOn) return;
    g_context.pilot = pilot;
    CheckSupportAttackAchievement(g_context);
}

void NotifyAllSpiritCommandsSeen() {
    if (g_trackingOn) CheckAlwaysAchievement(kAchievementAllSpiritCommands);
}

void NotifyFactoryEvent() {
    if (g_trackingOn) CheckAlwaysAchievement(kAchievementFactoryScenario);
}

void NotifyBreakTime() {
    if (g_trackingOn) CheckAlwaysAchievement(kAchievementBreakTime);
}

// The pending notices and emblems are settled even while tracking is off; only the game-clear
// achievements depend on the switch.
void NotifyGameClear() {
    MarkProductionNoticesShown();
    AwardPendingEmblemsSilently();
    if (!g_trackingOn) return;
    CheckGameClearAchievements();
}

// Only records the pilot for later checks; none runs here.
void NotifyPilotSpChanged(const PilotObject* pilot) {
    if (g_trackingOn) g_context.pilot = pilot;
}

// NotifySpiritCommandUsed writes its target into the same field, so the unit set here lasts only
// until then.
void SetUnlockActingUnit(const vela::mt::Coordinator* unit) {
    if (g_trackingOn) g_context.actor = unit;
}

// Reported events whose checks are empty.
void NotifyTagBoarded(const rask::mt::TagDun*) {}
void NotifySpiritCommandStarting(int32_t) {}
void NotifyProgressMilestone() {}

void SnapshotWillBeforeBattle(const CoordinatorListMng* units) {
    // Wiped first so that a pilot absent from this battle does not keep a Will from an earlier
    // one.
    g_savedWills.fill(SavedWill{});
    ForEachPilot(units, [](const PilotObject* pilot) {
        if (SavedWill* entry = SavedWillOf(pilot->data)) *entry = {true, pilot->data->will};
    });
}

// Falls back to the current Will when no snapshot exists, so a caller comparing the two sees no
// change. A missing pilot or record gives 0.
int32_t GetSavedWill(const PilotObject* pilot) {
    if (pilot == nullptr || pilot->data == nullptr) return 0;
    const SavedWill* entry = SavedWillOf(pilot->data);
    return entry != nullptr && entry->saved ? entry->will : pilot->data->will;
}

// An ace is a flagged unit whose pilot record has a nonzero pilotAbility; units without a pilot or
// record are passed over.
int32_t CountAcePilots() {
    CoordinatorListMng units;
    CollectFlaggedUnits(units);
    int32_t aces = 0;
    units.Begin(nullptr);
    for (vela::mt::Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        if (unit->pilot != nullptr && unit->pilot->data != nullptr && unit->pilot->data->pilotAbility != 0) ++aces;
    }
    return aces;
}

// Counts the units of the main list matching kTagUnitMask whose robot has a nonzero custom bonus
// kind. The result is recomputed on each call, so callers store it in the context before running
// their checks.
int32_t CountCustomBonusRobots() {
    CoordinatorListMng units;
    CollectUnitsByMask(GetMainUnitList(), units, kTagUnitMask, nullptr);
    int32_t robots = 0;
    units.Begin(nullptr);
    for (vela::mt::Coordinator* unit = units.Next(); unit != nullptr; unit = units.Next()) {
        if (GetCustomBonusKind(unit->robot) != 0) ++robots;
    }
    return robots;
}

// Unlike ResetUnlockContext, this also clears the counter-attack tally and the emblem award state.
void ResetUnlockTrackingForNewGame() {
    GetGameProgress().counterAttackTally = 0;
    g_context = UnlockContext{};
    g_savedWills.fill(SavedWill{});
    ResetEmblemAwardState();
}
