// Face pictures of the story layer drawn through the face wrapper.
#pragma once
#include <cstdint>

#include "data/providers/wrap_face.h"

// The story layer's face record.
struct FaceRecord {
    int16_t x, y, width, height;
    int32_t depth;
    uint8_t alpha;
    uint8_t extra[3];
    int32_t overlay;  // the colour overlay: slot 0, 1 or 2 for 0, 1 or any other value
    int32_t pictureId;
    int32_t secondId;
    uint32_t flags;
    uint8_t switchByte;
};

// The request of a record: picture id, second id, flag word and switch byte.
rask::mt::FaceRequest BuildFaceRequest(const FaceRecord& record);

// Each draws the record's face and answers the wrapper (null for a null record):
// the picture, then the colour overlay;
rask::mt::WrapFace* DrawFacePicture(const FaceRecord* record);
// the picture, a black dimming quad, the colour overlay;
rask::mt::WrapFace* DrawFacePictureDimmed(const FaceRecord* record);
// with request flag 0x100000: the picture, the split dimming, the colour overlay;
rask::mt::WrapFace* DrawFacePictureSplitDim(const FaceRecord* record);
// the picture only;
rask::mt::WrapFace* DrawFacePicturePlain(const FaceRecord* record);
// with request flag 0x100000 and the record's three further bytes as parameters 6 to 8: the picture only.
rask::mt::WrapFace* DrawFacePictureExtra(const FaceRecord* record);
