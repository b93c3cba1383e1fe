// The effect player: 64 effect-animation slots that play effect packages (effect_package.h) as 2D sprite quads,
// and the loader that brings the packages in. A caller starts an effect by id and gets a slot index, steers it with
// the setters, and once a frame runs UpdateEffectSlots for its group of slots. The first packages of the effect
// archive are preloaded at start-up; every other id is loaded on demand, one at a time, by a small state machine
// stepped once a frame (UpdateEffectPackageLoader) while the slot that asked for it waits.
//
// Main thread only.
#pragma once
#include <cstdint>

struct TextureGroup;

inline constexpr int kEffectSlotCount = 64;
inline constexpr int kEffectPackageCount = 64;
inline constexpr int kEffectSlotCueCapacity = 32;
inline constexpr int kEffectGlobalCueCapacity = 16;
// Cue pairs a slot passes to later slots of the same effect.
inline constexpr int kEffectSharedCueCount = 20;
inline constexpr int32_t kEffectNoFrameLimit = 100000;
// The group UpdateEffectSlots binds every slot for (and steps only the slots of group 6).
inline constexpr int kEffectGroupAll = 6;

// The effect archive: entry 0 holds the number of preloaded effect packages, entry id + 1 the package of effect id.
inline constexpr const char* kEffectArchivePath = "data\\anime\\effps4.cpk";
// The textures of loaded packages: "ID%05d_PTR%08llx[_%03d].DDS" with id + 1 and the descriptor's offset as key.
inline constexpr const char* kEffectTextureArchivePath = "data\\anime\\effwin.cpk";
// Image ids of the language texture pack: the shared set of the preloaded packages, and the textures of effects
// 108 and 110.
inline constexpr int kEffectSharedImageId = 119;
inline constexpr int kEffectImageId108 = 124;
inline constexpr int kEffectImageId110 = 125;

// Slot states.
enum : uint8_t {
    kEffectStateIdle = 0,
    kEffectStatePlaying = 1,
    kEffectStateWaitPackage = 2,
    kEffectStateWaitChild = 4,
    kEffectStateFinishing = 6,
};

// Loader states.
enum : int32_t {
    kEffectLoaderIdle = 0,
    kEffectLoaderStart = 1,
    kEffectLoaderPackageLoaded = 2,
    kEffectLoaderWaitSheet = 3,
    kEffectLoaderLanguageTextures = 10,
    kEffectLoaderWaitTextures = 33,
};

struct EffectCuePair {
    int16_t frame;
    uint16_t cue;
};

// One slot. Other parts of the game write some fields directly (frame step, hold, pause, delay, no-start-sound).
struct EffectSlot {
    uint8_t* header = nullptr;           // the package's 32-byte header; null while waiting
    const uint8_t* animation = nullptr;  // the package's animation data; null while waiting
    uint32_t animationSize = 0;
    void* userData = nullptr;  // with the user-data flag, the squad's map state (TagMapState) that places the effect
    float x = 0, y = 0, z = 0;
    float scale = 1.0f;
    uint8_t color[4] = {};  // kept with the slot
    void* callerPointer = nullptr;
    int16_t callerValue = 0;
    uint8_t callerByte = 0;
    int16_t id = -1;
    int16_t frameStep = 0;
    int16_t frame = 0;
    int16_t soundCue = 0;
    int16_t voiceCue = 0;
    int16_t delay = 0;
    uint8_t inUse = 0;
    uint8_t group = 0;
    uint8_t mode = 0;
    uint8_t state = kEffectStateIdle;
    uint8_t loop = 0;
    uint8_t pause = 0;
    uint8_t userDataFlag = 0;
    uint8_t child = 0;
    uint8_t noStartSound = 0;
    uint8_t hold = 0;
    uint8_t frameHold = 0;
    TextureGroup* set1 = nullptr;
    TextureGroup* set2 = nullptr;
    int32_t loopStart = 0;
    int32_t frameLimit = kEffectNoFrameLimit;
    int32_t fadeMode = 0;
    float fadeValue = 0;
    float fadeFrames = 0;
    float fadeCounter = 0;
    float alphaFactor = 1.0f;
    int32_t colorMode = 0;
    uint8_t slotColor[4] = {};
    int32_t extra = 1;
    int32_t sortByDepth = 0;
    EffectCuePair cues[kEffectSlotCueCapacity] = {};
    int32_t halfSize = 0;
    int32_t stopRequested = 0;
    int32_t ready = 0;
    int32_t package = -1;
};

EffectSlot* GetEffectSlot(int n);  // null outside 0..63

// ---- start and stop ----------------------------------------------------------------------------------------------

