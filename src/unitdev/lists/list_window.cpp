/*
 * Runs a list of units or tags whose layout, column pages, sort rows and button handlers come from
 * a ListDefinition table entry. Open picks the definition and the list, sorts it and puts the
 * cursor at the top; Step then runs the definition's input handler and draws, and Close lets go of
 * the lists. HandleTaskInput answers with task results, while HandleModalInput serves a caller
 * that drives the window through OpenWithDefinition and RunModalStep. The cursor, the sort row and
 * the column page are the shared state, and the last two are also kept as bytes in the game
 * progress. ApplySort turns the sort row into a key that indexes UnitSortRows or TagSortRows.
 */
#include "ui/providers/list_window.h"

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "app/progress/game_progress.h"
#include "base/pulse_timers.h"
#include "data/progress_display.h"
#include "data/squads/tag_dun.h"
#include "data/tag_crew.h"
#include "data/window_queries.h"
#include "data/windows/sort_rows.h"
#include "data/windows/window_lists.h"
#include "draw2d/glib.h"
#include "draw2d/renderer2d.h"
#include "data/providers/im_resources.h"
#include "draw2d/providers/map_loop.h"
#include "ui/ability_window.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/dialogs/general_dialog.h"
#include "ui/key_help.h"
#include "data/providers/sys_text.h"
#include "ui/task_manager.h"

#include <cstring>

namespace {

constexpr int kCueCursor = 5;
constexpr int kCueRefuse = 6;
constexpr int kCueCancel = 7;
constexpr int kCueDecide = 18;
constexpr int kRowPulseTimer = 6;
constexpr int kHoldFrames = 59;  // a hold handler fires once the held count exceeds this
constexpr float kStartRowPitchPixels = 17.0f;
constexpr int kOpenTimerTop = 384;  // UI timer 0 counts 0..384 while a list is open
constexpr uint16_t kTaskCloseRequest = 0x80;
// These two are rows of the sort tables, not markers themselves. ApplySort runs them after the
// chosen key when the definition asks for grouping by marker.
constexpr int32_t kMarkerGroupingUnitKey = 78;
constexpr int32_t kMarkerGroupingSquadKey = 39;
constexpr int32_t kMarkerStates = 3;
constexpr const char* kDefaultKeyHelp = "KHKW_R_BUTAI";
constexpr const char* kMarkerClearQuestion = "BTKW_PILOTMARKER_ALLCLEAR_CONFIRM";

// The input action of each action slot.
constexpr int kSlotActions[kListSlotCount] = {kActionOk,       kActionCancel, kActionSpecial1,
                                              kActionSpecial2, kActionStart,  kActionHelp};

bool Pressed(int action) { return GetInputManager().IsTriggered(action); }

// Converts the pitch from pixels to a scale on which the screen height is 2.0. At a height of 1080
// this gives 17 * 2 / 1080, about 0.0315.
float StartRowPitch() {
    int32_t width = 0, height = 0;
    if (const KZT_Skin* skin = GetSystemSkin()) skin->GetScreenSize(width, height);
    // Covers both a missing skin and a skin that reports no height, and keeps the division below
    // from dividing by zero.
    if (height <= 0) height = 1080;
    return kStartRowPitchPixels * 2.0f / static_cast<float>(height);
}

bool IsUnitKey(int32_t key) { return key >= 0 && key < kUnitSortRowCount; }
// The limit is itself a valid key here, whereas the unit check above excludes its bound.
bool IsSquadKey(int32_t key) { return key >= 0 && key <= kListSquadKeyLimit; }

}  // namespace

// ---- the cursor memory ----

ListCursorEntry ReadListCursorMemory(int32_t listId) {
    // An id outside the table reads as page 0 and sort row 0, the same as an entry that was
    // cleared.
    if (listId < 0 || listId >= kListCursorMemoryEntries) return {0, 0};
    const uint8_t* bytes = GetGameProgress().windowBytes;
    // Each list owns two neighbouring bytes, the column page and then the sort row, so list 3 uses
    // bytes 6 and 7. The writer below must keep the same layout.
    return {bytes[listId * 2], bytes[listId * 2 + 1]};
}

void WriteListCursorMemory(int32_t listId, int32_t columnPage, int32_t sortRow) {
    if (listId < 0 || listId >= kListCursorMemoryEntries) return;
    uint8_t* bytes = GetGameProgress().windowBytes;
    // Each value is cut to one byte, so only 0 to 255 survive a round trip; 256 would read back as
    // 0.
    bytes[listId * 2] = static_cast<uint8_t>(columnPage);
    bytes[listId * 2 + 1] = static_cast<uint8_t>(sortRow);
}

void ClearListCursorMemory(int32_t listId) { WriteListCursorMemory(listId, 0, 0); }

// ---- definitions ----

int32_t CountListColumnPages(const ListDefinition* definition) {
    if (definition == nullptr || definition->columnPages == nullptr) return 0;
    // The page array has no stored length: it ends at the first entry with a null layoutKey, and
    // an array without that entry would be read past its end.
    int32_t count = 0;
    while (definition->columnPages[count].layoutKey != nullptr) ++count;
    return count;
}

// Takes the end of the last page's range as the total, so the page ranges must ascend. With 4
// common rows and pages covering rows 4 to 8 and 9 to 11, the last page gives 9 + 3 = 12.
int32_t CountListSortRows(const ListDefinition* definition) {
    if (definition == nullptr) return 0;
    const int32_t pages = CountListColumnPages(definition);
    if (pages == 0) return definition->commonSortRows;
    const ListColumnPage& last = definition->columnPages[pages - 1];
    return last.firstSortRow + last.sortRowCount;
}

