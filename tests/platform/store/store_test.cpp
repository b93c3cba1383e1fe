#include "platform/store/atomic_file.h"
#include "platform/store/stats_file.h"
#include "platform/store/store.h"
#include "support/temp_dir.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using plat::store::ParseAchievements;

TEST(StoreStatsFile, ParsesNamesAndRefusesAWrongHeader) {
    struct Case {
        const char* text;
        // No value means the file was refused; an empty set means a valid file that names no
        // achievement.
        std::optional<std::set<std::string>> expected;
    };
    // Line ends may be LF or CRLF, blank lines and repeats vanish, and the last line needs no line
    // end. A name with a space, a hyphen or a non-ASCII letter is dropped alone, so OK_1 after
    // three bad lines still counts. A wrong or missing header refuses the whole text.
    const Case cases[] = {
        {"DUN achievements 1\nTRP_A\nTRP_B\n", std::set<std::string>{"TRP_A", "TRP_B"}},
        {"DUN achievements 1\r\nTRP_A\r\n\r\nTRP_A\r\nTRP_C", std::set<std::string>{"TRP_A", "TRP_C"}},
        {"DUN achievements 1\nbad name\nTRP-X\n\xC3\xA9\nOK_1\n", std::set<std::string>{"OK_1"}},
        {"DUN achievements 1", std::set<std::string>{}},
        {"DUN achievements 2\nTRP_A\n", std::nullopt},
        {"TRP_A\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseAchievements(c.text), c.expected);
    }
    const std::string tooLong(plat::store::kMaxAchievementName + 1, 'A');
    EXPECT_FALSE(plat::store::IsValidAchievementName(tooLong));
    // Dropping one character leaves exactly kMaxAchievementName, the longest length allowed.
    EXPECT_TRUE(plat::store::IsValidAchievementName(tooLong.substr(1)));
}

TEST(StoreAtomicFile, ReplacesWholeFilesAndLeavesNoTemporary) {
    testsupport::TempDir dir;
    const std::string path = dir / "file.txt";
    ASSERT_TRUE(plat::store::WriteFileAtomically(path, "first"));
    ASSERT_TRUE(plat::store::WriteFileAtomically(path, "second"));
    EXPECT_EQ(plat::store::ReadWholeFile(path, 64), "second");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    // "second" has 6 bytes against a limit of 3: the read gives nothing rather than the first 3
    // bytes.
    EXPECT_EQ(plat::store::ReadWholeFile(path, 3), std::nullopt);  // larger than allowed
    // The parent folder is not created, so the write fails.
    EXPECT_FALSE(plat::store::WriteFileAtomically(dir / "missing/folder/file.txt", "x"));
    EXPECT_EQ(plat::store::ReadWholeFile(dir.Path(), 64), std::nullopt);  // a folder
}

// A FIFO in place of a settings file reads as no file, at once: opening it must not wait for a writer.
TEST(StoreAtomicFile, AFifoReadsAsNoFileWithoutBlocking) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.MakeFifo("GameOptions.ini"));
    const std::string path = dir / "GameOptions.ini";
    // The read runs on its own thread so that a blocked open shows up as a timeout instead of
    // hanging the whole test program.
    auto read = std::async(std::launch::async, [&] { return plat::store::ReadWholeFile(path, 64); });
    const bool returned = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    // The future from std::async waits for its task when destroyed. Without letting the reader go
    // first, the failing assertion below would return from the test and hang there.
    if (!returned) testsupport::ReleaseFifoReaders(path);
    ASSERT_TRUE(returned) << "blocked opening the FIFO";
    EXPECT_EQ(read.get(), std::nullopt);
}

