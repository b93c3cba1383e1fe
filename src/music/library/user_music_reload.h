// The reload of the user-music library: a worker thread ("EDITBGM_THREAD") lists the user-music folder, reads every
// file's tags, sorts the records and writes the library (music/library/user_music_library.h) while the main thread polls
// once a frame and lets the player cancel with the Cancel action.
//
// Main thread: StartUserMusicReload, then PollUserMusicReload each frame until it gives 1 (finished) or 2
// (cancelled: the library and the BGM assignment slots are back as they were before the reload). The soft reset is
// locked from the start until the poll gives its result. While a reload runs the worker alone touches the library;
// it learns of a cancel only through a flag the poll sets.
#pragma once
#include "platform/audio/music_tags.h"

#include <cstdint>
#include <memory>

inline constexpr const char* kUserMusicThreadName = "EDITBGM_THREAD";
inline constexpr std::size_t kUserMusicThreadStack = 0x400000;  // 4 MiB
// The done marker: set by the worker when a finished scan waits for the poll.
inline constexpr uint32_t kUserMusicScanIdle = 0xC84D05E2;
inline constexpr uint32_t kUserMusicScanDone = 0xC84D05E3;

enum UserMusicReloadState : int32_t {
    kUserMusicReloadIdle = 0,
    kUserMusicReloadRunning = 1,
    kUserMusicReloadFinished = 2,
    kUserMusicReloadCancelled = 3,
};

// Clears the cancel flag, locks the soft reset, takes the snapshot of the library and the assignment slots and
// starts the worker. 0; -1 (nothing done) while the worker of an earlier reload still runs. When the snapshot
// cannot be allocated or the thread cannot start, the reload ends as cancelled with the library untouched.
int StartUserMusicReload();

// Once a frame while a reload runs: 0 while it runs (and in the frame that takes the worker's completion), 1 when
// the scan finished, 2 when it was cancelled and the snapshot has been put back. With a result the snapshot is
// freed and the soft reset unlocked.
int PollUserMusicReload();

// The frame's sampling of Cancel: true at once when the cancel flag is set; otherwise marks the Cancel action as
// consulted and, when input is enabled and Cancel is held, sets the flag and gives true. Main thread.
bool IsCancelRequested();

// The cancel flag as the worker reads it.
bool IsUserMusicCancelSet();

int32_t GetUserMusicReloadState();
uint32_t GetUserMusicDoneMarker();
// The number of files the last listing accepted (at most 4000).
int32_t GetUserMusicScanFileCount();
// Whether the worker thread is still running.
bool IsUserMusicScanRunning();

// Waits up to timeoutMs (< 0: without limit) for the worker to end, without cancelling it; true when no worker
// runs any more.
bool WaitForUserMusicScan(int32_t timeoutMs);

// The program's quit: sets the cancel flag and waits for the worker, so nothing writes the library once this
// returns. Nothing when no worker runs.
void StopUserMusicScan();

// The tag reading of later scans (null: FFmpeg's). Only while no worker runs.
void SetUserMusicTagReader(std::unique_ptr<plat::audio::MusicTagReader> reader);

// Forgets the settings that the file-name map carries across rescans (start of a test).
void ClearUserMusicSettingsMap();
