/*
 * Keeps one global table of callbacks for input, sound, file loading, movie and quit requests,
 * filled at first with functions that do nothing and return fixed answers. SetMainSequenceServices
 * overwrites the whole table in place, so a reference obtained earlier from
 * GetMainSequenceServices sees the new entries.
 */
#include "app/main_sequence_services.h"

namespace {

bool NoAction(int) { return false; }
void IgnoreSwap(bool) {}
MouseSnapshot NoMouse() { return {}; }
void Nothing() {}
int RefuseNothingSe(int, int, int) { return 0; }
int PostNothing() { return 0; }
int PostNothingFade(int) { return 0; }
bool Yes() { return true; }
bool No() { return false; }
int RefuseEntryLoad(const char*, const char*) { return -1; }
int FailEntryPoll(std::span<const uint8_t>*) { return -1; }

MainSequenceServices g_mainSequenceServices = DefaultMainSequenceServices();

}  // namespace

MainSequenceServices DefaultMainSequenceServices() {
    // Value-initialised, so that an entry given no function below is not left indeterminate.
    MainSequenceServices s{};
    s.isTriggered = &NoAction;
    s.isHeld = &NoAction;
    s.isRepeated = &NoAction;
    s.setConfirmCancelSwap = &IgnoreSwap;
    s.readMouse = &NoMouse;
    s.releaseMouse = &Nothing;
    s.updateSound = &Nothing;
    s.playSeInBank = &RefuseNothingSe;
    s.stopAllSe = &PostNothing;
    s.loadSeBank = &RefuseNothingSe;
    s.stopBgm = &PostNothingFade;
    s.isSoundIdle = &Yes;
    // Without a sound manager nothing reports the end of the title music, so the menu stays up.
    s.isBgmStopped = &No;
    s.resetSound = &Nothing;
    s.pumpFileLoads = &Nothing;
    s.isLoadLayerBusy = &No;
    s.startEntryLoad = &RefuseEntryLoad;
    s.pollEntryLoad = &FailEntryPoll;
    s.releaseEntryLoad = &Nothing;
    s.requestMovieStop = &Yes;
    s.movieUpdate = &Nothing;
    s.requestQuit = &Nothing;
    return s;
}

const MainSequenceServices& GetMainSequenceServices() { return g_mainSequenceServices; }

// To replace just some entries, start from DefaultMainSequenceServices, change those and pass the
// result.
void SetMainSequenceServices(const MainSequenceServices& services) { g_mainSequenceServices = services; }
