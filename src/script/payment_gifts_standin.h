// Control and observation of the payment stand-in.
#pragma once
#include <cstdint>

namespace standin {

struct PaymentGiftLog {
    int32_t starts = 0;
    int32_t waitingStarts = 0;  // starts that asked to wait
    int32_t steps = 0;
};
const PaymentGiftLog& GetPaymentGiftLog();
// Frames the dialogs stay up after a start that asked to wait (0, the default: nothing to show).
void SetPaymentGiftFrames(int32_t frames);
void ResetPaymentGifts();

}  // namespace standin
