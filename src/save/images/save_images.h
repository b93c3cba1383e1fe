// The five save files: their byte layouts, the header three of them share, the checksum, the settings part that
// travels in the stage and system files, the image builders and the checks made on an image that was read.
//
// Every image is outside input once read: a check takes each section's position from the header and refuses an
// image whose header offset plus its section's size leaves the image, as it refuses a wrong checksum.
#pragma once
#include "app/progress/game_progress.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr std::size_t kKeysImageSize = 1024;
inline constexpr std::size_t kBgmDataImageSize = 8'192'000;
inline constexpr std::size_t kDescImageSize = 256;
inline constexpr std::size_t kSystemImageSize = 1'228'800;
inline constexpr std::size_t kStageImageSize = 307'200;

inline constexpr uint16_t kBgmDataVersion = 101;
inline constexpr uint16_t kStageVersion = 102;
inline constexpr uint16_t kSystemVersion = 103;

// Save kinds of a description.
inline constexpr uint8_t kSaveKindMap = 1;
inline constexpr uint8_t kSaveKindStage = 2;
inline constexpr uint8_t kSavePlatformCode = 10;

// ---- the header of BGMDATA, STAGE and SYSTEM ----
inline constexpr std::size_t kImageHeaderSize = 64;
inline constexpr std::size_t kHeaderChecksum = 0;
inline constexpr std::size_t kHeaderVersion = 2;
inline constexpr std::size_t kHeaderUsedSize = 4;
inline constexpr std::size_t kHeaderFirstOffset = 8;       // STAGE and SYSTEM
inline constexpr std::size_t kBgmHeaderKeptValue = 8;      // BGMDATA: a value kept by the save layer
inline constexpr std::size_t kBgmHeaderFirstOffset = 12;   // BGMDATA: its offsets

// One section of an image: where the writer puts it and how large it is.
struct ImageSection {
    uint32_t offset;
    uint32_t size;
};

// The layout of an image with a header: its size, version, used size, where the header lists the offsets, the
// sections in header order and the range its main checksum covers.
struct ImageLayout {
    std::size_t imageSize;
    uint16_t version;
    uint32_t usedSize;
    std::size_t firstOffset;
    std::span<const ImageSection> sections;
    uint32_t checksumStart;
};

// Sections of "STAGE.BIN".
enum StageSection { kStageSettings, kStageProgress, kStageUnitBlock, kStagePlayerTags, kStagePlaythrough,
                    kStageDataBlockSection, kStageSectionCount };
// Sections of "SYSTEM.BIN".
enum SystemSection { kSystemSettings, kSystemStageState, kSystemProgress, kSystemUnitSnapshot, kSystemTagState,
                     kSystemMapState, kSystemStageBackup, kSystemPlaythrough, kSystemDataBlock, kSystemSectionCount };
// Sections of "BGMDATA.BIN".
enum BgmDataSection { kBgmRecords, kBgmFirstTable, kBgmSecondTable, kBgmValue1, kBgmValue2, kBgmValue3,
                      kBgmSlotFiles, kBgmSlotTags, kBgmSlotIds, kBgmSectionCount };

inline constexpr std::array<ImageSection, kStageSectionCount> kStageSections = {{
    {64, 1024}, {1088, 8000}, {9088, 164'352}, {173'440, 42'240}, {215'680, 1792}, {217'472, 19'496}}};
