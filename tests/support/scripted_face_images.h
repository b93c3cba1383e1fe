// A face-picture service for tests: requests answered as the test says (ready by default), every request and draw
// kept in order with the tint in force. Installed for its lifetime; the previous calls come back when it goes.
#pragma once
#include "data/services/face_images.h"

#include <cstdint>
#include <vector>

namespace testsupport {

class ScriptedFaceImages {
public:
    ScriptedFaceImages();
    ~ScriptedFaceImages();
    ScriptedFaceImages(const ScriptedFaceImages&) = delete;
    ScriptedFaceImages& operator=(const ScriptedFaceImages&) = delete;

    static constexpr uint32_t kWhite = 0xFFFFFFFFu;

    struct Request {
        int32_t pilotId = 0;
        int32_t face = 0;
        uint32_t style = 0;
    };
    struct Draw {
        int32_t pilotId = 0;
        int32_t face = 0;
        uint32_t style = 0;
        float x = 0, y = 0, depth = 0, scale = 0, alpha = 0, brightness = 0;
        uint32_t tint = kWhite;
    };

    // The answer of every request: 0 ready, 1 loading, negative failed.
    int answer = 0;
    std::vector<Request> requests;
    std::vector<Draw> draws;
    uint32_t tint = kWhite;
    std::vector<uint32_t> tints;  // every tint set, white for each untint

    // The last request; a default one (pilot 0) when none was made.
    Request Last() const { return requests.empty() ? Request{} : requests.back(); }
    void Clear();

private:
    FaceImageCalls previous_;
};

// Unless face-picture calls are registered: installs, for the rest of the program, calls that answer every request
// ready and draw nothing, for scenes whose persons need their pictures but whose tests do not look at them.
void UseReadyFaceImages();

}  // namespace testsupport
