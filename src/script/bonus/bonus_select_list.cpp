/*
 * Handles one frame of input for a paged list of five rows and reports a chosen index, a cancel or
 * nothing. The first matching input wins, from cancel and Ok through the cursor and paging inputs
 * down to clicks and hovering, so a frame carries out one action. Cursor and page live in the
 * caller's list state; the cursor counts within the page and is cut back after the input when the
 * page holds fewer rows.
 */
#include "script/bonus/bonus_select_list.h"

#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/sound/sound_manager.h"
#include "base/design_screen.h"

#include <algorithm>

namespace {

constexpr int kListOkBit = 0;
constexpr int kListCancelBit = 1;
constexpr int kListUpBit = 2;
constexpr int kListDownBit = 3;
constexpr int kListLeftBit = 4;
constexpr int kListRightBit = 5;
constexpr int32_t kListMoveSe = 5;
constexpr int32_t kListCancelSe = 7;

// Row i spans kListRowLeft < x < kListRowRight and kListRowTop + i x kListRowStride < y < that + kListRowHeight.
constexpr float kListRowLeft = -1.0f;
constexpr float kListRowRight = 0.95f;
constexpr float kListRowTop = -0.75f;
constexpr float kListRowHeight = 0.2f;
// The stride exceeds the height by 0.045, so a pointer in the gap between two rows hits neither.
// Row 2 spans -0.26 to -0.06.
constexpr float kListRowStride = 0.245f;
constexpr float kListArrowTop = -0.95f;
constexpr float kListArrowBottom = -0.85f;
constexpr float kListBackLeft = 0.66f, kListBackRight = 0.74f;
constexpr float kListForwardLeft = 0.87f, kListForwardRight = 0.95f;

bool InsideOpen(float value, float low, float high) { return value > low && value < high; }

// 10 items give last page 1 and 11 give 2. An empty list gives -1, which callers have to allow
// for.
int32_t ListLastPage(const BonusListState& list) {
    return list.count % kBonusRowsPerPage == 0 ? list.count / kBonusRowsPerPage - 1 : list.count / kBonusRowsPerPage;
}

// With 12 items the last page is 2 and its last row 1; on earlier pages it is 4. An empty list
// also gives 4, so the cursor can move over empty rows.
int32_t ListLastRowOfPage(const BonusListState& list) {
    return list.page == ListLastPage(list) && list.count > 0 ? (list.count - 1) % kBonusRowsPerPage : kBonusRowsPerPage - 1;
}

void ListCue(int32_t cue) { GetSoundManager().PlaySe(cue, 0); }

// The row of the page under the pointer that holds an item; -1 when none.
int32_t ListRowUnderPointer(const BonusListState& list, float x, float y) {
    if (!InsideOpen(x, kListRowLeft, kListRowRight)) return -1;
    for (int32_t i = 0; i < kBonusRowsPerPage; ++i) {
        const float top = kListRowTop + kListRowStride * static_cast<float>(i);
        if (InsideOpen(y, top, top + kListRowHeight)) {
            // On page 1 of 7 items, rows 0 and 1 hold items; row 2 would be index 7 and gives -1.
            return list.page * kBonusRowsPerPage + i < list.count ? i : -1;
        }
    }
    return -1;
}

// On the first page this does nothing and plays no cue.
void ListPageBack(BonusListState& list) {
    if (list.page <= 0) return;
    --list.page;
    ListCue(kListMoveSe);
}

// False when the page could not move on (the cursor then clamped to the last page's last row).
bool ListPageForward(BonusListState& list) {
    if (list.page + 1 > ListLastPage(list)) {
        // The maximum turns the -1 of an empty list into page 0.
        list.page = std::max(ListLastPage(list), 0);
        list.cursor = std::min(list.cursor, ListLastRowOfPage(list));
        return false;
    }
    ++list.page;
    ListCue(kListMoveSe);
    return true;
}

// The first input that applies; `clamp` false after a page-forward overflow, which clamps the cursor itself.
int32_t DecideListInput(BonusListState& list, bool& clamp) {
    InputManager& input = GetInputManager();
    const MouseState& mouse = GetMouseState();
    // The pointer counts only while both the mouse and the input manager are enabled.
    const bool mouseOn = mouse.enabled != 0 && input.enabled != 0;
    // The row and arrow limits above are in centred skin coordinates, so the mouse position is
    // converted before any test.
    const SkinSpacePoint p = DesignToSkinCentred(static_cast<float>(mouse.posX), static_cast<float>(mouse.posY));
    const bool clicked = mouseOn && (mouse.buttonsPressed & 1u) != 0;
    const bool inArrowBand = InsideOpen(p.y, kListArrowTop, kListArrowBottom);
    if (input.IsTriggered(kListCancelBit)) {
        ListCue(kListCancelSe);
        return kBonusListCancel;
    }
    // Page 2 with cursor 1 gives 11. No cue is played here, as the index may lie past the items
    // and the caller has to check it.
    if (input.IsTriggered(kListOkBit)) return list.page * kBonusRowsPerPage + list.cursor;
    if (input.IsTriggered(kListUpBit)) {
        // Up from row 0 wraps to the last row of the same page; the page does not change.
        list.cursor = list.cursor > 0 ? list.cursor - 1 : ListLastRowOfPage(list);
        ListCue(kListMoveSe);
        return kBonusListNothing;
    }
    if (input.IsTriggered(kListDownBit)) {
        list.cursor = list.cursor < ListLastRowOfPage(list) ? list.cursor + 1 : 0;
        ListCue(kListMoveSe);
        return kBonusListNothing;
    }
    const bool wheelUp = mouseOn && mouse.wheel > 0;
    const bool wheelDown = mouseOn && mouse.wheel < 0;
    if (input.IsTriggered(kListLeftBit) || (clicked && inArrowBand && InsideOpen(p.x, kListBackLeft, kListBackRight)) || wheelUp) {
        ListPageBack(list);
        return kBonusListNothing;
    }
    if (input.IsTriggered(kListRightBit) || (clicked && inArrowBand && InsideOpen(p.x, kListForwardLeft, kListForwardRight)) ||
        wheelDown) {
        // A page turn that succeeds leaves clamp true, so the cursor is cut to the new page
        // afterwards.
        clamp = ListPageForward(list);
        return kBonusListNothing;
    }
    if (clicked && !inArrowBand) {
        return ListRowUnderPointer(list, p.x, p.y) >= 0 ? list.page * kBonusRowsPerPage + list.cursor : kBonusListNothing;
    }
    // Hovering counts only in frames where the mouse moved, so a resting pointer does not pull the
    // cursor back after a key press.
    if (mouseOn && mouse.moved != 0) {
        const int32_t row = ListRowUnderPointer(list, p.x, p.y);
        if (row >= 0 && row != list.cursor) {
            list.cursor = row;
            ListCue(kListMoveSe);
        }
    }
    return kBonusListNothing;
}

}  // namespace

// The rows are borrowed, not copied: the caller keeps them alive and sets the pointer again when
// they move.
void SetupBonusList(BonusListState& list, const BonusListRow* rows, int32_t count) {
    list.count = count;
    list.cursor = 0;
    list.page = 0;
    list.rows = rows;
}

int32_t HandleBonusListInput(BonusListState& list) {
    bool clamp = true;
    const int32_t result = DecideListInput(list, clamp);
    // Going from row 4 of page 0 to page 1 of 7 items puts the cursor on row 1, the last one
    // there.
    if (clamp) list.cursor = std::min(list.cursor, ListLastRowOfPage(list));
    return result;
}
