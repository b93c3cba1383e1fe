// Script effects over the effect player's slots.
#include "script/tagops/script_effects.h"

#include <array>

#include "data/squads/tag_dun.h"
#include "data/squads/tag_membership.h"
#include "draw2d/effect/effect_slots.h"
#include "map/geometry/map_geometry.h"
#include "map/sequence/map_effect_layer.h"
#include "data/lua/event_skip.h"

namespace {

// Starts scripted effects on the map and the screen through the map's effect layer, and polls one
// of them for a command that waits. Every start runs through Start, which applies the skip mode
// and hands back a slot or -1; that slot is what the slot watch and the sound mute take. There is
// a single watch, g_watch: a new one replaces the old, and the poll clears it once nothing plays.
// A command therefore sets its watch before it polls.
constexpr int32_t kWatchNone = 0;
constexpr int32_t kWatchId = 1;
constexpr int32_t kWatchSlot = 2;
constexpr int kSkipFrameStep = 3600;
constexpr int kFastFrameStep = 3;
constexpr int32_t kVoiceTableSize = 29;

// Effect numbers without an entry of their own keep the fill value -1, which means no voice cue.
constexpr std::array<int32_t, kVoiceTableSize> kEffectVoices = [] {
    std::array<int32_t, kVoiceTableSize> table{};
    table.fill(-1);
    table[0] = 6216;
    table[1] = 6217;
    table[13] = 3357;
    return table;
}();

struct EffectWatch {
    int32_t mode = kWatchNone;
    int32_t target = -1;  // the effect id or the slot
};
EffectWatch g_watch;

// Starts a map effect at a world position (atWorld) or a screen effect at (0, 0) through the map's effect layer, in
// fast-forward three frames a step; -1 while skipping.
int32_t Start(int32_t effectId, float x, float y, float z, bool atWorld, int32_t loop) {
    const int32_t mode = GetSkipMode();
    // Tested before the effect layer is touched, so skipping takes up no slot.
    if (mode == kSkipModeSkip) return -1;
    const MapEffectLayer& effects = GetMapEffectLayer();
    const int slot = effects.start(effectId, x, y, z, atWorld);
    if (slot < 0) return -1;
    if (mode == kSkipModeFast) effects.setFrameStep(slot, kFastFrameStep);
    if (loop != 0) SetEffectLoop(slot, 1);
    return slot;
}

int32_t StartAtCell(int32_t effectId, int32_t x, int32_t y, int32_t loop) {
    float worldX = 0;
    float height = 0;
    float worldZ = 0;
    GetMapCellWorldPosition(x, y, worldX, height, worldZ);
    return Start(effectId, worldX, height, worldZ, true, loop);
}

// Starts the effect at the squad's cell (an aboard squad first takes its carrier's cell); -1 off the map.
int32_t StartAtTag(int32_t effectId, rask::mt::TagDun* tag, int32_t loop) {
    int16_t x = 0;
    int16_t y = 0;
    if (tag == nullptr || !rask::mt::GetTagMapPosition(tag, x, y)) return -1;
    // An off-map squad is refused only when carrierLink is -1 as well; one with a carrier link
    // still gets its effect.
    if (tag->State().onMap == 0 && tag->State().carrierLink == -1) return -1;
    rask::mt::MoveTagToCarrierPosition(tag);
    return StartAtCell(effectId, x, y, loop);
}

}  // namespace

int32_t StartMapEffectAtCell(int32_t effectId, int32_t x, int32_t y, int32_t loop) {
    return StartAtCell(effectId, x, y, loop);
}

int32_t StartMapEffectOnTag(int32_t effectId, rask::mt::TagDun* tag, int32_t loop) {
    const int32_t slot = StartAtTag(effectId, tag, loop);
    if (slot < 0) return slot;
    // The address of the squad's state is the key under which StopTagEffect finds this slot again,
    // so both must use the same pointer.
    SetEffectUserData(slot, &tag->State(), loop);
    SetEffectPosition(slot, 0.0f, 0.0f);
    return slot;
}

int32_t StartMapEffectAtTagCell(int32_t effectId, rask::mt::TagDun* tag, int32_t loop) {
    return StartAtTag(effectId, tag, loop);
}

int32_t StartScreenEffect(int32_t effectId, int32_t loop, int32_t paused) {
    const int32_t slot = Start(effectId, 0.0f, 0.0f, 0.0f, false, loop);
    EffectSlot* effect = GetEffectSlot(slot);
    if (effect != nullptr && paused == 1) {
        effect->pause = 1;
        effect->delay = 0;
    }
    return slot;
}

void WatchEffectId(int32_t effectId) { g_watch = EffectWatch{kWatchId, effectId}; }
void WatchEffectSlot(int32_t slot) { g_watch = EffectWatch{kWatchSlot, slot}; }

bool IsWatchedEffectPlaying() {
    const int32_t mode = GetSkipMode();
    // A step of 0 means normal play, and the effect's own frame step is then left alone.
    const int step = mode == kSkipModeSkip ? kSkipFrameStep : mode == kSkipModeFast ? kFastFrameStep : 0;
    const MapEffectLayer& effects = GetMapEffectLayer();
    bool playing = false;
    if (g_watch.mode == kWatchId) {
        // The step is set again on each poll, so a skip that begins while the effect is already
        // running still hurries it to its end.
        if (step != 0) SetEffectFrameStepById(g_watch.target, step);
        playing = effects.countPlaying(g_watch.target) > 0;
    } else if (g_watch.mode == kWatchSlot) {
        // A slot of -1, from a start that was skipped or failed, counts as ended, so the wait is
        // over at the first poll.
        playing = g_watch.target >= 0 && effects.inUse(g_watch.target) != 0;
        if (playing && step != 0) effects.setFrameStep(g_watch.target, step);
    }
    if (!playing) g_watch = EffectWatch{};
    return playing;
}

void MuteEffectStartSound(int32_t slot) {
    if (slot >= 0 && slot < kEffectSlotCount) GetMapEffectLayer().muteSound(slot);
}

void StopTagEffect(rask::mt::TagDun* tag) {
    if (tag == nullptr) return;
    const int slot = FindEffectSlotByUserData(&tag->State());
    if (slot >= 0 && slot < kEffectSlotCount) SetEffectLoop(slot, 0);
}

int32_t EffectVoiceCue(int32_t effectNumber) {
    // The remainder keeps the sign of the number: 30 gives index 1 and cue 6217, while -1 gives
    // index -1, which must not reach the table and returns -1.
    const int32_t index = effectNumber % kVoiceTableSize;
    return index >= 0 ? kEffectVoices[static_cast<std::size_t>(index)] : -1;
}

void WatchMapEffect(int32_t slot) { WatchEffectSlot(slot); }
bool IsWatchedMapEffectPlaying() { return IsWatchedEffectPlaying(); }