// Walks the table up to its null pointer and returns the first entry with an equal key. The page
// count is zeroed first, so a failed search leaves the caller with null and 0 pages.
const ListDefinition* FindListDefinitionByKey(const char* key, int32_t* pageCount, const ListDefinition* const* table) {
    if (pageCount != nullptr) *pageCount = 0;
    if (key == nullptr || table == nullptr) return nullptr;
    for (int i = 0; table[i] != nullptr; ++i) {
        if (std::strcmp(table[i]->layoutKey, key) == 0) {
            if (pageCount != nullptr) *pageCount = CountListColumnPages(table[i]);
            return table[i];
        }
    }
    return nullptr;
}

// The index is checked against kListDefinitionCount and not against the table passed in, so
// another table must hold at least that many entries. A null entry comes back as null with 0
// pages.
const ListDefinition* GetListDefinitionByIndex(int32_t index, int32_t* pageCount, const ListDefinition* const* table) {
    if (pageCount != nullptr) *pageCount = 0;
    if (table == nullptr || index < 0 || index >= kListDefinitionCount) return nullptr;
    const ListDefinition* definition = table[index];
    if (pageCount != nullptr) *pageCount = CountListColumnPages(definition);
    return definition;
}

// ---- the window ----

KZT_UIT_SF_ListWindow::~KZT_UIT_SF_ListWindow() = default;

// Gives null when the task is of another type, so callers can use it as a type test.
KZT_UIT_SF_ListWindow* AsListWindow(KZT_UITask* task) { return dynamic_cast<KZT_UIT_SF_ListWindow*>(task); }

// Copies the handlers and the pointer area into the window, where SetActionHandler can replace a
// handler without touching the definition. The definition has no handler for cancel, which is why
// its indexes do not line up with the slot numbers. Binding null clears only the definition
// pointer and leaves handlers and area as they were.
void KZT_UIT_SF_ListWindow::BindDefinition(const ListDefinition* bound) {
    definition = bound;
    if (bound == nullptr) return;
    actions[kListSlotOk] = bound->actions[0];
    actions[kListSlotSpecial1] = bound->actions[1];
    actions[kListSlotSpecial2] = bound->actions[2];
    actions[kListSlotStart] = bound->actions[3];
    actions[kListSlotHelp] = bound->actions[4];
    for (int i = 0; i < 4; ++i) pointerArea[i] = bound->pointerArea[i];
}

// Resets the whole window first, because the same object can be opened again after Close. It
// returns 0 even when no definition was found; the first Step then sees the null definition and
// finishes the task.
int KZT_UIT_SF_ListWindow::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    TakeOpenLink(openLink);
    for (int slot = 0; slot < kListSlotCount; ++slot) {
        actions[slot] = nullptr;
        holdHandlers[slot] = nullptr;
        holdCounters[slot] = 0;
    }
    holdMask = 0;
    ownTags.Clear();
    scratchUnits.Clear();
    stateFlags = 0;
    keyHelpKey = kDefaultKeyHelp;
    rowPitch = StartRowPitch();
    columnPageCount = 0;
    columnPage = 0;
    cursor.Clear();
    sortRow = 0;
    cancelGuard = 0;
    units = nullptr;
    tags = nullptr;
    listMode = 0;
    // Only groups 0 to 3 are collected below, so -1 stands for no group.
    sideGroup = -1;
    definition = nullptr;
    ownUnits.Clear();

    if (const auto* params = static_cast<const ListOpenParams*>(parameters)) {
        int32_t pages = 0;
        // An index of -1 asks for a lookup by layout key; other values go straight to the table,
        // where a bad index yields no definition.
        const ListDefinition* found = params->definitionIndex == -1
                                          ? FindListDefinitionByKey(params->layoutKey, &pages)
                                          : GetListDefinitionByIndex(params->definitionIndex, &pages);
        columnPageCount = pages;
        BindDefinition(found);
        units = params->units;
        tags = params->tags;
        listMode = params->listMode;
        sideGroup = params->sideGroup;
        const bool grouped = sideGroup >= 0 && sideGroup <= 3;
        int32_t count = 0;
        if (listMode == 0) {
            if (units != nullptr) {
                count = units->Count();
            } else {
                // The window falls back to its own list even when no valid side group is given.
                // The list is then empty but not null, so sorting and drawing still have something
                // to work on.
                units = &ownUnits;
                if (grouped) count = CollectUnitsBySideMask(ownUnits, rask::mt::GetSideGroupMask(sideGroup), false);
            }
        } else if (listMode == 1) {
            if (tags != nullptr) {
                count = tags->Count();
            } else {
                tags = &ownTags;
                if (grouped) {
                    count = CollectTagsBySideMask(ownTags, rask::mt::GetSideGroupMask(sideGroup));
                    CollectTagUnits(&ownUnits, &ownTags);
                }
            }
        }
        if (definition != nullptr && (units != nullptr || tags != nullptr)) {
            // The cursor gets its count before the sort because ApplySort reads its index and
            // moves it to follow the row it was on.
            cursor.Init(0, count, definition->rowsPerPage, 0, 0);
            if (definition->listId >= 0) RestoreCursorMemory();
            // Passing -1 keeps the sort row that RestoreCursorMemory has just set. With the
            // keep-order flag the list stays in the order the caller gave it.
            if ((params->flags & kListOpenKeepOrder) == 0) ApplySort(-1, this);
        }
        // Starts over at the top, since the sort above may have carried the cursor along with the
        // item that used to be first. If that item moved from row 0 to row 7, the cursor would
        // otherwise open on row 7.
        if (definition != nullptr) cursor.Init(0, count, definition->rowsPerPage, 0, 0);
    }
    if (units != nullptr) units->SetCursor(0);
    if (tags != nullptr) tags->SetCursor(0);
    SetPulseTimerRange(0, 0, kOpenTimerTop);
    KZT_UITask_Wnd::StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    RequestMapViewHidden(false);
    return 0;
}

