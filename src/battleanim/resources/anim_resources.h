// The animation resource table: the animation sets of loaded battle packages, registered once each and found by
// (resource kind, index) through a map of 12 kinds x 3 indexes. The set's tables are used in place from the loaded
// entry; registration checks once that every table, clip, track, key and event the players will walk lies inside
// the set, so the players read without bounds checks afterwards.
//
// Animation set layout: byte 1 sequences S, byte 2 clips K, byte 3 clip references R; at 8 the sequence table
// (4 x (S + 1)), then the clip references (2 x R), the clip offsets (4 x (K + 1), in 4-byte units from the clip data
// base) and the clip data base. A clip: layer tracks L, camera tracks N, length (u16), N + L track offsets (u32, in
// 4-byte units from the track data base at 8 + 4(N + L)). A track: parent layer, kind, key count (u16), the kind's
// parameters (layer tracks past the root), then the keys, each with its events.
#pragma once
#include <array>
#include <cstdint>
#include <span>

inline constexpr uint32_t kAnimResourceEntries = 32;
inline constexpr uint32_t kAnimResourceKinds = 12;
inline constexpr uint32_t kAnimResourceIndexes = 3;
inline constexpr uint8_t kNoAnimResource = 255;
// A key carries at most this many events; a set with more is refused.
inline constexpr uint32_t kMaxKeyEvents = 16;

// Resource kinds.
inline constexpr uint8_t kResourceRobotTeam0 = 0;
inline constexpr uint8_t kResourceWeapon = 2;  // 2 to 6 the sets of a weapon package
inline constexpr uint8_t kResourceCutIn = 7;
inline constexpr uint8_t kResourceExplosion = 8;
inline constexpr uint8_t kResourceSecondForm = 9;
inline constexpr uint8_t kResourceBarrier = 10;
inline constexpr uint8_t kResourceCommon = 11;

struct AnimResource {
    const uint8_t* header = nullptr;  // null while the entry is free
    const uint8_t* sequences = nullptr;
    const uint8_t* clipRefs = nullptr;
    const uint8_t* clipOffsets = nullptr;
    const uint8_t* clipBase = nullptr;
    uint8_t textureSet = 0;

    uint8_t SequenceCount() const { return header[1]; }
    uint8_t ClipCount() const { return header[2]; }
    uint8_t ClipRefCount() const { return header[3]; }
};

struct AnimResourceTable {
    std::array<AnimResource, kAnimResourceEntries> entries{};
    std::array<uint8_t, kAnimResourceKinds * kAnimResourceIndexes> map{};

    AnimResourceTable() { map.fill(kNoAnimResource); }
    // Every entry free and nothing mapped.
    void Clear();
};

// Checks the set and parses it into the first free entry with its texture set; the entry number, or 255 when the
// table is full or the set does not hold together.
uint8_t RegisterAnimResource(AnimResourceTable& table, std::span<const uint8_t> set, uint8_t textureSet);
// Whether every table, clip, track, key and event of the set lies inside it, clip numbers are below K, reference
// ranges within R, parent layers below L and no key has more than 16 events.
bool IsAnimSetSound(std::span<const uint8_t> set);
// map[kind][index] = entry; the second form sets all three indexes. Out-of-range kinds and indexes change nothing.
void MapAnimResource(AnimResourceTable& table, int kind, int index, uint8_t entry);
void MapAnimResourceAll(AnimResourceTable& table, int kind, uint8_t entry);
// The entry mapped at (kind, index), or null.
const AnimResource* FindAnimResource(const AnimResourceTable& table, int kind, int index);
// Unmaps (kind, index), frees its entry and returns the entry's texture set; 255, changing nothing, when nothing is
// mapped there.
int ReleaseAnimResource(AnimResourceTable& table, int kind, int index);

// The 4-byte sequence entry s, or null past S; the 2-byte clip reference r, or null past R.
const uint8_t* GetSequence(const AnimResource& resource, int s);
const uint8_t* GetClipRef(const AnimResource& resource, int r);
// Clip c (its header), the number of clip references of sequence entry `sequence`, and a clip's tracks: camera
// track n is track n, layer track l is track N + l.
const uint8_t* GetClip(const AnimResource& resource, int c);
int SequenceClipRefCount(const uint8_t* sequence);
const uint8_t* GetClipTrack(const uint8_t* clip, int track);
inline uint8_t ClipLayerCount(const uint8_t* clip) { return clip[0]; }
inline uint8_t ClipCameraCount(const uint8_t* clip) { return clip[1]; }
uint16_t ClipLength(const uint8_t* clip);
// Bytes of kind parameters after the header of a layer track past the root: 4 for kinds 1, 128, 130 and 131, 8 for
// 129, none for the others.
uint32_t TrackParamBytes(uint8_t kind);
