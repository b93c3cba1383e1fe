/*
 * Runs two settings windows: one picks a quick command for each of two lists, the other steps the
 * screen size. Opening turns the stored option bytes into row or step indexes, and each update
 * handles input first and then draws through a table of skin callbacks that find the window again
 * in the user data. The first window stores its choices when it closes, the second stores every
 * step at once. Leaving with a changed value goes through a report dialog, and a close request is
 * acted on at the top of the input handlers.
 */
#include "base/design_screen.h"
#include "intermission/settings/quick_command_window.h"

#include "app/progress/option_settings.h"
#include "base/pulse_timers.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/skin/skin_programs.h"
#include "intermission/settings/settings_window.h"
#include "data/providers/im_resources.h"
#include "draw2d/providers/map_loop.h"
#include "ui/dialogs/confirm_dialogs.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/window_layout.h"

#include <algorithm>

namespace {

using namespace dialoginput;

constexpr int kQuickHelpAction = 24;
constexpr int kQuickChoicePulse = 6;
constexpr int32_t kQuickDirectionGlyph = 48;
constexpr float kQuickSlideFromY = -0.1f;
constexpr const char* kQuickLayout = "KZFK_List_Sys_QuickCommand";
// Indexed by the screen-size window's mode, so the "_B" layout belongs to mode 0 and "_A" to mode
// 1.
constexpr const char* kScreenSizeLayouts[2] = {"KZFK_DL_Select_Sys__ScreenSize_B", "KZFK_DL_Select_Sys__ScreenSize_A"};
constexpr int32_t kChoiceCounts[2] = {kQuickMapChoices, kQuickUnitChoices};
// Each row lists the keys from the top choice down. The second list is shorter, so a null fills
// its row; the bounds check in GetQuickCommandKey uses the list's own count and never reaches it.
constexpr const char* kQuickKeys[2][kQuickMapChoices] = {
    {"BTKW_SWM_QC_MAP_PHASEEND", "BTKW_SWM_QC_MAP_SEARCH", "BTKW_SWM_QC_MAP_TEAMLIST", "BTKW_SWM_QC_MAP_SAVE",
     "BTKW_SWM_QC_MAP_NONE"},
    {"BTKW_SWM_QC_UNIT_TRANSFORM", "BTKW_SWM_QC_UNIT_SPIRIT", "BTKW_SWM_QC_UNIT_ABILITY", "BTKW_SWM_QC_UNIT_NONE",
     nullptr},
};
// Pointer columns of the two lists (normalised): left x, width, first choice's top, choice pitch.
constexpr float kColumnX[2] = {-0.67f, 0.28f};
constexpr float kColumnWidth = 0.41f;
constexpr float kChoiceTop = -0.32f;
// The pitches differ because the lists do: five choices of 0.135 take 0.675 and four of 0.17 take
// 0.68, so both columns end at nearly the same height.
constexpr float kChoicePitch[2] = {0.135f, 0.17f};
constexpr uint16_t kQuickGreyed = 96;

// The choice (0..count - 1) of the list column under the point; -1 outside every choice.
int32_t QuickChoiceAt(int32_t list, float x, float y) {
    // Both tests are strict, so a point exactly on an edge belongs to no choice. The same height
    // can mean different choices: y = 0 is choice 2 in list 0 (-0.05 to 0.085) but choice 1 in
    // list 1 (-0.15 to 0.02).
    if (!(x > kColumnX[list] && x < kColumnX[list] + kColumnWidth)) return -1;
    for (int32_t j = 0; j < kChoiceCounts[list]; ++j) {
        const float top = kChoiceTop + static_cast<float>(j) * kChoicePitch[list];
        if (y > top && y < top + kChoicePitch[list]) return j;
    }
    return -1;
}

// Used for a change of list and for a screen-size step. Moving up or down within a list, or
// clicking, plays the cue without restarting the timer.
void QuickCursorMoved() {
    PlayCue(kCueCursor);
    RestartPulseTimer(kQuickChoicePulse, true);
}

void QuickPointer(KZT_UIT_SystemWindow_Quick& window) {
    const Pointer pointer = ReadPointer();
    // A resting pointer is ignored; otherwise it would pull the current list back to its column
    // after every key press.
    if (!pointer.click && !pointer.moved) return;
    // The column constants are in the skin's centred coordinates, so the pointer is converted
    // before the hit test.
    const float x = DesignXToSkinCentred(pointer.x);
    const float y = DesignYToSkinCentred(pointer.y);
    for (int32_t list = 0; list < 2; ++list) {
        const int32_t choice = QuickChoiceAt(list, x, y);
        if (choice < 0) continue;
        if (pointer.click) {
            // A click on what is already chosen ends here without a sound.
            if (list == window.CurrentList() && choice == window.choices[list]) return;
            window.CurrentList() = list;
            window.choices[list] = choice;
            PlayCue(kCueCursor);
        } else {
            // Hovering changes only the current list. The choice in it changes by a click or the
            // keys, so passing over a column can't alter a setting.
            window.CurrentList() = list;
        }
        return;
    }
}

// The screen-size report's end: the window closes; under a settings window it also stops drawing and wakes it.
int CloseScreenSizeOnReport(KZT_UITask* report) {
    KZT_UITask* window = report->parent;
    if (window == nullptr) return 1;
    // The window doesn't end here. HandleScreenSizeInput finds the close request, notifies the
    // parent and returns 1, so the suspension is lifted along with it.
    window->RemoveStateFlags(kTaskSuspended);
    window->AddStateFlags(kTaskCloseRequest);
    if (window->parent != nullptr && window->parent->kind == kSystemWindowMapTask) {
        window->AddStateFlags(kTaskDrawOff);
        KZT_UITask::NotifyParent(window, 3);
    }
    return 1;
}

// Element 1 of the quick window: the description of the current list's choice (its system text) and every choice
// label (texts 1..9 of the option-label part, drawn with the skin's own strings).
void DrawQuickChoices(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    // The user data is read as a plain task first and then checked for its real type. A task of
    // another kind gives null, and the element draws nothing.
    const auto* window = param != nullptr ? dynamic_cast<const KZT_UIT_SystemWindow_Quick*>(
                                                static_cast<const KZT_UITask*>(param->userData))
                                          : nullptr;
    SkinRecord part = skin != nullptr && element != nullptr ? skin->GetSubPartTarget(element) : nullptr;
    if (window == nullptr || part == nullptr) return;
    // The mask limits the selector to 0 or 1, the two cursors there are.
    const int32_t current = window->cursors[window->cursorSelector & 1];
    if (const char* text = GetSysTextLine(GetQuickCommandKey(current, window->choices[current]), 0)) {
        skin->DrawTextSubPart(text, part, 0, param, 0);
    }
    SkinRecord labels = skin->GetSubPartTarget(skin->FindSubPart(part, skinfmt::kTablePartGroup, 0));
    // The label number runs on through both lists and isn't reset between them. With five choices
    // in list 0, choice 2 of list 1 is text 1 + 5 + 2 = 8.
    int32_t n = 1;
    for (int32_t list = 0; list < 2; ++list) {
        for (int32_t j = 0; j < kChoiceCounts[list]; ++j, ++n) {
            DrawParam label = *param;
            // There are three looks. The current list's choice takes the colour of the description
            // text, the other list's unchosen labels are dimmed, and the rest stay plain, so the
            // other list's choice remains readable.
            if (list == current && j == window->choices[list]) {
                uint32_t colour = 0;
                uint8_t palette = 0;
                skin->GetTextSubPartColor(skin->FindSubPart(part, skinfmt::kTableText, 0), &colour, &palette, 1);
                label.colorOverride = colour;
                label.flags |= drawflag::kColorOverride;
            } else if (list != current && j != window->choices[list]) {
                label.flags |= drawflag::kAlpha;
                label.alpha = kQuickGreyed;
            }
            // The label is the option-label part's own text; the key only gives the description.
            if (labels != nullptr) skin->DrawTextSubPart(nullptr, labels, n, &label, 0);
        }
    }
}

// Elements 2 and 3: the row frame of the current list (element number = current list + 2).
template <int32_t List>
void DrawQuickFrame(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const auto* window = param != nullptr ? dynamic_cast<const KZT_UIT_SystemWindow_Quick*>(
                                                static_cast<const KZT_UITask*>(param->userData))
                                          : nullptr;
    if (skin == nullptr || window == nullptr || element == nullptr) return;
    // Both instances are called whenever the layout is drawn, and this test lets just one of them
    // through.
    if (window->cursors[window->cursorSelector & 1] != List) return;
    skin->RunPart(skin->GetSubPartTarget(element), param);
}

// Element 6: the direction glyph 48 and Cancel.
void DrawQuickGlyphs(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = skin != nullptr && element != nullptr ? skin->GetSubPartTarget(element) : nullptr;
    if (part == nullptr || param == nullptr) return;
    DrawKeyGlyph(*skin, part, 0, kQuickDirectionGlyph, param);
    DrawKeyGlyph(*skin, part, 1, kCancel, param);
}

// The position in the table is the element number, so the nulls hold places open. Removing one
// would hand the later callbacks the wrong elements.
constexpr SkinCallback kQuickElements[] = {nullptr, DrawQuickChoices, DrawQuickFrame<0>, DrawQuickFrame<1>,
                                           nullptr, nullptr,          DrawQuickGlyphs};

// Element 1 of the screen-size window: index - 9, the gauge filled to index + 1 and the custom-size text.
void DrawScreenSizeGauge(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const auto* window = param != nullptr ? dynamic_cast<const KZT_UIT_SystemWindow_ScreenSize*>(
                                                static_cast<const KZT_UITask*>(param->userData))
                                          : nullptr;
    SkinRecord part = skin != nullptr && element != nullptr ? skin->GetSubPartTarget(element) : nullptr;
    if (window == nullptr || part == nullptr) return;
    // Index 0 shows -9 with the gauge at 1. The gauge value equals the option byte that
    // HandleScreenSizeInput stores for that index.
    skin->DrawNumberSubPart(window->index - 9, part, 0, param);
    skin->DrawSubPart21(window->index + 1, part, 0, param);
    if (const char* text = GetSysTextLine("BTKW_SWM_SCREEN_SIZE_CUSTOM", 0)) {
        skin->DrawTextSubPart(text, part, 0, param, 0);
    }
}

constexpr SkinCallback kScreenSizeElements[] = {nullptr, DrawScreenSizeGauge};

// Lives as long as the program and is handed out by reference, so whoever uses it must not delete
// it.
KZT_UIT_SystemWindow_ScreenSize g_bootScreenSize;

}  // namespace