// Needs a bound definition and a column page count that is already set, as both are used to check
// the saved values. With memory switched off or another list mode, the window starts at sort row 0
// and page 0.
void KZT_UIT_SF_ListWindow::RestoreCursorMemory() {
    if (IsCursorMemoryEnabled() && (listMode == 0 || listMode == 1)) {
        const ListCursorEntry entry = ReadListCursorMemory(definition->listId);
        sortRow = entry.sortRow;
        columnPage = entry.columnPage;
    } else {
        sortRow = 0;
        columnPage = 0;
    }
    // Saved values come from save data: anything out of range starts over.
    if (sortRow >= TotalSortRows()) sortRow = 0;
    // The page is checked apart from the sort row, so one bad value does not discard the other.
    // With 3 pages a saved page of 5 becomes 0.
    if (columnPage >= columnPageCount) columnPage = 0;
}

int KZT_UIT_SF_ListWindow::Step(void* parameter) {
    // Tested before the suspended state, so a window waiting behind another one can still be
    // closed.
    if ((stateFlags & kTaskCloseRequest) != 0) {
        if (parent != nullptr) NotifyParent(this, kTaskSuspended);
        return kTaskFinished;
    }
    // While suspended, for example behind the window from OpenDetailWindow, the step ends here and
    // neither reads input nor draws.
    if ((stateFlags & kTaskSuspended) == kTaskSuspended) return 0;
    if (definition == nullptr) {
        if (parent != nullptr) NotifyParent(this, kTaskSuspended);
        return kTaskFinished;
    }
    RequestMapViewHidden(false);
    bool skipInput = false;
    // Input resumes on the step that brings the delay to 0. A delay of 3 therefore skips two steps
    // and reads input on the third, and a delay of 1 skips none.
    if (inputDelay != 0) {
        --inputDelay;
        skipInput = inputDelay != 0;
    }
    int result = 0;
    if (!skipInput && (stateFlags & kTaskInputOff) == 0 && definition->input != nullptr) {
        // The id is taken before the handler runs, so the write below does not depend on what the
        // handler does to the definition.
        const int32_t id = definition->listId;
        result = definition->input(this, parameter);
        // Saved after each handled input step, changed or not, so no separate save is needed when
        // the window closes. A negative id means that the list has no memory.
        if (id >= 0) WriteListCursorMemory(id, columnPage, sortRow);
    }
    if (!TakeDrawSkip()) Draw();
    return result;
}

// The background is drawn before the skin and definition are checked, so it appears even when the
// list itself cannot. The list layout goes first and the current column page is drawn over it.
void KZT_UIT_SF_ListWindow::Draw() {
    ResetShadersIfChanged(1, 0);
    DrawIntermissionBgAt(0);
    ResetShadersIfChanged(0, 0);
    KZT_Skin* skin = GetSystemSkin();
    if (skin == nullptr || definition == nullptr) return;
    DrawParam param;
    InitDrawParam(param);
    KZT_UITask_Wnd::ApplySlide(*this, param.x, param.y, 0, 0);
    // Hands the window to the layout callbacks, which get the draw parameters and read their rows
    // through it.
    param.userData = this;
    skin->DrawPartByName(definition->layoutKey, &param, definition->callbacks);
    if (const ListColumnPage* page = CurrentColumnPage())
        skin->DrawPartByName(page->layoutKey, &param, page->callbacks);
}

void KZT_UIT_SF_ListWindow::Close(int) {
    RequestMapViewHidden(true);
    // Without the borrowed flag, Close also empties the lists the caller passed in, so a caller
    // that still needs their contents must set it. The window's own lists are left out here
    // because they are cleared further down in any case.
    if ((borrowFlags & kListBorrowedLists) == 0) {
        if (units != nullptr && units != &ownUnits) units->Clear();
        if (tags != nullptr && tags != &ownTags) tags->Clear();
    }
    // The borrowed lists belong to the caller, which may be gone before the window opens again.
    units = nullptr;
    tags = nullptr;
    ownUnits.Clear();
    ownTags.Clear();
    scratchUnits.Clear();
}

// The base class goes first, and a message it handles ends here with 0. Message 1 with operation 2
// moves the cursor to a unit, while message 0 with operation 10 or 11 sorts the units or the tags
// again.
int KZT_UIT_SF_ListWindow::OnMessage(int message, int operation, void* value) {
    if (KZT_UITask::OnMessage(message, operation, value) != 0) return 0;
    if (message == 1 && operation == 2) {
        auto* unit = static_cast<vela::mt::Coordinator*>(value);
        if (listMode == 1) {
            // A tag list has no row for a single unit, so the cursor goes to the tag that holds
            // it. When there is none, SelectTag gets null and picks row 0.
            SelectTag(tags != nullptr ? FindTagHoldingUnit(*tags, unit) : nullptr);
        } else if (listMode == 0) {
            SelectUnit(unit);
        }
        return 1;
    }
    if (message == 0 && (operation == 10 || operation == 11)) {
        const int32_t key = SortKeyOfRow(sortRow);
        // Values from kListNoSortKey upwards mean that the row has no key, so the list order is
        // left alone.
        if (key >= kListNoSortKey || definition == nullptr) return 0;
        const int32_t secondary = definition->secondaryKey;
        if (operation == 10 && units != nullptr && IsUnitKey(key)) {
            // The item is remembered by pointer because its index changes in the sort. A unit sent
            // with the message takes precedence over the one under the cursor.
            vela::mt::Coordinator* keep =
                value != nullptr ? static_cast<vela::mt::Coordinator*>(value) : GetCurrentUnit();
            // The secondary key is sorted first and the main key last, so the main key decides and
            // the secondary one can matter only among rows that are equal under it.
            if (IsUnitKey(secondary))
                SortUnitList(*units, &UnitSortRows[static_cast<std::size_t>(secondary)], nullptr, 0);
            SortUnitList(*units, &UnitSortRows[static_cast<std::size_t>(key)], this, 0);
            SelectUnit(keep);
        } else if (operation == 11 && tags != nullptr && IsSquadKey(key)) {
            rask::mt::TagDun* keep = GetCurrentTag();
            if (IsSquadKey(secondary))
                SortTagList(*tags, &TagSortRows[static_cast<std::size_t>(secondary)], nullptr, 0);
            SortTagList(*tags, &TagSortRows[static_cast<std::size_t>(key)], this, 0);
            SelectTag(keep);
        }
    }
    return 0;
}

