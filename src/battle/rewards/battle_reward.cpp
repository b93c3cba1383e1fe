/*
 * Builds the reward record shown after a battle from the settlement summary, and later swaps unit
 * pointers in it. BuildRewardList empties the record, checks that there is something to show, then
 * fills the head, the drop lines, the level-ups and the rank notices. Head and level-ups come from
 * the first growth record alone, while rank notices look at both. Pilot statistics are read live
 * during the build, so the growth must already be applied by then.
 */
#include "ui/providers/battle_reward.h"

#include <algorithm>
#include <climits>

#include "data/records/pilot_stat_order.h"
#include "base/strings.h"
#include "base/utf8.h"
#include "ui/providers/battle_execution.h"
#include "battle/rewards/battle_result_summary.h"
#include "battle/rewards/pilot_reward_texts.h"
#include "data/coordinator.h"
#include "data/window_queries.h"
#include "rules/script_rules/name_lookups.h"
#include "data/providers/sys_text.h"

namespace {

constexpr int32_t kShownExtraMoneyCap = 99'999'999;
constexpr int32_t kTopKillRank = 2;

// A text cut to its field after a whole character.
void CopyCut(std::span<char> field, const char* text) {
    // Terminating first leaves an empty string when the text is null; the field must hold at least
    // one byte.
    field[0] = '\0';
    if (text != nullptr) utf8::CopyUtf8Range(field, text, 0, INT_MAX);
}

// A destroyed unit has withheld set and so counts as not shown.
bool HasShownUnit(const CrewGrowthRecord& record) { return record.unit != nullptr && record.withheld == 0; }

// Clamping keeps crew loops inside the six-slot arrays even if the stored count is out of range.
int32_t CrewCount(const CrewGrowthRecord& record) { return std::clamp(record.crewCount, 0, kGrowthCrewCapacity); }

PilotObject* MainPilot(const CrewGrowthRecord& record) { return CrewCount(record) > 0 ? record.crew[0] : nullptr; }

// Experience, kills, ranks and levels are those of crew slot 0, the main pilot; the other slots
// appear only through FillLevelUps.
void FillHead(const BattleResultSummary& summary, BattleRewardRecord& record) {
    const CrewGrowthRecord& first = summary.first;
    record.squad = first.squad;
    record.unit = first.unit;
    record.robot = first.robot;
    record.mainPilot = MainPilot(first);
    // The subject is the unit's robot kind: robot ids are never negative, as pilot ids may be.
    record.subjectId = vela::mt::Coordinator::GetRobotId(first.unit);
    CopyCut(record.subjectName, GetRobotName(record.robot));
    record.values[0] = summary.moneyFromKills;
    record.values[1] = first.experienceGained[0];
    record.oldRank = first.killRankBefore[0];
    record.newRank = first.killRankAfter[0];
    record.flags[0] = first.levelBefore[0] != first.levelAfter[0] ? 1 : 0;
    record.flags[1] = first.killsBefore[0] != first.killsAfter[0] ? 1 : 0;
    record.cardValues[0] = first.levelAfter[0];
    record.cardValues[1] = first.experienceGained[0];
    record.cardValues[2] = first.killsAfter[0];
    record.chips = summary.chips;
    record.battleCounters[0] = summary.battleCounterBefore;
    record.battleCounters[1] = summary.battleCounterAfter;
    record.moneyAndPoints = 1;
}

void FillLines(const BattleResultSummary& summary, BattleRewardRecord& record) {
    const int32_t parts = ListedPartCount(summary);
    // Parts take the lines first, so the extra money gets a line only if one is left over.
    for (int32_t i = 0; i < parts && record.partsCount < kRewardLineCount; ++i) {
        CopyCut(record.partsNames[record.partsCount++], GetPartName(summary.parts[i]));
    }
    if (record.partsCount < kRewardLineCount && summary.extraMoney > 0) {
        const char* format = GetSysText("BTKW_GOLD_BAR", 0);
        // The extra 16 bytes let the line be formatted longer than its field; CopyCut then
        // shortens it at a whole character.
        char line[kRewardLineBytes + 16];
        // The cap affects only the display: 250,000,000 is shown as 99999999 while the summary
        // keeps the full amount.
        FormatString(line, "%s %d", format != nullptr ? format : "", std::min(summary.extraMoney, kShownExtraMoneyCap));
        CopyCut(record.partsNames[record.partsCount++], line);
    }
    record.partsTaken = record.partsCount > 0 ? 1 : 0;
}

// Compares the values saved before the battle with the pilot's current data, since the growth
// record stores no values from after it. A pilot without data gives no flags.
uint8_t StatChanges(const CrewGrowthRecord& growth, int32_t slot, const PilotObject* pilot) {
    const PilotData* data = pilot != nullptr ? pilot->data : nullptr;
    if (data == nullptr) return 0;
    // Bit 0 stands for maximum SP, which is entry 0 of the saved values; the six stats follow from
    // entry 1.
    uint8_t flags = growth.valuesBefore[slot][0] != data->maxSp ? 1 : 0;
    for (int32_t i = 0; i < 6; ++i) {
        // Saved stats and data->stats share the same stored order, so both are indexed by i. The
        // flag's bit number is the stat number from PilotStatInSlot, as the stored order differs
        // from the numbering.
        if (growth.valuesBefore[slot][1 + i] != data->stats[i]) flags |= static_cast<uint8_t>(1u << PilotStatInSlot(i));
    }
    return flags;
}

void FillLevelUps(const CrewGrowthRecord& growth, BattleRewardRecord& record) {
    // Slots that did not rise take no entry, so an entry's index is not its crew slot: if only
    // slots 0 and 2 rose, they become entries 0 and 1.
    for (int32_t slot = 0; slot < CrewCount(growth) && record.levelUpCount < kRewardLevelUpCount; ++slot) {
        if ((growth.changeFlags[slot] & kGrowthLevelRose) == 0) continue;
        LevelUpEntry& entry = record.levelUps[record.levelUpCount++];
        PilotObject* pilot = growth.crew[slot];
        entry.squad = growth.squad;
        entry.unit = growth.unit;
        entry.robot = growth.robot;
        entry.pilot = pilot;
        entry.levels[0] = growth.levelBefore[slot];
        entry.levels[1] = growth.levelAfter[slot];
        entry.newFlags = growth.skillChangeMask[slot];
        for (int32_t k = 0; k < kPilotLevelSkillCount; ++k) GetPilotSkillText(pilot, k, entry.texts[k]);
        // Keeps the six bits that match the six spirit slots.
        entry.spiritFlags = growth.newSpiritMask[slot] & 0x3F;
        entry.statFlags = StatChanges(growth, slot, pilot);
    }
}

// Does not check the list's capacity, so callers must test the count before calling. The returned
// reference lets them fill in what only their list needs.
AceBonusEntry& AppendRankNotice(AceBonusEntry* list, int32_t& count, const CrewGrowthRecord& growth) {
    AceBonusEntry& entry = list[count++];
    entry.squad = growth.squad;
    entry.unit = growth.unit;
    entry.robot = growth.robot;
    entry.pilot = MainPilot(growth);
    entry.kills = growth.killsAfter[0];
    return entry;
}

void FillRankNotices(const BattleResultSummary& summary, BattleRewardRecord& record) {
    const CrewGrowthRecord* records[2] = {&summary.first, summary.secondRecordPresent != 0 ? &summary.second : nullptr};
    for (const CrewGrowthRecord* growth : records) {
        if (growth == nullptr || growth->unit == nullptr) continue;
        // An ace notice needs a rank that leaves 0, whatever it reaches. A pilot going from 0 to 2
        // in one battle therefore gets this notice and the great ace one below; going from 1 to 2
        // gives only the latter.
        if (growth->killRankBefore[0] == 0 && growth->killRankAfter[0] != 0 &&
            record.aceCount < kRewardRankNoticeCount) {
            AceBonusEntry& entry = AppendRankNotice(record.aces, record.aceCount, *growth);
            GetPilotDisplayText(entry.pilot, entry.bonusText);
        }
    }
    for (const CrewGrowthRecord* growth : records) {
        if (growth == nullptr || growth->unit == nullptr) continue;
        if (growth->killRankBefore[0] != kTopKillRank && growth->killRankAfter[0] == kTopKillRank &&
            record.greatAceCount < kRewardRankNoticeCount) {
            AppendRankNotice(record.greatAces, record.greatAceCount, *growth);
        }
    }
}

// The first `count` entries of a list, `count` kept within the list.
template <typename Entry>
void ReplaceIn(Entry (&entries)[kBattleRewardEntryCount], int32_t count, rask::mt::TagDun* squad,
               vela::mt::Coordinator* oldUnit, vela::mt::Coordinator* newUnit) {
    for (int32_t i = 0; i < std::clamp(count, 0, kBattleRewardEntryCount); ++i) {
        // Squad and unit must both match, so an entry of the same unit under another squad is left
        // alone.
        if (entries[i].squad == squad && entries[i].unit == oldUnit) entries[i].unit = newUnit;
    }
}

}  // namespace

