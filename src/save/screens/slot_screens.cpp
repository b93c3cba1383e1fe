/*
 * Runs and draws the slot list and the three-choice selector, both on the one shared state g_list.
 * A screen call first turns keys, pointer and wheel into a new cursor or a choice code, then
 * draws, so the picture already shows that call's input. Drawing goes through named skin parts:
 * the skin calls back into the numbered routines of kCallbacks, which get their SlotScreenData
 * through the draw's user data and read the cursor and the list from g_list. Entries reach the
 * list through SetSlotListEntries, and FormatSlotEntry turns a raw save description into the texts
 * and numbers shown.
 */
#include "base/design_screen.h"
#include "save/screens/slot_screens.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "base/pulse_timers.h"
#include "data/scenario/scenario_table.h"
#include "save/images/save_images.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using namespace dialoginput;

constexpr int kDeleteAction = 29;
constexpr int kSelectorChoices = 3;
constexpr int kSelectorPulseTimer = 6;
constexpr int kListScreenMode = 2;
constexpr uint8_t kPlatformPc = 10;
constexpr uint8_t kPlatformConsole = 2;
constexpr uint8_t kStageSaveKind = 2;
constexpr std::size_t kDescByte98 = 98;
constexpr std::size_t kDescByte100 = 100;
constexpr std::size_t kDescCounter116 = 116;
constexpr uint16_t kDimmed = 128;

// Hit areas of the slot list in normalised screen coordinates.
constexpr float kRowLeft = -1.0f;
constexpr float kRowRight = 0.95f;
constexpr float kRowTop = -0.785f;
// The three rows touch: they start at -0.785, -0.22 and 0.345, and the last one ends at 0.91.
constexpr float kRowHeight = 0.565f;
constexpr float kArrowTop = -0.95f;
constexpr float kArrowBottom = -0.85f;
constexpr float kPreviousArrowLeft = 0.66f;
constexpr float kPreviousArrowRight = 0.74f;
constexpr float kNextArrowLeft = 0.87f;
constexpr float kNextArrowRight = 0.95f;
// The selector's choices (x not shifted).
constexpr float kChoiceLeft = 0.23f;
constexpr float kChoiceRight = 1.77f;
constexpr float kChoiceTop = 0.05f;
// Choices start at 0.05, 0.16 and 0.27; the last one ends at 0.38.
constexpr float kChoiceHeight = 0.11f;

SlotListState g_list;

// Both ends are excluded, so a point exactly on the border of two rows hits neither.
bool Inside(float v, float low, float high) { return v > low && v < high; }

// Integer division counts full pages: nine entries make 3. Below three entries the result is 0,
// which ListInput raises to 1 before it divides by it.
int32_t PageCount() { return g_list.count / kSlotRowsPerPage; }
int32_t Page() { return g_list.cursor / kSlotRowsPerPage; }

// Plays the cue even when the cursor stays where it was; callers that want silence in that case
// compare first, as the hover code does.
void MoveCursor(int32_t to) {
    g_list.cursor = to;
    PlayCue(kCueCursor);
}

// The row of the current page under the point, or -1.
int32_t RowAt(float x, float y) {
    if (!Inside(x, kRowLeft, kRowRight)) return -1;
    for (int32_t i = 0; i < kSlotRowsPerPage; ++i) {
        const float top = kRowTop + kRowHeight * static_cast<float>(i);
        // The count check keeps a row position without an entry from being hit, so an empty list
        // gives -1 everywhere.
        if (Inside(y, top, top + kRowHeight) && Page() * kSlotRowsPerPage + i < g_list.count) return i;
    }
    return -1;
}