const char* GetQuickCommandKey(int32_t list, int32_t choice) {
    if (list < 0 || list > 1 || choice < 0 || choice >= kChoiceCounts[list]) return nullptr;
    return kQuickKeys[list][choice];
}

int KZT_UIT_SystemWindow_Quick::Open(void*, const KZT_TagCoordSet* link) {
    TakeOpenLink(link);
    ApplyItemLayout(kQuickLayout);
    // Drawing takes the current list from the cursor this selector picks, so the selector is reset
    // before the list.
    cursorSelector = 0;
    CurrentList() = 0;
    StartSlide(*this, 1, 0.0f, kQuickSlideFromY, 0.0f, 0.0f, 0);
    // The stored bytes count from the bottom row up, so they are turned round here and back again
    // in Close. A map byte of 3 gives row 1, which Close stores as 4 - 1 = 3. A byte too large,
    // such as 7, gives -3 and is clamped to row 0.
    choices[0] = std::clamp(4 - GetOptionByte(OptionByte::QuickCommandMap), 0, kQuickMapChoices - 1);
    choices[1] = std::clamp(3 - GetOptionByte(OptionByte::QuickCommandUnit), 0, kQuickUnitChoices - 1);
    // Taken after the clamp, so a corrected byte doesn't count as a change by the player.
    choicesAtOpen[0] = choices[0];
    choicesAtOpen[1] = choices[1];
    return 0;
}

