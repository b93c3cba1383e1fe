#include "app/flow/main_sequence_wiring.h"

#include "app/files/data_file_notice.h"
#include "app/files/file_loader.h"
#include "app/boot/game_main.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "graphics/core/archive_entry_lookup.h"

namespace {

bool IsActionBit(int action) { return action >= 0 && action < kInputBitCount; }

bool CoreIsTriggered(int action) { return IsActionBit(action) && GetInputManager().IsTriggered(action); }
bool CoreIsHeld(int action) { return IsActionBit(action) && GetInputManager().IsHeld(action); }
bool CoreIsRepeated(int action) { return IsActionBit(action) && GetInputManager().IsRepeated(action); }
void CoreSetConfirmCancelSwap(bool swapped) { GetInputManager().SetConfirmCancelSwap(swapped); }

MouseSnapshot CoreReadMouse() {
    const MouseState& mouse = GetMouseState();
    MouseSnapshot snapshot;
    snapshot.enabled = mouse.enabled != 0 && GetInputManager().enabled != 0;
    snapshot.x = mouse.posX;
    snapshot.y = mouse.posY;
    snapshot.moved = mouse.moved != 0;
    snapshot.buttonsPressed = static_cast<uint8_t>(mouse.buttonsPressed & 0x7);
    snapshot.buttonsClicked = static_cast<uint8_t>(mouse.buttonsClicked & 0x7);
    snapshot.wheel = mouse.wheel;
    return snapshot;
}

void CoreReleaseMouse() { GetMouseState().RequestRelease(); }

// The one asynchronous entry load of the seam. A load let go of while it runs stays here until it arrives, so the
// file layer never writes into a record that is gone; its bytes are freed then. The seam owns its bytes: they are
// not entered in the allocation registry, so a soft reset's release of every registered block neither frees them
// under a read still in flight nor leaves the seam to free them a second time.
struct SeamEntryLoad {
    LoadResult result;
    bool started = false;
    bool abandoned = false;
};
SeamEntryLoad g_seamEntryLoad;

void FreeArrivedAbandonedLoad() {
    SeamEntryLoad& load = g_seamEntryLoad;
    if (!load.abandoned || load.result.done == 0) return;
    load.result.FreeBuffer();
    load = SeamEntryLoad{};
}

void CorePumpFileLoads() {
    PumpFileLoads();
    FreeArrivedAbandonedLoad();
}

bool CoreIsLoadLayerBusy() { return IsLoadLayerBusy() != 0; }

int CoreStartEntryLoad(const char* archive, const char* entryName) {
    FreeArrivedAbandonedLoad();
    SeamEntryLoad& load = g_seamEntryLoad;
    if (load.started || archive == nullptr || entryName == nullptr) return -1;
    // The file layer takes a missing entry for a broken install and ends the program: ask the archive first.
    if (const char* problem = sce::SampleUtil::Graphics::Collada::Internal::ArchiveEntryProblem(archive, entryName)) {
        NoteUnusableArchiveEntry(archive, entryName, problem);
        return 1;
    }
    if (StartLoadByName(archive, entryName, &load.result, kLoadMemoryUnregistered, {}, false) != 0) return -1;
    load.started = true;
    return 0;
}

int CorePollEntryLoad(std::span<const uint8_t>* data) {
    const SeamEntryLoad& load = g_seamEntryLoad;
    if (!load.started || load.abandoned) return -1;
    if (load.result.done == 0) return 0;
    if (data != nullptr) *data = std::span<const uint8_t>(load.result.buffer, load.result.size);
    return 1;
}

void CoreReleaseEntryLoad() {
    SeamEntryLoad& load = g_seamEntryLoad;
    if (!load.started) return;
    load.abandoned = true;
    FreeArrivedAbandonedLoad();
}

int CorePlaySeInBank(int bank, int cue, int pitch) { return GetSoundManager().PlaySeInBank(bank, cue, pitch); }
int CoreStopAllSe() { return GetSoundManager().StopAllSe(); }
int CoreLoadSeBank(int group, int bank, int entry) { return GetSoundManager().LoadSeBank(group, bank, entry); }
int CoreStopBgm(int fadeIndex) { return GetSoundManager().StopBgm(fadeIndex); }
bool CoreIsSoundIdle() { return GetSoundManager().IsSoundIdle() != 0; }
bool CoreIsBgmStopped() { return GetSoundManager().IsBgmStopped() != 0; }

void CoreRequestQuit() { RequestQuit(); }

}  // namespace

MainSequenceServices CoreMainSequenceServices() {
    MainSequenceServices s = DefaultMainSequenceServices();
    s.isTriggered = &CoreIsTriggered;
    s.isHeld = &CoreIsHeld;
    s.isRepeated = &CoreIsRepeated;
    s.setConfirmCancelSwap = &CoreSetConfirmCancelSwap;
    s.readMouse = &CoreReadMouse;
    s.releaseMouse = &CoreReleaseMouse;
    s.pumpFileLoads = &CorePumpFileLoads;
    s.isLoadLayerBusy = &CoreIsLoadLayerBusy;
    s.startEntryLoad = &CoreStartEntryLoad;
    s.pollEntryLoad = &CorePollEntryLoad;
    s.releaseEntryLoad = &CoreReleaseEntryLoad;
    s.updateSound = &UpdateSound;
    s.playSeInBank = &CorePlaySeInBank;
    s.stopAllSe = &CoreStopAllSe;
    s.loadSeBank = &CoreLoadSeBank;
    s.stopBgm = &CoreStopBgm;
    s.isSoundIdle = &CoreIsSoundIdle;
    s.isBgmStopped = &CoreIsBgmStopped;
    s.resetSound = &ResetSound;
    s.requestQuit = &CoreRequestQuit;
    return s;
}

void InstallCoreMainSequenceServices() { SetMainSequenceServices(CoreMainSequenceServices()); }

void ResetCoreEntryLoad() {
    SeamEntryLoad& load = g_seamEntryLoad;
    if (!load.started) return;
    // A load still running keeps its record until it arrives: wait for it.
    while (load.result.done == 0 && IsLoadLayerBusy() != 0) PumpFileLoadOnce();
    if (load.result.done != 0) load.result.FreeBuffer();
    load = SeamEntryLoad{};
}
