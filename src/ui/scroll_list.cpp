// The scroll list: plain arithmetic of a vertical list of items, and the UI layer's table of 32 lists.
#include "ui/scroll_list.h"

#include "ui/ui_tasks.h"

#include <algorithm>

namespace {

// The two arrays run in parallel: an entry's flag is nonzero while its list is handed out.
std::array<ScrollList, kScrollListTableSize> g_scrollLists;
std::array<uint8_t, kScrollListTableSize> g_scrollListUsed{};

int64_t ScrollListTotal(const ScrollList& list) {
    int64_t total = 0;
    for (int32_t i = 0; i < list.count; ++i) total += list.heights[static_cast<std::size_t>(i)];
    return total;
}

// The largest scroll position, and 0 when the items fit the view, so clamping against it keeps a
// short list at the top.
int64_t ScrollListRange(const ScrollList& list) {
    return std::max<int64_t>(0, ScrollListTotal(list) - list.viewHeight);
}

}  // namespace

// At least one step is kept because ScrollStep divides by it. Existing items are dropped.
void ScrollList::Setup(int32_t newCapacity, int32_t newVisibleCount, int32_t newSteps, int32_t newViewHeight) {
    capacity = std::clamp(newCapacity, 0, kMaxItems);
    visibleCount = std::max(1, newVisibleCount);
    steps = std::max(1, newSteps);
    viewHeight = std::max(0, newViewHeight);
    Clear();
}

void ScrollList::Clear() {
    count = 0;
    scroll = 0;
    heights.fill(0);
}

bool ScrollList::AddItem(int32_t height) {
    if (count >= capacity) return false;
    heights[static_cast<std::size_t>(count++)] = std::max(0, height);
    return true;
}

void ScrollList::ScrollBy(int32_t pixels) { scroll = std::clamp<int64_t>(scroll + pixels, 0, ScrollListRange(*this)); }

// Whole-pixel division: a view of 100 in 3 steps moves 33 pixels a step.
void ScrollList::ScrollStep(int direction) { ScrollBy(direction * (viewHeight / steps)); }

float ScrollList::Position() const {
    const int64_t range = ScrollListRange(*this);
    return range > 0 ? static_cast<float>(static_cast<double>(scroll) / static_cast<double>(range)) : 1.0f;
}

bool ScrollList::VisibleRange(int32_t& first, int32_t& last) const {
    if (count == 0) return false;
    first = -1;
    last = -1;
    int64_t top = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int64_t bottom = top + heights[static_cast<std::size_t>(i)];
        // An item that merely touches the view's edge does not count. With three heights of 40,
        // scroll 40 and view 50, items 1 and 2 are reported. A view of height 0 is tested as one
        // pixel.
        if (bottom > scroll && top < scroll + std::max(1, viewHeight)) {
            if (first < 0) first = i;
            last = i;
        }
        top = bottom;
    }
    // Reached when no item overlaps the view, for example when all heights are 0; the last item
    // then stands for the range.
    if (first < 0) first = last = count - 1;
    return true;
}

ScrollList* AcquireScrollList() {
    for (std::size_t i = 0; i < g_scrollLists.size(); ++i) {
        if (g_scrollListUsed[i] == 0) {
            g_scrollListUsed[i] = 1;
            g_scrollLists[i] = ScrollList{};
            return &g_scrollLists[i];
        }
    }
    return nullptr;
}

// Contents stay until AcquireScrollList resets an entry, so a pointer kept across this call may
// come to share its list with a new owner.
void ResetScrollListTable() { g_scrollListUsed.fill(0); }
