// The system page: the cursor bar, the rows (option labels, gauges, labels), the fixed texts and the description of
// the focused item. The library page: the seven labels with the focused one highlighted, the description, and the
// focus frame of the item under the cursor.
#include "unitdev/library/library_draw.h"

#include "data/windows/progress_values.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "data/providers/sys_text.h"
#include "ui/window_layout.h"
#include "unitdev/library/library_window.h"

namespace {

constexpr uint16_t kLibraryGreyed = 96;
constexpr uint16_t kLibraryDimmed = 64;
constexpr int kLibraryCursorPulse = 6;
constexpr int32_t kLibraryOkAction = 0;
constexpr int32_t kLibraryCancelAction = 1;
// Indexed by the window's page: 0 is the system page, 1 the library page.
constexpr const char* kLibraryLayouts[kLibraryWindowPages] = {"KZFK_DL_Select_Sys_Top_Im",
                                                              "KZFK_DL_Select_Sys_Top_Im_Library"};
// Description keys: per system item and option, then per library item.
constexpr const char* kSystemDescriptions[kLibraryWindowItems][2] = {
    {"BTKW_SWM_VOLUME_VOICE", nullptr},
    {"BTKW_SWM_VOLUME_SE", nullptr},
    {"BTKW_SWM_VOLUME_BGM", nullptr},
    {"", nullptr},
    {"BTKW_SWI_BGM_2_1", "BTKW_SWI_BGM_2_2"},
    {"BTKW_SWI_BGM_DETAIL", nullptr},
    {"BTKW_SWI_BGM_REPLACE", nullptr},
    {"BTKW_SWI_CHANGE_TEAMNAME", nullptr},
    {"BTKW_SWI_SORT_MEMORIZE", "BTKW_SWI_SORT_FORGET"},
    {"BTKW_SWI_GAMEMODE_STANDARD", "BTKW_SWI_GAMEMODE_BEGINNER"},
};
// In the row order of the library page's item table; a change of order there must be repeated
// here.
constexpr const char* kLibraryDescriptions[kLibraryEntries] = {
    "BTKW_SWI_DICT_ROBOT",  "BTKW_SWI_DICT_PILOT", "BTKW_SWI_DICT_WORD",   "BTKW_SWI_DICT_NAME",
    "BTKW_SWI_SOUNDSELECT", "BTKW_SWI_FLOWCHART",  "BTKW_SWI_END_MESSAGE",
};

// The user data is read as a task base pointer and must have been stored as one. The checked cast
// then gives null for a task of another class, and the element callbacks draw nothing in that
// case.
const KZT_UIT_SystemWindow_IM* LibraryWindowOf(const DrawParam* param) {
    if (param == nullptr) return nullptr;
    return dynamic_cast<const KZT_UIT_SystemWindow_IM*>(static_cast<const KZT_UITask*>(param->userData));
}

// Gives null without a system skin as well, so a callback that has tested its part may use
// GetSystemSkin() without a test of its own.
SkinRecord LibraryPartOf(SkinRecord element) {
    const KZT_Skin* skin = GetSystemSkin();
    return skin != nullptr && element != nullptr ? skin->GetSubPartTarget(element) : nullptr;
}

// Takes the highlight colour from the part's text sub part 0, so the layout decides it and not the
// code. It changes the parameters in place: callers pass their own copy, or the colour would stay
// on for the rows drawn after it.
void LibraryHighlight(const KZT_Skin& skin, SkinRecord part, DrawParam& param) {
    uint32_t colour = 0;
    uint8_t palette = 0;
    skin.GetTextSubPartColor(skin.FindSubPart(part, skinfmt::kTableText, 0), &colour, &palette, 1);
    param.colorOverride = colour;
    param.flags |= drawflag::kColorOverride;
}

// Works on a copy, because the same incoming parameters serve every row of the page.
DrawParam LibraryTone(const DrawParam* param, uint16_t alpha) {
    DrawParam copy = *param;
    copy.flags |= drawflag::kAlpha;
    copy.alpha = alpha;
    return copy;
}

// Picks the key by the cursor row, and on option rows also by the current value: row 8 with value
// 1 gives "BTKW_SWI_SORT_FORGET". The table has two columns, so an option's value must be 0 or 1.
// A null second key falls back to the first.
const char* FocusedDescription(const KZT_UIT_SystemWindow_IM& window) {
    const int32_t row = window.rows[window.page];
    if (window.page == 1) return kLibraryDescriptions[row];
    const LibraryItem& item = *GetLibraryItem(0, row);
    const int32_t option = item.type == kLibraryOption ? window.values[0][row] : 0;
    const char* key = kSystemDescriptions[row][option];
    return key != nullptr ? key : kSystemDescriptions[row][0];
}

// System page element 1: the cursor bar, one row pitch lower per row.
void DrawLibraryCursorBar(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_IM* window = LibraryWindowOf(param);
    SkinRecord part = LibraryPartOf(element);
    if (window == nullptr || part == nullptr) return;
    DrawParam bar = *param;
    // Row 0 leaves the bar where the layout puts it; row 4 moves it down by four pitches. The
    // separator counts as a row here, so the pitch has to hold for it too.
    bar.y += static_cast<float>(window->rows[0]) * window->steps[0];
    // The pulse is pushed for this one part and popped again right after it, on the local copy.
    DrawParam::PushPulse(&bar, kLibraryCursorPulse, false, false, false, 256, 0);
    GetSystemSkin()->RunPart(part, &bar);
    DrawParam::PopPulse(&bar, false);
}

// System page element 3: the rows, the fixed texts and the description.
void DrawSystemRows(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_IM* window = LibraryWindowOf(param);
    SkinRecord part = LibraryPartOf(element);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr) return;
    // Read once, so the platoon name row and text 13 below change their look together.
    const bool nameAllowed = IsGameFlag648Set();
    for (int32_t row = 0; row < kLibraryWindowItems; ++row) {
        const LibraryItem& item = *GetLibraryItem(0, row);
        const bool focused = window->rows[0] == row;
        const int32_t value = window->values[0][row];
        if (item.type == kLibraryOption) {
            for (int32_t option = 0; option < 2; ++option) {
                // Both labels of an option are drawn and the one not chosen is greyed: with value
                // 1, label 0 is grey and label 1 is full. Only the chosen label can take the
                // highlight, and only on the focused row.
                DrawParam label = option == value ? *param : LibraryTone(param, kLibraryGreyed);
                if (option == value && focused) LibraryHighlight(*skin, part, label);
                skin->RunPartElement(part, item.elements[option], &label);
            }
        } else if (item.type == kLibraryVolume || item.type == kLibraryVoiceVolume) {
            // Levels 0 to 9 are passed as 1 to 10. A focused slider gets no highlight colour; the
            // cursor bar alone marks it.
            skin->DrawSubPart21(value + 1, part, item.elements[0], param);
        } else if (item.type != kLibrarySeparator) {
            // A greyed platoon name is still highlighted under the cursor, since the row stays
            // selectable and is only refused when chosen.
            DrawParam label = item.type == kLibraryPlatoonName && !nameAllowed ? LibraryTone(param, kLibraryGreyed)
                                                                               : *param;
            if (focused) LibraryHighlight(*skin, part, label);
            skin->RunPartElement(part, item.elements[0], &label);
        }
    }
    DrawParam dimmed = *param;
    // Only text 13 is drawn with the dimmed copy; the other fixed texts use the plain parameters.
    if (!nameAllowed) {
        dimmed.flags |= drawflag::kBrightness;
        dimmed.brightness = kLibraryDimmed;
    }
    // The layout's own texts.
    skin->DrawSubPart(skin->FindSubPart(part, skinfmt::kTableText, 13), 0, &dimmed, nullptr);
    for (const int n : {14, 16, 15, 1}) skin->DrawSubPart(skin->FindSubPart(part, skinfmt::kTableText, n), 0, param, nullptr);
    skin->DrawImageSubPart(0, part, 0, param);
    // A missing text line leaves the description empty instead of drawing a null string.
    if (const char* text = GetSysTextLine(FocusedDescription(*window), 0)) skin->DrawTextSubPart(text, part, 0, param, 0);
}

