// Where a marked keyword of a message text stands: its line, its visible column, its length in characters and its
// byte offset in the line. A keyword is marked as "$kwb" word "$kwe"; the markers are not drawn, so the column of
// a keyword counts neither its own markers nor those of the keywords before it on the line.
#pragma once
#include <cstdint>
#include <string>

namespace MtA {

struct KeywordPosition {
    uint8_t line = 0;
    uint8_t column = 0;      // visible characters before the word
    uint8_t length = 0;      // the word's characters
    uint8_t byteOffset = 0;  // of the word in its line
};

// The UTF-8 characters of `bytes` bytes of text; false at a byte that starts no character or a character cut by
// the end.
bool CountUtf8Characters(const char* text, std::size_t bytes, int32_t& count);

class Keyword {
public:
    static constexpr int32_t kMaxLines = 256;
    static constexpr std::size_t kMaxMarkedBytes = 271;

    // Not owned.
    void SetText(const char* text) { text_ = text; }
    const char* Text() const { return text_; }

    // The n-th marked word (n from 0) with the column as it stands in the raw line (markers counted). False when
    // there is no such marker, the word is empty or unclosed, or no line of the first 256 holds it.
    bool FindPosition(int32_t n, KeywordPosition& out);
    // The same with the column of the visible text: 8 fewer for each keyword before it on its line.
    bool Locate(int32_t n, KeywordPosition& out);
    // The n-th marked word, kept in the scratch buffer until the next call; null when there is none.
    const char* GetWord(int32_t n);

private:
    const char* text_ = nullptr;
    std::string scratch_;
};

}  // namespace MtA
