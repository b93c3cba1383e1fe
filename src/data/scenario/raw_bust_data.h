// The handle through which a portrait slot of the dialogue layer asks the face loader for a bust portrait and polls
// until it is ready. The handle keeps no image: the loader does the work.
#pragma once
#include <cstdint>

#include "encyclopedia/wrap_face.h"

namespace vela::mt {

class RawBustData {
public:
    virtual ~RawBustData() = default;

    bool Prepare() { return true; }
    bool IsUsable() { return true; }
    // Passes the id, the low 16 bits of the sub-id and the request to the face loader -> false when it refuses
    // (3 or 4; 4 for id -1 or a sub-id of 40 or more).
    bool Request(int32_t id, int32_t subId, const rask::mt::FaceRequest* request);
    // Whether the face loader reports the load done.
    bool IsLoaded(int32_t value);
    // The one shared bust-image area the person classes draw from.
    static void* GetSharedImage();

private:
    [[maybe_unused]] int32_t state_ = 0;  // 0 after construction; nothing reads it yet
};

}  // namespace vela::mt
