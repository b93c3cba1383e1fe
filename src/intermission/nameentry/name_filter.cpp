// The name filter's normal form, word lists and whole-word matching.
#include "intermission/nameentry/name_filter.h"

#include "data/providers/sys_text.h"

#include <array>
#include <cstring>
#include <vector>

namespace NameEntry {
namespace {

// Both lists hold words already in normal form, so they can be searched for byte by byte in a
// normalised name.
std::vector<std::string> g_filterWords;
std::vector<std::string> g_permittedWords;

constexpr std::size_t kFilterWordRoom = 2800;
constexpr std::size_t kPermittedWordRoom = 100;
constexpr std::size_t kWordBufferSize = 384;

// ASCII bytes that read as a blank.
constexpr bool IsAsciiBlanked(uint8_t c) {
    // Printable ASCII that stays as it is: digits, letters and # $ % * @ ^.
    return c == 0x0D || (c >= 0x20 && c <= 0x22) || (c >= 0x26 && c <= 0x29) || (c >= 0x2B && c <= 0x2F) ||
           (c >= 0x3A && c <= 0x3F) || (c >= 0x5B && c <= 0x5D) || c == 0x5F || c == 0x60 || (c >= 0x7B && c <= 0x7E);
}

// Decoded code points, not UTF-8 bytes; the three-byte set below is the same.
constexpr std::array<char32_t, 11> kTwoByteBlanked = {0xA0, 0xA1, 0xAB, 0xAC, 0xAD, 0xAF,
                                                      0xB4, 0xB7, 0xBB, 0xBF, 0x2DD};
constexpr std::array<char32_t, 6> kThreeByteBlanked = {0x2015, 0x2018, 0x2019, 0x201C, 0x201D, 0x201E};

// Full-width katakana of the half-width katakana U+FF66..U+FF9D (0 for U+FF70, the prolonged sound mark, which
// stays).
constexpr std::array<char16_t, 0x38> kHalfWidthKana = {
    0x30F2, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9, 0x30E3, 0x30E5, 0x30E7, 0x30C3,  // FF66-FF6F
    0,                                                                              // FF70
    0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA,                                         // FF71-FF75
    0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3,                                         // FF76-FF7A
    0x30B5, 0x30B7, 0x30B9, 0x30BB, 0x30BD,                                         // FF7B-FF7F
    0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8,                                         // FF80-FF84
    0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,                                         // FF85-FF89
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB,                                         // FF8A-FF8E
    0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2,                                         // FF8F-FF93
    0x30E4, 0x30E6, 0x30E8,                                                         // FF94-FF96
    0x30E9, 0x30EA, 0x30EB, 0x30EC, 0x30ED,                                         // FF97-FF9B
    0x30EF, 0x30F3,                                                                 // FF9C-FF9D
};

template <std::size_t N>
constexpr bool Contains(const std::array<char32_t, N>& set, char32_t code) {
    for (char32_t c : set) {
        if (c == code) {
            return true;
        }
    }
    return false;
}

// Writes at most three bytes, enough for codes up to U+FFFF. The katakana passed in take three:
// U+30A2 becomes E3 82 A2.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

bool IsContinuation(uint8_t c) { return (c & 0xC0) == 0x80; }

// The code of a three-byte sequence at `at`, or 0 when the bytes are not one.
char32_t ThreeByteCode(const uint8_t* at) {
    // The tests run left to right and stop at the first byte that does not fit. A terminator is no
    // continuation byte, so a sequence cut short by the end of the text is never read past it.
    if ((at[0] & 0xF0) != 0xE0 || !IsContinuation(at[1]) || !IsContinuation(at[2])) {
        return 0;
    }
    return (static_cast<char32_t>(at[0] & 0x0F) << 12) | (static_cast<char32_t>(at[1] & 0x3F) << 6) | (at[2] & 0x3F);
}

// Voiced form of a full-width katakana taken from a half-width one, or 0 when it has none.
char32_t VoicedKana(char32_t halfWidth, char32_t fullWidth) {
    // The voiced form of this one does not follow its plain form in Unicode, so the +1 rule below
    // cannot give it.
    if (halfWidth == 0xFF73) {
        return 0x30F4;  // ウ to ヴ
    }
    const bool kaToTa = halfWidth >= 0xFF76 && halfWidth <= 0xFF84;  // rows of カ, サ and タ
    const bool ha = halfWidth >= 0xFF8A && halfWidth <= 0xFF8E;      // the ナ row between has no voiced form
    if (kaToTa || ha) {
        // In these rows the voiced letter directly follows the plain one: U+30AB becomes U+30AC.
        return fullWidth + 1;
    }
    return 0;
}

char32_t SemiVoicedKana(char32_t halfWidth, char32_t fullWidth) {
    // Only this row has semi-voiced forms, two after the plain letter: U+30CF becomes U+30D1.
    return halfWidth >= 0xFF8A && halfWidth <= 0xFF8E ? fullWidth + 2 : 0;
}

// Appends the normalised lines of a key to the list. The limit is compared with the line's raw
// byte length, before normalising; an absent key adds nothing.
void AppendWords(const char* key, uint8_t limit, std::vector<std::string>& list) {
    SysTextRef ref;
    if (!GetWordListDictionary().Find(key, ref)) {
        return;
    }
    std::array<char, kWordBufferSize> buffer{};
    for (int32_t i = 0; i < ref.GetLineCount(); ++i) {
        const char* line = ref.GetLine(i);
        if (line == nullptr) {
            continue;
        }
        std::size_t length = std::strlen(line);
        if (length == 0 || length > limit) {
            continue;
        }
        std::memcpy(buffer.data(), line, length);  // limit < 256 fits the buffer
        buffer[length] = '\0';
        std::string word;
        NormaliseText(buffer.data(), word);
        list.push_back(std::move(word));
    }
}

}  // namespace

// Appends the normal form of one character and returns the position after it. It must not be
// called at the terminator, which it would copy and step over; NormaliseText checks for that
// first.
const char* NormaliseForFilter(const char* at, std::string& out) {
    const auto* p = reinterpret_cast<const uint8_t*>(at);
    uint8_t lead = p[0];
    if (lead < 0x80) {
        if (IsAsciiBlanked(lead)) {
            out.push_back(' ');
        } else if (lead >= 'a' && lead <= 'z') {
            out.push_back(static_cast<char>(lead - 'a' + 'A'));
        } else {
            out.push_back(static_cast<char>(lead));
        }
        return at + 1;
    }
    if ((lead & 0xE0) == 0xC0 && IsContinuation(p[1])) {
        char32_t code = (static_cast<char32_t>(lead & 0x1F) << 6) | (p[1] & 0x3F);
        if (Contains(kTwoByteBlanked, code)) {
            out.push_back(' ');
        } else {
            out.append(at, 2);
        }
        return at + 2;
    }
    char32_t code = ThreeByteCode(p);
    // Malformed bytes and four-byte characters are copied one byte per call, so they pass through
    // unchanged.
    if (code == 0) {
        out.push_back(static_cast<char>(lead));
        return at + 1;
    }
    if (Contains(kThreeByteBlanked, code)) {
        out.push_back(' ');
    } else if (code >= 0x3041 && code <= 0x3093) {
        // Katakana lie 0x60 above their hiragana, so U+3042 becomes U+30A2 and both scripts
        // compare equal.
        AppendUtf8(out, code + 0x60);
    } else if (code >= 0xFF10 && code <= 0xFF19) {
        out.push_back(static_cast<char>('0' + (code - 0xFF10)));
    } else if (code >= 0xFF21 && code <= 0xFF3A) {
        out.push_back(static_cast<char>('A' + (code - 0xFF21)));
    } else if (code >= 0xFF41 && code <= 0xFF5A) {
        // Full-width small letters become ASCII capitals, as the ASCII small letters do above.
        out.push_back(static_cast<char>('A' + (code - 0xFF41)));
    } else if (code >= 0xFF66 && code <= 0xFF9D && code != 0xFF70) {
        char32_t full = kHalfWidthKana[code - 0xFF66];
        // Half-width kana carry their voicing mark as a separate character, so the next one is
        // looked at too. At the end of the text this reads only the terminator and gives 0.
        char32_t next = ThreeByteCode(p + 3);
        char32_t marked = next == 0xFF9E ? VoicedKana(code, full) : next == 0xFF9F ? SemiVoicedKana(code, full) : 0;
        // Letter and mark are consumed together: U+FF76 with U+FF9E becomes U+30AC and takes six
        // bytes. A mark that does not suit its letter is left for the next call, which copies it
        // unchanged.
        if (marked != 0) {
            AppendUtf8(out, marked);
            return at + 6;
        }
        AppendUtf8(out, full);
    } else {
        out.append(at, 3);
    }
    return at + 3;
}

void NormaliseText(const char* text, std::string& out) {
    while (*text != '\0') {
        text = NormaliseForFilter(text, out);
    }
}

void ReserveWordLists() {
    if (g_filterWords.capacity() < kFilterWordRoom) {
        g_filterWords.reserve(kFilterWordRoom);
    }
    if (g_permittedWords.capacity() < kPermittedWordRoom) {
        g_permittedWords.reserve(kPermittedWordRoom);
    }
}

// Adds to what the lists already hold; without ClearWordLists in between, earlier words stay and
// repeated entries pile up.
void LoadWordLists(uint8_t limit) {
    AppendWords("PLAX_WHITE_WORDS", limit, g_permittedWords);
    AppendWords("PLAX_FILTER_WORDS", limit, g_filterWords);
}

void ClearWordLists() {
    // Clearing keeps the vectors' capacity, so the room from ReserveWordLists serves the next
    // load.
    g_filterWords.clear();
    g_permittedWords.clear();
}

std::size_t FilterWordCount() { return g_filterWords.size(); }
std::size_t PermittedWordCount() { return g_permittedWords.size(); }

bool ContainsFilterWord(std::string_view text) {
    for (const std::string& word : g_filterWords) {
        std::size_t at = text.find(word);
        if (at == std::string_view::npos) {
            continue;
        }
        std::string_view before = text.substr(0, at);
        std::string_view after = text.substr(at + word.size());
        // The start and end of the text count as word borders, like a blank. The word BAD is thus
        // found in "A BAD B" but not in "BADGE"; punctuation has already become blanks in the
        // normal form.
        bool beforeOk = before.empty() || before.back() == ' ';
        bool afterOk = after.empty() || after.front() == ' ';
        if (beforeOk && afterOk) {
            return true;
        }
    }
    return false;
}

// Takes the first candidate in list order that occurs anywhere in the text; unlike a filter word
// it needs no blanks around it. An empty candidate matches too, which is why the callers test the
// word for being empty.
bool FindPermittedWord(std::string_view text, std::string& word) {
    for (const std::string& candidate : g_permittedWords) {
        if (candidate.size() > text.size()) {
            continue;
        }
        if (candidate.empty() || text.find(candidate) != std::string_view::npos) {
            word = candidate;
            return true;
        }
    }
    return false;
}

// Cuts the permitted word out at its first occurrence and judges the text on either side
// separately. With GOOD permitted and BAD filtered, "GOOD BAD" leaves " BAD", which fails.
bool AcceptableAroundPermittedWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size() || text == word || text.empty() || word.empty()) {
        return true;
    }
    std::size_t at = text.find(word);
    if (at == std::string_view::npos) {
        return true;
    }
    std::string_view before = text.substr(0, at);
    std::string_view after = text.substr(at + word.size());
    // This calls back into IsTextAcceptable, which may cut again. The recursion ends because each
    // piece is shorter than the text by at least the non-empty word.
    return (before.empty() || IsTextAcceptable(before)) && (after.empty() || IsTextAcceptable(after));
}

// A text with a filter word can still pass if it contains a permitted word and what remains around
// that word is acceptable.
bool IsTextAcceptable(std::string_view text) {
    if (!ContainsFilterWord(text)) {
        return true;
    }
    std::string word;
    return FindPermittedWord(text, word) && !word.empty() && AcceptableAroundPermittedWord(text, word);
}

bool IsNameAccepted(std::string_view normalised, int language) {
    // The name's byte length serves as the limit, so a 12-byte name loads only entries of up to 12
    // bytes. The name must already be in normal form.
    LoadWordLists(static_cast<uint8_t>(normalised.size() % 256));
    if (!ContainsFilterWord(normalised)) {
        return true;
    }
    // Permitted words can rescue a name only for language 0; for the others a filter word decides
    // at once.
    if (language != 0) {
        return false;
    }
    std::string word;
    return FindPermittedWord(normalised, word) && !word.empty() && AcceptableAroundPermittedWord(normalised, word);
}

}  // namespace NameEntry
