// The movie library: initialise it before creating players, run its two per-frame calls once a frame, finalise it
// when done. Main thread only.
//
// The original kit also takes meta-data allocation callbacks and two player settings; nothing here needs them, so
// this layer has no such calls.
#pragma once
#include <cstdint>

namespace plat::movie {

// Counted: each Initialize needs one Finalize. Always succeeds.
bool Initialize();
// When the last reference goes, every player still alive is stopped and its worker waited for; the players stay
// valid objects (Stopped) until destroyed, but Player::Create fails until the next Initialize.
void Finalize();
bool IsInitialized();
// Drops every reference at once, as the last Finalize would (tests and the soft reset).
void ResetLibrary();

// The per-frame calls, run over every player, in this order:
// moves each playing, unpaused player's playback time on by the frame's elapsed time (seconds) times its speed, and
// hands the sound that became due to its sink;
void AdvancePlayback(double elapsedSeconds);
// brings each player's status up to date with its decoder (header read, ready, play ended, error, stopped).
void UpdatePlayers();

}  // namespace plat::movie
