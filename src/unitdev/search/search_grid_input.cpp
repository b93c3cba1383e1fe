/*
 * Runs one frame of the search grid's input and keeps the session's cursors, category and item
 * flags current. StartSearchGrid comes first and marks each category as unbuilt; switching to a
 * category builds its flags on the first visit and keeps its cursor afterwards. StepSearchGrid
 * then handles at most one action a frame, buttons before pointer, and returns a code telling the
 * caller to go on, show results, close or ask about the marks.
 */
#include "unitdev/search/search_grid_input.h"

#include <algorithm>

#include "data/providers/im_resources.h"
#include "map/spirits/map_list_cache.h"
#include "ui/key_help.h"
#include "data/unlock_tracking.h"
#include "unitdev/scenes/scene_input.h"
#include "unitdev/search/search_grid.h"

namespace {

using namespace unitdev_scene;

// The item boxes of a category's grid (pointer space x / 960 - 1, y / 540 - 1).
struct SearchItemBoxes {
    // The pitch exceeds the width in each category, so the gap between two columns belongs to no
    // item. In the first category a box is 0.34 x 960 = 326.4 wide and 0.15 x 540 = 81 high.
    float left, columnPitch, width;
    float top, rowHeight;
};
constexpr SearchItemBoxes kSearchItemBoxes[kSearchCategoryCount] = {
    {-0.92f, 0.377f, 0.34f, -0.65f, 0.15f},
    {-0.92f, 0.469f, 0.45f, -0.65f, 0.095f},
    {-0.92f, 0.617f, 0.59f, -0.65f, 0.088f},
};
// The tab band spans y 27 to 91.8 on a 1080-high screen, above the item boxes, which start at 189,
// so one click cannot hit both.
constexpr float kSearchTabTop = -0.95f, kSearchTabBottom = -0.83f;
constexpr float kSearchTabBounds[kSearchCategoryCount][2] = {{-0.635f, -0.235f}, {-0.19f, 0.19f}, {0.245f, 0.625f}};

constexpr const char* kSearchGridHelpKeys[kSearchCategoryCount] = {"KHKW_SEARCH_SP", "KHKW_SEARCH_SKILL",
                                                             "KHKW_SEARCH_SKILL"};

SearchGridShape SearchShapeOf(const SearchGridSession& s) {
    const SearchCategoryRow* row = FindSearchCategoryRow(s.category);
    // An unknown category gets no items but a 1 x 1 shape, which keeps the divisors of the column
    // and page arithmetic above zero.
    return row != nullptr ? SearchGridShape{s.itemCount, row->itemsPerColumn, row->columns} : SearchGridShape{0, 1, 1};
}

int32_t& SearchItemRef(SearchGridSession& s) { return s.currentItem[static_cast<size_t>(s.category)]; }

bool IsSearchItemUnavailable(const SearchGridSession& s, int32_t item) {
    return (s.flags[static_cast<size_t>(s.category)][static_cast<size_t>(item)] & kSearchItemStateMask) ==
           kSearchItemUnavailable;
}

// Applies a cursor move; sound 5 when it moved, or always for the column moves.
void ApplySearchMove(SearchGridSession& s, SearchGridMove move, bool soundAlways) {
    SearchItemRef(s) = move.item;
    if (move.moved || soundAlways) PlaySe(kImSeMove);
}

bool AnySpiritMarked() {
    const MapListCache* cache = MapListCache::Existing();
    return cache != nullptr && cache->marked != nullptr;
}

int32_t CloseSearchGrid(const SearchGridSession& s) {
    PlaySe(kImSeCancel);
    // Only mode 1 can ask about marks; the grid clears none itself and leaves that to the caller.
    if (s.mode == 1 && AnySpiritMarked()) return kSearchGridAskClearMarks;
    return s.mode == 1 ? kSearchGridClosedOnMap : kSearchGridClosedInIntermission;
}

int32_t ChooseSearchItem(SearchGridSession& s) {
    const int32_t item = SearchItemRef(s);
    // The range test must stay ahead of the flag lookup: the cursor is -1 until its category is
    // built and would index outside the flags.
    if (item < 0 || item >= s.itemCount || IsSearchItemUnavailable(s, item) || s.results == nullptr) {
        PlaySe(kImSeRefuse);
        return kSearchGridContinue;
    }
    const CoordinatorListMng* units = s.category == kSearchAbilities ? s.abilityUnits : s.units;
    CoordinatorListMng none;
    if (!SearchUnits(*s.results, units != nullptr ? *units : none, s.category, CurrentSearchItemId(s))) {
        PlaySe(kImSeRefuse);
        return kSearchGridContinue;
    }
    PlaySe(kImSeConfirm);
    return kSearchGridShowResults;
}

// The item of the page under the pointer; -1 when none.
int32_t SearchItemUnderPointer(const SearchGridSession& s) {
    const SearchGridShape shape = SearchShapeOf(s);
    const SearchItemBoxes& box = kSearchItemBoxes[s.category];
    const float x = PointerX();
    const float y = PointerY();
    const int32_t perPage = shape.itemsPerColumn * shape.columns;
    // The page is not stored but derived from the cursor: with 12 items a page, cursor 17 gives 17
    // / 12 x 12 = 12.
    const int32_t pageStart = s.currentItem[static_cast<size_t>(s.category)] / perPage * perPage;
    for (int32_t i = 0; i < perPage && pageStart + i < shape.count; ++i) {
        const float left = box.left + box.columnPitch * static_cast<float>(i / shape.itemsPerColumn);
        const float top = box.top + box.rowHeight * static_cast<float>(i % shape.itemsPerColumn);
        // Right and bottom edges are left out, so a point on the edge between two rows belongs to
        // the lower one alone.
        if (x >= left && x < left + box.width && y >= top && y < top + box.rowHeight) return pageStart + i;
    }
    return -1;
}

int32_t SearchGridPointer(SearchGridSession& s) {
    const bool clicked = Clicked();
    if (clicked && PointerY() > kSearchTabTop && PointerY() < kSearchTabBottom) {
        for (int32_t tab = 0; tab < kSearchCategoryCount; ++tab) {
            if (tab == s.category || PointerX() <= kSearchTabBounds[tab][0] || PointerX() >= kSearchTabBounds[tab][1]) continue;
            PlaySe(kImSeMove);
            SwitchSearchCategory(s, tab);
            return kSearchGridContinue;
        }
    }
    const int32_t item = SearchItemUnderPointer(s);
    if (item < 0) return kSearchGridContinue;
    if (clicked) {
        // The cursor is set first because ChooseSearchItem reads it; the only sound is the one for
        // the choice.
        SearchItemRef(s) = item;
        return ChooseSearchItem(s);
    }
    // Hover counts only in a frame where the pointer moved, so a resting pointer does not pull the
    // cursor back after a button move.
    if (Moved() && item != SearchItemRef(s)) ApplySearchMove(s, {item, true}, false);
    return kSearchGridContinue;
}

}  // namespace

