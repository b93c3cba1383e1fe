// The one paged, sortable list window of the game (UI task kind 6): every robot, pilot, parts, upgrade, training,
// transfer, launch, team, kill and target list is this window driven by a list definition. A list shows units or
// squads ten rows a page, a common column area and switchable column pages, and a current sort row that selects a
// sort key (data/windows/sort_rows.h). Each list with an id remembers its last column page and sort row.
//
// Task lists are opened through the task factory with a ListOpenParams block; the intermission keeps two static
// windows that its scenes open with OpenWithDefinition and run a frame at a time with RunModalStep.
#pragma once
#include <cstdint>

#include "data/lists/unit_list_mng.h"
#include "draw2d/skin/skin.h"
#include "ui/core/paged_list_cursor.h"
#include "ui/ui_task.h"

class KZT_UIT_SF_ListWindow;

// (window, caller's parameter) -> Update's result.
using ListInputHandler = int (*)(KZT_UIT_SF_ListWindow* window, void* parameter);
using ListActionHandler = int (*)(KZT_UIT_SF_ListWindow* window, void* parameter);

inline constexpr int kListWindowTask = 6;
inline constexpr int kListRowsPerPage = 10;
inline constexpr int32_t kListNoSortKey = 80;  // a sort key of 80 or more sorts nothing
inline constexpr int32_t kListSquadKeyLimit = 40;

// Action slots and the input actions they answer to.
inline constexpr int kListSlotOk = 0;
inline constexpr int kListSlotCancel = 1;
inline constexpr int kListSlotSpecial1 = 2;
inline constexpr int kListSlotSpecial2 = 3;
inline constexpr int kListSlotStart = 4;
inline constexpr int kListSlotHelp = 5;
inline constexpr int kListSlotCount = 6;

// Borrow flags of the window (set by openers after opening).
inline constexpr uint8_t kListNoUnitDimming = 0x01;
inline constexpr uint8_t kListBorrowedLists = 0x02;
inline constexpr uint8_t kListPilotPageGroupDim = 0x08;

// Modal result kinds (RunModalStep).
inline constexpr int32_t kListChoiceCancel = -2;
inline constexpr int32_t kListChoiceOk = 1;
inline constexpr int32_t kListChoiceSpecial1 = 2;
inline constexpr int32_t kListChoiceSpecial2 = 3;

struct ListColumnPage {
    const char* layoutKey;  // null ends the array
    SkinCallbacks callbacks;
    int32_t firstSortRow;
    int32_t sortRowCount;
};

struct ListDefinition {
    const char* layoutKey;
    SkinCallbacks callbacks;
    ListInputHandler input;
    int32_t commonSortRows;
    int32_t rowsPerPage;
    const ListColumnPage* columnPages;  // may be null
    const int32_t* sortKeys;            // one per sort row; may be null
    const int32_t* sortRowArguments;    // may be null (read only by the search result list)
    ListActionHandler actions[5];       // Ok, Special1, Special2, Start, Help
    int32_t listId;                     // index into the cursor memory; -1 none
    int32_t secondaryKey;
    int32_t flags;         // bit 0: finish every full sort with the pilot-marker grouping
    float pointerArea[4];  // left x, top y, width, row height (normalised, y downwards)
};

inline constexpr int32_t kListGroupByMarker = 1;
inline constexpr int kListDefinitionCount = 19;

// The definition table: 19 rows and a null terminator.
extern const ListDefinition* const ListDefinitions[kListDefinitionCount + 1];

// The first definition whose layout key equals `key` (null when none, or for a null key), with its column-page count.
const ListDefinition* FindListDefinitionByKey(const char* key, int32_t* pageCount,
                                              const ListDefinition* const* table = ListDefinitions);
// Row `index` (0..18; null outside) with its column-page count.
const ListDefinition* GetListDefinitionByIndex(int32_t index, int32_t* pageCount,
                                               const ListDefinition* const* table = ListDefinitions);