// Input of the slot list; returns a choice code or kSlotChoiceNone.
int ListInput() {
    // The first input that matches ends the call, so the order of the checks is the priority:
    // cancel, OK, delete, directions, click, wheel, hover.
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        return kSlotChoiceCancel;
    }
    if (Triggered(kOk)) {
        PlayCue(kCueDecide);
        return g_list.cursor;
    }
    if (Triggered(kDeleteAction)) return kSlotChoiceDelete;
    // The moves below need at least one entry: with a count of 0, Up at cursor 0 would set the
    // cursor to -1.
    if (g_list.count <= 0) return kSlotChoiceNone;
    // At least 1, because the page steps below take a remainder by it and a list of one or two
    // entries has a PageCount of 0.
    const int32_t pages = PageCount() > 0 ? PageCount() : 1;
    if (Repeated(kUp)) {
        // Up and Down walk the whole list across page borders and wrap: with nine entries, Up at 0
        // goes to 8 and Down at 8 goes to 0.
        MoveCursor(g_list.cursor > 0 ? g_list.cursor - 1 : g_list.count - 1);
        return kSlotChoiceNone;
    }
    if (Repeated(kDown)) {
        MoveCursor(g_list.cursor < g_list.count - 1 ? g_list.cursor + 1 : 0);
        return kSlotChoiceNone;
    }
    if (Repeated(kRight)) {
        // Lands on the first row of the new page and wraps: with three pages, cursor 7 is on page
        // 2, (2 + 1) % 3 is 0, so the cursor becomes 0.
        MoveCursor(((Page() + 1) % pages) * kSlotRowsPerPage);
        return kSlotChoiceNone;
    }
    if (Repeated(kLeft)) {
        // Adding the page count before subtracting keeps the remainder from going negative: on
        // page 0 of 3, (0 + 3 - 1) % 3 is 2, so the cursor becomes 6.
        MoveCursor(((Page() + pages - 1) % pages) * kSlotRowsPerPage);
        return kSlotChoiceNone;
    }
    const Pointer pointer = ReadPointer();
    // The row and arrow limits are in centred skin coordinates, so the design position has to be
    // converted before the tests.
    const float x = DesignXToSkinCentred(pointer.x);
    const float y = DesignYToSkinCentred(pointer.y);
    if (pointer.click) {
        if (const int32_t row = RowAt(x, y); row >= 0) {
            // One click both moves the cursor and decides; the decide cue replaces the cursor cue
            // that MoveCursor would play.
            g_list.cursor = Page() * kSlotRowsPerPage + row;
            PlayCue(kCueDecide);
            return g_list.cursor;
        }
        if (Inside(y, kArrowTop, kArrowBottom)) {
            if (Inside(x, kPreviousArrowLeft, kPreviousArrowRight)) {
                // Unlike the Left and Right keys, the arrows stop at the first and last page.
                // There the click only puts the cursor on the page's first row.
                MoveCursor(Page() > 0 ? (Page() - 1) * kSlotRowsPerPage : 0);
            } else if (Inside(x, kNextArrowLeft, kNextArrowRight)) {
                MoveCursor((Page() < pages - 1 ? Page() + 1 : Page()) * kSlotRowsPerPage);
            } else {
                // A click in the arrow band beside both arrows also returns the cursor to the
                // first row of the current page.
                MoveCursor(Page() * kSlotRowsPerPage);
            }
            return kSlotChoiceNone;
        }
    }
    const MouseState& mouse = GetMouseState();
    const bool mouseOn = mouse.enabled != 0 && GetInputManager().enabled != 0;
    if (mouseOn && mouse.wheel != 0 && GetSoundManager().IsBgmPlayIdle() != 0) {
        // A negative wheel value goes to the next page, a positive one to the previous, without
        // wrapping. At the end of the list the cursor stays and no cue plays.
        if (mouse.wheel < 0 && Page() < pages - 1) MoveCursor((Page() + 1) * kSlotRowsPerPage);
        if (mouse.wheel > 0 && Page() > 0) MoveCursor((Page() - 1) * kSlotRowsPerPage);
        return kSlotChoiceNone;
    }
    // Hover counts only when the pointer has moved; otherwise a resting mouse would pull the
    // cursor back after each key press.
    if (pointer.moved) {
        const int32_t row = RowAt(x, y);
        // Skipping the row already under the cursor keeps the cue from repeating while the pointer
        // moves inside it.
        if (row >= 0 && Page() * kSlotRowsPerPage + row != g_list.cursor) {
            MoveCursor(Page() * kSlotRowsPerPage + row);
        }
    }
    return kSlotChoiceNone;
}

