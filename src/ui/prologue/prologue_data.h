// Prologue data: a 24-byte header, then N lines of L + 30 bytes (L bytes of NUL-terminated UTF-8 text and a 30-byte
// command). The data is file input: the lines must lie inside the block and each line's text ends within its L bytes.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr int kPrologueHeaderSize = 24;
inline constexpr int kPrologueCommandSize = 30;

struct PrologueHeader {
    uint16_t lineCount = 0;
    uint8_t textLength = 0;
    uint8_t flags = 0;  // bit 0 pre-run, bit 1 gradient bars, bit 2 keep the atlas index, bit 3 centre lines
    uint8_t glyphWidth = 0, glyphHeight = 0;
    int8_t spacing = 0;
    int8_t pitch = 0;
    int8_t fastForward = 1;
    uint8_t leftX = 0;
    uint16_t endWait = 0;
    int16_t bgmIndex = -1;
    uint16_t bgmResumeDelay = 0;
    float scrollSpeed = 0;
    int16_t tabStop1 = 0, tabStop2 = 0;
};

struct PrologueCommand {
    uint16_t effectId = 0;
    uint16_t effectOperation = 0;
    int16_t effectA = 0, effectB = 0;
    uint8_t picture = 0;  // number + 1, 0 no change
    uint8_t type = 0;
    uint16_t pictureDelay = 0;
    uint16_t pictureFade = 0;
    uint16_t delay = 0;
    uint16_t length = 0;
    int16_t a = 0, b = 0, c = 0;
};

// A checked view of one prologue block.
class PrologueData {
public:
    PrologueData() = default;
    // False (and an empty view) when the header or the lines do not fit the block or a text runs past its L bytes.
    bool Bind(std::span<const uint8_t> block);
    bool IsBound() const { return bound_; }
    const PrologueHeader& Header() const { return header_; }
    int LineCount() const { return bound_ ? header_.lineCount : 0; }
    // Line n's text (empty outside the lines) and command (all zero outside).
    std::string_view Text(int n) const;
    PrologueCommand Command(int n) const;

private:
    std::span<const uint8_t> block_;
    PrologueHeader header_;
    bool bound_ = false;
};

PrologueCommand ReadPrologueCommand(std::span<const uint8_t> bytes);