// Starts effect id in the lowest free slot; -1 while the loader is busy, when every slot is in use, or when the
// effect's package cannot be had (a preloaded package that did not load, no free package record).
int StartEffect(int id, int mode, float x, float y, float z, int frameStep, int group, int loop, int callerValue,
                int callerByte, void* callerPointer, float scale, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
// StartEffect, then the extra word 0.
int StartEffectNoExtra(int id, int mode, float x, float y, float z, int frameStep, int group, int loop,
                       int callerValue, int callerByte, void* callerPointer, float scale, uint8_t r, uint8_t g,
                       uint8_t b, uint8_t a);
// StartEffect, then group 11.
int StartEffectGroup11(int id, int mode, float x, float y, float z, int frameStep, int group, int loop,
                       int callerValue, int callerByte, void* callerPointer, float scale, uint8_t r, uint8_t g,
                       uint8_t b, uint8_t a);
// Stops slot n (release: free its package even while other slots play it). A stop during the slot's package load
// is carried out when the load completes.
void StopEffectSlot(int n, int release);
void StopEffectSlotEx(EffectSlot* slot, int release);
// State 6 with delay 4: the slot stops after four updates.
void FinishEffectSlot(EffectSlot* slot);
int RequestEffectFinish(int n);
// Every slot finishing (delay 4, hold 1, state 6); the loader's synchronous mode off.
void FinishAllEffects();

// ---- per frame ---------------------------------------------------------------------------------------------------

// Binds waiting slots, counts down finishing ones, resolves children and steps the playing slots of `group`.
void UpdateEffectSlots(int group);
// One step (update and draw) of one slot.
void StepEffectSlot(EffectSlot* slot);

// ---- queries and setters -----------------------------------------------------------------------------------------

int IsEffectSlotInUse(int n);
int GetEffectState(int n);
// The slot's frame index (-1 for a free slot or an index outside 0..63).
int GetEffectFrame(int n);
int FindEffectSlotById(int id);
int CountEffectsPlaying(int id);
int FindEffectSlotByUserData(const void* pointer);
// Slots whose effect id is -1 or preloaded (64: no dynamically loaded effect is on screen).
int CountPreloadedEffectSlots();
void SetEffectX(int n, float x);
void SetEffectY(int n, float y);
void SetEffectPosition(int n, float x, float y);
// The slot's position from a point of the 1920 x 1080 design screen: the screen placement takes positions about the
// centre of a space half that size, so the point becomes (x / 2 - 480, y / 2 - 270).
void SetEffectDesignPosition(int n, float x, float y);
void SetEffectFrame(int n, int frame);
void SetEffectFrameStep(int n, int step);
void SetEffectFrameStepById(int id, int step);
void SetEffectFrameLimit(int n, int limit);
void SetEffectLoopStart(int n, int frame);
// Switching the loop off also resets the frame limit. Returns 1.
int SetEffectLoop(int n, int on);
int SetEffectPaused(int n, int on);
void ClearEffectFinishFlag(int n);
// Attaches the slot to a squad's map state (a TagMapState): drawn on the map, the effect then stands at the squad's
// cell and height. Also sets the loop byte.
void SetEffectUserData(int n, void* pointer, int loop);
void StartEffectFadeOut(int n, float value, int frames);
// Writes the screen-mode byte of the slot's package header.
void SetEffectScreenModeByte(int n, int value);
// Texture set 1 of the slot (the title gives its first slot the title image).
void SetEffectImageSet(int n, TextureGroup* group);

// ---- screen flag -------------------------------------------------------------------------------------------------

void RunEffectScreenFlagOverride();
void ResetEffectScreenFlag();
void ForceEffectScreenFlagOn();
void ForceEffectScreenFlagOff();
// The automatic state (0 none, 1 on, 2 off) and the override.
int GetEffectScreenFlag();
int GetEffectScreenFlagOverride();

// ---- packages and the loader ---------------------------------------------------------------------------------------

// Start-up: resets the player, preloads the first packages of the effect archive and the shared texture set
// (image 119 of the language texture pack). A missing archive or entry ends the program through the file layer.
void LoadEffectArchive();
// One step of the loader's state machine; once a frame.
void UpdateEffectPackageLoader();
// Runs the loader synchronously until it is idle.
void LoadEffectPackagesNow();
int GetEffectPackageLoaderState();
// The number of preloaded packages.
int GetPreloadedEffectCount();
// Loader idle, every slot cleared.
void ResetEffectSystem();
// Every package record empty (kept load buffers and owned data freed, texture sets forgotten).
void ClearEffectAnimPackages();
// After a language change: the shared texture set loaded again and given to every preloaded package.
void ReloadEffectTextures();
// The shared texture set of the preloaded packages (image 119 of the language texture pack).
const TextureGroup* GetSharedEffectTextures();
// Releases the shared set, clears the camera zoom request and stops all 64 slots with release.
void ReleaseEffectPackages();
// The last step of a load.
void FinishPackageLoad();
// The global cue list of the package loaded last (end marker included).
const EffectCuePair* GetEffectGlobalCues();
