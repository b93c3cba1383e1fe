// The face loads: one request and its state, and the face of the speaker on screen asked for beside it.
#include "data/providers/wrap_face.h"

#include "data/heap_singleton.h"
#include "data/scenario/data_setup_by_lua.h"
#include "data/services/face_images.h"
#include "data/services/story_services.h"
#include "dialogue/message_adapters.h"

namespace rask::mt {

WrapFace* WrapFace::Instance() { return HeapSingleton<WrapFace>::Get(); }
void WrapFace::DestroyInstance() { HeapSingleton<WrapFace>::Destroy(); }

int WrapFace::RequestFace(int32_t pilotId, int32_t face, const FaceStyle& style) {
    state_ = kIdle;
    pilotId_ = face_ = -1;
    if (pilotId == -1 || face < 0 || face >= kFaceLimit) return 4;
    pilotId_ = pilotId;
    face_ = face;
    speakerPilotId_ = speakerFace_ = speakerStyle_ = -1;
    const int result = RequestPilotFaceImage(pilotId, face, static_cast<uint32_t>(style.imageStyle));
    RequestSpeakerFace(style.variant);
    if (result == 0) {
        state_ = kReady;
        return 1;
    }
    if (result == 1) {
        state_ = kLoading;
        return 2;
    }
    if (result < 0) pilotId_ = face_ = -1;
    return 3;
}

// The message layer's current message record is the record after the line on screen: when it is a message line,
// its speaker's face is asked for in the style that line shows it with, so that the coming bust is loaded before it
// shows (the bust on screen is asked for by its person on every draw).
void WrapFace::RequestSpeakerFace(uint8_t variant) {
    const vela::mt::ScriptCommandRecord* command = GetCurrentMessageRecord();
    if (command == nullptr) return;
    const int32_t pilotId = GetCachedPilotIdOfRecord(command);
    if (pilotId == -1) return;
    int32_t face = vela::mt::CommandValueInt(*command, 2);
    if (face >= kFaceLimit) face = 0;
    int32_t style = 0;
    if (!GetFrameId(static_cast<int32_t>(command->kind), style, variant, vela::mt::CommandValueInt(*command, 3))) {
        return;
    }
    if (RequestPilotFaceImage(pilotId, face, static_cast<uint32_t>(style)) < 0) return;
    speakerPilotId_ = pilotId;
    speakerFace_ = face;
    speakerStyle_ = style;
}

int WrapFace::PollFace(int32_t imageStyle) {
    if (state_ == kReady) return 1;
    if (state_ != kLoading) return 3;
    const int result = RequestPilotFaceImage(pilotId_, face_, static_cast<uint32_t>(imageStyle));
    if (result == 0) {
        state_ = kReady;
        return 1;
    }
    if (result == 1) return 2;
    if (result < 0) {
        state_ = kIdle;
        pilotId_ = face_ = -1;
    }
    return 3;
}

}  // namespace rask::mt
