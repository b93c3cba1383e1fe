// The local platform services that stand where the game store's client would: start-up, the callback pump, the
// player's achievements, the languages and the application id.
//
// Achievements persist in a file in the user data folder (stats_file.h). The player's languages come from the
// environment: DUN_LANGUAGE names the game language ("japanese", "english", "koreana", "schinese", "tchinese"),
// LANG gives the interface language. Platform input, the overlay and the big-picture text dialog do not exist here
// and say so. Everything runs on the main thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace plat::store {

// The application id the local platform reports for this game.
inline constexpr uint32_t kLocalAppId = 0x00D0A1;

// Results carried by the callbacks.
inline constexpr int32_t kResultOk = 1;
inline constexpr int32_t kResultFail = 2;

// Callback events, each with its callback id.
struct GameOverlayActivated {
    static constexpr int32_t kCallbackId = 331;
    uint8_t active = 0;
};
struct UserStatsReceived {
    static constexpr int32_t kCallbackId = 1101;
    uint64_t gameId = 0;
    int32_t result = 0;
};
struct UserStatsStored {
    static constexpr int32_t kCallbackId = 1102;
    uint64_t gameId = 0;
    int32_t result = 0;
};
struct UserAchievementStored {
    static constexpr int32_t kCallbackId = 1103;
    uint64_t gameId = 0;
    std::string name;
};
// The big-picture gamepad text dialog was closed (never here: the local platform shows no such dialog).
struct GamepadTextInputDismissed {
    static constexpr int32_t kCallbackId = 714;
    bool submitted = false;
    uint32_t length = 0;  // of the entered text
};

// A registered receiver of one callback id. Registration outlives Init and Shutdown.
class CallbackBase {
public:
    virtual ~CallbackBase() = default;
    virtual void Dispatch(const void* event) = 0;
};
void RegisterCallback(CallbackBase* callback, int32_t id);
void UnregisterCallback(CallbackBase* callback);

// A member function of `Owner` called with each event of type Event; registered for the object's lifetime.
template <class Owner, class Event>
class Callback final : public CallbackBase {
public:
    using Handler = void (Owner::*)(const Event&);
    Callback(Owner* owner, Handler handler) : owner_(owner), handler_(handler) {
        RegisterCallback(this, Event::kCallbackId);
    }
    ~Callback() override { UnregisterCallback(this); }
    Callback(const Callback&) = delete;
    Callback& operator=(const Callback&) = delete;
    void Dispatch(const void* event) override { (owner_->*handler_)(*static_cast<const Event*>(event)); }

private:
    Owner* owner_;
    Handler handler_;
};

// Starts the local platform: true when its data folder (plat::os::UserDataDir) exists or can be made. A folder that
// cannot be made or written is reported once on standard error (achievements are then not saved).
bool Init();
// Stops it: pending events and loaded achievements are dropped.
void Shutdown();
bool IsRunning();
// Delivers the events posted since the last call to their registered callbacks, in order.
void RunCallbacks();
// Platform input is not available here.
bool InitInput();

// The player's achievements.
class UserStats {
public:
    // Loads the achievements file; its UserStatsReceived (result OK, or Fail for a damaged file) arrives with the
    // next RunCallbacks. True when the request was taken.
    bool RequestCurrentStats();
    // False until a request has loaded the achievements, or for a name that cannot be an achievement.
    bool GetAchievement(std::string_view name, bool& achieved);
    bool SetAchievement(std::string_view name);
    // Writes the achievements file; UserStatsStored, and UserAchievementStored for each newly stored unlock,
    // follow with the next RunCallbacks. True when the file was written.
    bool StoreStats();
};

class Apps {
public:
    // The game language chosen for this game (DUN_LANGUAGE); empty when none is. A name that is not a game language
    // is reported once on standard error and counts as none.
    std::string CurrentGameLanguage();
};

class Utils {
public:
    uint32_t AppId();
    // The interface language from LANG ("japanese", "koreana", "schinese", "tchinese", else "english"); empty when
    // LANG is not set.
    std::string UiLanguage();
    bool IsOverlayEnabled() { return false; }
    bool IsBigPictureMode() { return false; }
};

// The interfaces; null while the platform is not running.
UserStats* GetUserStats();
Apps* GetApps();
Utils* GetUtils();

// Maps a locale name ("ja_JP.UTF-8", "zh_TW", ...) to the platform's language name; empty for an empty name.
std::string LanguageFromLocale(std::string_view locale);

}  // namespace plat::store
