// The map plates: per record a held effect that is released once started, then the gauges when the record has them.
#include "map/plates/map_plates.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "app/files/file_loader.h"
#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "base/memory.h"
#include "data/coordinator.h"
#include "data/squads/tag_dun.h"
#include "draw2d/effect/effect_slots.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/skin.h"
#include "draw2d/skin/skin_programs.h"
#include "draw2d/text/text_style.h"
#include "map/map_icons.h"

namespace {

constexpr const char* kPlatePart = "KZFK_MapPlate_SpiritCommand";
constexpr const char* kAmountProgram = "KZPK_HP_SJ_28";
constexpr const char* kGaugeProgram = "KZPK_HP_Gauge_SS21";
constexpr uint8_t kEffectFramesSaturated = 5;
constexpr int kPlateEffectGroup = 5;
constexpr int kTurboEffectStep = 4;
constexpr float kCaptionGlyph = 34.0f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

MapPlateState* g_plates = nullptr;
uint8_t g_gaugeFinished = 0;

bool TurboHeld() { return GetInputManager().IsHeld(kActionTurbo); }

// Starts the effect frozen on its first frame: a step of 0 and the hold flag keep it there until
// PlayerRelease sets it going.
int PlayerStartHeld(int id, int mode, float x, float y) {
    const int slot = StartEffect(id, mode, x, y, 0.0f, 1, kPlateEffectGroup, 0, 0, 0, nullptr, 1.0f, 255, 255, 255, 255);
    if (EffectSlot* effect = GetEffectSlot(slot)) {
        effect->frameStep = 0;
        effect->hold = 1;
    }
    return slot;
}

void PlayerRelease(int slot) {
    if (EffectSlot* effect = GetEffectSlot(slot)) {
        effect->frameStep = 1;
        effect->hold = 0;
    }
}

bool PlayerInUse(int slot) {
    const EffectSlot* effect = GetEffectSlot(slot);
    return effect != nullptr && effect->inUse != 0;
}

bool PlayerLoaderBusy() { return GetEffectPackageLoaderState() != kEffectLoaderIdle; }
bool PlayerFileLoadBusy() { return IsFileLoadBusy() != 0; }

// The functions are matched to the layer's fields by position. The two busy checks have the same
// signature, so swapping them would still compile.
constexpr PlateEffectLayer kPlayerLayer{PlayerStartHeld, SetEffectPosition, PlayerRelease, SetEffectFrameStep,
                                        PlayerInUse,     PlayerLoaderBusy,  PlayerFileLoadBusy};
const PlateEffectLayer* g_effectLayer = &kPlayerLayer;

// A skin program at a point of the 1920 x 1080 screen, reading `data` through the draw parameters: a pointer to its
// values, or a number held in the data word itself.
void DrawProgramAt(PlateGauge& gauge, const char* program, float x, float y, void* data) {
    if (gauge.skin == nullptr) return;
    InitDrawParam(gauge.param);
    // Screen points become -1..1 around the centre: y 540 gives 0, 0 gives -1 and 1080 gives 1.
    gauge.param.x = (x - kPlateCentreX) / kPlateCentreX;
    gauge.param.y = (y - 540.0f) / 540.0f;
    gauge.param.userData = data;
    gauge.skin->DrawProgramByName(program, &gauge.param);
}

// Counts down by one a frame, or two with turbo held. Stopping at 0 matters because the stages
// test for exactly 0, which a step from 1 to -1 would miss.
void StepGaugeTimer(PlateGauge& gauge) { gauge.timer = std::max(0, gauge.timer - (TurboHeld() ? 2 : 1)); }

// Whole numbers are for the text and ratios for the bars, which use the unrounded values: 0.4 HP
// reads 1 and 12.9 reads 12. Both maxima must be at least 1, as SetUpPlateGauge makes them, or the
// divisions fail.
void ShowGaugeValues(PlateGauge& gauge, float hp, float en) {
    gauge.hpShown = hp;
    gauge.enShown = en;
    // A unit that keeps some HP never shows 0.
    gauge.program.values[0] = (hp > 0.0f && hp < 1.0f) ? 1 : static_cast<int32_t>(hp);
    gauge.program.values[1] = gauge.hpMax;
    gauge.program.values[2] = static_cast<int32_t>(en);
    gauge.program.values[3] = gauge.enMax;
    gauge.program.ratios[0] = hp / static_cast<float>(gauge.hpMax);
    gauge.program.ratios[1] = en / static_cast<float>(gauge.enMax);
}

// Points into the caller's array instead of copying. A squad without records leaves `record` null,
// which AdvancePlate tests to pass over it.
void MakeTagCurrent(MapPlateState& state, int32_t index) {
    state.tagIndex = index;
    state.tag = &state.tags[index];
    const TagMapState* map = rask::mt::TagDun::GetMapState(state.tag->squad);
    state.sideCode = map != nullptr ? map->side : 0;
    state.recordIndex = 0;
    state.recordCount = state.tag->records.size();
    state.record = state.recordCount > 0 ? state.tag->records.data() : nullptr;
}

// The next record, or the next squad's first; false after the last. Squads without records are passed over.
bool AdvancePlate(MapPlateState& state) {
    // Each plate starts with no effect and its start still due; a handle left from the last plate
    // would block the new start.
    state.effectHandle = -1;
    state.startPending = 1;
    if (++state.recordIndex < state.recordCount) {
        state.record = &state.tag->records[state.recordIndex];
        return true;
    }
    // With squads of 2, 0 and 1 records, the plate after the first squad's second record is the
    // third squad's only one.
    for (int32_t next = state.tagIndex + 1; next < state.tagCount; ++next) {
        MakeTagCurrent(state, next);
        if (state.record != nullptr) return true;
    }
    return false;
}

void DrawPlateIcon(const MapPlateState& state) {
    vela::mt::Coordinator* unit = state.tag->squad != nullptr ? state.tag->squad->Unit() : nullptr;
    if (unit == nullptr) return;
    // Sides 0 to 3 use facing 0, higher ones facing 1.
    const int32_t facing = state.sideCode > 3 ? 1 : 0;
    // The icon at its sheet's own size, standing on the plate's icon point.
    DrawUnitMapIcon(vela::mt::Coordinator::GetRobotId(unit), kPlateCentreX, kPlateIconY, 0.0f, facing, 0,
                    kMapIconNaturalHeight, 0, 0, kWhite);
}

void DrawPlateCaption(const OneTagAnimation& record) {
    if (record.name == nullptr) return;
    SetTextSlant(4.0f);
    ClearTextShadow();
    SetTextSize(kCaptionGlyph, kCaptionGlyph, kCaptionGlyph, kCaptionGlyph);
    SelectTextColorIndex(0);
    SetTextColor(kWhite);
    SetTextColorOperation(1);
    DrawTextCentered(record.name, kPlateCentreX, kPlateCaptionY, 0.0f, 0);
    // The slant, size and colour set above are shared text state, so they are undone before other
    // text is drawn.
    ResetTextStyle();
}

}  // namespace

