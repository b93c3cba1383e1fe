/*
 * Edits the volume and tag of one user music record, with one step handler for each page. Update
 * runs Step while input is on and the sound manager is idle, and Step calls the handler of the
 * current page before it looks at Next and Previous. Volume changes go straight into the record,
 * while the tag waits in currentTag until CommitTag writes it and realigns the chooser's cursors.
 * Open must come before SetTracks, because it empties the track list. SetRecord restarts the
 * editing state for each track.
 */
#include "musicwindows/chooser/music_option_dialog.h"

#include "app/input/input_actions.h"
#include "app/sound/sound_manager.h"
#include "draw2d/skin/skin_format.h"
#include "draw2d/providers/map_loop.h"
#include "ui/providers/bgm_requests.h"
#include "musicwindows/settings/bgm_window_common.h"
#include "musicwindows/chooser/chooser_pointer.h"
#include "musicwindows/chooser/custom_bgm_select.h"
#include "musicwindows/chooser/custom_bgm_select_draw.h"
#include "ui/dialogs/dialog_input.h"

#include <array>

namespace {

using namespace dialoginput;
using chooserpointer::Within;

constexpr const char* kOptionLayout = "KZFK_DL_Select_BGM_Option";
// The rows add up to 8 + 8 + 7 = 23 cells. The last row has no column 7, which is why moves up and
// down must check the column.
constexpr std::array<int32_t, kMusicOptionGridRows> kCellsInRow = {8, 8, 7};
// The volume gauge: x in (0.025, 0.675), y in (-0.56, -0.47); ten levels.
constexpr float kGaugeLeft = 0.025f;
constexpr float kGaugeWidth = 0.65f;

int32_t g_mainRow = 0;

// The row is checked before it is used as an index. The column is only checked against the upper
// end, so callers must pass one that is not negative.
bool HasColumn(int32_t row, int32_t column) {
    return row >= 0 && row < kMusicOptionGridRows && column < kCellsInRow[static_cast<std::size_t>(row)];
}

}  // namespace

int32_t& MusicOptionMainRow() { return g_mainRow; }

int KZT_UIT_MusicOptionDialog::Open(void* parameters, const KZT_TagCoordSet* openLink) {
    TakeOpenLink(openLink);
    page = kMusicOptionMainPage;
    SetRecord(static_cast<UserMusicRecord*>(parameters));
    // The list is emptied before the nodes it links are destroyed. Until SetTracks fills it again,
    // Next and Previous do nothing.
    tracks_.Reset();
    trackNodes_.clear();
    gridPart = nullptr;
    gridTarget = nullptr;
    rowPitch = 0;
    // Without a system skin the grid parts stay null and the row pitch stays 0.
    if (const KZT_Skin* skin = GetSystemSkin()) {
        SkinRecord layout = skin->FindByName(2, kOptionLayout);
        // The layout's image sub-part 4 holds the grid as its own image sub-part 4.
        gridPart = skin->FindSubPartAny(layout, skinfmt::kTablePartGroup, 4);
        gridTarget = skin->GetSubPartTarget(
            skin->FindSubPart(skin->GetSubPartTarget(gridPart), skinfmt::kTablePartGroup, 4));
        rowPitch = skin->GetTextHeightByName(kOptionLayout, 4, 0, 0);
    }
    StartSlide(*this, 1, 0.0f, -0.1f, 0.0f, 0.0f, 0);
    return 0;
}

void KZT_UIT_MusicOptionDialog::SetRecord(UserMusicRecord* edited) {
    record = edited;
    if (record == nullptr) {
        currentTag = startTag = startVolume = 0;
        return;
    }
    startTag = UserMusicTagKey(*record);
    startVolume = UserMusicVolume(*record);
    // startTag keeps the record's own key even when currentTag falls back to 0. With 4 built-in
    // and 10 work tags the valid keys are 0 to 13; a stored 14 is shown as 0, and CommitTag then
    // sees a difference and asks for tag 0.
    currentTag = startTag;
    if (currentTag < 0 || currentTag >= GetWorkTagList().Count() + kBuiltInMusicTagCount) currentTag = 0;
}

void KZT_UIT_MusicOptionDialog::SetTracks(const MusicTreeNode& group, const UserMusicRecord* current) {
    tracks_.Reset();
    const int32_t count = MusicTreeChildCount(&group);
    // The nodes get their full size before the pool receives their address. Resizing the vector
    // later could move them while the pool and the list still use them, so a new group has to go
    // through this whole sequence.
    trackNodes_.assign(static_cast<std::size_t>(count), ListNode{});
    trackPool_.Init(trackNodes_.data(), nullptr, 0, count, nullptr);
    for (int32_t i = 0; i < count; ++i) {
        if (ListNode* node = trackPool_.AcquireInto(tracks_)) node->payload = MusicTreeChild(&group, i)->record;
    }
    tracks_.SetCursorTo(current);
}

