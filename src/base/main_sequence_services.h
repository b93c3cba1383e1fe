// The seam between the main sequence (with the soft reset, the title screens and the game-flow services) and the
// core services built beside it: the input manager, the sound manager, the file loader, the movie player and the
// frame loop. Those screens call them only through this table of hooks, so start-up wires the real services in one
// place and tests script them. The defaults answer as a program without those services would: no input, no sound
// queued, nothing being loaded and a quit request that goes nowhere; the movie hooks are the movie player's own.
#pragma once
#include <cstdint>
#include <span>

// The mouse as the screens read it: position in the 1920 x 1080 reference space, this frame's buttons and wheel.
struct MouseSnapshot {
    bool enabled = false;        // false: the screens ignore buttons, wheel and position
    int32_t x = 0;
    int32_t y = 0;
    bool moved = false;          // the position changed this frame
    uint8_t buttonsPressed = 0;  // bit 0 left, 1 middle, 2 right: went down this frame
    uint8_t buttonsClicked = 0;  // released shortly after the press
    int32_t wheel = 0;           // notches this frame, positive up
};

// The input manager's action bits these screens ask about.
inline constexpr int kActionBitOk = 0;
inline constexpr int kActionBitCancel = 1;
inline constexpr int kActionBitUp = 2;
inline constexpr int kActionBitDown = 3;
inline constexpr int kActionBitLeft = 4;
inline constexpr int kActionBitRight = 5;
inline constexpr int kActionBitStart = 12;
inline constexpr int kActionBitSoftReset = 46;
inline constexpr int kActionBitAnyInput = 47;

// System sound effects (bank 0): cursor move, cancel, decide.
inline constexpr int kSeCursor = 5;
inline constexpr int kSeCancel = 7;
inline constexpr int kSeDecide = 18;

struct MainSequenceServices {
    // Input manager: action bits 0..55 (47 any input, 46 the reset chord).
    bool (*isTriggered)(int action);
    bool (*isHeld)(int action);
    bool (*isRepeated)(int action);
    void (*setConfirmCancelSwap)(bool swapped);
    MouseSnapshot (*readMouse)();
    // Creates the mouse device when it does not exist and asks it to release the cursor.
    void (*releaseMouse)();

    // Sound manager: posting operations return 0, or -1 when refused.
    void (*updateSound)();  // the command rings and the sound library's server step
    int (*playSeInBank)(int bank, int cue, int pitch);
    int (*stopAllSe)();
    int (*loadSeBank)(int group, int bank, int entry);
    int (*stopBgm)(int fadeIndex);
    bool (*isSoundIdle)();
    bool (*isBgmStopped)();
    void (*resetSound)();   // the soft reset's scene teardown of the sound manager

    // File loader.
    void (*pumpFileLoads)();
    bool (*isLoadLayerBusy)();
    // One asynchronous archive-entry load at a time: start -> 0, -1 when no slot is free, or 1 when the archive
    // cannot give the entry (missing, unreadable, or without it; named once on standard error as
    // "<archive>\\<entry>", and not worth asking for again); poll -> 0 while it runs, 1 when it has arrived (data
    // set), -1 when it failed; release frees what arrived, or lets go of a load still running (its data is freed
    // when it arrives).
    int (*startEntryLoad)(const char* archive, const char* entryName);
    int (*pollEntryLoad)(std::span<const uint8_t>* data);
    void (*releaseEntryLoad)();

    // Movie player: stop request (true once idle) and the per-frame update with the frame's elapsed seconds.
    bool (*requestMovieStop)();
    void (*movieUpdate)(double elapsedSeconds);

    // Frame loop: the quit request of the quit confirmation.
    void (*requestQuit)();
};

MainSequenceServices DefaultMainSequenceServices();
const MainSequenceServices& GetMainSequenceServices();
void SetMainSequenceServices(const MainSequenceServices& services);

// Sound effect of bank 0 (the system sounds).
inline int PlaySystemSe(int cue) { return GetMainSequenceServices().playSeInBank(0, cue, 0); }
