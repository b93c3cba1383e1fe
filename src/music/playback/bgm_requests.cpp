/*
 * Turns a BGM request into one sound manager command, for a built-in cue or for one of the
 * player's files. Requests by id go through PlayAssigned, which applies the assignment slots; the
 * built-in ones skip it. PlayFile can fall back to PlayCue, and both take the start position from
 * StartPosition.
 */
#include "ui/providers/bgm_requests.h"

#include "music/slots/bgm_settings.h"
#include "music/slots/bgm_slots.h"
#include "data/providers/bgm_table.h"
#include "music/library/user_music_library.h"

#include "app/sound/sound_manager.h"

namespace {

int32_t g_bgmResumeOption = 1;

// Which sound manager command a request ends in.
enum class Wait : uint8_t { kNo, kYes };

// Mode 0 starts at 0 even with resume option 2, and mode 2 resumes whatever the option is; mode 1
// resumes only with option 2.
int32_t StartPosition(int32_t id, int mode) {
    if (mode == 0) return 0;
    if (mode == 2 || g_bgmResumeOption == 2) return GetBgmResumePosition(id);
    return 0;
}

int PlayCue(int32_t id, int startPaused, int mode, Wait wait) {
    SoundManager& sound = GetSoundManager();
    const int32_t start = StartPosition(id, mode);
    return wait == Wait::kYes ? sound.PlayBgmAndWait(id, startPaused, start) : sound.PlayBgm(id, startPaused, start);
}

// The file in the place of `id`; a name that is no plain file name of the music folder plays the cue instead.
int PlayFile(const char* file, int32_t id, int startPaused, int mode, Wait wait) {
    if (!IsPlainUserMusicName(file)) return PlayCue(id, startPaused, mode, wait);
    SoundManager& sound = GetSoundManager();
    // Set before the play command, so the file does not start at the level of an earlier one.
    sound.SetBgmSubLevel(GetUserMusicVolume(file));
    const int32_t start = StartPosition(id, mode);
    return wait == Wait::kYes ? sound.PlayBgmFileAndWait(file, id, start, startPaused)
                              : sound.PlayBgmFile(file, id, start, startPaused);
}

int PlayAssigned(int id, int startPaused, int mode, Wait wait) {
    const int32_t playable = GetPlayableBgmId(id);
    const char* file = nullptr;
    int32_t substitute = playable;
    ResolveBgmAssignment(playable, &file, &substitute);
    const bool isRow = substitute >= 0 && substitute < kBgmRowCount;
    // A substitute outside the table's rows, such as -1, falls back to the requested cue. The id
    // matters for a file too: it selects the resume position and the cue PlayFile falls back to.
    const int32_t played = isRow ? GetPlayableBgmId(substitute) : playable;
    return file != nullptr ? PlayFile(file, played, startPaused, mode, wait) : PlayCue(played, startPaused, mode, wait);
}

}  // namespace

int PlayBgmById(int id, int startPaused, int mode) { return PlayAssigned(id, startPaused, mode, Wait::kNo); }
// Takes no position; it differs from PlayBgmById only in ending in the waiting command.
int PlayBgmByIdAt(int id, int startPaused, int mode) { return PlayAssigned(id, startPaused, mode, Wait::kYes); }

int PlayBuiltInBgm(int id, int startPaused, int mode) {
    return PlayCue(GetPlayableBgmId(id), startPaused, mode, Wait::kNo);
}
int PlayBuiltInBgmAndWait(int id, int startPaused, int mode) {
    return PlayCue(GetPlayableBgmId(id), startPaused, mode, Wait::kYes);
}

int PlayUserMusicAsBgm(const char* file, int id, int startPaused, int mode) {
    return PlayFile(file, GetPlayableBgmId(id), startPaused, mode, Wait::kNo);
}

int GetUserMusicVolume(const char* file) {
    const BgmSettingsRecord* record = FindUserMusicRecord(file);
    // A null name, or a file the library does not hold, gets volume 5.
    return record != nullptr ? UserMusicVolume(*record) : kUserMusicDefaultVolume;
}

int32_t GetBgmResumeOption() { return g_bgmResumeOption; }
void SetBgmResumeOption(int32_t option) { g_bgmResumeOption = option; }
