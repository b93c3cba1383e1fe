// The 64 effect-animation slots of the 2D layer: started by effect number, stepped once a frame; the title screen
// selects what it shows through each slot's frame range (current frame, loop start, last frame).
#pragma once
#include <cstdint>

struct TextureGroup;

inline constexpr int kEffectSlotCount = 64;

// Slots whose effect number is -1 (empty) or below the number of preloaded effects.
int CountPreloadedEffectSlots();
// Every running effect enters its finishing state; clears the immediate-load flag.
void FinishAllEffects();
void StopEffectSlot(int slot, int mode);
// Starts an effect in a slot (-1: the first free one) and clears the slot's extra-draw flag. Returns the slot, or a
// negative value when none was started.
int StartEffectNoExtra(int slot, int effect, float x, float y, int options, float scale, uint8_t r, uint8_t g,
                       uint8_t b, uint8_t a);
// One step of the effect-package loader; its state word is 0 while idle.
void UpdateEffectPackageLoader();
void LoadEffectPackagesNow();
int GetEffectPackageLoaderState();
void ClearEffectFinishFlag(int slot);
// Switching the loop off sets the slot's last frame to 100000. Returns 1.
int SetEffectLoop(int slot, int on);
void SetEffectFrameLimit(int slot, int frame);
void SetEffectFrame(int slot, int frame);
void SetEffectLoopStart(int slot, int frame);
// The slot's current frame (-1 for an empty slot or a slot number outside 0..63).
int GetEffectFrame(int slot);
// The image set the slot's effect draws from.
void SetEffectImageSet(int slot, TextureGroup* group);
// Advances and draws every active slot by one frame (mode 4 on the title screen, 6 during the soft reset).
void UpdateEffectSlots(int mode);
void ResetEffectScreenFlag();
void ReloadEffectTextures();
// Releases the effect texture group, clears the loader's flags and stops all 64 slots.
void ReleaseEffectPackages();
// The effect archive: entry 0 holds the number of preloaded effect packages, entry id + 1 the package of effect id.
inline constexpr const char* kEffectArchivePath = "data\\anime\\effps4.cpk";
// Start-up: loads the effect archive (the number of preloaded effects is in its first entry) and the effect
// texture group (image 119 of the language texture pack); load failures end the program through the file layer.
void LoadEffectArchive();
