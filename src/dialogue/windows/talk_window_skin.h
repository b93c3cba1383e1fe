// The talk-window skin adapters: the message layer's frames (talk windows, monitors, back log, keyword window) drawn
// from the scenario-demo layouts with the layer's own state (the frame marks, the auto-advance level, the window
// offset), the face and monitor rectangles those layouts give in pixels, and the text-area fillers that make message
// text styles out of the layouts' text parts.
#pragma once
#include <cstdint>

#include "dialogue/windows/command_view.h"

struct MessageTextStyle;

namespace MtA {

// A rectangle in 1920x1080 pixels.
struct IntRect {
    int16_t x = 0, y = 0, width = 0, height = 0;
};

// A rectangle query: writes the rectangle, or leaves it as passed when the skin part is missing.
using FaceRectQuery = void (*)(IntRect& out);

// The face area (the image sub-part 1 under group 1's portrait part) of the map talk window, the high and the low
// story-demo face windows.
void MapFaceRect(IntRect& out);
void HighFaceRect(IntRect& out);
void LowFaceRect(IntRect& out);
// Monitor rectangles 1 to 4: the status images 6, 7, 8, 5 (512 x 512).
void MonitorRect1(IntRect& out);
void MonitorRect2(IntRect& out);
void MonitorRect3(IntRect& out);
void MonitorRect4(IntRect& out);

// The map-event monitor frame at (x, y) (part mask 2).
void DrawMonitorFrameMap(int32_t x, int32_t y);
// The story-demo monitor frame of the position's portrait group (positions 0, 5, 10 the first monitor; 1, 6, 11 the
// second; 2, 7, 12 the third) at (x, y); any other position is reported on the debug trace and draws nothing.
void DrawMonitorFramesSDemo(int32_t position, int32_t x, int32_t y);
// The back log's frame at (0, 0), and its page arrows with the two values.
void DrawBackLogFrame();
void DrawBackLogPageFrame(uint8_t a, uint8_t b);
// The keyword window with its text and scroll-arrow pair.
void DrawKeywordWindowFrame(const char* text, uint8_t scrollUp, uint8_t scrollDown);

// Talk-window frames, as window hooks, with the frame marks and the auto-advance level: the map event's at the
// window's vertical offset; the story demo's on side 2 (first dialogue, at the offset) and side 1 (second dialogue,
// at the negated offset), drawn once a step (broadcaster event 17 marks it drawn).
void DrawTalkWindowMapHook(const MessageCommandView& view);
void DrawTalkWindowSDemoHookSide2(const MessageCommandView& view);
void DrawTalkWindowSDemoHookSide1(const MessageCommandView& view);

// The frame marks A and B handed to every talk-window frame draw, and the story-demo frame-drawn flag (the
// broadcaster's events 5 to 8 and 17; the script engine's step clears the flag). Event 5 sets mark A only while the
// encyclopedia control has link handling on and the current scenario is no bonus scenario.
void SetTalkFrameMarkA();
void ClearTalkFrameMarkA();
void SetTalkFrameMarkB();
void ClearTalkFrameMarkB();
bool GetTalkFrameMarkA();
bool GetTalkFrameMarkB();
void SetSDemoFrameDrawn();
void ClearSDemoFrameDrawn();
bool IsSDemoFrameDrawn();

// Text-area fillers: each fills `style` from one text part at its pixel position (FillTextStyleFromPart) and answers
// whether the part was found (a missing part leaves the style as it was). The back log's is filled from its text
// record recoloured for the back log.
using TextAreaFiller = bool (*)(MessageTextStyle& style);
bool BackLogTextArea(MessageTextStyle& style);
bool MapTextArea0(MessageTextStyle& style);
bool MapTextArea1(MessageTextStyle& style);
bool SDemoTextArea0(MessageTextStyle& style);
bool SDemoTextArea1(MessageTextStyle& style);
bool KeywordTextArea(MessageTextStyle& style);
// Fills nothing (false).
bool EmptyTextArea(MessageTextStyle& style);

}  // namespace MtA
