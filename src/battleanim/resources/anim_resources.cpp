/*
 * Checks animation sets and files them in a fixed table, where a set is found by resource kind and
 * index. RegisterAnimResource passes a set through IsAnimSetSound and stores pointers to its
 * tables in a free entry; MapAnimResource ties the entry number to a kind and index, and
 * FindAnimResource follows that map back. The getters then step from sequence to clip reference to
 * clip to track without measuring against the set's size. Entries point into the caller's bytes
 * and own none, so those bytes must stay in place until the entry is released or cleared.
 */
#include "battleanim/resources/anim_resources.h"

#include "base/byte_reader.h"
#include "battleanim/scene/key_frames.h"

namespace {

constexpr std::size_t kSetHeaderBytes = 8;
constexpr std::size_t kClipHeaderBytes = 4;
constexpr std::size_t kTrackHeaderBytes = 4;
constexpr std::size_t kKeyHeaderBytes = 8;  // frame, event count, a byte not read, four flag bytes
constexpr std::size_t kEventHeaderBytes = 4;

std::size_t SequencesAt() { return kSetHeaderBytes; }
// The 12 is the 8-byte header plus the extra closing entry of the sequence table: with S = 2,
// three entries fill bytes 8 to 19 and the references start at 20.
std::size_t ClipRefsAt(std::size_t s) { return 12 + 4 * s; }
std::size_t ClipOffsetsAt(std::size_t s, std::size_t r) { return 12 + 4 * s + 2 * r; }
// The 16 counts the header and the closing entries of both the sequence and offset tables. With S
// = 2, R = 3, K = 2 the offsets start at 26 and the clip data at 38.
std::size_t ClipBaseAt(std::size_t s, std::size_t r, std::size_t k) { return 16 + 4 * s + 2 * r + 4 * k; }
std::size_t TrackBaseAt(std::size_t tracks) { return 8 + 4 * tracks; }

// A view of the set that answers whether `bytes` bytes at `at` lie inside it.
struct Bounds {
    std::size_t size;
    // Testing `at` first keeps `size - at` from wrapping, and no sum is formed that could overflow
    // on a large offset.
    bool Holds(std::size_t at, std::size_t bytes) const { return at <= size && bytes <= size - at; }
};

// The keys of one track from `at` on: each key's header, body and events inside the set, at most 16 events a key.
bool KeysSound(std::span<const uint8_t> set, Bounds bounds, std::size_t at, uint8_t kind, uint16_t keys) {
    if (keys == 0) return false;  // the player always stands on a key
    for (uint16_t k = 0; k < keys; ++k) {
        if (!bounds.Holds(at, kKeyHeaderBytes)) return false;
        const uint8_t events = set[at + 2];
        if (events > kMaxKeyEvents) return false;
        // The body size depends on the track's kind and the key's flag bytes. The body may carry
        // `at` past the end here; the next Holds refuses that before another byte is read.
        at += kKeyHeaderBytes + KeyBodyFieldBytes(kind, &set[at + 4]);
        for (uint8_t e = 0; e < events; ++e) {
            if (!bounds.Holds(at, kEventHeaderBytes)) return false;
            // Byte 1 of an event counts its 4-byte arguments: a value of 3 makes the event 16
            // bytes long.
            at += kEventHeaderBytes + 4 * std::size_t{set[at + 1]};
        }
        // Catches a last body or event that runs over the end; a key that ends exactly at the end
        // of the set passes.
        if (!bounds.Holds(at, 0)) return false;
    }
    return true;
}

bool ClipSound(std::span<const uint8_t> set, Bounds bounds, std::size_t clip) {
    if (!bounds.Holds(clip, kClipHeaderBytes)) return false;
    const uint8_t layers = set[clip];
    const uint8_t cameras = set[clip + 1];
    const std::size_t tracks = std::size_t{layers} + cameras;
    const std::size_t trackBase = clip + TrackBaseAt(tracks);
    // The offset table can be measured only after the two counts are read, hence a second check on
    // top of the one for the clip header.
    if (!bounds.Holds(clip, TrackBaseAt(tracks))) return false;
    for (std::size_t i = 0; i < tracks; ++i) {
        const std::size_t track = trackBase + 4 * std::size_t{LoadLe32(&set[clip + kClipHeaderBytes + 4 * i])};
        if (!bounds.Holds(track, kTrackHeaderBytes)) return false;
        const uint8_t kind = set[track + 1];
        std::size_t keysAt = track + kTrackHeaderBytes;
        // Camera tracks come first, then the root layer at number N, which has no parameters and
        // whose parent is not checked. With N = 1 and L = 3, tracks 2 and 3 get the parent check.
        const bool layerPastRoot = i > cameras;
        if (layerPastRoot) {
            if (set[track] >= layers) return false;  // the parent must be a layer of this clip
            keysAt += TrackParamBytes(kind);
        }
        if (!KeysSound(set, bounds, keysAt, kind, LoadLe16(&set[track + 2]))) return false;
    }
    return true;
}

}  // namespace

