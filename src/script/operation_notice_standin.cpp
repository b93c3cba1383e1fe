// Stand-in: no notice window; the notice is counted and confirmed after the frames a test sets (none by default, so
// a headless run goes on at once).
#include "script/operation_notice.h"
#include "script/operation_notice_standin.h"

namespace {
standin::OperationNoticeCalls g_noticeCalls;
int32_t g_noticeFrames = 0;
int32_t g_framesLeft = 0;
bool g_noticeOpen = false;
}  // namespace

void OpenOperationEndNotice() {
    ++g_noticeCalls.opens;
    g_noticeOpen = true;
    g_framesLeft = g_noticeFrames;
}

void DrawOperationEndNotice() { ++g_noticeCalls.draws; }

int32_t UpdateOperationEndNotice() {
    ++g_noticeCalls.updates;
    if (!g_noticeOpen) return 0;
    if (g_framesLeft > 0) {
        --g_framesLeft;
        return 1;
    }
    g_noticeOpen = false;
    return 0;
}

namespace standin {
const OperationNoticeCalls& GetOperationNoticeCalls() { return g_noticeCalls; }
void SetOperationNoticeFrames(int32_t frames) { g_noticeFrames = frames; }
void ResetOperationNotice() {
    g_noticeCalls = OperationNoticeCalls{};
    g_noticeFrames = 0;
    g_framesLeft = 0;
    g_noticeOpen = false;
}
}  // namespace standin