int32_t CountListColumnPages(const ListDefinition* definition);
// The total number of sort rows: the end of the last column page's range, or the common count without pages.
int32_t CountListSortRows(const ListDefinition* definition);

// The block a task opener hands to Open.
struct ListOpenParams {
    const char* layoutKey = nullptr;  // used when the definition index is -1
    int32_t definitionIndex = -1;
    int32_t sideGroup = -1;               // 0..3: the list is built from that side group's squads when no list is given
    CoordinatorListMng* units = nullptr;  // borrowed, may be null
    TagListMng* tags = nullptr;           // borrowed, may be null
    int32_t listMode = 0;                 // 0 units, 1 squads, other: nothing counted, sorted or restored
    int32_t flags = 0;                    // bit 0: do not sort on open
};
inline constexpr int32_t kListOpenKeepOrder = 1;

// The remembered {column page, sort row} of each of the 32 list ids, kept in the game progress record.
struct ListCursorEntry {
    int32_t columnPage;
    int32_t sortRow;
};
ListCursorEntry ReadListCursorMemory(int32_t listId);
void WriteListCursorMemory(int32_t listId, int32_t columnPage, int32_t sortRow);
// Both values of an id back to 0.
void ClearListCursorMemory(int32_t listId);
inline constexpr int32_t kListCursorMemoryEntries = 32;

class KZT_UIT_SF_ListWindow : public KZT_UITask_Wnd {
public:
    KZT_UIT_SF_ListWindow() = default;
    ~KZT_UIT_SF_ListWindow() override;

    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // One frame with no caller parameter (the task manager's call).
    int Update(int) override { return Step(nullptr); }
    void Close(int unused) override;
    int OnMessage(int message, int operation, void* value) override;

    // One frame: input through the definition's input handler with `parameter`, then the drawing.
    int Step(void* parameter);

    static int HandleTaskInput(KZT_UIT_SF_ListWindow* window, void* parameter);
    // `parameter` is the address of the int32 result kind.
    static int HandleModalInput(KZT_UIT_SF_ListWindow* window, void* parameter);

    // A scene-driven list: opens by layout key over `units`, binds a copy of the definition whose input handler is
    // the modal one, and takes the column page and sort row when in range.
    static void OpenWithDefinition(KZT_UIT_SF_ListWindow* window, ListOpenParams* params, ListDefinition* copy,
                                   const char* layoutKey, int32_t columnPage, int32_t sortRow,
                                   CoordinatorListMng* units, vela::mt::Coordinator* select, bool keepOrder);
    // One frame of a scene-driven list: the chosen entry index, -2 cancelled, -1 still open.
    static int RunModalStep(KZT_UIT_SF_ListWindow* window, bool inputOff, int32_t* resultKind, int32_t listId,
                            int32_t* indexOut);

    // Full sort of the list in use by a sort row's key (-1: the current row).
    void ApplySort(int32_t sortRow, void* argument);
    // One stable pass by a key: the tag list with a squad key when one is in use, else the unit list.
    void SortByKey(int32_t key, void* argument);
    int32_t SetColumnPage(int32_t page, int32_t sortRow);
    void SelectUnit(const vela::mt::Coordinator* unit);
    void SelectTag(const rask::mt::TagDun* tag);
    void RefreshCount();
    rask::mt::TagDun* GetCurrentTag();
    // The unit at the cursor of the list in use (the squad's first unit in squad mode); null when none.
    vela::mt::Coordinator* GetCurrentUnit();
    KZT_UITask* OpenDetailWindow(int32_t mode);
    // Calls `row` for each entry of the current page, moving the draw position down by the row pitch after each;
    // stops at the first false.
    void ForEachVisibleRow(SkinRecord cell, DrawParam* param,
                           bool (*row)(KZT_UIT_SF_ListWindow* window, vela::mt::Coordinator* unit, SkinRecord cell,
                                       DrawParam* param, void* user),
                           void* user);
    void SetActionHandler(int slot, ListActionHandler handler);
    void SetHoldHandler(int slot, ListActionHandler handler);
    bool HasMarkerToggle() const;
    // Frames the slot's action has been held: 1 on the press, +1 each held frame, 0 when neither.
    int32_t CountHeldFrames(int slot);
    void BindDefinition(const ListDefinition* bound);

