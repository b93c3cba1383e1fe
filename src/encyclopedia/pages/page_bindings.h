// The input bindings of the encyclopedia's pages. A page never reads devices: its input object holds one binding
// list at a time and each frame takes the action of the first binding whose predicate holds. The predicates ask the
// input manager and the mouse; a predicate later in the list than the one that held is not asked that frame.
#pragma once
#include <cstdint>

struct InputBinding {
    bool (*predicate)();
    int32_t action;
};
// A list: pointers to bindings, ended by a null pointer.
using BindingList = const InputBinding* const*;

// Action ids: cursor moves, open the entry, close the page, list order, back to the index (a page opened directly
// ends), comment scrolls, next and previous entry, next look and voice of a character, next and previous entry of
// the runtime list, open its start entry, leave it, and the pointer's click, hover and page turns.
enum PageAction : int32_t {
    kPageCursorUp = 1, kPageCursorDown = 2, kPageCursorLeft = 3, kPageCursorRight = 4, kPageOpenEntry = 5,
    kPageClose = 6, kPageToggleOrder = 8, kPageBack = 11, kPageScrollUp = 12, kPageScrollDown = 13,
    kPageNextEntry = 14, kPagePreviousEntry = 15, kPageNextLook = 21, kPageNextVoice = 22, kPageRuntimeNext = 49,
    kPageRuntimePrevious = 50, kPageRuntimeStart = 51, kPageRuntimeLeave = 52, kPageClick = 59, kPageHover = 60,
    kPageNextPage = 61, kPagePreviousPage = 62,
};

// The lists of a page kind (0 characters, 1 robots, 2 keywords index; 3, 4, 5 their entry pages; 6 the runtime
// characters; 7 the works index; 8 as 7): on the index, on an entry reached from the index, on an entry opened
// directly. Kind 9 and kinds outside 0..9 have none (null).
BindingList GetIndexBindings(int32_t pageKind);
BindingList GetEntryBindingsFromIndex(int32_t pageKind);
BindingList GetEntryBindingsDirect(int32_t pageKind);
// The empty list.
BindingList GetNoBindings();
