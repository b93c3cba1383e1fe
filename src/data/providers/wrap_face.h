// The face-picture wrapper: the face loads and pictures of the pilots in the list windows, with the boxes drawn
// over them (an opaque one, one fading downward, and the pulsing highlight of three colour sets), and the loads of
// the dialogue's bust portraits. The pictures themselves are the status pictures' (data/services/face_images.h).
#pragma once
#include <array>
#include <cstdint>

namespace rask::mt {

// A list face: the pilot, the face variant, the image style (the status pictures' flag word) and whether it is
// drawn bright (with the box's alpha) or darkened.
struct FaceRequest {
    int32_t pictureId = -1;  // the pilot id
    int32_t secondId = -1;   // the face
    uint32_t flags = 0;      // the image style
    uint8_t switchByte = 0;  // bright
};

// The style of a face request: the image style the face is loaded in (the dialogue's busts: their frame id) and a
// variant byte that picks the style of the speaker's face (the dialogue's busts: their person kind).
struct FaceStyle {
    int32_t imageStyle = 0;
    uint8_t variant = 0;
};

// The parameters of a face draw: rectangle x, y, width, height, depth, alpha byte (0..255), three further values.
using FaceParams = std::array<float, 9>;

// One face load and its state (the list windows' singleton; each bust handle of the dialogue owns one too), with
// the face of the dialogue's coming speaker kept loaded beside it.
class WrapFace {
public:
    // Created on first use.
    static WrapFace* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~WrapFace() = default;

    // Load states.
    static constexpr int32_t kIdle = 1;
    static constexpr int32_t kLoading = 2;
    static constexpr int32_t kReady = 3;
    static constexpr int32_t kFaceLimit = 40;

    // Asks for the face of a pilot in the style's image style -> 1 ready, 2 loading, 3 failed, 4 bad arguments
    // (pilot -1, a face outside 0..39; the record is left idle without a pilot). While a dialogue runs, the
    // speaker's face of its current message record (the line after the one on screen) is asked for too, in the
    // style that line shows it with.
    int RequestFace(int32_t pilotId, int32_t face, const FaceStyle& style);
    // The load of the last request, asking again in `imageStyle` while it loads -> 1 ready, 2 loading, 3 idle or
    // failed.
    int PollFace(int32_t imageStyle);

    int32_t State() const { return state_; }
    int32_t PilotId() const { return pilotId_; }
    int32_t Face() const { return face_; }
    int32_t SpeakerPilotId() const { return speakerPilotId_; }
    int32_t SpeakerFace() const { return speakerFace_; }
    int32_t SpeakerStyle() const { return speakerStyle_; }

    // The face of a list item at the rectangle's position and depth (a bright item with the alpha byte / 255 when
    // above 0, a dark one opaque at half brightness); the speaker's face is asked for again first.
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
    void RequestSpeakerFace(uint8_t variant);

    int32_t state_ = kIdle;
    int32_t pilotId_ = -1;
    int32_t face_ = -1;
    int32_t speakerPilotId_ = -1;
    int32_t speakerFace_ = -1;
    int32_t speakerStyle_ = -1;
    std::array<PulseSet, kPulseSetCount> pulses_{};
};

}  // namespace rask::mt