void AnimResourceTable::Clear() {
    // Zero is a valid entry number, so the map is filled with 255 to mean unmapped. The bytes the
    // entries pointed to are not freed.
    entries.fill(AnimResource{});
    map.fill(kNoAnimResource);
}

uint32_t TrackParamBytes(uint8_t kind) {
    switch (kind) {
        case 1:
        case 128:
        case 130:
        case 131: return 4;
        case 129: return 8;
        default: return 0;
    }
}

bool IsAnimSetSound(std::span<const uint8_t> set) {
    const Bounds bounds{set.size()};
    if (!bounds.Holds(0, kSetHeaderBytes)) return false;
    const std::size_t s = set[1], k = set[2], r = set[3];
    const std::size_t base = ClipBaseAt(s, r, k);
    // The clip data base lies behind all the tables, so this one check covers every table read
    // below.
    if (!bounds.Holds(0, base)) return false;
    for (std::size_t i = 0; i < s; ++i) {
        const uint8_t first = set[SequencesAt() + 4 * i];
        // Entry i + 1 exists even for the last sequence because of the closing entry. The first
        // bytes must not fall, or SequenceClipRefCount would turn negative.
        const uint8_t end = set[SequencesAt() + 4 * (i + 1)];
        if (first > end || end > r) return false;
    }
    for (std::size_t i = 0; i < r; ++i) {
        if (set[ClipRefsAt(s) + 2 * i] >= k) return false;
    }
    for (std::size_t c = 0; c < k; ++c) {
        // Offsets count 4-byte units, so a stored 5 means 20 bytes past the base. The closing
        // offset K is not checked here.
        const std::size_t clip = base + 4 * std::size_t{LoadLe32(&set[ClipOffsetsAt(s, r) + 4 * c])};
        if (!ClipSound(set, bounds, clip)) return false;
    }
    return true;
}

uint8_t RegisterAnimResource(AnimResourceTable& table, std::span<const uint8_t> set, uint8_t textureSet) {
    if (set.empty() || !IsAnimSetSound(set)) return kNoAnimResource;
    for (uint32_t n = 0; n < kAnimResourceEntries; ++n) {
        AnimResource& entry = table.entries[n];
        // The lowest free entry is taken, so numbers are reused after a release.
        if (entry.header != nullptr) continue;
        const uint8_t* p = set.data();
        const std::size_t s = p[1], k = p[2], r = p[3];
        entry.header = p;
        // A table without usable entries stays null, which its getter answers with null.
        entry.sequences = s > 0 ? p + SequencesAt() : nullptr;
        entry.clipRefs = r > 0 ? p + ClipRefsAt(s) : nullptr;
        entry.clipOffsets = k > 0 ? p + ClipOffsetsAt(s, r) : nullptr;
        entry.clipBase = p + ClipBaseAt(s, r, k);
        entry.textureSet = textureSet;
        return static_cast<uint8_t>(n);
    }
    return kNoAnimResource;
}