// The highlight table is indexed by item id, not grid position, so the position is turned into an
// id first; either one out of range reads as not highlighted.
bool IsSearchItemHighlighted(const SearchGridSession& session, int32_t item) {
    const std::span<const int32_t> ids = GetSearchItemIds(session.category);
    if (session.highlight == nullptr || item < 0 || item >= static_cast<int32_t>(ids.size())) return false;
    const int32_t id = ids[static_cast<size_t>(item)];
    const auto& row = (*session.highlight)[static_cast<size_t>(session.category)];
    return id >= 0 && id < static_cast<int32_t>(row.size()) && row[static_cast<size_t>(id)] != 0;
}

int32_t CurrentSearchItemId(const SearchGridSession& session) {
    const int32_t item = session.currentItem[static_cast<size_t>(session.category)];
    const std::span<const int32_t> ids = GetSearchItemIds(session.category);
    return item >= 0 && item < static_cast<int32_t>(ids.size()) ? ids[static_cast<size_t>(item)] : -1;
}

void StartSearchGrid(SearchGridSession& session, int32_t category) {
    session.currentItem = {-1, -1, -1};
    session.cancelDelay = kSearchCancelDelay;
    // The ids must be refilled before the switch, which takes the item count from them.
    RefillSearchItemIds(session.units, session.abilityUnits);
    SwitchSearchCategory(session, category);
}

// A cursor of 0 or more means the category is already built, so a later visit returns early with
// its cursor and flags as they were. An unknown category leaves the session untouched.
void SwitchSearchCategory(SearchGridSession& session, int32_t category) {
    if (FindSearchCategoryRow(category) == nullptr) return;
    session.category = category;
    session.itemCount = std::min(static_cast<int32_t>(GetSearchItemIds(category).size()), kSearchItemCapacity);
    int32_t& item = session.currentItem[static_cast<size_t>(category)];
    if (item >= 0) return;
    CoordinatorListMng none;
    SearchItemFlags& flags = session.flags[static_cast<size_t>(category)];
    BuildSearchItemFlags(category, session.units != nullptr ? *session.units : none,
                         session.abilityUnits != nullptr ? *session.abilityUnits : none, flags);
    item = 0;
    if (category != kSearchSpirits || session.mode != 1) return;
    // The cached states must be written before the check below, which reads them to see whether a
    // spirit is still unavailable.
    RefreshSearchSpiritStates(session);
    const auto unavailable = [](uint16_t bits) { return (bits & kSearchItemStateMask) == kSearchItemUnavailable; };
    if (std::none_of(flags.begin(), flags.begin() + session.itemCount, unavailable)) NotifyAllSpiritCommandsSeen();
}

