/*
 * Builds, checks and edits the byte images of the save files. The STAGE, SYSTEM and BGMDATA images
 * share one header scheme: main checksum, version, used size and a table of section offsets. A
 * builder clears the buffer, writes the header table, copies live game state into the sections at
 * their fixed places, and stores the version and main checksum last. Reading goes the other way: a
 * check proves the checksum and the header's offsets, after which ReadImageSection finds sections
 * through those offsets. The settings part carries its own checksum, so it can be rewritten alone;
 * the keys and description files have just a sum at byte 0.
 */
#include "save/images/save_images.h"

#include "app/input/input_manager.h"
#include "app/progress/play_time.h"
#include "app/sound/sound_manager.h"
#include "base/byte_reader.h"
#include "base/text_utils.h"
#include "data/director/group_records.h"
#include "data/game_manager.h"
#include "data/squads/tag_registry.h"
#include "data/squads/tag_save_blocks.h"
#include "music/slots/bgm_settings.h"
#include "music/library/user_music_library.h"
#include "rules/protagonist_names.h"
#include "save/files/save_manager.h"
#include "save/images/event_save_records.h"
#include "save/images/save_sections.h"
#include "save/stage/stage_backup.h"
#include "save/stage/stage_state.h"
#include "save/stage/stage_units.h"

#include <algorithm>
#include <cstring>

