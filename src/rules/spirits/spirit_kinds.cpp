/*
 * Answers questions about spirit kinds from constant tables and the master spirit rows, with
 * out-of-range kinds giving a neutral answer.
 */
#include "rules/spirits/spirit_kinds.h"

#include "data/master/runtime_build.h"

bool TestSpiritFlag(uint32_t word, int32_t index) { return (word & SpiritFlagMask(index)) != 0; }

uint32_t WithoutSpiritFlag(uint32_t word, int32_t index) { return word & ~SpiritFlagMask(index); }

uint32_t SpiritFlagMask(int32_t index) {
    if (index < 0 || index >= kSpiritIndexCount) return 0;
    const int32_t bit = SpiritFlagBitTable[index];
    // Index 20 has bit number 10 and gives 0x200; index 34 shares bit 3 with index 3 and gives 4.
    // Testing for 0 avoids a shift by -1.
    return bit != 0 ? 1u << (bit - 1) : 0;
}

const SpiritRow* GetSpiritKindRow(int32_t kind) {
    if (kind <= 0) return nullptr;
    SpiritRow* begin = nullptr;
    SpiritRow* end = nullptr;
    if (!rask::mt::DataOfRuntimeBuild::Instance()->GetSpiritTable(begin, end)) return nullptr;
    // The kind is the row index itself, so row 0 belongs to no kind.
    return kind < end - begin ? begin + kind : nullptr;
}

uint8_t GetSpiritRowFlags(int32_t kind) {
    const SpiritRow* row = GetSpiritKindRow(kind);
    return row != nullptr ? row->flags : 0;
}

int32_t GetSpiritTargetClass(int32_t kind) {
    const SpiritRow* row = GetSpiritKindRow(kind);
    // These limits keep the table index within 0..11; side 2 with scope 0 reads entry 8, class 6.
    if (row == nullptr || row->targetSide > 2 || row->targetScope > 3) return kNoSpiritTarget;
    return SpiritTargetClassTable[row->targetSide * 4 + row->targetScope];
}

bool IsSingleTargetClass(int32_t targetClass) {
    // The range test keeps the shift valid; 73 is 64 + 8 + 1, so class 6 passes and class 4 does
    // not.
    return targetClass >= 0 && targetClass < 32 && (kSingleTargetClassMask >> targetClass & 1) != 0;
}

bool IsAmountSpiritKind(int32_t kind) {
    return kind >= 0 && kind < kSpiritIndexCount && AmountSpiritKindTable[kind] != 0;
}