// Same priority scheme as ListInput, over the three fixed choices. Moving to another choice
// restarts the pulse timer; deciding does not. Returns 0 to 2 only on OK or a click, so a plain
// move is seen through g_list.selector alone.
int SelectorInput() {
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        return kSlotChoiceCancel;
    }
    if (Triggered(kOk)) {
        PlayCue(kCueDecide);
        return g_list.selector;
    }
    if (Repeated(kUp)) {
        g_list.selector = g_list.selector > 0 ? g_list.selector - 1 : kSelectorChoices - 1;
        PlayCue(kCueCursor);
        RestartPulseTimer(kSelectorPulseTimer, true);
        return kSlotChoiceNone;
    }
    if (Repeated(kDown)) {
        g_list.selector = g_list.selector < kSelectorChoices - 1 ? g_list.selector + 1 : 0;
        PlayCue(kCueCursor);
        RestartPulseTimer(kSelectorPulseTimer, true);
        return kSlotChoiceNone;
    }
    const Pointer pointer = ReadPointer();
    // Not the centred conversion that the list uses: the choices span 0.23 to 1.77 in x, while y
    // is centred as usual.
    const float x = DesignXToSkin(pointer.x);
    const float y = DesignYToSkinCentred(pointer.y);
    // Stays -1 when the pointer is outside the choices, and both the click and the hover test
    // below depend on that.
    int32_t over = -1;
    if (Inside(x, kChoiceLeft, kChoiceRight)) {
        for (int32_t i = 0; i < kSelectorChoices; ++i) {
            const float top = kChoiceTop + kChoiceHeight * static_cast<float>(i);
            if (Inside(y, top, top + kChoiceHeight)) over = i;
        }
    }
    if (over >= 0 && pointer.click) {
        g_list.selector = over;
        PlayCue(kCueDecide);
        return over;
    }
    if (over >= 0 && pointer.moved && over != g_list.selector) {
        g_list.selector = over;
        PlayCue(kCueCursor);
        RestartPulseTimer(kSelectorPulseTimer, true);
    }
    return kSlotChoiceNone;
}

// Copies the bytes instead of casting the pointer, since the offset into the byte array need not
// be aligned for a 32-bit read. The value is taken in the machine's own byte order, and offset + 4
// must lie within the description.
uint32_t ReadU32(const SlotEntry& entry, std::size_t offset) {
    uint32_t v = 0;
    std::memcpy(&v, entry.description.data() + offset, sizeof v);
    return v;
}

// ---- drawing ----

const SlotEntry* ListedEntry(int32_t index) {
    // Null stands for no entry, so callers can ask for a row beyond the end of the list or for the
    // cursor of an empty one. The stored pointer may be null as well, so the result has to be
    // tested.
    if (g_list.entries == nullptr || index < 0 || index >= g_list.count) return nullptr;
    return g_list.entries[index];
}

SlotScreenData* DataOf(DrawParam* param) {
    return param != nullptr ? static_cast<SlotScreenData*>(param->userData) : nullptr;
}

// Half brightness for one draw: the scale and the flags that apply it to red, green and blue (a scale without the
// flags draws at full brightness).
void Dim(DrawParam& p) {
    p.brightness = kDimmed;
    p.flags |= drawflag::kBrightness;
}

// The callbacks receive the sub-part that triggered them, but the texts and images to fill belong
// to the part it points to. Null when there is no skin or no sub-part, which the drawing routines
// test for.
SkinRecord TargetOf(SkinRecord subPart) {
    const KZT_Skin* skin = GetSystemSkin();
    return skin != nullptr && subPart != nullptr ? skin->GetSubPartTarget(subPart) : nullptr;
}

