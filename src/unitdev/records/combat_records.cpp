/*
 * Runs the combat record window: OpenCombatRecords builds the summary and resets the cursor, then
 * StepCombatRecords runs one Update a frame. Update either draws the window and reads its input
 * or, while a sub-screen is open, hands the frame to that sub-screen and takes over again once it
 * reports its end. Choose makes the switch by opening the sub-screen and setting screen. The draw
 * callbacks get the window back from the user data of their DrawParam and only read it, so cursor
 * changes happen in the input code alone.
 */
#include "base/design_screen.h"
#include "unitdev/records/combat_records.h"

#include <string>

#include "app/input/input_actions.h"
#include "app/progress/game_progress.h"
#include "draw2d/renderer2d.h"
#include "draw2d/skin/draw_param.h"
#include "draw2d/skin/image_part.h"
#include "draw2d/skin/skin_format.h"
#include "data/providers/im_resources.h"
#include "draw2d/providers/map_loop.h"
#include "ui/dialogs/dialog_input.h"
#include "data/providers/sys_text.h"
#include "unitdev/lists/list_row_draw.h"
#include "unitdev/progress/emblems.h"
#include "data/unlock_tracking.h"
#include "unitdev/records/best_aces.h"
#include "script/presentation_scenes.h"
#include "unitdev/records/lecture_plate.h"
#include "ui/window_layout.h"
#include "unitdev/shop/factory_shop.h"

using namespace dialoginput;

namespace {

constexpr const char* kCombatRecordLayout = "KZFK_DL_Hanyo_CombatRecord";
constexpr const char* kNotNamedKey = "BTKW_4BAR";
constexpr uint32_t kNotAvailableFlag = drawflag::kDashes;
// Help texts of rows 1 and 2 by column.
constexpr const char* kHelpKeys[2][2] = {
    {"TK_COMB_REC_TOP_LECTURE_HELP", "TK_COMB_REC_TOP_PRODUCT_HELP"},
    {"TK_COMB_REC_TOP_ACE5_HELP", nullptr},
};
// Pointer bands (pointer coordinates normalised to -1..1).
constexpr float kEmblemBandY0 = -0.18f, kEmblemBandY1 = 0.13f;
// Column i starts at i x 0.165 - 0.14, so the five emblems together cover -0.14 to 0.685.
constexpr float kEmblemBandWidth = 0.165f, kEmblemBandLeft = -0.14f;
// Row 1 covers 0.2 to 0.3 and row 2 covers 0.3 to 0.4.
constexpr float kItemBandTop = 0.2f, kItemBandHeight = 0.1f;
constexpr float kItemBandWidth = 0.52f, kItemBandLeft = -0.22f;

KZT_UIT_CombatRecordTop g_window;

const KZT_UIT_CombatRecordTop* WindowOf(const DrawParam* param) {
    return param != nullptr ? static_cast<const KZT_UIT_CombatRecordTop*>(param->userData) : nullptr;
}

// Works on a copy of the parameters, so the not-available flag of one counter does not carry over
// to the parts drawn after it. A negative value counts as not available even when the caller says
// otherwise.
void DrawCounter(KZT_Skin& skin, SkinRecord part, int n, int32_t value, bool available, DrawParam* param) {
    DrawParam shown = *param;
    if (!available || value < 0) {
        shown.flags |= kNotAvailableFlag;
        value = 0;
    }
    skin.DrawNumberSubPart(value, part, n, &shown);
}

// Element 1: the summary, the emblems met, and the text of the item under the cursor.
void DrawSummary(SkinRecord element, DrawParam* param) {
    KZT_Skin* skin = GetSystemSkin();
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    const KZT_UIT_CombatRecordTop* window = WindowOf(param);
    if (part == nullptr || window == nullptr) return;
    const CombatRecordSummary& s = window->summary;
    const bool valid = s.valid != 0;
    listdraw::Text(*skin, part, 0, s.secondName, param);
    // Counter 3 at 0 or less makes counters 2 and 3 both not available.
    const bool pairAvailable = s.counters[3] > 0;
    for (int n = 0; n < 6; ++n) {
        const bool paired = n == 2 || n == 3;
        DrawCounter(*skin, part, n, s.counters[n], valid && (!paired || pairAvailable), param);
    }
    // A copy again: the names and images below are drawn with the unflagged parameters.
    DrawParam gauge = *param;
    if (!valid || s.gauge < 0) gauge.flags |= kNotAvailableFlag;
    listdraw::WordElement(*skin, part, 0, valid && s.gauge >= 0 ? s.gauge : 0, &gauge);
    if (GameFlagGet(kPlatoonNamedFlag) != 0) {
        listdraw::Text(*skin, part, 1, s.platoonName, param);
    } else {
        // A platoon without a name shows the placeholder line twice in a row. The null checks
        // matter because a std::string must not be built from a null pointer.
        const char* bars = GetSysTextLine(kNotNamedKey, 0);
        const std::string twice = std::string(bars != nullptr ? bars : "") + (bars != nullptr ? bars : "");
        listdraw::Text(*skin, part, 1, twice.c_str(), param);
    }
    if (valid) listdraw::Text(*skin, part, 2, s.secondName, param);
    listdraw::Image(*skin, part, 1, 0, param);
    if (GameFlagGet(kProductionFlag) != 0) listdraw::Image(*skin, part, 2, 0, param);
    listdraw::Image(*skin, part, 3, 0, param);
    for (int32_t i = 0; i < kEmblemCount; ++i) {
        const int32_t condition = GetEmblemRow(i).conditionFlag;
        // A negative condition is ruled out before the flag lookup. Emblem i belongs to image part
        // 4 + i, so the emblem rows must keep the order of the layout.
        if (condition >= 0 && GameFlagGet(condition) != 0) listdraw::Image(*skin, part, 4 + i, 0, param);
    }
    // Row 0 takes its text from the emblem, the other rows from kHelpKeys at row - 1. A null key
    // leaves the text out.
    if (window->row == 0) {
        listdraw::Text(*skin, part, 3, BuildEmblemText(window->column), param);
    } else if (const char* key = kHelpKeys[window->row - 1][window->column]) {
        listdraw::Text(*skin, part, 3, GetSysTextLine(key, 0), param);
    }
}

// The element whose group frames the item under the cursor: 2 + column on row 0, 7 and 8 for rows 1 and 2 of
// column 0, 9 and 10 for those of column 1.
int32_t FocusElement(int32_t row, int32_t column) { return row == 0 ? 2 + column : 6 + 2 * column + row; }

// Elements 2 to 10: the element's group, drawn only while it frames the item under the cursor.
void DrawFocusGroup(SkinRecord element, DrawParam* param) {
    const KZT_UIT_CombatRecordTop* window = WindowOf(param);
    SkinRecord part = ImagePartOf(GetSystemSkin(), element);
    if (window == nullptr || part == nullptr || element[15] != FocusElement(window->row, window->column)) return;
    GetSystemSkin()->RunPart(part, param);
}

// The position in the table is the element number. It has to reach 10, the highest number
// FocusElement gives for two columns (6 + 2 x 1 + 2).
const SkinCallback kCombatRecordElements[11] = {nullptr,        DrawSummary,    DrawFocusGroup, DrawFocusGroup,
                                                DrawFocusGroup, DrawFocusGroup, DrawFocusGroup, DrawFocusGroup,
                                                DrawFocusGroup, DrawFocusGroup, DrawFocusGroup};

// The column band [i x width + left, (i + 1) x width + left) that holds x, below `count`; -1 for none.
int32_t BandAt(float x, float width, float left, int32_t count) {
    // With the emblem bands, x = 0.1 misses [-0.14, 0.025) and falls into [0.025, 0.19), so the
    // result is 1. Callers pass the row's current count, which keeps the pointer off an item that
    // is not open.
    for (int32_t i = 0; i < count; ++i) {
        const float from = static_cast<float>(i) * width + left;
        if (x >= from && x < from + width) return i;
    }
    return -1;
}

}  // namespace

