// Stand-in: the user-music library is the plain store of records, lists and counts that the BGM save data
// carries; nothing scans the music folder into it. The clear and the look-up by file name work on that store.
#include "music/bgm_settings.h"

#include <algorithm>
#include <cstring>

namespace {

BgmSettings g_bgmSettings{};

}  // namespace

BgmSettings& GetBgmSettings() { return g_bgmSettings; }

// Cleared in place: the record is megabytes, too large for a temporary on a stack.
void ClearUserMusicLibrary() {
    std::memset(&g_bgmSettings, 0, sizeof g_bgmSettings);
    for (BgmSettingsRecord& record : g_bgmSettings.records) {
        record.words[kBgmSettingsRecordVolumeWord] = kDefaultUserMusicVolume;
    }
}

const BgmSettingsRecord* FindUserMusicRecord(const char* file) {
    if (file == nullptr) return nullptr;
    const auto count = static_cast<int32_t>(g_bgmSettings.values[kBgmSettingsRecordCountValue]);
    const int32_t records = std::clamp(count, 0, kBgmSettingsRecordCount);
    const std::size_t length = std::strlen(file);
    if (length >= sizeof(BgmSettingsRecord::path)) return nullptr;
    for (int32_t i = 0; i < records; ++i) {
        const BgmSettingsRecord& record = g_bgmSettings.records[i];
        if (std::memcmp(record.path, file, length + 1) == 0) return &record;
    }
    return nullptr;
}
