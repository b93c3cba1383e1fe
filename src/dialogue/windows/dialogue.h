// A dialogue: one message window and the text parts that hold its line. Map events have one (DialogueMapEv),
// story demos two (DialogueSDemo, windows A and B). The speaker managers build and delete them; the window and
// text parts belong to the dialogue factory.
#pragma once
#include "dialogue/windows/dialogue_text.h"
#include "dialogue/windows/dialogue_window.h"

namespace MtA {

class Dialogue {
public:
    Dialogue(DialogueWindow* window, DialogueText* first, DialogueText* second);
    virtual ~Dialogue() = default;

    // The first text part's text object, marked dimmed or normal (null without a first part or text object).
    virtual CAbsText* MarkTextDimmed();
    virtual CAbsText* MarkTextNormal();

    // Into the first text part and, when there is one, the second.
    void SetText(const char* text);
    // The window and both text parts shown, or hidden.
    void Show();
    void Hide();
    // Starts the window's open slide (variants 1 and 2).
    bool Open(int32_t variant);
    // The window is shown and sliding.
    bool IsAnimating() const;
    // The window is shown and settled, and the first text part is shown with a text object.
    bool IsBusy() const;
    // Once a frame: nothing when `present` is false; otherwise the window's frame, then, once the window has
    // settled, the first text part's line. True when the line was drawn on a shown window.
    bool Present(const MessageCommandView& view, bool present, int32_t side);
    bool RunHook2(const MessageCommandView& view);
    bool RunHook3(const MessageCommandView& view);

    DialogueWindow* Window() const { return window_; }
    DialogueText* FirstPart() const { return first_; }
    DialogueText* SecondPart() const { return second_; }

private:
    DialogueWindow* window_;
    DialogueText* first_;
    DialogueText* second_;
};

class DialogueMapEv final : public Dialogue {
public:
    using Dialogue::Dialogue;
};

class DialogueSDemo final : public Dialogue {
public:
    using Dialogue::Dialogue;
};

}  // namespace MtA
