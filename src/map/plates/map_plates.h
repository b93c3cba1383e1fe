// The map plates: while a command's changes to squads are shown on the map, one plate over the screen per record of
// each squad's tag animation: the plate picture, the squad's map icon, the caption, the record's effect and, for
// records with gauges, the HP and EN amounts and two gauges that slide from the old to the new values. The plates
// only show; their callers apply the changes. One plate run at a time; main thread only.
#pragma once
#include <array>
#include <cstdint>

#include "draw2d/skin/draw_param.h"
#include "map/plates/tag_animations.h"

class KZT_Skin;

inline constexpr float kPlateCentreX = 960.0f;
inline constexpr float kPlateEffectY = 550.0f;
inline constexpr float kPlateIconY = 600.0f;
inline constexpr float kPlateCaptionY = 280.0f;
inline constexpr int32_t kPlatePhaseFrames = 60;

// The HP and EN gauges of one plate: the amounts first, then a wait, the slide from the old values to the new and a
// hold (60 frames each; Turbo halves the timed phases and slides four times as fast).
struct PlateGauge {
    enum Outer : int32_t { kNumbers = 0, kGauges = 1, kDone = 2 };
    enum Slide : int32_t { kWait = 0, kSliding = 1, kHold = 2 };
    // What the gauge program reads through the data pointer: HP now, HP maximum, EN now, EN maximum, then the
    // shown / maximum ratios of HP and EN.
    struct ProgramData {
        std::array<int32_t, 4> values{};
        std::array<float, 2> ratios{};
    };

    float hpStart = 0, hpShown = 0, hpTarget = 0;
    int32_t hpMax = 1;
    float enStart = 0, enShown = 0, enTarget = 0;
    int32_t enMax = 1;
    ProgramData program;
    float hpChange = 0, enChange = 0;
    float duration = 60.0f, elapsed = 0, turboStep = 4.0f;
    int32_t outerStage = kNumbers;
    int32_t slideStage = kWait;
    int32_t timer = 0;
    KZT_Skin* skin = nullptr;
    DrawParam param;

    PlateGauge();
};

struct MapPlateState {
    uint8_t effectFrames = 0;  // frames an effect has run, saturating at 5, kept across records
    int32_t effectHandle = -1;
    int32_t tagIndex = 0, tagCount = 0;
    int32_t recordIndex = 0, recordCount = 0;
    int32_t startPending = 1;  // until the record's effect has been started and released
    uint8_t sideCode = 0;      // the current squad's side
    const TagMapAnimation* tag = nullptr;
    const OneTagAnimation* record = nullptr;
    const TagMapAnimation* tags = nullptr;
    PlateGauge gauge;
};

// The effect slots as the plates use them. By default the effect player; a test installs its own.
struct PlateEffectLayer {
    // Starts effect `id` held (frame step 0, hold flag) at (x, y), alpha 0, group 5, white, scale 1; slot or -1.
    int (*startHeld)(int id, int mode, float x, float y);
    void (*setPosition)(int slot, float x, float y);
    // Frame step 1 and the hold flag cleared.
    void (*release)(int slot);
    void (*setFrameStep)(int slot, int step);
    bool (*inUse)(int slot);
    bool (*loaderBusy)();
    bool (*fileLoadBusy)();
};
const PlateEffectLayer& GetPlateEffectLayer();
// Null: the effect player again.
void SetPlateEffectLayer(const PlateEffectLayer* layer);

// -1 for a null list (nothing allocated); else the first squad's first record becomes current and 1.
int StartMapPlates(const TagMapAnimation* tags, int32_t count);
// One frame; 1 once the last record has ended (the state is then already freed), else 0. After StartMapPlates only.
int UpdateMapPlates();
// Frees the running plates (nothing when none run).
void ReleaseMapPlates();
// The soft reset's release of a plate run it interrupted.
void ReleaseMapPlatesOnReset();
// The running plates; null when none run.
MapPlateState* GetMapPlateState();

// Draws and runs the current record; 1 when it has ended.
int DrawMapPlate(MapPlateState& state);
bool StartPlateEffect(MapPlateState& state, int32_t effectId, int32_t mode, float x, float y);
bool IsPlateEffectRunning(MapPlateState& state);
void SetUpPlateGauge(MapPlateState& state);
int RunPlateGauge(PlateGauge& gauge, float x, float y);
int StepPlateGaugeMotion(PlateGauge& gauge, float x, float y);
void ResetPlateGauge(PlateGauge& gauge);
