// Stand-in of the talk-window skin adapters: no skin parts, so the rectangles write what a test sets (zero by
// default, as for a missing part) and the frame draws are only noted; the frame marks and the frame-drawn flag are
// kept.
#include "dialogue/persons/person_services_standin.h"
#include "dialogue/windows/talk_window_skin.h"

namespace MtA {

using standin::NotePersonDrawCall;
using standin::PersonDrawCall;

void MapFaceRect(IntRect& out) { out = standin::PersonServiceCalls().faceRect; }
void HighFaceRect(IntRect& out) { out = standin::PersonServiceCalls().faceRect; }
void LowFaceRect(IntRect& out) { out = standin::PersonServiceCalls().faceRect; }
void MonitorRect1(IntRect& out) { out = standin::PersonServiceCalls().monitorRect; }
void MonitorRect2(IntRect& out) { out = standin::PersonServiceCalls().monitorRect; }
void MonitorRect3(IntRect& out) { out = standin::PersonServiceCalls().monitorRect; }
void MonitorRect4(IntRect& out) { out = standin::PersonServiceCalls().monitorRect; }

void DrawMonitorFrameMap(int32_t, int32_t) { NotePersonDrawCall(PersonDrawCall::kMonitorFrameMap); }
void DrawMonitorFramesSDemo(int32_t position, int32_t, int32_t) {
    NotePersonDrawCall(PersonDrawCall::kMonitorFrameSDemo, nullptr, position);
}

void DrawTalkWindowMapHook(const MessageCommandView&) { NotePersonDrawCall(PersonDrawCall::kTalkWindowMap); }
void DrawTalkWindowSDemoHookSide2(const MessageCommandView&) {
    NotePersonDrawCall(PersonDrawCall::kTalkWindowSDemoSide2);
}
void DrawTalkWindowSDemoHookSide1(const MessageCommandView&) {
    NotePersonDrawCall(PersonDrawCall::kTalkWindowSDemoSide1);
}

}  // namespace MtA

namespace {
bool g_talkFrameMarkA = false;
bool g_talkFrameMarkB = false;
bool g_sdemoFrameDrawn = false;
}  // namespace

namespace MtA {

// Mark A is set without the encyclopedia control's and the scenario code's exceptions.
void SetTalkFrameMarkA() { g_talkFrameMarkA = true; }
void ClearTalkFrameMarkA() { g_talkFrameMarkA = false; }
void SetTalkFrameMarkB() { g_talkFrameMarkB = true; }
void ClearTalkFrameMarkB() { g_talkFrameMarkB = false; }
bool GetTalkFrameMarkA() { return g_talkFrameMarkA; }
bool GetTalkFrameMarkB() { return g_talkFrameMarkB; }
void SetSDemoFrameDrawn() { g_sdemoFrameDrawn = true; }
void ClearSDemoFrameDrawn() { g_sdemoFrameDrawn = false; }
bool IsSDemoFrameDrawn() { return g_sdemoFrameDrawn; }

}  // namespace MtA