// 1: image sub-part 0, lit by the data's flag.
void DrawLitImage(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const SlotScreenData* data = DataOf(param);
    SkinRecord part = TargetOf(subPart);
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    // Works on a copy, because the skin's own parameters must not stay dimmed for what is drawn
    // after this.
    DrawParam p = *param;
    // Missing data counts as a clear flag and draws dimmed.
    if (data == nullptr || data->flag == 0) Dim(p);
    skin->DrawImageSubPart(0, part, 0, &p);
}

// 2: three kind-21 sub-parts with the values {1, 1, 1}, {1, 1, 1}, {1, 29, 1}.
void DrawProgramTriple(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = TargetOf(subPart);
    if (skin == nullptr || part == nullptr) return;
    static int32_t values[3][3] = {{1, 1, 1}, {1, 1, 1}, {1, 29, 1}};
    for (int i = 0; i < 3; ++i) skin->DrawSubPart21WithData(values[i], 0, part, i, param);
}

// 4: the two tab labels; the one the data does not select is dimmed.
void DrawTabs(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const SlotScreenData* data = DataOf(param);
    SkinRecord part = TargetOf(subPart);
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    const char* keys[2] = {"BTKW_CROSSDATALOAD_SYSTEM", "BTKW_CROSSDATALOAD_STAGE"};
    // Without data the second tab, the stage one, is shown as selected.
    const int selected = data != nullptr ? data->flag : 1;
    for (int i = 0; i < 2; ++i) {
        DrawParam p = *param;
        if (i != selected) Dim(p);
        skin->DrawTextSubPart(GetSysText(keys[i], 0), part, i, &p, 0);
    }
}

void DrawFirstEntry(SkinRecord subPart, DrawParam* param) {
    const SlotScreenData* data = DataOf(param);
    // Draws nothing when the slot is null, as happens for an empty list.
    if (data != nullptr && data->entries[0] != nullptr) DrawSlotEntry(*data->entries[0], TargetOf(subPart), param);
}

void DrawSecondEntry(SkinRecord subPart, DrawParam* param) {
    const SlotScreenData* data = DataOf(param);
    if (data != nullptr && data->entries[1] != nullptr) DrawSlotEntry(*data->entries[1], TargetOf(subPart), param);
}

// 8: the current page's three rows, then the page indicator.
void DrawPage(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = TargetOf(subPart);
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    const int32_t page = Page();
    for (int32_t i = 0; i < kSlotRowsPerPage; ++i) {
        SkinRecord row = skin->FindSubPart(part, skinfmt::kTablePartGroup, i);
        if (row == nullptr) continue;
        // A fresh copy for each row, so neither the offset nor the dimming of one row carries over
        // to the next.
        DrawParam p = *param;
        AddPartOffset(skin, row, &p);
        // Only the cursor's row stays bright: cursor 4 is on page 1, whose rows hold 3, 4 and 5,
        // so the middle one is lit.
        const int32_t index = page * kSlotRowsPerPage + i;
        if (index != g_list.cursor) Dim(p);
        SkinRecord rowPart = skin->GetSubPartTarget(row);
        skin->DrawImageSubPart(0, rowPart, 0, &p);
        // The row's background is already drawn at this point, so a position without an entry
        // appears as an empty row.
        if (const SlotEntry* entry = ListedEntry(index); entry != nullptr) DrawSlotEntry(*entry, rowPart, &p);
    }
    // Pages count from 0 inside and from 1 on screen; the second number is the total.
    skin->DrawNumberSubPart(page + 1, part, 0, param);
    skin->DrawNumberSubPart(PageCount(), part, 1, param);
}

