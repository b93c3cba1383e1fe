// A text part of a dialogue: the line it shows (UTF-8, at most 7,715 bytes) and the message text object it draws
// the line with.
#pragma once
#include "dialogue/text/abs_text.h"
#include "dialogue/windows/command_view.h"

#include <array>
#include <cstdint>

namespace MtA {

class DialogueText {
public:
    static constexpr std::size_t kLineBufferSize = 7716;
    static constexpr uint32_t kShown = 1u << 0;
    // The side whose text is drawn as the story demo's second window (360 pixels lower while the story-demo
    // position flag is clear).
    static constexpr int32_t kSecondWindowSide = 1;

    DialogueText() = default;
    // Deleting a text part also deletes the text-object factory and the name-replacement table.
    virtual ~DialogueText();

    // Stores the text object, hides the part, empties the line and copies the style (when given) over the text
    // object's body style.
    void Build(CAbsText* text, const MessageTextStyle* style);
    // Null empties the line. With the name-replacement table the text is expanded into the line, cut to it;
    // without, a text that does not fit leaves the previous line.
    void SetText(const char* text);
    // Draws the line unless the view says not to, then resets the text object's line counter. False when the part
    // is hidden or has no text object.
    bool Draw(const MessageCommandView& view, int32_t side);

    // The text object after setting its brightness (null without one).
    CAbsText* MarkTextDimmed();
    CAbsText* MarkTextNormal();

    bool IsShown() const { return (flags_ & kShown) != 0; }
    void SetShown(bool shown) { flags_ = shown ? flags_ | kShown : flags_ & ~kShown; }
    CAbsText* Text() const { return text_; }
    const char* Line() const { return line_.data(); }

private:
    CAbsText* MarkText(int16_t brightness);

    uint32_t flags_ = 0;
    CAbsText* text_ = nullptr;
    std::array<char, kLineBufferSize> line_{};
};

}  // namespace MtA