// Setting the cursor to -1 forces the first-visit path, which rebuilds the flags and resets the
// cursor to 0; the old position is then put back. Spirits also become the open category.
void RebuildSearchSpiritItems(SearchGridSession& session) {
    int32_t& item = session.currentItem[kSearchSpirits];
    const int32_t kept = item;
    item = -1;
    SwitchSearchCategory(session, kSearchSpirits);
    item = kept;
}

void RefreshSearchSpiritStates(SearchGridSession& session) {
    constexpr uint16_t kCodeBits = 0x7C00;
    constexpr int32_t kCodeDimmed = 5;
    const MapListCache* cache = MapListCache::Existing();
    SearchItemFlags& flags = session.flags[kSearchSpirits];
    const std::span<const int32_t> ids = GetSearchItemIds(kSearchSpirits);
    for (size_t i = 0; i < ids.size() && i < flags.size(); ++i) {
        const int32_t code = cache != nullptr ? cache->GetBestStateOfCode(ids[i]) : kSearchCodeUnavailable;
        // The old code and state are cleared first, so an unavailable item can become available
        // again, while the other flag bits survive. Code 5 gives 5 << 10 = 0x1400, and the extra
        // bit makes it 0x5400.
        uint16_t bits = static_cast<uint16_t>((flags[i] & ~(kCodeBits | kSearchItemStateMask)) | (code & 0xF) << 10);
        if (code == kCodeDimmed) bits = static_cast<uint16_t>(bits | 0x4000);
        if (code == kSearchCodeUnavailable) bits = static_cast<uint16_t>(bits | kSearchItemUnavailable);
        flags[i] = bits;
    }
}

int32_t StepSearchGrid(SearchGridSession& s) {
    // The count drops before the test, so a delay of 3 blocks cancel for two steps and admits it
    // on the third.
    if (s.cancelDelay > 0) --s.cancelDelay;
    const SearchGridShape shape = SearchShapeOf(s);
    if (Pressed(kActionCancel) && s.cancelDelay == 0) return CloseSearchGrid(s);
    if (Pressed(kActionOk)) return ChooseSearchItem(s);
    if (Repeat(kActionUp)) {
        ApplySearchMove(s, SearchGridUp(shape, SearchItemRef(s)), true);
        return kSearchGridContinue;
    }
    if (Repeat(kActionDown)) {
        ApplySearchMove(s, SearchGridDown(shape, SearchItemRef(s)), true);
        return kSearchGridContinue;
    }
    if (Repeat(kActionLeft)) {
        ApplySearchMove(s, SearchGridLeft(shape, SearchItemRef(s)), false);
        return kSearchGridContinue;
    }
    if (Repeat(kActionRight)) {
        ApplySearchMove(s, SearchGridRight(shape, SearchItemRef(s)), false);
        return kSearchGridContinue;
    }
    if (Pressed(kActionNextCatPage)) {
        ApplySearchMove(s, SearchGridNextPage(shape, SearchItemRef(s)), false);
        return kSearchGridContinue;
    }
    if (Pressed(kActionPrevCatPage)) {
        ApplySearchMove(s, SearchGridPrevPage(shape, SearchItemRef(s)), false);
        return kSearchGridContinue;
    }
    const bool next = Pressed(kActionNext);
    if (next || Pressed(kActionPrevious)) {
        PlaySe(kImSeMove);
        // Adding the count less one steps back without a negative remainder: from category 0 of
        // three, (0 + 2) % 3 = 2.
        SwitchSearchCategory(s, (s.category + (next ? 1 : kSearchCategoryCount - 1)) % kSearchCategoryCount);
        return kSearchGridContinue;
    }
    if (Pressed(kActionHelp)) {
        OpenHelpMessage(kSearchGridHelpKeys[s.category]);
        return kSearchGridContinue;
    }
    // The pointer is read only when no button acted in this frame.
    return SearchGridPointer(s);
}
