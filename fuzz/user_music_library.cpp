// The user-music library taken from a BGM save block: the input's first 12 bytes are the record count, the album
// count and the artist count (little-endian int32), the rest is laid over the records from record 0 on and over the
// starts of the album and artist lists. After AcceptUserMusicLibrary every count is in range and every text the
// readers hand out ends inside its field.
#include "music/slots/bgm_settings.h"
#include "music/library/user_music_library.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

int32_t LoadCount(const uint8_t* at) {
    return static_cast<int32_t>(static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                                static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24);
}

void CheckText(const char* text, std::size_t field) {
    if (text == nullptr || strnlen(text, field) >= field) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 12) return 0;
    ClearUserMusicLibrary();
    BgmSettings& settings = GetBgmSettings();
    for (int i = 0; i < 3; ++i) settings.values[i] = static_cast<uint32_t>(LoadCount(data + 4 * i));
    const std::size_t rest = size - 12;
    std::memcpy(settings.records, data + 12, std::min(rest, sizeof settings.records));
    std::memcpy(settings.firstTable, data + 12, std::min(rest, sizeof settings.firstTable));
    std::memcpy(settings.secondTable, data + 12, std::min(rest, sizeof settings.secondTable));

    AcceptUserMusicLibrary();
    const int32_t count = GetUserMusicCount();
    if (count < -1 || count > kUserMusicCapacity) __builtin_trap();
    for (int32_t n = 0; n < count; ++n) {
        const UserMusicRecord* record = GetUserMusicRecord(n);
        if (record == nullptr) __builtin_trap();
        CheckText(record->path, kUserMusicNameSize);
        CheckText(GetUserMusicTitle(record), kUserMusicTitleSize);
        const UserMusicRecord* found = FindUserMusicRecord(record->path);
        if (found == nullptr || std::strcmp(found->path, record->path) != 0) __builtin_trap();
    }
    for (int32_t n = 0; n < GetAlbumCount(); ++n) CheckText(GetAlbumName(n), kUserMusicListEntrySize);
    for (int32_t n = 0; n < GetArtistCount(); ++n) CheckText(GetArtistName(n), kUserMusicListEntrySize);
    if (GetAlbumName(GetAlbumCount()) != nullptr || GetArtistName(GetArtistCount()) != nullptr) __builtin_trap();
    return 0;
}