namespace {

// Not derived from live music data: BuildBgmDataImage writes it into the header as it stands, so
// SetBgmDataKeptValue must have run before a build for a loaded value to survive the next save.
uint32_t g_bgmDataKeptValue = 0;

// BuildBgmDataImage copies by the size of the live structures, not of the sections, so a structure
// that grew would run into the following section. These asserts stop that at compile time.
static_assert(kBgmDataSections[kBgmRecords].size == kBgmSettingsRecordCount * sizeof(BgmSettingsRecord));
static_assert(kBgmDataSections[kBgmFirstTable].size == kBgmSettingsTableSize);
static_assert(kBgmDataSections[kBgmSlotFiles].size == sizeof(BgmAssignmentSlots::files));
static_assert(kBgmDataSections[kBgmSlotTags].size == sizeof(BgmAssignmentSlots::tags));
static_assert(kBgmDataSections[kBgmSlotIds].size == sizeof(BgmAssignmentSlots::ids));

// Writes byte by byte, lowest first, so neither the host's byte order nor the alignment of p
// matters: 0x12345678 becomes 78 56 34 12.
void StoreLe32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The layouts' sections follow each other without gaps, end at the used size (BGMDATA: 4 bytes before it) and the
// main checksum runs to the end of the image.
constexpr bool SectionsChain(const ImageLayout& layout, uint32_t slack) {
    // The offset the next section must have. With a 1024-byte settings part first, the second
    // section has to start exactly 1024 bytes after the header's end.
    uint32_t at = kImageHeaderSize;
    for (const ImageSection& s : layout.sections) {
        if (s.offset != at) return false;
        at += s.size;
    }
    // The last condition keeps the offset table, 4 bytes per section, within the header; otherwise
    // WriteHeaderLayout would write into the first section.
    return at + slack == layout.usedSize && layout.usedSize <= layout.imageSize &&
           layout.firstOffset + 4 * layout.sections.size() <= kImageHeaderSize;
}
static_assert(SectionsChain(kStageLayout, 0));
static_assert(SectionsChain(kSystemLayout, 0));
static_assert(SectionsChain(kBgmDataLayout, 4));
// The main sum begins at the progress section, so the header and the settings part ahead of it are
// not covered. RefreshSystemSettings depends on this when it renews only the settings checksum.
static_assert(kStageSections[kStageProgress].offset == kStageLayout.checksumStart);
static_assert(kSystemSections[kSystemProgress].offset == kSystemLayout.checksumStart);
static_assert(kStageImageSize - kStageLayout.checksumStart == 306'112);
static_assert(kSystemImageSize - kSystemLayout.checksumStart == 1'063'872);
static_assert(kBgmDataImageSize - kBgmDataLayout.checksumStart == 8'191'936);
// Sections compared with >= may be larger than the block written into them; the rest keeps the
// zeros of the builder's initial fill. Those compared with == must be filled exactly.
static_assert(kSystemSections[kSystemMapState].size >= kMapStateRecordSize);
static_assert(kSystemSections[kSystemStageState].size == kStageStateSize);
static_assert(kSystemSections[kSystemProgress].size == kGameProgressSize);
static_assert(kSystemSections[kSystemUnitSnapshot].size == kUnitSnapshotSize);
static_assert(kSystemSections[kSystemTagState].size == kTagStateBlockSize);
static_assert(kSystemSections[kSystemStageBackup].size == kStageBackupAreaSize);
static_assert(kSystemSections[kSystemPlaythrough].size == kPlaythroughTableSize);
static_assert(kSystemSections[kSystemDataBlock].size >= kStageDataBlockSize);
static_assert(kStageSections[kStageProgress].size == kGameProgressSize);
static_assert(kStageSections[kStageUnitBlock].size == kStageUnitBlockSize);
static_assert(kStageSections[kStagePlayerTags].size == kPlayerTagsBlockSize);
static_assert(kStageSections[kStagePlaythrough].size == kPlaythroughTableSize);
static_assert(kStageSections[kStageDataBlockSection].size >= kStageDataBlockSize);
static_assert(kSettingsPartRecord + kSettingsChecksumLength == kSettingsPartSize);
static_assert(kDescRecordOffset + sizeof(SaveDescription) <= kDescRecordOffset + kDescRecordSize);
static_assert(kKeysFirstEntry + kKeyBindingBlockSize == 144);

void StoreLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// The image must hold at least imageSize bytes, because subspan does not check its range. The sum
// runs past usedSize to the end of the image, so the unused tail counts too and has to be cleared
// before a build.
uint16_t MainChecksumOf(std::span<const uint8_t> image, const ImageLayout& layout) {
    return Sum16Checksum(image.subspan(layout.checksumStart, layout.imageSize - layout.checksumStart));
}

// The common part of the three checks: the size, the main checksum and every section inside the image, after the
// header (a header of zeros places every section on it).
int32_t CheckHeaderImage(std::span<const uint8_t> image, const ImageLayout& layout) {
    // Must come first, since the checksum below reads up to imageSize. A longer buffer is accepted
    // and its surplus ignored.
    if (image.size() < layout.imageSize) return kSaveStatusChecksum;
    if (LoadLe16(image.data() + kHeaderChecksum) != MainChecksumOf(image, layout)) return kSaveStatusChecksum;
    // For STAGE and SYSTEM the offsets lie outside the main sum, so a matching checksum says
    // nothing about them and each is tested here. An image of zeros passes the sum but fails in
    // this loop, because its sections would start at 0.
    for (int s = 0; s < static_cast<int>(layout.sections.size()); ++s) {
        const auto section = ReadImageSection(image, layout, s);
        if (!section || section->data() < image.data() + kImageHeaderSize) return kSaveStatusChecksum;
    }
    return kSaveStatusOk;
}

// A file whose checksum, stored at 0, sums `length` bytes from `start`: it must match, and an all-zero range
// (whose stored 0 would match) is refused too.
int32_t CheckStoredSum(std::span<const uint8_t> image, std::size_t size, std::size_t start, std::size_t length) {
    // Guards the read of the stored sum and the range below; the caller must pass a start and
    // length that fit within size.
    if (image.size() < size) return kSaveStatusChecksum;
    const uint16_t sum = Sum16Checksum(image.subspan(start, length));
    return sum != 0 && LoadLe16(image.data()) == sum ? kSaveStatusOk : kSaveStatusChecksum;
}

// A progress section whose protagonist key is not 0 or 1 would index past the two name records.
int32_t CheckProgressKey(std::span<const uint8_t> image, const ImageLayout& layout, int section) {
    // Runs after CheckHeaderImage has succeeded, and reads the section where the header places it,
    // which is where a later reader using ReadImageSection will find it.
    const auto progress = ReadImageSection(image, layout, section);
    if (!progress || (*progress)[kProgressProtagonistKey] > 1) return kSaveStatusChecksum;
    return kSaveStatusOk;
}

// Kept apart from the checks, which do not look at the version: an image can have a good checksum
// and still be of another version. Only the header needs to be present.
bool HasVersion(std::span<const uint8_t> image, uint16_t version) {
    return image.size() >= kImageHeaderSize && LoadLe16(image.data() + kHeaderVersion) == version;
}

// The settings record of a STAGE or SYSTEM image (both put it first, under the same header slot).
std::optional<std::span<uint8_t>> SettingsPartOf(std::span<uint8_t> image) {
    return ReadImageSection(image, kSystemLayout, kSystemSettings);
}

// Two limits apply: limit bounds the read, so a source array without a terminator is not overrun,
// and N - 1 bounds the write, leaving room for the zero. With N 32 and limit 64, at most 31
// characters are copied.
template <std::size_t N>
void CopyBounded(char (&out)[N], const char* text, std::size_t limit) {
    const std::size_t n = text != nullptr ? strnlen(text, std::min(limit, N - 1)) : 0;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

// The used size and the section offsets of the layout into a cleared image's header.
void WriteHeaderLayout(std::span<uint8_t> image, const ImageLayout& layout) {
    // ReadImageSection later looks up section s at firstOffset + 4 * s, so the third section's
    // offset (s = 2) stands 8 bytes into the table.
    StoreLe32(image.data() + kHeaderUsedSize, layout.usedSize);
    for (std::size_t s = 0; s < layout.sections.size(); ++s) {
        StoreLe32(image.data() + layout.firstOffset + 4 * s, layout.sections[s].offset);
    }
}

// The first N bytes of a section at its fixed place.
template <std::size_t N>
std::span<uint8_t, N> SectionBytes(std::span<uint8_t> image, const ImageSection& section) {
    // Does no bounds check. The size asserts near the top guarantee that N bytes fit the section,
    // so a new use needs an assert of its own.
    return std::span<uint8_t, N>(image.data() + section.offset, N);
}

// A view of the live record, not a copy: it must not outlive the record, and later changes to the
// record show through it.
template <class T>
std::span<const uint8_t, sizeof(T)> RecordBytes(const T& record) {
    return std::span<const uint8_t, sizeof(T)>(reinterpret_cast<const uint8_t*>(&record), sizeof(T));
}

// The live settings record into the settings part at its fixed place, with the part's checksum.
void WriteSettingsPart(std::span<uint8_t> image, const ImageSection& section) {
    // The live save flags must already be set, as the record is copied here as it stands. The
    // checksum follows the copy because it sums the copied bytes.
    const auto part = image.subspan(section.offset, kSettingsPartSize);
    CopySettingsRecord(RecordBytes(GetSystemProgress()),
                       std::span<uint8_t, kSettingsRecordSize>(part.data() + kSettingsPartRecord, kSettingsRecordSize));
    StoreSettingsChecksum(part);
}

// The live save flags: the map-save flag always, the stage-save flag set or cleared when asked.
void MarkLiveSaveFlags(std::optional<uint8_t> stageSaveFlag) {
    // Changes the live record rather than an image, so it has to run before WriteSettingsPart for
    // the flags to reach the file. Without a value the stage-save flag stays as it was.
    auto* settings = reinterpret_cast<uint8_t*>(&GetSystemProgress());
    settings[kSettingsMapSaveFlag] = 1;
    if (stageSaveFlag) settings[kSettingsStageSaveFlag] = *stageSaveFlag;
}

// Covers first up to but not including first + count: {352, 2} means bytes 352 and 353, so 354 and
// 355 are left out of the merge by the ranges below.
struct SettingsRange {
    std::size_t first;
    std::size_t count;
};
// The accumulating flags of the settings record.
constexpr SettingsRange kAccumulatingSettings[] = {
    {0, 98}, {98, 116}, {214, 32}, {246, 32}, {278, 40}, {318, 4}, {322, 20}, {352, 2}, {356, 3}, {392, 1}};
// The plain settings copied with the record's direction (367, the language, never).
constexpr std::size_t kCopiedSettings[] = {360, 361, 362, 363, 364, 365, 366, 368};

}  // namespace

// The offset comes from the image's header but the size from the layout, so a section may lie
// elsewhere than the layout says yet has a fixed length. Returns nothing for a bad index, a buffer
// shorter than the header or a section that does not fit.
std::optional<std::span<const uint8_t>> ReadImageSection(std::span<const uint8_t> image, const ImageLayout& layout,
                                                         int section) {
    if (section < 0 || static_cast<std::size_t>(section) >= layout.sections.size()) return std::nullopt;
    if (image.size() < kImageHeaderSize) return std::nullopt;
    const uint64_t offset = LoadLe32(image.data() + layout.firstOffset + 4 * static_cast<std::size_t>(section));
    const uint64_t size = layout.sections[static_cast<std::size_t>(section)].size;
    // Compares with the space left instead of adding offset and size. In a 1000-byte image, offset
    // 900 leaves 100, so a 200-byte section is refused; testing the offset first keeps the
    // subtraction from wrapping.
    if (offset > image.size() || size > image.size() - offset) return std::nullopt;
    return image.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

// Leaves the bounds work to the const overload and turns the found pointer back into an offset, so
// that the result is a writable view into the same image.
std::optional<std::span<uint8_t>> ReadImageSection(std::span<uint8_t> image, const ImageLayout& layout, int section) {
    const auto found = ReadImageSection(std::span<const uint8_t>(image), layout, section);
    if (!found) return std::nullopt;
    return image.subspan(static_cast<std::size_t>(found->data() - image.data()), found->size());
}

// The key test runs only once the header check has passed, so it reads a section already known to
// lie inside the image.
int32_t CheckSystemImage(std::span<const uint8_t> image) {
    const int32_t status = CheckHeaderImage(image, kSystemLayout);
    return status != kSaveStatusOk ? status : CheckProgressKey(image, kSystemLayout, kSystemProgress);
}

int32_t CheckStageImage(std::span<const uint8_t> image) {
    const int32_t status = CheckHeaderImage(image, kStageLayout);
    return status != kSaveStatusOk ? status : CheckProgressKey(image, kStageLayout, kStageProgress);
}

// Needs no protagonist key test, unlike the other two, as no progress section is read from this
// image.
int32_t CheckBgmDataImage(std::span<const uint8_t> image) { return CheckHeaderImage(image, kBgmDataLayout); }

// Unlike CheckStoredSum, this accepts a part of zeros, whose sum 0 equals the stored 0.
// MergeSettings then ignores such a record because its marker is 0.
int32_t CheckSettingsPart(std::span<const uint8_t> part) {
    if (part.size() < kSettingsPartSize) return kSaveStatusChecksum;
    const uint16_t sum = Sum16Checksum(part.subspan(kSettingsPartRecord, kSettingsChecksumLength));
    return LoadLe16(part.data()) == sum ? kSaveStatusOk : kSaveStatusChecksum;
}

bool IsSystemVersion(std::span<const uint8_t> image) { return HasVersion(image, kSystemVersion); }
bool IsStageVersion(std::span<const uint8_t> image) { return HasVersion(image, kStageVersion); }
bool IsBgmDataVersion(std::span<const uint8_t> image) { return HasVersion(image, kBgmDataVersion); }

// Answers false also when the section cannot be found. It does not verify the part's checksum.
bool HasMapSave(std::span<const uint8_t> image) {
    const auto part = ReadImageSection(image, kSystemLayout, kSystemSettings);
    return part && (*part)[kSettingsPartRecord + kSettingsMapSaveFlag] != 0;
}

int32_t CheckDescImage(std::span<const uint8_t> image) {
    return CheckStoredSum(image, kDescImageSize, kDescRecordOffset, kDescChecksumLength);
}

// The summed range starts at byte 2, directly behind the stored 16-bit sum, so the sum does not
// include itself.
int32_t CheckKeysImage(std::span<const uint8_t> image) {
    return CheckStoredSum(image, kKeysImageSize, 2, kKeysChecksumLength);
}

// Direction 1 is a load, from other into live; any other value is a save, from live into other.
// Both records can change in either direction, since flags and the highest value are brought level
// on both sides.
void MergeSettings(SystemProgress& live, SystemProgress& other, int direction) {
    auto* a = reinterpret_cast<uint8_t*>(&live);
    auto* b = reinterpret_cast<uint8_t*>(&other);
    // The marker must be 1 to 10; otherwise nothing is merged, neither record changes and the
    // sound levels stay as they are.
    if (b[kSettingsMarker] == 0 || b[kSettingsMarker] > 10) return;
    for (const SettingsRange& range : kAccumulatingSettings) {
        // Both sides receive the union of their flags: 0x01 and 0x04 leave 0x05 in each. Loading
        // an older record therefore cannot take away a flag that is set in the live one.
        for (std::size_t i = range.first; i < range.first + range.count; ++i) a[i] = b[i] = static_cast<uint8_t>(a[i] | b[i]);
    }
    for (const std::size_t i : kCopiedSettings) {
        if (direction == 1) {
            a[i] = b[i];
        } else {
            b[i] = a[i];
        }
    }
    // The larger value wins whatever the direction, so a load cannot lower it.
    a[kSettingsHighestKept] = b[kSettingsHighestKept] = std::max(a[kSettingsHighestKept], b[kSettingsHighestKept]);
    if (direction != 1) return;
    for (const std::size_t i : {kSettingsEffectVolume, kSettingsMusicVolume, kSettingsVoiceVolume}) {
        // Stored volumes count from 0 and the sound manager's levels from 1. A stored 12 is capped
        // to 9 and passed on as level 10, a stored 0 as level 1. Only the live record is capped.
        a[i] = std::min<uint8_t>(a[i], 9);
    }
    SoundManager& sound = GetSoundManager();
    sound.SetVoiceVolumeLevel(a[kSettingsVoiceVolume] + 1);
    sound.SetSeVolumeLevel(a[kSettingsEffectVolume] + 1);
    sound.SetBgmVolumeLevel(a[kSettingsMusicVolume] + 1);
}

// Call this after the last change to the record. A part that is too short is left untouched,
// without any report.
void StoreSettingsChecksum(std::span<uint8_t> part) {
    if (part.size() < kSettingsPartSize) return;
    StoreLe16(part.data(), Sum16Checksum(part.subspan(kSettingsPartRecord, kSettingsChecksumLength)));
}

// Has to follow the last write at or beyond checksumStart, or the stored sum no longer matches. A
// short image is left as it is.
void StoreMainChecksum(std::span<uint8_t> image, const ImageLayout& layout) {
    if (image.size() < layout.imageSize) return;
    StoreLe16(image.data() + kHeaderChecksum, MainChecksumOf(image, layout));
}

// Merges the live settings into the image and tells whether the image had a map save beforehand.
// False can also mean that the settings section was not found; nothing is changed then.
bool RefreshSystemSettings(std::span<uint8_t> image) {
    const auto part = SettingsPartOf(image);
    if (!part) return false;
    uint8_t* record = part->data() + kSettingsPartRecord;
    // Read before the merge, because the record is written back afterwards and the answer is about
    // the image as it came in.
    const bool hadMapSave = record[kSettingsMapSaveFlag] != 0;
    // A local copy gives MergeSettings a real SystemProgress to work on instead of raw image
    // bytes. The merge also updates the live record with flags found in the image.
    SystemProgress stored;
    std::memcpy(&stored, record, sizeof stored);
    MergeSettings(GetSystemProgress(), stored, 0);
    std::memcpy(record, &stored, sizeof stored);
    // The main checksum can stay: it starts at the progress section, behind this part.
    StoreSettingsChecksum(*part);
    return hadMapSave;
}

void MarkNoMapSave(std::span<uint8_t> image) {
    const auto part = SettingsPartOf(image);
    // Checks the full size up front, as StoreMainChecksum would silently skip a short image after
    // the flag and version had already been changed.
    if (!part || image.size() < kSystemImageSize) return;
    (*part)[kSettingsPartRecord + kSettingsMapSaveFlag] = 0;
    // With the version and both sums renewed, the image counts as a current one that merely holds
    // no map save.
    StoreLe16(image.data() + kHeaderVersion, kSystemVersion);
    StoreSettingsChecksum(*part);
    StoreMainChecksum(image, kSystemLayout);
}

void BuildKeysImage(std::span<uint8_t, kKeysImageSize> image) {
    // Clearing first gives bytes outside the exported bindings a fixed value; those within the
    // summed range enter the checksum.
    std::fill(image.begin(), image.end(), uint8_t{0});
    GetInputManager().ExportKeyBindings(image.subspan(kKeysFirstEntry, kKeyBindingBlockSize));
    StoreLe16(image.data(), Sum16Checksum(image.subspan(2, kKeysChecksumLength)));
}

// Fills the description from live progress, limiting the numbers to what the fields may hold. Two
// sums are stored: one inside the record and one at the start of the file, which is the one
// CheckDescImage tests.
void BuildDescImage(std::span<uint8_t, kDescImageSize> image, uint8_t kind) {
    std::fill(image.begin(), image.end(), uint8_t{0});
    const GameProgress& g = GetGameProgress();
    SaveDescription d{};
    d.kind = kind;
    d.platform = kSavePlatformCode;
    // Any kind other than the map kind is given the stage image's size.
    d.imageSize = static_cast<uint32_t>(kind == kSaveKindMap ? kSystemImageSize : kStageImageSize);
    CopyBounded(d.stageName, g.currentScenario, sizeof g.currentScenario);
    CopyBounded(d.nickname, GetProtagonistName(), sizeof d.nickname);
    // The field is one byte, so the level is clamped before the cast: 300 becomes 255 instead of
    // wrapping to 44, and a negative level becomes 0.
    d.level = static_cast<uint8_t>(std::clamp<int32_t>(GetProtagonistLevel(), 0, 255));
    d.progressByte220 = g.pointCounter;
    d.progressByte219 = g.playthroughCount;
    d.stageTurn = std::min<uint32_t>(g.stageTurn, 999);
    d.totalTurn = std::min<uint32_t>(g.totalTurn, 999);
    d.money = static_cast<uint32_t>(std::clamp<int32_t>(g.money, 0, 99'999'999));
    d.counter24 = static_cast<uint32_t>(g.chips);
    int32_t hours = 0;
    int32_t minutes = 0;
    int32_t seconds = 0;
    // This routine does not call AccumulatePlayTime, unlike the stage and system builders, so it
    // shows the play time as last brought up to date.
    SplitPlayTime(g.playTimeTicks, hours, minutes, seconds);
    d.hours = static_cast<uint32_t>(hours);
    d.minutes = static_cast<uint32_t>(minutes);
    d.seconds = static_cast<uint32_t>(seconds);
    uint8_t* record = image.data() + kDescRecordOffset;
    std::memcpy(record, &d, sizeof d);
    // The record's own sum covers the bytes before its checksum field. It is stored before the
    // file's sum is taken, since that one reads from the record's start.
    StoreLe16(record + offsetof(SaveDescription, checksum),
              Sum16Checksum(std::span<const uint8_t>(record, offsetof(SaveDescription, checksum))));
    StoreLe16(image.data(), Sum16Checksum(image.subspan(kDescRecordOffset, kDescChecksumLength)));
}

void SetBgmDataKeptValue(uint32_t value) { g_bgmDataKeptValue = value; }
uint32_t GetBgmDataKeptValue() { return g_bgmDataKeptValue; }

// Serialises the live BGM settings and assignment slots. Multi-byte numbers from the records,
// values and ids go through the little-endian helpers, while texts and tables are copied as bytes.
void BuildBgmDataImage(std::span<uint8_t, kBgmDataImageSize> image) {
    std::fill(image.begin(), image.end(), uint8_t{0});
    const ImageLayout& layout = kBgmDataLayout;
    WriteHeaderLayout(image, layout);
    StoreLe32(image.data() + kBgmHeaderKeptValue, g_bgmDataKeptValue);
    const BgmSettings& settings = GetBgmSettings();
    uint8_t* out = image.data() + kBgmDataSections[kBgmRecords].offset;
    for (const BgmSettingsRecord& r : settings.records) {
        // Field by field, in the record's order: the two texts, three values, the gap, the tag key and the volume.
        std::memcpy(out, r.path, sizeof r.path);
        std::memcpy(out + 260, r.tag, sizeof r.tag);
        // The values take offsets 772, 774 and 776; bytes 778 and 779 are the gap and keep the
        // zeros of the fill, so the tag key starts at 780.
        for (int i = 0; i < 3; ++i) StoreLe16(out + 772 + 2 * i, r.values[i]);
        StoreLe32(out + 780, static_cast<uint32_t>(UserMusicTagKey(r)));
        StoreLe32(out + 784, static_cast<uint32_t>(UserMusicVolume(r)));
        out += sizeof(BgmSettingsRecord);
    }
    std::memcpy(image.data() + kBgmDataSections[kBgmFirstTable].offset, settings.firstTable, kBgmSettingsTableSize);
    std::memcpy(image.data() + kBgmDataSections[kBgmSecondTable].offset, settings.secondTable, kBgmSettingsTableSize);
    // Relies on the three value sections having consecutive indexes from kBgmValue1 on.
    for (int i = 0; i < 3; ++i) {
        StoreLe32(image.data() + kBgmDataSections[kBgmValue1 + i].offset, settings.values[i]);
    }
    const BgmAssignmentSlots& slots = GetBgmAssignmentSlots();
    std::memcpy(image.data() + kBgmDataSections[kBgmSlotFiles].offset, slots.files, sizeof slots.files);
    std::memcpy(image.data() + kBgmDataSections[kBgmSlotTags].offset, slots.tags, sizeof slots.tags);
    for (int i = 0; i < kBgmAssignmentSlotCount; ++i) {
        StoreLe16(image.data() + kBgmDataSections[kBgmSlotIds].offset + 2 * static_cast<std::size_t>(i),
                  slots.ids[i]);
    }
    StoreLe16(image.data() + kHeaderVersion, kBgmDataVersion);
    StoreMainChecksum(image, layout);
}

// Writes live state as well as the image: the play time is accumulated and the save flags are set
// in the live settings. The order of steps matters, as the copies take whatever the live records
// hold at that moment.
void BuildStageImage(std::span<uint8_t, kStageImageSize> image, bool stageFlag) {
    std::fill(image.begin(), image.end(), uint8_t{0});
    const auto& sections = kStageSections;
    WriteHeaderLayout(image, kStageLayout);
    // Comes before the progress record is copied, so that the image does not carry an outdated
    // play time.
    AccumulatePlayTime();
    // With stageFlag the stage-save flag becomes 1; without it the flag keeps its live value. The
    // map-save flag is set in both cases.
    MarkLiveSaveFlags(stageFlag ? std::optional<uint8_t>(1) : std::nullopt);
    WriteSettingsPart(image, sections[kStageSettings]);
    CopyGameProgress(RecordBytes(GetGameProgress()), SectionBytes<kGameProgressSize>(image, sections[kStageProgress]));
    SaveStageUnitBlock(SectionBytes<kStageUnitBlockSize>(image, sections[kStageUnitBlock]));
    SaveMarshalBlock(SectionBytes<kStageDataBlockSize>(image, sections[kStageDataBlockSection]));
    // The image keeps no group records: the squads' keys are the records' indexes, which the unit lists keep.
    NumberRobotGroupRecords();
    rask::mt::SavePlayerTagsBlock(SectionBytes<kPlayerTagsBlockSize>(image, sections[kStagePlayerTags]));
    CopyPlaythroughTable(GetPlaythroughTable(), SectionBytes<kPlaythroughTableSize>(image, sections[kStagePlaythrough]));
    rask::mt::RebuildPartyLists();
    StoreLe16(image.data() + kHeaderVersion, kStageVersion);
    StoreSettingsChecksum(image.subspan(sections[kStageSettings].offset, kSettingsPartSize));
    // Last, because it sums from the progress section to the end of the image and so needs the
    // sections there to be complete.
    StoreMainChecksum(image, kStageLayout);
}

// The counterpart of BuildStageImage for a map save, with the same order: bring live state up to
// date, copy it, then stamp the version and sums.
void BuildSystemImage(std::span<uint8_t, kSystemImageSize> image, bool mapFlag) {
    // Done before the unit snapshot is taken, and skipped when no game manager exists.
    if (GameManager::Exists()) GameManager::Instance().PurgeEmptyUnits();
    std::fill(image.begin(), image.end(), uint8_t{0});
    const auto& sections = kSystemSections;
    WriteHeaderLayout(image, kSystemLayout);
    AccumulatePlayTime();
    // Must precede CopyMapStateRecord below, which copies the map state record as it stands.
    StoreMapStateForSave();
    // The reverse of the stage image: with mapFlag the stage-save flag is cleared to 0, otherwise
    // it is left alone. The map-save flag set here is what HasMapSave later reads from the image.
    MarkLiveSaveFlags(mapFlag ? std::optional<uint8_t>(0) : std::nullopt);
    WriteSettingsPart(image, sections[kSystemSettings]);
    CopyStageState(RecordBytes(GetStageState()), SectionBytes<kStageStateSize>(image, sections[kSystemStageState]));
    CopyGameProgress(RecordBytes(GetGameProgress()), SectionBytes<kGameProgressSize>(image, sections[kSystemProgress]));
    SaveUnitSnapshot(SectionBytes<kUnitSnapshotSize>(image, sections[kSystemUnitSnapshot]));
    SaveMarshalBlock(SectionBytes<kStageDataBlockSize>(image, sections[kSystemDataBlock]));
    rask::mt::SaveTagState(SectionBytes<kTagStateBlockSize>(image, sections[kSystemTagState]));
    CopyMapStateRecord(GetMapStateRecord(), SectionBytes<kMapStateRecordSize>(image, sections[kSystemMapState]));
    CopyStageBackupArea(RecordBytes(GetStageBackupArea()),
                        SectionBytes<kStageBackupAreaSize>(image, sections[kSystemStageBackup]));
    CopyPlaythroughTable(GetPlaythroughTable(), SectionBytes<kPlaythroughTableSize>(image, sections[kSystemPlaythrough]));
    StoreLe16(image.data() + kHeaderVersion, kSystemVersion);
    StoreSettingsChecksum(image.subspan(sections[kSystemSettings].offset, kSettingsPartSize));
    StoreMainChecksum(image, kSystemLayout);
}
