// Four elements of the custom music selector's two layouts ("KZFK_DL_Select_Sys_BGM_Naizo" and "..._Robo"): the
// header with the view tabs, the subject and the current title (element 3), and the cursor bars of the built-in
// list (element 1) and of the user list's two cursor banks (elements 4 and 5). They draw from the selector's fields
// below, handed over as the draw parameter's user data, and leave the draw parameter as they found it. The selector
// (the custom BGM chooser) keeps these fields as its own and hands them to the elements, so its bars and header are
// drawn here alone.
#pragma once
#include "draw2d/skin/skin.h"
#include "ui/core/paged_list_cursor.h"

#include <array>
#include <cstdint>

struct WeaponRecord;

inline constexpr int32_t kMusicSelectTabs = 4;
// A caption longer than this many bytes goes into the second caption text.
inline constexpr std::size_t kMusicSelectShortCaption = 60;

// What the selector's layouts read of it.
struct CustomBgmSelectFields {
    int32_t listShown = 0;  // 0 the built-in list, 1 the user list
    int32_t mode = 0;       // 0 the "Naizo" layout, 1 the "Robo" layout
    int32_t tab = 0;        // the user list's tab 0..3
    uint8_t trackLevel = 0;  // which cursor bank the user list shows: 0 the group cursors, 1 the track cursors
    PagedListCursor builtInCursor{};
    std::array<PagedListCursor, kMusicSelectTabs> groupCursors{};
    std::array<PagedListCursor, kMusicSelectTabs> trackCursors{};
    float builtInRowPitch = 0;
    float userRowPitch = 0;
    const char* targetTitle = nullptr;  // the subject's name
    int32_t robotId = -1;
    const WeaponRecord* weapon = nullptr;
    const char* groupCaption = nullptr;
    const char* currentTitle = nullptr;
    uint8_t titleIsUserFile = 0;  // the title is drawn as plain text
    uint8_t alternate = 0;        // the "plus" music label
    // The two list bodies (the selector's), called with the list's part (the target of image sub-part 2 or 3) and
    // the draw parameter moved there, whose user data is then `listContext`; null draws none.
    SkinCallback drawBuiltInList = nullptr;
    SkinCallback drawUserList = nullptr;
    void* listContext = nullptr;
};

void DrawBuiltInCursorBar(SkinRecord element, DrawParam* param);
void DrawMusicSelectHeader(SkinRecord element, DrawParam* param);
void DrawUserCursorBarFirst(SkinRecord element, DrawParam* param);
void DrawUserCursorBarSecond(SkinRecord element, DrawParam* param);

// The decisions the elements draw by. The caption text element: 0, 1 for one longer than 60 bytes, -1 without.
int32_t MusicSelectCaptionText(const char* caption);
// The user cursor bar element shown: 4 (first bank), 5 (second bank), or 0 in the built-in view.
int32_t ShownUserCursorBar(const CustomBgmSelectFields& fields);
// The tabs: image 2 greyed unless the user-music lists are offered (they exist, hold records and are built); image 1
// greyed and in state 1 in the built-in view.
struct MusicSelectTabs {
    bool userTabGreyed;
    bool builtInTabGreyed;
    int32_t builtInTabState;
};
MusicSelectTabs GetMusicSelectTabs(const CustomBgmSelectFields& fields);