// Counts the events the platform delivers.
struct StoreEventLog {
    std::vector<int32_t> received;
    std::vector<int32_t> stored;
    std::vector<std::string> achievements;
    void OnReceived(const plat::store::UserStatsReceived& e) { received.push_back(e.result); }
    void OnStored(const plat::store::UserStatsStored& e) { stored.push_back(e.result); }
    void OnAchievement(const plat::store::UserAchievementStored& e) { achievements.push_back(e.name); }
    // The callbacks are declared after the vectors, so they are built later and destroyed earlier:
    // a handler never sees a vector that is not alive. They are given this, so a log must stay
    // where it was built.
    plat::store::Callback<StoreEventLog, plat::store::UserStatsReceived> a{this, &StoreEventLog::OnReceived};
    plat::store::Callback<StoreEventLog, plat::store::UserStatsStored> b{this, &StoreEventLog::OnStored};
    plat::store::Callback<StoreEventLog, plat::store::UserAchievementStored> c{this, &StoreEventLog::OnAchievement};
};

TEST(Store, AchievementsPersistAndEventsArriveWithTheCallbackPump) {
    testsupport::TempDir dir;
    testsupport::ScopedEnv data("XDG_DATA_HOME", dir.Path().c_str());
    StoreEventLog log;
    ASSERT_TRUE(plat::store::Init());
    plat::store::UserStats* stats = plat::store::GetUserStats();
    ASSERT_NE(stats, nullptr);
    // Starts as true so that the later check for false proves that GetAchievement wrote the value.
    bool achieved = true;
    // Until the statistics have been requested and delivered, reading, setting and storing are all
    // refused.
    EXPECT_FALSE(stats->GetAchievement("TRP_A", achieved));  // not requested yet
    EXPECT_FALSE(stats->SetAchievement("TRP_A"));
    EXPECT_FALSE(stats->StoreStats());

    ASSERT_TRUE(stats->RequestCurrentStats());
    EXPECT_TRUE(log.received.empty());  // nothing arrives outside the pump
    plat::store::RunCallbacks();
    // The request's result arrives in the pump, and from here on achievements can be read and set.
    EXPECT_EQ(log.received, std::vector<int32_t>{plat::store::kResultOk});
    ASSERT_TRUE(stats->GetAchievement("TRP_A", achieved));
    EXPECT_FALSE(achieved);
    EXPECT_TRUE(stats->SetAchievement("TRP_B"));
    EXPECT_TRUE(stats->SetAchievement("TRP_A"));
    // The same name rule as in the file applies: a space makes the name invalid.
    EXPECT_FALSE(stats->SetAchievement("not a name"));
    ASSERT_TRUE(stats->StoreStats());
    // The second store has nothing new to announce, but still produces its own stored event.
    ASSERT_TRUE(stats->StoreStats());
    plat::store::RunCallbacks();
    EXPECT_EQ(log.stored.size(), 2u);
    // TRP_B was set first, yet the events come in name order, as do the lines in the file. Two
    // stores still give one event for each unlock.
    EXPECT_EQ(log.achievements, (std::vector<std::string>{"TRP_A", "TRP_B"}));  // each new unlock once
    EXPECT_EQ(plat::store::ReadWholeFile(dir / "DUNA/achievements.txt", 1024),
              "DUN achievements 1\nTRP_A\nTRP_B\n");

    plat::store::Shutdown();
    EXPECT_EQ(plat::store::GetUserStats(), nullptr);
    ASSERT_TRUE(plat::store::Init());
    // Shutdown made GetUserStats return null, so the pointer is fetched again after the restart
    // instead of reusing the old one.
    stats = plat::store::GetUserStats();
    ASSERT_TRUE(stats->RequestCurrentStats());
    plat::store::RunCallbacks();
    ASSERT_TRUE(stats->GetAchievement("TRP_B", achieved));
    // Nothing set TRP_B since the restart, so the unlock came back from the file.
    EXPECT_TRUE(achieved);

    // A damaged file is reported, not overwritten.
    ASSERT_TRUE(dir.WriteFile("DUNA/achievements.txt", "garbage"));
    // The restart makes the next request read the damaged text instead of relying on what was
    // loaded before.
    plat::store::Shutdown();
    ASSERT_TRUE(plat::store::Init());
    ASSERT_TRUE(plat::store::GetUserStats()->RequestCurrentStats());
    plat::store::RunCallbacks();
    EXPECT_EQ(log.received.back(), plat::store::kResultFail);
    // After a failed load the store is refused; writing now would replace the player's file with
    // an empty set.
    EXPECT_FALSE(plat::store::GetUserStats()->StoreStats());
    EXPECT_EQ(plat::store::ReadWholeFile(dir / "DUNA/achievements.txt", 1024), "garbage");
    plat::store::Shutdown();
}

