/*
 * Shows a window of lines from a text it does not own. Setup gives the text and window size, the
 * scroll calls move the top line within the text's line count, and Draw copies each visible line
 * into a member buffer before drawing it, so the text must stay alive meanwhile.
 */
#include "encyclopedia/pages/comment_drawer.h"

#include <cstring>

#include "base/utf8.h"
#include "data/heap_singleton.h"
#include "dialogue/text/message_layout.h"
#include "dialogue/text/styled_text_draw.h"

namespace MtA::Ency {

CommentDrawer* CommentDrawer::Instance() { return HeapSingleton<CommentDrawer>::Get(); }

void CommentDrawer::DestroyInstance() { HeapSingleton<CommentDrawer>::Destroy(); }

void CommentDrawer::Setup(const char* text, int32_t style, int32_t visibleLines, int32_t position) {
    text_ = text;
    style_ = style;
    visibleLines_ = visibleLines;
    position_ = position;
    topLine_ = 0;
}

void CommentDrawer::Draw(float x, float y, float step) {
    if (text_ == nullptr || visibleLines_ < 1) return;
    const int32_t lines = CountTextLines(text_);
    for (int32_t n = topLine_; n < topLine_ + visibleLines_ && n < lines; ++n, y += step) {
        int32_t offset = 0, length = 0;
        // The loop header still advances y, so an empty line keeps its gap.
        if (!GetTextLine(text_, n, offset, length)) continue;  // an empty line
        // At most 512 bytes are kept, which leaves the buffer's last byte for the terminator.
        const std::size_t kept = utf8::WholeCharacterPrefix(text_ + offset, static_cast<std::size_t>(length),
                                                            static_cast<std::size_t>(kLineBytes));
        std::memcpy(line_, text_ + offset, kept);
        line_[kept] = '\0';
        MtDrawTextAt(line_, x, y);
    }
}

void CommentDrawer::GetScrollMarks(bool& moreAbove, bool& moreBelow) const {
    moreAbove = topLine_ > 0;
    moreBelow = visibleLines_ < CountTextLines(text_) - topLine_;
}

void CommentDrawer::ScrollUp() {
    if (topLine_ > 0) --topLine_;
}

void CommentDrawer::ScrollDown() {
    if (visibleLines_ < CountTextLines(text_) - topLine_) ++topLine_;
}

}  // namespace MtA::Ency
