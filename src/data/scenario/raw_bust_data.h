// The handle through which a portrait slot of the dialogue layer asks the face loader for a bust portrait and polls
// until it is ready. The handle keeps no image: its own face load does the work, so that the busts of several
// persons load side by side.
#pragma once
#include <cstdint>

#include "data/providers/wrap_face.h"

namespace vela::mt {

class RawBustData {
public:
    virtual ~RawBustData() = default;

    bool Prepare() { return true; }
    bool IsUsable() { return true; }
    // Passes the id, the low 16 bits of the sub-id and the style to the face loader -> false when it refuses (3 or
    // 4; 4 for id -1 or a sub-id of 40 or more) or there is no style.
    bool Request(int32_t id, int32_t subId, const rask::mt::FaceStyle* style);
    // Whether the face loader reports the load done, asking in image style `value` while it loads.
    bool IsLoaded(int32_t value);
    // After a request: the face loader holds no load, neither under way nor ready (the request was refused or the
    // picture failed to load). Nothing will arrive; waiting on it would wait forever.
    bool LoadFailed() const { return loader_.State() == rask::mt::WrapFace::kIdle; }
    const rask::mt::WrapFace& Loader() const { return loader_; }
    // The one shared bust-image area the person classes draw from.
    static void* GetSharedImage();

private:
    [[maybe_unused]] int32_t state_ = 0;  // 0 after construction; nothing reads it yet
    rask::mt::WrapFace loader_;
};

}  // namespace vela::mt
