/*
 * Parses encyclopedia entries into character, robot and work records that own copies of their
 * texts. ReadEntry clears the record, has EntryFields check the header and the bounds of the field
 * area, and passes that area to the reader's lambda, which looks fields up by four-byte tag. A
 * failure at any step clears the record again, so the caller gets a complete record or an empty
 * one. The three readers share one description rule, and a character's names can be replaced by
 * those of a stored protagonist.
 */
#include "encyclopedia/entries/zukan_entry.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>

#include "app/progress/game_progress.h"
#include "base/byte_reader.h"
#include "data/records/master_rows.h"
#include "data/resources/resource_tables.h"
#include "data/roster/roster_services.h"
#include "data/services/seen_units.h"
#include "data/services/story_services.h"
#include "data/windows/pilot_display.h"
#include "encyclopedia/screen/encyclopedia_services.h"
#include "encyclopedia/entries/spoiler_text.h"

namespace {

constexpr std::size_t kHeaderSize = 24;   // "ZKAN", kind, two words, "DSIZ", DSIZ
constexpr std::size_t kFieldsStart = 32;  // after "DATA" and L
constexpr std::size_t kFieldHeaderSize = 8;
// The data size includes the DATA tag and its length word, hence at least 8.
constexpr uint32_t kMinimumDataSize = 8;

// The longest name parts a composed protagonist name takes (the data model's buffers less their terminators).
constexpr std::size_t kFirstPartMax = 88;
constexpr std::size_t kSecondPartMax = 96;
constexpr std::size_t kDisplayNameMax = 80;

// The caller must make sure that four bytes exist at this offset; EntryFields does so by asking
// for 32 bytes first.
bool TagAt(std::span<const uint8_t> bytes, std::size_t at, const char* tag) {
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// Every field of the area lies inside it.
bool FieldsLieInside(std::span<const uint8_t> fields) {
    std::size_t pos = 0;
    while (pos < fields.size()) {
        if (fields.size() - pos < kFieldHeaderSize) return false;
        const uint32_t n = LoadLe32(fields.data() + pos + 4);
        // Comparing n with what is left, instead of adding it to pos, cannot overflow. In a
        // 20-byte area a first field of length 4 moves pos to 12, and the next header then leaves
        // room only for a length of 0.
        if (n > fields.size() - pos - kFieldHeaderSize) return false;
        pos += kFieldHeaderSize + n;
    }
    return true;
}

// The field area of an entry of the kind, or none when the header or the fields do not check out.
std::optional<std::span<const uint8_t>> EntryFields(std::span<const uint8_t> entry, const char* kind) {
    if (entry.size() < kFieldsStart) return std::nullopt;
    if (!TagAt(entry, 0, "ZKAN") || !TagAt(entry, 4, kind) || !TagAt(entry, 16, "DSIZ")) return std::nullopt;
    const uint32_t dataSize = LoadLe32(entry.data() + 20);
    // The data size counts from byte 24, so an entry of 100 bytes allows 8 to 76.
    if (dataSize < kMinimumDataSize || dataSize > entry.size() - kHeaderSize) return std::nullopt;
    if (!TagAt(entry, 24, "DATA")) return std::nullopt;
    const uint32_t fieldsLength = LoadLe32(entry.data() + 28);
    // With a data size of 76 the fields take at most 68 bytes, which are bytes 32 to 99 of the
    // entry.
    if (fieldsLength > dataSize - kMinimumDataSize) return std::nullopt;
    const std::span<const uint8_t> fields = entry.subspan(kFieldsStart, fieldsLength);
    if (!FieldsLieInside(fields)) return std::nullopt;
    return fields;
}

std::optional<ZukanField> Find(std::span<const uint8_t> fields, const char* tag) {
    ZukanField cursor;
    std::memcpy(cursor.tag.data(), tag, 4);
    if (!FindZukanField(cursor, fields)) return std::nullopt;
    return cursor;
}

// A required text field copied into target.
bool CopyRequired(std::span<const uint8_t> fields, const char* tag, OwnedText& target) {
    const std::optional<ZukanField> field = Find(fields, tag);
    // A field of length 0 fails like a missing one, because Assign refuses it.
    return field && CopyFieldText(&target, field->value, field->length);
}

// "KANA": optional, but a failed copy of a present one fails the reader.
bool CopyReading(std::span<const uint8_t> fields, OwnedText& reading) {
    const std::optional<ZukanField> field = Find(fields, "KANA");
    // An absent field passes and leaves the reading empty, but a present one of length 0 fails the
    // whole entry.
    return !field || CopyFieldText(&reading, field->value, field->length);
}

bool BeginsWithMarker(const ZukanField& field) {
    // The value is raw bytes without a promised terminator, so the length must be checked before
    // the comparison.
    return field.length >= kSpoilerMarker.size() &&
           std::memcmp(field.value, kSpoilerMarker.data(), kSpoilerMarker.size()) == 0;
}

// Looks one character past max, so that a text that is too long can be told from one that just
// fits: with max 80, a name of 200 characters gives 81.
std::size_t BoundedLength(const char* text, std::size_t max) { return text == nullptr ? 0 : strnlen(text, max + 1); }

// The common frame of the readers: the record cleared, the header checked, the kind's fields read, the record
// cleared again on any failure.
template <class Record, class ReadFields>
bool ReadEntry(Record& record, std::span<const uint8_t> entry, const char* kind, ReadFields readFields) {
    record.Clear();
    const std::optional<std::span<const uint8_t>> fields = EntryFields(entry, kind);
    const bool ok = fields && readFields(*fields);
    if (!ok) record.Clear();
    return ok;
}

// The description rule, then the optional reading.
template <class Record>
bool ReadDescriptionAndReading(bool afterClear, std::span<const uint8_t> fields, Record& record) {
    return ReadEntryDescription(afterClear, fields, record.description, record.descriptionLength) &&
           CopyReading(fields, record.reading);
}

}  // namespace

bool OwnedText::Assign(const uint8_t* bytes, std::size_t n) {
    // The old text is dropped first, so a refused call leaves this empty and bytes must not point
    // into the text being replaced.
    bytes_.reset();
    if (bytes == nullptr || n < 1) return false;
    bytes_.reset(new (std::nothrow) char[n + 1]);
    if (bytes_ == nullptr) return false;
    std::memcpy(bytes_.get(), bytes, n);
    // Field values are counted bytes; the added terminator lets the copy be used as a C string.
    bytes_[n] = '\0';
    return true;
}

bool CopyFieldText(OwnedText* target, const uint8_t* bytes, std::size_t n) {
    return target != nullptr && target->Assign(bytes, n);
}

// Finds the first field with the cursor's tag; a later duplicate is not reached. The cursor's
// value points into the fields and is valid only as long as they are. On false, the value and
// length are left as they were.
bool FindZukanField(ZukanField& cursor, std::span<const uint8_t> fields) {
    std::size_t pos = 0;
    while (pos < fields.size() && fields.size() - pos >= kFieldHeaderSize) {
        const uint32_t n = LoadLe32(fields.data() + pos + 4);
        if (n > fields.size() - pos - kFieldHeaderSize) return false;
        if (std::memcmp(fields.data() + pos, cursor.tag.data(), 4) == 0) {
            cursor.length = n;
            cursor.value = fields.data() + pos + kFieldHeaderSize;
            return true;
        }
        pos += kFieldHeaderSize + n;
    }
    return false;
}

// Before the clear only DSCR matters. After it DSC2 is required, with no fallback to DSCR, and
// DSCR is needed as well only when DSC2 begins with the marker.
bool ReadEntryDescription(bool afterClear, std::span<const uint8_t> fields, OwnedText& text, uint32_t& length) {
    const std::optional<ZukanField> before = Find(fields, "DSCR");
    if (!afterClear) {
        if (!before || !CopyFieldText(&text, before->value, before->length)) return false;
        length = before->length;
        return true;
    }
    const std::optional<ZukanField> after = Find(fields, "DSC2");
    if (!after) return false;
    if (!BeginsWithMarker(*after)) {
        if (!CopyFieldText(&text, after->value, after->length)) return false;
        length = after->length;
        return true;
    }
    if (!before) return false;
    // BeginsWithMarker has ensured the length, so this cannot wrap. A DSCR of 200 bytes and 40
    // bytes after the marker join to 240.
    const std::size_t restLength = after->length - kSpoilerMarker.size();
    const std::size_t joinedLength = std::size_t{before->length} + restLength;
    std::unique_ptr<uint8_t[]> joined(new (std::nothrow) uint8_t[joinedLength + 1]);
    if (joined == nullptr) return false;
    std::memcpy(joined.get(), before->value, before->length);
    std::memcpy(joined.get() + before->length, after->value + kSpoilerMarker.size(), restLength);
    // Assign makes its own terminated copy, so the joined block can go at the end of the function.
    // If both parts are empty, the length of 0 is refused and the entry fails.
    if (!CopyFieldText(&text, joined.get(), joinedLength)) return false;
    length = static_cast<uint32_t>(joinedLength);
    return true;
}

void CharacterEntry::Clear() { *this = CharacterEntry{}; }
void RobotEntry::Clear() { *this = RobotEntry{}; }
void WorkEntry::Clear() { *this = WorkEntry{}; }

bool CharacterEntry::ReadLooks(const uint8_t* bytes, uint32_t n, bool present) {
    looks = 0;
    // An absent field is accepted and leaves all four looks 0.
    if (!present) return true;
    if (bytes == nullptr || n < 4) return false;
    // Each look takes a four-byte word, of which only the low four bits of the first byte count. A
    // partial word and anything past 16 bytes are ignored: n = 10 gives two looks, and first bytes
    // 1 and 2 pack to 0x21.
    const uint32_t count = n < 16 ? n / 4 : 4;
    for (uint32_t i = 0; i < count; ++i) looks |= static_cast<uint16_t>((bytes[i * 4] & 0x0F) << (4 * i));
    return true;
}

bool CharacterEntry::ReadVoices(const uint8_t* bytes, uint32_t n, bool present) {
    // Slots the field does not fill stay -1, which PlayNextVoice skips.
    voices.fill(-1);
    if (!present) return true;
    if (bytes == nullptr || n < 4) return false;
    const uint32_t count = n < 16 ? n / 4 : 4;
    for (uint32_t i = 0; i < count; ++i) voices[i] = static_cast<int32_t>(LoadLe32(bytes + i * 4));
    return true;
}

// Builds both names from the stored protagonist record when the entry's full name is a runtime
// name key. False tells the caller to keep the entry's own names; the buffers may have been
// written by then and must not be used.
bool ComposeRuntimeCharacterName(const char* fullNameField, char* full, uint32_t& fullLength, char* nickname,
                                 uint32_t& nicknameLength, std::size_t capacity) {
    if (full == nullptr || nickname == nullptr || capacity == 0) return false;
    RuntimeNameKey key;
    if (!FindRuntimeNameKey(fullNameField, &key) || key.pilotId == -1) return false;
    const PilotObject* pilot = FindPilotSlot(key.pilotId);
    if (pilot == nullptr || pilot->definition == nullptr || (pilot->definition->flags & kPilotNameEditable) == 0) {
        return false;
    }
    const int32_t kind = vela::mt::GetPilotProtagonistKind(pilot->definition);
    const int32_t selection = IsFirstProtagonist();
    // The kind must match the current selection: selection 1 with kind 11 keeps the entry's names,
    // as does any kind other than these two.
    if (!(selection == 1 && kind == 10) && !(selection == 0 && kind == 11)) return false;

    // The names are those of the key's stored protagonist record, whatever the pilot's name texts hold.
    const GameProgress& progress = GetGameProgress();
    // The record is found by address, not by content, so key.record must point into this array;
    // its position is the index LoadProtagonistNames takes.
    const auto* stored = std::find_if(std::begin(progress.protagonists), std::end(progress.protagonists),
                                      [&](const ProtagonistNameRecord& record) { return &record == key.record; });
    if (stored == std::end(progress.protagonists)) return false;
    const vela::mt::ProtagonistNames names =
        vela::mt::LoadProtagonistNames(static_cast<int32_t>(std::distance(std::begin(progress.protagonists), stored)));
    const char* firstPart = names.secondText;
    const char* secondPart = names.thirdText;
    const char* displayName = names.name;
    // A part that is too long rejects the composition instead of being cut.
    if (BoundedLength(firstPart, kFirstPartMax) > kFirstPartMax ||
        BoundedLength(secondPart, kSecondPartMax) > kSecondPartMax ||
        BoundedLength(displayName, kDisplayNameMax) > kDisplayNameMax) {
        return false;
    }
    ComposeNameToBuffer(GetCurrentProtagonistMode(), firstPart, secondPart, full, static_cast<int32_t>(capacity));
    // Leaves room for the terminator. A null display name has length 0, which skips the copy and
    // fails the final check.
    const std::size_t displayLength = std::min(BoundedLength(displayName, kDisplayNameMax), capacity - 1);
    if (displayLength > 0) std::memcpy(nickname, displayName, displayLength);
    nickname[displayLength] = '\0';
    fullLength = static_cast<uint32_t>(std::strlen(full));
    nicknameLength = static_cast<uint32_t>(displayLength);
    return fullLength >= 1 && nicknameLength >= 1;
}

bool ReadCharacterEntry(CharacterEntry& record, std::span<const uint8_t> entry, int32_t pilotId) {
    return ReadEntry(record, entry, "CHAR", [&](std::span<const uint8_t> fields) {
        // The full name comes first because it is the key for the composition, which may then
        // overwrite it.
        if (!CopyRequired(fields, "CHFN", record.fullName)) return false;
        char full[kComposedNameCapacity];
        char nickname[kComposedNameCapacity];
        uint32_t fullLength = 0;
        uint32_t nicknameLength = 0;
        const bool composed = ComposeRuntimeCharacterName(record.fullName.c_str(), full, fullLength, nickname,
                                                          nicknameLength, kComposedNameCapacity);
        if (composed && !record.fullName.Assign(reinterpret_cast<const uint8_t*>(full), fullLength)) return false;
        const std::optional<ZukanField> nicknameField = Find(fields, "CHNN");
        // Required even when a composed nickname will take its place.
        if (!nicknameField) return false;
        if (composed ? !record.nickname.Assign(reinterpret_cast<const uint8_t*>(nickname), nicknameLength)
                     : !CopyFieldText(&record.nickname, nicknameField->value, nicknameField->length)) {
            return false;
        }
        if (!CopyRequired(fields, "PRDC", record.work) || !CopyRequired(fields, "ACTR", record.actor)) return false;
        const std::optional<ZukanField> voices = Find(fields, "VOIC");
        // An absent field passes with the defaults, but a present one shorter than four bytes
        // fails the entry; the looks follow the same rule.
        if (!record.ReadVoices(voices ? voices->value : nullptr, voices ? voices->length : 0, voices.has_value())) {
            return false;
        }
        const std::optional<ZukanField> looks = Find(fields, "LOOK");
        if (!record.ReadLooks(looks ? looks->value : nullptr, looks ? looks->length : 0, looks.has_value())) {
            return false;
        }
        return ReadDescriptionAndReading(IsGameEverCleared() && IsPilotSeen(pilotId), fields, record);
    });
}

bool ReadRobotEntry(RobotEntry& record, std::span<const uint8_t> entry, int32_t robotId) {
    return ReadEntry(record, entry, "ROBO", [&](std::span<const uint8_t> fields) {
        // Optional: a field shorter than four bytes is skipped and the default stays. Only bit 0
        // of the first byte counts, so 3 gives 1.
        if (const std::optional<ZukanField> facing = Find(fields, "LorR"); facing && facing->length > 3) {
            record.facing = facing->value[0] & 1;
        }
        if (!CopyRequired(fields, "RBTN", record.robotName) || !CopyRequired(fields, "PLTN", record.pilots) ||
            !CopyRequired(fields, "PRDC", record.work) || !CopyRequired(fields, "HEIT", record.height) ||
            !CopyRequired(fields, "WEIT", record.weight) || !CopyRequired(fields, "RBN2", record.secondName)) {
            return false;
        }
        return ReadDescriptionAndReading(IsGameEverCleared() && IsRobotSeen(robotId), fields, record);
    });
}

bool ReadWorkEntry(WorkEntry& record, std::span<const uint8_t> entry) {
    return ReadEntry(record, entry, "PDNM", [&](std::span<const uint8_t> fields) {
        // Works have no seen test, so the clear alone switches the description, and no reading is
        // looked up.
        return ReadEntryDescription(IsGameEverCleared(), fields, record.description, record.descriptionLength);
    });
}
