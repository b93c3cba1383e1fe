// The encyclopedia and story window layouts: the skin parts of the encyclopedia pages and of the commentary
// windows opened from messages, drawn with their data, and the anchors where their texts lie on screen (pixels).
// An anchor answers the text record it found; none, with the outputs untouched, when the part is missing.
//
// Every draw resets the 2D shaders before and after it and draws its part at position 0 through the active skin;
// the skin calls back into the members below for the elements that carry a callback index.
#pragma once
#include <array>
#include <cstdint>

#include "draw2d/skin/skin.h"

// The item text of an index list entry; null when there is none.
using EncyclopediaItemName = const char* (*)(int32_t index);

// ---- index lists --------------------------------------------------------------------------------------------------

// One row of the index list layouts: a page holds columns x rows items, running down a column and on to the next.
// The element of the named part that shows the page, and its text sub-part of the first item column, give the line
// spacing of the items.
struct EncyclopediaListLayoutRow {
    int32_t columns = 0;        // read as a byte
    int32_t rowsPerColumn = 0;  // read as a byte
    const char* part = nullptr;
    int32_t element = 0;
    int32_t textSubPart = 0;
    SkinCallbacks callbacks = nullptr;
};
inline constexpr int32_t kEncyclopediaListKindCount = 4;
// Rows 0 robots, 1 characters, 2 keywords, 3 works.
const std::array<EncyclopediaListLayoutRow, kEncyclopediaListKindCount>& EncyclopediaListLayout();

// What the list callbacks read from the draw parameters' user data while a list is drawn.
struct EncyclopediaListDrawData {
    uint8_t marker = 0;
    int32_t count = 0;
    int32_t page = 0;       // current index / page size
    int32_t pageCount = 0;  // count / page size, rounded up
    uint8_t columns = 0;
    uint8_t rowsPerColumn = 0;
    float lineStep = 0;  // between two items of a column, normalised
    int32_t current = 0;
    EncyclopediaItemName itemName = nullptr;
    const char* title = nullptr;
    uint8_t flag = 0;
};

// Draws index list `kind` (0 robots, 1 characters, 2 keywords, 3 works) with its title, the marker byte, the
// number of items, the item under the cursor, the item texts and the last flag byte. Another kind draws nothing.
// The items are 16 design pixels apart unless the layout's item text gives a line spacing.
void DrawEncyclopediaList(int32_t kind, const char* title, uint8_t marker, int32_t count, int32_t current,
                          EncyclopediaItemName itemName, uint8_t flag);

// The list callbacks; each acts on a sub-part that refers to a part group and does nothing for another.
// The page number {page + 1, page count} in the group's kind-21 sub-part 0, the marker's text in text sub-part 0, the
// title in text sub-part 1 and the page's items column by column from text sub-part 2, one line step apart; the
// first item without a text ends the items.
void DrawListPage(SkinRecord element, DrawParam* param);
// As DrawListPage without the marker text and the title: the item columns from text sub-part 0.
void DrawListPageNoTitle(SkinRecord element, DrawParam* param);
// The cursor: the sub-part whose callback index is the current item's column + 2 runs its group moved down to the
// item's row.
void DrawListCursor(SkinRecord element, DrawParam* param);
// The group's kind-21 sub-part 0 with the values {1, 1, 12, 1}.
void DrawListMarker(SkinRecord element, DrawParam* param);

// ---- pages and commentary windows ---------------------------------------------------------------------------------

// The four page layouts, drawn with their texts (null: absent), the scroll-arrow flags and their extra values.
void DrawRobotPageLayout(const char* t0, const char* t2, const char* t4, const char* t5, uint8_t scrollUp,
                         uint8_t scrollDown, uint8_t byteA, const char* t1, uint8_t byteB);
void DrawCharacterPageLayout(const char* t0, const char* t3, const char* t1, const char* third, uint8_t scrollUp,
                             uint8_t scrollDown, int32_t value, uint8_t byteA);
