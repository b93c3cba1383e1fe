// The settings window's page layouts: the cursor bar, the page rows with the description of the focused item, the
// page arrows, the images and the lock marks. Page selection greys what belongs to the page.
#include "intermission/settings/settings_draw.h"

#include "app/settings/game_options.h"
#include "data/windows/progress_values.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "intermission/settings/settings_window.h"
#include "data/providers/sys_text.h"
#include "ui/window_layout.h"

#include <cstdio>

namespace {

// Draws the current page of the settings window through skin callbacks. DrawSettingsPage passes
// the page's layout key and the callback table to DrawWindowLayout, and the callbacks recover the
// window from the draw parameter's userData and the skin part from their element. They read page,
// rows, values and pageSelect and leave the window unchanged. A non-zero pageSelect means a page
// is still being chosen: the page's contents are dimmed, the cursor bar is hidden and the page
// arrows pulse instead.
constexpr uint16_t kSettingsGreyed = 96;
constexpr uint16_t kSettingsActive = 256;
constexpr uint16_t kSettingsInactive = 96;
// In page selection the active tone falls to 96 and the inactive one to 48, so the chosen option
// still stands out from the others while the whole page is dimmed.
constexpr uint16_t kSettingsSelectActive = 96;
constexpr uint16_t kSettingsSelectInactive = 48;
constexpr int kSettingsCursorPulse = 6;
constexpr int32_t kSettingsDirectionGlyph = 49;
constexpr int32_t kSettingsCancelAction = 1;
// The same action number as kSettingsSpecial2 in settings_input.cpp, which plays the voice sample,
// so the glyph and the input have to change together.
constexpr int32_t kSettingsSpecial2Action = 26;
constexpr int32_t kSettingsMapAction = 39;
// The value texts are cut to 15 characters when drawn.
constexpr std::size_t kSettingsVideoTextSize = 48;
// DrawSettingsRow writes the terminator at this index, so it must stay below
// kSettingsVideoTextSize.
constexpr std::size_t kSettingsVideoTextShown = 15;

// The static_cast is unchecked, so userData must hold a KZT_UITask pointer. The dynamic_cast then
// gives null for a task of another class, and the callbacks draw nothing in that case.
const KZT_UIT_SystemWindow_Map* SettingsWindowOf(const DrawParam* param) {
    if (param == nullptr) return nullptr;
    return dynamic_cast<const KZT_UIT_SystemWindow_Map*>(static_cast<const KZT_UITask*>(param->userData));
}

// Gives null without a system skin or without an element. A non-null part therefore also tells the
// callbacks that the skin exists, which is why they test the part but not the skin pointer.
SkinRecord SettingsPartOf(SkinRecord element) {
    const KZT_Skin* skin = GetSystemSkin();
    return skin != nullptr && element != nullptr ? skin->GetSubPartTarget(element) : nullptr;
}

// Works on a copy, so the caller's parameter keeps its tone for the next element. The given alpha
// replaces the incoming one and is not multiplied with it.
DrawParam SettingsAlpha(const DrawParam* param, uint16_t alpha) {
    DrawParam copy = *param;
    copy.flags |= drawflag::kAlpha;
    copy.alpha = alpha;
    return copy;
}

// Greyed in page selection, as given inside a page.
DrawParam SettingsPageTone(const KZT_UIT_SystemWindow_Map& window, const DrawParam* param) {
    return window.pageSelect != 0 ? SettingsAlpha(param, kSettingsGreyed) : *param;
}

// The highlight colour of text element 0 laid over a draw parameter.
void SettingsHighlight(const KZT_Skin& skin, SkinRecord part, DrawParam& param) {
    // The colour is looked up in the part being drawn, so each layout brings its own highlight.
    // Only the colour override is set, and an alpha chosen earlier by SettingsAlpha stays in
    // force.
    uint32_t colour = 0;
    uint8_t palette = 0;
    skin.GetTextSubPartColor(skin.FindSubPart(part, skinfmt::kTableText, 0), &colour, &palette, 1);
    param.colorOverride = colour;
    param.flags |= drawflag::kColorOverride;
}

// One bar serves all rows of a page: it is moved down by the focused row times the page's pitch.
// With row 3 and a pitch of 40, y grows by 120. During page selection no row has the focus, so no
// bar is drawn.
void DrawSettingsCursorBar(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_Map* window = SettingsWindowOf(param);
    SkinRecord part = SettingsPartOf(element);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr || window->pageSelect != 0) return;
    DrawParam bar = *param;
    bar.y += static_cast<float>(window->rows[window->page]) * window->pitches[window->page];
    // The pulse has to be pushed before the part runs and popped after it, on the same parameter
    // copy. Its number 6 is also what settings_input.cpp passes to RestartPulseTimer when a value
    // or row moves.
    DrawParam::PushPulse(&bar, kSettingsCursorPulse, false, false, false, 256, 0);
    skin->RunPart(part, &bar);
    DrawParam::PopPulse(&bar, false);
}