// Library page element 1: the labels and the description.
void DrawLibraryLabels(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_IM* window = LibraryWindowOf(param);
    SkinRecord part = LibraryPartOf(element);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr) return;
    for (int32_t item = 0; item < kLibraryEntries; ++item) {
        DrawParam label = *param;
        if (window->rows[1] == item) LibraryHighlight(*skin, part, label);
        // Each library item has one label, in elements[0]; the second entry is -1 and must not be
        // drawn.
        skin->RunPartElement(part, GetLibraryItem(1, item)->elements[0], &label);
    }
    if (const char* text = GetSysTextLine(FocusedDescription(*window), 0)) skin->DrawTextSubPart(text, part, 0, param, 0);
}

// Library page elements 2..9: the focus frame of the element whose number is cursor + 2.
template <int32_t Element>
void DrawLibraryFocus(SkinRecord element, DrawParam* param) {
    // A callback is not told its element number, so the number is fixed as a template argument.
    // With the cursor on item 3 only the instance for element 5 draws, and the others return here.
    const KZT_UIT_SystemWindow_IM* window = LibraryWindowOf(param);
    SkinRecord part = LibraryPartOf(element);
    if (window == nullptr || part == nullptr || window->rows[1] + 2 != Element) return;
    GetSystemSkin()->RunPart(part, param);
}

// Library page element 10: the glyphs of Ok and Cancel.
void DrawLibraryGlyphs(SkinRecord element, DrawParam* param) {
    SkinRecord part = LibraryPartOf(element);
    if (LibraryWindowOf(param) == nullptr || part == nullptr) return;
    DrawKeyGlyph(*GetSystemSkin(), part, 0, kLibraryOkAction, param);
    DrawKeyGlyph(*GetSystemSkin(), part, 1, kLibraryCancelAction, param);
}

// The position in these tables is the element number of the layout, so null entries hold the
// places of elements without a callback. Removing one would shift the later callbacks to the wrong
// elements.
constexpr SkinCallback kSystemElements[] = {nullptr, DrawLibraryCursorBar, nullptr, DrawSystemRows};
constexpr SkinCallback kLibraryElements[] = {
    nullptr,
    DrawLibraryLabels,
    DrawLibraryFocus<2>,
    DrawLibraryFocus<3>,
    DrawLibraryFocus<4>,
    DrawLibraryFocus<5>,
    DrawLibraryFocus<6>,
    DrawLibraryFocus<7>,
    DrawLibraryFocus<8>,
    DrawLibraryFocus<9>,
    DrawLibraryGlyphs,
};

}  // namespace

void DrawLibraryWindow(KZT_UIT_SystemWindow_IM& window) {
    if (window.page == 1) {
        DrawWindowLayout(window, kLibraryLayouts[1], kLibraryElements);
    } else {
        DrawWindowLayout(window, kLibraryLayouts[0], kSystemElements);
    }
}
