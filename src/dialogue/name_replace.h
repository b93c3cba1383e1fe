// The name macros of message texts: fifteen two-character keys ("$n", "$f", "$l", "$c", "$u", "$F", "$r", "$A" to
// "$D", "$G" to "$J") and the names they stand for, taken from the chosen protagonist's stored names, the platoon
// name, the protagonists' own records and the protagonist's robot. The AI creates the table with its objects before
// each unit's thinking and deletes it after; the message layer expands its texts through it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

class CNameReplace {
public:
    static constexpr int kEntryCount = 15;
    static constexpr std::size_t kFieldSize = 193;
    // The value of "$u": a fixed text of the program.
    static constexpr const char* kFixedUText = "Union";

    // Null while none exists.
    static CNameReplace* Instance();
    // Created (and filled) on first use.
    static CNameReplace* Get();
    static void DestroyInstance();

    // Sets every entry in table order from the current game state; an entry whose value is missing or 193 bytes or
    // longer keeps what it held.
    void Fill();
    // Expands the macros of `source` into `destination`, which holds `size` bytes: a text that does not fit stops
    // after its last whole character, and the result is always terminated. False when a pointer is missing or the
    // size is 0.
    bool Replace(char* destination, std::size_t size, const char* source) const;
    // The same, giving the length of the result, or -1 when a pointer is missing or the size is 0.
    int32_t Apply(char* destination, std::size_t size, const char* source) const;

    std::string_view Key(int entry) const;
    std::string_view Value(int entry) const;

    virtual ~CNameReplace() = default;

private:
    CNameReplace() = default;
    void SetEntry(int entry, const char* key, const char* value);

    struct Entry {
        char key[kFieldSize];
        char value[kFieldSize];
    };
    Entry entries_[kEntryCount] = {};
};