// Answers kListNoSortKey for a missing definition, missing keys or a row out of range, so callers
// need one comparison instead of checking each case.
int32_t KZT_UIT_SF_ListWindow::SortKeyOfRow(int32_t row) const {
    if (definition == nullptr || definition->sortKeys == nullptr || row < 0 || row >= TotalSortRows()) {
        return kListNoSortKey;
    }
    return definition->sortKeys[row];
}

// Returns null when there are no pages or the page number is out of range. Draw then leaves the
// page part out, and the sort row steps use the common rows alone.
const ListColumnPage* KZT_UIT_SF_ListWindow::CurrentColumnPage() const {
    if (definition == nullptr || definition->columnPages == nullptr) return nullptr;
    if (columnPage < 0 || columnPage >= columnPageCount) return nullptr;
    return &definition->columnPages[columnPage];
}

// ---- sorting ----

void KZT_UIT_SF_ListWindow::SortByKey(int32_t key, void* argument) {
    if (key < 0) return;
    // The tag list takes precedence whenever it is set, whatever the list mode. A key outside the
    // range of the chosen table is ignored.
    if (tags != nullptr) {
        if (IsSquadKey(key)) SortTagList(*tags, &TagSortRows[static_cast<std::size_t>(key)], argument, 0);
    } else if (units != nullptr && IsUnitKey(key)) {
        SortUnitList(*units, &UnitSortRows[static_cast<std::size_t>(key)], argument, 0);
    }
}

// A negative row means sorting again by the current row. The item under the cursor is found again
// afterwards: if it was on row 4 and ends up on row 9, the cursor moves to 9.
void KZT_UIT_SF_ListWindow::ApplySort(int32_t row, void* argument) {
    if (row >= 0) sortRow = row;
    if (definition == nullptr || definition->sortKeys == nullptr) return;
    const int32_t key = SortKeyOfRow(sortRow);
    if (key >= kListNoSortKey) return;
    const bool grouped = (definition->flags & kListGroupByMarker) != 0;
    const int32_t index = cursor.Index();
    if (listMode == 1) {
        if (tags == nullptr || !IsSquadKey(key)) return;
        const void* keep = tags->GetAt(index);
        // The sorts run from the weakest key to the strongest: secondary key, second tie-break,
        // first tie-break, chosen key, then the marker grouping if asked for. Changing this order
        // changes which key wins.
        SortByKey(definition->secondaryKey, nullptr);
        const TagSortRow& sortBy = TagSortRows[static_cast<std::size_t>(key)];
        // Row 0 cannot serve as a tie-break, since 0 in these fields means that there is none.
        if (sortBy.secondTieBreakRow > 0) SortByKey(sortBy.secondTieBreakRow, tags);
        if (sortBy.tieBreakRow > 0) SortByKey(sortBy.tieBreakRow, tags);
        SortTagList(*tags, &sortBy, argument, 0);
        if (grouped) SortTagList(*tags, &TagSortRows[kMarkerGroupingSquadKey], nullptr, 0);
        tags->ResetCursor();
        // IndexOf is taken to answer at least Count() for an item it cannot find, and that case
        // falls back to row 0.
        const int32_t at = keep != nullptr ? tags->IndexOf(keep) : 0;
        cursor.SetIndex(at < tags->Count() ? at : 0);
    } else if (listMode == 0) {
        if (units == nullptr) return;
        // Has to be read before the first sort, while the index still refers to the old order.
        const void* keep = units->GetAt(index);
        if (IsUnitKey(definition->secondaryKey)) {
            SortUnitList(*units, &UnitSortRows[static_cast<std::size_t>(definition->secondaryKey)], nullptr, 0);
        }
        const UnitSortRow& sortBy = UnitSortRows[static_cast<std::size_t>(key)];
        // Same order as for tags. Each tie-break sort gets the list itself as its argument.
        if (sortBy.secondTieBreakRow > 0)
            SortUnitList(*units, &UnitSortRows[static_cast<std::size_t>(sortBy.secondTieBreakRow)], units, 0);
        if (sortBy.tieBreakRow > 0)
            SortUnitList(*units, &UnitSortRows[static_cast<std::size_t>(sortBy.tieBreakRow)], units, 0);
        // The window handing itself is the squad rows' argument (the spirit-command window of tag row 32); the unit
        // rows that read theirs take a code (52, 54, 71) or a unit list (72), which the window is not: they get none.
        SortUnitList(*units, &sortBy, argument == this ? nullptr : argument, 0);
        if (grouped) SortUnitList(*units, &UnitSortRows[kMarkerGroupingUnitKey], nullptr, 0);
        units->ResetCursor();
        const int32_t at = keep != nullptr ? units->IndexOf(keep) : 0;
        cursor.SetIndex(at < units->Count() ? at : 0);
    }
}

// ---- cursor and navigation ----

int32_t KZT_UIT_SF_ListWindow::SetColumnPage(int32_t page, int32_t row) {
    // With fewer than two pages there is nothing to switch. Page numbers wrap at both ends: with 3
    // pages, 3 becomes 0 and -1 becomes 2.
    if (columnPageCount < 2 || definition == nullptr) return columnPage;
    if (page >= columnPageCount) page = 0;
    if (page < 0) page = columnPageCount - 1;
    columnPage = page;
    const int32_t before = sortRow;
    if (sortRow >= definition->commonSortRows) {
        const ListColumnPage& owned = definition->columnPages[page];
        // A sort row that belongs to a page is not valid on another one, so the requested row is
        // used only if the new page owns it. For a page owning rows 9 to 11, row 10 is accepted
        // and row 5 turns into row 0. Common rows stay as they are.
        sortRow = row >= owned.firstSortRow && row < owned.firstSortRow + owned.sortRowCount ? row : 0;
    }
    if (sortRow != before) ApplySort(-1, this);
    return columnPage;
}