// Repeats the conditions of SettingsLocked in settings_input.cpp. If the two differ, an item could
// look changeable and refuse input, or the reverse, so rows 4 and 5 of page 1 and row 8 of page 0
// must agree in both.
bool SettingsItemLocked(const KZT_UIT_SystemWindow_Map& window, int32_t row) {
    if (window.page == 1 && (row == 4 || row == 5)) return window.TitleOrigin();
    if (window.page == 0 && row == 8) return window.intermissionOrigin == 0;
    return false;
}

// The value text of a video row, at most 15 characters.
void SettingsVideoText(int32_t row, int32_t value, char (&out)[kSettingsVideoTextSize]) {
    const GameOptions& options = GetGameOptions();
    switch (row) {
    case 0: {
        static constexpr const char* kModes[3] = {"PLAX_SETTINGS_VIDEO_MODE_WND", "PLAX_SETTINGS_VIDEO_MODE_MAX",
                                                  "PLAX_SETTINGS_VIDEO_MODE_FULL"};
        // An index outside 0..2 or a missing text ends as an empty string, because a null pointer
        // must not reach the %s below.
        const char* text = value >= 0 && value < 3 ? GetSysTextLine(kModes[value], 0) : nullptr;
        std::snprintf(out, sizeof out, "%s", text != nullptr ? text : "");
        return;
    }
    case 1: {
        const char* text = GetSysTextLine("PLAX_SETTINGS_VIDEO_MODE_MONITOR", 0);
        // The stored monitor index starts at 0 and the shown number at 1, so value 0 reads as
        // monitor 1.
        std::snprintf(out, sizeof out, "%s %d", text != nullptr ? text : "", value + 1);
        return;
    }
    case 2:
        // The index is checked against the reported count and against the array size, so a count
        // larger than the table cannot lead to a read past its end.
        if (value >= 0 && value < options.modeCount && value < kMaxDisplayModes) {
            const DisplayModeEntry& mode = options.modes[static_cast<std::size_t>(value)];
            std::snprintf(out, sizeof out, "%d x %d", mode.width, mode.height);
        } else {
            out[0] = '\0';
        }
        return;
    case 3: {
        // An index outside the list counts as 0 samples. Both 0 and 1 are shown as off, while an
        // entry of 4 gives "MSAA 4x".
        const int32_t samples = value >= 0 && value < options.msaaCountCount && value < kMaxMsaaCounts
                                    ? options.msaaCounts[static_cast<std::size_t>(value)]
                                    : 0;
        if (samples < 2) std::snprintf(out, sizeof out, "MSAA Off");
        else std::snprintf(out, sizeof out, "MSAA %dx", samples);
        return;
    }
    default: std::snprintf(out, sizeof out, "SETTING"); return;
    }
}

