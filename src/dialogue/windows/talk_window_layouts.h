// The layouts of the story-demo talk windows, the monitor windows and the back log, as the speaker managers call
// them (declared here because the encyclopedia, which draws them with the other story windows, sits above this
// folder). Positions are design pixels; the anchors answer pixels and the text record they found (none, with the
// outputs untouched, when the part is missing).
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

// What a talk window is drawn with: the skin callbacks of the window read it through the user data.
struct TalkWindowRecord {
    int32_t firstValue = 0;
    int32_t secondValue = 0;
    uint8_t promptFlagA = 0;
    uint8_t promptFlagB = 0;
    int32_t lineIndex = -1;  // -1 none
    const char* text0 = "";
    const char* text1 = "";
    uint8_t flag = 1;
};

// The prompt flags the talk windows draw with when they are given no record: A follows the link control's idle
// events, B its links-offered events.
void SetTalkPromptFlagA(uint8_t value);
void SetTalkPromptFlagB(uint8_t value);
// The record a talk window without its own uses: the values, the two prompt flags, no line, empty texts, flag 1.
TalkWindowRecord DefaultTalkWindowRecord(int32_t firstValue, int32_t secondValue);

// The back log, its arrows, and the story-demo talk windows of the intermission and the map at (x, y); a null
// record stands for the default one (the value arguments as its values).
void DrawBackLogLayout(int32_t x, int32_t y, TalkWindowRecord* record);
void DrawBackLogArrowsLayout(int32_t x, int32_t y, int32_t firstValue, int32_t secondValue,
                             TalkWindowRecord* record);
void DrawTalkWindowIntermission(int32_t x, int32_t y, int32_t value, TalkWindowRecord* record);
void DrawTalkWindowMap(int32_t x, int32_t y, int32_t value, TalkWindowRecord* record);
// The monitor windows: the intermission one with the value 8c + 4b + 2a of its three flags (each taken as 0 or 1),
// the map one with the value 2, in the user-data word.
void DrawMonitorWindowIntermission(bool a, bool b, bool c, int32_t x, int32_t y);
void DrawMonitorWindowMap(int32_t x, int32_t y);
// The talk window's key help ("KHKW_TALK_WINDOW"); true once the help is done.
bool DrawTalkWindowKeyHelp();

// The back log's text anchor, answering a copy of its text record recoloured for the back log (valid until the next
// call).
SkinRecord GetBackLogAnchor(int32_t& x, int32_t& y);
// The name (0) and body (1) anchors of the intermission and map talk windows.
SkinRecord GetTalkWindowAnchorIm0(int32_t& x, int32_t& y);
SkinRecord GetTalkWindowAnchorIm1(int32_t& x, int32_t& y);
SkinRecord GetTalkWindowAnchorMap0(int32_t& x, int32_t& y);
SkinRecord GetTalkWindowAnchorMap1(int32_t& x, int32_t& y);
// The map talk window's face area in pixels; each output may be null.
SkinRecord GetTalkWindowRect(int32_t* x, int32_t* y, int32_t* width, int32_t* height);
// The face window's area: the low window, else the high window of kind B or the plain high window.
SkinRecord GetFaceWindowRect(bool low, int32_t& x, int32_t& y, int32_t& width, int32_t& height, bool highB);
