// The long description of an encyclopedia page: one drawer, shared by every page, that keeps the text (owned by the
// raw-data loader's records), the first line shown and how many lines the page has room for.
#pragma once
#include <cstdint>

template <class T>
class HeapSingleton;

namespace MtA::Ency {

class CommentDrawer {
public:
    // Bytes of one drawn line; a longer line is cut after its last whole character within them.
    static constexpr int32_t kLineBytes = 512;

    // Created on first use with no text, top line 0 and no visible lines.
    static CommentDrawer* Instance();
    static void DestroyInstance();
    virtual ~CommentDrawer() = default;

    // Stores the text, style, visible lines and position and shows from the first line.
    void Setup(const char* text, int32_t style, int32_t visibleLines, int32_t position);
    void SetText(const char* text) { text_ = text; }
    // No text, from the first line (a description is being fetched).
    void ClearText() {
        text_ = nullptr;
        topLine_ = 0;
    }
    // Lines top .. top + visible - 1 at (x, y), y growing by step, with the current text style.
    void Draw(float x, float y, float step);
    // Whether lines lie above the top line and below the last one shown.
    void GetScrollMarks(bool& moreAbove, bool& moreBelow) const;
    void ScrollUp();
    void ScrollDown();

    const char* Text() const { return text_; }
    int32_t TopLine() const { return topLine_; }
    int32_t VisibleLines() const { return visibleLines_; }

private:
    friend class HeapSingleton<CommentDrawer>;
    CommentDrawer() = default;

    const char* text_ = nullptr;
    int32_t topLine_ = 0;
    int32_t visibleLines_ = 0;
    int32_t style_ = 0;     // kept for the page; nothing reads it
    int32_t position_ = 0;  // likewise
    char line_[kLineBytes + 1] = {};
};

}  // namespace MtA::Ency