KZT_UIT_CombatRecordTop& GetCombatRecordTop() { return g_window; }

// Leaves the summary alone; OpenCombatRecords has filled it beforehand. The production flag is
// read here for the cursor, so the width of row 1 stays fixed until the next opening.
int KZT_UIT_CombatRecordTop::Open(void*, const KZT_TagCoordSet*) {
    rowCounts[0] = 5;
    rowCounts[1] = GameFlagGet(kProductionFlag) != 0 ? 2 : 1;
    rowCounts[2] = 1;
    column = 0;
    row = 0;
    screen = CombatRecordScreen::kNone;
    return 0;
}

// Opens the sub-screen first and then records it in screen, which Update follows from the next
// frame on. The emblems of row 0 lead nowhere and return before the decide cue.
void KZT_UIT_CombatRecordTop::Choose() {
    if (row == 1 && column == 0) {
        OpenLecturePlate(0);
        screen = CombatRecordScreen::kLectures;
    } else if (row == 1 && column == 1) {
        OpenProductList();
        screen = CombatRecordScreen::kProducts;
    } else if (row == 2) {
        KZT_UIT_AcePilotBest5& aces = GetAcePilotBest5();
        aces.KZT_UITask::Open(nullptr, nullptr);
        aces.Open(nullptr, nullptr);
        screen = CombatRecordScreen::kBestAces;
    } else {
        return;
    }
    PlayCue(kCueDecide);
}

