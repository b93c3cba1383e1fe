/*
 * Turns a face record into a request and nine float parameters and hands both to the shared face
 * wrapper. The public draws differ only in the layer bits and request flag they give DrawFace,
 * which runs the chosen steps in a fixed order.
 */
#include "data/services/face_draws.h"

namespace {

using rask::mt::FaceParams;
using rask::mt::FaceRequest;
using rask::mt::WrapFace;

constexpr uint32_t kSplitFlag = 0x100000;

enum FaceLayers : uint32_t { kDim = 1, kSplitDim = 2, kOverlay = 4, kExtraValues = 8 };

// A null record returns before the wrapper is fetched.
WrapFace* DrawFace(const FaceRecord* record, uint32_t requestFlags, uint32_t layers) {
    if (record == nullptr) return nullptr;
    // Filled anew by every draw.
    static FaceParams params{};
    // Bytes become floats unscaled: alpha 255 is passed as 255.0. Parameters 6 to 8 stay 0 unless
    // the extra values are asked for.
    params = {static_cast<float>(record->x), static_cast<float>(record->y), static_cast<float>(record->width),
              static_cast<float>(record->height), static_cast<float>(record->depth),
              static_cast<float>(record->alpha), 0.0f, 0.0f, 0.0f};
    if ((layers & kExtraValues) != 0) {
        for (int i = 0; i < 3; ++i) params[6 + i] = record->extra[i];
    }
    FaceRequest request = BuildFaceRequest(*record);
    // Added to the record's own flags, which stay set.
    request.flags |= requestFlags;
    WrapFace* face = WrapFace::Instance();
    face->DrawPicture(request, params);
    if ((layers & kDim) != 0) face->DrawDimQuad(params);
    if ((layers & kSplitDim) != 0) face->DrawSplitDim(params);
    // Comes after the dimming, so the overlay is applied last.
    if ((layers & kOverlay) != 0) face->DrawOverlay(params, record->overlay);
    return face;
}

}  // namespace

FaceRequest BuildFaceRequest(const FaceRecord& record) {
    return FaceRequest{record.pictureId, record.secondId, record.flags, record.switchByte};
}

WrapFace* DrawFacePicture(const FaceRecord* record) { return DrawFace(record, 0, kOverlay); }
WrapFace* DrawFacePictureDimmed(const FaceRecord* record) { return DrawFace(record, 0, kDim | kOverlay); }
WrapFace* DrawFacePictureSplitDim(const FaceRecord* record) {
    return DrawFace(record, kSplitFlag, kSplitDim | kOverlay);
}
WrapFace* DrawFacePicturePlain(const FaceRecord* record) { return DrawFace(record, 0, 0); }
// Sets the split flag without the split-dim layer, so DrawSplitDim is not called.
WrapFace* DrawFacePictureExtra(const FaceRecord* record) { return DrawFace(record, kSplitFlag, kExtraValues); }
