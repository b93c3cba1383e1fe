#include "platform/store/store.h"

#include "platform/os/paths.h"
#include "platform/store/stats_file.h"
#include "platform/os/log_sink.h"

#include <cstdio>
#include <unistd.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <utility>
#include <variant>
#include <vector>

namespace plat::store {

namespace {

using StoreEvent = std::variant<GameOverlayActivated, UserStatsReceived, UserStatsStored, UserAchievementStored,
                                GamepadTextInputDismissed>;

struct RegisteredCallback {
    CallbackBase* callback;
    int32_t id;
};

struct StoreState {
    bool running = false;
    std::string statsPath;
    bool statsLoaded = false;
    std::set<std::string> unlocked;  // as set now
    std::set<std::string> stored;    // as last written
    std::vector<StoreEvent> pending;
};

// What has been reported on standard error since the last Shutdown: each problem once.
struct StoreReports {
    bool dataFolder = false;
    bool language = false;
};

StoreReports& Reports() {
    static StoreReports reports;
    return reports;
}

StoreState& StoreStateInstance() {
    static StoreState state;
    return state;
}

// Never destroyed: callback objects that are themselves static unregister in their destructors at exit, in any order.
std::vector<RegisteredCallback>& StoreCallbacks() {
    static auto* callbacks = new std::vector<RegisteredCallback>();
    return *callbacks;
}

// Events beyond this many undelivered ones are dropped (nobody pumps the callbacks).
constexpr std::size_t kMaxPendingEvents = 256;

void PostStoreEvent(StoreEvent event) {
    auto& pending = StoreStateInstance().pending;
    if (pending.size() < kMaxPendingEvents) pending.push_back(std::move(event));
}

UserStats g_userStats;
Apps g_apps;
Utils g_utils;

}  // namespace

void RegisterCallback(CallbackBase* callback, int32_t id) {
    if (callback == nullptr) return;
    UnregisterCallback(callback);
    StoreCallbacks().push_back({callback, id});
}

void UnregisterCallback(CallbackBase* callback) {
    auto& list = StoreCallbacks();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const RegisteredCallback& r) { return r.callback == callback; }),
               list.end());
}

bool Init() {
    StoreState& state = StoreStateInstance();
    if (state.running) return true;
    const std::string folder = plat::os::UserDataDir();
    const bool made = plat::os::MakeDirectories(folder);
    if ((!made || ::access(folder.c_str(), W_OK) != 0) && !Reports().dataFolder) {
        Reports().dataFolder = true;
        plat::os::LogError("The user data folder \"%s\" cannot be %s: achievements will not be saved.\n",
                           folder.c_str(), made ? "written" : "created");
    }
    if (!made) return false;
    state = StoreState{};
    state.statsPath = folder + "/" + kAchievementsFileName;
    state.running = true;
    return true;
}

void Shutdown() {
    StoreStateInstance() = StoreState{};
    Reports() = StoreReports{};
}

bool IsRunning() { return StoreStateInstance().running; }

void RunCallbacks() {
    StoreState& state = StoreStateInstance();
    if (!state.running || state.pending.empty()) return;
    std::vector<StoreEvent> events;
    events.swap(state.pending);
    for (const StoreEvent& event : events) {
        std::visit(
            [](const auto& e) {
                using Event = std::decay_t<decltype(e)>;
                // A handler may register or unregister callbacks: walk a copy.
                const std::vector<RegisteredCallback> receivers = StoreCallbacks();
                for (const RegisteredCallback& r : receivers) {
                    const auto& live = StoreCallbacks();
                    const bool stillRegistered = std::any_of(live.begin(), live.end(), [&](const RegisteredCallback& x) {
                        return x.callback == r.callback && x.id == r.id;
                    });
                    if (r.id == Event::kCallbackId && stillRegistered) r.callback->Dispatch(&e);
                }
            },
            event);
    }
}

bool InitInput() { return false; }

bool UserStats::RequestCurrentStats() {
    StoreState& state = StoreStateInstance();
    if (!state.running) return false;
    auto loaded = LoadAchievements(state.statsPath);
    if (loaded) {
        state.unlocked = *loaded;
        state.stored = std::move(*loaded);
        state.statsLoaded = true;
    }
    PostStoreEvent(UserStatsReceived{kLocalAppId, loaded ? kResultOk : kResultFail});
    return true;
}

bool UserStats::GetAchievement(std::string_view name, bool& achieved) {
    const StoreState& state = StoreStateInstance();
    if (!state.running || !state.statsLoaded || !IsValidAchievementName(name)) return false;
    achieved = state.unlocked.count(std::string(name)) != 0;
    return true;
}

bool UserStats::SetAchievement(std::string_view name) {
    StoreState& state = StoreStateInstance();
    if (!state.running || !state.statsLoaded || !IsValidAchievementName(name)) return false;
    if (state.unlocked.size() < kMaxAchievements) state.unlocked.emplace(name);
    return true;
}

bool UserStats::StoreStats() {
    StoreState& state = StoreStateInstance();
    if (!state.running || !state.statsLoaded) return false;
    const bool written = SaveAchievements(state.statsPath, state.unlocked);
    PostStoreEvent(UserStatsStored{kLocalAppId, written ? kResultOk : kResultFail});
    if (!written) return false;
    for (const std::string& name : state.unlocked) {
        if (state.stored.count(name) == 0) PostStoreEvent(UserAchievementStored{kLocalAppId, name});
    }
    state.stored = state.unlocked;
    return true;
}

std::string Apps::CurrentGameLanguage() {
    static constexpr std::array<std::string_view, 5> kKnown = {"japanese", "english", "koreana", "schinese",
                                                               "tchinese"};
    const char* chosen = std::getenv("DUN_LANGUAGE");
    if (chosen == nullptr) return {};
    const std::string_view name(chosen);
    if (std::find(kKnown.begin(), kKnown.end(), name) != kKnown.end()) return std::string(name);
    if (!name.empty() && !Reports().language) {
        Reports().language = true;
        plat::os::LogSettingProblem("DUN_LANGUAGE", chosen,
                                    "is not a game language (japanese, english, koreana, schinese or tchinese)",
                                    "the default is used");
    }
    return {};
}

uint32_t Utils::AppId() { return kLocalAppId; }

std::string Utils::UiLanguage() {
    const char* lang = std::getenv("LANG");
    return LanguageFromLocale(lang != nullptr ? lang : "");
}

UserStats* GetUserStats() { return StoreStateInstance().running ? &g_userStats : nullptr; }
Apps* GetApps() { return StoreStateInstance().running ? &g_apps : nullptr; }
Utils* GetUtils() { return StoreStateInstance().running ? &g_utils : nullptr; }

std::string LanguageFromLocale(std::string_view locale) {
    if (locale.empty()) return {};
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
    if (language == "ja") return "japanese";
    if (language == "ko") return "koreana";
    if (language == "zh") {
        const std::string_view rest = locale.substr(language.size());
        const bool traditional = rest.find("TW") != std::string_view::npos ||
                                 rest.find("HK") != std::string_view::npos ||
                                 rest.find("MO") != std::string_view::npos ||
                                 rest.find("Hant") != std::string_view::npos;
        return traditional ? "tchinese" : "schinese";
    }
    return "english";
}

}  // namespace plat::store
