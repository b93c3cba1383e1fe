/*
 * Turns the tagged scan records into the saved library. One vector of pointers is sorted three
 * times, by title, album and artist, and each pass writes its positions into the scan records
 * before the next pass reorders the vector. BuildList serves the album and artist passes and hands
 * each finished list to the library; the order left by the last pass decides the library's record
 * numbers.
 */
#include "music/library/user_music_sort.h"

#include "music/library/user_music_library.h"

#include <algorithm>
#include <cstring>

namespace {

// The bound keeps a text that fills its array without a zero byte from being read past its end.
std::string_view TextOf(const char* text, std::size_t size) { return std::string_view(text, strnlen(text, size)); }
template <std::size_t N>
std::string_view TextOf(const char (&text)[N]) {
    return TextOf(text, N);
}

// The scratch entries of one list (album or artist): each record's doubled text, cut to the scratch entry size as
// the scan records' texts are.
constexpr std::size_t kScratchEntrySize = 514;

using TextField = char (UserMusicScanRecord::*)[514];

// Orders `order` by the field, builds the list and sets each record's index in it.
void BuildList(std::vector<UserMusicScanRecord*>& order, TextField field, int16_t UserMusicScanRecord::*index,
               void (*store)(std::span<const std::string>)) {
    std::sort(order.begin(), order.end(), [field](const UserMusicScanRecord* a, const UserMusicScanRecord* b) {
        // Compares the texts before doubling; doubling keeps equal texts equal, so they are still
        // neighbours when duplicates are removed.
        return TextOf(a->*field) < TextOf(b->*field);
    });
    std::vector<std::string> scratch;
    scratch.reserve(order.size());
    std::vector<std::string> own;  // each record's entry, in `order`
    own.reserve(order.size());
    char cut[kScratchEntrySize];
    for (const UserMusicScanRecord* record : order) {
        CopyUserMusicText(cut, DoubleBackslashes(TextOf(record->*field)));
        own.emplace_back(cut);
        scratch.emplace_back(cut);
    }
    const int32_t count = RemoveAdjacentDuplicates(scratch);
    std::unordered_map<std::string_view, int16_t> first;
    // The keys are views into scratch, so the duplicates must be gone before this, and scratch
    // must stay unchanged while the map is used. Albums A, A, B leave the entries A, B and give
    // the records the indices 0, 0, 1.
    for (int32_t i = 0; i < count; ++i) first.emplace(scratch[static_cast<std::size_t>(i)], static_cast<int16_t>(i));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const auto entry = first.find(own[i]);  // always there: every record's text made an entry
        order[i]->*index = entry != first.end() ? entry->second : int16_t{0};
    }
    store(std::span<const std::string>(scratch.data(), static_cast<std::size_t>(count)));
}

}  // namespace

void ClearUserMusicScanRecord(UserMusicScanRecord& record) {
    std::memset(&record, 0, sizeof record);
    // Set after the memset, which would wipe it.
    record.volume = kUserMusicDefaultVolume;
}

std::string DoubleBackslashes(std::string_view text) {
    std::string out;
    out.reserve(text.size() + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\\')));
    for (const char c : text) {
        out.push_back(c);
        if (c == '\\') out.push_back('\\');
    }
    return out;
}

int32_t RemoveAdjacentDuplicates(std::vector<std::string>& entries) {
    // Only neighbours are compared, so A, B, A keeps all three; the caller has to sort first.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    return static_cast<int32_t>(entries.size());
}

void SortUserMusicList(std::span<UserMusicScanRecord> records, const UserMusicSettingsMap& settings) {
    std::vector<UserMusicScanRecord*> order;
    order.reserve(records.size());
    for (UserMusicScanRecord& record : records) order.push_back(&record);

    std::sort(order.begin(), order.end(), [](const UserMusicScanRecord* a, const UserMusicScanRecord* b) {
        return TextOf(a->title) < TextOf(b->title);
    });
    // Must come before BuildList, which reorders the same vector.
    for (std::size_t i = 0; i < order.size(); ++i) order[i]->titleRank = static_cast<int16_t>(i);
    BuildList(order, &UserMusicScanRecord::album, &UserMusicScanRecord::albumIndex, SetAlbumList);
    BuildList(order, &UserMusicScanRecord::artist, &UserMusicScanRecord::artistIndex, SetArtistList);

    int32_t written = 0;
    for (const UserMusicScanRecord* scan : order) {
        UserMusicRecord* record = UserMusicRecordAt(written);
        // Null from record 4000 on, where the library is full; further records are dropped.
        if (record == nullptr) break;
        ClearUserMusicRecord(*record);
        CopyUserMusicText(record->path, TextOf(scan->fileName));
        CopyUserMusicText(record->tag, DoubleBackslashes(TextOf(scan->title)));
        record->values[kUserMusicTitleRank] = static_cast<uint16_t>(scan->titleRank);
        record->values[kUserMusicAlbumIndex] = static_cast<uint16_t>(scan->albumIndex);
        record->values[kUserMusicArtistIndex] = static_cast<uint16_t>(scan->artistIndex);
        // Looked up by the stored path, the form from which the scan took the map's keys. A file
        // the map does not know keeps the scan record's values, tag key 0 and volume 5 after a
        // clear.
        const auto known = settings.find(record->path);
        SetUserMusicTagKey(*record, known != settings.end() ? known->second.first : scan->tagKey);
        SetUserMusicVolume(*record, known != settings.end() ? known->second.second : scan->volume);
        ++written;
    }
    SetUserMusicCount(written);
}
