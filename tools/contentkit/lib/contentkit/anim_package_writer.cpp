/*
 * Turns the layout structs into the bytes of an animation package, from the inside out. WriteClip
 * gathers tracks from PutTrack, WriteAnimSet gathers clips, and WriteAnimPackage sets already
 * written animation sets between a header sub-entry and the textures. The clip and set writers
 * fill a side buffer first, because their offset tables stand ahead of the data they point into.
 * Counts are stored in 8 or 16 bits, so callers must keep their lists within those ranges.
 */
#include "contentkit/anim_package_writer.h"

#include "contentkit/le_bytes.h"
#include "contentkit/pack_entry_table_writer.h"

namespace contentkit {
namespace {

// Ends on a 4-byte boundary of `out`, whatever the length of the parameters and key bodies.
// WriteClip relies on this, as it stores track positions in whole words.
void PutTrack(std::vector<uint8_t>& out, const AnimTrackLayout& track) {
    PutU8(out, track.parent);
    PutU8(out, track.kind);
    PutU16(out, static_cast<uint16_t>(track.keys.size()));
    PutBytes(out, track.params);
    for (const AnimKeyLayout& key : track.keys) {
        PutU16(out, key.frame);
        PutU8(out, static_cast<uint8_t>(key.events.size()));
        PutU8(out, 0);
        PutBytes(out, key.flags);
        PutBytes(out, key.body);
        for (const AnimEventLayout& event : key.events) {
            PutU8(out, event.opcode);
            PutU8(out, static_cast<uint8_t>(event.words.size()));
            PutU8(out, event.p1);
            PutU8(out, event.p2);
            for (uint32_t word : event.words) PutU32(out, word);
        }
    }
    while (out.size() % 4 != 0) PutU8(out, 0);
}

std::vector<uint8_t> WriteClip(const AnimClipLayout& clip) {
    std::vector<uint8_t> tracks;
    std::vector<uint32_t> offsets;
    // Camera tracks come first in the offset table and in the data, although the clip's header
    // gives the layer count first.
    for (const auto* list : {&clip.cameraTracks, &clip.layers}) {
        for (const AnimTrackLayout& track : *list) {
            // Counted in words from the first track's first byte. A bare one-key track takes 4 + 8
            // = 12 bytes, so the track after it gets offset 3.
            offsets.push_back(static_cast<uint32_t>(tracks.size() / 4));
            PutTrack(tracks, track);
        }
    }
    std::vector<uint8_t> out;
    PutU8(out, static_cast<uint8_t>(clip.layers.size()));
    PutU8(out, static_cast<uint8_t>(clip.cameraTracks.size()));
    PutU16(out, clip.length);
    for (uint32_t offset : offsets) PutU32(out, offset);
    PutU32(out, 0);
    PutBytes(out, tracks);
    return out;
}

}  // namespace

std::vector<uint8_t> WriteAnimSet(const AnimSetLayout& set) {
    std::vector<uint8_t> out;
    PutU8(out, 0);
    PutU8(out, static_cast<uint8_t>(set.sequences.size()));
    PutU8(out, static_cast<uint8_t>(set.clips.size()));
    PutU8(out, static_cast<uint8_t>(set.clipRefs.size()));
    PutU32(out, 0);
    for (const AnimSequenceLayout& sequence : set.sequences) {
        PutU8(out, sequence.firstRef);
        PutU8(out, sequence.endMode);
        PutU16(out, 0);
    }
    // This closing entry has the shape of a sequence. By default its first byte is one past the
    // last clip reference, where a further sequence would begin.
    PutU8(out, static_cast<uint8_t>(set.terminator >= 0 ? set.terminator : static_cast<int>(set.clipRefs.size())));
    PutU8(out, 0);
    PutU16(out, 0);
    for (const auto& ref : set.clipRefs) PutBytes(out, ref);
    std::vector<uint8_t> clips;
    std::vector<uint32_t> offsets;
    for (const AnimClipLayout& clip : set.clips) {
        while (clips.size() % 4 != 0) PutU8(clips, 0);
        offsets.push_back(static_cast<uint32_t>(clips.size() / 4));
        PutBytes(clips, WriteClip(clip));
    }
    for (uint32_t offset : offsets) PutU32(out, offset);
    // One offset more than there are clips, marking the end of the last one. The clip of
    // MinimalAnimSet takes 4 + 4 + 4 + 12 = 24 bytes, so its table reads 0, 6.
    PutU32(out, static_cast<uint32_t>((clips.size() + 3) / 4));
    PutBytes(out, clips);
    return out;
}

AnimTrackLayout SimpleTrack(uint8_t kind, std::vector<uint8_t> params, uint8_t parent) {
    AnimTrackLayout track;
    track.kind = kind;
    track.parent = parent;
    track.params = std::move(params);
    track.keys.push_back(AnimKeyLayout{});
    return track;
}

AnimSetLayout MinimalAnimSet(uint16_t length) {
    AnimSetLayout set;
    set.sequences.push_back({0, 0});
    set.clipRefs.push_back({0, 1});
    AnimClipLayout clip;
    clip.length = length;
    clip.layers.push_back(SimpleTrack(1));
    set.clips.push_back(clip);
    return set;
}

// A 16-byte header without pixels; AddAnimPackage puts the images themselves into a separate
// texture archive.
std::vector<uint8_t> GnfTextureEntry(uint8_t images) {
    std::vector<uint8_t> out = {'G', 'N', 'F', ' ', 0, 0, 0, 0, 0, images, 0, 0, 0, 0, 0, 0};
    return out;
}

std::vector<uint8_t> WriteAnimPackage(const AnimPackageLayout& package) {
    std::vector<std::vector<uint8_t>> subs;
    // Mask, texture count and a zero, so that the five parameters land in bytes 3 to 7.
    std::vector<uint8_t> header = {package.mask, static_cast<uint8_t>(package.textures.size()), 0};
    PutBytes(header, package.params);
    subs.push_back(header);
    // Sets carry no slot number, so the mask needs exactly one bit per set. AddAnimPackage counts
    // those bits to find the textures: with mask 0x1F the first is sub-entry 1 + 5 = 6.
    for (const auto& set : package.sets) subs.push_back(set);
    for (const auto& texture : package.textures) subs.push_back(texture);
    return WritePackEntryTable(subs);
}

}  // namespace contentkit