// Draws one item according to its type, with the tones picked for page selection or for an entered
// page. The row must be below the page's itemCount, since it indexes items and values unchecked.
void DrawSettingsRow(const KZT_UIT_SystemWindow_Map& window, KZT_Skin& skin, SkinRecord part, int32_t row,
             const DrawParam* param) {
    const SettingItem& item = GetSettingsPage(window.page)->items[row];
    const bool focused = window.pageSelect == 0 && window.rows[window.page] == row;
    const uint16_t active = window.pageSelect != 0 ? kSettingsSelectActive : kSettingsActive;
    const uint16_t inactive = window.pageSelect != 0 ? kSettingsSelectInactive : kSettingsInactive;
    const int32_t value = window.values[window.page][row];
    switch (item.type) {
    case kSettingOption:
        // An option item has at most three element slots, and a negative slot has no text to draw.
        for (int32_t option = 0; option < item.param && option < 3; ++option) {
            const int32_t element = item.elements[option];
            if (element < 0) continue;
            // A locked item has no current option, so all its choices appear in the inactive tone
            // whatever value is stored.
            const bool current = option == value && !SettingsItemLocked(window, row);
            DrawParam text = SettingsAlpha(param, current ? active : inactive);
            if (current && focused) SettingsHighlight(skin, part, text);
            skin.RunPartElement(part, element, &text);
        }
        return;
    // A separator draws nothing here but still occupies a row index, which keeps the cursor bar's
    // row times pitch in step with the layout.
    case kSettingSeparator: return;
    case kSettingVolume:
    case kSettingVoiceVolume:
    case kSettingSensitivity: {
        DrawParam gauge = SettingsAlpha(param, active);
        // The stored value starts at 0 and the gauge is given one more, so value 0 is passed as 1
        // and value 9 as 10.
        skin.DrawSubPart21(value + 1, part, item.elements[0], &gauge);
        return;
    }
    case kSettingVideo: {
        const int32_t n = item.elements[0];
        DrawParam arrows = SettingsAlpha(param, active);
        // Text element n owns two arrow images, numbered in pairs from 0: n = 1 uses images 0 and
        // 1, n = 3 uses 4 and 5. The skin layout has to keep this numbering.
        skin.DrawImageSubPart(0, part, 2 * n - 2, &arrows);
        skin.DrawImageSubPart(0, part, 2 * n - 1, &arrows);
        char text[kSettingsVideoTextSize];
        SettingsVideoText(row, value, text);
        // Writing at a fixed index is within the 48-byte buffer, and a shorter text keeps its own
        // earlier terminator.
        text[kSettingsVideoTextShown] = '\0';
        DrawParam shown = SettingsAlpha(param, active);
        if (focused) SettingsHighlight(skin, part, shown);
        skin.DrawTextSubPart(text, part, n, &shown, 0);
        return;
    }
    case kSettingPlatoonName: {
        // The label is dimmed under the same flag that makes ChooseSettingItem refuse the name
        // entry.
        const bool allowed = IsGameFlag648Set();
        DrawParam label = SettingsAlpha(param, allowed ? active : inactive);
        if (allowed) SettingsHighlight(skin, part, label);
        skin.RunPartElement(part, item.elements[0], &label);
        return;
    }
    default: {
        DrawParam label = SettingsAlpha(param, active);
        if (focused) SettingsHighlight(skin, part, label);
        skin.RunPartElement(part, item.elements[0], &label);
        return;
    }
    }
}

void DrawSettingsRows(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_Map* window = SettingsWindowOf(param);
    SkinRecord part = SettingsPartOf(element);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr) return;
    // Used without a null check because DrawSettingsPage starts the layout only for a page that
    // exists.
    const SettingsPage* page = GetSettingsPage(window->page);
    for (int32_t row = 0; row < page->itemCount; ++row) DrawSettingsRow(*window, *skin, part, row, param);
    const int32_t focused = window->rows[window->page];
    const SettingItem& item = page->items[focused];
    // The description of an option item follows the option chosen, so it changes along with the
    // value. Other item types have one description, under option 0.
    const int32_t option = item.type == kSettingOption ? window->values[window->page][focused] : 0;
    const DrawParam description = SettingsPageTone(*window, param);
    if (const char* text = GetSysTextLine(GetSettingDescriptionKey(window->page, focused, option), 0)) {
        skin->DrawTextSubPart(text, part, 0, &description, 0);
    }
    DrawParam image = *param;
    // The first argument switches this image between page selection (0) and an entered page (1).
    // It takes the incoming tone, without the page dimming.
    skin->DrawImageSubPart(window->pageSelect != 0 ? 0 : 1, part, 0, &image);
    if (window->page == 1) {
        // The layout's own texts.
        for (const int n : {10, 11, 12, 1}) skin->DrawSubPart(skin->FindSubPart(part, skinfmt::kTableText, n), 0, param, nullptr);
    }
}

