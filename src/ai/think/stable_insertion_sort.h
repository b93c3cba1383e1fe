// A stable sort that needs no buffer, for the AI's short lists sorted while the map phase runs (std::stable_sort may
// allocate). `before(a, b)` is true when a must come ahead of b.
#pragma once
#include <cstddef>
#include <span>

template <class T, class Before>
void StableInsertionSort(std::span<T> items, Before before) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T moving = items[i];
        std::size_t j = i;
        for (; j > 0 && before(moving, items[j - 1]); --j) items[j] = items[j - 1];
        items[j] = moving;
    }
}
