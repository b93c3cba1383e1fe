// The boxes drawn over a list face: untextured quads over the face's rectangle at its depth.
#include "data/providers/wrap_face.h"

#include "data/services/face_images.h"
#include "draw2d/renderer2d.h"

namespace rask::mt {

namespace {

constexpr int kBoxScreenFitCentred = 3;

struct Box {
    float x, y, width, height, depth;
};
// The first five params in order; DrawPicture also reads a sixth, params[5], as an alpha byte.
Box BoxOf(const FaceParams& params) { return Box{params[0], params[1], params[2], params[3], params[4]}; }

// One untextured quad; `colourOf` colours its vertices (0, 1 the top edge, 2, 3 the bottom).
template <typename Colour>
void DrawBox(const Box& box, Colour colourOf) {
    SetDrawUntextured();
    SetScreenFitMode(kBoxScreenFitCentred);
    // Without a buffer the quad is skipped, but the textured state is still put back below, so
    // later draws do not inherit the untextured one.
    if (Quad2D* quad = GetPrimitiveBuffer(4); quad != nullptr) {
        SetQuadRect(quad, box.x, box.y, box.width, box.height, box.depth);
        colourOf(*quad);
        DrawPrimitive2D(quad, kTopologyTriangleStrip, 4);
    }
    SetDrawTextured();
}

void OpaqueBlack(Quad2D& quad) { quad.SetColorF(0.0f, 0.0f, 0.0f, 1.0f); }

// Sets 0 and 1 stand for themselves and any other value, negative ones included, falls to 2: -1
// and 7 both give 2.
int PulseIndex(int32_t set) { return set == 0 || set == 1 ? set : 2; }

}  // namespace

const WrapFace::PulseSet& WrapFace::Pulse(int32_t set) const {
    return pulses_[static_cast<std::size_t>(PulseIndex(set))];
}

void WrapFace::DrawPicture(const FaceRequest& request, const FaceParams& params) {
    // Asks for the speaker's image, which may differ from the picture drawn below; that one comes
    // from the request.
    if (speakerPilotId_ != -1 && speakerFace_ >= 0) {
        RequestPilotFaceImage(speakerPilotId_, speakerFace_, static_cast<uint32_t>(speakerStyle_));
    }
    const bool bright = request.switchByte != 0;
    const float alphaByte = params[5];
    // A bright picture takes its alpha from the byte, so 51 gives 0.2, while 0 or less counts as
    // opaque. A dim one ignores the byte and passes 0.5 as the last argument.
    const float alpha = bright && alphaByte > 0.0f ? alphaByte / 255.0f : 1.0f;
    DrawPilotFaceImage(request.pictureId, request.secondId, request.flags, params[0], params[1], params[4], 1.0f, alpha,
                       bright ? 1.0f : 0.5f);
}

void WrapFace::DrawDimQuad(const FaceParams& params) { DrawBox(BoxOf(params), OpaqueBlack); }

void WrapFace::DrawOverlay(const FaceParams& params, int32_t overlay) {
    PulseSet& pulse = pulses_[static_cast<std::size_t>(PulseIndex(overlay))];
    DrawBox(BoxOf(params), [&pulse](Quad2D& quad) { quad.SetColorF(pulse.r, pulse.g, pulse.b, pulse.a); });
    // The pulse advances after its draw, once per call, so its speed follows the number of draws
    // using that set. The alpha is not clamped: with a maximum of 0.5 and a step of 0.2, 0.4
    // becomes 0.6 before the direction turns.
    if (pulse.fadingUp) {
        pulse.a += pulse.step;
        if (pulse.a >= pulse.maxAlpha) pulse.fadingUp = false;
    } else {
        pulse.a -= pulse.step;
        if (pulse.a <= pulse.minAlpha) pulse.fadingUp = true;
    }
}

void WrapFace::DrawSplitDim(const FaceParams& params) {
    const Box box = BoxOf(params);
    const int32_t height = static_cast<int32_t>(box.height);
    // The lower box takes the remainder, so the halves meet without a gap: a height of 101 splits
    // into 50 and 51.
    const int32_t upper = height / 2;
    DrawBox(Box{box.x, box.y, box.width, static_cast<float>(upper), box.depth}, OpaqueBlack);
    DrawBox(Box{box.x, box.y + static_cast<float>(upper), box.width, static_cast<float>(height - upper), box.depth},
            [](Quad2D& quad) {
                OpaqueBlack(quad);
                // The top edge stays opaque and the bottom edge becomes transparent, so the black
                // fades out downwards.
                SetQuadColorF(&quad.vertices[2], 0.0f, 0.0f, 0.0f, 0.0f);
                SetQuadColorF(&quad.vertices[3], 0.0f, 0.0f, 0.0f, 0.0f);
            });
}

}  // namespace rask::mt
