// Stand-in: no effect package is kept, so nothing is drawn and no effect counts as preloaded (the effect archive
// and its texture group are read at start-up and dropped, so that missing files end the program as they will).
// The slots keep their frame counters (a frame advances by one per update up to the last frame, then goes back to
// the loop start; a finishing effect ends at the next update), which is what the title screen and the soft reset
// wait on.
#include "draw2d/effect_slots.h"

#include "app/flow/boot_logo.h"
#include "app/files/file_loader.h"
#include "app/flow/standin_calls.h"
#include "draw2d/texture_group.h"

#include <array>

namespace {

struct StandInEffectSlot {
    int effect = -1;
    int frame = 0;
    int loopStart = 0;
    int lastFrame = 100000;
    bool finishing = false;
};

std::array<StandInEffectSlot, kEffectSlotCount> g_standInEffectSlots;

StandInEffectSlot* StandInSlot(int slot) {
    if (slot < 0 || slot >= kEffectSlotCount) return nullptr;
    return &g_standInEffectSlots[static_cast<std::size_t>(slot)];
}

}  // namespace

int CountPreloadedEffectSlots() {
    int count = 0;
    for (const StandInEffectSlot& s : g_standInEffectSlots) count += s.effect == -1 ? 1 : 0;
    return count;
}

void FinishAllEffects() {
    for (StandInEffectSlot& s : g_standInEffectSlots) {
        if (s.effect != -1) s.finishing = true;
    }
}

void StopEffectSlot(int slot, int) {
    if (StandInEffectSlot* s = StandInSlot(slot)) *s = StandInEffectSlot{};
}

int StartEffectNoExtra(int slot, int effect, float, float, int, float, uint8_t, uint8_t, uint8_t, uint8_t) {
    if (slot < 0) {
        for (int i = 0; i < kEffectSlotCount; ++i) {
            if (g_standInEffectSlots[static_cast<std::size_t>(i)].effect == -1) {
                slot = i;
                break;
            }
        }
    }
    StandInEffectSlot* s = StandInSlot(slot);
    if (s == nullptr) return -1;
    *s = StandInEffectSlot{};
    s->effect = effect;
    return slot;
}

void UpdateEffectPackageLoader() {}
void LoadEffectPackagesNow() {}
int GetEffectPackageLoaderState() { return 0; }
void ClearEffectFinishFlag(int) {}

int SetEffectLoop(int slot, int on) {
    if (StandInEffectSlot* s = StandInSlot(slot); s != nullptr && on == 0) s->lastFrame = 100000;
    return 1;
}

void SetEffectFrameLimit(int slot, int frame) {
    if (StandInEffectSlot* s = StandInSlot(slot)) s->lastFrame = frame;
}

void SetEffectFrame(int slot, int frame) {
    if (StandInEffectSlot* s = StandInSlot(slot)) s->frame = frame;
}

void SetEffectLoopStart(int slot, int frame) {
    if (StandInEffectSlot* s = StandInSlot(slot)) s->loopStart = frame;
}

int GetEffectFrame(int slot) {
    const StandInEffectSlot* s = StandInSlot(slot);
    return s != nullptr && s->effect != -1 ? s->frame : -1;
}

void SetEffectImageSet(int, TextureGroup*) {}

void UpdateEffectSlots(int) {
    for (StandInEffectSlot& s : g_standInEffectSlots) {
        if (s.effect == -1) continue;
        if (s.finishing) {
            s = StandInEffectSlot{};
        } else if (s.frame < s.lastFrame) {
            ++s.frame;
        } else {
            s.frame = s.loopStart;
        }
    }
}

void ResetEffectScreenFlag() { NoteStandInCall("ResetEffectScreenFlag"); }
void ReloadEffectTextures() { NoteStandInCall("ReloadEffectTextures"); }

void ReleaseEffectPackages() {
    for (StandInEffectSlot& s : g_standInEffectSlots) s = StandInEffectSlot{};
}

void LoadEffectArchive() {
    ReleaseEffectPackages();
    LoadResult first;
    while (LoadFileByIndex(kEffectArchivePath, 0, &first) != 0) WaitFileLoads();
    // Sub-entry 0 of entry 0 holds the number of preloaded packages; this stand-in preloads none.
    FreeLoadResult(&first);
    TextureGroup effectTextures;
    LoadLanguageTexture(119, &effectTextures);
    ReleaseTextureGroup(&effectTextures);
}
