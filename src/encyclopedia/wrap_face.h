// The face-picture wrapper (its draws come with the encyclopedia).
#pragma once
#include <cstdint>

namespace rask::mt {

// The request record of a face load (its fields are the face loader's).
struct FaceRequest;

class WrapFace {
public:
    // Created on first use.
    static WrapFace* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~WrapFace() = default;

    // Asks for the face of `id` and `subId` (below 40) -> the load's state; 3 or 4 mean refused (4 for id -1 or a
    // sub-id of 40 or more).
    int RequestFace(int32_t id, uint16_t subId, const FaceRequest* request);
    // Polls the load -> 1 done, 2 loading, 3 not started or failed.
    int PollFace(int32_t value);
};

}  // namespace rask::mt
