/*
 * Works in place on entry arrays the caller owns, without allocating or keeping state. Each
 * operation given a count first turns pointer and count into a span, so null or a count below 1
 * becomes an empty list and nothing is written. The three sorts share one insertion sort and
 * differ only in the key they hand to it.
 */
#include "data/ai/list_entry.h"

#include <algorithm>
#include <span>
#include <utility>

namespace vela::mt {

namespace {

std::span<ListEntry> Entries(ListEntry* entries, int32_t count) {
    return entries != nullptr && count > 0 ? std::span<ListEntry>(entries, static_cast<std::size_t>(count))
                                           : std::span<ListEntry>();
}

// An insertion sort: stable, and it needs no buffer (the lists hold at most 129 entries).
template <class Key>
void SortBy(ListEntry* entries, int32_t count, bool ascending, Key key) {
    const std::span<ListEntry> list = Entries(entries, count);
    if (list.size() < 2) return;
    const auto before = [&](const ListEntry& a, const ListEntry& b) {
        // Descending order swaps the operands instead of negating the result, so equal keys
        // compare false either way and the sort stays stable.
        return ascending ? key(a) < key(b) : key(b) < key(a);
    };
    for (std::size_t i = 1; i < list.size(); ++i) {
        ListEntry moving = list[i];
        std::size_t j = i;
        for (; j > 0 && before(moving, list[j - 1]); --j) list[j] = list[j - 1];
        list[j] = moving;
    }
}

}  // namespace

bool ResetEntryRange(ListEntry* first, ListEntry* end) {
    // An end before first is refused as well, since std::fill would run past it.
    if (first == nullptr || end == nullptr || end <= first) return false;
    std::fill(first, end, ListEntry{});
    return true;
}

bool ResetEntries(ListEntry* entries, int32_t count) {
    const std::span<ListEntry> list = Entries(entries, count);
    if (list.empty()) return false;
    std::fill(list.begin(), list.end(), ListEntry{});
    return true;
}

int32_t CompactEntries(ListEntry* entries, int32_t count) {
    const std::span<ListEntry> list = Entries(entries, count);
    std::size_t used = 0;
    for (std::size_t j = 0; j < list.size(); ++j) {
        // The next used entry is swapped into the gap: keys 0, 7, 0, 9 become 7, 0, 0, 9 and then
        // 7, 9, 0, 0, with used = 2.
        if (list[j].primaryKey == 0) {
            std::size_t k = j + 1;
            while (k < list.size() && list[k].primaryKey == 0) ++k;
            if (k == list.size()) break;
            std::swap(list[j], list[k]);
        }
        ++used;
    }
    if (used == 0) return 0;
    std::fill(list.begin() + static_cast<std::ptrdiff_t>(used), list.end(), ListEntry{});
    return static_cast<int32_t>(used);
}

int32_t KeepLeadingRun(ListEntry* entries, int32_t count) {
    const std::span<ListEntry> list = Entries(entries, count);
    if (list.empty()) return 0;
    // The first entry is kept whatever its key, even 0: keys 0, 0, 4 keep two entries.
    std::size_t n = 1;
    while (n < list.size() && list[n].primaryKey == list[0].primaryKey) ++n;
    std::fill(list.begin() + static_cast<std::ptrdiff_t>(n), list.end(), ListEntry{});
    return static_cast<int32_t>(n);
}

void SortEntriesByPrimaryKey(ListEntry* entries, int32_t count, bool ascending) {
    SortBy(entries, count, ascending, [](const ListEntry& e) { return e.primaryKey; });
}

void SortEntriesBySecondaryKey(ListEntry* entries, int32_t count, bool ascending) {
    SortBy(entries, count, ascending, [](const ListEntry& e) { return e.secondaryKey; });
}

void SortEntriesByTertiaryKey(ListEntry* entries, int32_t count, bool ascending) {
    SortBy(entries, count, ascending, [](const ListEntry& e) { return e.tertiaryKey; });
}

}  // namespace vela::mt