TEST(Store, DoesNotStartWithoutAUsableDataFolderAndOffersNoInputOrOverlay) {
    testsupport::TempDir dir;
    ASSERT_TRUE(dir.WriteFile("plain", "a file, not a folder"));
    // XDG_DATA_HOME points at a plain file, so no folder can be created below it, whatever rights
    // the test runs with.
    const std::string blocked = dir / "plain";
    testsupport::ScopedEnv data("XDG_DATA_HOME", blocked.c_str());
    // Init must start from a stopped platform, whatever an earlier test left behind.
    plat::store::Shutdown();
    testsupport::CaptureLog();
    EXPECT_FALSE(plat::store::Init());
    // The second failure is there for the check below that the message appears only once.
    EXPECT_FALSE(plat::store::Init());
    const std::string said = testsupport::TakeCapturedErrorLog();
    EXPECT_NE(said.find("DUNA\" cannot be created: achievements will not be saved."), std::string::npos) << said;
    // The second search starts past the first "DUNA", so a repeated message would be found.
    EXPECT_EQ(said.find("DUNA", said.find("DUNA") + 5), std::string::npos) << "reported once: " << said;
    EXPECT_FALSE(plat::store::IsRunning());
    EXPECT_EQ(plat::store::GetUserStats(), nullptr);
    EXPECT_EQ(plat::store::GetApps(), nullptr);
    EXPECT_EQ(plat::store::GetUtils(), nullptr);
    EXPECT_FALSE(plat::store::InitInput());
    // These objects are built directly, since the getters return null while the platform is down,
    // and they still answer no.
    EXPECT_FALSE(plat::store::Utils{}.IsOverlayEnabled());
    EXPECT_FALSE(plat::store::Utils{}.IsBigPictureMode());
}

// An unknown DUN_LANGUAGE counts as none and is reported once.
TEST(Store, AnUnknownGameLanguageIsReportedOnceAndIgnored) {
    plat::store::Shutdown();
    {
        testsupport::ScopedEnv language("DUN_LANGUAGE", "schinese");
        EXPECT_EQ(plat::store::Apps{}.CurrentGameLanguage(), "schinese");
    }
    testsupport::ScopedEnv language("DUN_LANGUAGE", "klingon");
    testsupport::CaptureLog();
    // An unknown value gives an empty string, not a fallback language. The second call checks that
    // the answer stays the same and that the report is not repeated.
    EXPECT_EQ(plat::store::Apps{}.CurrentGameLanguage(), "");
    EXPECT_EQ(plat::store::Apps{}.CurrentGameLanguage(), "");
    const std::string said = testsupport::TakeCapturedErrorLog();
    EXPECT_NE(said.find("DUN_LANGUAGE=klingon is not a game language"), std::string::npos) << said;
    // The 7 is the length of "klingon", so the second search begins right after the first match.
    EXPECT_EQ(said.find("klingon", said.find("klingon") + 7), std::string::npos) << "reported once: " << said;
    plat::store::Shutdown();
}

TEST(Store, LocaleNamesMapToThePlatformsLanguages) {
    struct Case {
        const char* locale;
        const char* language;
    };
    // Chinese is split by region: CN and SG are simplified, TW and HK traditional. The encoding or
    // modifier after the region does not matter. Other locales, "C" included, count as English,
    // while an empty name stays empty.
    const Case cases[] = {
        {"ja_JP.UTF-8", "japanese"}, {"ko_KR.UTF-8", "koreana"}, {"zh_CN.UTF-8", "schinese"},
        {"zh_SG", "schinese"},       {"zh_TW.UTF-8", "tchinese"}, {"zh_HK.Big5", "tchinese"},
        {"en_US.UTF-8", "english"},  {"fr_FR@euro", "english"},   {"C", "english"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        EXPECT_EQ(plat::store::LanguageFromLocale(c.locale), c.language);
    }
}

}  // namespace
