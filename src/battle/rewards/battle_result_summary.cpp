/*
 * Holds the shared summary of a settled battle and the bounded operations that fill it.
 */
#include "battle/rewards/battle_result_summary.h"

#include <algorithm>
#include <iterator>

BattleResultSummary& GetBattleResultSummary() {
    static BattleResultSummary summary;
    return summary;
}

void ClearResultSummary(BattleResultSummary& summary) {
    summary = BattleResultSummary{};
    // Value initialisation leaves zeros in the list, so the -1 entries have to be written after
    // it.
    std::fill(std::begin(summary.skillPrograms), std::end(summary.skillPrograms), int16_t{-1});
}

void ListDroppedPart(BattleResultSummary& summary, int32_t kind) {
    // The count runs past the list: after 70 drops partCount is 70 while parts holds the first 64,
    // so loops over parts need ListedPartCount as their bound.
    if (summary.partCount >= 0 && summary.partCount < kSummaryDropCapacity) summary.parts[summary.partCount] = kind;
    if (summary.partCount < INT32_MAX) ++summary.partCount;
}

int32_t ListedPartCount(const BattleResultSummary& summary) {
    return std::clamp(summary.partCount, 0, kSummaryDropCapacity);
}

void ListDroppedSkillProgram(BattleResultSummary& summary, int16_t kind) {
    if (summary.skillProgramCount < 0 || summary.skillProgramCount >= kSummaryDropCapacity) return;
    summary.skillPrograms[summary.skillProgramCount++] = kind;
}

void AddExtraMoney(BattleResultSummary& summary, int32_t carried) {
    if (carried <= 0) return;
    summary.extraMoney = AddCapped(summary.extraMoney, std::min(carried, kMaxExtraMoney), kMaxExtraMoney);
}