// The opener is two levels up, the parent of the dialog's parent. Without either of them the
// message is dropped.
void KZT_UIT_MusicOptionDialog::NotifyOpener() {
    if (KZT_UITask* opener = parent != nullptr ? parent->parent : nullptr) {
        opener->OnMessage(0, kMusicSettingsChangedOp, nullptr);
    }
}

void KZT_UIT_MusicOptionDialog::CommitTag() {
    if (record == nullptr || UserMusicTagKey(*record) == currentTag) return;
    CustomBgmListSet& lists = GetCustomBgmLists();
    // If the list set refuses the new tag, the cursors stay as they are and the opener is not
    // told.
    if (!lists.Retag(currentTag, record)) return;
    if (auto* chooser = dynamic_cast<KZT_UIT_CustomBGMSelect*>(parent)) {
        // Retagging can add or remove groups, so the group cursor gets the new count before its
        // index is used to size the track column. SelectRecordInLists then moves the cursors to
        // the record's new group.
        chooser->groupCursors[kTagTree].SetCount(lists.tagGroupCount);
        chooser->trackCursors[kTagTree].Init(
            0, GetGroupTrackCount(*chooser, kTagTree, chooser->groupCursors[kTagTree].Index()),
            kCustomBgmUserRowsPerPage, 0, 0);
        SelectRecordInLists(*chooser, record);
    }
    NotifyOpener();
}

int KZT_UIT_MusicOptionDialog::Update(int) {
    RequestMapViewHidden(false);
    // Input is only handled while the sound manager is idle; the dialog is still drawn meanwhile.
    // The call that finishes returns before drawing.
    if ((stateFlags & kTaskInputOff) == 0 && GetSoundManager().IsSoundIdle() != 0 && Step() == 1) {
        if (parent != nullptr) NotifyParent(this, bgmwindows::kFinished);
        return 1;
    }
    if ((stateFlags & kTaskDrawOff) == 0) DrawChooserPart(*this, kOptionLayout, kMusicOptionCallbacks);
    return 0;
}

int KZT_UIT_MusicOptionDialog::Step() {
    const int result = page == kMusicOptionMainPage ? MainPageStep() : TagPageStep();
    // The starting values stay fixed while a track is edited, so the opener is told in every step
    // as long as the record differs from them. Setting the volume back to its start ends this.
    if (record != nullptr && (UserMusicTagKey(*record) != startTag || UserMusicVolume(*record) != startVolume)) {
        NotifyOpener();
    }
    if (result == 1) {
        CommitTag();
        return 1;
    }
    if (tracks_.GetCount() == 0) return 0;
    UserMusicRecord* next = nullptr;
    if (Triggered(kActionNext)) {
        next = static_cast<UserMusicRecord*>(tracks_.NextCyclic());
    } else if (Triggered(kActionPrevious)) {
        next = static_cast<UserMusicRecord*>(tracks_.PrevCyclic());
    } else {
        return 0;
    }
    // In a group with one track the cyclic step can come back to the same record, and then the
    // music is not restarted.
    if (next == nullptr || next == record) return 0;
    // The old track's tag must be written while `record` still points to it. CommitTag also puts
    // the chooser's cursors on the old track, so the message that names the next one has to follow
    // it.
    CommitTag();
    if (parent != nullptr) parent->OnMessage(0, kSelectUserRecordOp, next);
    PlayCue(kCueCursor);
    GetSoundManager().StopBgm(0);
    PlayUserMusicAsBgm(next->path, kUserMusicPreviewId, 0, 0);
    SetRecord(next);
    return 0;
}

int KZT_UIT_MusicOptionDialog::MainPageStep() {
    int32_t& row = g_mainRow;
    const chooserpointer::Pointer p = chooserpointer::Read();
    bool clickedTagRow = false;
    if (Within(p.x, -0.75f, 0.75f)) {
        if (Within(p.x, kGaugeLeft, kGaugeLeft + kGaugeWidth)) {
            if (Within(p.y, -0.56f, -0.47f) && p.click) {
                // Each level is 0.065 wide and the levels count from 1: x = 0.2 gives 0.175 / 0.65
                // * 10 = 2.69, cut to 2, so level 3.
                const int32_t level = static_cast<int32_t>((p.x - kGaugeLeft) / kGaugeWidth * 10.0f) + 1;
                if (record != nullptr && level != UserMusicVolume(*record)) {
                    SetUserMusicVolume(*record, level);
                    GetSoundManager().SetBgmSubLevel(level);
                    PlayCue(kCueCursor);
                }
                row = 0;
            }
        } else if (Within(p.y, -0.55f, -0.45f)) {
            if (p.moved && row != 0) {
                row = 0;
                PlayCue(kCueCursor);
            }
        } else if (Within(p.y, -0.44f, 0.55f)) {
            if (p.moved && row != 1) {
                row = 1;
                PlayCue(kCueCursor);
            }
            clickedTagRow = p.click;
        }
    }
    // Cancel does not undo anything: the volume is already in the record, and Step commits the tag
    // when this returns 1.
    if (Triggered(kCancel)) {
        PlayCue(kCueCancel);
        return 1;
    }
    if (Triggered(kOk) || clickedTagRow) {
        // Only the tag row has a page to open. On the volume row OK plays the cue and changes
        // nothing.
        if (row == 1) page = kMusicOptionTagPage;
        PlayCue(kCueDecide);
        return 0;
    }
    const int32_t volume = record != nullptr ? UserMusicVolume(*record) : 0;
    int32_t wanted = volume;
    if (Triggered(kLeft) || p.wheel < 0) {
        if (row != 0) return 0;
        // A missing record is refused here and in the branch for Right, so the record is never
        // null when the volume is written at the end.
        if (record == nullptr || volume < kUserMusicMinVolume + 1) {
            PlayCue(kCueRefuse);
            return 0;
        }
        wanted = volume - 1;
    } else if (Triggered(kRight) || p.wheel > 0) {
        if (row != 0) return 0;
        if (record == nullptr || volume > kUserMusicMaxVolume - 1) {
            PlayCue(kCueRefuse);
            return 0;
        }
        wanted = volume + 1;
    } else {
        if (Triggered(kUp) || Triggered(kDown)) {
            row = row == 0 ? 1 : 0;
            PlayCue(kCueCursor);
        }
        return 0;
    }
    SetUserMusicVolume(*record, wanted);
    GetSoundManager().SetBgmSubLevel(wanted);
    PlayCue(kCueCursor);
    return 0;
}