PlateGauge::PlateGauge() {
    InitDrawParam(param);
    ResetPlateGauge(*this);
}

const PlateEffectLayer& GetPlateEffectLayer() { return *g_effectLayer; }
// Null brings back the real effect player. The pointer is kept, so a layer handed in must outlive
// its use.
void SetPlateEffectLayer(const PlateEffectLayer* layer) { g_effectLayer = layer != nullptr ? layer : &kPlayerLayer; }

MapPlateState* GetMapPlateState() { return g_plates; }

// Returns 1 once the plates are set up, -1 for a null list or when memory runs out. Plates already
// under way are released first. The list is borrowed and must stay unchanged until the plates are
// released.
int StartMapPlates(const TagMapAnimation* tags, int32_t count) {
    if (tags == nullptr) return -1;
    ReleaseMapPlates();
    void* block = AlignedAlloc16(sizeof(MapPlateState));
    if (block == nullptr) return -1;
    g_plates = new (block) MapPlateState();
    RegisterAllocation(block, sizeof(MapPlateState));
    g_plates->tags = tags;
    g_plates->tagCount = count;
    if (count > 0) MakeTagCurrent(*g_plates, 0);
    g_gaugeFinished = 0;
    return 1;
}

// Does nothing when no plates are held, so StartMapPlates can call it unconditionally. The object
// was built in place in an aligned block, so its destructor is run by hand before the block is
// unregistered and freed.
void ReleaseMapPlates() {
    if (g_plates == nullptr) return;
    g_plates->~MapPlateState();
    UnregisterAllocation(g_plates);
    AlignedFree(g_plates);
    g_plates = nullptr;
    g_gaugeFinished = 0;
}

void ReleaseMapPlatesOnReset() { ReleaseMapPlates(); }

