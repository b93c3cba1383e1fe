/*
 * Requests the user's achievement stats from the platform, then reads and unlocks achievements by
 * number. Until the stats callback reports success, reads give the unknown result and unlocks do
 * nothing. A request that was not sent or was refused can be repeated within a limited time
 * window, and one manager, created on first use, holds that progress.
 */
#include "app/store/trophy_manager.h"

#include "app/store/steam_services.h"
#include "platform/os/clock.h"

#include <memory>

namespace {

std::unique_ptr<DnTrophyManager> g_trophyManager;

double TrophyClockSeconds() { return static_cast<double>(plat::os::MonotonicMicros()) * 1e-6; }

double (*g_trophyClock)() = &TrophyClockSeconds;

}  // namespace

void DnTrophyManager::OnUserStatsReceived(const plat::store::UserStatsReceived& data) {
    if (plat::store::GetUserStats() == nullptr || data.gameId != GetSteamAppId()) return;
    if (data.result == plat::store::kResultOk) {
        statsReceived = 1;
    } else {
        // Refused: the next frame asks again while the request window lasts.
        requestSent = 0;
    }
}

DnTrophyManager& GetTrophyManager() {
    if (!g_trophyManager) g_trophyManager = std::make_unique<DnTrophyManager>();
    return *g_trophyManager;
}

void DestroyTrophyManager() { g_trophyManager.reset(); }

void SetTrophyClock(double (*clock)()) { g_trophyClock = clock != nullptr ? clock : &TrophyClockSeconds; }

void RequestAchievementStatsNow(DnTrophyManager& manager) {
    if (plat::store::UserStats* stats = plat::store::GetUserStats()) {
        manager.requestSent = stats->RequestCurrentStats() ? 1 : 0;
    }
    // Noted even when no request could be sent. Retries leave it unchanged, so the window runs
    // from this call and not from the latest attempt.
    manager.requestTime = g_trophyClock();
}

void RequestAchievementStats() {
    // Nothing to repeat before the first request has created the manager.
    if (!g_trophyManager) return;
    DnTrophyManager& manager = *g_trophyManager;
    if (manager.statsReceived != 0 || manager.requestSent != 0) return;
    if (g_trophyClock() - manager.requestTime >= kStatsRequestWindowSeconds) return;
    if (plat::store::UserStats* stats = plat::store::GetUserStats()) {
        manager.requestSent = stats->RequestCurrentStats() ? 1 : 0;
    }
}

int IsAchievementUnlocked(int n) {
    const DnTrophyManager& manager = GetTrophyManager();
    plat::store::UserStats* stats = plat::store::GetUserStats();
    // Achievement numbers start at 1, so n uses name n - 1; a number out of range reads as
    // unknown.
    if (manager.statsReceived == 0 || stats == nullptr || n < 1 || n > kTrophyCount) return kTrophyUnknown;
    bool achieved = false;
    stats->GetAchievement(kTrophyNames[static_cast<std::size_t>(n - 1)], achieved);
    return achieved ? kTrophyUnlocked : kTrophyLocked;
}

void UnlockAchievement(int n) {
    const DnTrophyManager& manager = GetTrophyManager();
    plat::store::UserStats* stats = plat::store::GetUserStats();
    if (manager.statsReceived == 0 || stats == nullptr) return;
    // A number out of range unlocks nothing, yet the completion check and the store below still
    // run.
    if (n >= 1 && n <= kTrophyCount) stats->SetAchievement(kTrophyNames[static_cast<std::size_t>(n - 1)]);
    // The scan stops at the first achievement still locked; the final one is set only when every
    // listed name reads as achieved, and StoreStats then submits both unlocks together.
    bool all = true;
    for (const char* name : kTrophyNames) {
        bool achieved = false;
        stats->GetAchievement(name, achieved);
        if (!achieved) {
            all = false;
            break;
        }
    }
    if (all) stats->SetAchievement(kFinalTrophyName);
    stats->StoreStats();
}

// Reads go back to unknown and unlocks do nothing until another successful stats callback.
void ResetAchievementStats() { GetTrophyManager().statsReceived = 0; }
