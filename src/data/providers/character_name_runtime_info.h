// Where the names of characters stand on the message window on screen: the speaker's label and names inside the
// text, as the dialogue layer lays out a line. The character dictionary opened from a message lists exactly these
// characters, and the character link lets the player pick one, drawn with a highlight over its name.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

template <class T>
class HeapSingleton;

namespace vela::mt {
struct ScriptCommandRecord;
}

class CharacterNameRuntimeInfo {
public:
    static constexpr int kEntryCount = 32;
    static constexpr std::size_t kNameBytes = 256;
    static constexpr float kNotSet = -10000.0f;

    struct Entry {
        int32_t id = -1;  // written by nothing; kept -1
        float x = kNotSet;
        float y = kNotSet;
        // Passed to the text measurement; the third is also the width of one character when the measurement gives
        // nothing, the fourth the height of the name's rectangle. 0: not set.
        uint64_t metrics[4] = {};
        const vela::mt::ScriptCommandRecord* command = nullptr;
        bool hasText = false;  // the name text is the entry's own buffer
        char buffer[kNameBytes + 1] = {};

        const char* Text() const { return hasText ? buffer : nullptr; }
        bool HasPosition() const { return x > kNotSet; }
    };

    // Created on first use: collecting, highlight off, every entry in its default state.
    static CharacterNameRuntimeInfo* Instance();
    // Deletes it; the next Instance makes a new one.
    static void DestroyInstance();
    virtual ~CharacterNameRuntimeInfo() = default;

    // The setters write the entry under the cursor, first moving on when the field is already set there; advance 1
    // moves the cursor on after the write. They fail while not collecting, for a missing argument, for a value they
    // refuse and when the cursor has passed the last entry.
    bool SetNamePosition(int32_t x, int32_t y, int advance);
    bool SetNamePosition(float x, float y, int advance);
    // A name longer than 256 bytes is cut after the last whole character within them; an empty name is accepted
    // but not stored.
    bool SetNameText(const char* text, int advance);
    bool SetNameCommand(const vela::mt::ScriptCommandRecord* command, int advance);
    // Every metric is taken as a whole number; one that becomes 0 refuses the call.
    bool SetNameMetrics(float m1, float m2, float m3, float m4, int advance);

    void StartCollecting() { collecting_ = 1; }
    void StopCollecting() { collecting_ = 0; }
    void EnableHighlight() { highlight_ = 1; }
    void DisableHighlight() { highlight_ = 0; }
    // Every entry back to its default state and the cursor to the first (only while collecting).
    void ResetNames();
    // Keeps the entries that have a command, in their order, ahead of the others, and drops the rest.
    void CompactNames();

    int32_t CountUsedNames() const;
    int32_t CountListedNames() const;
    const Entry* GetNameEntry(int index) const;
    const Entry* GetNthListedName(int n) const;
    int32_t IndexOfNthListedName(int n) const;
    // rect: x0, y0, x1, y1 and 1.0.
    bool GetNameRect(const Entry& entry, std::array<float, 5>& rect) const;
    // The rectangle of entry `index` when it is listed.
    bool GetListedNameRect(int index, float& x0, float& y0, float& x1, float& y1) const;
    // Draws the highlight over entry `index` while the highlight is on and its speaker has an encyclopedia entry.
    void DrawNameHighlight(int index) const;

    // The text with its name macros replaced, in a shared 1025-byte buffer; null when nothing results.
    static const char* ApplyNameMacros(const char* text);
    // The characters of a text whose end lies within 769 bytes, else 0.
    static int32_t CountCharacters(const char* text);

    int Cursor() const { return cursor_; }

private:
    friend class HeapSingleton<CharacterNameRuntimeInfo>;
    CharacterNameRuntimeInfo() = default;
    static bool IsUsed(const Entry& entry);
    static bool IsListed(const Entry& entry);
    // The entry to write, after moving on past one whose field is already set; null when none is left.
    Entry* EntryToWrite(bool (*isSet)(const Entry&));
    void FinishWrite(int advance);

    uint8_t collecting_ = 1;
    uint8_t highlight_ = 0;
    std::array<Entry, kEntryCount> entries_{};
    int cursor_ = 0;
};
