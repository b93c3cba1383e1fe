/*
 * Joins the message layer to the skin layouts in both directions: frames go out to be drawn,
 * rectangles and text anchors come back. Three file-wide flags link the calls: the two marks are
 * copied into the layouts' prompt flags before a talk frame is drawn, and the drawn flag lets one
 * story-demo frame through until it is cleared. Rectangle and text queries share helpers that
 * leave the caller's output alone when the layout finds nothing.
 */
#include "dialogue/windows/talk_window_skin.h"

#include <array>

#include "app/boot/debug_trace.h"
#include "data/scenario/scenario_table.h"
#include "data/providers/broadcaster.h"
#include "dialogue/encyclopedia_calls.h"
#include "dialogue/message_adapters.h"
#include "dialogue/state/auto_run.h"
#include "dialogue/text/message_text_style.h"
#include "dialogue/windows/talk_window_layouts.h"

namespace {

// Broadcast by the story-demo talk-window frame once it has drawn (its handler sets the drawn flag).
constexpr int kSDemoFrameDrawnEvent = 17;
// Monitors 0, 1 and 2 of the story-demo monitor frame: the position's column, positions 0 to 12.
constexpr int32_t kMonitorColumns = 5;
constexpr int32_t kLastMonitorPosition = 12;

bool g_talkFrameMarkA = false;
bool g_talkFrameMarkB = false;
bool g_sdemoFrameDrawn = false;

// What every talk-window frame is drawn with: the marks as the layouts' prompt flags, and the auto-advance level.
int32_t PrepareTalkFrame() {
    // Both flags are written before every talk frame because the frames are drawn with a null
    // record, whose default takes the prompt flags; a mark cleared since the last frame thus takes
    // effect too.
    SetTalkPromptFlagA(g_talkFrameMarkA ? 1 : 0);
    SetTalkPromptFlagB(g_talkFrameMarkB ? 1 : 0);
    return MtA::AutoRun::Instance()->GetSpeedLevel();
}

void DrawTalkWindowSDemo(int32_t offset) {
    // Both side hooks share this flag, so the first to run decides the offset and the other draws
    // nothing. The flag is not set here but by SetSDemoFrameDrawn, and it blocks later frames
    // until ClearSDemoFrameDrawn is called.
    if (g_sdemoFrameDrawn) return;
    const int32_t value = PrepareTalkFrame();
    DrawTalkWindowIntermission(0, offset, value, nullptr);
    rask::mt::BroadCaster::Instance()->Broadcast(kSDemoFrameDrawnEvent);
}

void ToIntRect(int32_t x, int32_t y, int32_t width, int32_t height, MtA::IntRect& out) {
    out.x = StylePixel(x);
    out.y = StylePixel(y);
    out.width = StylePixel(width);
    out.height = StylePixel(height);
}

void FaceRect(bool low, bool high, MtA::IntRect& out) {
    int32_t x = 0, y = 0, width = 0, height = 0;
    // Low wins if both flags are set. With neither set the area comes from the map talk window,
    // and the final false always selects the plain high window.
    const SkinRecord found =
        low || high ? GetFaceWindowRect(low, x, y, width, height, false) : GetTalkWindowRect(&x, &y, &width, &height);
    if (found != nullptr) ToIntRect(x, y, width, height, out);
}

void MonitorRect(int32_t key, MtA::IntRect& out) {
    float x = 0, y = 0, width = 0, height = 0;
    if (!GetStatusImageRect(key, x, y, width, height)) return;
    // The casts drop fractions before StylePixel sees the values, so 10.9 goes in as 10.
    ToIntRect(static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
              static_cast<int32_t>(height), out);
}

using TextAnchor = SkinRecord (*)(int32_t& x, int32_t& y);

// Takes the anchor as a function pointer, so an anchor needs exactly this signature to serve as a
// text area. The position it writes is used only once a record was found.
bool FillFromAnchor(TextAnchor anchor, MessageTextStyle& style) {
    int32_t x = 0, y = 0;
    const SkinRecord text = anchor(x, y);
    if (text == nullptr) return false;
    FillTextStyleFromPart(text, style, x, y);
    return true;
}

}  // namespace

