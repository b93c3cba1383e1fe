// What the sprite layer holds this frame, for tests of the objects that register drawables.
#pragma once

#include "battleanim/drawing/sprite_layer.h"

namespace battleanimtest {

inline int RegisteredCount() {
    int n = 0;
    for (const DrawBucket& bucket : GetSpriteLayer().buckets) n += bucket.count;
    return n;
}

inline bool IsRegistered(const LibGpu::Basis& drawable) {
    for (const DrawBucket& bucket : GetSpriteLayer().buckets) {
        const DrawNode* node = bucket.head;
        for (int i = 0; i < bucket.count && node != nullptr; ++i, node = node->next)
            if (node->payload->drawable == &drawable) return true;
    }
    return false;
}

}  // namespace battleanimtest