// One frame of the plates: starts the effect if due, sets its speed, draws the plate and moves on
// when it has ended. Returns 0 while there is more to show and 1 when all is done, by which time
// the state has been freed.
int UpdateMapPlates() {
    if (g_plates == nullptr) return 1;
    MapPlateState& state = *g_plates;
    // A list without records (or squads) has nothing to show.
    if (state.record == nullptr) {
        ReleaseMapPlates();
        return 1;
    }
    const PlateEffectLayer& effects = GetPlateEffectLayer();
    const bool fileLoad = effects.fileLoadBusy();
    // An effect is started only for a record that was executed, and only while nothing is loading.
    // DrawMapPlate later in the same frame either ends the plate or clears the pending start, so a
    // plate gets a single chance at its effect.
    if (!fileLoad && !effects.loaderBusy() && state.startPending != 0 && state.record->executed != 0 &&
        state.effectHandle < 0) {
        if (StartPlateEffect(state, state.record->effectId, state.record->effectMode, kPlateCentreX, kPlateEffectY)) {
            // Released in the same frame it was started. The gauge is prepared now but first runs
            // after the effect has ended.
            effects.release(state.effectHandle);
            SetUpPlateGauge(state);
            state.startPending = 0;
        }
    }
    if (!fileLoad && IsPlateEffectRunning(state)) {
        // Turbo speeds the effect up only after five running frames have been counted; until then
        // its step is left alone.
        if (state.effectFrames >= kEffectFramesSaturated) {
            effects.setFrameStep(state.effectHandle, TurboHeld() ? kTurboEffectStep : 1);
        } else {
            ++state.effectFrames;
        }
    }
    if (DrawMapPlate(state) != 1) return 0;
    // Called only once the current plate has ended; false means that no later squad has a record.
    if (AdvancePlate(state)) return 0;
    ReleaseMapPlates();
    return 1;
}

// Draws one frame of the current plate and returns 1 when it is over. Order matters for layering:
// the plate part first, then the icon, the gauges and the caption. Without a skin the gauges draw
// nothing, but their timers still run, so the plate ends all the same.
int DrawMapPlate(MapPlateState& state) {
    SetColorOperation2D(0);
    state.gauge.skin = GetSystemSkin();
    if (state.gauge.skin != nullptr) {
        InitDrawParam(state.gauge.param);
        state.gauge.skin->DrawPartByName(kPlatePart, &state.gauge.param, nullptr);
    }
    SetVirtualScreen(4);
    DrawPlateIcon(state);
    const OneTagAnimation& record = *state.record;
    bool ended = false;
    if (!IsPlateEffectRunning(state)) {
        // Gauges need the command to have taken effect; without it the plate ends after its caption.
        if (record.gauge == 0 || record.executed == 0) {
            ended = true;
        } else {
            // An effect that could not be started is not waited for: the gauges still start from this record.
            if (state.startPending != 0) {
                SetUpPlateGauge(state);
                state.startPending = 0;
            }
            if (RunPlateGauge(state.gauge, kPlateCentreX, kPlateIconY) == 1) g_gaugeFinished = 1;
        }
    }
    DrawPlateCaption(record);
    if (ended) return 1;
    // The end of the gauges is acted on after the caption, so the last frame still shows it.
    // Clearing the flag keeps the next plate from ending at once.
    if (g_gaugeFinished != 0) {
        g_gaugeFinished = 0;
        return 1;
    }
    return 0;
}

// False when the loader is busy, an effect is already held or the start failed; after a failed
// start the handle is negative, as before.
bool StartPlateEffect(MapPlateState& state, int32_t effectId, int32_t mode, float x, float y) {
    const PlateEffectLayer& effects = GetPlateEffectLayer();
    if (effects.loaderBusy() || state.effectHandle >= 0) return false;
    state.effectHandle = effects.startHeld(effectId, mode, x, y);
    if (state.effectHandle < 0) return false;
    // Mode 1 takes its position relative to the screen centre, so the plate's own x becomes 0.
    if (mode == 1) effects.setPosition(state.effectHandle, x - kPlateCentreX, y - 540.0f);
    return true;
}

bool IsPlateEffectRunning(MapPlateState& state) {
    if (state.effectHandle < 0) return false;
    if (GetPlateEffectLayer().inUse(state.effectHandle)) return true;
    // Forgets the slot as soon as it is free, so that a later effect placed in it is not taken for
    // this plate's.
    state.effectHandle = -1;
    return false;
}