int KZT_UIT_SystemWindow_Quick::Update(int) {
    if ((stateFlags & kTaskInputOff) == 0) {
        // A nonzero result returns before the drawing, so the window isn't drawn in the frame in
        // which it ends.
        if (const int result = HandleQuickCommandInput(*this); result != 0) return result;
    }
    if ((stateFlags & (kTaskDrawOff | kTaskCloseRequest)) == 0) {
        DrawIntermissionBgAt(0);
        DrawWindowLayout(*this, kQuickLayout, kQuickElements);
    }
    return 0;
}

void KZT_UIT_SystemWindow_Quick::Close(int) {
    // Both bytes are written whether or not they changed. Cancel doesn't restore the choices from
    // opening, so what is selected at that moment is what gets stored.
    SetOptionByte(OptionByte::QuickCommandMap, 4 - choices[0]);
    SetOptionByte(OptionByte::QuickCommandUnit, 3 - choices[1]);
}

// Returns 1 when the window is to end and 0 when it goes on. The first matching key takes the
// frame, and the pointer is looked at only when no key matched.
int HandleQuickCommandInput(KZT_UIT_SystemWindow_Quick& window) {
    if ((window.stateFlags & kTaskCloseRequest) != 0) {
        KZT_UITask::NotifyParent(&window, 3);
        return 1;
    }
    int32_t& list = window.CurrentList();
    // With just two lists, left and right do the same: both switch to the other one.
    if (Repeated(kLeft) || Repeated(kRight)) {
        list = list == 0 ? 1 : 0;
        QuickCursorMoved();
        return 0;
    }
    if (Triggered(kUp) || Triggered(kDown)) {
        const int32_t count = kChoiceCounts[list];
        const int32_t delta = Triggered(kUp) ? -1 : 1;
        // Adding the count keeps the sum from going negative, so the choice wraps at both ends: up
        // from row 0 of five gives (0 - 1 + 5) % 5 = 4. If up and down trigger together, up wins.
        window.choices[list] = (window.choices[list] + delta + count) % count;
        PlayCue(kCueCursor);
        return 0;
    }
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        // Compares values, so a choice moved away and back again counts as unchanged. While the
        // report is open the window stays; if the report can't be opened, control falls through
        // and the window closes at once.
        if (window.choices[0] != window.choicesAtOpen[0] || window.choices[1] != window.choicesAtOpen[1]) {
            if (OpenReportDialogText(&window, GetSysTextLine("BTKW_SWM_QC_CHANGED", 0), &CloseParentOnReport, 0,
                                     0) != nullptr) {
                return 0;
            }
        }
        KZT_UITask::NotifyParent(&window, 3);
        return 1;
    }
    if (Triggered(kQuickHelpAction)) {
        OpenHelpMessage("KHKW_QUICK_CMD");
        return 0;
    }
    QuickPointer(window);
    return 0;
}

