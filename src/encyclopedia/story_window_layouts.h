// The encyclopedia and story window layouts: the skin parts of the encyclopedia pages and of the commentary
// windows opened from messages, drawn with their data, and the anchors where their texts lie on screen (pixels).
// An anchor answers the text record it found; none, with the outputs untouched, when the part is missing.
#pragma once
#include <cstdint>

#include "draw2d/skin/skin.h"

// The item text of an index list entry; null when there is none.
using EncyclopediaItemName = const char* (*)(int32_t index);

// Draws index list `kind` (0 robots, 1 characters, 2 keywords, 3 works) with its title, the marker byte, the
// number of items, the item under the cursor, the item texts and the last flag byte.
void DrawEncyclopediaList(int32_t kind, const char* title, uint8_t marker, int32_t count, int32_t current,
                          EncyclopediaItemName itemName, uint8_t flag);

// The four page layouts, drawn with their texts (null: absent), the scroll-arrow flags and their extra values.
void DrawRobotPageLayout(const char* t0, const char* t2, const char* t4, const char* t5, uint8_t scrollUp,
                         uint8_t scrollDown, uint8_t byteA, const char* t1, uint8_t byteB);
void DrawCharacterPageLayout(const char* t0, const char* t3, const char* t1, const char* third, uint8_t scrollUp,
                             uint8_t scrollDown, int32_t value, uint8_t byteA);
void DrawKeywordWindowLayout(const char* text, uint8_t scrollUp, uint8_t scrollDown, uint8_t byteA);
void DrawWorksWindowLayout(const char* text, uint8_t scrollUp, uint8_t scrollDown, uint8_t byteA);

// Text anchors of the robot page, the character page, the keyword window and the works window.
SkinRecord GetRobotPageAnchor(int32_t& x, int32_t& y);
SkinRecord GetCharacterPageAnchor(int32_t& x, int32_t& y);
SkinRecord GetKeywordWindowAnchor(int32_t& x, int32_t& y);
SkinRecord GetWorksWindowAnchor(int32_t& x, int32_t& y);
// The rectangle of the character page's framed area.
SkinRecord GetCharacterPageBounds(int32_t& x, int32_t& y, int32_t& width, int32_t& height);

// The text style of the anchor record of each layout, applied when the record is found.
void ApplyRobotPageTextStyle();
void ApplyCharacterPageTextStyle();
void ApplyKeywordWindowTextStyle();
void ApplyWorksWindowTextStyle();
