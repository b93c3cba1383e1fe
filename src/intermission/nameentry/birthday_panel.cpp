// The birthday panel of the name menu: a month header and a calendar of day positions, moved by pad, keyboard,
// mouse and wheel; Ok takes the edited date, Cancel keeps the committed one.
#include "base/design_screen.h"
#include "intermission/nameentry/protagonist_entry.h"

#include "app/input/input_actions.h"
#include "app/input/mouse_state.h"
#include "draw2d/renderer2d.h"
#include "draw2d/text/text_style.h"
#include "intermission/nameentry/entry_screens.h"
#include "map/windows/intermission_panes.h"

#include <array>

namespace NameEntry {
namespace {

using namespace screens;

// Indexed from 0 for January; February has 29 because the panel edits no year.
constexpr std::array<int32_t, 12> kDaysInMonth = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// The day cell under the mouse (birthday space: x / 960 - 1, y / 540 - 1), or -1.
int32_t DayCellAt(float mx, float my, int32_t days) {
    // Columns repeat every 0.167 and rows every 0.128, but a cell is only 0.10 wide and 0.11 high,
    // so the gaps between cells hit nothing. Column 0 spans x -0.56 to -0.46, about 422 to 518 in
    // pixels.
    for (int32_t i = 0; i < days; ++i) {
        int32_t c = i % 7;
        int32_t r = i / 7;
        if (mx > 0.167f * c - 0.56f && mx < 0.167f * c - 0.46f && my > 0.128f * r - 0.055f &&
            my < 0.128f * r + 0.055f) {
            return i;
        }
    }
    return -1;
}

// -1 on the back arrow, 1 on the forward arrow, else 0.
int32_t MonthArrowAt(float mx, float my) {
    if (!(my > -0.36f && my < -0.25f)) {
        return 0;
    }
    if (mx > -0.245f && mx < -0.145f) {
        return -1;
    }
    if (mx > 0.155f && mx < 0.255f) {
        return 1;
    }
    return 0;
}

}  // namespace

using namespace screens;

// The month counts from 0 and wraps, so 12 is January again and -1 is December.
int32_t DaysInMonth(int32_t month) { return kDaysInMonth[static_cast<std::size_t>(Wrap(month, 12))]; }

// Turns the 0-based month into displayed numbers: 0 gives 12, 1, 2.
std::array<int32_t, 3> BirthdayHeaderMonths(int32_t month) {
    return {Wrap(month - 1, 12) + 1, Wrap(month, 12) + 1, Wrap(month + 1, 12) + 1};
}

int32_t ProtagonistName::BirthdayDraw() {
    DrawColorRect(-1.0f, -1.0f, 1.0f, 1.0f, 0x01, 0x01, 0x01, 0xA0, 1, 0.0f);  // the menu dimmed behind the panel
    DrawSkinPart("KZFK_HERO_SetUp_WAKU_BirthDay", 0.0f, 0.0f, false, HeroSetUpBirthdayParts());  // Previous, Next
    const ProtagonistSlot& slot = Selected();
    // The month header: previous, current and next month numbers.
    PlainText(50.0f);
    const std::array<int32_t, 3> months = BirthdayHeaderMonths(slot.monthEdit);
    constexpr std::array<float, 3> kOneDigitX = {778.0f, 973.0f, 1163.0f};
    constexpr std::array<float, 3> kTwoDigitX = {790.0f, 990.0f, 1175.0f};
    for (std::size_t i = 0; i < months.size(); ++i) {
        const bool current = i == 1;
        SetNumberTextSize(current ? 60.0f : 50.0f, current ? 60.0f : 50.0f, 0.0f);
        SetTextColorIndex(current ? 12 : 0);
        // The column position depends on the number shown, not on the index: monthEdit 9 shows 9,
        // 10, 11 at x 778, 990, 1175.
        const float x = months[i] < 10 ? kOneDigitX[i] : kTwoDigitX[i];
        DrawNumberText(months[i], x, current ? 339.0f : 345.0f, 0, 0.0f, 0, 0, 0);
    }
    // dayEdit counts from 0, so the 17th is 16, column 2 of row 2. The cursor's steps of 0.1677
    // and 0.1278 are the 161 and 69 pixels between the numbers drawn below.
    const int32_t c = slot.dayEdit % 7;
    const int32_t r = slot.dayEdit / 7;
    DrawSkinPart("KZIK_HERO_Set_Cursor_C1", 0.16770834f * static_cast<float>(c) - 0.56145835f,
                 0.12777779f * static_cast<float>(r) - 0.055555556f);
    // The calendar: day positions in 7 columns, not weekdays.
    SetNumberTextSize(46.0f, 46.0f, 161.0f);
    for (int32_t i = 0; i < DaysInMonth(slot.monthEdit); ++i) {
        SetTextColorIndex(i == slot.dayEdit ? 12 : 0);
        DrawNumberText(i + 1, 490.0f + 161.0f * static_cast<float>(i % 7), 510.0f + 69.0f * static_cast<float>(i / 7),
                       0, 0.0f, 0, 0, 0);
    }
    SetNumberTextSize(12.0f, 12.0f, 12.0f);
    return 0;
}

// A commit copies the edit fields of the slot, so a caller holding a newer date in locals must
// store it first. Without a commit the committed month and day stay untouched.
void ProtagonistName::CloseBirthday(bool commit) {
    SetEnabled(kBirthdayEntry, false, false);
    SetEnabledB(kNameMenuEntry, true);
    birthdayPanel = 0;
    if (commit) {
        ProtagonistSlot& slot = Selected();
        slot.month = slot.monthEdit;
        slot.day = slot.dayEdit;
    }
}

// Moves work on local copies of month and day, which store() writes back at the end; the closing
// paths return earlier.
int32_t ProtagonistName::BirthdayInput() {
    ProtagonistSlot& slot = Selected();
    int32_t month = slot.monthEdit;
    int32_t d = slot.dayEdit;
    auto last = [&] { return DaysInMonth(month) - 1; };
    auto clamp = [&] {
        if (d > last()) d = last();
    };
    auto stepMonth = [&](int32_t delta) {
        Cue(kCueCursor);
        // The month has to change before the clamp, which reads its length: from January 31 (d =
        // 30) a step forward lands on February 29 (d = 28).
        month = Wrap(month + delta, 12);
        clamp();
    };
    auto store = [&] {
        slot.monthEdit = static_cast<int8_t>(month);
        slot.dayEdit = static_cast<int8_t>(d);
    };
    if (Triggered(kActionCancel)) {
        Cue(kCueBack);
        CloseBirthday(false);
        return 1;
    }
    if (Triggered(kActionSpecial1) || Triggered(kActionSpecial2)) {
        Cue(kCueDecide);
    }
    // Tested before the moves, so Ok commits the date already in the slot and a direction pressed
    // in the same frame is ignored.
    if (Triggered(kActionOk)) {
        Cue(kCueDecide);
        CloseBirthday(true);
        return 1;
    }
    if (Triggered(kActionPrevious)) stepMonth(-1);
    if (Triggered(kActionNext)) stepMonth(1);
    if (Triggered(kActionPrevCatPage) || Triggered(kActionNextCatPage)) {
        Cue(kCueCursor);
    }
    if (Repeated(kActionUp)) {
        Cue(kCueCursor);
        d -= 7;
        // Leaving the top row wraps to the lowest row that has this column: d = 2 becomes 30 in a
        // 31-day month, but 23 in a 30-day one.
        if (d < 0) {
            d += 35;
            if (d > last()) d -= 7;
        }
    }
    if (Repeated(kActionDown)) {
        Cue(kCueCursor);
        d += 7;
        // Below the last day the column's top cell follows, for example 28 to 35 to 0.
        if (d > last()) d %= 7;
    }
    if (Repeated(kActionLeft)) {
        Cue(kCueCursor);
        d -= 1;
        // Left stays within its row: 7 goes to 13, and 28 goes to 34, which is clamped to the
        // month's last day.
        if (d < 0) {
            d = 6;
        } else if (d % 7 == 6) {
            d += 7;
            clamp();
        }
    }
    if (Repeated(kActionRight)) {
        Cue(kCueCursor);
        d += 1;
        // Right also stays within its row. Past the last day it returns to 28, the start of the
        // fifth row, which exists in every month; at a full row's end 6 returns to 0.
        if (d > last()) {
            d = 28;
        } else if (d % 7 == 0) {
            d -= 7;
        }
    }
    const MouseState& mouse = GetMouseState();
    if (mouse.enabled != 0) {
        const float mx = DesignXToSkinCentred(static_cast<float>(mouse.posX));
        const float my = DesignYToSkinCentred(static_cast<float>(mouse.posY));
        if (LeftClicked(mouse)) {
            const int32_t arrow = MonthArrowAt(mx, my);
            const int32_t cell = DayCellAt(mx, my, DaysInMonth(month));
            if (arrow != 0) {
                stepMonth(arrow);
            } else if (cell >= 0) {
                d = cell;
                // CloseBirthday reads the slot, so the clicked day must be written there first.
                store();
                Cue(kCueDecide);
                CloseBirthday(true);
                return 1;
            }
        } else if (mouse.wheel != 0) {
            stepMonth(mouse.wheel > 0 ? 1 : -1);
        } else {
            const int32_t cell = DayCellAt(mx, my, DaysInMonth(month));
            // The comparison keeps the cue from sounding every frame while the pointer rests on
            // the selected day.
            if (cell >= 0 && cell != d) {
                d = cell;
                Cue(kCueCursor);
            }
        }
    }
    store();
    return 1;
}
}  // namespace NameEntry
