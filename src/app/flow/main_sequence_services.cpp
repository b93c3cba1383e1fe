/*
 * Keeps the single table of function pointers that stands between the main sequence and input,
 * sound, file loads, movies and quitting. It starts out with harmless defaults, except for the
 * movie hooks, which are real from the start. Setting a table replaces every hook at once, and
 * readers see it through a reference to the same object.
 */
#include "base/main_sequence_services.h"

#include "app/movie/movie_playback.h"

namespace {

bool DefaultNoAction(int) { return false; }
void DefaultIgnoreSwap(bool) {}
MouseSnapshot DefaultNoMouse() { return {}; }
void DefaultNothing() {}
int DefaultAcceptSe(int, int, int) { return 0; }
int DefaultAcceptPost() { return 0; }
int DefaultAcceptFade(int) { return 0; }
bool DefaultYes() { return true; }
bool DefaultNo() { return false; }
// Returns -1, not 0, because 0 means a load has started and would have to be polled.
int DefaultRefuseEntryLoad(const char*, const char*) { return -1; }
int DefaultFailEntryPoll(std::span<const uint8_t>*) { return -1; }
void RunMovieUpdate(double elapsedSeconds) { MovieUpdate(elapsedSeconds); }

MainSequenceServices g_mainSequenceServices = DefaultMainSequenceServices();

}  // namespace

MainSequenceServices DefaultMainSequenceServices() {
    MainSequenceServices s{};
    s.isTriggered = &DefaultNoAction;
    s.isHeld = &DefaultNoAction;
    s.isRepeated = &DefaultNoAction;
    s.setConfirmCancelSwap = &DefaultIgnoreSwap;
    s.readMouse = &DefaultNoMouse;
    s.releaseMouse = &DefaultNothing;
    s.updateSound = &DefaultNothing;
    s.playSeInBank = &DefaultAcceptSe;
    s.stopAllSe = &DefaultAcceptPost;
    s.loadSeBank = &DefaultAcceptSe;
    s.stopBgm = &DefaultAcceptFade;
    // Answers yes so that a wait for silence ends at once.
    s.isSoundIdle = &DefaultYes;
    // Without a sound manager nothing reports the end of the title music, so the menu stays up.
    s.isBgmStopped = &DefaultNo;
    s.resetSound = &DefaultNothing;
    s.pumpFileLoads = &DefaultNothing;
    s.isLoadLayerBusy = &DefaultNo;
    s.startEntryLoad = &DefaultRefuseEntryLoad;
    s.pollEntryLoad = &DefaultFailEntryPoll;
    s.releaseEntryLoad = &DefaultNothing;
    s.requestMovieStop = &RequestMovieStop;
    s.movieUpdate = &RunMovieUpdate;
    s.requestQuit = &DefaultNothing;
    return s;
}

const MainSequenceServices& GetMainSequenceServices() { return g_mainSequenceServices; }

// Copies the whole table, so build a partial one from the defaults, as CoreMainSequenceServices
// does.
void SetMainSequenceServices(const MainSequenceServices& services) { g_mainSequenceServices = services; }