// Steps with the same wrapping as SetColumnPage but moves a page-owned sort row to the new page's
// first row. It does not sort; the input handlers notice the changed sortRow and call ApplySort.
void KZT_UIT_SF_ListWindow::ColumnPageStep(int delta) {
    if (columnPageCount < 2 || definition == nullptr) return;
    int32_t page = columnPage + delta;
    if (page >= columnPageCount) page = 0;
    if (page < 0) page = columnPageCount - 1;
    columnPage = page;
    if (sortRow >= definition->commonSortRows) sortRow = definition->columnPages[page].firstSortRow;
}

// Only the common rows and the current page's own rows can be reached, and rows of other pages are
// jumped over. With 4 common rows and a page owning 9 to 11, stepping back goes from 9 to 3 and
// from 0 to 11. The caller has to sort afterwards.
void KZT_UIT_SF_ListWindow::SortRowBack() {
    if (definition == nullptr) return;
    const int32_t common = definition->commonSortRows;
    const ListColumnPage* page = CurrentColumnPage();
    const int32_t first = page != nullptr ? page->firstSortRow : common;
    const int32_t end = page != nullptr ? page->firstSortRow + page->sortRowCount : common;
    const int32_t old = sortRow;
    int32_t row = old - 1;
    if (row < 0) {
        row = end - 1;
    } else if (row < first && old > common) {
        row = common - 1;
    }
    // With no rows at all, end is 0 and the wrap gives -1, which is raised to 0 here.
    sortRow = row < 0 ? 0 : row;
}

// The mirror of SortRowBack: with 4 common rows and a page owning 9 to 11, 3 goes to 9 and 11
// wraps to 0.
void KZT_UIT_SF_ListWindow::SortRowForward() {
    if (definition == nullptr) return;
    const int32_t common = definition->commonSortRows;
    const ListColumnPage* page = CurrentColumnPage();
    const int32_t first = page != nullptr ? page->firstSortRow : common;
    const int32_t end = page != nullptr ? page->firstSortRow + page->sortRowCount : common;
    int32_t row = sortRow + 1;
    if (row >= end) {
        row = 0;
    } else if (row >= common && row < first) {
        row = first;
    }
    sortRow = row;
}

// Null, a missing list and a unit that is not in the list all put the cursor on row 0.
void KZT_UIT_SF_ListWindow::SelectUnit(const vela::mt::Coordinator* unit) {
    int32_t at = 0;
    if (unit != nullptr && units != nullptr) {
        at = units->IndexOf(unit);
        if (at >= units->Count()) at = 0;
    }
    cursor.SetIndex(at);
}

void KZT_UIT_SF_ListWindow::SelectTag(const rask::mt::TagDun* tag) {
    int32_t at = 0;
    if (tag != nullptr && tags != nullptr) {
        at = tags->IndexOf(tag);
        if (at >= tags->Count()) at = 0;
    }
    cursor.SetIndex(at);
}

// The cursor works from the count it was given, so this has to be called after the list in use
// grows or shrinks.
void KZT_UIT_SF_ListWindow::RefreshCount() {
    if (tags != nullptr) {
        cursor.SetCount(tags->Count());
    } else if (units != nullptr) {
        cursor.SetCount(units->Count());
    }
}

// In unit mode the tag is the one that the unit under the cursor belongs to. The result can be
// null in both modes, for instance on an empty list.
rask::mt::TagDun* KZT_UIT_SF_ListWindow::GetCurrentTag() {
    const int32_t index = cursor.Index();
    if (listMode == 1) return tags != nullptr ? static_cast<rask::mt::TagDun*>(tags->GetAt(index)) : nullptr;
    if (listMode == 0 && units != nullptr) {
        const auto* unit = static_cast<const vela::mt::Coordinator*>(units->GetAt(index));
        return unit != nullptr ? GetUnitTag(unit) : nullptr;
    }
    return nullptr;
}

// In tag mode the unit in slot 0 stands for the whole tag.
vela::mt::Coordinator* KZT_UIT_SF_ListWindow::GetCurrentUnit() {
    const int32_t index = cursor.Index();
    if (listMode == 1) {
        auto* tag = tags != nullptr ? static_cast<rask::mt::TagDun*>(tags->GetAt(index)) : nullptr;
        return tag != nullptr ? GetTagSlotUnit(tag, 0) : nullptr;
    }
    return units != nullptr ? static_cast<vela::mt::Coordinator*>(units->GetAt(index)) : nullptr;
}

// Calls the row function for the rows on the cursor's current page, moving param->y down by one
// pitch after each. Page 2 with 10 rows per page covers items 20 to 29. It stops at the first
// missing item or when the function returns false. In tag mode the slot 0 unit is passed on
// unchecked, so the function must cope with null.
void KZT_UIT_SF_ListWindow::ForEachVisibleRow(SkinRecord cell, DrawParam* param,
                                              bool (*row)(KZT_UIT_SF_ListWindow*, vela::mt::Coordinator*, SkinRecord,
                                                          DrawParam*, void*),
                                              void* user) {
    if (row == nullptr || param == nullptr) return;
    const int32_t first = cursor.page * cursor.rowsPerPage;
    const float startY = param->y;
    for (int32_t i = 0; i < cursor.rowsPerPage; ++i) {
        vela::mt::Coordinator* unit = nullptr;
        if (tags != nullptr) {
            auto* tag = static_cast<rask::mt::TagDun*>(tags->GetAt(first + i));
            if (tag == nullptr) break;
            unit = GetTagSlotUnit(tag, 0);
        } else if (units != nullptr) {
            unit = static_cast<vela::mt::Coordinator*>(units->GetAt(first + i));
            if (unit == nullptr) break;
        } else {
            break;
        }
        const bool goOn = row(this, unit, cell, param, user);
        param->y += rowPitch;
        if (!goOn) break;
    }
    // Restores the start position so that the caller can go on using the same parameters.
    param->y = startY;
    if (units != nullptr) units->ResetCursor();
    if (tags != nullptr) tags->ResetCursor();
}