// The keyword and works windows clear the depth and stencil first, then draw the window and its arrow overlay.
void DrawKeywordWindowLayout(const char* text, uint8_t scrollUp, uint8_t scrollDown, uint8_t byteA);
void DrawWorksWindowLayout(const char* text, uint8_t scrollUp, uint8_t scrollDown, uint8_t byteA);

// The user data of the page layouts.
struct RobotPageDrawData {
    uint8_t scrollUp = 0;
    uint8_t scrollDown = 0;
    const char* t0 = nullptr;
    const char* t1 = nullptr;
    const char* t4 = nullptr;
    const char* t5 = nullptr;
    const char* t2 = nullptr;
    uint8_t byteA = 0;
    uint8_t byteB = 0;
};
struct CharacterPageDrawData {
    uint8_t scrollUp = 0;
    uint8_t scrollDown = 0;
    const char* t0 = nullptr;
    const char* t1 = nullptr;
    const char* third = nullptr;
    const char* t3 = nullptr;
    int32_t value = 0;
    uint8_t byteA = 0;
};
struct CommentaryWindowDrawData {
    uint8_t scrollUp = 0;
    uint8_t scrollDown = 0;
    const char* text = nullptr;
    uint8_t byteA = 0;
};

// The page callbacks (on sub-parts that refer to a part group, except the arrows).
// Robot page: scroll arrows in kind-21 sub-part 0, then T0, T1, T4, T5 and T2 in text sub-parts 0, 1, 4, 5 and 2,
// each only when present.
void DrawRobotPageTexts(SkinRecord element, DrawParam* param);
// Character page: scroll arrows, T0 and T1 in text sub-parts 0 and 1; the third text framed (image sub-part 0) in text
// sub-part 2 unless it is the "BTKW_3BAR" system text, which draws neither and forgets the frame; no third text draws
// the frame alone when the last one was framed; then T3 in text sub-part 3.
void DrawCharacterPageTexts(SkinRecord element, DrawParam* param);
// Kind-21 sub-parts 0 and 1 with {1, 1, 0, 1} and {1, 1, 25, 1}.
void DrawCharacterPageMarks(SkinRecord element, DrawParam* param);
// Forgets that the character page framed its third text (the unit status screens call it).
void ResetCharacterFrameFlag();
// The commentary window's text in text sub-part 0.
void DrawWindowText(SkinRecord element, DrawParam* param);
// A sub-part that refers to a program part: the program runs with the scroll-arrow pair of the window's flags.
void DrawWindowScrollArrows(SkinRecord element, DrawParam* param);

// ---- anchors and text styles --------------------------------------------------------------------------------------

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

// ---- the conversion the anchors share -----------------------------------------------------------------------------

// The text record reached in the named part through image sub-part a and the c-th sub-part of kind b, with its pixel
// position (group position plus the record's own, converted as the skin layer converts); none, and the outputs
// untouched, without a skin or when the chain breaks.
SkinRecord FindStoryTextAnchor(const char* part, int32_t a, int32_t b, int32_t c, int32_t& x, int32_t& y);
// The pixel rectangle of element 0 of a part group reached in the named part through image sub-part a and the c-th
// sub-part of kind b; with `throughImageSubPart` the group is the target of image sub-part 1 of that record, whose
// position adds to the group position. Answers the record the name lookup found; none, and nothing written, when a
// link is missing. Null outputs are not written.
SkinRecord FindStoryRect(const char* part, int32_t a, int32_t b, int32_t c, bool throughImageSubPart, int32_t* x,
                         int32_t* y, int32_t* width, int32_t* height);

// The draw common to every layout: the 2D shaders reset when it starts and again when it ends; each part is drawn
// through the active skin at (x, y) (normalised) with the user data, nothing without a skin.
class StoryLayoutDraw {
public:
    StoryLayoutDraw();
    ~StoryLayoutDraw();
    StoryLayoutDraw(const StoryLayoutDraw&) = delete;
    StoryLayoutDraw& operator=(const StoryLayoutDraw&) = delete;
    void Part(const char* part, float x, float y, void* userData, SkinCallbacks callbacks) const;
};
