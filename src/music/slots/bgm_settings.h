// The BGM settings the save layer writes to "BGMDATA.BIN": 4000 records of the user's BGM edits, two tables, three
// values, and the 1062 assignment slots (a user music file, its tag text and a BGM id each; music/slots/bgm_slots.h).
// Their meaning belongs to the music subsystem; the save layer only copies them.
#pragma once
#include <cstddef>
#include <cstdint>

inline constexpr int32_t kBgmSettingsRecordCount = 4000;
inline constexpr std::size_t kBgmSettingsTableSize = 2'048'000;
inline constexpr int32_t kBgmAssignmentSlotCount = 1062;

// One record, laid out as it is saved (788 bytes). In memory words[1] holds the volume less the default volume
// (music/library/user_music_library.h: UserMusicVolume); the save image holds the volume.
#pragma pack(push, 1)
struct BgmSettingsRecord {
    char path[260];
    char tag[512];
    uint16_t values[3];
    uint8_t gap[2];
    uint32_t words[2];
};
#pragma pack(pop)
static_assert(sizeof(BgmSettingsRecord) == 788);
static_assert(offsetof(BgmSettingsRecord, values) == 772);
static_assert(offsetof(BgmSettingsRecord, words) == 780);

struct BgmSettings {
    BgmSettingsRecord records[kBgmSettingsRecordCount];
    uint8_t firstTable[kBgmSettingsTableSize];
    uint8_t secondTable[kBgmSettingsTableSize];
    uint32_t values[3];
};

struct BgmAssignmentSlots {
    char files[kBgmAssignmentSlotCount][260];
    char tags[kBgmAssignmentSlotCount][512];
    uint16_t ids[kBgmAssignmentSlotCount];  // signed 16-bit BGM ids (music/slots/bgm_slots.h)
};

// The live settings (cleared by ResetBgmSettings; the user-music library of music/library/user_music_library.h) and the
// assignment slots.
BgmSettings& GetBgmSettings();
BgmAssignmentSlots& GetBgmAssignmentSlots();