// 10: the gauge's repeated sub-parts, moved by the part's step (the data's flag counts them).
void DrawGauge(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const SlotScreenData* data = DataOf(param);
    SkinRecord part = TargetOf(subPart);
    if (skin == nullptr || part == nullptr || param == nullptr || data == nullptr) return;
    for (int i = 0; i < data->flag; ++i) {
        DrawParam p = *param;
        // A flag of 3 draws the image at x offsets 0, 0.02 and 0.04; a flag of 0 draws nothing.
        p.x += 0.02f * static_cast<float>(i);
        skin->DrawImageSubPart(0, part, 0, &p);
    }
}

// 11: the selector's three choices (the cursor's lit) and its comment.
void DrawSelectorTexts(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = TargetOf(subPart);
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    const char* keys[4] = {"BTKW_CROSSAVE_TARGETSELECT_HARD_PC", "BTKW_CROSSAVE_TARGETSELECT_QUIT_PC",
                           "BTKW_CROSSAVE_TARGETSELECT_CANCEL_PC", "BTKW_CROSSAVE_TARGETSELECT_COMMENT1"};
    for (int i = 0; i < 4; ++i) {
        DrawParam p = *param;
        // Index 3 is the comment line, which is not a choice and therefore stays at full
        // brightness.
        if (i < kSelectorChoices && i != g_list.selector) Dim(p);
        skin->DrawTextSubPart(GetSysText(keys[i], 0), part, i, &p, 0);
    }
}

// 14: image sub-part 0 when the data's flag is clear.
void DrawUnlitImage(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const SlotScreenData* data = DataOf(param);
    SkinRecord part = TargetOf(subPart);
    // The counterpart of DrawLitImage: a set flag suppresses the image. Missing data counts as a
    // clear flag, so the image is drawn.
    if (skin == nullptr || part == nullptr || (data != nullptr && data->flag != 0)) return;
    skin->DrawImageSubPart(0, part, 0, param);
}

// 15: the overwrite comment.
void DrawOverwriteComment(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const SlotScreenData* data = DataOf(param);
    SkinRecord part = TargetOf(subPart);
    if (skin == nullptr || part == nullptr || data == nullptr || data->entries[0] == nullptr) return;
    // The first entry is the save's target: an empty slot gets the text for a new save, and other
    // states, a broken slot included, get the overwrite text.
    const char* key = data->entries[0]->status == kSlotEmpty ? "BTKW_CROSSAVE_OWC_COMMENT_NEW"
                                                              : "BTKW_CROSSAVE_OWC_COMMENT_OVERWRITE";
    skin->DrawTextSubPart(GetSysText(key, 0), part, 0, param, 0);
}

// 17: the data's two texts.
void DrawDataTexts(SkinRecord subPart, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    const SlotScreenData* data = DataOf(param);
    SkinRecord part = TargetOf(subPart);
    if (skin == nullptr || part == nullptr || data == nullptr) return;
    for (int i = 0; i < 2; ++i) {
        if (data->texts[static_cast<std::size_t>(i)] != nullptr) {
            skin->DrawTextSubPart(data->texts[static_cast<std::size_t>(i)], part, i, param, 0);
        }
    }
}

// The position in the table is the callback number the skin data refers to, so entries must not be
// moved or closed up; a number without a routine keeps its null.
constexpr std::array<SkinCallback, kSlotScreenCallbackCount> kCallbacks = {
    nullptr,          &DrawLitImage,     &DrawProgramTriple, nullptr,           &DrawTabs,        nullptr,
    &DrawFirstEntry,  nullptr,           &DrawPage,          nullptr,           &DrawGauge,       &DrawSelectorTexts,
    nullptr,          &DrawSecondEntry,  &DrawUnlitImage,    &DrawOverwriteComment, nullptr,       &DrawDataTexts,
};

void DrawSkinPart(const char* name, SlotScreenData& data) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    // The skin gets a bare pointer to the caller's data, which lives on the stack of the screen
    // routine. It is valid only during this draw.
    param.userData = &data;
    skin->DrawPartByName(name, &param, kCallbacks);
}

}  // namespace

