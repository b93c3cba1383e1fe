// Test controls of the story-window layouts stand-in.
#pragma once
#include <cstdint>

#include "encyclopedia/story_window_layouts.h"

namespace standin {

// The layouts in anchor order: 0 robot page, 1 character page, 2 keyword window, 3 works window.
// What anchor `layout` answers (none after a reset).
void SetStoryWindowAnchor(int32_t layout, int32_t x, int32_t y, SkinRecord record);
// What GetCharacterPageBounds answers (none after a reset).
void SetCharacterPageBounds(int32_t x, int32_t y, int32_t width, int32_t height, SkinRecord record);
// The layout whose text style was applied last; -1 for none since the reset.
int32_t LastAppliedTextStyle();

// The arguments of the last DrawEncyclopediaList, and the number of calls since the reset.
struct EncyclopediaListCall {
    int32_t kind = -1;
    const char* title = nullptr;
    uint8_t marker = 0;
    int32_t count = 0;
    int32_t current = 0;
    EncyclopediaItemName itemName = nullptr;
    uint8_t flag = 0;
};
const EncyclopediaListCall& LastEncyclopediaList();

// The last page layout drawn (0 robot page, 1 character page, 2 keyword window, 3 works window; -1 none) with its
// arguments; texts the layout does not take stay null, values 0.
struct PageLayoutCall {
    int32_t layout = -1;
    const char* texts[5] = {};  // robot page: t0, t1, t2, t4, t5; character page: t0, t1, third, t3; windows: text
    uint8_t scrollUp = 0;
    uint8_t scrollDown = 0;
    int32_t value = 0;
    uint8_t byteA = 0;
    uint8_t byteB = 0;
};
const PageLayoutCall& LastPageLayout();
int32_t EncyclopediaListCount();

void ResetStoryWindowLayouts();

}  // namespace standin
