/*
 * Keeps the user-music library in fixed tables inside one global settings block: the records, the
 * album names, the artist names and a count for each of them. The functions reach these through
 * GetBgmSettings, and the name getters hand out pointers straight into the tables.
 * AcceptUserMusicLibrary terminates the texts and bounds the counts of a block filled from
 * elsewhere, so it belongs between loading such data and reading it.
 */
#include "music/library/user_music_library.h"

#include "base/memory.h"
#include "base/utf8.h"
#include "music/slots/bgm_slots.h"

#include <algorithm>
#include <cstring>

namespace {

// The library lives in the BGM settings that the save data carries.
BgmSettings g_bgmSettings{};

}  // namespace

BgmSettings& GetBgmSettings() { return g_bgmSettings; }

namespace {

// Gives a reference to the stored value itself, read as signed, so assigning to the result changes
// the settings.
int32_t& CountValue(int which) { return reinterpret_cast<int32_t&>(GetBgmSettings().values[which]); }

char* ListEntry(uint8_t* table, int32_t n) {
    return reinterpret_cast<char*>(table) + static_cast<std::size_t>(n) * kUserMusicListEntrySize;
}

const char* ListName(uint8_t* table, int32_t count, int32_t n) {
    return n >= 0 && n < count ? ListEntry(table, n) : nullptr;
}

void SetList(uint8_t* table, int which, std::span<const std::string> entries) {
    // Clears the whole table first, so entries behind the new count and the rest of a shorter text
    // do not keep old bytes.
    ZeroSparingPages(table, kBgmSettingsTableSize);
    const std::size_t count = std::min(entries.size(), static_cast<std::size_t>(kUserMusicCapacity));
    for (std::size_t n = 0; n < count; ++n) {
        CopyUserMusicText(std::span<char>(ListEntry(table, static_cast<int32_t>(n)), kUserMusicListEntrySize),
                          entries[n]);
    }
    CountValue(which) = static_cast<int32_t>(count);
}

// Written only when it is not already zero: the tables are mostly empty, and their pages stay unbacked while
// nothing writes them.
void TerminateAt(char& last) {
    if (last != '\0') last = '\0';
}

template <std::size_t N>
void TerminateText(char (&text)[N]) {
    TerminateAt(text[N - 1]);
}

}  // namespace

void ClearUserMusicRecord(UserMusicRecord& record) {
    std::memset(&record, 0, sizeof record);
    // Comes after the memset, which would otherwise wipe it.
    SetUserMusicVolume(record, kUserMusicDefaultVolume);
}

int32_t GetUserMusicCount() {
    int32_t& count = CountValue(kUserMusicRecordCountValue);
    // Limits the stored count as well as the result, and only from above: -1 passes, so callers
    // have to treat values below 1 as no records.
    count = std::min(count, kUserMusicCapacity);
    return count;
}

void SetUserMusicCount(int32_t count) {
    CountValue(kUserMusicRecordCountValue) = std::clamp(count, -1, kUserMusicCapacity);
}

UserMusicRecord* UserMusicRecordAt(int32_t n) {
    // Bounded by the capacity and not by the count, so slots behind the last record can be reached
    // too.
    return n >= 0 && n < kUserMusicCapacity ? &GetBgmSettings().records[n] : nullptr;
}

UserMusicRecord* GetUserMusicRecord(int32_t n) {
    // Runs even when n is out of range; UserMusicRecordAt gives the same pointer without this
    // effect.
    ClearCurrentBgmFile();
    return UserMusicRecordAt(n);
}

const char* GetUserMusicTitle(const UserMusicRecord* record) { return record != nullptr ? record->tag : nullptr; }

const UserMusicRecord* FindUserMusicRecord(const char* file) {
    if (file == nullptr) return nullptr;
    const std::string_view name(file, strnlen(file, kUserMusicNameSize));
    // No terminator was found within the limit, so the name is too long and counts as not found;
    // strnlen stops the scan there.
    if (name.size() >= kUserMusicNameSize) return nullptr;
    const int32_t count = GetUserMusicCount();
    for (int32_t i = 0; i < count; ++i) {
        const UserMusicRecord& record = GetBgmSettings().records[i];
        if (name == std::string_view(record.path, strnlen(record.path, sizeof record.path))) return &record;
    }
    return nullptr;
}

const char* GetAlbumName(int32_t n) { return ListName(GetBgmSettings().firstTable, GetAlbumCount(), n); }
const char* GetArtistName(int32_t n) { return ListName(GetBgmSettings().secondTable, GetArtistCount(), n); }
// Bounds the result and leaves the stored value alone, unlike GetUserMusicCount.
int32_t GetAlbumCount() { return std::clamp(CountValue(kUserMusicAlbumCountValue), 0, kUserMusicCapacity); }
int32_t GetArtistCount() { return std::clamp(CountValue(kUserMusicArtistCountValue), 0, kUserMusicCapacity); }

void SetAlbumList(std::span<const std::string> entries) {
    SetList(GetBgmSettings().firstTable, kUserMusicAlbumCountValue, entries);
}

void SetArtistList(std::span<const std::string> entries) {
    SetList(GetBgmSettings().secondTable, kUserMusicArtistCountValue, entries);
}

void CopyUserMusicText(std::span<char> out, std::string_view text) {
    if (out.empty()) return;
    text = text.substr(0, text.find('\0'));
    // Cuts at a character boundary and keeps one byte for the terminator: "abé" takes 4 bytes, so
    // a 4-byte buffer gets "ab" and not half of the last character.
    const std::size_t length = utf8::WholeCharacterPrefix(text.data(), text.size(), out.size() - 1);
    std::memcpy(out.data(), text.data(), length);
    out[length] = '\0';
}

void ClearUserMusicLibrary() {
    BgmSettings& settings = GetBgmSettings();
    // A cleared record is all zero bytes. The records and lists are mostly empty already: only the pages holding
    // entries are written.
    ZeroSparingPages(settings.records, sizeof settings.records);
    ZeroSparingPages(settings.firstTable, sizeof settings.firstTable);
    ZeroSparingPages(settings.secondTable, sizeof settings.secondTable);
    CountValue(kUserMusicAlbumCountValue) = 0;
    CountValue(kUserMusicArtistCountValue) = 0;
    CountValue(kUserMusicRecordCountValue) = 0;
}

void AcceptUserMusicLibrary() {
    BgmSettings& settings = GetBgmSettings();
    // Goes through the full capacity, since the counts are not yet bounded at this point.
    for (UserMusicRecord& record : settings.records) {
        TerminateText(record.path);
        TerminateText(record.tag);
    }
    for (int32_t n = 0; n < kUserMusicCapacity; ++n) {
        TerminateAt(ListEntry(settings.firstTable, n)[kUserMusicListEntrySize - 1]);
        TerminateAt(ListEntry(settings.secondTable, n)[kUserMusicListEntrySize - 1]);
    }
    int32_t& albums = CountValue(kUserMusicAlbumCountValue);
    int32_t& artists = CountValue(kUserMusicArtistCountValue);
    albums = std::clamp(albums, 0, kUserMusicCapacity);
    artists = std::clamp(artists, 0, kUserMusicCapacity);
    // The record count may stay at -1, while the two list counts above are raised to at least 0.
    SetUserMusicCount(CountValue(kUserMusicRecordCountValue));
}