namespace MtA {

void MapFaceRect(IntRect& out) { FaceRect(false, false, out); }
void HighFaceRect(IntRect& out) { FaceRect(false, true, out); }
void LowFaceRect(IntRect& out) { FaceRect(true, false, out); }
void MonitorRect1(IntRect& out) { MonitorRect(1, out); }
void MonitorRect2(IntRect& out) { MonitorRect(2, out); }
void MonitorRect3(IntRect& out) { MonitorRect(3, out); }
void MonitorRect4(IntRect& out) { MonitorRect(4, out); }

void DrawMonitorFrameMap(int32_t x, int32_t y) { DrawMonitorWindowMap(x, y); }

void DrawMonitorFramesSDemo(int32_t position, int32_t x, int32_t y) {
    const int32_t monitor = position % kMonitorColumns;
    // The negative test is needed because the remainder keeps the sign: -3 % 5 is -3, which would
    // pass as a monitor and draw with no flag set. The upper bound stops 15, whose remainder is 0.
    // Position 7 gives monitor 2, while 8 gives 3 and is reported.
    if (position < 0 || position > kLastMonitorPosition || monitor > 2) {
        DebugTraceF("\npos==(%d)\n", static_cast<int>(position));
        return;
    }
    // Exactly one flag is true, so monitors 0, 1 and 2 reach the layout as the values 2, 4 and 8.
    DrawMonitorWindowIntermission(monitor == 0, monitor == 1, monitor == 2, x, y);
}

void DrawBackLogFrame() { DrawBackLogLayout(0, 0, nullptr); }
// The two bytes become the values of the default record, since no record is passed. The prompt
// flags are not refreshed here.
void DrawBackLogPageFrame(uint8_t a, uint8_t b) { DrawBackLogArrowsLayout(0, 0, a, b, nullptr); }

void DrawKeywordWindowFrame(const char* text, uint8_t scrollUp, uint8_t scrollDown) {
    ency_calls::DrawKeywordWindow(text, scrollUp, scrollDown);
}

void DrawTalkWindowMapHook(const MessageCommandView& view) {
    const int32_t value = PrepareTalkFrame();
    DrawTalkWindowMap(0, view.verticalOffset, value, nullptr);
}

void DrawTalkWindowSDemoHookSide2(const MessageCommandView& view) { DrawTalkWindowSDemo(view.verticalOffset); }
// The sign flip makes this side slide in from the opposite direction: an offset of 405 is drawn at
// -405.
void DrawTalkWindowSDemoHookSide1(const MessageCommandView& view) { DrawTalkWindowSDemo(-view.verticalOffset); }

void SetTalkFrameMarkA() {
    // A refused call leaves the mark as it was, so a mark set earlier stays until
    // ClearTalkFrameMarkA.
    if (ency_calls::IsEncyclopediaControlEnabled() && !IsBonusScenarioCode(nullptr)) g_talkFrameMarkA = true;
}
void ClearTalkFrameMarkA() { g_talkFrameMarkA = false; }
void SetTalkFrameMarkB() { g_talkFrameMarkB = true; }
void ClearTalkFrameMarkB() { g_talkFrameMarkB = false; }
bool GetTalkFrameMarkA() { return g_talkFrameMarkA; }
bool GetTalkFrameMarkB() { return g_talkFrameMarkB; }
void SetSDemoFrameDrawn() { g_sdemoFrameDrawn = true; }
void ClearSDemoFrameDrawn() { g_sdemoFrameDrawn = false; }
bool IsSDemoFrameDrawn() { return g_sdemoFrameDrawn; }

bool BackLogTextArea(MessageTextStyle& style) { return FillFromAnchor(GetBackLogAnchor, style); }
bool MapTextArea0(MessageTextStyle& style) { return FillFromAnchor(GetTalkWindowAnchorMap0, style); }
bool MapTextArea1(MessageTextStyle& style) { return FillFromAnchor(GetTalkWindowAnchorMap1, style); }
bool SDemoTextArea0(MessageTextStyle& style) { return FillFromAnchor(GetTalkWindowAnchorIm0, style); }
bool SDemoTextArea1(MessageTextStyle& style) { return FillFromAnchor(GetTalkWindowAnchorIm1, style); }
bool KeywordTextArea(MessageTextStyle& style) { return FillFromAnchor(ency_calls::GetKeywordWindowAnchor, style); }
bool EmptyTextArea(MessageTextStyle&) { return false; }

}  // namespace MtA
