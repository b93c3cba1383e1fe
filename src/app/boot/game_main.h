// The program's spine: start-up, the frame loop, the quit request and shut-down.
//
// GameMain runs the thirty start-up steps (the third is StartUpPlatform, which ends with the single-instance check
// once the window exists), then one frame per pass: the platform callbacks, BeginFrame, the main sequence, EndFrame
// (whose present drains the window's events into WindowProc), the blacked-out fast loop while the event layer skips,
// and frame pacing. A quit request (the quit confirmation, or closing the window) lets the pass end; then
// ShutDownPlatform runs and GameMain returns 0. Every step traces itself ("START UP n name") and the frame loop
// traces each main-sequence state it reaches with the number of the frame pass ("MAIN SEQUENCE STATE n FRAME f")
// through the debug trace.
#pragma once
#include <cstdint>

int GameMain();

// The single-instance guard, named from the product code and a fixed GUID.
inline constexpr const char* kInstanceMutexName = "DUN_A.E0F2A82D-8AE2-4955-A60A-D6C4A159738F";
inline constexpr const char* kAnotherInstanceMessage =
    "Another instance of the game is running! The game will now exit.";
// Takes the lock (the first thing GameMain does) and remembers whether another instance held it.
void AcquireInstanceLock();
// Ends the program with the single-instance message when another instance held the lock.
void CheckSingleInstance();
// Lets the lock go (once; later calls do nothing).
void ReleaseInstanceLock();

// Start-up of every platform service: file system, sound, clock, platform client, window and graphics context,
// movie state, 2D library, input devices, the main sequence's services; then the single-instance check.
void StartUpPlatform();
// Frame brackets: input update, back buffer bound, 2D frame begun / the context's end of frame and the present.
void BeginFrame(double elapsedSeconds);
void EndFrame();

// The name of the pilot whose definition names battle quote set `set` (who speaks a crewless demo unit's quotes);
// null when no pilot does or the master data is not built. Start-up registers it with the battle quotes.
const char* QuoteSetPilotName(int32_t set);

uint8_t IsRunning();
// 1 while the window is inactive, minimised or closed.
uint8_t IsInactive();
// The window lost or regained the player: the inactive flag, the sound's mute and the movie's pause follow.
void EnterInactiveState();
void LeaveInactiveState();
// The quit steps: lock released, sound muted and movie paused, settings file closed, desktop mode restored, common
// textures released, a running save operation waited for, running flag cleared. Returns 0.
uint8_t RequestQuit();
// Releases what start-up made for the map view, effects and textures, and the platform client. Returns 0.
int ShutDownPlatform();

// The blacked-out fast loop of one frame pass: when the event layer skips and the screen fade is held, frames run
// (BeginFrame and the main sequence with the same elapsed time, nothing presented) until the skip ends. Returns the
// number of frames run; the fast-loop flag is set while they run and cleared afterwards in every case.
int RunFastLoop(double elapsedSeconds);

// Flags as after start-up (running, active), the lock let go, no main-sequence state traced yet. Tests.
void ResetGameMainState();