const SlotListState& GetSlotListState() { return g_list; }

int SlotListScreen(int flags) {
    int result = kSlotChoiceNone;
    if ((flags & kSlotScreenInput) != 0) result = ListInput();
    if ((flags & kSlotScreenDraw) != 0) {
        g_list.screenMode = kListScreenMode;
        SlotScreenData data;
        data.flag = 1;  // the stage tab
        // Read after the input step, so the detail shown belongs to the new cursor; null when the
        // list is empty.
        data.entries[0] = ListedEntry(g_list.cursor);
        DrawSkinPart("KZFK_CrossSave_Title", data);
        DrawSkinPart("KZFK_CrossSave_2_Data_Stage", data);
    }
    return result;
}

int TargetSelectScreen(int flags) {
    int result = kSlotChoiceNone;
    if ((flags & kSlotScreenInput) != 0) result = SelectorInput();
    if ((flags & kSlotScreenDraw) != 0) {
        SlotScreenData data;
        data.flag = static_cast<uint8_t>(g_list.selector);
        DrawSkinPart("KZFK_DL_Hanyo_CrossSave_1", data);
    }
    return result;
}

// Keeps the caller's array without copying it, so the array and its entries must stay alive while
// the list is in use. A null array or a negative count gives an empty list. The cursor is left as
// it is; ResetSlotListCursor sets it to 0.
void SetSlotListEntries(const SlotEntry* const* entries, int32_t count) {
    g_list.entries = entries;
    g_list.count = entries != nullptr && count > 0 ? count : 0;
}

int32_t GetSlotListCursor(int flags) { return (flags & kSlotScreenInput) != 0 ? g_list.cursor : -1; }

void ResetSlotListState(int32_t selector) {
    // Taken before the state is cleared. With selector 2 the argument is ignored and 2 stays; with
    // selector 0 and argument 1 it becomes 1.
    const int32_t keptSelector = g_list.selector < 1 ? selector : g_list.selector;
    g_list = SlotListState{};
    g_list.selector = keptSelector;
}

void ResetSlotListCursor() { g_list.cursor = 0; }