void KZT_UIT_SF_ListWindow::SetActionHandler(int slot, ListActionHandler handler) {
    if (slot >= 0 && slot < kListSlotCount) actions[slot] = handler;
}

// Sets the slot's bit in the mask, so slot 2 adds 4. Passing null leaves the bit set but still
// turns the hold off, because the input handlers test the pointer as well.
void KZT_UIT_SF_ListWindow::SetHoldHandler(int slot, ListActionHandler handler) {
    if (slot < 0 || slot >= kListSlotCount) return;
    holdHandlers[slot] = handler;
    holdMask |= 1 << slot;
}

// Looks at the handler in the definition rather than the window's own slot, so a handler set
// through SetActionHandler does not change the answer.
bool KZT_UIT_SF_ListWindow::HasMarkerToggle() const {
    return definition != nullptr && definition->actions[1] == ToggleUnitPilotMarker;
}

// Advances the counter on each call, so it should run once per step and slot. The step of the
// press returns 1 and the held steps after it return 1, 2, 3 and so on. The limit of 59 is
// therefore passed on the 60th held step after the press, and letting go starts over.
int32_t KZT_UIT_SF_ListWindow::CountHeldFrames(int slot) {
    if (slot < 0 || slot >= kListSlotCount) return 0;
    InputManager& input = GetInputManager();
    if (input.IsTriggered(kSlotActions[slot])) {
        holdCounters[slot] = 0;
        return 1;
    }
    if (input.IsHeld(kSlotActions[slot])) return ++holdCounters[slot];
    holdCounters[slot] = 0;
    return 0;
}

// Opens the ability window on the item under the cursor and suspends this one. In tag mode the
// tags are first flattened into a unit list, and the window starts on the unit in slot 0 of the
// current tag.
KZT_UITask* KZT_UIT_SF_ListWindow::OpenDetailWindow(int32_t mode) {
    const int32_t index = cursor.Index();
    CoordinatorListMng* list = units;
    int32_t position = index;
    if (listMode == 1 && tags != nullptr) {
        // Uses a member list and not a local one because the opened window is handed a pointer to
        // it, which has to stay valid after this method returns.
        CollectTagUnits(&scratchUnits, tags);
        auto* tag = static_cast<rask::mt::TagDun*>(tags->GetAt(index));
        vela::mt::Coordinator* first = tag != nullptr ? GetTagSlotUnit(tag, 0) : nullptr;
        position = first != nullptr ? scratchUnits.IndexOf(first) : 0;
        if (position >= scratchUnits.Count()) position = 0;
        list = &scratchUnits;
    }
    vela::mt::Coordinator* unit = nullptr;
    if (list != nullptr && list->SetCursor(position)) unit = list->Current();
    if (unit == nullptr) {
        dialoginput::PlayCue(kCueRefuse);
        return nullptr;
    }
    AbilityWindowParams params;
    params.units = list;
    params.startUnit = unit;
    params.flag = static_cast<uint8_t>(mode);
    const AbilityWindowParams* record = &params;
    KZT_UITask* task = owner != nullptr ? OpenUITask(*owner, kAbilityWindowTask, &record, &link) : nullptr;
    if (task != nullptr) {
        // Links the new task back to this window, then stops this window's input and drawing for
        // as long as the suspended state lasts.
        task->parent = this;
        AddStateFlags(kTaskSuspended);
    }
    dialoginput::PlayCue(kCueDecide);
    return task;
}

// ---- input ----

