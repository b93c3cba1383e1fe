// The sound select's paging: twelve rows a page over the list of unlocked BGMs.
#include "musicwindows/standalone/sound_select_screen.h"

#include <algorithm>

namespace {

constexpr int32_t kRowsPerPage = kSoundSelectRowsPerPage;

int32_t LastRowOfPage(const SoundSelectPages& pages) {
    // A remainder of 0 means the last page is full: 25 entries leave 1, so its last row is 0,
    // while 24 leave 0 and give row 11.
    const int32_t rest = pages.count % kRowsPerPage;
    return pages.page == pages.lastPage && rest != 0 ? rest - 1 : kRowsPerPage - 1;
}

}  // namespace

void InitSoundSelectPages(SoundSelectPages& pages) {
    pages.page = 0;
    // Subtracting one first keeps an exact multiple from gaining an empty page: 24 entries give 23
    // / 12 = 1, 25 give 2.
    pages.lastPage = pages.count > 0 ? (pages.count - 1) / kRowsPerPage : 0;
}

SoundSelectPageRange GetSoundSelectPageRange(const SoundSelectPages& pages) {
    const int32_t first = pages.page * kRowsPerPage;
    return {first, std::max(0, std::min(kRowsPerPage, pages.count - first))};
}

bool SoundSelectPrevPage(SoundSelectPages& pages) {
    if (pages.count <= 0 || pages.page <= 0) return false;
    --pages.page;
    return true;
}

bool SoundSelectNextPage(SoundSelectPages& pages) {
    if (pages.count <= 0 || pages.page >= pages.lastPage) return false;
    ++pages.page;
    // The cursor keeps its row unless the new page is too short for it. With 15 entries, row 7 on
    // page 1 is position 19, past the end, so it moves to row 2.
    if (pages.row + kRowsPerPage * pages.page >= pages.count) {
        const int32_t rest = pages.count % kRowsPerPage;
        pages.row = rest != 0 ? rest - 1 : kRowsPerPage - 1;
    }
    return true;
}

bool SoundSelectRowUp(SoundSelectPages& pages) {
    if (pages.count <= 0) return false;
    const int32_t before = pages.row;
    pages.row = pages.row > 0 ? pages.row - 1 : LastRowOfPage(pages);
    return pages.row != before;
}

bool SoundSelectRowDown(SoundSelectPages& pages) {
    if (pages.count <= 0) return false;
    const int32_t before = pages.row;
    ++pages.row;
    if (pages.row >= kRowsPerPage || pages.row + kRowsPerPage * pages.page >= pages.count) pages.row = 0;
    return pages.row != before;
}

// Rows go in pairs 63 apart, the odd one 32 further: rows 0 to 3 give 0, 32, 63, 95.
int32_t SoundSelectRowOffset(int32_t row) { return 63 * (row / 2) + (row % 2 != 0 ? 32 : 0); }

int32_t SoundSelectTextRow(int32_t row) { return 114 + 83 * (row / 2) + (row % 2 != 0 ? 42 : 0); }
