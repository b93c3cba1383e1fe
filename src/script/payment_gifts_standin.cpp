// Stand-in: the payment computes no reward and adds nothing; a start that asks to wait shows dialogs for the frames a
// test sets (none by default).
#include "script/payment_gifts.h"
#include "script/payment_gifts_standin.h"

namespace {

standin::PaymentGiftLog g_log;
int32_t g_frames = 0;
int32_t g_left = 0;

}  // namespace

const standin::PaymentGiftLog& standin::GetPaymentGiftLog() { return g_log; }
void standin::SetPaymentGiftFrames(int32_t frames) { g_frames = frames; }
void standin::ResetPaymentGifts() {
    g_log = {};
    g_frames = 0;
    g_left = 0;
}

bool StartPaymentGifts(bool wait) {
    ++g_log.starts;
    if (wait) ++g_log.waitingStarts;
    g_left = wait ? g_frames : 0;
    return g_left > 0;
}

bool PaymentGiftStep() {
    ++g_log.steps;
    return --g_left > 0;
}