void DrawSettingsPageArrows(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_Map* window = SettingsWindowOf(param);
    SkinRecord part = SettingsPartOf(element);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr) return;
    DrawParam arrows = *param;
    // The arrows pulse while left and right change the page. Inside a page those keys change
    // values instead, so the arrows are still and greyed.
    if (window->pageSelect != 0) {
        DrawParam::PushPulse(&arrows, kSettingsCursorPulse, false, false, false, 256, 0);
        skin->RunPart(part, &arrows);
        DrawParam::PopPulse(&arrows, false);
    } else {
        arrows = SettingsAlpha(param, kSettingsGreyed);
        skin->RunPart(part, &arrows);
    }
}

void DrawSettingsPageImages(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_Map* window = SettingsWindowOf(param);
    SkinRecord part = SettingsPartOf(element);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr) return;
    DrawParam images = SettingsPageTone(*window, param);
    skin->DrawImageSubPart(0, part, 0, &images);
    skin->DrawImageSubPart(0, part, 1, &images);
}

// Element 5: the direction glyph and Cancel; the voice sample's Special2 on the sound page, Map_Action on the
// controls page.
void DrawSettingsGlyphs(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_Map* window = SettingsWindowOf(param);
    SkinRecord part = SettingsPartOf(element);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr) return;
    DrawParam glyphs = SettingsPageTone(*window, param);
    DrawKeyGlyph(*skin, part, 0, kSettingsDirectionGlyph, &glyphs);
    DrawKeyGlyph(*skin, part, 1, kSettingsCancelAction, &glyphs);
    if (window->page == 1) DrawKeyGlyph(*skin, part, 2, kSettingsSpecial2Action, &glyphs);
    if (window->page == 3) DrawKeyGlyph(*skin, part, 2, kSettingsMapAction, &glyphs);
}

// Marks the items that depend on where the window was opened or on game progress. Page 0 ties
// image 0 to the platoon name's flag and images 1 and 2 to the intermission origin; page 1 ties
// both images to the title origin, which locks the music options.
void DrawSettingsLockMarks(SkinRecord element, DrawParam* param) {
    const KZT_UIT_SystemWindow_Map* window = SettingsWindowOf(param);
    SkinRecord part = SettingsPartOf(element);
    KZT_Skin* skin = GetSystemSkin();
    if (window == nullptr || part == nullptr) return;
    // During page selection this tone is greyed as well, so available and locked marks look alike
    // until the page is entered.
    const DrawParam normal = SettingsPageTone(*window, param);
    const DrawParam greyed = SettingsAlpha(param, kSettingsGreyed);
    if (window->page == 0) {
        skin->DrawImageSubPart(0, part, 0, const_cast<DrawParam*>(IsGameFlag648Set() ? &normal : &greyed));
        const DrawParam& mode = window->intermissionOrigin != 0 ? normal : greyed;
        skin->DrawImageSubPart(0, part, 1, const_cast<DrawParam*>(&mode));
        skin->DrawImageSubPart(0, part, 2, const_cast<DrawParam*>(&mode));
    } else if (window->page == 1) {
        const DrawParam& music = window->TitleOrigin() ? greyed : normal;
        skin->DrawImageSubPart(0, part, 0, const_cast<DrawParam*>(&music));
        skin->DrawImageSubPart(0, part, 1, const_cast<DrawParam*>(&music));
    }
}

// The position in the table is the layout's element number, so the order must follow the skin.
// Element 0 has no callback.
constexpr SkinCallback kSettingsPageElements[] = {
    nullptr, DrawSettingsCursorBar, DrawSettingsRows, DrawSettingsPageArrows, DrawSettingsPageImages, DrawSettingsGlyphs,
    DrawSettingsLockMarks};

}  // namespace

// An unknown page draws nothing. This check is what the callbacks rely on when they use
// GetSettingsPage without testing it.
void DrawSettingsPage(KZT_UIT_SystemWindow_Map& window) {
    if (const SettingsPage* page = GetSettingsPage(window.page)) DrawWindowLayout(window, page->layoutKey, kSettingsPageElements);
}
