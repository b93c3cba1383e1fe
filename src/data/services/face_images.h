// The face pictures of pilots as the story layers ask for and draw them: a pilot's status picture of one face
// variant in one image style (the status pictures' flag word: for the dialogue's busts a layout number, for the list
// faces the list's flags), and the tint those draws take. The status pictures live above the story layers, so the
// game registers their calls at start-up; until then every request fails and nothing is drawn.
#pragma once
#include <cstdint>

struct FaceImageCalls {
    // 0 ready, 1 loading, negative failed.
    int (*request)(int32_t pilotId, int32_t face, uint32_t style) = nullptr;
    int (*draw)(int32_t pilotId, int32_t face, uint32_t style, float x, float y, float depth, float scale, float alpha,
                float brightness) = nullptr;
    // The tint of the following draws (0xAABBGGRR, the low three bytes count); `untint` puts white back.
    void (*tint)(uint32_t colour) = nullptr;
    void (*untint)() = nullptr;
};

// Replaces the registered calls (a null member: that call fails or does nothing).
void SetFaceImageCalls(const FaceImageCalls& calls);
const FaceImageCalls& GetFaceImageCalls();

// Asks for the face picture -> 0 ready, 1 loading, negative failed (-1 too when nothing is registered).
int RequestPilotFaceImage(int32_t pilotId, int32_t face, uint32_t style);
// Draws it at (x, y) and depth with a scale, an alpha (0..1) and a brightness (1 full) -> the status pictures'
// result, -1 when nothing is registered.
int DrawPilotFaceImage(int32_t pilotId, int32_t face, uint32_t style, float x, float y, float depth, float scale,
                       float alpha, float brightness);
// The tint of the following face draws: a colour, or -1 for none (white).
void SetFaceImageTint(int32_t colour);