int KZT_UIT_SystemWindow_ScreenSize::Open(void* parameters, const KZT_TagCoordSet* link) {
    TakeOpenLink(link);
    // Any nonzero parameter becomes 1, and null or zero becomes 0, so the mode is a valid index
    // into the two layout names.
    mode = parameters != nullptr && *static_cast<const int32_t*>(parameters) != 0 ? 1 : 0;
    StartSlide(*this, 1, 0.0f, kQuickSlideFromY, 0.0f, 0.0f, 0);
    // The option byte counts from 1 and the index from 0. A byte of 0 would give -1 and is clamped
    // to the first step.
    index = std::clamp(GetOptionByte(OptionByte::ScreenSize) - 1, 0, kScreenSizeSteps - 1);
    indexAtOpen = index;
    RequestMapViewHidden(true);
    return 0;
}

int KZT_UIT_SystemWindow_ScreenSize::Update(int) {
    if ((stateFlags & kTaskInputOff) == 0) {
        if (const int result = HandleScreenSizeInput(*this); result != 0) return result;
    }
    // Unlike the quick window, this one is still drawn while a close request is pending. Only the
    // draw-off flag stops it, which CloseScreenSizeOnReport sets under a settings window.
    if ((stateFlags & kTaskDrawOff) == 0) DrawWindowLayout(*this, kScreenSizeLayouts[mode], kScreenSizeElements);
    return 0;
}

int HandleScreenSizeInput(KZT_UIT_SystemWindow_ScreenSize& window) {
    if ((window.stateFlags & kTaskCloseRequest) != 0) {
        KZT_UITask::NotifyParent(&window, 3);
        return 1;
    }
    if (Triggered(kLeft) || Triggered(kRight)) {
        // The steps stop at both ends instead of wrapping. A press at the end still stores the
        // same value again and plays the cue.
        window.index = std::clamp(window.index + (Triggered(kLeft) ? -1 : 1), 0, kScreenSizeSteps - 1);
        SetOptionByte(OptionByte::ScreenSize, window.index + 1);
        QuickCursorMoved();
        return 0;
    }
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        // The value from opening serves only to decide whether the report is shown. The steps are
        // already stored by now, and Cancel doesn't take them back.
        if (window.index != window.indexAtOpen &&
            OpenReportDialogText(&window, GetSysTextLine("BTKW_SWM_SS_CHANGED", 0), &CloseScreenSizeOnReport, 0,
                                 0) != nullptr) {
            return 0;
        }
        KZT_UITask::NotifyParent(&window, 3);
        return 1;
    }
    if (Triggered(kQuickHelpAction)) OpenHelpMessage("KHKW_QUICK_CMD");
    return 0;
}

KZT_UIT_SystemWindow_ScreenSize& GetBootScreenSizeWindow() { return g_bootScreenSize; }
