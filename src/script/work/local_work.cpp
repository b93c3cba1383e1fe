/*
 * Keeps the event scripts' local work values behind an index check, and splits a value into four
 * signed bytes or packs four into one. GetLocalWorkRect reads through GetLocalWork, so an index
 * out of range gives a rectangle of zeros.
 */
#include "script/work/local_work.h"

namespace {

bool IsLocalWorkIndex(int32_t index) { return index >= 0 && index < kLocalWorkCount; }

// The int8_t cast brings the sign back: byte 0xFE reads as -2, not 254.
int32_t SignedByte(uint32_t value, int shift) { return static_cast<int8_t>((value >> shift) & 0xFFu); }

}  // namespace

int32_t GetLocalWork(int32_t index) {
    return IsLocalWorkIndex(index) ? GetEventViewRecord().localWork[static_cast<std::size_t>(index)] : 0;
}

bool SetLocalWork(int32_t index, int32_t value) {
    if (!IsLocalWorkIndex(index)) return false;
    GetEventViewRecord().localWork[static_cast<std::size_t>(index)] = value;
    return true;
}

void ResetLocalWork() { GetEventViewRecord().localWork.fill(0); }

LocalWorkRect GetLocalWorkRect(int32_t index) {
    const auto value = static_cast<uint32_t>(GetLocalWork(index));
    return LocalWorkRect{SignedByte(value, 24), SignedByte(value, 16), SignedByte(value, 8), SignedByte(value, 0)};
}

// Without the masks a negative argument would overwrite the bytes above it; (1, 2, -1, 4) packs to
// 0x0102FF04.
int32_t PackLocalWorkBytes(int32_t b3, int32_t b2, int32_t b1, int32_t b0) {
    const uint32_t packed = (static_cast<uint32_t>(b3) & 0xFFu) << 24 | (static_cast<uint32_t>(b2) & 0xFFu) << 16 |
                            (static_cast<uint32_t>(b1) & 0xFFu) << 8 | (static_cast<uint32_t>(b0) & 0xFFu);
    return static_cast<int32_t>(packed);
}
