// The music option dialog (UI task kind 55): the volume and the tag the player gives one user music file, opened by
// the custom BGM chooser on a track (the chooser hidden meanwhile). A main page of two rows (volume, tag) and a tag
// page of 23 cells (8, 8 and 7 a row); Next and Previous step through the tracks of the group the chooser showed,
// playing each. The volume reaches the record at once and is heard at once; the tag reaches it when the dialog
// leaves the track (CommitTag), through the list set, which regroups the tag view. Main thread only.
#pragma once
#include "base/list_mng.h"
#include "base/resource_mng.h"
#include "draw2d/skin/skin.h"
#include "music/library/custom_bgm_lists.h"
#include "ui/ui_task.h"

#include <cstdint>
#include <vector>

using MusicOptionPage = int32_t;
inline constexpr MusicOptionPage kMusicOptionMainPage = 0;
inline constexpr MusicOptionPage kMusicOptionTagPage = 1;
inline constexpr int32_t kMusicOptionTagCells = 23;
inline constexpr int32_t kMusicOptionGridRows = 3;
inline constexpr int32_t kMusicOptionGridColumns = 8;

// The main page's row (0 volume, 1 tag), kept from one dialog to the next.
int32_t& MusicOptionMainRow();

class KZT_UIT_MusicOptionDialog : public KZT_UITask_Wnd {
public:
    // `parameters` is the UserMusicRecord to edit.
    int Open(void* parameters, const KZT_TagCoordSet* link) override;
    // 1 when the dialog has finished.
    int Update(int) override;
    void Close(int) override {}

    // The dialog's record: its tag (0 when outside the tags there are) and volume become the starting values.
    void SetRecord(UserMusicRecord* edited);
    // Writes the edited tag into the record through the list set and brings the chooser's tag view up to date.
    void CommitTag();
    // The tracks Next and Previous step through: the group's records in order, the list's cursor on `current`.
    void SetTracks(const MusicTreeNode& group, const UserMusicRecord* current);
    int32_t TrackCount() const { return tracks_.GetCount(); }

    MusicOptionPage page = kMusicOptionMainPage;
    int32_t startTag = 0;
    int32_t startVolume = 0;
    int32_t currentTag = 0;
    float rowPitch = 0;
    UserMusicRecord* record = nullptr;
    // The layout's image sub-part 4 and the part of its own image sub-part 4: the grid of 23 cells.
    SkinRecord gridPart = nullptr;
    SkinRecord gridTarget = nullptr;

private:
    int Step();
    int MainPageStep();
    int TagPageStep();
    void NotifyOpener();

    std::vector<ListNode> trackNodes_;
    KZT_ResourceMng trackPool_;
    KZT_ListMng_A tracks_;
};
