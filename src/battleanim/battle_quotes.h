// The battle quotes: which pilot speaks which line, the voices of the lines on two voice players, and the quote
// window state that the battle window shows.
#pragma once
#include <array>
#include <cstdint>
#include <span>

inline constexpr std::size_t kQuoteTextCapacity = 362;

// What the battle window shows of the current quote: the speaker's portrait-list entry, name and line.
struct QuoteWindowState {
    int32_t portraitIndex = -1;  // -1 no portrait
    const char* speakerName = nullptr;
    std::array<uint8_t, 4> speakerColour{255, 255, 255, 255};
    uint8_t speakerFlag = 0;  // the speaker's portrait-list flag: 0 counts the name in bytes
    uint8_t visible = 0;
    std::array<char, kQuoteTextCapacity + 1> text{};
};

QuoteWindowState& GetQuoteWindowState();
// The quote window state cleared: no speaker, no text, portrait index -1.
void ClearQuoteDisplay(QuoteWindowState& state);
// Copies `source` into `destination` (up to its capacity less the terminator), each two-character sequence
// backslash-n becoming a line break.
void CopyQuoteText(std::span<char> destination, const char* source);
