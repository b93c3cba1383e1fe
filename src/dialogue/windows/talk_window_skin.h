// The talk-window skin adapters the persons and speaker managers draw with: face and monitor rectangles taken from
// the scenario-demo skins, the monitor frames and the talk-window frames.
#pragma once
#include <cstdint>

#include "dialogue/windows/command_view.h"

namespace MtA {

// A rectangle in 1920x1080 pixels.
struct IntRect {
    int16_t x = 0, y = 0, width = 0, height = 0;
};

// A rectangle query: writes the rectangle, or leaves it as passed when the skin part is missing.
using FaceRectQuery = void (*)(IntRect& out);

void MapFaceRect(IntRect& out);
void HighFaceRect(IntRect& out);
void LowFaceRect(IntRect& out);
// Monitor rectangles 1 to 4 (status images 6, 7, 8, 5; 512 x 512).
void MonitorRect1(IntRect& out);
void MonitorRect2(IntRect& out);
void MonitorRect3(IntRect& out);
void MonitorRect4(IntRect& out);

// The map-event monitor frame at (x, y).
void DrawMonitorFrameMap(int32_t x, int32_t y);
// The story-demo monitor frame of the position's portrait group at (x, y); nothing for a position in no group.
void DrawMonitorFramesSDemo(int32_t position, int32_t x, int32_t y);

// Talk-window frames, as window hooks: the map event's, and the story demo's on side 2 (first dialogue) and
// side 1 (second dialogue).
void DrawTalkWindowMapHook(const MessageCommandView& view);
void DrawTalkWindowSDemoHookSide2(const MessageCommandView& view);
void DrawTalkWindowSDemoHookSide1(const MessageCommandView& view);

// The frame marks A and B handed to every talk-window frame draw, and the story-demo frame-drawn flag (the
// broadcaster's events 5 to 8 and 17; the script engine's step clears the flag).
void SetTalkFrameMarkA();
void ClearTalkFrameMarkA();
void SetTalkFrameMarkB();
void ClearTalkFrameMarkB();
bool GetTalkFrameMarkA();
bool GetTalkFrameMarkB();
void SetSDemoFrameDrawn();
void ClearSDemoFrameDrawn();
bool IsSDemoFrameDrawn();

}  // namespace MtA
