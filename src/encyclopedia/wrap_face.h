// The face-picture wrapper: the face loads and pictures of the pilots in the list windows, with the boxes drawn
// over them (an opaque one, one fading downward, and the pulsing highlight of three colour sets).
#pragma once
#include <array>
#include <cstdint>

namespace rask::mt {

// The request record of a face load and draw.
struct FaceRequest {
    int32_t pictureId = -1;
    int32_t secondId = -1;
    uint32_t flags = 0;
    uint8_t switchByte = 0;  // set: drawn with the parameters' alpha, else opaque
};

// The parameters of a face draw: rectangle x, y, width, height, depth, alpha byte (0..255), three further values.
using FaceParams = std::array<float, 9>;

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

    // The face picture of the request at the rectangle and depth.
    void DrawPicture(const FaceRequest& request, const FaceParams& params);
    // A black quad over the rectangle.
    void DrawDimQuad(const FaceParams& params);
    // The colour quad of overlay slot 0, 1 or 2 (value 0, 1, other) over the rectangle; the slot's pulse steps.
    void DrawOverlay(const FaceParams& params, int32_t overlay);
    // A solid black upper half and a graded lower half over the rectangle.
    void DrawSplitDim(const FaceParams& params);

    // A highlight colour set: its colour, its alpha range and step, and whether it is fading up.
    struct PulseSet {
        float r = 0.0f;
        float g = 140.0f / 255.0f;
        float b = 75.0f / 255.0f;
        float a = 0.64f;
        float maxAlpha = 0.64f;
        float minAlpha = 0.5f;
        float step = 0.005f;
        bool fadingUp = false;
    };
    static constexpr int kPulseSetCount = 3;
    // Set 0, 1, or 2 for any other value.
    const PulseSet& Pulse(int32_t set) const;

private:
    std::array<PulseSet, kPulseSetCount> pulses_{};
};

}  // namespace rask::mt