inline constexpr std::array<ImageSection, kSystemSectionCount> kSystemSections = {{
    {64, 1024}, {1088, 163'840}, {164'928, 8000}, {172'928, 647'632}, {820'560, 69'320}, {889'880, 4544},
    {894'424, 234'216}, {1'128'640, 1792}, {1'130'432, 19'496}}};
inline constexpr std::array<ImageSection, kBgmSectionCount> kBgmDataSections = {{
    {64, 4000 * 788}, {3'152'064, 2'048'000}, {5'200'064, 2'048'000}, {7'248'064, 4}, {7'248'068, 4},
    {7'248'072, 4}, {7'248'076, 1062 * 260}, {7'524'196, 1062 * 512}, {8'067'940, 1062 * 2}}};

inline constexpr ImageLayout kStageLayout{kStageImageSize, kStageVersion, 236'968, kHeaderFirstOffset,
                                          kStageSections, 1088};
inline constexpr ImageLayout kSystemLayout{kSystemImageSize, kSystemVersion, 1'149'928, kHeaderFirstOffset,
                                           kSystemSections, 164'928};
inline constexpr ImageLayout kBgmDataLayout{kBgmDataImageSize, kBgmDataVersion, 8'070'068, kBgmHeaderFirstOffset,
                                            kBgmDataSections, 64};

// ---- the settings part (first section of STAGE and SYSTEM, and read alone) ----
inline constexpr std::size_t kSettingsPartSize = 1024;
inline constexpr std::size_t kSettingsPartRecord = 8;            // the settings record inside the part
inline constexpr std::size_t kSettingsChecksumLength = 1016;     // bytes summed from the record on
// Positions in the settings record.
inline constexpr std::size_t kSettingsHighestKept = 359;
inline constexpr std::size_t kSettingsEffectVolume = 360;
inline constexpr std::size_t kSettingsMusicVolume = 361;
inline constexpr std::size_t kSettingsVoiceVolume = 362;
inline constexpr std::size_t kSettingsMarker = 363;
inline constexpr std::size_t kSettingsStageSaveFlag = 364;
inline constexpr std::size_t kSettingsMapSaveFlag = 365;
inline constexpr std::size_t kSettingsLanguage = 367;
static_assert(offsetof(SystemProgress, bgmUnlockSwitch) == kSettingsHighestKept);
static_assert(offsetof(SystemProgress, seLevel) == kSettingsEffectVolume);
static_assert(offsetof(SystemProgress, voiceLevel) == kSettingsVoiceVolume);
static_assert(offsetof(SystemProgress, fourthLevel) == kSettingsMarker);
static_assert(offsetof(SystemProgress, saveImageFlags) == kSettingsStageSaveFlag);
static_assert(offsetof(SystemProgress, language) == kSettingsLanguage);

// ---- "DESC.BIN" ----
#pragma pack(push, 1)
struct SaveDescription {
    uint8_t kind;           // 1 map save, 2 stage save
    uint8_t platform;       // 10
    uint8_t zero6[2];
    uint32_t imageSize;     // of the main file
    char stageName[8];      // at most 7 characters and a terminator
    char nickname[81];
    uint8_t level;
    uint8_t progressByte220;
    uint8_t zero103;
    uint8_t progressByte219;
    uint8_t zero105[3];
    uint32_t stageTurn;     // at most 999
    uint32_t totalTurn;     // at most 999
    uint32_t money;         // at most 99,999,999
    uint32_t counter24;
    uint32_t hours;         // at most 9999
    uint32_t minutes;
    uint32_t seconds;
    uint16_t checksum;      // of the 132 bytes before it
};
#pragma pack(pop)
static_assert(sizeof(SaveDescription) == 134);
static_assert(offsetof(SaveDescription, imageSize) == 4);
static_assert(offsetof(SaveDescription, stageName) == 8);
static_assert(offsetof(SaveDescription, nickname) == 16);
static_assert(offsetof(SaveDescription, level) == 97);
static_assert(offsetof(SaveDescription, progressByte219) == 100);
static_assert(offsetof(SaveDescription, stageTurn) == 104);
static_assert(offsetof(SaveDescription, seconds) == 128);
static_assert(offsetof(SaveDescription, checksum) == 132);
inline constexpr std::size_t kDescRecordOffset = 4;      // the description record inside "DESC.BIN"
inline constexpr std::size_t kDescRecordSize = 136;      // as the slot table keeps it
inline constexpr std::size_t kDescChecksumLength = 252;  // file checksum: the bytes from 4

// ---- "KEYS.BIN" ----
inline constexpr std::size_t kKeysFirstEntry = 3;
inline constexpr std::size_t kKeysChecksumLength = 1022;  // the bytes from 2

// The checksum of every image is Sum16Checksum (base/text_utils.h): the 16-bit words of the bytes (an odd last byte
// left out) summed, the last word excluded.

// The section of an image as its header places it; nothing when the header's offset plus the section's size leaves
// the image (or the image is shorter than its header).
std::optional<std::span<const uint8_t>> ReadImageSection(std::span<const uint8_t> image, const ImageLayout& layout,
                                                         int section);
std::optional<std::span<uint8_t>> ReadImageSection(std::span<uint8_t> image, const ImageLayout& layout, int section);

// Checks: status 1 when the stored main checksum matches and every section lies inside the image, after its header;
// else 12 (so an image of zeros, whose checksum matches, is refused). The
// system and stage checks also refuse a progress section whose protagonist key is not 0 or 1 (12).
int32_t CheckSystemImage(std::span<const uint8_t> image);
int32_t CheckStageImage(std::span<const uint8_t> image);
int32_t CheckBgmDataImage(std::span<const uint8_t> image);
// A settings part read alone (1024 bytes): its checksum; 1 or 12.
int32_t CheckSettingsPart(std::span<const uint8_t> part);
bool IsSystemVersion(std::span<const uint8_t> image);
bool IsStageVersion(std::span<const uint8_t> image);
bool IsBgmDataVersion(std::span<const uint8_t> image);
// Byte 365 of the image's settings record is not 0 (false when the settings part lies outside the image).
bool HasMapSave(std::span<const uint8_t> image);
// The description and key-bindings files: status 1 when the checksum stored at 0 matches their summed range and
// that sum is not 0 (an all-zero file); else 12, a short image too.
int32_t CheckDescImage(std::span<const uint8_t> image);
int32_t CheckKeysImage(std::span<const uint8_t> image);

// Merges two settings records. Nothing when other's marker (363) is 0 or above 10. Otherwise every accumulating
// range is ORed into both, positions 360-366 and 368 are copied from other to live (direction 1, a load) or from
// live to other (direction 0, a save) and 367 never, 359 becomes the larger of the two in both; on a load the three
// volume levels of live are capped at 9 and handed to the sound manager as level + 1.
void MergeSettings(SystemProgress& live, SystemProgress& other, int direction);
// For an image about to be rewritten: remembers its map-save flag, merges the live settings into it (direction 0),
// recomputes its settings checksum; whether the remembered flag was set. False, nothing changed, for an image whose
// settings part lies outside it.
bool RefreshSystemSettings(std::span<uint8_t> image);
// Map-save flag 0, version 103, settings and main checksums recomputed (nothing for a short image).
void MarkNoMapSave(std::span<uint8_t> image);
// The settings part's checksum and an image's main checksum written anew.
void StoreSettingsChecksum(std::span<uint8_t> part);
void StoreMainChecksum(std::span<uint8_t> image, const ImageLayout& layout);

// Builders: each clears its image and writes it whole.
void BuildKeysImage(std::span<uint8_t, kKeysImageSize> image);
// kind 1 map save, 2 stage save.
void BuildDescImage(std::span<uint8_t, kDescImageSize> image, uint8_t kind);
// "STAGE.BIN" from the live state: the live map-save flag set (and the stage-save flag with stageFlag), then the
// settings record, the progress record, the fixed units, the marshalled unit lists, the player's squads and the
// playthrough table; the party lists are rebuilt afterwards.
void BuildStageImage(std::span<uint8_t, kStageImageSize> image, bool stageFlag);
// "SYSTEM.BIN" from the live state: empty units purged, the play time and the map state brought up to date, the
// live map-save flag set (with mapFlag the stage-save flag cleared), then the settings record, the repeat point,
// the progress record, the unit snapshot, the marshalled unit lists, every squad with the lists, the map state
// record, the stage backup area and the playthrough table.
void BuildSystemImage(std::span<uint8_t, kSystemImageSize> image, bool mapFlag);
// The BGM settings and assignment slots (music/slots/bgm_settings.h), with the kept header value.
void BuildBgmDataImage(std::span<uint8_t, kBgmDataImageSize> image);
// The header value at 8 of "BGMDATA.BIN": written as it was last loaded (the loader sets it), 0 before.
void SetBgmDataKeptValue(uint32_t value);
uint32_t GetBgmDataKeptValue();
