/*
 * Exercises achievement unlocking and the platform services against a local store that keeps its
 * state in a text file under the directory named by XDG_DATA_HOME. Answers to a stats request
 * arrive when the platform callbacks run, so the fixture tests alternate asking with running
 * frames. Platform, manager and clock are process-wide, which is why set-up and tear-down reset
 * them around each fixture test. The tests without the fixture start the platform themselves, or
 * drive a wrapper directly, to cover an unusable data directory, the choice of language and
 * overlay notices.
 */
#include "app/store/steam_services.h"
#include "app/store/trophy_manager.h"
#include "platform/store/store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

// A global, because the clock is installed as a plain function pointer and cannot carry state of
// its own.
double g_trophyTestNow = 0.0;
double TrophyTestClock() { return g_trophyTestNow; }

class TrophyManagerTest : public testing::Test {
protected:
    // The manager is destroyed first so that no flags from an earlier test survive. If the
    // platform does not start, the fatal assertion here keeps the test body from running.
    void SetUp() override {
        g_trophyTestNow = 100.0;
        SetTrophyClock(&TrophyTestClock);
        DestroyTrophyManager();
        StartSteamClient();
        ASSERT_EQ(IsSteamAvailable(), 1);
    }
    void TearDown() override {
        ShutDownSteam();
        DestroyTrophyManager();
        SetTrophyClock(nullptr);
    }

    // One frame: the platform callbacks first, then the per-frame stats request.
    static void Frame() {
        // With the callbacks first, a refusal delivered in this frame can be followed by a new
        // request in the same frame. The test of refused requests relies on that.
        RunSteamCallbacks();
        RequestAchievementStats();
    }

    // A restart of the program: platform and manager anew, stats asked for and received.
    static void Restart() {
        // The stats file stays in place, so whatever the new manager knows afterwards was read
        // back from disk.
        ShutDownSteam();
        DestroyTrophyManager();
        StartSteamClient();
        RequestAchievementStatsNow(GetTrophyManager());
        Frame();
    }

    std::string StatsFile() const { return dir / "DUNA/achievements.txt"; }

    // Must stay declared before data, whose initialiser reads its path. Both exist before SetUp
    // runs, so the variable is set by the time the client starts.
    testsupport::TempDir dir;
    testsupport::ScopedEnv data{"XDG_DATA_HOME", dir.Path().c_str()};
};

struct StoredCounter {
    int count = 0;
    void OnStored(const plat::store::UserStatsStored&) { ++count; }
    // Bound to the address of this object, so a StoredCounter must stay where it was built.
    plat::store::Callback<StoredCounter, plat::store::UserStatsStored> callback{this, &StoredCounter::OnStored};
};

TEST_F(TrophyManagerTest, NothingIsKnownOrUnlockedBeforeTheStatsArrive) {
    EXPECT_EQ(IsAchievementUnlocked(5), kTrophyUnknown);
    // Neither this unlock nor the one after the request is remembered: once the stats arrive, 5
    // reads as locked.
    UnlockAchievement(5);
    RequestAchievementStatsNow(GetTrophyManager());
    EXPECT_EQ(IsAchievementUnlocked(5), kTrophyUnknown);  // requested, not yet delivered
    UnlockAchievement(5);
    Frame();
    EXPECT_EQ(GetTrophyManager().statsReceived, 1);
    EXPECT_EQ(IsAchievementUnlocked(5), kTrophyLocked);
    // Valid numbers run from 1 to 34, so 0 and 35 are the nearest ones outside. They stay unknown
    // even with the stats present.
    for (int n : {0, 35, -1}) EXPECT_EQ(IsAchievementUnlocked(n), kTrophyUnknown) << n;
}

TEST_F(TrophyManagerTest, UnlocksByNumberAndKeepsThemAcrossARestart) {
    RequestAchievementStatsNow(GetTrophyManager());
    Frame();
    UnlockAchievement(5);
    UnlockAchievement(34);
    EXPECT_EQ(IsAchievementUnlocked(5), kTrophyUnlocked);
    Restart();
    for (int n = 1; n <= kTrophyCount; ++n) {
        EXPECT_EQ(IsAchievementUnlocked(n), n == 5 || n == 34 ? kTrophyUnlocked : kTrophyLocked) << n;
    }
    ResetAchievementStats();  // shut-down
    EXPECT_EQ(IsAchievementUnlocked(5), kTrophyUnknown);
}

