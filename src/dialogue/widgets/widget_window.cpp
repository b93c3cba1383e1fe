/*
 * Runs the per-frame pass of the message windows and the line scrolling built on it. The scrolled
 * DrawText walks the text from its start, passes over the lines above the first shown one, draws a
 * page and notes whether the text ran out. DrawMarks reads that note later in the same update, and
 * ScrollDown reads it before the next draw, so the lower scroll limit is known only from the
 * latest draw.
 */
#include "dialogue/widgets/widget_window.h"

#include <cstddef>
#include <cstring>

#include "dialogue/widgets/window_text_draw.h"

namespace {

// A line longer than this is not drawn and ends the drawing; one longer than the walk limit ends the walk.
constexpr std::size_t kLongestDrawnLine = 64;
constexpr std::size_t kLongestWalkedLine = 65536;
constexpr uint8_t kLastFirstLine = 255;

bool IsLeadByte(char c) {
    // Plain char may be signed, and bytes from 0x81 up would then compare as negative numbers.
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The length in bytes of the line at `p` (up to a line feed or the end of the text), stepping whole characters;
// past the walk limit it answers a length above that limit.
std::size_t LineLength(const char* p) {
    std::size_t length = 0;
    while (p[length] != '\0' && p[length] != '\n' && length <= kLongestWalkedLine) {
        // A lead byte takes the next byte with it, so that byte is not tested as a line feed or
        // lead byte. The '\0' test keeps a lead byte at the very end from stepping over the
        // terminator.
        length += IsLeadByte(p[length]) && p[length + 1] != '\0' ? 2 : 1;
    }
    return length;
}

}  // namespace

namespace ns_Mt {

int32_t IWidget::UpdateWith(const DrawContext* context) {
    // Only the context is filled in, so a hook reached this way finds a null owner in the block.
    own_.context = context;
    return Update(own_);
}

int32_t IWidget::Update(const WidgetBlock& block) {
    if (HandleInputHook(block) == kWidgetStop) return kWidgetStop;
    UpdateLayout(block);
    return UpdateExtra(block);
}

int32_t IWidget::HandleInputHook(const WidgetBlock& block) {
    return hook_.call != nullptr ? hook_.call(hook_.user, block) : kWidgetGoOn;
}

void CWindow::UpdateLayout(const WidgetBlock& block) {
    // The frame is requested even with a null context, so an override has to test for it, as
    // ScrollWindow does.
    DrawFrame(block.context);
    if (block.context == nullptr || GetText() == nullptr) return;
    PrepareText();
    DrawText(block.context);
}

void CWindow::DrawText(const DrawContext* context) {
    DrawWindowText(context, GetText(), X() + GetInsetX(), Y() + GetInsetY(), 0, TextColourIndex());
}

void CWindowVScroll::ScrollUp() {
    // Stops at 0, where the unsigned byte would otherwise wrap to 255.
    if (first_ > 0) --first_;
}

void CWindowVScroll::ScrollDown() {
    if (!endReached_ && first_ < kLastFirstLine) ++first_;
}

void CWindowVScroll::ResetScroll() {
    first_ = 0;
    endReached_ = false;
}

int32_t CWindowVScroll::UpdateExtra(const WidgetBlock& block) {
    DrawMarks(block.context);
    return 0;
}

void CWindowVScroll::DrawText(const DrawContext* context) {
    const char* p = GetText();
    if (p == nullptr) return;
    const int32_t x = X() + GetInsetX();
    int32_t y = Y() + GetInsetY();
    const int32_t end = first_ + GetLinesPerPage();
    bool ended = false;
    int32_t line = 0;
    for (; line < end; ++line) {
        if (*p == '\0') {
            ended = true;
            break;
        }
        const std::size_t length = LineLength(p);
        if (length == 0 || length > kLongestWalkedLine) break;
        if (line >= first_) {
            if (length > kLongestDrawnLine) break;
            char shown[kLongestDrawnLine + 1];
            // The length is at most 64 here, so the 65-byte buffer has room for the terminator.
            std::memcpy(shown, p, length);
            shown[length] = '\0';
            DrawWindowText(context, shown, x, y, Attribute() + 1, TextColourIndex());
            y += LineHeight();
        }
        p += length;
        if (*p == '\n') ++p;
    }
    // A full page leaves the loop without looking at what follows. If five lines exactly fill a
    // page of five, the terminator is next and the end counts as reached. After a break, line is
    // still below end and this test is skipped.
    if (line == end) ended = *p == '\0';
    endReached_ = ended;
}

}  // namespace ns_Mt

namespace vela::mt {

ScrollWindow::ScrollWindow(const char* text) : CWindowVScroll(0, 0, 480, 272, -1, {255, 255, 255, 200}) {
    SetText(text);
    SetLinesPerPage(5);
    SetInset(11, 13);
}

void ScrollWindow::DrawFrame(const ns_Mt::DrawContext* context) {
    if (context != nullptr) DrawFrameHook(context);
}

// The metrics are kept outside the window, so they are set ahead of each text draw.
void ScrollWindow::PrepareText() { SetMessageTextMetrics(22, 12, 25, 15); }

void ScrollWindow::ResetScroll() {
    SetLinesPerPage(5);
    SetInset(11, 13);
    // The qualified name reaches the base reset; a plain call would enter this override again
    // without end.
    CWindowVScroll::ResetScroll();
    Place(-304, 16, 304, 96);
    SetAttribute(65462);
    SetColour({46, 46, 126, 96});
}

void ScrollWindow::DrawMarks(const ns_Mt::DrawContext* context) {
    // With a null context the text draw is skipped but this still runs, so both values then come
    // from an earlier draw and the mark overrides must accept null.
    const bool up = FirstShownLine() > 0;
    const bool down = !EndReached();
    if (DrawPageMarks(context, up, down)) return;
    // At the constructor's size of 480 x 272 the up mark is at (452, 6) and the down mark at (452,
    // 261).
    if (up) DrawUpMark(context, Width() - 28, Y() + 6);
    if (down) DrawDownMark(context, Width() - 28, Height() - 11);
}

}  // namespace vela::mt