    // Sort-row and column-page steps of the input handlers.
    void SortRowBack();
    void SortRowForward();
    void ColumnPageStep(int delta);

    int32_t EntryIndex() const { return cursor.Index(); }
    int32_t SortKeyOfRow(int32_t row) const;
    int32_t TotalSortRows() const { return CountListSortRows(definition); }
    const ListColumnPage* CurrentColumnPage() const;
    // The intermission openers' marker question-pending word.
    uintptr_t& QuestionPending() { return classWords[0]; }

    const char* keyHelpKey = "KHKW_R_BUTAI";
    const ListDefinition* definition = nullptr;
    int32_t columnPage = 0;
    int32_t columnPageCount = 0;
    int32_t listMode = 0;
    int32_t sideGroup = -1;
    uint8_t cancelGuard = 0;
    PagedListCursor cursor{};
    int32_t holdCounters[kListSlotCount] = {};
    ListActionHandler actions[kListSlotCount] = {};
    float rowPitch = 0;
    int32_t sortRow = 0;
    CoordinatorListMng ownUnits;
    CoordinatorListMng* units = nullptr;
    TagListMng ownTags;
    TagListMng* tags = nullptr;
    CoordinatorListMng scratchUnits;
    uint8_t inputDelay = 0;
    uint8_t borrowFlags = 0;
    uint8_t silenceFlags = 0;
    int32_t holdMask = 0;
    float pointerArea[4] = {};
    ListActionHandler holdHandlers[kListSlotCount] = {};

protected:
    // Whether this frame's drawing is skipped (asked once per step, after the input).
    virtual bool TakeDrawSkip() { return false; }
    // Sort row and column page from the list id's cursor memory when the option is on (unit and squad lists), else
    // 0; values out of range start over.
    void RestoreCursorMemory();

private:
    void Draw();
};

// A task of the list-window family (kinds 6, 7 and 25 and the subclasses of other screens); null for any other.
KZT_UIT_SF_ListWindow* AsListWindow(KZT_UITask* task);

// Special1 of the lists with a marker column: the unit at the cursor gets marker (marker + 1) mod 3. Returns 0.
int ToggleUnitPilotMarker(KZT_UIT_SF_ListWindow* window, void* parameter);
// The hold handler of Special1: asks whether to clear every marker when some entry has one. Returns 0.
int ConfirmClearAllPilotMarkers(KZT_UIT_SF_ListWindow* window, void* parameter);
// The detail window in mode 1 (Special2 of the kill list).
int OpenDetailWindowMode1(KZT_UIT_SF_ListWindow* window, void* parameter);
// An Ok handler that only answers 0 (the transfer robot list).
int ListActionNothing(KZT_UIT_SF_ListWindow* window, void* parameter);

// Sorts a unit list as the definition with that key would open it (the remembered sort row when the memory option
// is on, else row 0): by the secondary key, then by that row's key (no pre-sort keys, no grouping).
void PresortUnitListForDefinition(CoordinatorListMng& list, const char* layoutKey, int32_t listId);

// The spirit-command target list of the map (task kind 25): the list window's Open and Update; its Close only ends
// the effect-screen override and empties its own unit list, leaving the lists it was given.
// Its opener gives it the spirit code and the caster of the selection it was opened from, for its caster pane.
class KZT_UIT_SPTargetList : public KZT_UIT_SF_ListWindow {
public:
    void Close(int unused) override;

    int32_t spiritCode = 0;
    vela::mt::Coordinator* caster = nullptr;
};
inline constexpr int kSpiritTargetListTask = 25;
