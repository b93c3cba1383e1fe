// The face draws of a person draw record: the person's status picture of its face in the frame's image style, at
// the record's position and opacity, tinted while a status colour is set (and, for the tinted draws, with the
// record's base colour).
#include "dialogue/persons/person_services.h"

#include "data/services/face_images.h"

namespace {

int32_t g_statusColour = -1;

// The record's base colour as a tint (0xAABBGGRR).
int32_t BaseColour(const vela::mt::PersonDrawRecord& record) {
    return static_cast<int32_t>(0xFF000000u | static_cast<uint32_t>(record.b) << 16 |
                                static_cast<uint32_t>(record.g) << 8 | record.r);
}

void DrawRecordFace(const vela::mt::PersonDrawRecord& record, bool tinted) {
    if (tinted) SetFaceImageTint(BaseColour(record));
    DrawPilotFaceImage(record.personId, record.faceId, static_cast<uint32_t>(record.frameId),
                       static_cast<float>(record.x), static_cast<float>(record.y), 0.0f, 1.0f,
                       static_cast<float>(record.opacity) / 255.0f, 1.0f);
    if (tinted) SetFaceImageTint(g_statusColour);
}

}  // namespace

void DrawFacePicture(const vela::mt::PersonDrawRecord& record, const void*) { DrawRecordFace(record, false); }
void DrawFacePictureTinted(const vela::mt::PersonDrawRecord& record, const void*) { DrawRecordFace(record, true); }
void DrawFaceMonitor1(const vela::mt::PersonDrawRecord& record) { DrawRecordFace(record, false); }
void DrawFaceMonitor2(const vela::mt::PersonDrawRecord& record) { DrawRecordFace(record, false); }
void DrawFaceMonitor3(const vela::mt::PersonDrawRecord& record) { DrawRecordFace(record, true); }

void SetStatusImageColour(int32_t colour) {
    g_statusColour = colour;
    SetFaceImageTint(colour);
}

void ClearStatusImageColour() { SetStatusImageColour(-1); }
