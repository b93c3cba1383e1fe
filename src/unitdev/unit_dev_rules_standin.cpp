// Stand-in: the notices are recorded while tracking is on; snapshots and battle statistics are noted, and no unlock
// row is evaluated.
#include "unitdev/unit_dev_rules.h"

#include <algorithm>

#include "data/lists/unit_list_mng.h"
#include "unitdev/unit_dev_rules_standin.h"

namespace {

constexpr int32_t kUnlockNoticeCapacity = 256;
standin::UnlockNoticeCall g_unlockNotices[kUnlockNoticeCapacity] = {};
int32_t g_unlockNoticeCount = 0;
standin::AchievementRecord g_achievements;

void RecordUnlockNotice(standin::UnlockNotice kind, const void* subject, int32_t a = 0, int32_t b = 0) {
    if (!g_achievements.trackingOn) return;
    if (g_unlockNoticeCount < kUnlockNoticeCapacity) g_unlockNotices[g_unlockNoticeCount++] = {kind, subject, a, b};
}

}  // namespace

void NotifyLevelUpForUnlocks(const PilotObject* pilot) { RecordUnlockNotice(standin::UnlockNotice::LevelUp, pilot); }
void SetAchievementTrackedList(const PilotObject* pilot) { RecordUnlockNotice(standin::UnlockNotice::SpChange, pilot); }
void NotifyUnitChangeForUnlocks(const PilotObject* pilot, int32_t oldWill, int32_t newWill) {
    RecordUnlockNotice(standin::UnlockNotice::WillChange, pilot, oldWill, newWill);
}
void NotifyKillChangeForUnlocks(const PilotObject* pilot, bool reachedRank1, bool reachedRank2) {
    RecordUnlockNotice(standin::UnlockNotice::KillChange, pilot, reachedRank1, reachedRank2);
}
void NotifySupportAttackForUnlocks(const PilotObject* pilot) {
    RecordUnlockNotice(standin::UnlockNotice::SupportAttack, pilot);
}
void SetUnlockActingUnit(const vela::mt::Coordinator* unit) {
    RecordUnlockNotice(standin::UnlockNotice::ActingUnit, unit);
}
void NotifyUnitValuesForUnlocks(const rask::mt::TagDun* tag, int32_t oldTension, int32_t newTension) {
    RecordUnlockNotice(standin::UnlockNotice::TensionChange, tag, oldTension, newTension);
}
void NotifyExActionsForUnlocks(const rask::mt::TagDun* tag, int32_t action, int32_t exActionFlags) {
    RecordUnlockNotice(standin::UnlockNotice::ExAction, tag, action, exActionFlags);
}
void NotifyExOrderForUnlocks(const rask::mt::TagDun* tag, int32_t order, int32_t value) {
    RecordUnlockNotice(standin::UnlockNotice::ExOrder, tag, order, value);
}
void NotifySpiritUsed(int32_t kind, const rask::mt::TagDun* tag, const vela::mt::Coordinator*) {
    RecordUnlockNotice(standin::UnlockNotice::SpiritUsed, tag, kind);
}
void NotifyPartObtainedForUnlocks(int32_t kind) {
    RecordUnlockNotice(standin::UnlockNotice::PartObtained, nullptr, kind);
}

void EnableUnlockTracking() { g_achievements.trackingOn = true; }
void DisableUnlockTracking() { g_achievements.trackingOn = false; }

void SnapshotWillBeforeBattle(const CoordinatorListMng* units) {
    ++g_achievements.snapshotsTaken;
    g_achievements.snapshotUnits = units != nullptr ? units->Count() : 0;
}

void NotifyWillChangesAfterBattle(const CoordinatorListMng*) {
    if (g_achievements.trackingOn) ++g_achievements.snapshotsCompared;
}

void SubmitBattleAchievementStats(const BattleAchievementStats& stats) {
    if (!g_achievements.trackingOn) return;
    ++g_achievements.statsSubmitted;
    g_achievements.lastStats = stats;
}

namespace standin {

const AchievementRecord& Achievements() { return g_achievements; }

std::vector<UnlockNoticeCall> UnlockNotices() { return {g_unlockNotices, g_unlockNotices + g_unlockNoticeCount}; }

int32_t CountUnlockNotices(UnlockNotice kind) {
    return static_cast<int32_t>(std::count_if(g_unlockNotices, g_unlockNotices + g_unlockNoticeCount,
                                              [kind](const UnlockNoticeCall& call) { return call.kind == kind; }));
}

void ResetUnitDevRules() {
    g_unlockNoticeCount = 0;
    g_achievements = AchievementRecord{};
}

}  // namespace standin
