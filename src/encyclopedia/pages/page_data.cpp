/*
 * Holds the state of one encyclopedia page and changes it in answer to action ids. DispatchAction
 * is the entry point: it moves the cursor, rebuilds the visible list when the page number changes,
 * and starts loading an entry's description, picture or voice. Loading goes on over several
 * frames, with descriptionPending set until PollDescription sees it end. The cursor, the list
 * entries and the header must agree, so a page change refills the entries before a selected id is
 * read. DataPilot replaces the way a list page is filled.
 */
#include "base/design_screen.h"
#include "encyclopedia/pages/page_data.h"

#include "app/input/mouse_state.h"
#include "data/providers/broadcaster.h"
#include "dialogue/sound/message_sound.h"
#include "encyclopedia/pages/comment_drawer.h"
#include "encyclopedia/entries/desc_data.h"
#include "encyclopedia/pictures/encyclopedia_pictures.h"
#include "data/providers/indices_list.h"
#include "encyclopedia/pages/page_bindings.h"
#include "data/providers/story_window_layouts.h"

namespace MtA::Ency {

namespace {

constexpr int32_t kOrderToggleSound = 18;
constexpr int32_t kHoverSound = 5;
constexpr int kRuntimeNextEvent = 12;
constexpr int kRuntimePreviousEvent = 13;
constexpr int kCharacterDescriptor = 0;
constexpr int kCharacterListLayout = 1;

// The pointer in units of half the reference screen, from its centre.
void PointerPosition(float& x, float& y) {
    const MouseState& mouse = GetMouseState();
    x = DesignXToSkinCentred(static_cast<float>(mouse.posX));
    y = DesignYToSkinCentred(static_cast<float>(mouse.posY));
}

}  // namespace

// A null title becomes an empty one. The cursor starts at zero with the grid size of the
// descriptor, and the list stays unfilled until a page is refreshed.
Data::Data(const DictionaryDescriptor& descriptor, const char* title, DescData* descData,
           const IndexListLayout* layout)
    : title_(title != nullptr ? title : ""),
      descriptor_(descriptor),
      cursor_(std::make_unique<IndicesItem>(IndicesItem{0, descriptor.columns, descriptor.rows, 0, 0, 0})),
      entries_(std::make_unique<IndicesEntry>(descriptor.seen, layout)),
      descData_(descData) {}

bool Data::BuildPage(IdAccessor entries, EntryNameFunction names, int32_t page, int32_t perPage, IndicesEntry& list) {
    return list.FillPage(entries, names, page, perPage);
}

// Once the description data reports no more work, or there is none, the flag drops to 0 and later
// calls return at once.
void Data::PollDescription() {
    if (descriptionPending == 0) return;
    descriptionPending = descData_ != nullptr && descData_->Poll() ? 1 : 0;
}

// The cursor counts within the visible page, so the id is right only while entries_ holds that
// page. -1 means the cell has no entry.
int32_t Data::SelectedId() const {
    const IndicesEntry::Entry* entry = entries_->GetEntry(cursor_->cursor);
    return entry != nullptr ? entry->id : -1;
}

bool Data::ResetDescription() {
    descriptionPending = 0;
    return RefreshPage(0);
}

bool Data::RefreshPage(int32_t page) {
    const int32_t perPage = cursor_->PageSize();
    // Order 1 is the reading order; any other value takes the work order. The count below must
    // follow the same choice, or the page count would not fit the list.
    const IdAccessor accessor = order == 1 ? descriptor_.entryInReadingOrder : descriptor_.entryInWorkOrder;
    const bool built = BuildPage(accessor, descriptor_.name, page, perPage, *entries_);
    // A page without named entries leaves the total and the header as they were, yet the result
    // still tells whether the list was built.
    if (built && entries_->CountNamed() > 0) {
        const EntryCountFunction count = order == 1 ? descriptor_.countInReadingOrder : descriptor_.countInWorkOrder;
        const int32_t total = count != nullptr ? count() : 0;
        cursor_->SetTotal(static_cast<uint16_t>(total), static_cast<uint16_t>(page));
        RefreshHeader();
    }
    return built;
}

void Data::RefreshHeader() {
    const int32_t id = SelectedId();
    if (id == -1) return;
    headerTitle = title_;
    // The label names the order a toggle would lead to, not the present one: in work order (0) it
    // offers the reading order.
    orderLabel = order == 0 ? kToReadingOrderLabel : kToWorkOrderLabel;
    headerWorkName = descriptor_.workName != nullptr ? descriptor_.workName(id) : nullptr;
    headerPage = cursor_->page;
    headerPageCount = cursor_->pageCount;
}

bool Data::ShowDescription(int32_t id) {
    if (descData_ == nullptr) {
        descriptionPending = 0;
        return false;
    }
    // Old content goes before the request, since Request receives the block and clearing
    // afterwards could wipe what it wrote.
    block.Clear();
    CommentDrawer::Instance()->ClearText();
    descData_->entryIndex = id;
    const bool started = descData_->Request(&block, descriptor_.workName);
    RobotPicture::ClearImage();
    descriptionPending = started ? 1 : 0;
    return started;
}

// RefreshPage renews the header itself, so the header is refreshed separately just for a move
// within the page. False means the cursor stayed where it was.
bool Data::RefreshAfterMove(int32_t oldPage, uint8_t oldCursor) {
    if (cursor_->page != oldPage) {
        RefreshPage(cursor_->page);
        return true;
    }
    if (cursor_->cursor != oldCursor) {
        RefreshHeader();
        return true;
    }
    return false;
}

bool Data::MoveCursor(int32_t action) {
    // Both values are saved before the move, because Move overwrites them and the comparison needs
    // the old position.
    const uint8_t oldCursor = cursor_->cursor;
    const int32_t oldPage = cursor_->page;
    cursor_->Move(action);
    return RefreshAfterMove(oldPage, oldCursor);
}

bool Data::MoveAndShow(int32_t action, bool keepDescription) {
    const int32_t oldPage = cursor_->page;
    if (!cursor_->Move(action)) return false;
    const bool pageChanged = cursor_->page != oldPage;
    // The new page must be loaded before SelectedId is read; otherwise the new cursor would pick
    // an id from the old page.
    if (pageChanged) RefreshPage(cursor_->page);
    if (!keepDescription) ShowDescription(SelectedId());
    if (!pageChanged) RefreshHeader();
    return true;
}

bool Data::StepEntry(int32_t action, int32_t step) {
    int32_t targetCursor = 0, targetPage = 0;
    if (!cursor_->PositionAfter(step, targetCursor, targetPage)) return false;
    // On the same page the target's id can be looked up before moving, so a step onto an empty
    // cell is refused. If both cells hold the same id, the description is kept and not loaded
    // again.
    if (targetPage == cursor_->page) {
        const IndicesEntry::Entry* target = entries_->GetEntry(targetCursor);
        const int32_t targetId = target != nullptr ? target->id : -1;
        const int32_t currentId = SelectedId();
        if (targetId == -1 || currentId == -1) return false;
        return MoveAndShow(action, targetId == currentId);
    }
    const int32_t oldPage = cursor_->page;
    // entries_ holds one page, so a target on another page cannot be checked beforehand; here the
    // move comes first and the description is requested afterwards in any case.
    if (!cursor_->Move(action)) return false;
    const bool pageChanged = cursor_->page != oldPage;
    if (pageChanged) RefreshPage(cursor_->page);
    ShowDescription(SelectedId());
    if (!pageChanged) RefreshHeader();
    return true;
}

bool Data::ShowAndResetFrame(int32_t id) {
    const bool started = ShowDescription(id);
    if (started) ResetCharacterFrameFlag();
    return started;
}

int32_t Data::CellUnderPointer(float x, float y, int32_t& position) const {
    const int32_t rows = cursor_->rows;
    const int32_t columns = cursor_->columns;
    // Positions run down a column before going to the next. With 10 rows, 2 columns and page 1 the
    // count starts at 20, and column 1, row 3 is 20 + 10 + 3 = 33. Returns 1 with position set, 0
    // for no cell, and -1 when the entries run out first, as on a partly filled last page.
    int32_t i = cursor_->page * rows * columns;
    for (int32_t j = 0; j < columns; ++j) {
        for (int32_t k = 0; k < rows; ++k, ++i) {
            if (i >= cursor_->total) return -1;
            const float left = descriptor_.gridLeft + static_cast<float>(j) * descriptor_.columnWidth;
            const float top = descriptor_.gridTop + static_cast<float>(k) * descriptor_.rowHeight;
            if (left < x && x < left + descriptor_.columnWidth && top < y && y < top + descriptor_.rowHeight) {
                position = i;
                return 1;
            }
        }
    }
    return 0;
}

bool Data::Click() {
    float x = 0, y = 0;
    PointerPosition(x, y);
    // This strip holds the two page buttons, and a hit in it never reaches the grid. The result is
    // false even when the page turns, because Click reports whether a description was started.
    if (-0.725f < y && y < -0.625f) {
        if (0.84f < x && x < 0.94f) MoveCursor(kPageNextPage);
        if (0.66f < x && x < 0.76f) MoveCursor(kPagePreviousPage);
        return false;
    }
    int32_t position = 0;
    if (CellUnderPointer(x, y, position) != 1) return false;
    cursor_->SetPosition(position);
    return ShowAndResetFrame(SelectedId());
}

bool Data::Hover() {
    if (cursor_->columns == 0) return false;
    float x = 0, y = 0;
    PointerPosition(x, y);
    int32_t position = 0;
    // A pointer resting on the selected cell ends here, so the sound is played once per newly
    // entered cell and not for every small movement.
    if (CellUnderPointer(x, y, position) != 1 || position == cursor_->AbsolutePosition()) return false;
    const uint8_t oldCursor = cursor_->cursor;
    const int32_t oldPage = cursor_->page;
    cursor_->SetPosition(position);
    PlaySeIfEnabled(kHoverSound);
    return RefreshAfterMove(oldPage, oldCursor);
}

bool Data::DispatchAction(int32_t action) {
    switch (action) {
    case kPageCursorUp:
    case kPageCursorDown:
    case kPageCursorLeft:
    case kPageCursorRight:
    case kPageNextPage:
    case kPagePreviousPage:
        return MoveCursor(action);
    case kPageOpenEntry:
        return ShowAndResetFrame(SelectedId());
    case kPageToggleOrder:
        // Swaps 0 and 1. The page number is kept, so the same page shows different entries after
        // the toggle.
        order = 1 - order;
        RefreshPage(cursor_->page);
        PlaySeIfEnabled(kOrderToggleSound);
        return true;
    case kPageScrollUp:
        CommentDrawer::Instance()->ScrollUp();
        return true;
    case kPageScrollDown:
        CommentDrawer::Instance()->ScrollDown();
        return true;
    case kPageNextEntry:
    case kPagePreviousEntry:
        return MoveAndShow(action, false);
    case kPageNextLook: {
        if (descData_ == nullptr) return false;
        const bool started = descData_->RequestPicture();
        // The block loses its ready mark only if a picture request started; a refused request
        // leaves it untouched.
        if (started) block.ready = 0;
        descriptionPending = started ? 1 : 0;
        return started;
    }
    case kPageNextVoice: {
        if (descData_ == nullptr) return false;
        const bool started = descData_->RequestExtra();
        descriptionPending = started ? 1 : 0;
        return started;
    }
    case kPageRuntimeNext:
    case kPageRuntimePrevious: {
        // The broadcast goes out only after a successful step, so listeners are not told of a move
        // that was refused at an empty cell.
        if (!StepEntry(action, action == kPageRuntimeNext ? 1 : -1)) return false;
        rask::mt::BroadCaster::Instance()->Broadcast(action == kPageRuntimeNext ? kRuntimeNextEvent
                                                                                : kRuntimePreviousEvent);
        return true;
    }
    case kPageRuntimeStart:
        cursor_->SetPosition(static_cast<int32_t>(IndicesListOfRuntimeMake::Instance()->GetStartPosition()));
        return ShowAndResetFrame(SelectedId());
    case kPageClick:
        return Click();
    case kPageHover:
        return Hover();
    default:  // 6, 11 and 52 the page object handles; the rest do nothing
        return false;
    }
}

DataPilot::DataPilot(DescData* characterDescData)
    : Data(*GetDictionaryDescriptor(kCharacterDescriptor), "キャラクター事典", characterDescData,
           GetIndexListLayout(kCharacterListLayout)) {}

bool DataPilot::BuildPage(IdAccessor entries, EntryNameFunction names, int32_t page, int32_t perPage,
                          IndicesEntry& list) {
    // The reading order has its own filling routine, which takes no name function; in work order
    // the base version is used with the names passed in.
    if (order == 1) return list.FillCharacterPage(entries, page, perPage);
    return Data::BuildPage(entries, names, page, perPage, list);
}

}  // namespace MtA::Ency