BattleRewardRecord& GetBattleRewardRecord() {
    static BattleRewardRecord record;
    return record;
}

// The record is emptied before the checks, so an early return leaves filled at 0 and nothing of
// the previous battle behind.
void BuildRewardList(const BattleResultSummary& summary, BattleRewardRecord& record) {
    record = BattleRewardRecord{};
    // Only the first unit decides: if it is missing or was destroyed, the second record's rank
    // notices are not listed either.
    if (summary.valid == 0 || summary.showResults == 0 || !HasShownUnit(summary.first)) return;
    record.filled = 1;
    record.unitShown = 1;
    FillHead(summary, record);
    FillLines(summary, record);
    FillLevelUps(summary.first, record);
    FillRankNotices(summary, record);
}

// Changes only the unit pointers; robot, pilot and name fields stay as they were built. A null
// newUnit is stored like any other value.
void ReplaceUnitInRewards(BattleRewardRecord& record, rask::mt::TagDun* squad, vela::mt::Coordinator* oldUnit,
                          vela::mt::Coordinator* newUnit) {
    if (record.filled == 0 || oldUnit == nullptr) return;
    if (record.squad == squad && record.unit == oldUnit) record.unit = newUnit;
    ReplaceIn(record.levelUps, record.levelUpCount, squad, oldUnit, newUnit);
    ReplaceIn(record.aces, record.aceCount, squad, oldUnit, newUnit);
    ReplaceIn(record.greatAces, record.greatAceCount, squad, oldUnit, newUnit);
}

// Works on the shared record and ignores both integer arguments.
void BattleExecution::ReplaceUnit(rask::mt::TagDun* tag, vela::mt::Coordinator* unitA, int32_t,
                                  vela::mt::Coordinator* unitB, int32_t) {
    ReplaceUnitInRewards(GetBattleRewardRecord(), tag, unitA, unitB);
}