// Prepares the gauge from the current record and rewinds both stage machines to their beginning; a
// record without gauges leaves it untouched.
void SetUpPlateGauge(MapPlateState& state) {
    const OneTagAnimation& record = *state.record;
    if (record.gauge == 0) return;
    PlateGauge& gauge = state.gauge;
    // At least 1, since these are the divisors in ShowGaugeValues.
    gauge.hpMax = std::max(record.hpMax, 1);
    gauge.enMax = std::max(record.enMax, 1);
    // Kept within 0 and the record's own maximum: 5200 HP after the command with a maximum of 5000
    // gives a target of 5000.
    gauge.hpTarget = static_cast<float>(std::clamp(record.hpAfter, 0, std::max(record.hpMax, 0)));
    gauge.enTarget = static_cast<float>(std::clamp(record.enAfter, 0, std::max(record.enMax, 0)));
    gauge.hpStart = static_cast<float>(record.hpBefore);
    gauge.enStart = static_cast<float>(record.enBefore);
    // The size of the change without its sign, measured to the clamped target: from 3000 to a
    // target of 5000 shows 2000.
    gauge.hpChange = std::fabs(gauge.hpTarget - gauge.hpStart);
    gauge.enChange = std::fabs(gauge.enTarget - gauge.enStart);
    ShowGaugeValues(gauge, gauge.hpStart, gauge.enStart);
    gauge.duration = 60.0f;
    gauge.elapsed = 1.0f;
    gauge.outerStage = PlateGauge::kNumbers;
    gauge.slideStage = PlateGauge::kWait;
    gauge.timer = kPlatePhaseFrames;
}

// Runs one frame of the gauges: the HP and EN amounts, then the sliding bars, then a closing stage
// that returns 1. The timer is stepped once at the end for whichever stage is active, so
// StepPlateGaugeMotion only reads or reloads it.
int RunPlateGauge(PlateGauge& gauge, float x, float y) {
    int result = 0;
    switch (gauge.outerStage) {
    case PlateGauge::kNumbers:
        if (gauge.timer == 0) {
            gauge.outerStage = PlateGauge::kGauges;
            gauge.timer = kPlatePhaseFrames;
        } else {
            // The amount program reads its number from the data word.
            DrawProgramAt(gauge, kAmountProgram, x, y - 80.0f,
                          skinprog::WordData(static_cast<int32_t>(gauge.hpChange)));
            DrawProgramAt(gauge, kAmountProgram, x, y - 40.0f,
                          skinprog::WordData(static_cast<int32_t>(gauge.enChange)));
        }
        break;
    case PlateGauge::kGauges:
        if (StepPlateGaugeMotion(gauge, x, y) == 1) gauge.outerStage = PlateGauge::kDone;
        break;
    default:
        if (gauge.timer == 0) result = 1;
        break;
    }
    StepGaugeTimer(gauge);
    return result;
}

// Holds the old values until the timer runs out, slides to the new ones, then holds those for
// another phase and returns 1.
int StepPlateGaugeMotion(PlateGauge& gauge, float x, float y) {
    int result = 0;
    if (gauge.slideStage == PlateGauge::kWait) {
        // The slide check below is a separate `if`, so the first step of the slide happens in this
        // same frame.
        if (gauge.timer == 0) gauge.slideStage = PlateGauge::kSliding;
        ShowGaugeValues(gauge, gauge.hpStart, gauge.enStart);
    }
    if (gauge.slideStage == PlateGauge::kSliding) {
        // Elapsed starts at 1 of 60, so a change from 3000 to 5000 HP shows 3033 on the first
        // sliding frame.
        const float w = gauge.elapsed / gauge.duration;
        ShowGaugeValues(gauge, gauge.hpStart + (gauge.hpTarget - gauge.hpStart) * w,
                        gauge.enStart + (gauge.enTarget - gauge.enStart) * w);
        if (gauge.elapsed != gauge.duration) {
            // The cap makes elapsed land exactly on the duration, which the comparison above
            // depends on. With turbo the steps run 1, 5 and so on to 57, then 60 instead of 61.
            gauge.elapsed = std::min(gauge.duration, gauge.elapsed + (TurboHeld() ? gauge.turboStep : 1.0f));
        } else {
            ShowGaugeValues(gauge, gauge.hpTarget, gauge.enTarget);
            gauge.timer = kPlatePhaseFrames;
            gauge.slideStage = PlateGauge::kHold;
        }
    } else if (gauge.slideStage == PlateGauge::kHold) {
        if (gauge.timer == 0) {
            result = 1;
        } else {
            ShowGaugeValues(gauge, gauge.hpTarget, gauge.enTarget);
        }
    }
    DrawProgramAt(gauge, kGaugeProgram, x + 23.0f, y + 23.0f, &gauge.program);
    return result;
}

// Puts a new gauge at its first stage with no time left. The HP and EN values are not touched;
// SetUpPlateGauge supplies them for each record, while the turbo step is set only here.
void ResetPlateGauge(PlateGauge& gauge) {
    gauge.outerStage = PlateGauge::kNumbers;
    gauge.slideStage = PlateGauge::kWait;
    gauge.timer = 0;
    gauge.turboStep = 4.0f;
}
