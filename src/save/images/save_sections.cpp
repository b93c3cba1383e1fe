/*
 * Moves save sections between live records and images as fixed-size spans, so the length of each
 * copy is settled at compile time and no routine reports an error. The plain copiers all pass
 * through CopySectionBytes. CopyGameProgress works on local copies instead: it checks both name
 * records, rebuilds them from the older single record when either fails, and writes the
 * destination last. CopyMapStateRecord copies first and then corrects one value in place.
 */
#include "save/images/save_sections.h"

#include "data/squads/tag_save_blocks.h"

#include <cstring>

// Ties the copied sizes to the structures: a field that changes a structure's size stops the build
// instead of cutting the block short.
static_assert(kPlayerTagsBlockSize == sizeof(rask::mt::RosterBlock));
static_assert(kTagStateBlockSize == sizeof(rask::mt::TagStateBlock));

namespace {

template <std::size_t N>
void CopySectionBytes(std::span<const uint8_t, N> source, std::span<uint8_t, N> destination) {
    // memmove gives the right bytes even when the two spans overlap.
    std::memmove(destination.data(), source.data(), N);
}

template <std::size_t N>
void TerminateText(char (&text)[N]) {
    text[N - 1] = '\0';
}

void TerminateNameTexts(ProtagonistNameRecord& record) {
    TerminateText(record.name);
    TerminateText(record.secondText);
    TerminateText(record.thirdText);
}

}  // namespace

// A zeroed record fails because day 0 is below 1, so CopyGameProgress rebuilds it. The day limit
// is 31 whatever the month.
bool IsNameRecordValid(const ProtagonistNameRecord& record) {
    return record.birthdayDay >= 1 && record.birthdayDay <= 31 && record.birthdayMonth >= 1 &&
           record.birthdayMonth <= 12 && record.profile <= 3;
}

void CopySettingsRecord(std::span<const uint8_t, kSettingsRecordSize> source,
                        std::span<uint8_t, kSettingsRecordSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyPlaythroughTable(std::span<const uint8_t, kPlaythroughTableSize> source,
                          std::span<uint8_t, kPlaythroughTableSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyStageDataBlock(std::span<const uint8_t, kStageDataBlockSize> source,
                        std::span<uint8_t, kStageDataBlockSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyPlayerTagsBlock(std::span<const uint8_t, kPlayerTagsBlockSize> source,
                         std::span<uint8_t, kPlayerTagsBlockSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyTagStateBlock(std::span<const uint8_t, kTagStateBlockSize> source,
                       std::span<uint8_t, kTagStateBlockSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyStageState(std::span<const uint8_t, kStageStateSize> source, std::span<uint8_t, kStageStateSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyStageUnitBlock(std::span<const uint8_t, kStageUnitBlockSize> source,
                        std::span<uint8_t, kStageUnitBlockSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyStageBackupArea(std::span<const uint8_t, kStageBackupAreaSize> source,
                         std::span<uint8_t, kStageBackupAreaSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyUnitSnapshot(std::span<const uint8_t, kUnitSnapshotSize> source,
                      std::span<uint8_t, kUnitSnapshotSize> destination) {
    CopySectionBytes(source, destination);
}

void CopyGameProgress(std::span<const uint8_t, kGameProgressSize> source,
                      std::span<uint8_t, kGameProgressSize> destination) {
    GameProgress from;
    std::memcpy(&from, source.data(), sizeof from);
    GameProgress to = from;
    // One bad record is enough to replace both: with month 13 in record 1, a valid record 0 is not
    // kept either.
    if (!IsNameRecordValid(from.protagonists[0]) || !IsNameRecordValid(from.protagonists[1])) {
        // A key of 5 becomes 0 here, which keeps the index into the two records in range.
        const int key = from.protagonistKey <= 1 ? from.protagonistKey : 0;
        // Both records get their protagonist's defaults; the platoon name it would reset stays as loaded.
        ResetProtagonistRecords(key, &to);
        std::memcpy(to.affiliationName, from.affiliationName, sizeof to.affiliationName);
        ProtagonistNameRecord single;
        std::memcpy(&single, source.data() + kProgressSingleNameRecord, sizeof single);
        TerminateNameTexts(single);
        to.protagonists[key] = single;
    }
    // This also covers records that passed the check: a text filling its whole field loses its
    // last byte to the terminator.
    TerminateNameTexts(to.protagonists[0]);
    TerminateNameTexts(to.protagonists[1]);
    // Everything needed from the source has been read by now, so both spans may be the same
    // memory.
    std::memcpy(destination.data(), &to, sizeof to);
}

void CopyMapStateRecord(std::span<const uint8_t, kMapStateRecordSize> source,
                        std::span<uint8_t, kMapStateRecordSize> destination) {
    CopySectionBytes(source, destination);
    int32_t value = 0;
    std::memcpy(&value, destination.data() + kMapStateStoredValue, sizeof value);
    // Tested on the copy, so a separate source keeps its 0 while the destination gets -1.
    if (value == 0) {
        value = -1;
        std::memcpy(destination.data() + kMapStateStoredValue, &value, sizeof value);
    }
}
