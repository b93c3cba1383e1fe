// What the map camera controller holds of the requests other code posted: the queued requests in order, without
// serving them (the tests' camera is never updated).
#pragma once
#include <vector>

#include "map/map_camera.h"

namespace maptest {

// A fresh view state and controller, replacing any (follow the cursor, cursor shown, nothing queued).
inline MapCameraCtrl& MakeMapCamera() { return CreateMapCamera(CreateMapViewState()); }

inline void ReleaseCameraObjects() {
    ReleaseMapCamera();
    ReleaseMapViewState();
}

inline std::vector<MapCameraRequest> QueuedCameraRequests(const MapCameraCtrl& camera) {
    std::vector<MapCameraRequest> requests;
    for (int32_t i = camera.readIndex; i != camera.writeIndex; i = (i + 1) % kMapCameraRingSlots) {
        requests.push_back(camera.ring[static_cast<size_t>(i)]);
    }
    return requests;
}

}  // namespace maptest