// Keys move the cursor first, then the pointer may override them, and only the final position
// decides the cue and the choice. Cancel and help end the window before any of this.
bool KZT_UIT_CombatRecordTop::CombatRecordInput() {
    if (Triggered(kCancel) || Triggered(kActionHelp)) {
        PlayCue(kCueCancel);
        return true;
    }
    const int32_t beforeRow = row;
    const int32_t beforeColumn = column;
    const int32_t count = rowCounts[row];
    // Wraps within the row: Left on column 0 of five goes to 4, Right on 4 goes back to 0. In a
    // row of one item both stay on 0.
    if (Triggered(kLeft)) column = column == 0 ? count - 1 : column - 1;
    if (Triggered(kRight)) column = column + 1 >= count ? 0 : column + 1;
    if (Triggered(kUp) || Triggered(kDown)) {
        if (Triggered(kUp)) {
            if (row == 1) column = 0;
            row = row == 0 ? kCombatRecordRows - 1 : row - 1;
        } else {
            if (row == 0) column = 0;
            if (row == kCombatRecordRows - 1) {
                row = 0;
                column = 0;
            } else {
                ++row;
            }
        }
        // Catches the moves the resets above leave out, such as Up from emblem 3 to row 2, which
        // has one item. Without it the column would point past the row.
        if (column >= rowCounts[row]) column = 0;
    }
    bool choose = Triggered(kOk);
    const Pointer pointer = ReadPointer();
    // A resting pointer is ignored; otherwise it would pull the cursor back after each key press.
    if (pointer.click || pointer.moved) {
        const float x = DesignXToSkinCentred(pointer.x);
        const float y = DesignYToSkinCentred(pointer.y);
        if (y > kEmblemBandY0 && y < kEmblemBandY1) {
            const int32_t at = BandAt(x, kEmblemBandWidth, kEmblemBandLeft, rowCounts[0]);
            if (at >= 0) {
                row = 0;
                column = at;
                // The cursor is already on the clicked item here, so Choose acts on that item and
                // not on the one selected before.
                choose = choose || pointer.click;
            }
        }
        for (int32_t r = 1; r < kCombatRecordRows; ++r) {
            const float top = kItemBandTop + static_cast<float>(r - 1) * kItemBandHeight;
            if (!(y > top && y < top + kItemBandHeight)) continue;
            const int32_t at = BandAt(x, kItemBandWidth, kItemBandLeft, rowCounts[r]);
            if (at < 0) continue;
            row = r;
            column = at;
            choose = choose || pointer.click;
        }
    }
    // Compares with the position at the start of the frame, so moving the pointer within one item
    // makes no sound.
    if (row != beforeRow || column != beforeColumn) PlayCue(kCueCursor);
    if (choose) Choose();
    return false;
}

// Returns 1 only from the window's own input; the end of a sub-screen leads back to this window
// and still returns 0. The background is drawn before the state check, so it appears even with
// input and drawing both off.
int KZT_UIT_CombatRecordTop::Update(int) {
    DrawIntermissionBg();
    if ((stateFlags & kTaskInputOff) != 0 && (stateFlags & kTaskDrawOff) != 0) return 0;
    RequestMapViewHidden(false);
    switch (screen) {
    case CombatRecordScreen::kNone:
        // Drawing comes before input, so a cursor move shows on the next frame. With only drawing
        // off, the input is still read.
        if ((stateFlags & kTaskDrawOff) == 0) DrawWindowLayout(*this, kCombatRecordLayout, kCombatRecordElements, 0);
        return CombatRecordInput() ? 1 : 0;
    case CombatRecordScreen::kLectures:
        if (GetLecturePlate().Update(0) != 0) {
            CloseLecturePlate();
            screen = CombatRecordScreen::kNone;
        }
        return 0;
    case CombatRecordScreen::kProducts:
        if (StepProductList() != 0) {
            CloseProductList();
            screen = CombatRecordScreen::kNone;
        }
        return 0;
    case CombatRecordScreen::kBestAces:
        if (GetAcePilotBest5().Update(0) != 0) {
            GetAcePilotBest5().Close(0);
            screen = CombatRecordScreen::kNone;
        }
        return 0;
    }
    return 0;
}

void OpenCombatRecords() {
    BuildCombatRecordSummary(g_window.summary);
    PlayCue(kCueDecide);
    // The window's own Open does not call the base one, so the base is opened here first.
    g_window.KZT_UITask::Open(nullptr, nullptr);
    g_window.Open(nullptr, nullptr);
    RecountForUnlocks();
}

bool StepCombatRecords() {
    ResetShadersIfChanged(0, 0);
    const bool ended = g_window.Update(0) != 0;
    ResetShadersIfChanged(0, 0);
    return ended;
}

// Takes back the request for a visible map view that Update makes on its frames, so it belongs
// after the last step.
int32_t EndCombatRecords() {
    RequestMapViewHidden(true);
    return 1;
}
