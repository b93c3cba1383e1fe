// The scan's working records and the sort that turns them into the library.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// One file of a scan: the library record's fields and the album and artist texts.
struct UserMusicScanRecord {
    char fileName[260];
    char title[512];   // as the tags give it (backslashes single)
    int16_t titleRank;
    int16_t albumIndex;
    int16_t artistIndex;
    int32_t tagKey;
    int32_t volume;
    char album[514];
    char artist[514];
};

// The player's settings of each file name, (tag key, volume), carried across a rescan.
using UserMusicSettingsMap = std::unordered_map<std::string, std::pair<int32_t, int32_t>>;

// Texts and fields zeroed, volume 5.
void ClearUserMusicScanRecord(UserMusicScanRecord& record);

// The text with every backslash doubled.
std::string DoubleBackslashes(std::string_view text);

// Removes every entry equal to the one before it (the first of each run stays) and returns the new count.
int32_t RemoveAdjacentDuplicates(std::vector<std::string>& entries);

// Sorts the scan records and writes the library (music/library/user_music_library.h) from them:
// 1. the records sorted by title; each record's title rank is its position;
// 2. sorted by album; each album text, backslashes doubled, makes an entry; adjacent equal entries go; each record's
//    album index is the first entry equal to its own; the entries become the album list;
// 3. the same with the artist texts, the artist list and the artist index;
// 4. the records, in that last order, become library records 0, 1, ...: file name, title with its backslashes
//    doubled, the three positions, and tag key and volume from `settings` when it knows the file name, else the
//    record's. The record count becomes the number of records.
// Texts compare as bytes (unsigned). The sorts are not stable: the order of equal texts is not defined.
void SortUserMusicList(std::span<UserMusicScanRecord> records, const UserMusicSettingsMap& settings);
