/*
 * Packs the stage's flags eight to a byte in the event view record. Each access checks the number,
 * then finds the byte and bit.
 */
#include "script/flow/local_flags.h"

#include "script/event_view_record.h"

namespace {

bool IsLocalFlagNumber(int32_t number) { return number >= 0 && number < kLocalFlagCount; }

}  // namespace

int32_t GetLocalFlag(int32_t number) {
    if (!IsLocalFlagNumber(number)) return 0;
    // Flag 13 is bit 5 of byte 1.
    return GetEventViewRecord().localFlags[static_cast<std::size_t>(number / 8)] >> (number % 8) & 1;
}

void SetLocalFlag(int32_t number, bool on) {
    if (!IsLocalFlagNumber(number)) return;
    uint8_t& byte = GetEventViewRecord().localFlags[static_cast<std::size_t>(number / 8)];
    const auto bit = static_cast<uint8_t>(1u << (number % 8));
    byte = static_cast<uint8_t>(on ? byte | bit : byte & ~bit);
}

void ClearLocalBlock() {
    EventViewRecord& record = GetEventViewRecord();
    record.localFlags.fill(0);
    record.localWork.fill(0);
}

uint16_t GetStageSideMask() {
    const auto& flags = GetEventViewRecord().localFlags;
    // Byte 1 supplies the high half, so flag 8 becomes bit 8 of the mask.
    return static_cast<uint16_t>(flags[0] | flags[1] << 8);
}
