// The world of the custom BGM chooser's tests: the BGM select window's BGM world (nine groups of known sizes), a
// small user library written record by record, the chooser's kinds registered, and a parent task in the fixture's
// manager that logs what the chooser sends it.
#pragma once
#include "music/screens/bgm_select_world.h"
#include "data/master/runtime_build.h"
#include "data/records/master_rows.h"
#include "music/library/custom_bgm_lists.h"
#include "ui/providers/music_lists.h"
#include "musicwindows/chooser/custom_bgm_select.h"
#include "musicwindows/chooser/music_option_dialog.h"
#include "ui/dialogs/dialog_fixture.h"
#include "ui/dialogs/dialog_input.h"
#include "ui/task_factory.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace custombgmtest {

// The chooser's kinds (and its music option dialog's) taken out of the task factory again, as a fixture that
// registered them leaves it: other tests of the program open their windows without them.
inline void ForgetCustomBgmTaskClasses() {
    ResetUITaskKind(kCustomBgmSelectKind);
    ResetUITaskKind(kMusicOptionDialogKind);
}

// A library record: file, title rank, artist index, album index, tag key.
struct LibraryFile {
    const char* file;
    int16_t rank;
    int16_t artist;
    int16_t album;
    int32_t tag;
};

// Four files. Title order b, c, a, d; artists 0 {c, a} and 1 {b, d}; albums 0 {b, a} and 1 {c, d}; tags 0 {c, a},
// 1 {b}, 2 {d}.
inline const std::vector<LibraryFile> kFourFiles = {
    {"a.ogg", 2, 0, 0, 0}, {"b.ogg", 0, 1, 0, 1}, {"c.ogg", 1, 0, 1, 0}, {"d.ogg", 3, 1, 1, 2}};

inline void WriteLibrary(const std::vector<LibraryFile>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        UserMusicRecord& r = *UserMusicRecordAt(static_cast<int32_t>(i));
        ClearUserMusicRecord(r);
        std::strncpy(r.path, files[i].file, sizeof r.path - 1);
        std::strncpy(r.tag, (std::string("Song ") + files[i].file).c_str(), sizeof r.tag - 1);
        r.values[kUserMusicTitleRank] = static_cast<uint16_t>(files[i].rank);
        r.values[kUserMusicArtistIndex] = static_cast<uint16_t>(files[i].artist);
        r.values[kUserMusicAlbumIndex] = static_cast<uint16_t>(files[i].album);
        SetUserMusicTagKey(r, files[i].tag);
    }
    SetUserMusicCount(static_cast<int32_t>(files.size()));
    GetCustomBgmLists();
    RefreshCustomBgmLists();
}

// A group table whose rows all carry one work, and the work tag list made anew from it: a single work tag.
inline void UseOneWorkGroupTable() {
    std::array<ProductNameRow, 4> works{};
    for (ProductNameRow& row : works) row.work = 9;
    ASSERT_TRUE(rask::mt::DataOfRuntimeBuild::Instance()->SetTable(
        rask::mt::MasterTable::kProductName, reinterpret_cast<const uint8_t*>(works.data()), 4));
    DestroyMusicSelectionList();
    ASSERT_EQ(GetWorkTagList().Count(), 1);
}

inline UserMusicRecord* File(const char* name) {
    for (int32_t n = 0; n < GetUserMusicCount(); ++n) {
        if (std::strcmp(UserMusicRecordAt(n)->path, name) == 0) return UserMusicRecordAt(n);
    }
    ADD_FAILURE() << name;
    return nullptr;
}

class ChooserFixture : public dialogtest::DialogFixture {
protected:
    static void SetUpTestSuite() { set_ = new contentkit::MasterDataSet(contentkit::BuildDemoMasterData("EN")); }
    static void TearDownTestSuite() {
        delete set_;
        set_ = nullptr;
    }
    void SetUp() override {
        DialogFixture::SetUp();
        DestroyCustomMusicList();
        DestroyMusicSelectionList();
        bgmselecttest::SetUpWorld(*set_);
        RegisterCustomBgmTaskClasses();
        TrackPopupCursor() = 0;
        MusicOptionMainRow() = 0;
        parent = Open("P");
        parent->AddStateFlags(kTaskSuspended);  // the opener waits
    }
    void TearDown() override {
        manager.CloseAll();
        ForgetCustomBgmTaskClasses();
        DestroyCustomMusicList();
        DestroyMusicSelectionList();
        bgmselecttest::TearDownWorld();
        DialogFixture::TearDown();
    }

    KZT_UIT_CustomBGMSelect* OpenChooser() {
        auto* w = static_cast<KZT_UIT_CustomBGMSelect*>(OpenUITask(manager, kCustomBgmSelectKind, &request, nullptr));
        if (w != nullptr) w->parent = parent;
        return w;
    }
    // One frame of the chooser alone, with an action pressed; its result.
    static int Frame(KZT_UITask* w, int action = -1) {
        if (action >= 0) Press(action);
        const int result = w->Update(0);
        ClearInput();
        return result;
    }
    // The operations the parent was sent (message 0), in order.
    static std::vector<int> ParentOps() {
        std::vector<int> ops;
        for (const std::string& e : uitasktest::Events()) {
            if (e.rfind("P message 0 ", 0) == 0) ops.push_back(std::stoi(e.substr(12)));
        }
        return ops;
    }

    static contentkit::MasterDataSet* set_;
    BgmChoiceRequest request;
    BgmChoiceResult result;
    uitasktest::ScriptedTask* parent = nullptr;
};

inline contentkit::MasterDataSet* ChooserFixture::set_ = nullptr;

}  // namespace custombgmtest
