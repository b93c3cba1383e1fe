// The effects that scripted scenes start on the map and the screen, and the watch through which a command waits for
// one: an effect id (every slot playing it) or a single slot. While events are skipped no effect starts (-1); in
// fast-forward effects start three frames a step. Main thread only.
#pragma once
#include <cstdint>

namespace rask::mt {
class TagDun;
}

// The map effect at the cell's world position (x / 2, the cell's height, y / 2); the slot or -1.
int32_t StartMapEffectAtCell(int32_t effectId, int32_t x, int32_t y, int32_t loop);
// The same at the squad's cell, attached to the squad so that it follows it; -1 for a squad that is not on the map.
int32_t StartMapEffectOnTag(int32_t effectId, rask::mt::TagDun* tag, int32_t loop);
// The same without attaching it.
int32_t StartMapEffectAtTagCell(int32_t effectId, rask::mt::TagDun* tag, int32_t loop);
// A screen effect at (0, 0); with paused 1 the slot is held (not stepped) and starts without delay.
int32_t StartScreenEffect(int32_t effectId, int32_t loop, int32_t paused);

// Watch mode 1: every slot playing the effect id.
void WatchEffectId(int32_t effectId);
// Watch mode 2: one slot.
void WatchEffectSlot(int32_t slot);
// Whether the watched effect still plays (its frame step raised to 3600 while skipping, 3 in fast-forward); once it
// has ended the watch is dropped.
bool IsWatchedEffectPlaying();

// The slot (0..63) does not play its package's start sound.
void MuteEffectStartSound(int32_t slot);
// The effect attached to the squad stops looping, so it ends after its last frame.
void StopTagEffect(rask::mt::TagDun* tag);

// The voice cue that goes with an effect number (taken modulo 29): cues 6216, 6217 and 3357 for 0, 1 and 13; -1
// for none.
int32_t EffectVoiceCue(int32_t effectNumber);