void FormatSlotEntry(const SlotEntry& entry, SlotEntryTexts& out) {
    out = SlotEntryTexts{};
    // For an unused or broken slot the description is not read at all: the label tells the state,
    // the other texts become dashes, and numbersShown stays false so DrawSlotEntry stops after the
    // texts.
    if (entry.status != kSlotValid) {
        out.keys = {entry.status == kSlotBroken ? "BTKW_CSAVE_BROKEN" : "BTKW_CSAVE_UNUSE", "BTKW_BAR_2_7",
                    "BTKW_BAR_2_7", "BTKW_BAR_2_4"};
        out.label = GetSysText(out.keys[0], 0);
        out.highlighted = true;
        const char* dash = GetSysText("BTKW_BAR_2_7", 0);
        std::snprintf(out.time, sizeof out.time, "%s", dash != nullptr ? dash : "");
        std::snprintf(out.scenario, sizeof out.scenario, "%s", dash != nullptr ? dash : "");
        const char* shortDash = GetSysText("BTKW_BAR_2_4", 0);
        std::snprintf(out.nickname, sizeof out.nickname, "%s", shortDash != nullptr ? shortDash : "");
        return;
    }
    const uint8_t platform = entry.description[offsetof(SaveDescription, platform)];
    out.keys[0] = platform == kPlatformPc         ? "BTKW_DLC_HARD_PC"
                  : platform == kPlatformConsole ? "BTKW_DLC_HARD_PS4"
                                                 : "BTKW_DLC_HARD_VITA";
    out.label = GetSysText(out.keys[0], 0);
    out.highlighted = platform == kPlatformPc || platform == kPlatformConsole;
    plat::os::FileTime local{0};
    plat::os::CalendarTime t{};
    // If either conversion fails, the time stays the empty string set at the top.
    if (plat::os::ToLocalFileTime(entry.time, local) && plat::os::ToCalendarTime(local, t)) {
        std::snprintf(out.time, sizeof out.time, "%04d-%02d-%02d  %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                      t.minute, t.second);
    }
    // The stage name ends inside its field (the flow cut it there).
    char stage[sizeof(SaveDescription::stageName)] = {};
    // Copies one byte less than the field, so the zeroed last byte ends the string even when the
    // field is full.
    std::memcpy(stage, entry.description.data() + offsetof(SaveDescription, stageName), sizeof stage - 1);
    FormatScenarioTitle(stage, out.scenario, sizeof out.scenario);
    if (entry.description[offsetof(SaveDescription, kind)] == kStageSaveKind) {
        char caption[64];
        GetScenarioClearCaptionKey(stage, caption, sizeof caption);
        // The clear caption goes directly behind the title in the same buffer; snprintf cuts it to
        // the space left and keeps the terminator.
        const std::size_t used = std::strlen(out.scenario);
        if (caption[0] != '\0' && used < sizeof out.scenario) {
            std::snprintf(out.scenario + used, sizeof out.scenario - used, "%s", caption);
        }
    }
    std::memcpy(out.nickname, entry.description.data() + offsetof(SaveDescription, nickname),
                sizeof(SaveDescription::nickname) - 1);
    out.nickname[sizeof(SaveDescription::nickname) - 1] = '\0';
    out.numbersShown = true;
    // The index in numbers is also the number sub-part that DrawSlotEntry fills, so changing this
    // order moves values to other places on the screen.
    out.numbers[0] = entry.description[offsetof(SaveDescription, level)];
    out.numbers[1] = static_cast<int32_t>(ReadU32(entry, offsetof(SaveDescription, hours)));
    out.numbers[2] = static_cast<int32_t>(ReadU32(entry, offsetof(SaveDescription, minutes)));
    out.numbers[3] = static_cast<int32_t>(ReadU32(entry, offsetof(SaveDescription, seconds)));
    out.numbers[4] = entry.description[kDescByte100];
    out.numbers[5] = static_cast<int32_t>(ReadU32(entry, offsetof(SaveDescription, totalTurn)));
    out.numbers[6] = static_cast<int32_t>(ReadU32(entry, offsetof(SaveDescription, money)));
    out.numbers[7] = static_cast<int32_t>(ReadU32(entry, kDescCounter116));
    out.numbers[8] = entry.description[kDescByte98];
}

void DrawSlotEntry(const SlotEntry& entry, SkinRecord part, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || part == nullptr || param == nullptr) return;
    SlotEntryTexts texts;
    FormatSlotEntry(entry, texts);
    DrawParam label = *param;
    // Only the label's copy gets the other palette entry; time, title and nickname keep the
    // caller's colours.
    if (texts.highlighted) label.paletteIndex = 1;
    if (texts.label != nullptr) skin->DrawTextSubPart(texts.label, part, 0, &label, 0);
    skin->DrawTextSubPart(texts.time, part, 1, param, 0);
    skin->DrawTextSubPart(texts.scenario, part, 2, param, 0);
    skin->DrawTextSubPart(texts.nickname, part, 3, param, 0);
    if (!texts.numbersShown) return;
    // A level of 0 leaves its place blank, while the other numbers are drawn even when they are 0.
    if (texts.numbers[0] != 0) skin->DrawNumberSubPart(texts.numbers[0], part, 0, param);
    for (int n = 1; n < 9; ++n) {
        // Indices 2 and 3 are the minutes and seconds of the play time, which use the separate
        // zero drawing call.
        if (n == 2 || n == 3) {
            skin->DrawNumberSubPartZero(texts.numbers[n], part, n, param);
        } else {
            skin->DrawNumberSubPart(texts.numbers[n], part, n, param);
        }
    }
}

const std::array<SkinCallback, kSlotScreenCallbackCount>& SlotScreenCallbacks() { return kCallbacks; }
