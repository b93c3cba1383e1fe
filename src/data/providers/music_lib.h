// The music-library interface: a small state machine that the main sequence steps during boot until it reports the
// library ready. Its boot check runs no scan of the user's music folder: the library comes from the BGM save block,
// and only a music window's reload (music/library/user_music_reload.h) lists the folder.
//
// Each state has an action (or none) and up to five transitions in priority order, each a guard (or none) and a
// target state. A step runs the current state's action, then takes the first transition whose guard holds; without
// one the state stays. Main thread only.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

inline constexpr int32_t kMusicLibStateCount = 14;
inline constexpr int32_t kMusicLibTransitionCount = 5;

// The interface's result: 4 after creation, 5 while starting, 2 busy, 1 ready, 3 failed.
inline constexpr int32_t kMusicLibCreated = 4;
inline constexpr int32_t kMusicLibStarting = 5;
inline constexpr int32_t kMusicLibBusy = 2;
inline constexpr int32_t kMusicLibReady = 1;
inline constexpr int32_t kMusicLibFailed = 3;

struct MusicLibState {
    using Action = void (*)();
    using Guard = bool (*)();
    struct Transition {
        Guard guard = nullptr;
        int32_t target = 0;
    };
    Action action = nullptr;
    std::array<Transition, kMusicLibTransitionCount> transitions{};
};

// A work item of the interface's pending operations (none of them is used by the boot check).
struct MusicLibWorkItem {
    uint8_t bytes[160];
};

struct MusicLibRecord {
    int32_t stateCode = 3;
    int32_t result = kMusicLibCreated;
    std::array<uint8_t, 2> flags{};
    int32_t current = 0;  // the current state's number
    std::array<MusicLibState, kMusicLibStateCount> states{};
    std::array<uint64_t, 4> pending{};
    int32_t limit = 100;
    std::vector<MusicLibWorkItem> workItems;
};

class InterfaceMusicLib {
public:
    // The singleton, created on first use with every state wired and state 0 current.
    static InterfaceMusicLib& Instance();
    // Its state record.
    static MusicLibRecord& Record();
    // Deletes the singleton (the game manager's teardown); the next Instance makes a new one.
    static void DestroyInstance();
    // Makes state 0 current (start-up).
    void ResetCursor();
    // Wires states 0 to 3 and 12 as the boot check and makes state 0 current.
    void ResetToBootCheck();
    // One step of the machine; always true.
    bool Step();

private:
    MusicLibRecord record_;
};

// Main sequence state 0: the boot check from its start.
void ResetMusicLibInterface();
// Main sequence state 1, once a frame: one step, then true once the result is no longer busy (the third step).
bool StepMusicLibInterface();
