// The stored entries of the character, robot and work dictionaries ("ZKAN") and the readers that turn one into the
// texts of a description page.
//
// An entry (after the message layer unscrambled it): "ZKAN", a kind tag ("CHAR", "ROBO", "PDNM"), two words the
// readers skip, "DSIZ" and the number of bytes after the 24-byte header, "DATA" and the length L of the field area,
// then the fields: {4-byte tag, 32-bit length n, n bytes}, texts in UTF-8 without a terminator. Numbers are 32-bit
// little-endian. The header's lengths and every field must lie within the loaded bytes, or the entry is refused.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

// A text owned by a record: a heap copy with a terminating zero, or none.
class OwnedText {
public:
    const char* c_str() const { return bytes_.get(); }
    bool empty() const { return bytes_ == nullptr; }
    void Reset() { bytes_.reset(); }
    // Replaces the text with a copy of n bytes (plus the terminator): false for no bytes, n < 1 or no memory, the
    // old text gone either way.
    bool Assign(const uint8_t* bytes, std::size_t n);

private:
    std::unique_ptr<char[]> bytes_;
};

// Frees target's text and stores a copy of n bytes; false for no target (and as OwnedText::Assign).
bool CopyFieldText(OwnedText* target, const uint8_t* bytes, std::size_t n);

struct ZukanField {
    std::array<char, 4> tag{};
    uint32_t length = 0;
    const uint8_t* value = nullptr;
};
// Finds the first field with cursor.tag in the field area; on success cursor gets its length and value. False for an
// empty area, a missing tag or a field that does not lie inside the area.
bool FindZukanField(ZukanField& cursor, std::span<const uint8_t> fields);

// The description of an entry: DSCR before the first clear; after it DSC2, which, when it begins with the spoiler
// marker, continues DSCR (DSCR then DSC2 without the marker).
bool ReadEntryDescription(bool afterClear, std::span<const uint8_t> fields, OwnedText& text, uint32_t& length);

struct CharacterEntry {
    OwnedText fullName, nickname, work, actor, reading, description;
    uint32_t descriptionLength = 0;
    std::array<int32_t, 4> voices{-1, -1, -1, -1};  // -1 none
    uint16_t looks = 0;                              // look i in bits 4i..4i+3

    void Clear();
    // Up to four 32-bit values, the low four bits of each: false for a present field without bytes or under 4 bytes.
    bool ReadLooks(const uint8_t* bytes, uint32_t n, bool present);
    bool ReadVoices(const uint8_t* bytes, uint32_t n, bool present);
};

struct RobotEntry {
    OwnedText robotName, work, pilots, height, weight, secondName, description, reading;
    uint32_t descriptionLength = 0;
    uint8_t facing = 1;

    void Clear();
};

struct WorkEntry {
    OwnedText description;
    uint32_t descriptionLength = 0;

    void Clear();
};

// Each reader checks the header, reads the fields of its kind and answers whether the page can be shown; on any
// failure its record is left empty. The id is the one the page was opened for (its seen bit decides the after-clear
// description).
bool ReadCharacterEntry(CharacterEntry& record, std::span<const uint8_t> entry, int32_t pilotId);
bool ReadRobotEntry(RobotEntry& record, std::span<const uint8_t> entry, int32_t robotId);
bool ReadWorkEntry(WorkEntry& record, std::span<const uint8_t> entry);

// The full name and nickname of a character whom the player names: the entry's full-name text is a runtime-name key
// instead of a name. Composes the protagonist's full name (cut to capacity - 1 bytes) and nickname from the pilot's
// name record when the key names a name-editable pilot of the chosen protagonist; false otherwise (the stored texts
// are then used). full and nickname must hold capacity bytes.
bool ComposeRuntimeCharacterName(const char* fullNameField, char* full, uint32_t& fullLength, char* nickname,
                                 uint32_t& nicknameLength, std::size_t capacity);
inline constexpr std::size_t kComposedNameCapacity = 193;