int KZT_UIT_SF_ListWindow::HandleTaskInput(KZT_UIT_SF_ListWindow* window, void* parameter) {
    if (window == nullptr || (window->stateFlags & kTaskInputOff) != 0) return 0;
    GetMouseState().RequestRelease();
    const float* area = window->pointerArea;
    // The pointer is handled before the buttons, so that a click can count as OK further down.
    const bool clicked = window->cursor.HandlePointer(area[0], area[1], area[2], area[3], true, 0) == 1;
    // Counted down before it is tested, so a guard of 2 blocks cancel for one step and a guard of
    // 1 for none.
    if (window->cancelGuard != 0) --window->cancelGuard;
    const int32_t sortRowOnEntry = window->sortRow;
    int result = 0;
    bool held = false;
    // Holds come before presses: the first slot held long enough runs its handler, and button
    // presses are ignored for that step. The counter is not reset here, so the handler runs again
    // on each further step while the button stays down.
    for (int slot = 0; slot < kListSlotCount && !held; ++slot) {
        if (window->holdHandlers[slot] != nullptr && (window->holdMask >> slot & 1) != 0 &&
            window->CountHeldFrames(slot) > kHoldFrames) {
            result = window->holdHandlers[slot](window, parameter);
            held = true;
        }
    }
    if (!held) {
        const bool paged = window->columnPageCount > 0;
        if (window->cancelGuard == 0 && Pressed(kActionCancel)) {
            if (window->parent != nullptr) NotifyParent(window, kTaskSuspended);
            dialoginput::PlayCue(kCueCancel);
            return kTaskFinished;
        }
        // From here on only one action is taken per step, and the order of the tests decides which
        // one wins when several buttons are pressed together.
        if (Pressed(kActionOk) || clicked) {
            ListActionHandler ok = window->actions[kListSlotOk];
            result = ok != nullptr ? ok(window, parameter) : 0;
        } else if (Pressed(kActionSpecial2)) {
            // A handler in this slot replaces the built-in action of opening the detail window.
            // Start and help below work the same way, with jumping between first and last row and
            // showing the key help as their defaults.
            if (ListActionHandler handler = window->actions[kListSlotSpecial2]) {
                result = handler(window, parameter);
            } else {
                window->OpenDetailWindow(0);
            }
        } else if (Pressed(kActionSpecial1)) {
            ListActionHandler handler = window->actions[kListSlotSpecial1];
            result = handler != nullptr ? handler(window, parameter) : 0;
        } else if (Pressed(kActionPrevious)) {
            if (paged) {
                window->SortRowBack();
                dialoginput::PlayCue(kCueCursor);
            }
        } else if (Pressed(kActionPrevSpecial)) {
            if (window->columnPageCount >= 2) {
                window->ColumnPageStep(-1);
                dialoginput::PlayCue(kCueCursor);
            }
        } else if (Pressed(kActionNext)) {
            if (paged) {
                window->SortRowForward();
                dialoginput::PlayCue(kCueCursor);
            }
        } else if (Pressed(kActionNextSpecial)) {
            if (window->columnPageCount >= 2) {
                window->ColumnPageStep(1);
                dialoginput::PlayCue(kCueCursor);
            }
        } else if (Pressed(kActionStart)) {
            if (ListActionHandler handler = window->actions[kListSlotStart]) {
                result = handler(window, parameter);
            } else {
                window->cursor.ToggleFirstLast();
                dialoginput::PlayCue(kCueCursor);
            }
        } else if (Pressed(kActionHelp)) {
            if (ListActionHandler handler = window->actions[kListSlotHelp]) {
                result = handler(window, parameter);
            } else {
                OpenHelpMessage(window->keyHelpKey);
            }
        } else {
            // Plain cursor movement comes last. Comparing the index keeps the cue silent when the
            // cursor did not move, and the pulse restarts for the newly chosen row.
            const int32_t before = window->cursor.Index();
            window->cursor.HandleInput(nullptr, nullptr, 0);
            if (window->cursor.Index() != before) {
                dialoginput::PlayCue(kCueCursor);
                ResetPulseTimer(kRowPulseTimer);
            }
        }
    }
    // Sorts once at the end, whichever branch or handler changed the sort row.
    if (window->sortRow != sortRowOnEntry) window->ApplySort(-1, window);
    return result;
}

// Returns 1 for a choice, -1 for cancel and 0 to carry on, and writes which button it was through
// the parameter. Unlike HandleTaskInput it does not run the press handlers; acting on the choice
// is left to the caller.
int KZT_UIT_SF_ListWindow::HandleModalInput(KZT_UIT_SF_ListWindow* window, void* parameter) {
    if (window == nullptr) return 0;
    auto* kind = static_cast<int32_t*>(parameter);
    const float* area = window->pointerArea;
    const bool clicked = window->cursor.HandlePointer(area[0], area[1], area[2], area[3], true, 1) == 1;
    // Cleared on each step, so a choice from an earlier step cannot be read again.
    if (kind != nullptr) *kind = 0;
    for (int slot = 0; slot < kListSlotCount; ++slot) {
        if (window->holdHandlers[slot] != nullptr && (window->holdMask >> slot & 1) != 0 &&
            window->CountHeldFrames(slot) > kHoldFrames) {
            // Resetting the counter makes a held button fire again only after another 60 held
            // steps, not on each one.
            window->holdCounters[slot] = 0;
            window->holdHandlers[slot](window, parameter);
            return 0;
        }
    }
    // Each choice has its own bit in silenceFlags, which mutes the cue but still reports the
    // choice.
    auto choose = [&](int32_t choice, uint8_t silenceBit, int cue) {
        if (kind != nullptr) *kind = choice;
        if ((window->silenceFlags & silenceBit) == 0) dialoginput::PlayCue(cue);
    };
    if (Pressed(kActionCancel)) {
        choose(kListChoiceCancel, 0x01, kCueCancel);
        return -1;
    }
    if (Pressed(kActionOk) || clicked) {
        choose(kListChoiceOk, 0x02, kCueDecide);
        return 1;
    }
    if (Pressed(kActionSpecial1)) {
        choose(kListChoiceSpecial1, 0x04, kCueDecide);
        return 1;
    }
    if (Pressed(kActionSpecial2)) {
        choose(kListChoiceSpecial2, 0x08, kCueDecide);
        return 1;
    }
    const int32_t before = window->sortRow;
    if (Pressed(kActionStart)) {
        dialoginput::PlayCue(kCueCursor);
        window->cursor.ToggleFirstLast();
    } else if (Pressed(kActionPrevious)) {
        dialoginput::PlayCue(kCueCursor);
        window->SortRowBack();
    } else if (Pressed(kActionNext)) {
        dialoginput::PlayCue(kCueCursor);
        window->SortRowForward();
    } else if (Pressed(kActionPrevCatPage) || Pressed(kActionNextCatPage)) {
        if (window->columnPageCount >= 2) {
            dialoginput::PlayCue(kCueCursor);
            // If both page buttons are pressed in the same step, the step goes forward.
            window->ColumnPageStep(Pressed(kActionNextCatPage) ? 1 : -1);
        }
    } else {
        const int32_t index = window->cursor.Index();
        window->cursor.HandleInput(nullptr, nullptr, 0);
        if (window->cursor.Index() != index) {
            dialoginput::PlayCue(kCueCursor);
            ResetPulseTimer(kRowPulseTimer);
        }
    }
    if (window->sortRow != before) window->ApplySort(window->sortRow, window);
    return 0;
}

