// Test controls of the operation-notice stand-in.
#pragma once
#include <cstdint>

namespace standin {

struct OperationNoticeCalls {
    int32_t opens = 0;
    int32_t draws = 0;
    int32_t updates = 0;
};

const OperationNoticeCalls& GetOperationNoticeCalls();
// The notice waits for `frames` updates before the player confirms it (default 0: confirmed at its first update).
void SetOperationNoticeFrames(int32_t frames);
void ResetOperationNotice();

}  // namespace standin
