// The loading pattern of the world's and the scene's loading steps: the first call starts the load, marks it
// started and sets the playback's load flag; each call runs the loader's step; once the loader has no step left
// the mark and the flag are cleared and the caller applies what came in.
#pragma once
#include <cstdint>

#include "battleanim/resources/battle_archives.h"
#include "battleanim/playback/playback_flags.h"

// True once the load is done (the caller applies it and advances); false while it runs.
template <class StartLoad>
bool RunLoadingPattern(uint8_t& started, BattleArchiveLoader& loader, PlaybackFlags& flags, StartLoad start) {
    if (started == 0) {
        start();
        started = 1;
        flags.Set(kFlagLoading, true);
    }
    if (RunLoaderStep(loader)) return false;
    started = 0;
    flags.Set(kFlagLoading, false);
    return true;
}