// Prepares a window for RunModalStep: it opens by layout key and then swaps in a private copy of
// the definition. The list mode and the other parameters not set here stay as the caller filled
// them in.
void KZT_UIT_SF_ListWindow::OpenWithDefinition(KZT_UIT_SF_ListWindow* window, ListOpenParams* params,
                                               ListDefinition* copy, const char* layoutKey, int32_t page, int32_t row,
                                               CoordinatorListMng* list, vela::mt::Coordinator* select,
                                               bool keepOrder) {
    if (window == nullptr || params == nullptr || copy == nullptr) return;
    params->layoutKey = layoutKey;
    params->definitionIndex = -1;
    params->units = list;
    params->flags = keepOrder ? kListOpenKeepOrder : 0;
    window->Open(params, nullptr);
    window->SelectUnit(select);
    if (window->definition == nullptr) return;
    *copy = *window->definition;
    // The window keeps pointing at the caller's copy, so the copy must live for as long as the
    // window is stepped.
    window->BindDefinition(copy);
    // The page and row given here replace those that Open restored from the cursor memory; values
    // out of range become 0.
    window->columnPage = page >= 0 && page < window->columnPageCount ? page : 0;
    window->sortRow = row >= 0 && row < window->TotalSortRows() ? row : 0;
    if (window->SortKeyOfRow(window->sortRow) < kListNoSortKey && !keepOrder) {
        window->ApplySort(window->sortRow, window);
        // Sorting sends the cursor to the top, so the unit selected above stays under it only when
        // the order is kept or the row has no sort key.
        window->cursor.SetIndex(0);
    }
    // Only the copy gets the modal handler, so other windows using the same table entry keep their
    // own.
    copy->input = HandleModalInput;
}

// Runs one step and returns the chosen row index, -2 for cancel or -1 while the window goes on.
// The current index also goes out through indexOut in all three cases.
int KZT_UIT_SF_ListWindow::RunModalStep(KZT_UIT_SF_ListWindow* window, bool inputOff, int32_t* resultKind,
                                        int32_t listId, int32_t* indexOut) {
    if (window == nullptr) return -1;
    ResetShadersIfChanged(1, 0);
    // Switching input off skips the handler but still lets Step draw the window.
    if (inputOff) {
        window->AddStateFlags(kTaskInputOff);
    } else {
        window->RemoveStateFlags(kTaskInputOff);
    }
    const int result = window->Step(resultKind);
    // The modal handler does not look at the help button, so it is handled here.
    if (!inputOff && window->keyHelpKey != nullptr && Pressed(kActionHelp)) OpenHelpMessage(window->keyHelpKey);
    // Saves under the caller's id, which need not be the definition's own; a negative id saves
    // nothing.
    if (listId >= 0) WriteListCursorMemory(listId, window->columnPage, window->sortRow);
    const int32_t index = window->cursor.Index();
    if (indexOut != nullptr) *indexOut = index;
    if (result == 1) return index;
    if (result == -1) return -2;
    ResetShadersIfChanged(1, 0);
    return -1;
}

// ---- action handlers ----

int ToggleUnitPilotMarker(KZT_UIT_SF_ListWindow* window, void*) {
    if (window == nullptr || window->units == nullptr) return 0;
    auto* unit = static_cast<vela::mt::Coordinator*>(window->units->GetAt(window->cursor.Index()));
    // Steps the marker round through its three states: 0, 1, 2 and back to 0.
    if (unit != nullptr) SetUnitPilotVariant(unit, (GetUnitPilotVariant(unit) + 1) % kMarkerStates);
    return 0;
}

// Asks only when at least one marker is set, and clears nothing itself. It returns without waiting
// for the answer and leaves the pending flag set, so the dialog's result has to be picked up
// elsewhere.
int ConfirmClearAllPilotMarkers(KZT_UIT_SF_ListWindow* window, void*) {
    if (window == nullptr) return 0;
    const int32_t marked =
        window->tags != nullptr ? CountTagsWithPilotVariant(window->tags) : CountUnitsWithPilotVariant(window->units);
    if (marked > 0) {
        OpenGeneralDialog(kDialogYesNo, GetSysText(kMarkerClearQuestion, 0), nullptr, nullptr, nullptr, 1, 0, 1,
                          kCueDecide, kCueCancel, 0, 0, 0);
        window->QuestionPending() = 1;
    }
    return 0;
}

int OpenDetailWindowMode1(KZT_UIT_SF_ListWindow* window, void*) {
    if (window != nullptr) window->OpenDetailWindow(1);
    return 0;
}

// Useful where an empty slot would bring in a default: bound to special 2, start or help, it keeps
// HandleTaskInput from running the built-in action.
int ListActionNothing(KZT_UIT_SF_ListWindow*, void*) { return 0; }

// Sorts a list by the row remembered for the given list id, without needing a window. It applies
// the secondary key and then the main key, and leaves the list untouched when the definition is
// unknown or the row's key is not a unit key.
void PresortUnitListForDefinition(CoordinatorListMng& list, const char* layoutKey, int32_t listId) {
    const ListDefinition* definition = FindListDefinitionByKey(layoutKey, nullptr);
    if (definition == nullptr || definition->sortKeys == nullptr) return;
    int32_t row = IsCursorMemoryEnabled() ? ReadListCursorMemory(listId).sortRow : 0;
    // A remembered row can be too large for this definition, and it is used as an array index just
    // below.
    if (row >= CountListSortRows(definition)) row = 0;
    const int32_t key = definition->sortKeys[row];
    if (!IsUnitKey(key)) return;
    if (IsUnitKey(definition->secondaryKey)) {
        SortUnitList(list, &UnitSortRows[static_cast<std::size_t>(definition->secondaryKey)], nullptr, 0);
    }
    SortUnitList(list, &UnitSortRows[static_cast<std::size_t>(key)], nullptr, 0);
}

// Empties only the window's own unit list and leaves a list passed in by a caller as it is.
void KZT_UIT_SPTargetList::Close(int) {
    RequestMapViewHidden(true);
    ownUnits.Clear();
}
