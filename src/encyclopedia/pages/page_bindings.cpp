/*
 * Turns device state into page actions by pairing small predicates with action ids and grouping
 * the pairs into null-terminated lists. Three tables indexed by page kind choose the list for an
 * index, for an entry reached from it and for an entry opened directly; the getters at the end
 * look them up with a range check. The lists are constant data, and the predicates read the input
 * manager, the mouse and the file layer at the moment they are called. The order within a list
 * decides which action wins a frame.
 */
#include "base/design_screen.h"
#include "encyclopedia/pages/page_bindings.h"

#include <array>

#include "app/input/input_actions.h"
#include "app/input/input_manager.h"
#include "app/input/mouse_state.h"
#include "data/master/data_from_file.h"
#include "encyclopedia/pages/input_queries.h"

namespace {

constexpr int kLeftMouseButton = 0;

bool ActionRepeated(int action) { return GetInputManager().IsRepeated(action); }
bool ActionTriggered(int action) { return GetInputManager().IsTriggered(action); }
bool MouseOn() { return GetMouseState().enabled != 0; }
// Gates Back, Next and Previous, so a page is neither left nor stepped to another entry while the
// file layer is still busy.
bool FileLayerIdle() { return rask::mt::DataFromFile::Instance()->IsIdle(); }

// The left button pressed this frame (mouse enabled), or else held longer than a click.
bool PointerPressing() {
    const MouseState& mouse = GetMouseState();
    if (mouse.enabled != 0 && (mouse.buttonsPressed & (1u << kLeftMouseButton)) != 0) return true;
    // Covers the frames after the press, so holding the button keeps scrolling once the hold
    // outlasts a click.
    return mouse.IsButtonLongHeld(kLeftMouseButton);
}

// An area in units of half the reference screen: x / 960 and y / 540, bounds excluded.
struct ScrollArea {
    float left, right, top, bottom;
};
// In reference pixels this spans x 1.92 * 960 = 1843.2 to 1900.8 and y 1.38 * 540 = 745.2 to 810.
// The A areas serve the lists whose comment box sits there; the B areas are used by
// kEntryKeywordsWorks alone.
constexpr ScrollArea kUpAreaA{1.92f, 1.98f, 1.38f, 1.50f};
constexpr ScrollArea kDownAreaA{1.92f, 1.98f, 1.73f, 1.85f};
constexpr ScrollArea kUpAreaB{1.78f, 1.84f, 0.31f, 0.43f};
constexpr ScrollArea kDownAreaB{1.78f, 1.84f, 1.61f, 1.73f};

bool PressingInside(const ScrollArea& area) {
    if (!PointerPressing()) return false;
    const MouseState& mouse = GetMouseState();
    // The pointer is converted to the same units as the areas before comparing; raw device
    // coordinates would miss them.
    const float x = DesignXToSkin(static_cast<float>(mouse.posX));
    const float y = DesignYToSkin(static_cast<float>(mouse.posY));
    return area.left < x && x < area.right && area.top < y && y < area.bottom;
}

// The key's repeat, else the wheel's direction, else the pointer pressing the area.
bool Scroll(int action, bool wheelUp, const ScrollArea& area) {
    if (ActionRepeated(action)) return true;
    const int32_t wheel = GetMouseState().wheel;
    // The sign of the wheel picks the direction, and 0 matches neither. A wheel value of 1 scrolls
    // up wherever the pointer is, since the area is tested for the button alone.
    if (MouseOn() && (wheelUp ? wheel > 0 : wheel < 0)) return true;
    return PressingInside(area);
}

bool UpRepeat() { return ActionRepeated(kActionUp); }
bool DownRepeat() { return ActionRepeated(kActionDown); }
bool LeftRepeat() { return ActionRepeated(kActionLeft); }
bool RightRepeat() { return ActionRepeated(kActionRight); }
bool Ok() { return ActionTriggered(kActionOk); }
bool Cancel() { return ActionTriggered(kActionCancel); }
bool Start() { return ActionTriggered(kActionStart); }
bool Special() { return ActionTriggered(kActionSpecial1); }
bool Click() { return MouseOn() && (GetMouseState().buttonsClicked & (1u << kLeftMouseButton)) != 0; }
bool Hover() { return MouseOn() && GetMouseState().moved != 0; }
bool WheelDown() { return MouseOn() && GetMouseState().wheel < 0; }
bool WheelUp() { return MouseOn() && GetMouseState().wheel > 0; }
// The idle test comes first in these three, so while files load the action is not asked and
// therefore not marked consulted.
bool Back() { return FileLayerIdle() && IsCancelTriggeredAlt2(); }
bool Next() { return FileLayerIdle() && IsNextTriggeredAlt(); }
bool Previous() { return FileLayerIdle() && IsPreviousTriggeredAlt(); }
// Holds in every frame, so its action repeats until the input object is given another list.
bool Always() { return true; }
bool ScrollUpA() { return Scroll(kActionUp, true, kUpAreaA); }
bool ScrollDownA() { return Scroll(kActionDown, false, kDownAreaA); }
bool ScrollUpB() { return Scroll(kActionUp, true, kUpAreaB); }
bool ScrollDownB() { return Scroll(kActionDown, false, kDownAreaB); }

constexpr InputBinding kUp{UpRepeat, kPageCursorUp};
constexpr InputBinding kDown{DownRepeat, kPageCursorDown};
constexpr InputBinding kLeft{LeftRepeat, kPageCursorLeft};
constexpr InputBinding kRight{RightRepeat, kPageCursorRight};
constexpr InputBinding kOpen{Ok, kPageOpenEntry};
constexpr InputBinding kClose{Cancel, kPageClose};
constexpr InputBinding kOrder{Start, kPageToggleOrder};
constexpr InputBinding kClick{Click, kPageClick};
constexpr InputBinding kHover{Hover, kPageHover};
constexpr InputBinding kNextPage{WheelDown, kPageNextPage};
constexpr InputBinding kPreviousPage{WheelUp, kPagePreviousPage};
constexpr InputBinding kRuntimeStart{Always, kPageRuntimeStart};
constexpr InputBinding kBack{Back, kPageBack};
constexpr InputBinding kScrollUpA{ScrollUpA, kPageScrollUp};
constexpr InputBinding kScrollDownA{ScrollDownA, kPageScrollDown};
constexpr InputBinding kScrollUpB{ScrollUpB, kPageScrollUp};
constexpr InputBinding kScrollDownB{ScrollDownB, kPageScrollDown};
constexpr InputBinding kNext{Next, kPageNextEntry};
constexpr InputBinding kPrevious{Previous, kPagePreviousEntry};
// Shares the Ok predicate with kOpen. That works because no list holds both; in a common list the
// later one would never be reached.
constexpr InputBinding kNextLook{Ok, kPageNextLook};
constexpr InputBinding kNextVoice{Special, kPageNextVoice};
// Same predicates as kBack, kNext and kPrevious, but with the action ids of the runtime list,
// whose steps are handled differently by the page.
constexpr InputBinding kRuntimeLeave{Back, kPageRuntimeLeave};
constexpr InputBinding kRuntimeNext{Next, kPageRuntimeNext};
constexpr InputBinding kRuntimePrevious{Previous, kPageRuntimePrevious};

// Position is priority: if Up repeats while the mouse moves, the cursor moves up and the hover is
// not asked. Click stands before hover, so a click made while moving still counts as a click. The
// closing nullptr must stay, as it is the only mark of the list's end.
constexpr const InputBinding* kIndex[] = {&kUp,    &kDown,  &kLeft,     &kRight,    &kOpen,          &kClose,
                                          &kOrder, &kClick, &kHover,    &kNextPage, &kPreviousPage, nullptr};
constexpr const InputBinding* kIndexRuntime[] = {&kRuntimeStart, nullptr};
constexpr const InputBinding* kEntryCharacters[] = {&kBack,     &kScrollUpA, &kScrollDownA, &kNext,
                                                    &kPrevious, &kNextLook,  &kNextVoice,   nullptr};
constexpr const InputBinding* kEntryRobots[] = {&kBack, &kScrollUpA, &kScrollDownA, &kNext, &kPrevious, nullptr};
constexpr const InputBinding* kEntryKeywordsWorks[] = {&kBack, &kScrollUpB, &kScrollDownB, &kNext, &kPrevious,
                                                       nullptr};
constexpr const InputBinding* kDirectCharacters[] = {&kBack,     &kScrollUpA, &kScrollDownA,
                                                     &kNextLook, &kNextVoice, nullptr};
constexpr const InputBinding* kDirectRobotsKeywords[] = {&kBack, &kScrollUpA, &kScrollDownA, nullptr};
constexpr const InputBinding* kRuntimeEntry[] = {&kRuntimeLeave, &kScrollUpA, &kScrollDownA, &kRuntimeNext,
                                                 &kRuntimePrevious, &kNextLook, &kNextVoice, nullptr};
constexpr const InputBinding* kNone[] = {nullptr};

// The tables must have exactly this many meaningful rows; ByKind uses the same number as its upper
// bound.
constexpr int kPageKindCount = 10;
// By page kind 0..9.
constexpr std::array<BindingList, kPageKindCount> kIndexByKind = {
    kIndex, kIndex, kIndex, kIndex, kIndex, kIndex, kIndexRuntime, kIndex, kIndex, nullptr};
// An index kind and its entry kind, three apart, give the same list: kinds 0 and 3 both give
// kEntryCharacters.
constexpr std::array<BindingList, kPageKindCount> kFromIndexByKind = {
    kEntryCharacters,    kEntryRobots,  kEntryKeywordsWorks, kEntryCharacters,    kEntryRobots,
    kEntryKeywordsWorks, kRuntimeEntry, kEntryKeywordsWorks, kEntryKeywordsWorks, nullptr};
// For kinds 0 to 5 these lists lack next and previous entry. Kinds 6 to 8 use the same lists as
// when reached from the index.
constexpr std::array<BindingList, kPageKindCount> kDirectByKind = {
    kDirectCharacters,     kDirectRobotsKeywords, kDirectRobotsKeywords, kDirectCharacters,   kDirectRobotsKeywords,
    kDirectRobotsKeywords, kRuntimeEntry,         kEntryKeywordsWorks,   kEntryKeywordsWorks, nullptr};

// Out of range and kind 9 both give null, which is no list at all and must not be walked.
BindingList ByKind(const std::array<BindingList, kPageKindCount>& table, int32_t pageKind) {
    return pageKind >= 0 && pageKind < kPageKindCount ? table[static_cast<std::size_t>(pageKind)] : nullptr;
}

}  // namespace

BindingList GetIndexBindings(int32_t pageKind) { return ByKind(kIndexByKind, pageKind); }
BindingList GetEntryBindingsFromIndex(int32_t pageKind) { return ByKind(kFromIndexByKind, pageKind); }
BindingList GetEntryBindingsDirect(int32_t pageKind) { return ByKind(kDirectByKind, pageKind); }
// Differs from a null list: this one can be walked, and its first element already ends it.
BindingList GetNoBindings() { return kNone; }
