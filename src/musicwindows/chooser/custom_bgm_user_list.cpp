// The chooser's user list: the tab, group and track cursors over the custom BGM list set, their input and mouse,
// and the two-choice popup on a track.
#include "musicwindows/chooser/custom_bgm_select.h"

#include "app/input/input_actions.h"
#include "app/sound/sound_manager.h"
#include "draw2d/skin/draw_param.h"
#include "ui/providers/bgm_requests.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "musicwindows/chooser/chooser_pointer.h"
#include "musicwindows/chooser/custom_bgm_select_draw.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/key_help.h"

#include <algorithm>

namespace {

using namespace dialoginput;
using chooserpointer::Within;

constexpr int32_t kUserPageStep = 10;
// The user list's rows: 0.105 high from y = -0.305; the group column x in (-0.75, 0.0), the track column (0.05, 1.0).
constexpr float kUserTop = -0.305f;
// Row k covers y from -0.305 + 0.105 * k up to the next row's top, so row 2 runs from -0.095 to
// 0.01.
constexpr float kUserRowHeight = 0.105f;
constexpr float kGroupLeft = -0.75f;
constexpr float kGroupRight = 0.0f;
constexpr float kTrackLeft = 0.05f;
constexpr float kTrackRight = 1.0f;
// The popup's choices: x in (-0.75, 0.75), choose at y in (0.07, 0.175), options at (0.225, 0.33).
constexpr float kPopupLeft = -0.75f;
constexpr float kPopupRight = 0.75f;
// The first index is the popup cursor's value and the pair is the band's top and bottom y. The gap
// from 0.175 to 0.225 belongs to neither choice.
constexpr float kPopupBands[2][2] = {{0.07f, 0.175f}, {0.225f, 0.33f}};

int32_t g_trackPopupCursor = 0;

// Tab 0 has no group level: the root of the all-tracks tree stands in as its one group, and
// `group` is ignored. The other tabs use their own number as the tree index, so tab numbers and
// tree indices must stay equal.
const MusicTreeNode* GroupNode(int32_t tab, int32_t group) {
    CustomBgmListSet& lists = GetCustomBgmLists();
    if (tab == 0) return &lists.trees[kAllTracksTree].root;
    if (tab < 1 || tab >= kCustomBgmTabCount) return nullptr;
    return MusicTreeChild(&lists.trees[tab].root, group);
}

int32_t TrackCountOf(const MusicTreeNode* group) { return MusicTreeChildCount(group); }

// Restarts a tab's track cursor on the first row of its group's tracks.
void RestartTracks(KZT_UIT_CustomBGMSelect& w, int32_t tab) {
    // The group cursor has to be in its new place before this runs, because the track count is
    // read through its index.
    w.trackCursors[tab].Init(0, GetGroupTrackCount(w, tab, w.groupCursors[tab].Index()), kCustomBgmUserRowsPerPage,
                             0, 0);
}

// The record must be fetched before `tab` and `trackLevel` change, since both decide which cursor
// it is read from. Placing it in the lists first lets the new tab open on the same track. From a
// group level the record is null and the cursors stay where they were.
void SelectTab(KZT_UIT_CustomBGMSelect& w, int32_t tab) {
    SelectRecordInLists(w, GetCurrentUserRecord(w));
    w.tab = tab;
    w.trackLevel = tab == 0 ? 1 : 0;
}

// Compares the flat index before and after the input, so a key that leaves the cursor on the same
// item counts as no move and gives no cue.
bool MoveCursor(PagedListCursor& cursor) {
    const int32_t before = cursor.Index();
    cursor.HandleInput(nullptr, nullptr, kUserPageStep);
    return cursor.Index() != before;
}

void Moved() {
    PlayCue(kCueCursor);
    ResetPulseTimer(bgmwindows::kRowPulseTimer);
}

}  // namespace

int32_t& TrackPopupCursor() { return g_trackPopupCursor; }

// Gives null at the group level, for a tab out of range and where the track cursor finds no node,
// as in an empty group. Callers have to expect that.
UserMusicRecord* GetCurrentUserRecord(const KZT_UIT_CustomBGMSelect& w) {
    if (w.trackLevel == 0 || w.tab < 0 || w.tab >= kCustomBgmTabCount) return nullptr;
    const MusicTreeNode* group = GroupNode(w.tab, w.groupCursors[w.tab].Index());
    const MusicTreeNode* track = MusicTreeChild(group, w.trackCursors[w.tab].Index());
    return track != nullptr ? track->record : nullptr;
}

