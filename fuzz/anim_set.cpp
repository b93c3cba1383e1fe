// Fuzzes the registration of battle animation sets and the walk of what a registered set holds: every sequence and
// clip reference, every clip's tracks, and each track's keys and events twice round, as the layer players read
// them. A set that registers must be walkable without leaving its bytes.
#include "battleanim/resources/anim_resources.h"
#include "battleanim/scene/key_frames.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> set(data, data + size);  // exactly sized, so a read past it is caught
    AnimResourceTable table;
    const uint8_t entry = RegisterAnimResource(table, set, 0);
    if (entry == kNoAnimResource) return 0;
    const AnimResource& resource = table.entries[entry];
    volatile int sink = 0;
    for (int s = 0; s < resource.SequenceCount(); ++s) {
        const uint8_t* sequence = GetSequence(resource, s);
        for (int r = 0; r < SequenceClipRefCount(sequence); ++r) {
            const uint8_t* ref = GetClipRef(resource, sequence[0] + r);
            if (ref == nullptr) __builtin_trap();
            sink = sink + ref[1];
        }
    }
    for (int c = 0; c < resource.ClipCount(); ++c) {
        const uint8_t* clip = GetClip(resource, c);
        const int cameras = ClipCameraCount(clip);
        const int tracks = cameras + ClipLayerCount(clip);
        for (int t = 0; t < tracks; ++t) {
            AnimTrackPlayer player;
            StartTrack(player, GetClipTrack(clip, t));
            if (t > cameras) player.cursor += TrackParamBytes(player.track[1]);
            StartKeys(player);
            const int keys = 2 * (player.track[2] | player.track[3] << 8);
            for (int k = 0; k < keys; ++k) {
                for (int e = 0; e < player.eventCount; ++e) {
                    sink = sink + player.cursor[0] + player.cursor[3];
                    SkipEvent(player);
                }
                NextKey(player);
            }
        }
    }
    return 0;
}
