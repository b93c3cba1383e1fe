// The user-music library: the player's own music files in the folder "DUNMUSIC" beside the executable, one record
// each (file name, title, the positions of the record in the title order and in the album and artist lists, and the
// player's tag key and volume), with the list of albums and the list of artists.
//
// The library lives in the BGM settings (music/slots/bgm_settings.h) that "BGMDATA.BIN" carries: the 4000 records, the album
// list (first table) and the artist list (second table), 4000 entries of 512 bytes each, and the album count, the
// artist count and the record count (the three values). It is rebuilt only by a reload (music/library/user_music_reload.h);
// the windows read it on the main thread.
#pragma once
#include "music/slots/bgm_settings.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

inline constexpr int32_t kUserMusicCapacity = kBgmSettingsRecordCount;  // 4000
inline constexpr int32_t kUserMusicDefaultVolume = 5;
inline constexpr int32_t kUserMusicMinVolume = 1;
inline constexpr int32_t kUserMusicMaxVolume = 10;
inline constexpr std::size_t kUserMusicNameSize = sizeof(BgmSettingsRecord::path);   // 260
inline constexpr std::size_t kUserMusicTitleSize = sizeof(BgmSettingsRecord::tag);   // 512
inline constexpr std::size_t kUserMusicListEntrySize = 512;
static_assert(kUserMusicListEntrySize * kUserMusicCapacity == kBgmSettingsTableSize);

// A library record is the saved record: `path` the file name (no folder part), `tag` the title (backslashes
// doubled), values[] the title rank, album index and artist index, words[] the tag key (0 none) and the volume.
using UserMusicRecord = BgmSettingsRecord;
inline constexpr int kUserMusicTitleRank = 0;
inline constexpr int kUserMusicAlbumIndex = 1;
inline constexpr int kUserMusicArtistIndex = 2;
inline constexpr int kUserMusicTagKey = 0;
inline constexpr int kUserMusicVolume = 1;
// BgmSettings::values.
inline constexpr int kUserMusicAlbumCountValue = 0;
inline constexpr int kUserMusicArtistCountValue = 1;
inline constexpr int kUserMusicRecordCountValue = 2;

// Zeroes the texts, the three positions and the tag key; volume 5 (all zero bytes, see SetUserMusicVolume).
void ClearUserMusicRecord(UserMusicRecord& record);
inline int16_t UserMusicTitleRank(const UserMusicRecord& r) {
    return static_cast<int16_t>(r.values[kUserMusicTitleRank]);
}
inline int16_t UserMusicAlbumIndex(const UserMusicRecord& r) {
    return static_cast<int16_t>(r.values[kUserMusicAlbumIndex]);
}
inline int16_t UserMusicArtistIndex(const UserMusicRecord& r) {
    return static_cast<int16_t>(r.values[kUserMusicArtistIndex]);
}
inline int32_t UserMusicTagKey(const UserMusicRecord& r) { return static_cast<int32_t>(r.words[kUserMusicTagKey]); }
inline void SetUserMusicTagKey(UserMusicRecord& r, int32_t key) {
    r.words[kUserMusicTagKey] = static_cast<uint32_t>(key);
}
// The volume word holds the volume less the default volume (modulo 2^32), so that a cleared record is all zero bytes
// and the 4000 records of a library that is mostly empty take no memory until they are written. The save image holds
// the volume itself (music/slots/bgm_settings.h); these two are the only way to it.
inline int32_t UserMusicVolume(const UserMusicRecord& r) {
    return static_cast<int32_t>(r.words[kUserMusicVolume] + static_cast<uint32_t>(kUserMusicDefaultVolume));
}
inline void SetUserMusicVolume(UserMusicRecord& r, int32_t volume) {
    r.words[kUserMusicVolume] = static_cast<uint32_t>(volume) - static_cast<uint32_t>(kUserMusicDefaultVolume);
}

// The record count: 0..4000, or -1 while a scan has found no file. The read clamps a larger value to 4000 and
// stores the clamped value; the write keeps the count within -1..4000.
int32_t GetUserMusicCount();
void SetUserMusicCount(int32_t count);
// Record n (0..3999), null outside: the windows' access, which first clears the current BGM file (music/slots/bgm_slots.h).
UserMusicRecord* GetUserMusicRecord(int32_t n);
// The same record for the scan and the library's own code.
UserMusicRecord* UserMusicRecordAt(int32_t n);
// The record's title, null for a null record.
const char* GetUserMusicTitle(const UserMusicRecord* record);
// The first record below the count whose file name equals `file` byte for byte; null when none (and for null).
// The record of a position in the lists is GetUserMusicRecord's, which the windows change.
const UserMusicRecord* FindUserMusicRecord(const char* file);

// Entry n of the album or artist list for n from 0 to the count - 1, null otherwise.
const char* GetAlbumName(int32_t n);
const char* GetArtistName(int32_t n);
// The counts, read within 0..4000.
int32_t GetAlbumCount();
int32_t GetArtistCount();

// Replace the album or artist list with `entries` (each cut to 511 bytes, never inside a UTF-8 character; entries
// beyond 4000 are dropped); the list's count becomes the number stored.
void SetAlbumList(std::span<const std::string> entries);
void SetArtistList(std::span<const std::string> entries);

// Copies `text` into `out` as zero-terminated text, cut to out.size() - 1 bytes at a character boundary (a cut never
// leaves part of a UTF-8 character behind).
void CopyUserMusicText(std::span<char> out, std::string_view text);

// Every record cleared (volume 5), both lists and both counts zeroed, record count 0.
void ClearUserMusicLibrary();

// Makes a library that came from outside (a save block, a snapshot) safe to read: the album and artist counts
// clamped to 0..4000, the record count to -1..4000, every file name, title and list entry ends in a zero byte.
void AcceptUserMusicLibrary();
