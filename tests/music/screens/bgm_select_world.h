// The BGM world of the BGM select window's tests: the demo master data's group names ("Group 0" .. "Group 26"), a
// BGM table whose selectable rows are nine groups of known sizes, the two system texts the list shows, and a
// user-music library of two files.
#pragma once
#include "app/progress/game_progress.h"
#include "contentkit/bgm_table_writer.h"
#include "contentkit/demo_master_data.h"
#include "contentkit/text_block_writer.h"
#include "ui/providers/bgm_requests.h"
#include "data/providers/bgm_table.h"
#include "music/library/user_music_library.h"
#include "data/providers/sys_text.h"
#include "support/bgm_table_fixture.h"
#include "support/master_data_fixture.h"
#include "support/scene_texts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace bgmselecttest {

// The selectable BGMs by group, in table order (every other row is not offered): group 1 ids 0-11, group 2 ids 12-13,
// group 3 id 14, group 4 ids 15-24, group 5 ids 25-28, group 6 id 29, group 7 ids 30-31, group 8 ids 32-37,
// group 9 ids 38-40. Row n is titled "Tn".
struct GroupSpan {
    int16_t group;
    int first, last;
};
inline constexpr GroupSpan kGroups[] = {{1, 0, 11}, {2, 12, 13}, {3, 14, 14}, {4, 15, 24}, {5, 25, 28},
                                        {6, 29, 29}, {7, 30, 31}, {8, 32, 37}, {9, 38, 40}};

inline void AddUserFile(int n, const char* file, const char* title) {
    UserMusicRecord* record = GetUserMusicRecord(n);
    ClearUserMusicRecord(*record);
    std::strncpy(record->path, file, sizeof record->path - 1);
    std::strncpy(record->tag, title, sizeof record->tag - 1);
}

// The library of two files, "a.ogg" ("Song A") and "b.ogg" ("Song B"), in fresh BGM settings.
inline void ResetSettingsWithTwoFiles() {
    ResetBgmSettings();
    AddUserFile(0, "a.ogg", "Song A");
    AddUserFile(1, "b.ogg", "Song B");
    SetUserMusicCount(2);
}

inline void SetUpWorld(const contentkit::MasterDataSet& set) {
    testsupport::LoadMasterDataInMemory(set);
    std::vector<contentkit::BgmTableSourceRow> table = contentkit::DemoBgmTable();
    for (auto& row : table) row.kind = 0x00;  // listed in no selection, never unlocked
    for (const GroupSpan& span : kGroups) {
        for (int id = span.first; id <= span.last; ++id) {
            auto& row = table[static_cast<std::size_t>(id)];
            row.kind = 0x12;  // the normal list, always unlocked
            row.group = span.group;
            row.names = {"T" + std::to_string(id), "T" + std::to_string(id), "", "", ""};
        }
    }
    ASSERT_TRUE(testsupport::UseBgmTable(table));
    GetSystemProgress().language = 1;
    const std::vector<contentkit::TextBlockEntry> texts = {{"BTKW_BSTL_RANDOM_GROUP", {"Random in group"}, {}},
                                                           {"BTKW_CUSTOMBGM_GROUPNAME", {"Your music"}, {}},
                                                           {"BTKW_BSTL_MUSIC", {"*"}, {}}};
    testsupport::SetSystemTexts(texts);
    ResetSettingsWithTwoFiles();
}

inline void TearDownWorld() {
    GetMainSysTextDictionary().Clear(true);
    GetSystemProgress() = SystemProgress{};
    testsupport::ResetMasterData();
    ClearBgmTable();
    ResetBgmSettings();
}

}  // namespace bgmselecttest