TEST_F(TrophyManagerTest, TheLastOfTheThirtyFourAlsoSetsTheFinalAchievementAndStoresOnce) {
    RequestAchievementStatsNow(GetTrophyManager());
    Frame();
    for (int n = 1; n <= 33; ++n) UnlockAchievement(n);
    // Opens the file afresh on each call, so it shows what has reached the disk by then.
    const auto fileText = [&] {
        std::ifstream in(StatsFile());
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
    EXPECT_EQ(fileText().find(kFinalTrophyName), std::string::npos);

    StoredCounter stored;
    Frame();  // earlier stores delivered before counting
    stored.count = 0;
    UnlockAchievement(34);
    Frame();
    // Unlocking 34 sets two achievements, that one and the final one, but a single notice arrives
    // because both go into one store.
    EXPECT_EQ(stored.count, 1);
    EXPECT_NE(fileText().find(kFinalTrophyName), std::string::npos);

    UnlockAchievement(0);  // out of range: only re-checks and stores
    Frame();
    EXPECT_EQ(stored.count, 2);
}

TEST_F(TrophyManagerTest, RefusedRequestsAreRepeatedForThirtySecondsOnly) {
    // Other games' answers are ignored.
    DnTrophyManager& manager = GetTrophyManager();
    // The result is a success, so the foreign app id is the sole reason to ignore this answer.
    manager.OnUserStatsReceived({GetSteamAppId() + 1, plat::store::kResultOk});
    EXPECT_EQ(manager.statsReceived, 0);

    ASSERT_TRUE(dir.WriteFile("DUNA/achievements.txt", "damaged"));
    RequestAchievementStatsNow(manager);
    EXPECT_EQ(manager.requestSent, 1);
    Frame();  // the refusal arrives
    EXPECT_EQ(manager.statsReceived, 0);
    EXPECT_EQ(manager.requestSent, 1);  // asked again at once within the window
    Frame();
    EXPECT_EQ(manager.statsReceived, 0);

    ASSERT_TRUE(dir.WriteFile("DUNA/achievements.txt", "DUN achievements 1\nTRP_COMPLETE_GAME\n"));
    // The clock reads 129, which is 29 seconds after the request at 100. The request in flight met
    // the damaged file, so the first frame brings one more refusal and asks again, and the second
    // brings the success.
    g_trophyTestNow += 29.0;
    Frame();
    Frame();
    EXPECT_EQ(manager.statsReceived, 1);
    EXPECT_EQ(IsAchievementUnlocked(5), kTrophyUnlocked);

    // After the window no further request is made.
    Restart();
    // The restart received its stats from the intact file, so a manager without stats is needed
    // again. It is fetched anew below because the restart destroyed the one the reference was
    // bound to.
    DestroyTrophyManager();
    ASSERT_TRUE(dir.WriteFile("DUNA/achievements.txt", "damaged"));
    RequestAchievementStatsNow(GetTrophyManager());
    ASSERT_TRUE(dir.WriteFile("DUNA/achievements.txt", "DUN achievements 1\n"));
    // Exactly 30 seconds is already outside the window. The file was repaired after the request,
    // so a repeat would succeed; statsReceived staying 0 shows that none was made.
    g_trophyTestNow += 30.0;
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(GetTrophyManager().statsReceived, 0);
}

TEST(SteamServices, WithoutThePlatformNothingIsAskedOrUnlocked) {
    testsupport::TempDir dir;
    // A regular file stands where the data directory should be, so nothing can be created beneath
    // it and the client fails to start.
    ASSERT_TRUE(dir.WriteFile("plain", "x"));
    const std::string blocked = dir / "plain";
    testsupport::ScopedEnv data("XDG_DATA_HOME", blocked.c_str());
    DestroyTrophyManager();
    StartSteamClient();
    EXPECT_EQ(IsSteamAvailable(), 0);
    RequestAchievementStatsNow(GetTrophyManager());
    RunSteamCallbacks();
    RequestAchievementStats();
    EXPECT_EQ(GetTrophyManager().requestSent, 0);
    EXPECT_EQ(IsAchievementUnlocked(1), kTrophyUnknown);
    UnlockAchievement(1);
    EXPECT_EQ(GetSteamGameLanguage(), "");
    EXPECT_EQ(GetSteamAppId(), 0u);
    ShutDownSteam();
    DestroyTrophyManager();
}

TEST(SteamServices, GameLanguageFallsBackToTheInterfaceLanguageThenEnglish) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv data("XDG_DATA_HOME", dir.Path().c_str());
    struct Case {
        const char* game;
        const char* lang;
        const char* expected;
    };
    // A known game language wins over the interface language. An unknown one such as klingon is
    // passed over, so zh_TW decides, and an interface language without a match, here German, ends
    // at english.
    const Case cases[] = {
        {"koreana", "ja_JP.UTF-8", "koreana"}, {nullptr, "ja_JP.UTF-8", "japanese"},
        {"klingon", "zh_TW.UTF-8", "tchinese"}, {nullptr, "zh_CN.UTF-8", "schinese"},
        {nullptr, "de_DE.UTF-8", "english"},   {nullptr, nullptr, "english"},
    };
    StartSteamClient();
    ASSERT_EQ(IsSteamAvailable(), 1);
    // The variables change after the client has started, so the language has to be worked out on
    // each call.
    for (const Case& c : cases) {
        testsupport::ScopedEnv game("DUN_LANGUAGE", c.game);
        testsupport::ScopedEnv lang("LANG", c.lang);
        EXPECT_EQ(GetSteamGameLanguage(), c.expected) << (c.game ? c.game : "-") << " " << (c.lang ? c.lang : "-");
    }
    EXPECT_EQ(GetSteamAppId(), plat::store::kLocalAppId & 0xFFFFFFu);
    ShutDownSteam();
}

TEST(SteamServices, OverlayNoticesReachEveryListenerInOrder) {
    // Logs its id for an activation and the negated id for a deactivation, so one vector shows
    // both who was told and what.
    struct Listener final : OverlayListener {
        std::vector<int>* log;
        int id;
        Listener(std::vector<int>* l, int i) : log(l), id(i) {}
        void OnOverlayActivated(bool active) override { log->push_back(active ? id : -id); }
    };
    std::vector<int> log;
    Listener first(&log, 1);
    Listener second(&log, 2);
    SteamWrapper wrapper;
    wrapper.AddListener(&first);
    wrapper.AddListener(&second);
    wrapper.OnGameOverlayActivated({1});
    wrapper.RemoveListener(&first);
    wrapper.OnGameOverlayActivated({0});
    EXPECT_EQ(log, (std::vector<int>{1, 2, -2}));
}

}  // namespace
