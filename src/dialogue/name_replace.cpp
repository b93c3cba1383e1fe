/*
 * Builds a table of two-character macros and their names from the current game state, and expands
 * texts through it. Get creates and fills the table once; Fill gathers the names and SetEntry
 * stores copies, so later changes of a name show only after another Fill or a new instance. Apply
 * walks the source by whole UTF-8 characters and writes through BoundedWriter, which keeps the
 * result within its buffer; Replace only turns Apply's length into success or failure.
 */
#include "dialogue/name_replace.h"

#include <cstring>

#include "app/progress/game_progress.h"
#include "data/roster/roster_services.h"
#include "data/windows/pilot_display.h"
#include "dialogue/text/message_text_utils.h"

namespace {

CNameReplace* g_nameReplace = nullptr;

// Where the composed full name of "$F" is made.
constexpr std::size_t kFullNameSize = 256;

// A text field of a stored record, read within its bytes whether or not it holds its zero byte.
std::string_view StoredText(const char* field, std::size_t size) { return {field, strnlen(field, size)}; }

// Appends one whole character or the whole text piece by piece; false once a character does not fit.
class BoundedWriter {
public:
    BoundedWriter(char* destination, std::size_t size) : destination_(destination), size_(size) {}

    bool Put(const char* bytes, std::size_t count) {
        // The >= keeps one byte free for the terminator: a size of 8 takes at most 7 bytes of
        // text. Once a character is refused, full_ refuses all later ones, so a shorter character
        // cannot slip in after the gap.
        if (full_ || length_ + count >= size_) {
            full_ = true;
            return false;
        }
        std::memcpy(destination_ + length_, bytes, count);
        length_ += count;
        return true;
    }
    bool PutText(const char* text) {
        while (*text != '\0') {
            const std::size_t count = Utf8CharBytes(text);
            if (!Put(text, count)) return false;
            text += count;
        }
        return true;
    }
    // Needs a size of at least 1, which Apply checks before making the writer; Put keeps length_
    // below the size from then on.
    std::size_t Finish() {
        destination_[length_] = '\0';
        return length_;
    }

private:
    char* destination_;
    std::size_t size_;
    std::size_t length_ = 0;
    bool full_ = false;
};

}  // namespace

CNameReplace* CNameReplace::Instance() { return g_nameReplace; }

CNameReplace* CNameReplace::Get() {
    if (g_nameReplace == nullptr) {
        g_nameReplace = new CNameReplace();
        g_nameReplace->Fill();
    }
    return g_nameReplace;
}

void CNameReplace::DestroyInstance() {
    delete g_nameReplace;
    g_nameReplace = nullptr;
}

void CNameReplace::SetEntry(int entry, const char* key, const char* value) {
    if (key == nullptr || value == nullptr) return;
    const std::size_t keyLength = strnlen(key, kFieldSize);
    const std::size_t valueLength = strnlen(value, kFieldSize);
    // strnlen gives 193 when no zero byte lies within the field, so 192 bytes is the longest text
    // accepted. Both lengths are checked before either copy, so a refused entry is not left half
    // changed.
    if (keyLength >= kFieldSize || valueLength >= kFieldSize) return;
    Entry& slot = entries_[entry];
    std::memcpy(slot.key, key, keyLength + 1);
    std::memcpy(slot.value, value, valueLength + 1);
}