void SelectRecordInLists(KZT_UIT_CustomBGMSelect& w, const UserMusicRecord* record) {
    if (record == nullptr) return;  // a group level or a file the last reload dropped
    CustomBgmListSet& lists = GetCustomBgmLists();
    const MusicTreeNode& all = lists.trees[kAllTracksTree].root;
    for (int32_t i = 0; i < MusicTreeChildCount(&all); ++i) {
        // The all-tracks list is matched by title rank, not by address, and the search stops at
        // the first track that compares equal.
        if (CompareTitleRank(record, MusicTreeChild(&all, i)->record) == 0) {
            w.trackCursors[0].SetIndex(i);
            break;
        }
    }
    for (int32_t tab = kArtistTree; tab <= kTagTree; ++tab) {
        const MusicTreeNode& root = lists.trees[tab].root;
        for (int32_t g = 0; g < MusicTreeChildCount(&root); ++g) {
            const MusicTreeNode* group = MusicTreeChild(&root, g);
            // FindGroup names the record's group in this tab's tree; the loop only turns that node
            // into the index the group cursor needs. A tab without a matching group keeps its
            // cursors.
            if (lists.FindGroup(tab, record) != group) continue;
            w.groupCursors[tab].SetIndex(g);
            // The track cursor still carries the count of the group shown before, so it is set up
            // for this group before an index is put into it.
            w.trackCursors[tab].Init(0, TrackCountOf(group), kCustomBgmUserRowsPerPage, 0, 0);
            for (int32_t t = 0; t < TrackCountOf(group); ++t) {
                if (MusicTreeChild(group, t)->record == record) {
                    w.trackCursors[tab].SetIndex(t);
                    break;
                }
            }
            break;
        }
    }
}

int32_t GetGroupTrackCount(const KZT_UIT_CustomBGMSelect&, int32_t tab, int32_t group) {
    return TrackCountOf(GroupNode(tab, group));
}

// Puts every tab on its first group and first track, so the track counts are those of group 0. The
// list set must be filled beforehand, as the counts are taken from it here.
void InitUserListCursors(KZT_UIT_CustomBGMSelect& w) {
    w.trackLevel = w.tab == 0 ? 1 : 0;
    const CustomBgmListSet& lists = GetCustomBgmLists();
    for (int32_t tab = 0; tab < kCustomBgmTabCount; ++tab) {
        w.groupCursors[tab].Init(0, lists.GroupCount(tab), kCustomBgmUserRowsPerPage, 0, 0);
        w.trackCursors[tab].Init(0, GetGroupTrackCount(w, tab, 0), kCustomBgmUserRowsPerPage, 0, 0);
    }
}

// Returns 1 only for a click on a filled row, which UpdateUserList treats like OK. Page turns and
// hovering change the cursors but return 0.
int HandleUserListMouse(KZT_UIT_CustomBGMSelect& w) {
    const chooserpointer::Pointer p = chooserpointer::Read();
    if (!p.active) return 0;
    const bool groupLevel = w.trackLevel == 0;
    PagedListCursor& cursor = groupLevel ? w.groupCursors[w.tab] : w.trackCursors[w.tab];
    // Kept from before any change, so that groupChanged can tell a real change of group from a
    // click on the group already shown.
    const int32_t groupBefore = w.groupCursors[w.tab].Index();
    const auto turnPage = [&](int32_t page) {
        // Keeps the row while changing the page and stops at the last item: with 10 rows a page
        // and 23 items, row 7 on page 2 would be index 27 and becomes 22.
        cursor.SetIndex(std::min(page * cursor.rowsPerPage + cursor.row, cursor.itemCount - 1));
    };
    const auto rowAt = [&]() -> int32_t {
        const float left = groupLevel ? kGroupLeft : kTrackLeft;
        const float right = groupLevel ? kGroupRight : kTrackRight;
        if (!Within(p.x, left, right) || cursor.itemCount <= 0) return -1;
        // Only the rows filled on the current page are tested, so the empty space under a short
        // last page gives -1.
        for (int32_t k = 0; k < cursor.RowsOnPage(cursor.page); ++k) {
            const float top = kUserTop + kUserRowHeight * static_cast<float>(k);
            if (Within(p.y, top, top + kUserRowHeight)) return k;
        }
        return -1;
    };
    // A group other than the one shown restarts the track column.
    const auto groupChanged = [&]() {
        if (groupLevel && w.groupCursors[w.tab].Index() != groupBefore) RestartTracks(w, w.tab);
    };
    // With several pages the wheel uses up this call, and a click arriving with it is not looked
    // at. With a single page the wheel is ignored and the click and hover tests still run.
    if (p.wheel != 0 && cursor.pageCount >= 2) {
        if (p.wheel < 0 && cursor.page < cursor.pageCount - 1) turnPage(cursor.page + 1);
        if (p.wheel > 0 && cursor.page > 0) turnPage(cursor.page - 1);
        groupChanged();
        return 0;
    }
    if (p.click) {
        if (const int32_t k = rowAt(); k >= 0) {
            cursor.row = k;
            groupChanged();
            return 1;
        }
        // A click that hits no row may still be on a page arrow: negative turns back, positive
        // turns forward, and neither wraps around at the ends.
        const int arrow = chooserpointer::PageArrowAt(p);
        if (arrow < 0 && cursor.page > 0) turnPage(cursor.page - 1);
        if (arrow > 0 && cursor.page < cursor.pageCount - 1) turnPage(cursor.page + 1);
        groupChanged();
        return 0;
    }
    if (p.moved) {
        // Hovering over the row already chosen does nothing, otherwise the cue and the pulse would
        // restart with each small movement.
        if (const int32_t k = rowAt(); k >= 0 && k != cursor.row) {
            cursor.row = k;
            Moved();
            groupChanged();
        }
    }
    return 0;
}

