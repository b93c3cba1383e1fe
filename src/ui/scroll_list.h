// The UI layer's scroll-list record: items with heights, a view over them and its scroll position.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

struct ScrollList {
    static constexpr int kMaxItems = 24;

    // Capacity of items (at most kMaxItems), items in a view, the steps a view is scrolled in, view height.
    void Setup(int32_t capacity, int32_t visibleCount, int32_t steps, int32_t viewHeight);
    // No items, position 0.
    void Clear();
    // Appends an item; false when the list is full.
    bool AddItem(int32_t height);
    int32_t ItemCount() const { return count; }
    // Scrolls by pixels (negative: up), within the list.
    void ScrollBy(int32_t pixels);
    // One scroll step down (direction 1) or up (-1).
    void ScrollStep(int direction);
    // The scroll position as a fraction 0..1 of the scrollable height.
    float Position() const;
    // First and last item (inclusive) that the view shows; false when the list is empty.
    bool VisibleRange(int32_t& first, int32_t& last) const;

    int32_t capacity = kMaxItems;
    int32_t visibleCount = 1;
    int32_t steps = 1;
    int32_t viewHeight = 0;
    int32_t count = 0;
    int64_t scroll = 0;  // pixels from the top
    std::array<int32_t, kMaxItems> heights{};
};

// The UI layer's table of scroll lists: a free entry taken (reset), or null when all 32 are in use.
// ResetScrollListTable (ui/ui_tasks.h) marks every entry free.
inline constexpr std::size_t kScrollListTableSize = 32;
ScrollList* AcquireScrollList();