void CNameReplace::Fill() {
    const ProtagonistNameRecord& chosen = GetSelectedProtagonistNameRecord();
    // The stored fields need not hold their zero byte (save data): copy each into a terminated buffer first.
    char callName[sizeof chosen.name + 1] = {};
    char lastName[sizeof chosen.secondText + 1] = {};
    char firstName[sizeof chosen.thirdText + 1] = {};
    char platoon[sizeof GameProgress::affiliationName + 1] = {};
    // string_view's copy adds no zero byte; the zeroed buffers, one byte longer than their fields,
    // supply it.
    StoredText(chosen.name, sizeof chosen.name).copy(callName, sizeof chosen.name);
    StoredText(chosen.secondText, sizeof chosen.secondText).copy(lastName, sizeof chosen.secondText);
    StoredText(chosen.thirdText, sizeof chosen.thirdText).copy(firstName, sizeof chosen.thirdText);
    const GameProgress& progress = GetGameProgress();
    StoredText(progress.affiliationName, sizeof progress.affiliationName).copy(platoon, sizeof progress.affiliationName);
    char fullName[kFullNameSize] = {};
    ComposeNameToBuffer(chosen.flag, lastName, firstName, fullName, static_cast<int32_t>(kFullNameSize));

    SetEntry(0, "$n", callName);
    SetEntry(1, "$f", firstName);
    SetEntry(2, "$l", lastName);
    SetEntry(3, "$c", platoon);
    SetEntry(4, "$u", kFixedUText);
    SetEntry(5, "$F", fullName);
    // The full name is composed in 256 bytes, but SetEntry refuses it from 193 on and the entry
    // then keeps its old value.
    SetEntry(6, "$r", vela::mt::GetProtagonistRobotNameOrDefault());
    // Protagonist 1's names, then protagonist 0's: full, last, first, call. GetProtagonistName shares one buffer, so
    // each value is stored before the next is asked for.
    constexpr const char* kKeys[2][4] = {{"$A", "$B", "$C", "$D"}, {"$G", "$H", "$I", "$J"}};
    constexpr int kKinds[4] = {4, 3, 2, 1};
    for (int block = 0; block < 2; ++block) {
        const int protagonist = 1 - block;
        // Entries 7 to 10 are protagonist 1's and 11 to 14 protagonist 0's: block 1 with i = 2
        // sets entry 7 + 4 + 2 = 13, "$I".
        for (int i = 0; i < 4; ++i) SetEntry(7 + block * 4 + i, kKeys[block][i], GetProtagonistName(protagonist, kKinds[i]));
    }
}

bool CNameReplace::Replace(char* destination, std::size_t size, const char* source) const {
    return Apply(destination, size, source) >= 0;
}

// The destination must not overlap the source, since a name longer than its macro would overwrite
// text not yet read. With "$n" standing for "Ann", "$n!" gives "Ann!" and 4; in a buffer of 4
// bytes it stops at "Ann" and gives 3, which still counts as success.
int32_t CNameReplace::Apply(char* destination, std::size_t size, const char* source) const {
    if (destination == nullptr || source == nullptr || size == 0) return -1;
    BoundedWriter out(destination, size);
    const char* cursor = source;
    while (*cursor != '\0') {
        const std::size_t count = Utf8CharBytes(cursor);
        const Entry* match = nullptr;
        if (count == 1) {
            for (const Entry& entry : entries_) {
                // Entries that were never set have empty keys and are passed over. The comparison
                // is case-sensitive, which keeps "$f" and "$F" apart, and a lone "$" at the end of
                // the text matches nothing.
                if (entry.key[0] != '\0' && entry.key[1] != '\0' && entry.key[0] == cursor[0] &&
                    entry.key[1] == cursor[1]) {
                    match = &entry;
                    break;
                }
            }
        }
        if (match != nullptr) {
            // The value is copied as it stands and not searched for macros again, so a name
            // containing "$n" cannot expand endlessly.
            if (!out.PutText(match->value)) break;
            cursor += 2;
        } else {
            if (!out.Put(cursor, count)) break;
            cursor += count;
        }
    }
    return static_cast<int32_t>(out.Finish());
}

// The view points into the table: it changes with the next Fill and dangles after DestroyInstance.
std::string_view CNameReplace::Key(int entry) const {
    if (entry < 0 || entry >= kEntryCount) return {};
    return StoredText(entries_[entry].key, kFieldSize);
}

std::string_view CNameReplace::Value(int entry) const {
    if (entry < 0 || entry >= kEntryCount) return {};
    return StoredText(entries_[entry].value, kFieldSize);
}
