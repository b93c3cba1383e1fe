// Writer of battle animation packages: the animation sets (sequences, clip references, clips, tracks, keys and
// their events), the texture sub-entries that name their images, and the package's sub-entry table.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace contentkit {

struct AnimEventLayout {
    uint8_t opcode = 0;
    uint8_t p1 = 0;
    uint8_t p2 = 0;
    std::vector<uint32_t> words;  // the extra 4-byte words
};

// A key: its frame, its four flag bytes and the fields they announce (the caller writes them, 4 bytes each, in
// the order the flags give), then its events.
struct AnimKeyLayout {
    uint16_t frame = 0;
    std::array<uint8_t, 4> flags{};
    std::vector<uint8_t> body;
    std::vector<AnimEventLayout> events;
};

struct AnimTrackLayout {
    uint8_t parent = 0;
    uint8_t kind = 1;
    std::vector<uint8_t> params;  // the kind's parameters (layer tracks past the root)
    std::vector<AnimKeyLayout> keys;
};

struct AnimClipLayout {
    uint16_t length = 1;
    std::vector<AnimTrackLayout> cameraTracks;
    std::vector<AnimTrackLayout> layers;  // layer 0 is the root
};

struct AnimSequenceLayout {
    uint8_t firstRef = 0;
    uint8_t endMode = 0;
};

struct AnimSetLayout {
    std::vector<AnimSequenceLayout> sequences;
    int terminator = -1;  // byte 0 of the entry after the last sequence; -1: the number of clip references
    std::vector<std::array<uint8_t, 2>> clipRefs;  // clip number, play count
    std::vector<AnimClipLayout> clips;
};

std::vector<uint8_t> WriteAnimSet(const AnimSetLayout& set);

// A one-key track of `kind` (frame 0, no fields) with `params`.
AnimTrackLayout SimpleTrack(uint8_t kind, std::vector<uint8_t> params = {}, uint8_t parent = 0);
// One sequence of one reference of one clip of `length` frames with a root track of one key.
AnimSetLayout MinimalAnimSet(uint16_t length = 1);

// A texture sub-entry: "GNF " with the image count in byte 9.
std::vector<uint8_t> GnfTextureEntry(uint8_t images);

struct AnimPackageLayout {
    std::array<uint8_t, 5> params{};  // header bytes 3 to 7
    uint8_t mask = 0;                 // which of the five set slots are present (bits 0 to 4)
    std::vector<std::vector<uint8_t>> sets;      // one written set per mask bit, in bit order
    std::vector<std::vector<uint8_t>> textures;  // texture sub-entries
};

// The package as a sub-entry table: header, sets, texture sub-entries.
std::vector<uint8_t> WriteAnimPackage(const AnimPackageLayout& package);

}  // namespace contentkit