int KZT_UIT_MusicOptionDialog::TagPageStep() {
    // The tag key is the cell number counted row by row: key 13 is row 1, column 5.
    int32_t r = currentTag / kMusicOptionGridColumns;
    int32_t c = currentTag % kMusicOptionGridColumns;
    const chooserpointer::Pointer p = chooserpointer::Read();
    if (p.active && (p.moved || p.click)) {
        for (int32_t gr = 0; gr < kMusicOptionGridRows; ++gr) {
            // The row tops are -0.25, 0.017 and 0.284. Cells are 0.23 high and 0.13 wide, less
            // than their spacing of 0.267 and 0.167, so the pointer can lie between cells and hit
            // none.
            const float top = 0.267f * static_cast<float>(gr) - 0.25f;
            if (!Within(p.y, top, top + 0.23f)) continue;
            for (int32_t gc = 0; gc < kCellsInRow[static_cast<std::size_t>(gr)]; ++gc) {
                const float left = 0.167f * static_cast<float>(gc) - 0.565f;
                if (!Within(p.x, left, left + 0.13f)) continue;
                // A click returns to the main page and still takes the cell under it, because the
                // new row and column are stored at the end of this method.
                if (p.click) {
                    page = kMusicOptionMainPage;
                    g_mainRow = 1;
                    PlayCue(kCueCancel);
                }
                if (gr != r || gc != c) {
                    r = gr;
                    c = gc;
                    PlayCue(kCueCursor);
                }
            }
        }
    }
    // Both keys keep the highlighted tag; neither brings the earlier one back.
    if (Triggered(kCancel) || Triggered(kOk)) {
        page = kMusicOptionMainPage;
        g_mainRow = 1;
        PlayCue(kCueCancel);
    } else if (Triggered(kUp)) {
        for (int32_t k = 1; k <= kMusicOptionGridRows; ++k) {
            // Adding twice the row count keeps the value positive before the modulo. From row 0,
            // column 7, the first try is row 2, which lacks that column, and the second is row 1,
            // which has it.
            const int32_t above = (r - k + 2 * kMusicOptionGridRows) % kMusicOptionGridRows;
            if (HasColumn(above, c)) {
                r = above;
                break;
            }
        }
        PlayCue(kCueCursor);
    } else if (Triggered(kDown)) {
        int32_t below = 0;
        // Rows too short for the column are skipped: from row 1, column 7, row 2 is passed over
        // and the cursor lands on row 0.
        for (int32_t k = 1; k <= kMusicOptionGridRows; ++k) {
            const int32_t candidate = (r + k) % kMusicOptionGridRows;
            if (HasColumn(candidate, c)) {
                below = candidate;
                break;
            }
        }
        r = below;
        // The row can lie past the grid when there are more tags than cells, as key 24 gives row
        // 3. The test keeps such a row from indexing the table of row lengths.
        PlayCue(kCueCursor);
    } else if (Triggered(kLeft) && r < kMusicOptionGridRows) {
        // Left and Right wrap within the row by its own length, so column 0 of the last row goes
        // to column 6.
        c = c == 0 ? kCellsInRow[static_cast<std::size_t>(r)] - 1 : c - 1;
        PlayCue(kCueCursor);
    } else if (Triggered(kRight) && r < kMusicOptionGridRows) {
        c = c + 1 >= kCellsInRow[static_cast<std::size_t>(r)] ? 0 : c + 1;
        PlayCue(kCueCursor);
    }
    // Only the dialog's own value changes here; the record keeps its old tag until CommitTag.
    currentTag = r * kMusicOptionGridColumns + c;
    return 0;
}
