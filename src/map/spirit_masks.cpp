/*
 * Derives two 64-bit masks per spirit command from the master rows, one marking the command itself
 * and one repeating that bit only for rows of timing type 3.
 */
#include "ui/providers/spirit_masks.h"

#include "data/records/master_rows.h"
#include "data/spirit_info_helper.h"

#include <array>

namespace {

constexpr uint8_t kSpiritDurationKindThree = 3;

std::array<SpiritCommandMaskEntry, kSpiritCommandLast + 1> g_spiritCommandMasks{};

}  // namespace

void BuildSpiritCommandMasks() {
    KZT_SpiritInfoHelper::Instance();
    for (int32_t command = kSpiritCommandFirst; command <= kSpiritCommandLast; ++command) {
        SpiritCommandMaskEntry& entry = g_spiritCommandMasks[static_cast<size_t>(command)];
        // Command 1 takes bit 0 and command 35 bit 34, beyond 32 bits, hence the widening before
        // the shift.
        entry.bit = uint64_t{1} << (command - 1);
        const SpiritRow* row = GetSpiritRow(command);
        entry.kindThreeBit = row != nullptr && row->timingType == kSpiritDurationKindThree ? entry.bit : 0;
    }
}

SpiritCommandMaskEntry GetSpiritCommandMask(int32_t command) {
    if (command < kSpiritCommandFirst || command > kSpiritCommandLast) return {};
    return g_spiritCommandMasks[static_cast<size_t>(command)];
}