// Returns 1 when Cancel leaves the list, and passes on the result of the reload start. Otherwise
// it returns 0, also after opening the track popup.
int UpdateUserList(KZT_UIT_CustomBGMSelect& w) {
    if (Triggered(kActionPrevious) || Triggered(kActionNext)) {
        PlayCue(kCueCursor);
        // Stepping back is done by adding one less than the tab count, which keeps the sum from
        // going negative before the modulo. With four tabs, tab 0 would go to (0 + 3) % 4 = 3.
        const int32_t step = Triggered(kActionPrevious) ? kCustomBgmTabCount - 1 : 1;
        SelectTab(w, (w.tab + step) % kCustomBgmTabCount);
        return 0;
    }
    if (Triggered(kActionStart)) {
        PlayCue(kCueDecide);
        PlayBuiltInBgm(kReloadBgmId, 0, 0);
        return StartCustomListReload(&w);
    }
    if (Triggered(kActionHelp)) {
        OpenHelpMessage("KHKW_MP3_LIST");
        return 0;
    }
    if (w.trackLevel == 0) {
        // The mouse runs before the keys, so a clicked group is already current, with its tracks
        // restarted, when the level changes below.
        const int clicked = HandleUserListMouse(w);
        if (Triggered(kOk) || clicked != 0) {
            PlayCue(kCueDecide);
            w.trackLevel = 1;
        } else if (Triggered(kCancel)) {
            PlayCue(kCueCancel);
            return 1;
        } else if (MoveCursor(w.groupCursors[w.tab])) {
            RestartTracks(w, w.tab);
            Moved();
        }
        return 0;
    }
    const int clicked = HandleUserListMouse(w);
    if (Triggered(kOk) || clicked != 0) {
        PlayCue(kCueDecide);
        // The popup is not run from here. This only sets its countdown and turns the window's
        // input off.
        w.popupCountdown = 3;
        w.AddStateFlags(kTaskInputOff);
    } else if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        // Tab 0 has no group level to go back to, so Cancel leaves the list at once. In the other
        // tabs it returns to the groups first.
        if (w.tab == 0) return 1;
        w.trackLevel = 0;
    } else if (Triggered(kActionSpecial2)) {
        const UserMusicRecord* record = GetCurrentUserRecord(w);
        // The music stops before the record is checked, so the refusal on an empty list also ends
        // what was playing.
        GetSoundManager().StopBgm(0);
        if (record != nullptr) {
            PlayUserMusicAsBgm(record->path, kUserMusicPreviewId, 0, 0);
        } else {
            PlayCue(kCueRefuse);
        }
    } else if (MoveCursor(w.trackCursors[w.tab])) {
        Moved();
    }
    return 0;
}

// Returns -1 while the popup stays open, -2 on Cancel, and otherwise the chosen cursor, 0 or 1.
// The popup is drawn in every call, including the one that decides.
int UpdateTrackActionPopup() {
    int32_t& cursor = g_trackPopupCursor;
    const chooserpointer::Pointer p = chooserpointer::Read();
    bool decided = false;
    if (p.active && (p.click || p.moved) && Within(p.x, kPopupLeft, kPopupRight)) {
        for (int32_t choice = 0; choice < 2; ++choice) {
            if (!Within(p.y, kPopupBands[choice][0], kPopupBands[choice][1])) continue;
            if (p.click) {
                cursor = choice;
                // A click goes through the same branch as OK below, which plays the cue. Cancel is
                // tested first and wins if both come in one call.
                decided = true;
            } else if (cursor != choice) {
                cursor = choice;
                Moved();
            }
        }
    }
    int result = -1;
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        result = -2;
    } else if (Triggered(kOk) || decided) {
        PlayCue(kCueDecide);
        result = cursor;
    } else if (Triggered(kUp) || p.wheel > 0) {
        cursor = cursor == 0 ? 1 : cursor - 1;
        Moved();
    } else if (Triggered(kDown) || p.wheel < 0) {
        cursor = cursor == 1 ? 0 : cursor + 1;
        Moved();
    }
    DrawTrackActionPopup(cursor);
    return result;
}
