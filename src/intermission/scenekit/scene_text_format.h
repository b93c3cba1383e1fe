// Scene texts used as formats, and bounded copies of scene texts. Texts of the scene text table come from a
// translated archive, so a scene never hands one to printf: FormatSceneText substitutes only "%d", "%u" and "%s",
// each from the next typed argument, and every copy into a fixed buffer is cut after the last whole UTF-8 character
// that fits.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <span>

// One argument of a scene format: a signed or unsigned number or a text (null reads as empty).
class SceneFormatArg {
public:
    enum class Kind : uint8_t { kSigned, kUnsigned, kText };

    SceneFormatArg(int32_t value) : kind_(Kind::kSigned), signed_(value) {}  // NOLINT(google-explicit-constructor)
    SceneFormatArg(uint32_t value) : kind_(Kind::kUnsigned), unsigned_(value) {}  // NOLINT(google-explicit-constructor)
    SceneFormatArg(const char* text) : kind_(Kind::kText), text_(text) {}  // NOLINT(google-explicit-constructor)

    Kind GetKind() const { return kind_; }
    int32_t Signed() const { return signed_; }
    uint32_t Unsigned() const { return unsigned_; }
    const char* Text() const { return text_; }

private:
    Kind kind_;
    union {
        int32_t signed_;
        uint32_t unsigned_;
        const char* text_;
    };
};

// Writes `format` into `out`, always terminated (nothing for an empty `out`). "%d", "%u" and "%s" take the next
// argument in order: a number is written in decimal ("%d" signed, "%u" unsigned, "%s" as its own kind), a text as
// it stands. "%%" writes "%". Any other conversion, and a conversion left without an argument, is written as it
// stands in the format. Returns the length written, or -1 when the text was cut to fit (after the last whole
// character that did) or the format is null (an empty text).
int32_t FormatSceneText(std::span<char> out, const char* format, std::initializer_list<SceneFormatArg> args);

// Copies `text` (null: empty) into `out`, always terminated, cut after the last whole character that fits.
// Returns the length written, or -1 when it was cut. Nothing for an empty `out`.
int32_t CopySceneText(std::span<char> out, const char* text);

// Appends `length` bytes of `text` at byte `at` of the terminated text in `out` in the same way; returns the new
// length, or -1 when cut (the text then ends after the last whole character that fit).
int32_t AppendSceneText(std::span<char> out, std::size_t at, const char* text, std::size_t length);