void MapAnimResource(AnimResourceTable& table, int kind, int index, uint8_t entry) {
    if (kind < 0 || kind >= static_cast<int>(kAnimResourceKinds)) return;
    if (index < 0 || index >= static_cast<int>(kAnimResourceIndexes)) return;
    // Rows of three indexes per kind: kind 2, index 1 is slot 7.
    table.map[static_cast<std::size_t>(kind) * kAnimResourceIndexes + static_cast<std::size_t>(index)] = entry;
}

void MapAnimResourceAll(AnimResourceTable& table, int kind, uint8_t entry) {
    for (int index = 0; index < static_cast<int>(kAnimResourceIndexes); ++index)
        MapAnimResource(table, kind, index, entry);
}

namespace {

uint8_t* MapSlot(AnimResourceTable& table, int kind, int index) {
    if (kind < 0 || kind >= static_cast<int>(kAnimResourceKinds)) return nullptr;
    if (index < 0 || index >= static_cast<int>(kAnimResourceIndexes)) return nullptr;
    return &table.map[static_cast<std::size_t>(kind) * kAnimResourceIndexes + static_cast<std::size_t>(index)];
}

}  // namespace

const AnimResource* FindAnimResource(const AnimResourceTable& table, int kind, int index) {
    const uint8_t* slot = MapSlot(const_cast<AnimResourceTable&>(table), kind, index);
    // The unmapped mark 255 fails this range test too.
    if (slot == nullptr || *slot >= kAnimResourceEntries) return nullptr;
    const AnimResource& entry = table.entries[*slot];
    // A slot can still name an entry that was released through another slot; while that entry
    // stays free the result is null.
    return entry.header != nullptr ? &entry : nullptr;
}

int ReleaseAnimResource(AnimResourceTable& table, int kind, int index) {
    uint8_t* slot = MapSlot(table, kind, index);
    if (slot == nullptr || *slot >= 128) return kNoAnimResource;
    const uint8_t entryNumber = *slot;
    *slot = kNoAnimResource;
    // A slot holding 32 to 127 names no entry: it is unmapped, but nothing is freed.
    if (entryNumber >= kAnimResourceEntries) return kNoAnimResource;
    AnimResource& entry = table.entries[entryNumber];
    // Read before the entry is wiped, since the caller gets it back as the result.
    const int textureSet = entry.textureSet;
    entry = AnimResource{};
    return textureSet;
}

const uint8_t* GetSequence(const AnimResource& resource, int s) {
    // The closing entry S is out of reach here; it serves as the end of sequence S - 1.
    if (resource.sequences == nullptr || s < 0 || s >= resource.SequenceCount()) return nullptr;
    return resource.sequences + 4 * s;
}

const uint8_t* GetClipRef(const AnimResource& resource, int r) {
    if (resource.clipRefs == nullptr || r < 0 || r >= resource.ClipRefCount()) return nullptr;
    return resource.clipRefs + 2 * r;
}

const uint8_t* GetClip(const AnimResource& resource, int c) {
    if (resource.clipOffsets == nullptr || c < 0 || c >= resource.ClipCount()) return nullptr;
    return resource.clipBase + 4 * std::size_t{LoadLe32(resource.clipOffsets + 4 * c)};
}

// Byte 4 is the first byte of the next entry, where this sequence's references end: 2 followed by
// 5 gives three clips. The pointer must therefore lie inside a sequence table, before its closing
// entry.
int SequenceClipRefCount(const uint8_t* sequence) { return int{sequence[4]} - int{sequence[0]}; }

// The track number is not checked: it must be below N + L, and a layer's number needs N added by
// the caller.
const uint8_t* GetClipTrack(const uint8_t* clip, int track) {
    const std::size_t tracks = std::size_t{clip[0]} + clip[1];
    return clip + TrackBaseAt(tracks) + 4 * std::size_t{LoadLe32(clip + kClipHeaderBytes + 4 * track)};
}

uint16_t ClipLength(const uint8_t* clip) { return LoadLe16(clip + 2); }
