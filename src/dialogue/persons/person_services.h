// Services of neighbouring layers that drawing and focusing a person uses: the face draws over a person draw
// record, the colour filter of status images and faces and the colour of a colour-filter key. The map camera's
// turn to a speaking pilot is the event layer's (script/speaker_focus.h).
#pragma once
#include <cstdint>

#include "dialogue/persons/person_draw_record.h"

// Face draws of the record's (person, face, frame) through the face-picture service; the tinted and the third
// monitor draw tint with the record's base colour.
void DrawFacePicture(const vela::mt::PersonDrawRecord& record, const void* picture);
void DrawFacePictureTinted(const vela::mt::PersonDrawRecord& record, const void* picture);
void DrawFaceMonitor1(const vela::mt::PersonDrawRecord& record);
void DrawFaceMonitor2(const vela::mt::PersonDrawRecord& record);
void DrawFaceMonitor3(const vela::mt::PersonDrawRecord& record);

// The colour filter applied to status-image and face draws (-1 = none); Clear sets it to -1.
void SetStatusImageColour(int32_t colour);
void ClearStatusImageColour();

// The colour of a colour-filter key, -1 for none (key 0 is none).
int32_t ColourOfKey(int32_t key);
