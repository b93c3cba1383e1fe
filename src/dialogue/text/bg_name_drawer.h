// The place caption's state: while a place name is shown over the story-demo background, a story-demo line that
// opens with an ideographic space before a bracket starts half a glyph to the left, so that the bracket stands
// where the caption's text starts.
#pragma once
#include "dialogue/text/message_text_style.h"

template <class T>
class HeapSingleton;

namespace MtA {

class BGNameDrawer {
public:
    // Created on first use, inactive.
    static BGNameDrawer* Instance();
    static void DestroyInstance();
    virtual ~BGNameDrawer() = default;

    void Start() { active_ = true; }
    void Stop() { active_ = false; }
    bool IsActive() const { return active_; }
    bool IsInactive() const { return !active_; }

    // Whether a caption is shown, without creating the state (none: no caption).
    static bool IsCaptionShown();

private:
    friend class HeapSingleton<BGNameDrawer>;
    BGNameDrawer() = default;
    bool active_ = false;
};

// The draw hook of the story-demo body styles: working := style, then, while the caption is shown and the text is
// at least 4 bytes long and opens with the ideographic space followed by a byte 0xE3, working.x moves left by half
// of width 1 (rounded toward zero).
void IndentOpeningSpaceHook(const MessageTextStyle& style, MessageTextStyle& working, const char* text);

}  // namespace MtA
